#pragma once

#include "ui/Messages.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace qe::test {

// The message service of a test: every box the code under test shows must be the next one
// expected, with exactly that text; it gets the scripted answer. An unexpected or different box
// fails the test, and so do expectations still queued when the object goes. Installs itself for
// its lifetime.
class ScriptedMessages : public qe::ui::MessageService {
public:
    enum class Kind { Warning, Information, Error, Confirm, SaveFile, OpenFile, Choice };

    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ScriptedMessages& expectWarning(const QString& text);
    ScriptedMessages& expectInformation(const QString& text);
    ScriptedMessages& expectError(const QString& text);
    ScriptedMessages& expectConfirm(const QString& text, bool answer);
    // The information `text` offering `choice` beside OK, answered by choosing it or not.
    ScriptedMessages& expectChoice(const QString& text, const QString& choice, bool chosen);
    // The file-save dialog titled `title`, answered with fileName ("" cancels).
    ScriptedMessages& expectSaveFile(const QString& title, const QString& fileName);
    // The file-open dialog titled `title`, answered with fileName ("" cancels).
    ScriptedMessages& expectOpenFile(const QString& title, const QString& fileName);

    // Fails the test for every expectation not met yet, and forgets them.
    void verify();
    int pending() const { return static_cast<int>(expected_.size()); }
    // Every box shown so far, as "kind: text".
    const QStringList& shown() const { return shown_; }

    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QString saveFileName(const qe::ui::SaveFileRequest& request) override;
    QString openFileName(const qe::ui::OpenFileRequest& request) override;
    bool informationWithChoice(const QString& text, const QString& choice) override;

    // The filters of the last file-save dialog.
    const QStringList& lastFilters() const { return lastFilters_; }

private:
    struct Expected {
        Kind kind;
        QString text;
        bool answer = false;
        QString fileName;
    };
    // The expectation met by this box, or nullopt-like false when it fails the test.
    bool take(Kind kind, const QString& text, Expected& met);

    std::deque<Expected> expected_;
    QStringList shown_;
    QStringList lastFilters_;
};

}  // namespace qe::test
