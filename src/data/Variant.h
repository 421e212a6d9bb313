#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace qe {

// A value whose kind varies, as the ERP's routines pass it around: looked-up values, key-list
// values, search results. Null means "not found" or "cancelled"; Empty means "never assigned".
class Variant {
public:
    enum class Kind {
        Empty,
        Null,
        Int8,
        Int16,
        Int32,
        Int64,
        UInt8,
        UInt16,
        UInt32,
        UInt64,
        Single,
        Double,
        Currency,
        DateTime,
        Boolean,
        Text,
        WideText,
    };

    Variant() = default;  // Empty
    static Variant null();
    static Variant int8(std::int8_t v);
    static Variant int16(std::int16_t v);
    static Variant int32(std::int32_t v);
    static Variant int64(std::int64_t v);
    static Variant uint8(std::uint8_t v);
    static Variant uint16(std::uint16_t v);
    static Variant uint32(std::uint32_t v);
    static Variant uint64(std::uint64_t v);
    static Variant single(float v);
    static Variant real(double v);
    // Currency keeps four decimal places, as the ERP's currency type does.
    static Variant currency(double v);
    static Variant dateTime(const QDateTime& v);
    static Variant boolean(bool v);
    static Variant text(const QString& v);
    static Variant wideText(const QString& v);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isNumber() const;

    // Conversions; they throw std::invalid_argument when the value cannot be converted
    // (a text that is no number asked for as a number, Null asked for as a number...).
    QString toString() const;  // Empty and Null give ""
    double toDouble() const;
    std::int64_t toInt64() const;
    int toInt() const;
    QDateTime toDateTime() const;
    bool toBool() const;

    // The value as text the server reads back into a column of its kind: numbers with a
    // decimal point, dates as "yyyy-mm-dd" followed by " hh:mm:ss" when there is a time (ISO
    // order, which no session date style can misread). toString() gives dates as "dd/mm/yyyy".
    QString toServerText() const;

    bool operator==(const Variant& other) const;

private:
    Kind kind_ = Kind::Empty;
    QVariant value_;
};

// A date and time of the server's wall clock (a column without time zone) as the workstation's
// local time; where the local zone skipped it (a daylight-saving gap, as Brazil's midnights were),
// the same fields in UTC, so that it still reads, formats and binds as written.
QDateTime wallClock(const QDate& date, const QTime& time);
// A date and wall-clock time as milliseconds from Julian day 0: orders as the clock reads.
inline qint64 wallClockKey(const QDate& date, const QTime& time) {
    return date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
}

}  // namespace qe
