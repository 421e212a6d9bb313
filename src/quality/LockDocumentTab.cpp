/*
 * Shared behaviour of the tabs that list lock documents. It decides which tool-bar commands they
 * offer, writes the marked documents to a server key list, and supplies the unlock prompt and the
 * recall hand-off. Static builders lay out the document grid and the period and document-number
 * rows, and switch their boxes on and off. Subclasses wire their check boxes to switchPeriod and
 * switchDocument. They call refuseSearch from a query's before-open handler, so the warning, the
 * focus move and the thrown Abort end that open.
 */
#include "quality/LockDocumentTab.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/CompanyBar.h"
#include "quality/GridSelection.h"
#include "quality/LockKeyLists.h"
#include "recall/TF_Rastreabilidade.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridLayoutMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qe::quality {

// Desbloquear, Localizar, LimparFiltros and Rastreabilidade stay offered; the two label-level
// commands are withheld.
bool LockDocumentTab::offers(Command command) const {
    return command != Command::Bloquear && command != Command::ConsultaEtiqueta;
}

// Activating the tab searches again only when the company bar holds a nonzero company; with 0 the
// current result is left as it is.
void LockDocumentTab::Ativada() {
    if (host_.company().value() != 0) {
        host_.B_LocalizarClick();
    }
}

// Returns false without writing any list when the query is closed. Otherwise it writes the list
// and returns whether any displayed row was marked.
bool LockDocumentTab::GravarSelecaoClausulaIn(QChar /*operacao*/) {
    const GridSelection& selecao = selection();
    const Query& q = selecao.query();
    if (!q.active()) {
        return false;
    }
    // The column index is looked up once and reused for every marked row.
    const int documento = selecao.coluna(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    QList<Variant> chaves;
    for (int row : selecao.LinhasMarcadas(GridSelection::Exibidas)) {
        // A key as the server's number column takes it; double holds every key the sequences give.
        chaves.append(Variant::real(q.value(row, documento).toDouble()));
    }
    // Written even when empty, so callers must go by the return value to know there was nothing to
    // send.
    GravarClausulaInLista(kChaveDocumentos, chaves);
    return !chaves.isEmpty();
}

// The document number comes from the query's current row, not from the marked rows.
UnlockTarget LockDocumentTab::alvoDesbloqueio() const {
    return {QStringLiteral("Confirma o Desbloqueio do(s) Documento(s) selecionado(s)?"), 1,
            query().fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString()};
}

// Works on the focused row; a closed or empty query only warns, and pacote is left untouched.
void LockDocumentTab::Rastreabilidade(recall::TF_Rastreabilidade& pacote) {
    Query& q = query();
    if (!q.active() || q.isEmpty()) {
        ui::warning(QStringLiteral("Nenhum documento selecionado."));
        return;
    }
    // Passed as an integer here, while GravarSelecaoClausulaIn sends the same key as a double.
    pacote.exibirDocumento(q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).asInteger());
}

// The check column is added first, so the data columns follow in the order given. Data columns are
// read-only, so the check column is the only one that takes edits. The by-name lookups below
// expect `columns` to include ID_BLOQUEIO_LOTE_ENTRADA, PESO_ETIQUETAS and OBSERVACAO.
ui::DataGrid* LockDocumentTab::documentGrid(const QString& name, const QString& view, Query* query,
                                            std::initializer_list<Column> columns, QSize memo) {
    auto* grid = new ui::DataGrid(name, view);
    grid->setQuery(query);
    auto* check = grid->addColumn(GridSelection::kColunaSelecao, QString());
    check->setCheckColumn();
    check->setFilterable(false);
    check->setWidth(28);
    for (const Column& c : columns) {
        grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption))->setReadOnly(true);
    }
    // Hidden and not customizable, so the user cannot bring the key column back through the grid's
    // layout options.
    auto* key = grid->column(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    key->setVisible(false);
    key->setCustomizable(false);
    grid->column(QStringLiteral("PESO_ETIQUETAS"))->setDisplayFormat(QStringLiteral(",0.000"));
    grid->column(QStringLiteral("OBSERVACAO"))->setMemoPopup(memo);
    grid->addFooterSummary(
        {QStringLiteral("QTDE_ETIQUETAS"), ui::GridSummary::Kind::Sum, QStringLiteral(",0")});
    grid->addFooterSummary(
        {QStringLiteral("PESO_ETIQUETAS"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    grid->setFooterVisible(true);
    // Every grid built here is attached under the same key, whatever its name.
    ui::GridLayoutMemory::attach(grid, QStringLiteral("TF_BloqueioProducao"));
    return grid;
}

// The trailing stretch keeps the row packed to the left; "a" sits between the start and end boxes.
QHBoxLayout* LockDocumentTab::periodRow(QCheckBox* check, QLabel* caption, QWidget* start, QWidget* end) {
    auto* row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(caption);
    row->addWidget(start);
    row->addWidget(new QLabel(QStringLiteral("a")));
    row->addWidget(end);
    row->addStretch(1);
    return row;
}

// The number box gets stretch factor 1, so it takes all the spare width and no trailing stretch is
// needed.
QHBoxLayout* LockDocumentTab::documentRow(QCheckBox* check, QLabel* caption, QComboBox* operador,
                                          QLineEdit* numero) {
    auto* row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(caption);
    row->addWidget(operador);
    row->addWidget(numero, 1);
    return row;
}

// Checking fills both boxes with today's server date, enables them and focuses the start box.
// Unchecking clears and disables both. Either way both boxes are repainted to match their new
// state.
void LockDocumentTab::switchPeriod(QCheckBox* check, ui::MaskedDateEdit* start, ui::MaskedDateEdit* end) {
    if (check->isChecked()) {
        // Taken from the server, so the default period does not depend on the workstation's clock.
        const QDate today = DataHoraServidor().date();
        for (ui::MaskedDateEdit* box : {start, end}) {
            box->setDate(today);
            box->setEnabled(true);
        }
        focusWhenPossible(start);
    } else {
        for (ui::MaskedDateEdit* box : {start, end}) {
            box->clear();
            box->setEnabled(false);
        }
    }
    paintByState(start);
    paintByState(end);
}

// The number is cleared in both directions. The number box's enabled state is copied from the
// operator box after that box is set. Index 0 picks the first operator when checked; -1 leaves the
// combo blank when unchecked.
void LockDocumentTab::switchDocument(QCheckBox* check, QComboBox* operador, QLineEdit* numero) {
    numero->clear();
    operador->setEnabled(check->isChecked());
    numero->setEnabled(operador->isEnabled());
    operador->setCurrentIndex(check->isChecked() ? 0 : -1);
    paintByState(operador);
    paintByState(numero);
}

// Never returns. Company, start and end problems move focus to the matching box; any other problem
// only shows the warning.
void LockDocumentTab::refuseSearch(DocumentSearch::Problem problem, const QString& warning, QWidget* start,
                                   QWidget* end) {
    ui::warning(warning);
    switch (problem) {
        case DocumentSearch::Problem::CompanyMissing:
            host_.company().focusCode();
            break;
        case DocumentSearch::Problem::StartMissing:
            focusWhenPossible(start);
            break;
        case DocumentSearch::Problem::EndMissing:
        case DocumentSearch::Problem::EndBeforeStart:
            focusWhenPossible(end);
            break;
        default:
            break;
    }
    // The exception leaves through the caller, such as a query's before-open handler, so nothing
    // after the refusing call runs.
    throw Abort();
}

}  // namespace qe::quality
