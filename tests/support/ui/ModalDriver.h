#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace qe::test {

// Drives a modal window from inside its exec(): queue() arms a zero-time timer, so the
// interaction runs inside the event loop of exec() once a modal window shows; the test checks
// ran() after exec() returned. The interaction must close the window; one still open a few
// seconds later is closed by force, so that a broken interaction fails the test instead of hanging.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Runs interaction on the next active modal window (with that objectName when one is given).
    void queue(std::function<void(QWidget*)> interaction, const QString& objectName = {});
    bool ran() const { return ran_; }
    // objectName of the window the last interaction ran on.
    const QString& window() const { return window_; }

private:
    void poll(const std::function<void(QWidget*)>& interaction, const QString& objectName, int attempt);

    std::unique_ptr<QObject> context_;
    bool ran_ = false;
    QString window_;
};

}  // namespace qe::test
