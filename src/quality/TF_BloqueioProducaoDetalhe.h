#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

#include "quality/CodeLookup.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qe {
class Query;
namespace ui {
class NumericEdit;
}
}  // namespace qe

namespace qe::quality {

// Locks ('B') or unlocks ('D') the labels or lock documents whose keys the opener wrote into the
// session's key lists (key 1 labels, key 9 documents), for a responsible sector and a reason, in
// one server call inside one transaction. Modal result 1 when it committed, 2 otherwise.
class TF_BloqueioProducaoDetalhe : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BloqueioProducaoDetalhe(QWidget* parent = nullptr);
    ~TF_BloqueioProducaoDetalhe() override;

    // Set by the opener before showing.
    QString tipoOperacao = QStringLiteral("B");
    double V_CodigoEmpresa = 0;
    qint32 V_TipoOperacaoDocumento = 0;  // 0 labels, 1 whole lock documents
    // Result of the last validation of sector or reason.
    bool validou = false;

    // Keys of the resolved code fields (ID_SETOR_INDUSTRIA, ID_MOTIVO_BLOQUEIO); 0 when none.
    qint64 chaveSetorResponsavel() const { return keys_.value(QStringLiteral("SetorResponsavel")); }
    qint64 chaveMotivoBloqueio() const { return keys_.value(QStringLiteral("MotivoBloqueio")); }

    Query* Q_Transacao = nullptr;
    Query* Q_ExecutaBloqueioDesbloqueio = nullptr;

    QToolButton* B_Bloquear = nullptr;
    QLabel* lblSetorResponsavel = nullptr;
    ui::NumericEdit* edtSetorResponsavel = nullptr;
    QToolButton* btnSetorResponsavel = nullptr;
    QLabel* txtSetorResponsavel = nullptr;
    QLabel* lblMotivoBloqueio = nullptr;
    ui::NumericEdit* edtMotivoBloqueio = nullptr;
    QToolButton* btnMotivoBloqueio = nullptr;
    QLabel* txtMotivoBloqueio = nullptr;
    QLabel* lblNumeroDocumento = nullptr;
    QLineEdit* Edt_NumeroDocumento = nullptr;
    QLabel* Lbl_ObservacaoParecer = nullptr;
    QPlainTextEdit* Memo_Observacao = nullptr;

    // Handlers, also run by tests.
    void B_BloquearClick();
    void btnClick(QToolButton* sender);
    void edtExit(ui::NumericEdit* sender);
    void edtKeyDown(ui::NumericEdit* sender);
    // Refuses (warning, silent abort) the first missing or invalid entry.
    bool ValidarDados();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool bloqueio() const { return tipoOperacao == QLatin1String("B"); }
    void AbrirPesquisa(QToolButton* sender, const QString& statement);
    QString searchStatement(const QString& field) const;
    QString validationStatement(const QString& field) const;

    CodeKeys keys_;
};

}  // namespace qe::quality
