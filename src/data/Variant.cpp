#include "data/Variant.h"

#include "data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace qe {

namespace {

// Day 0 of the ERP's date-time numbers: values count days, the time being a fraction of a day.
// Counted on the wall clock: through the workstation's zone a day would gain or lose the
// offset changes (summer time, the zone's 1899 local mean time) between day 0 and the value.
const QDate dayZero(1899, 12, 30);
// Milliseconds in one day (24 × 60 × 60 × 1000), used to split a day number into whole days and a
// time of day.
constexpr qint64 msecsPerDay = 86400000;

// Every failed conversion goes through here, so callers see one exception type and one message
// shape.
[[noreturn]] void cannotConvert(const char* what) {
    throw std::invalid_argument(std::string("Variant: value cannot be converted to ") + what);
}

}  // namespace

namespace {

// Parses the whole trimmed text as a double with std::from_chars, which does not accept a leading
// '+', hence the skip; any trailing character or an empty text fails. Example: " +1.5 " gives 1.5,
// while "1,5" stops at the comma and fails.
bool parseNumber(const QString& text, double& out) {
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) {
        return false;
    }
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+') {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// Returns an invalid QDateTime when either the date or the time is invalid.
QDateTime wallClock(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    const QDateTime local(date, time);
    return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
}

Variant Variant::null() {
    Variant v;
    v.kind_ = Kind::Null;
    return v;
}

// Each maker starts from an Empty Variant, sets the kind and stores the converted value. Signed
// kinds share qint64 storage and unsigned kinds quint64, so toLongLong and toULongLong read any
// width.
#define QE_VARIANT_MAKER(fn, kind, type, stored) \
    Variant Variant::fn(type v) {                \
        Variant r;                               \
        r.kind_ = Kind::kind;                    \
        r.value_ = QVariant::fromValue(stored);  \
        return r;                                \
    }

QE_VARIANT_MAKER(int8, Int8, std::int8_t, qint64(v))
QE_VARIANT_MAKER(int16, Int16, std::int16_t, qint64(v))
QE_VARIANT_MAKER(int32, Int32, std::int32_t, qint64(v))
QE_VARIANT_MAKER(int64, Int64, std::int64_t, qint64(v))
QE_VARIANT_MAKER(uint8, UInt8, std::uint8_t, quint64(v))
QE_VARIANT_MAKER(uint16, UInt16, std::uint16_t, quint64(v))
QE_VARIANT_MAKER(uint32, UInt32, std::uint32_t, quint64(v))
QE_VARIANT_MAKER(uint64, UInt64, std::uint64_t, quint64(v))
QE_VARIANT_MAKER(single, Single, float, v)
QE_VARIANT_MAKER(real, Double, double, v)
QE_VARIANT_MAKER(currency, Currency, double, std::round(v * 10000.0) / 10000.0)
QE_VARIANT_MAKER(dateTime, DateTime, const QDateTime&, v)
QE_VARIANT_MAKER(boolean, Boolean, bool, v)
QE_VARIANT_MAKER(text, Text, const QString&, v)
QE_VARIANT_MAKER(wideText, WideText, const QString&, v)

#undef QE_VARIANT_MAKER

bool Variant::isNumber() const {
    switch (kind_) {
        case Kind::Int8:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt8:
        case Kind::UInt16:
        case Kind::UInt32:
        case Kind::UInt64:
        case Kind::Single:
        case Kind::Double:
        case Kind::Currency:
            return true;
        default:
            return false;
    }
}

namespace {

bool isSigned(Variant::Kind k) {
    return k == Variant::Kind::Int8 || k == Variant::Kind::Int16 || k == Variant::Kind::Int32 ||
           k == Variant::Kind::Int64;
}

bool isUnsigned(Variant::Kind k) {
    return k == Variant::Kind::UInt8 || k == Variant::Kind::UInt16 || k == Variant::Kind::UInt32 ||
           k == Variant::Kind::UInt64;
}

// The time is appended only when some field is non-zero, so a midnight value prints as the date
// alone: "30/12/1899", not "30/12/1899 00:00:00".
QString formatDateTime(const QDateTime& v, const QString& datePattern) {
    if (!v.isValid()) {
        return {};
    }
    const QTime t = v.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0) {
        return v.toString(datePattern);
    }
    return v.toString(datePattern + QStringLiteral(" hh:mm:ss"));
}

}  // namespace

QString Variant::toString() const {
    switch (kind_) {
        case Kind::Empty:
        case Kind::Null:
            return {};
        case Kind::Text:
        case Kind::WideText:
            return value_.toString();
        case Kind::Boolean:
            // These texts are read back by toBool, which compares them case-insensitively.
            return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::DateTime:
            return formatDateTime(value_.toDateTime(), QStringLiteral("dd/MM/yyyy"));
        case Kind::Single:
            return numberText(value_.toFloat());
        case Kind::Double:
        case Kind::Currency:
            return numberText(value_.toDouble());
        // The kinds left here are the eight integer ones, read as signed or unsigned 64-bit.
        default:
            if (isSigned(kind_)) {
                return QString::number(value_.toLongLong());
            }
            return QString::number(value_.toULongLong());
    }
}

QString Variant::toServerText() const {
    if (kind_ == Kind::DateTime) {
        // ISO order is read the same whatever the session's date style: "01/02" could be read
        // as January 2nd by a month-first session and land as the wrong date.
        return formatDateTime(value_.toDateTime(), QStringLiteral("yyyy-MM-dd"));
    }
    return toString();
}

double Variant::toDouble() const {
    if (isSigned(kind_)) {
        return double(value_.toLongLong());
    }
    if (isUnsigned(kind_)) {
        return double(value_.toULongLong());
    }
    switch (kind_) {
        case Kind::Single:
            return value_.toFloat();
        case Kind::Double:
        case Kind::Currency:
            return value_.toDouble();
        case Kind::Boolean:
            return value_.toBool() ? 1.0 : 0.0;
        case Kind::DateTime: {
            const QDateTime v = value_.toDateTime();
            if (!v.isValid()) {
                cannotConvert("a number");
            }
            // Whole days from dayZero plus the time as a fraction of a day: 31/12/1899 06:00 gives
            // 1 + 21600000 / 86400000 = 1.25.
            return double(dayZero.daysTo(v.date())) + double(v.time().msecsSinceStartOfDay()) / msecsPerDay;
        }
        case Kind::Text:
        case Kind::WideText: {
            double out = 0;
            if (!parseNumber(value_.toString(), out)) {
                cannotConvert("a number");
            }
            return out;
        }
        default:
            cannotConvert("a number");
    }
}

std::int64_t Variant::toInt64() const {
    if (isSigned(kind_)) {
        return value_.toLongLong();
    }
    // A UInt64 above 2^63 − 1 does not fit and throws instead of wrapping.
    if (kind_ == Kind::UInt64) {
        const quint64 v = value_.toULongLong();
        if (v > quint64(std::numeric_limits<std::int64_t>::max())) {
            cannotConvert("a 64-bit integer");
        }
        return std::int64_t(v);
    }
    if (isUnsigned(kind_)) {
        return std::int64_t(value_.toULongLong());
    }
    if (kind_ == Kind::Boolean) {
        return value_.toBool() ? 1 : 0;
    }
    if (kind_ == Kind::Text || kind_ == Kind::WideText) {
        const QString text = value_.toString().trimmed();
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (ok) {
            return v;
        }
    }
    const double d = toDouble();
    // 2^63 itself is not representable, hence the strict upper bound.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        cannotConvert("a 64-bit integer");
    }
    return std::llround(d);
}

// Narrows toInt64's result and throws outside int's range; 3000000000, for example, throws.
int Variant::toInt() const {
    const std::int64_t v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        cannotConvert("a 32-bit integer");
    }
    return int(v);
}

QDateTime Variant::toDateTime() const {
    switch (kind_) {
        case Kind::DateTime:
            return value_.toDateTime();
        case Kind::Text:
        case Kind::WideText: {
            const QString text = value_.toString().trimmed();
            // The patterns are tried in order and the first valid parse wins; the day-first
            // patterns come before the ISO ones.
            for (const char* pattern : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd hh:mm:ss",
                                        "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime v = QDateTime::fromString(text, QLatin1String(pattern));
                if (v.isValid()) {
                    return v;
                }
            }
            cannotConvert("a date-time");
        }
        default:
            if (isNumber()) {
                const double days = toDouble();
                // Rounds to whole milliseconds, then floors to a day count so that negative values
                // keep a non-negative time. For example, −0.25 gives −21600000 ms, which is day −1
                // at 18:00, that is 29/12/1899 18:00.
                const qint64 msecs = std::llround(days * double(msecsPerDay));
                const qint64 day =
                    msecs >= 0 ? msecs / msecsPerDay : -((-msecs + msecsPerDay - 1) / msecsPerDay);
                return wallClock(dayZero.addDays(day),
                                 QTime::fromMSecsSinceStartOfDay(int(msecs - day * msecsPerDay)));
            }
            cannotConvert("a date-time");
    }
}

bool Variant::toBool() const {
    if (kind_ == Kind::Boolean) {
        return value_.toBool();
    }
    if (isNumber()) {
        return toDouble() != 0.0;
    }
    if (kind_ == Kind::Text || kind_ == Kind::WideText) {
        const QString text = value_.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            return false;
        }
        return toDouble() != 0.0;
    }
    cannotConvert("a boolean");
}

// Equality needs the same kind and the same stored value, so int32(1) and int64(1) differ although
// both store qint64 1.
bool Variant::operator==(const Variant& other) const {
    return kind_ == other.kind_ && value_ == other.value_;
}

}  // namespace qe
