#pragma once

#include <QStringList>

class QFont;
class QPaintDevice;

namespace qe::print {

// The lines of a text within a width on a device: broken at word boundaries, inside a word only
// when the word alone is wider; each line break of the text starts a line. Never empty.
QStringList wrapLines(const QString& text, const QFont& font, double width, QPaintDevice* device);

}  // namespace qe::print
