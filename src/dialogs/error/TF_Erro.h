#pragma once

#include <QDialog>
#include <QString>

#include <deque>
#include <exception>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace qe::dialogs {

// The dialog every unhandled failure of the module ends in: it shows the server's translation of
// the raw message and keeps the raw message as technical information the user can copy. A message
// marked "CTB_ONLINE" is no error but the server's signal of accounting inconsistencies: they are
// listed on a screen of their own instead.
//
// A lost connection is no message for the server to translate (there is no server to ask): its own
// Portuguese text shows, with libpq's text as the technical information, and while one such message
// shows or waits, further ones are dropped, so one broken connection is reported once.
//
// One instance serves the library from load to unload. Failures that arrive while it is busy (its
// dialog showing, or the inconsistency screen open for a marked message) are not handled
// recursively: they wait in arrival order and are shown, one dialog at a time, as soon as the one
// before is closed. A failure arriving while only the inconsistency screen is open is shown over it.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The library's instance; nullptr before the host created it and after it was cleared.
    static TF_Erro* instance();
    // Set by the host at load, cleared (nullptr) before it destroys the dialog.
    static void setInstance(TF_Erro* dialog);

    // Handles one failure. qe::Abort is ignored (the slot guard never passes it); a qe::Error
    // gives its message(), any other exception its what(). Never throws.
    void Translate(const std::exception& failure) noexcept;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;
    // The raw message of the last error shown.
    QString sMensagemTecnica;

    void SpeedButton1Click();
    // Copies the shown and the technical message, under their headings, to the clipboard.
    void Copiarinformaestcnicas1Click();
    // The five lines Copiarinformaestcnicas1Click copies.
    QString informacoesTecnicas() const;

    // A message as one readable block: each line trimmed, the label's double space ("ERROR:  ")
    // made one, indented continuation lines joined to the line they continue, position markers
    // ("    ^") and empty lines left out, as they mean nothing once the text wraps; one empty line
    // between the lines left.
    static QString readableBlock(const QString& message);

    // Messages waiting for the dialog to be free.
    int pendingCount() const { return int(pending_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Failure {
        QString message;  // handed to the server's translation
        QString technical;
        bool accounting;      // marked "CTB_ONLINE": run the inconsistency flow
        bool connectionLost;  // shown as it is, never translated
    };

    void handlePending();
    void runAccountingFlow(const Failure& failure);
    // Shows one error: the server's translation of message, or message itself when the translation
    // cannot be had; technical is what the copy item gives as the technical information.
    void showError(const QString& message, const QString& technical, bool translate = true);
    static QString translation(const QString& message);

    std::deque<Failure> pending_;
    bool showing_ = false;
    bool showingConnectionLost_ = false;
    bool inAccountingFlow_ = false;
};

}  // namespace qe::dialogs
