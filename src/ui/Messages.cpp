/*
 * Keeps the installed message service, falls back to one static dialog service, and supplies the
 * default file-open and choice behaviour.
 */
#include "ui/Messages.h"

#include "data/Errors.h"
#include "ui/DialogMessageService.h"

namespace qe::ui {

namespace {

// Not owned. install sets it and current reads it.
MessageService* installed = nullptr;

}  // namespace

QString MessageService::openFileName(const OpenFileRequest&) {
    return {};
}

bool MessageService::informationWithChoice(const QString& text, const QString&) {
    information(text);
    return false;
}

MessageService& MessageService::current() {
    if (installed) {
        return *installed;
    }
    static DialogMessageService dialogs;
    return dialogs;
}

void MessageService::install(MessageService* service) {
    installed = service;
}

void refuse(const QString& text) {
    // The warning shows before the throw, so the user sees the reason before guard swallows the
    // abort.
    warning(text);
    throw qe::Abort();
}

}  // namespace qe::ui
