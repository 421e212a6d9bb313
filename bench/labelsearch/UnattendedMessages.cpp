/*
 * Records every shown text for take() to hand back; confirmations answer false and save requests
 * get an empty name.
 */
#include "UnattendedMessages.h"

#include <utility>

namespace qe::bench {

bool UnattendedMessages::confirm(const QString& text) {
    shown_ << text;
    return false;
}

QString UnattendedMessages::saveFileName(const ui::SaveFileRequest& request) {
    shown_ << request.title;
    return {};
}

QStringList UnattendedMessages::take() {
    return std::exchange(shown_, {});
}

}  // namespace qe::bench
