#pragma once

#include "ui/Guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace qe::quality {

// Runs a box's exit handler when the focus leaves it for another control of the screen (not for
// another window, such as the search dialog), and its F3 handler when one is given.
class BoxEvents : public QObject {
    Q_OBJECT
public:
    BoxEvents(QWidget* box, std::function<void()> exit, std::function<void()> f3 = nullptr)
        : QObject(box), exit_(std::move(exit)), f3_(std::move(f3)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && exit_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                ui::guard(exit_);
            }
        } else if (event->type() == QEvent::KeyPress && f3_ &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            ui::guard(f3_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> exit_;
    std::function<void()> f3_;
};

}  // namespace qe::quality
