#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace qe {

// A compound file (version 3, 512-byte sectors) holding one stream under the root storage, as
// legacy Office documents are stored. A stream shorter than the 4096-byte cutoff is padded to it,
// so it lives in regular sectors and no mini stream is needed; readers take the stream's own
// records and ignore the zeros after its end.
class CompoundFile {
public:
    static constexpr qsizetype minimumStreamSize = 4096;

    // Writes the whole file; false when the device fails.
    static bool write(QIODevice& device, const QString& streamName, const QByteArray& stream);
};

}  // namespace qe
