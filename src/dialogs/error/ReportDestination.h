#pragma once

#include <QMarginsF>
#include <QString>

#include <functional>

class QPrinter;

namespace qe::dialogs {

// Where a printed report goes: straight to the workstation's default printer, or, when the
// installation says so, to a PDF file instead. The file is read at each printing, first match wins:
//   1. the environment variable CONTROLEQUALIDADE_RELATORIO_PDF (a path to the PDF file);
//   2. the key "Relatorio/ArquivoPdf" of the installation's settings (QSettings, INI format,
//      organisation and application "ControleQualidade": ~/.config/ControleQualidade/
//      ControleQualidade.ini, then the system-wide file under /etc/xdg).
// With neither, the report goes to the default printer. An existing file is overwritten.
class ReportDestination {
public:
    static constexpr const char* environmentVariable = "CONTROLEQUALIDADE_RELATORIO_PDF";
    static constexpr const char* settingsKey = "Relatorio/ArquivoPdf";

    // The PDF file configured, "" for the printer.
    static QString pdfFile();
    // Prints a report the user asked for, A4 portrait with the margins in millimetres (paint may turn
    // the page before it begins): to the configured PDF file, else to the default printer, else, when the
    // user agrees, to a PDF file the user chooses. Once a PDF file is written the user is told where,
    // with a way to open its folder. False when the user declined or cancelled and nothing was printed.
    static bool print(const QString& documentName, const QMarginsF& margins,
                      const std::function<void(QPrinter&)>& paint);
    static bool print(const QString& documentName, double margin,
                      const std::function<void(QPrinter&)>& paint) {
        return print(documentName, QMarginsF(margin, margin, margin, margin), paint);
    }
};

}  // namespace qe::dialogs
