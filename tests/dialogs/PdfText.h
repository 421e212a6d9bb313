#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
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

// The size in points of every page of a PDF file, as pdfinfo reads them; empty when it fails.
inline QList<QSizeF> pdfPageSizes(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("9999"), file});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        return {};
    }
    QList<QSizeF> sizes;
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(QString::fromUtf8(reader.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

// Whether the text holds value as a whole: not run together with, nor cut from, what stands beside it.
inline QRegularExpression wholePattern(const QString& value) {
    return QRegularExpression(QStringLiteral("(?<!\\S)") + QRegularExpression::escape(value) +
                              QStringLiteral("(?!\\S)"));
}
inline bool holdsWhole(const QString& text, const QString& value) {
    return text.contains(wholePattern(value));
}

}  // namespace qe::test
