/*
 * Splits the text at its line breaks and lays each paragraph out with QTextLayout on the given
 * device, so width is in that device's units; each laid-out line becomes one entry, trimmed of the
 * spaces a break falls on.
 */
#include "ui/print/TextWrap.h"

#include <QTextLayout>

namespace qe::print {

QStringList wrapLines(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // A blank paragraph, as in "a\n\nb", still takes its own line.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    if (lines.isEmpty()) {
        lines << QString();
    }
    return lines;
}

}  // namespace qe::print
