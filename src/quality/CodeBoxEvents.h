#pragma once

#include "ui/Guard.h"
#include "ui/SearchProgress.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

namespace qe::quality {

// The events of a code box: leaving it for another control of its window runs the exit check
// (another window taking the focus, such as the search dialog or a message box, does not), F3
// runs the search when one is given. Both run through the guard. While a search waits for its
// rows, leaving a box unchanged checks nothing, and a changed one stops that search (it was sent
// with the former value): the check shares its connection and would wait for every row.
class CodeBoxEvents : public QObject {
    Q_OBJECT
public:
    enum class Exit {
        Always,            // every time the focus moves to another control
        OnlyWhileVisible,  // not when the box loses the focus because its window closes
    };

    CodeBoxEvents(QWidget* box, std::function<void()> exit, std::function<void()> f3 = nullptr,
                  Exit when = Exit::Always)
        : QObject(box), exit_(std::move(exit)), f3_(std::move(f3)), when_(when) {
        box->installEventFilter(this);
    }

    // The owner's handlers must not run on a half-destroyed window: its destructor calls this
    // before the boxes (destroyed later, by QObject) lose their focus.
    static void removeFrom(QObject* window) { qDeleteAll(window->findChildren<CodeBoxEvents*>()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            textOnEntry_ = watched->property("text");
        } else if (event->type() == QEvent::FocusOut && exit_) {
            auto* box = static_cast<QWidget*>(watched);
            if (when_ == Exit::OnlyWhileVisible && !box->isVisible()) {
                return false;
            }
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
                return false;
            }
            // The module's one database serves the searches and the checks alike.
            if (ui::SearchProgress::runningOn(nullptr)) {
                if (box->property("text") == textOnEntry_) {
                    return false;
                }
                ui::SearchProgress::cancelOn(nullptr);
            }
            ui::guard(exit_);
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
    Exit when_;
    QVariant textOnEntry_;
};

}  // namespace qe::quality
