/*
 * Polls the running event loop for the module's window, saves a PNG of it, then closes it. It
 * tries every 100 ms and gives up after 100 attempts, which is about ten seconds. Either way it
 * sets finished and emits done, and the host can quit on that signal.
 */
#include "ScreenCapture.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kPollMs = 100;
constexpr int kAttempts = 100;
const char* const kScreen = "TF_BloqueioProducao";

QWidget* moduleWindow() {
    // A visible modal box comes first, so an error message shown in place of the screen is also
    // captured.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        return modal;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String(kScreen)) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

ScreenCapture::ScreenCapture(const QString& file, QObject* parent) : QObject(parent), file_(file) {
    connect(&timer_, &QTimer::timeout, this, &ScreenCapture::poll);
    timer_.start(kPollMs);
}

void ScreenCapture::poll() {
    QWidget* window = moduleWindow();
    // A missing window is retried until the attempt limit; at the limit the capture stops without
    // saving.
    if (!window && ++attempts_ < kAttempts) {
        return;
    }
    timer_.stop();
    finished_ = true;
    if (window) {
        // Pending paint events run first, so the grab shows the window's finished contents.
        QApplication::processEvents();
        saved_ = window->grab().save(file_, "PNG");
        window->close();
    }
    emit done();
}
