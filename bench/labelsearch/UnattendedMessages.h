#pragma once

#include "ui/Messages.h"

#include <QStringList>

namespace qe::bench {

// The screen's message boxes during a timed run: nobody is there to answer, so every box is
// recorded (a run that shows one is not a measurement) and confirmations are declined.
class UnattendedMessages : public ui::MessageService {
public:
    void warning(const QString& text) override { shown_ << text; }
    void information(const QString& text) override { shown_ << text; }
    void error(const QString& text) override { shown_ << text; }
    bool confirm(const QString& text) override;
    QString saveFileName(const ui::SaveFileRequest& request) override;

    // The texts shown since the last call.
    QStringList take();

private:
    QStringList shown_;
};

}  // namespace qe::bench
