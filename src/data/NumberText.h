#pragma once

#include <QString>

namespace qe {

// A number as the server reads it: decimal point, no grouping, the shortest text that reads back
// to the same value ("5", "2.5", "1000000"), whatever the workstation's locale; an exponent only for
// magnitudes no key or amount has.
QString numberText(double v);
QString numberText(float v);

}  // namespace qe
