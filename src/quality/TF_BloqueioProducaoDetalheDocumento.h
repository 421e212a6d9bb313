#pragma once

#include <QStringList>

#include <functional>

#include "data/Variant.h"
#include "dialogs/forms/TF_Single_Form5.h"

#include <QChar>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QShowEvent;
class QToolButton;
class QVBoxLayout;

namespace qe {
class Query;
namespace ui {
class DataGrid;
class NumericEdit;
}  // namespace ui
}  // namespace qe

namespace qe::quality {

// One open lock document: the data typed when its labels were locked, the labels it still holds,
// and the unlock of the whole document with a sector, an unlock reason and a report. Created for
// one use by the locked-documents tab and released after it.
class TF_BloqueioProducaoDetalheDocumento : public qe::dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BloqueioProducaoDetalheDocumento(QWidget* parent = nullptr);
    ~TF_BloqueioProducaoDetalheDocumento() override;

    // What the locked-documents tab does to show a document: creates the dialog owned by `owner`,
    // reads the document's header into edit mode, locks the lock data against typing, sets the
    // operation to unlock, shows it maximised and modally and releases it. Returns the modal
    // result: QDialog::Accepted after a successful unlock (the tab then searches again).
    // bloquearEmEstoque receives the box numbers the recall pack hands over, after the dialog closed.
    static int showDocument(QWidget* owner, const Variant& idBloqueioLoteEntrada,
                            const std::function<void(const QStringList&)>& bloquearEmEstoque = {});

    // 'D' unlock; 'B' hides the unlock command and keeps the label list closed.
    QChar V_TipoOperacao = QLatin1Char('D');

    Query* Qr_HistBloqueioLoteEntrada = nullptr;
    Query* Qr_Lote_Entrada = nullptr;
    Query* Q_ExecutaOperacao = nullptr;

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QToolButton* B_Desbloqueio = nullptr;
    QToolButton* B_Rastreabilidade = nullptr;

    QGroupBox* GroupBox_Bloqueio = nullptr;
    QGroupBox* GroupBox_Desbloqueio = nullptr;
    QLineEdit* DBEdit_usuario_bloqueio = nullptr;
    QLineEdit* DBEdit_data_bloqueio = nullptr;
    QLineEdit* DBEdit_descricao_setor_bloqueador = nullptr;
    QLineEdit* DBEdit_descricao_motivo_bloqueador = nullptr;
    QLineEdit* Edt_NumeroDocumento = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

    ui::NumericEdit* Edt_SetorResponsavel = nullptr;
    QToolButton* btnSetorResponsavel = nullptr;
    QLabel* Lbl_SetorResponsavel = nullptr;
    ui::NumericEdit* Edt_MotivoBloqueio = nullptr;
    QToolButton* btnMotivoBloqueio = nullptr;
    QLabel* Lbl_MotivoBloqueio = nullptr;
    QPlainTextEdit* DBMemo2 = nullptr;

    ui::DataGrid* Grid_LoteEntrada = nullptr;

    // The header row in edit mode: the report typed into DBMemo2 goes into the row, in memory.
    void editHeader();
    bool isHeaderEditing() const { return headerEditing_; }
    // Greys a box that the user cannot change (button-face colour), or paints it white again.
    static void paintEditable(QWidget* box, bool editable);

    void FormShow();
    void Qr_Lote_EntradaBeforeOpen(Query& query);
    void Qr_Lote_EntradaAfterOpen(Query& query);
    virtual void B_DesbloqueioClick();
    void Edt_SetorResponsavelExit();
    void Edt_MotivoBloqueioExit();
    void btnSetorResponsavelClick();
    void btnMotivoBloqueioClick();

protected:
    // What sets one details dialog apart from the other: its form name, its query texts (resource
    // names) and whether its label list has a check column.
    struct Layout {
        QString formName;
        QString header;
        QString labels;
        QString block;
        bool checkColumn = false;
    };
    TF_BloqueioProducaoDetalheDocumento(QWidget* parent, const Layout& layout);

    // The opener's sequence for any details dialog; returns the modal result.
    static int showModal(TF_BloqueioProducaoDetalheDocumento& dialog, const Variant& idBloqueioLoteEntrada);

    // The refusals of an unlock, in order, with each dialog's own texts.
    struct ReleaseTexts {
        QString setor;
        QString motivo;
        QString parecerVazio;
        QString parecerCurto;
    };
    void checkRelease(const ReleaseTexts& texts);
    // Binds and runs the unlock block; a failure shows "Falha ao gravar dados do Bloqueio!" with its
    // text and returns false (the block is one statement: nothing was written).
    bool executeRelease();

    void showEvent(QShowEvent* event) override;
    // The header row's value of a column, Null without a row.
    Variant headerValue(const QString& column) const;
    [[noreturn]] void refuseAt(QWidget* focus, const QString& text);
    QVBoxLayout* clientLayout() const { return clientLayout_; }
    // A field that shows a header column and takes no input.
    static QLineEdit* headerField(const QString& name, QWidget* parent);
    // A header value as its field shows it: dates "dd/mm/yyyy hh:mm:ss", Null blank.
    static QString headerText(const Variant& value);

private:
    // The recall pack of the document shown; boxes handed over close the dialog.
    void B_RastreabilidadeClick();
    QStringList caixasRecall_;

    void buildWindow();
    void buildGrid(bool checkColumn);
    void connectHandlers();
    // The group "  Bloqueio  " and the report follow the header row.
    void showHeader();
    void postHeader();
    void onReportChanged();

    QVBoxLayout* clientLayout_ = nullptr;

    bool headerEditing_ = false;
    bool showingHeader_ = false;
};

}  // namespace qe::quality
