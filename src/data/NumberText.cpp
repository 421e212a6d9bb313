#include "data/NumberText.h"

#include <charconv>
#include <cmath>

namespace qe {

namespace {

// Plain digits wherever a key or an amount can be: the shortest form would write 1000000 as
// "1e+06", which a whole-number column refuses to read.
template <typename T>
QString shortest(T v) {
    char buffer[64];
    const T magnitude = std::fabs(v);
    const bool plain = std::isfinite(v) && (magnitude == 0 || (magnitude >= T(1e-6) && magnitude < T(1e15)));
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

}  // namespace

QString numberText(double v) {
    return shortest(v);
}

QString numberText(float v) {
    return shortest(v);
}

}  // namespace qe
