/*
 * Writes a compound file in one pass: the header sector, then the stream's sectors, one directory
 * sector, the FAT sectors and any DIFAT sectors, in the order of their sector numbers. layoutFor
 * fixes those numbers first, because the header and the FAT name sectors that are written after
 * them; sector 0 is the first one after the header.
 */
#include "ui/spreadsheet/CompoundFile.h"

#include "ui/spreadsheet/BiffBuffer.h"

#include <QIODevice>

namespace qe {

namespace {

constexpr int sectorSize = 512;
constexpr int entriesPerSector = sectorSize / 4;
constexpr int headerFatEntries = 109;
constexpr int fatEntriesPerDifatSector = entriesPerSector - 1;  // the last one chains to the next
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

// The sectors that follow the stream's own: the directory, the FAT and the DIFAT.
struct Layout {
    quint32 streamSectors = 0;
    quint32 directorySector = 0;
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    quint32 total() const { return streamSectors + 1 + fatSectors + difatSectors; }
};

Layout layoutFor(qsizetype streamSize) {
    Layout layout;
    layout.streamSectors = quint32((streamSize + sectorSize - 1) / sectorSize);
    layout.directorySector = layout.streamSectors;
    // The FAT maps its own sectors and the DIFAT's too: grow both until they cover everything.
    for (;;) {
        // The header lists the first 109 FAT sectors and each DIFAT sector lists 127 more.
        // Example: a 4096-byte stream takes 8 sectors; with no FAT sector, 0 >= 9 fails, so one is
        // added, and 128 >= 10 stops the loop with the directory at 8 and the FAT at 9.
        const quint32 difat = layout.fatSectors > headerFatEntries
                                  ? (layout.fatSectors - headerFatEntries + fatEntriesPerDifatSector - 1) /
                                        fatEntriesPerDifatSector
                                  : 0;
        layout.difatSectors = difat;
        if (quint64(layout.fatSectors) * entriesPerSector >= layout.total())
            return layout;
        ++layout.fatSectors;
    }
}

void directoryEntry(BiffBuffer& out, const QString& name, quint8 type, quint32 child, quint32 start,
                    quint32 size) {
    const qsizetype begin = out.size();
    for (QChar c : name)
        out.u16(c.unicode());
    // The name field is 64 bytes; the length field below counts the terminating null, so "Root
    // Entry" gives 22.
    out.bytes().append(64 - name.size() * 2, '\0');
    out.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1);  // black: a tree of one node per level is trivially balanced
    out.u32(noStream);
    out.u32(noStream);
    out.u32(child);
    out.bytes().append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and change times
    out.u32(start);
    out.u32(size);
    out.u32(0);
    Q_ASSERT(out.size() - begin == 128);
}

}  // namespace

bool CompoundFile::write(QIODevice& device, const QString& streamName, const QByteArray& stream) {
    // The directory records at least the 4096-byte cutoff, so the stream stays in regular sectors;
    // the zeros after a shorter stream come from the padding below.
    const qsizetype streamSize = std::max(stream.size(), minimumStreamSize);
    const Layout layout = layoutFor(streamSize);
    const quint32 firstFat = layout.directorySector + 1;
    const quint32 firstDifat = firstFat + layout.fatSectors;

    BiffBuffer header;
    header.bytes().append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.bytes().append(16, '\0');
    header.u16(0x003E);  // minor version
    header.u16(0x0003);  // major version 3: 512-byte sectors
    header.u16(0xFFFE);  // little-endian
    header.u16(9);       // sector size 2^9
    header.u16(6);       // mini sector size 2^6
    header.bytes().append(6, '\0');
    header.u32(0);  // directory sectors: always 0 in version 3
    header.u32(layout.fatSectors);
    header.u32(layout.directorySector);
    header.u32(0);
    header.u32(minimumStreamSize);  // mini stream cutoff
    header.u32(endOfChain);         // no mini FAT
    header.u32(0);
    header.u32(layout.difatSectors ? firstDifat : endOfChain);
    header.u32(layout.difatSectors);
    for (quint32 i = 0; i < headerFatEntries; ++i)
        header.u32(i < layout.fatSectors ? firstFat + i : freeSector);

    // A failed or short write returns false at once, leaving the partial file on the device.
    if (device.write(header.bytes()) != header.size())
        return false;
    if (device.write(stream) != stream.size())
        return false;
    const qsizetype streamPadding = qsizetype(layout.streamSectors) * sectorSize - stream.size();
    if (device.write(QByteArray(streamPadding, '\0')) != streamPadding)
        return false;

    BiffBuffer directory;
    // The root's only child is entry 1, the stream; with no mini stream its start is end-of-chain
    // and its size 0. Two empty entries fill the sector, which holds four entries of 128 bytes.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directoryEntry(directory, streamName, 2, noStream, 0, quint32(streamSize));
    directoryEntry(directory, {}, 0, noStream, 0, 0);
    directoryEntry(directory, {}, 0, noStream, 0, 0);

    BiffBuffer fat;
    fat.reserve(qsizetype(layout.fatSectors) * sectorSize);
    // Stream sectors chain 0 to 1 to 2 and so on, and the last one ends the chain.
    for (quint32 i = 0; i < layout.streamSectors; ++i)
        fat.u32(i + 1 == layout.streamSectors ? endOfChain : i + 1);
    fat.u32(endOfChain);  // the directory
    for (quint32 i = 0; i < layout.fatSectors; ++i)
        fat.u32(fatSector);
    for (quint32 i = 0; i < layout.difatSectors; ++i)
        fat.u32(difatSector);
    while (fat.size() < qsizetype(layout.fatSectors) * sectorSize)
        fat.u32(freeSector);

    BiffBuffer difat;
    for (quint32 d = 0; d < layout.difatSectors; ++d) {
        for (quint32 i = 0; i < quint32(fatEntriesPerDifatSector); ++i) {
            // DIFAT sector d lists FAT sectors from 109 + 127 × d on and ends with a link to the
            // next one. Example: 110 FAT sectors give one DIFAT sector that holds FAT sector 109,
            // with the rest free.
            const quint32 fatIndex = headerFatEntries + d * fatEntriesPerDifatSector + i;
            difat.u32(fatIndex < layout.fatSectors ? firstFat + fatIndex : freeSector);
        }
        difat.u32(d + 1 < layout.difatSectors ? firstDifat + d + 1 : endOfChain);
    }

    for (const BiffBuffer* part : {&directory, &fat, &difat}) {
        if (device.write(part->bytes()) != part->size())
            return false;
    }
    return true;
}

}  // namespace qe
