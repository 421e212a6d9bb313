#include "dialogs/error/ReportDestination.h"

#include "data/Errors.h"
#include "ui/InstallationSetting.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace qe::dialogs {

QString ReportDestination::pdfFile() {
    return ui::installationSetting(settingsKey, environmentVariable);
}

std::unique_ptr<QPrinter> ReportDestination::printer(double left, double top, double right, double bottom) {
    std::unique_ptr<QPrinter> printer;
    const QString pdf = pdfFile();
    if (pdf.isEmpty()) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) {
            throw Error(QStringLiteral("Não há impressora padrão instalada para imprimir o relatório."));
        }
        printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    }
    printer->setFullPage(false);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(left, top, right, bottom), QPageLayout::Millimeter));
    return printer;
}

}  // namespace qe::dialogs
