#pragma once

#include "ui/Messages.h"

namespace qe::ui {

// The product's message service: real message boxes and the real file dialogs, with
// Portuguese buttons, owned by the window the user is working in.
class DialogMessageService : public MessageService {
public:
    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QString saveFileName(const SaveFileRequest& request) override;
    QString openFileName(const OpenFileRequest& request) override;
    bool informationWithChoice(const QString& text, const QString& choice) override;

    // fileName with the extension of filter ("Name (*.ext)") added when it has none of its own.
    static QString withFilterExtension(const QString& fileName, const QString& filter);

private:
    // Where the next save dialog opens: the folder last saved to, else the user's documents.
    QString lastFolder_;
};

}  // namespace qe::ui
