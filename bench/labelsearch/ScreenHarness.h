#pragma once

#include "data/Database.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/TF_BloqueioProducao.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>

namespace qe::bench {

// The screen's control of that type and objectName.
template <typename T>
T* control(QObject& screen, const char* name) {
    T* found = screen.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return found;
}

// As a user: types into an input and leaves it, which runs its exit handler.
inline void type(QLineEdit* input, const QString& text) {
    input->clear();
    QTest::keyClicks(input, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(input, &out);
}

// Notes the first paint of a widget once armed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
        }
        return false;
    }

private:
    bool painted_ = true;
};

// The screen as the host opens it, on a connection of its own with company 1 as the session's.
class OpenScreen {
public:
    explicit OpenScreen(const QString& conninfo) : conn_(conninfo) {
        conn_.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
        db_.adopt(conn_.handle());
        search_ = std::make_unique<TF_PesquisaGlobal5>(db_);
        TF_PesquisaGlobal5::setInstance(search_.get());
        screen_ = std::make_unique<quality::TF_BloqueioProducao>();
        screen_->resize(1366, 768);
        screen_->show();
        if (!QTest::qWaitForWindowExposed(screen_.get())) {
            throw std::runtime_error("the screen was never shown");
        }
    }
    ~OpenScreen() {
        screen_.reset();
        TF_PesquisaGlobal5::setInstance(nullptr);
        search_.reset();
        db_.release();
    }
    quality::TF_BloqueioProducao& operator*() const { return *screen_; }
    quality::TF_BloqueioProducao* operator->() const { return screen_.get(); }

private:
    Connection conn_;
    Database db_{QStringLiteral("Data_Base")};
    std::unique_ptr<TF_PesquisaGlobal5> search_;
    std::unique_ptr<quality::TF_BloqueioProducao> screen_;
};

// Clicks the button and waits for the widget's next paint; milliseconds until the click handler
// returned and until that paint.
struct ClickTimes {
    double click = 0;
    double paint = 0;
    double cpu = 0;  // the processor time this process spent until that paint
};
inline ClickTimes clickUntilPainted(QWidget* button, QWidget* painted) {
    auto* screen = qobject_cast<quality::TF_BloqueioProducao*>(button->window());
    PaintWatch watch(painted);
    const double cpuStart = cpuMs();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    ClickTimes times;
    times.click = msSince(t);
    watch.arm();
    // The rows arrive on the event loop: only a paint after the search ended counts.
    const bool rowsPainted = waitForEvents(
        [&] {
            if (screen && screen->searching()) {
                watch.arm();
                return false;
            }
            return watch.painted();
        },
        600000);
    if (!rowsPainted) {
        throw std::runtime_error("the grid never painted");
    }
    times.paint = msSince(t);
    times.cpu = cpuMs() - cpuStart;
    return times;
}

}  // namespace qe::bench
