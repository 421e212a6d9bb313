/*
 * Keeps three languages, Portuguese first, and clamps the active number into their range.
 */
#include "host/LanguageDispatcher.h"

namespace qe::host {

LanguageDispatcher::LanguageDispatcher()
    : languages_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")} {}

void LanguageDispatcher::setActiveLanguage(int language) {
    // For example, 0 or 4 makes language 1 active, and 3 stays 3.
    active_ = language >= 1 && language <= languages_.size() ? language : 1;
}

}  // namespace qe::host
