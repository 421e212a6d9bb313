#include "data/NumberText.h"

#include <charconv>

namespace qe {

namespace {

template <typename T>
QString shortest(T v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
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
