/*
 * Collects distinct texts in first-seen order and writes them as one SST record. CONTINUE records
 * follow as each record fills its 8224 data bytes. An EXTSST index comes last and points at every
 * stringsPerBucket-th string by its absolute position in the stream.
 */
#include "ui/spreadsheet/SharedStringTable.h"

#include <algorithm>

namespace qe {

namespace {

constexpr quint16 sstId = 0x00FC;
constexpr quint16 continueId = 0x003C;
constexpr quint16 extSstId = 0x00FF;
constexpr int stringHeaderSize = 3;  // character count and the flags byte
constexpr int maxBuckets = 128;

struct BucketStart {
    quint32 streamPosition;
    quint16 recordOffset;
};

}  // namespace

quint32 SharedStringTable::add(const QString& text) {
    const auto found = indexes_.constFind(text);
    if (found != indexes_.constEnd())
        return found.value();
    const auto index = quint32(strings_.size());
    indexes_.insert(text, index);
    strings_.append(text);
    return index;
}

void SharedStringTable::write(BiffBuffer& stream, quint32 references) const {
    // At least 8 strings per bucket and never more than 128 buckets: 1000 strings give 8 per
    // bucket and 125 buckets; 5000 give 40 per bucket and 125 buckets.
    const int stringsPerBucket = std::max<int>(8, int((strings_.size() + maxBuckets - 1) / maxBuckets));
    QList<BucketStart> buckets;

    quint16 recordId = sstId;
    qsizetype recordStart = stream.size();
    BiffBuffer record;
    record.reserve(BiffBuffer::maxRecordData);
    // Each flush appends the record behind its 4-byte header, and every record after the first is
    // a CONTINUE.
    auto flush = [&] {
        stream.record(recordId, record);
        recordId = continueId;
        recordStart = stream.size();
        record.bytes().clear();
    };

    record.u32(references);
    record.u32(quint32(strings_.size()));
    for (qsizetype i = 0; i < strings_.size(); ++i) {
        const QString& text = strings_.at(i);
        const bool wide = BiffBuffer::needsWide(text);
        const int charSize = wide ? 2 : 1;
        // The character count and flags never split from the string's first character.
        if (record.size() + stringHeaderSize + (text.isEmpty() ? 0 : charSize) > BiffBuffer::maxRecordData)
            flush();
        if (i % stringsPerBucket == 0)
            buckets.append({quint32(recordStart + 4 + record.size()), quint16(4 + record.size())});
        record.u16(quint16(text.size()));
        record.u8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype room = (BiffBuffer::maxRecordData - record.size()) / charSize;
            if (room == 0) {
                flush();
                // A continued string restates its encoding at the start of the CONTINUE record.
                record.u8(wide ? 1 : 0);
                // The flags byte just written takes one byte of the new record.
                room = (BiffBuffer::maxRecordData - 1) / charSize;
            }
            const qsizetype count = std::min(room, text.size() - done);
            record.chars(QStringView(text).mid(done, count), wide);
            done += count;
        }
    }
    flush();

    BiffBuffer index;
    index.u16(quint16(stringsPerBucket));
    for (const BucketStart& bucket : buckets) {
        index.u32(bucket.streamPosition);
        index.u16(bucket.recordOffset);
        // Each bucket entry is 8 bytes; its last two are reserved and left 0.
        index.u16(0);
    }
    stream.record(extSstId, index);
}

}  // namespace qe
