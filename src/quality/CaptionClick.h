#pragma once

#include "ui/Guard.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace qe::quality {

// The caption label beside a check box: a click released over it runs the handler, which toggles
// the box.
class CaptionClick : public QObject {
public:
    CaptionClick(QLabel* caption, std::function<void()> click) : QObject(caption), click_(std::move(click)) {
        caption->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QWidget*>(watched)->rect().contains(
                static_cast<QMouseEvent*>(event)->position().toPoint())) {
            ui::guard(click_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> click_;
};

}  // namespace qe::quality
