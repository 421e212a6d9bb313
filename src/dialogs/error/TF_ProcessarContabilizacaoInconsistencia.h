#pragma once

#include "dialogs/error/InconsistencyReport.h"
#include "dialogs/forms/TF_Single_Form5.h"

#include <QString>

class QToolButton;

namespace qe {
class Query;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::dialogs {

// The accounting inconsistencies the server recorded for the session, listed with their count and
// printable as a report. Created for one run of the accounting flow and released after it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    Query* Q_Inconsistencia = nullptr;
    ui::DataGrid* cxGrid1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    InconsistencyReport Relatorio;
    // The company and the period printed in the report's header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Prints the report of the rows listed, straight to the printer (or the configured PDF file).
    void B_ImprimeClick();
    void RelatorioBeforePrint();

protected:
    void FormCreate();
};

}  // namespace qe::dialogs
