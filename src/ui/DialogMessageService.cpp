/*
 * Provides the module's message boxes and file dialogs, all with Portuguese captions and each
 * parented to the active modal window or, failing that, the active window. warning, information
 * and error share one single-OK box, while confirm and informationWithChoice report which button
 * was clicked. saveFileName remembers the folder of the last accepted file in lastFolder_ across
 * calls and completes a missing extension from the chosen filter through withFilterExtension.
 */
#include "ui/DialogMessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qe::ui {

namespace {

// Boxes belong to the window in use so that they stay above it; none when the module has no window.
QWidget* owner() {
    // A modal dialog takes precedence because a box parented behind it could end up hidden; the
    // result is null when the module has no window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

void showOk(QMessageBox::Icon icon, const QString& title, const QString& text) {
    // The box starts with no standard buttons so that its single button is captioned "OK".
    QMessageBox box(icon, title, text, QMessageBox::NoButton, owner());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace

void DialogMessageService::warning(const QString& text) {
    showOk(QMessageBox::Warning, QStringLiteral("Atenção"), text);
}

void DialogMessageService::information(const QString& text) {
    showOk(QMessageBox::Information, QStringLiteral("Informação"), text);
}

void DialogMessageService::error(const QString& text) {
    showOk(QMessageBox::Critical, QStringLiteral("Erro"), text);
}

// Returns true only when "Sim" is clicked: Esc or closing the window counts as "Não", and Enter
// picks "Sim".
bool DialogMessageService::confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"), text, QMessageBox::NoButton,
                    owner());
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// OK is both the default and the escape button, so only clicking the extra choice returns true.
bool DialogMessageService::informationWithChoice(const QString& text, const QString& choice) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informação"), text, QMessageBox::NoButton,
                    owner());
    QPushButton* chosen = box.addButton(choice, QMessageBox::ActionRole);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return box.clickedButton() == chosen;
}

QString DialogMessageService::saveFileName(const SaveFileRequest& request) {
    QFileDialog dialog(owner(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Callers ask about an existing file themselves, in their own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.filters);
    if (!request.filters.isEmpty()) {
        dialog.selectNameFilter(request.filters.first());
    }
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    // The start folder falls back from the last used folder to Documents and then to the home
    // folder, skipping any entry that is no longer a directory.
    QString folder = lastFolder_;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir()) {
            folder = QDir::homePath();
        }
    }
    dialog.setDirectory(folder);
    // A cancel returns an empty string and leaves lastFolder_ unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = withFilterExtension(dialog.selectedFiles().first(), dialog.selectedNameFilter());
    // Remembered only after an accepted save, so the next save dialog opens where this one ended.
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString DialogMessageService::openFileName(const OpenFileRequest& request) {
    QFileDialog dialog(owner(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    // Open dialogs do not use lastFolder_; they always start in Documents, or in the home folder
    // when Documents is missing.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString DialogMessageService::withFilterExtension(const QString& fileName, const QString& filter) {
    // An empty name, or one that already has any suffix, comes back unchanged.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) {
        return fileName;
    }
    // Takes the first "*.ext" pattern of the filter: with "Excel XLSX (*.xlsx)", "relatorio"
    // becomes "relatorio.xlsx", and "relatorio." also becomes "relatorio.xlsx" after the trailing
    // dot is removed.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    // A wildcard extension such as "*.*" gives no usable suffix, so the name is left as it is.
    if (!match.hasMatch() || match.captured(1).contains(QLatin1Char('*'))) {
        return fileName;
    }
    QString name = fileName;
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return name + QLatin1Char('.') + match.captured(1);
}

}  // namespace qe::ui
