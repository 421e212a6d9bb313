#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

namespace qe {
class Database;
class Query;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::labels {

// Every placement of one box in a cold room and address, oldest first. The opener binds
// "id_lote_entrada", opens the query and shows the view when it holds rows.
class TF_ConsultaEtiquetaEnderecamento : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiquetaEnderecamento(Database& database, QWidget* parent = nullptr);
    ~TF_ConsultaEtiquetaEnderecamento() override;

    Query* Q_Enderecamento = nullptr;
    ui::DataGrid* cxGridEnderecamento = nullptr;
};

}  // namespace qe::labels
