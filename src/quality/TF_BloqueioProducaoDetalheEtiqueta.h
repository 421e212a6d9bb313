#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qe {
class Database;
class Query;
namespace ui {
class NumericEdit;
}
}  // namespace qe

namespace qe::quality {

// The lock details of one label: one row of its lock history (who, when, sector, reason, document
// number, observation). The opener binds "id_hist_bloqueio_lote_entrada", opens the query and makes
// the controls read-only; every control shows the query's current row and is empty without one.
class TF_BloqueioProducaoDetalheEtiqueta : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BloqueioProducaoDetalheEtiqueta(Database& database, QWidget* parent = nullptr);
    ~TF_BloqueioProducaoDetalheEtiqueta() override;

    Query* Qr_HistBloqueioLoteEntrada = nullptr;

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;

    QLabel* lblUsuario = nullptr;
    QLabel* txtUsuario = nullptr;
    QLabel* lblData = nullptr;
    QLabel* txtData = nullptr;
    QLabel* lblSetorResponsavel = nullptr;
    ui::NumericEdit* Edt_SetorResponsavel = nullptr;
    QToolButton* btnSetorResponsavel = nullptr;
    QLabel* txtSetorResponsavel = nullptr;
    QLabel* lblMotivoBloqueio = nullptr;
    ui::NumericEdit* Edt_MotivoBloqueio = nullptr;
    QToolButton* btnMotivoBloqueio = nullptr;
    QLabel* txtMotivoBloqueio = nullptr;
    QLabel* lblNumeroDocumento = nullptr;
    QLineEdit* Edt_NumeroDocumento = nullptr;
    QLabel* lblObservacao = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

private:
    void FormCreate();
    // Shows the query's current row in every bound control (all empty without one).
    void MostrarRegistro();
};

}  // namespace qe::quality
