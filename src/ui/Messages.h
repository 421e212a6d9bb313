#pragma once

#include <QString>
#include <QStringList>

namespace qe::ui {

// What the file-save dialog is asked for.
struct SaveFileRequest {
    QString title;
    // Filters in the toolkit's "Name (*.ext)" form, in order; the first is selected.
    QStringList filters;
};

// What the file-open dialog is asked for.
struct OpenFileRequest {
    QString title;
    // Filters in the toolkit's "Name (*.ext)" form, in order; the first is selected.
    QStringList filters;
};

// Every message box, confirmation and file choice of the module goes through this service: real
// dialogs in the product, a scripted double in tests (an unexpected box fails the test).
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void warning(const QString& text) = 0;      // OK only
    virtual void information(const QString& text) = 0;  // OK only
    virtual void error(const QString& text) = 0;        // OK only
    virtual bool confirm(const QString& text) = 0;      // Yes / No; true for Yes
    // The chosen file name with the extension of the selected filter added when none was typed,
    // or "" when cancelled. The toolkit's own overwrite question is off: callers ask themselves.
    virtual QString saveFileName(const SaveFileRequest& request) = 0;
    // An existing file chosen by the user, or "" when cancelled. Services that never open a file
    // keep this one, which cancels.
    virtual QString openFileName(const OpenFileRequest& request);
    // An information with one more button beside OK, naming what it does ("Abrir pasta"); true when
    // the user chose it. Services that offer no choice keep this one: the information, then OK.
    virtual bool informationWithChoice(const QString& text, const QString& choice);

    // The service in use: real dialogs unless a test installed another.
    static MessageService& current();
    // Installs a service (nullptr restores the real dialogs); the caller keeps ownership.
    static void install(MessageService* service);
};

inline void warning(const QString& text) {
    MessageService::current().warning(text);
}
inline void information(const QString& text) {
    MessageService::current().information(text);
}
inline void error(const QString& text) {
    MessageService::current().error(text);
}
inline bool confirm(const QString& text) {
    return MessageService::current().confirm(text);
}
inline bool informationWithChoice(const QString& text, const QString& choice) {
    return MessageService::current().informationWithChoice(text, choice);
}

// A refusal: the warning box, then the silent abort (qe::Abort).
[[noreturn]] void refuse(const QString& text);

}  // namespace qe::ui
