#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace qe {

// Bytes of a BIFF8 stream: little-endian fields and records (id, length, data).
class BiffBuffer {
public:
    static constexpr int maxRecordData = 8224;

    QByteArray& bytes() { return bytes_; }
    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }
    void reserve(qsizetype size) { bytes_.reserve(size); }

    void u8(quint8 value) { bytes_.append(char(value)); }
    void u16(quint16 value) { put(qToLittleEndian(value)); }
    void u32(quint32 value) { put(qToLittleEndian(value)); }
    void f64(double value) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(qToLittleEndian(bits));
    }
    void append(const QByteArray& data) { bytes_.append(data); }

    // Characters of a string: one byte each when all fit in Latin-1 ("compressed"), else UTF-16LE.
    static bool needsWide(QStringView text) {
        for (QChar c : text) {
            if (c.unicode() > 0xFF)
                return true;
        }
        return false;
    }
    void chars(QStringView text, bool wide) {
        if (wide) {
            for (QChar c : text)
                u16(c.unicode());
        } else {
            const qsizetype at = bytes_.size();
            bytes_.resize(at + text.size());
            char* out = bytes_.data() + at;
            for (QChar c : text)
                *out++ = char(c.unicode());
        }
    }
    // A string with a one-byte length (ShortXLUnicodeString) or a two-byte one (XLUnicodeString).
    void shortString(QStringView text) {
        const bool wide = needsWide(text);
        u8(quint8(text.size()));
        u8(wide ? 1 : 0);
        chars(text, wide);
    }
    void string(QStringView text) {
        const bool wide = needsWide(text);
        u16(quint16(text.size()));
        u8(wide ? 1 : 0);
        chars(text, wide);
    }

    void record(quint16 id, const BiffBuffer& data) {
        u16(id);
        u16(quint16(data.size()));
        bytes_.append(data.bytes_);
    }
    // Writes a u32 at an earlier position (offsets known only later).
    void patchU32(qsizetype at, quint32 value) {
        const quint32 le = qToLittleEndian(value);
        std::memcpy(bytes_.data() + at, &le, sizeof le);
    }

private:
    template <typename T>
    void put(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray bytes_;
};

}  // namespace qe
