/*
 * Stands in for MessageService while alive. Tests queue the boxes and file prompts they expect, in
 * order. Each call from the code under test takes the front expectation, checks its kind and text,
 * and answers from it, while every box shown is logged in shown_. A mismatch, or a box with
 * nothing queued, fails the test and answers false or an empty file name. Expectations still
 * queued fail the test at destruction.
 */
#include "support/ui/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qe::test {

namespace {

const char* name(ScriptedMessages::Kind kind) {
    switch (kind) {
        case ScriptedMessages::Kind::Warning:
            return "warning";
        case ScriptedMessages::Kind::Information:
            return "information";
        case ScriptedMessages::Kind::Error:
            return "error";
        case ScriptedMessages::Kind::Confirm:
            return "confirm";
        case ScriptedMessages::Kind::SaveFile:
            return "save file";
        case ScriptedMessages::Kind::OpenFile:
            return "open file";
        case ScriptedMessages::Kind::Choice:
            return "choice";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

}  // namespace

ScriptedMessages::ScriptedMessages() {
    MessageService::install(this);
}

ScriptedMessages::~ScriptedMessages() {
    verify();
    // verify runs while this object is still installed; the service is reset to null only
    // afterwards.
    MessageService::install(nullptr);
}

ScriptedMessages& ScriptedMessages::expectWarning(const QString& text) {
    expected_.push_back({Kind::Warning, text, false, {}});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectInformation(const QString& text) {
    expected_.push_back({Kind::Information, text, false, {}});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectError(const QString& text) {
    expected_.push_back({Kind::Error, text, false, {}});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectConfirm(const QString& text, bool answer) {
    expected_.push_back({Kind::Confirm, text, answer, {}});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectChoice(const QString& text, const QString& choice, bool chosen) {
    // Choice boxes are matched on text and choice joined as "text [choice]", the same key
    // informationWithChoice builds, so both parts must agree.
    expected_.push_back({Kind::Choice, text + QStringLiteral(" [") + choice + u']', chosen, {}});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectSaveFile(const QString& title, const QString& fileName) {
    expected_.push_back({Kind::SaveFile, title, false, fileName});
    return *this;
}

ScriptedMessages& ScriptedMessages::expectOpenFile(const QString& title, const QString& fileName) {
    expected_.push_back({Kind::OpenFile, title, false, fileName});
    return *this;
}

void ScriptedMessages::verify() {
    for (const Expected& left : expected_) {
        ADD_FAILURE() << "expected " << name(left.kind) << " box never shown: \"" << left.text.toStdString()
                      << "\"";
    }
    // Clearing makes a later verify, such as the destructor's, report nothing a second time.
    expected_.clear();
}

bool ScriptedMessages::take(Kind kind, const QString& text, Expected& met) {
    // Logged before any check, so shown_ also records unexpected and mismatched boxes.
    shown_.append(QString::fromLatin1(name(kind)) + QStringLiteral(": ") + text);
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected " << name(kind) << " box: \"" << text.toStdString() << "\"";
        return false;
    }
    met = expected_.front();
    // A mismatched expectation is still consumed, so the next box is compared with the next
    // expectation.
    expected_.pop_front();
    if (met.kind != kind || met.text != text) {
        ADD_FAILURE() << "expected " << name(met.kind) << " box \"" << met.text.toStdString() << "\", got "
                      << name(kind) << " box \"" << text.toStdString() << "\"";
        return false;
    }
    return true;
}

void ScriptedMessages::warning(const QString& text) {
    Expected met;
    take(Kind::Warning, text, met);
}

void ScriptedMessages::information(const QString& text) {
    Expected met;
    take(Kind::Information, text, met);
}

void ScriptedMessages::error(const QString& text) {
    Expected met;
    take(Kind::Error, text, met);
}

bool ScriptedMessages::confirm(const QString& text) {
    Expected met;
    // A mismatched box answers false whatever the expectation held.
    return take(Kind::Confirm, text, met) && met.answer;
}

bool ScriptedMessages::informationWithChoice(const QString& text, const QString& choice) {
    Expected met;
    return take(Kind::Choice, text + QStringLiteral(" [") + choice + u']', met) && met.answer;
}

QString ScriptedMessages::saveFileName(const qe::ui::SaveFileRequest& request) {
    // Filters are kept so a test can inspect what the save prompt offered.
    lastFilters_ = request.filters;
    Expected met;
    // On a mismatch the prompt yields an empty file name.
    return take(Kind::SaveFile, request.title, met) ? met.fileName : QString();
}

QString ScriptedMessages::openFileName(const qe::ui::OpenFileRequest& request) {
    Expected met;
    return take(Kind::OpenFile, request.title, met) ? met.fileName : QString();
}

}  // namespace qe::test
