#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qe::test {

// The text of a PDF file as an independent reader (pdftotext, keeping the layout) extracts it;
// pages are separated by form feeds. Empty when the reader fails.
inline QString pdfText(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

}  // namespace qe::test
