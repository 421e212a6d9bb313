#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Waits for the module's window (the quality-control screen, or a box shown instead of it), saves
// a PNG of it and closes it; gives up after a while.
class ScreenCapture : public QObject {
    Q_OBJECT
public:
    explicit ScreenCapture(const QString& file, QObject* parent = nullptr);

    bool saved() const { return saved_; }
    bool finished() const { return finished_; }

signals:
    void done();

private:
    void poll();

    QString file_;
    QTimer timer_;
    int attempts_ = 0;
    bool saved_ = false;
    bool finished_ = false;
};
