/*
 * Routes file URLs given to QDesktopServices::openUrl to the open slot until the destructor
 * removes the handler.
 */
#include "support/ui/DesktopDouble.h"

#include <QDesktopServices>

namespace qe::test {

DesktopDouble::DesktopDouble() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

DesktopDouble::~DesktopDouble() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

}  // namespace qe::test
