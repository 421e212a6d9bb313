/*
 * Polls for an active modal window every 10 ms for up to 300 retries, about three seconds, and
 * runs the queued interaction on the first visible one that matches. If that window is still
 * showing afterwards, a five-second fallback timer closes it.
 */
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace qe::test {

namespace {

constexpr int kPollMs = 10;
constexpr int kAttempts = 300;
constexpr int kForceCloseMs = 5000;

}  // namespace

ModalDriver::ModalDriver() : context_(std::make_unique<QObject>()) {}

ModalDriver::~ModalDriver() = default;

void ModalDriver::queue(std::function<void(QWidget*)> interaction, const QString& objectName) {
    ran_ = false;
    window_.clear();
    // Timers are tied to context_, so pending polls are dropped with the driver instead of calling
    // into a destroyed object.
    QTimer::singleShot(0, context_.get(), [this, interaction = std::move(interaction), objectName] {
        poll(interaction, objectName, 0);
    });
}

void ModalDriver::poll(const std::function<void(QWidget*)>& interaction, const QString& objectName,
                       int attempt) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || (!objectName.isEmpty() && modal->objectName() != objectName)) {
        if (attempt < kAttempts) {
            QTimer::singleShot(kPollMs, context_.get(), [this, interaction, objectName, attempt] {
                poll(interaction, objectName, attempt + 1);
            });
        }
        return;
    }
    ran_ = true;
    window_ = modal->objectName();
    // The QPointer turns null if the interaction deletes the window, so the checks below never
    // touch freed memory.
    QPointer<QWidget> guarded(modal);
    interaction(modal);
    if (guarded && guarded->isVisible()) {
        QTimer::singleShot(kForceCloseMs, guarded, [guarded] {
            if (auto* dialog = qobject_cast<QDialog*>(guarded.data()); dialog && dialog->isVisible()) {
                // done(-1) ends the dialog's exec() with a result distinct from Accepted and
                // Rejected.
                dialog->done(-1);
            } else if (guarded) {
                guarded->close();
            }
        });
    }
}

}  // namespace qe::test
