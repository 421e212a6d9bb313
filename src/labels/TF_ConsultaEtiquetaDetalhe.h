#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

#include <QDateTime>

namespace qe {
class Database;
class Query;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::labels {

// Where the meat of one box came from: slaughter date, slaughter lot or reception, origin and
// weight. Read-only; created for one use by the inquiry.
class TF_ConsultaEtiquetaDetalhe : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiquetaDetalhe(Database& database, QWidget* parent = nullptr);
    ~TF_ConsultaEtiquetaDetalhe() override;

    // Loads the rows of the label and shows them modally; without rows warns instead.
    void exibirDetalhes(double idLoteEntrada);

    Query* Q_LoteEntradaDetalhe = nullptr;
    ui::DataGrid* cxGridDetalhe = nullptr;
};

}  // namespace qe::labels
