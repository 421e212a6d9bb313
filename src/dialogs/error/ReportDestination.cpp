/*
 * Chooses the printer for a report and sets it to A4 portrait with the caller's margins. It then
 * hands the printer to the paint callback and, for a PDF, tells the user where the file went. A
 * configured file wins over the default printer. With neither, the user is asked for a file, and
 * declining at any question ends with nothing printed.
 */
#include "dialogs/error/ReportDestination.h"

#include "ui/InstallationSetting.h"
#include "ui/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include <memory>

namespace qe::dialogs {

namespace {

// Uses the same high-resolution mode as the default-printer branch.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

void setA4(QPrinter& printer, const QMarginsF& margins) {
    // Not full page, so the device's origin and size are the area inside the margins, which the
    // report paints from.
    printer.setFullPage(false);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
}

// The PDF file the user picks when there is no printer; "" when the user gives up.
QString chosenPdfFile() {
    if (!ui::confirm(QStringLiteral("Não há impressora padrão instalada. Deseja gravar o relatório em um "
                                    "arquivo PDF?"))) {
        return {};
    }
    ui::SaveFileRequest request;
    request.title = QStringLiteral("Gravar relatório em PDF");
    request.filters = {QStringLiteral("Arquivo PDF (*.pdf)")};
    QString file = ui::MessageService::current().saveFileName(request);
    if (file.isEmpty()) {
        return {};
    }
    // Any other ending gets .pdf appended, so relatorio.txt becomes relatorio.txt.pdf; the
    // overwrite question then concerns that final name.
    if (QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
        file += QStringLiteral(".pdf");
    }
    if (QFileInfo::exists(file) && !ui::confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"))) {
        return {};
    }
    return file;
}

void announce(const QString& file) {
    const QFileInfo written(file);
    if (!ui::informationWithChoice(QStringLiteral("Relatório gravado em %1.")
                                       .arg(QDir::toNativeSeparators(written.absoluteFilePath())),
                                   QStringLiteral("Abrir pasta"))) {
        return;
    }
    const QString folder = written.absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        ui::warning(
            QStringLiteral("Não foi possível abrir a pasta %1.").arg(QDir::toNativeSeparators(folder)));
    }
}

}  // namespace

QString ReportDestination::pdfFile() {
    return ui::installationSetting(settingsKey, environmentVariable);
}

bool ReportDestination::print(const QString& documentName, const QMarginsF& margins,
                              const std::function<void(QPrinter&)>& paint) {
    QString pdf = pdfFile();
    std::unique_ptr<QPrinter> printer;
    if (pdf.isEmpty()) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull()) {
            printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
        } else {
            pdf = chosenPdfFile();
            if (pdf.isEmpty()) {
                return false;
            }
        }
    }
    if (!printer) {
        printer = pdfPrinter(pdf);
    }
    // The layout is set once the printer is chosen and before paint, which may still turn the
    // page.
    setA4(*printer, margins);
    printer->setDocName(documentName);
    paint(*printer);
    // A configured file is announced as well, not only one the user picked.
    if (!pdf.isEmpty()) {
        announce(pdf);
    }
    return true;
}

}  // namespace qe::dialogs
