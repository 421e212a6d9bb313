/*
 * Runs the label tab's search: it builds the filter panel and the label grid around one query,
 * collects the inputs into a LabelFilter, checks it and runs the search. Localizar first tries to
 * resolve a typed label through resolverEtiqueta. It then checks company, warehouse, date ranges
 * and origin-trace fields, and only after that fills the query through LabelSearch::prepare and
 * hands it to search_. vExecutandoOnExit is shared between resolverEtiqueta and the search it
 * starts through the host, so a nested resolution does not start a second search. The query's
 * open, scroll and close handlers switch the inquiry, lock and lock-details commands to match the
 * current row.
 */
#include "quality/LabelTab.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CompanyBar.h"
#include "quality/FormBuilders.h"
#include "quality/GridSelection.h"
#include "quality/boxlist/BoxListPanel.h"
#include "quality/search/LabelReference.h"
#include "quality/search/LabelSearch.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/SearchProgress.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridLayoutMemory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::quality {

namespace {

// A row counts as locked only when SITUACAO_BLOQUEIO is exactly 1; callers ask only when the query
// has rows.
bool locked(Query& q) {
    return q.fieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).asInteger() == 1;
}

}  // namespace

LabelTab::LabelTab(TabHost& host, QWidget* parent)
    : QualityTab(QStringLiteral("TbS_Etiquetas"), host, parent) {
    Q_LoteEntrada = new Query(dataBase(), this);
    Q_LoteEntrada->setObjectName(QStringLiteral("Q_LoteEntrada"));
    // The SQL text is set once here; each search only goes through LabelSearch::prepare on this
    // same query.
    Q_LoteEntrada->setSql(LabelSearch::queryText());
    // These handlers capture this, which is why the destructor clears them.
    Q_LoteEntrada->afterOpen = [this](Query&) { Q_LoteEntradaAfterOpen(); };
    Q_LoteEntrada->afterScroll = [this](Query&) { Q_LoteEntradaAfterScroll(); };
    Q_LoteEntrada->afterClose = [this](Query&) { Q_LoteEntradaAfterClose(); };

    auto* filters = new QWidget;
    auto* filtersLayout = new QVBoxLayout(filters);
    filtersLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* filtros = buildFilterPanel();
    // Beside the label input: the box list filters as one more column of the filter panel.
    listaCaixas_ = new BoxListPanel(filtros);
    // Assumes the filter panel's layout is a box layout; the stretch of 2 gives the box list a
    // larger share of the row.
    static_cast<QBoxLayout*>(filtros->layout())->addWidget(listaCaixas_, 2);
    filtersLayout->addWidget(filtros);
    pnlFiltros2 = buildMoreFilters();
    filtersLayout->addWidget(pnlFiltros2);
    pnlFiltrosRastreioOrigem = buildOriginFilters();
    filtersLayout->addWidget(pnlFiltrosRastreioOrigem);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build::filterArea(filters, QStringLiteral("scrFiltros")));
    QWidget* gridArea = buildLabelGrid();
    // Stretch 1 gives the grid all spare height below the filter area.
    layout->addWidget(gridArea, 1);
    watchSearch(gridArea);
    // The grid's column layout is remembered under this key, which is not the tab's own name.
    ui::GridLayoutMemory::attach(cxGridLoteEntrada, QStringLiteral("TF_BloqueioProducao"));

    // Connections come last because they use the widget pointers that the build functions above
    // set.
    connectFilters();
    connectLookups();
    connectSelection();
}

LabelTab::~LabelTab() {
    // The grid reads the query while it goes; no handler may run on a half-destroyed tab.
    Q_LoteEntrada->afterClose = nullptr;
    Q_LoteEntrada->afterScroll = nullptr;
    CodeBoxEvents::removeFrom(this);
}

void LabelTab::FormShow() {
    vExecutandoOnExit = false;
    // This text must stay as spelled: lblMostrarMenosMaisClick compares against "Mostar Menos", so
    // this caption makes the next click open the panel.
    lblMostrarMenosMais->setText(QStringLiteral("Mostar Mais"));
    pnlFiltros2->setVisible(false);
    paintDateInputs();
    paintByState(edtEtiqueta);
    // Lock details are only reachable once an open result has rows.
    Spb_DetalhesBloqueio->setEnabled(Q_LoteEntrada->active() && !Q_LoteEntrada->isEmpty());
}

void LabelTab::AtualizarConsultaEtiquetas() {
    // Closing fires the afterClose handler, which turns the commands off; without company and
    // warehouse the result stays closed.
    Q_LoteEntrada->close();
    if (host_.company().value() != 0 && edtAlmoxarifado->value() != 0) {
        host_.B_LocalizarClick();
    }
}

void LabelTab::LimparFiltros() {
    // Button id 0 of each situation group is the default.
    RdG_Situacao->button(0)->setChecked(true);
    for (ui::NumericEdit* code : {edtAlmoxarifado, edtLinhaProd, edtProduto, edtOrdemProducao, edtCamara,
                                  edtEndereco, edtPallet, edtOrdemVenda, edtRecepcao, edtBO, edtDestino}) {
        code->setValue(0);
        // Dropping the key keeps a stale resolved code out of the next search.
        keys_.remove(fieldOf(code));
    }
    edtRastreabilidade->clear();
    edtSIF->clear();
    for (QLabel* caption : {lblAlmoxarifado, txtProduto, txtEndereco, txtBO, txtDestino}) {
        caption->setText(QStringLiteral("<Todos>"));
    }
    for (QLabel* caption :
         {lblLinhaProd, txtOrdemProducao, txtCamara, txtPallet, txtOrdemVenda, txtRecepcao}) {
        caption->setText(QStringLiteral("<Todas>"));
    }
    RdG_SituacaoEtiquetas->button(0)->setChecked(true);
    // The click handler is called directly so the production-line inputs are enabled again;
    // setChecked alone does not run it.
    if (ckbxListarSomenteProdSemLinha->isChecked()) {
        ckbxListarSomenteProdSemLinha->setChecked(false);
        ckbxListarSomenteProdSemLinhaClick();
    }
    for (QCheckBox* check : {ckbDataBloqueio, ckbDataProducao, ckbDataAbate, ckbEtiqueta}) {
        // switchOff runs each box's handler, which clears and disables its inputs.
        switchOff(check);
    }
    listaCaixas_->limpar();
}

LabelFilter LabelTab::collectFilter() const {
    LabelFilter f;
    f.empresa = host_.company().value();
    f.almoxarifado = edtAlmoxarifado->value();
    f.linhaProducao = edtLinhaProd->value();
    f.somenteProdutosSemLinha = ckbxListarSomenteProdSemLinha->isChecked();
    f.etiqueta = edtEtiqueta->text();
    // The box list counts only while its panel is active; 0 means no list.
    f.chaveListaCaixas = listaCaixas_->ativa() ? BoxListPanel::kChaveListaCaixas : 0;
    f.camara = edtCamara->value();
    f.endereco = edtEndereco->value();
    f.pallet = edtPallet->value();
    f.ordemProducao = edtOrdemProducao->value();
    f.ordemVenda = edtOrdemVenda->value();
    f.destino = edtDestino->value();
    f.produto = edtProduto->value();
    f.recepcao = edtRecepcao->value();
    f.bo = edtBO->value();
    f.rastreabilidade = edtRastreabilidade->text();
    f.sif = edtSIF->text();
    f.ordemRecebimento = edtOrdemRecebimento->value();
    f.rastreioOrigem = edtRastreioOrigem->value();
    f.documentoOrigem = edtDocumento->text();
    f.loteOrigem = edtLoteOrigem->text();
    f.sifOrigem = edtSIFOrigem->value();
    f.situacao = RdG_Situacao->checkedId();
    f.situacaoEtiquetas = RdG_SituacaoEtiquetas->checkedId();
    f.ativaBloqueioDevolucao = host_.session().ativaBloqueioDevolucao;
    f.selecionar = 0;

    const auto dates = [](const QCheckBox* check, const ui::MaskedDateEdit* start,
                          const ui::MaskedDateEdit* end) {
        // Dates are read even when the range is off; DateRange::problem uses the flag to decide
        // whether they matter.
        return DateRange{check->isChecked(), start->date().startOfDay(), end->date().startOfDay()};
    };
    f.dataBloqueio = dates(ckbDataBloqueio, edtDataBloqueioIni, edtDataBloqueioFim);
    f.dataProducao = dates(ckbDataProducao, edtDataProducaoIni, edtDataProducaoFim);
    f.dataAbate = dates(ckbDataAbate, edtDataAbateIni, edtDataAbateFim);
    // A packing time that does not parse stands for today.
    const auto packing = [](const ui::MaskedDateTimeEdit* input) {
        // A blank input stays a null date-time, so the range can report the missing end.
        if (input->isBlank()) {
            return QDateTime();
        }
        const QDateTime value = input->dateTime();
        return value.isValid() ? value : Clock::current().now().date().startOfDay();
    };
    f.dataEmbalagem =
        DateRange{ckbDataEmbalagem->isChecked(), packing(edtDataEmbalagemIni), packing(edtDataEmbalagemFim)};
    return f;
}

void LabelTab::checkDateRange(QCheckBox* check, const QString& name) {
    if (!check->isChecked()) {
        return;
    }
    const LabelFilter f = collectFilter();
    // The range is chosen by pointer; any other box falls through to the slaughter range.
    const DateRange& range = check == ckbDataBloqueio    ? f.dataBloqueio
                             : check == ckbDataProducao  ? f.dataProducao
                             : check == ckbDataEmbalagem ? f.dataEmbalagem
                                                         : f.dataAbate;
    QWidget* start = dateStart(check);
    QWidget* end = dateEnd(check);
    // A range that is off or well formed returns early; every other case warns, moves focus and
    // throws Abort, which ends the calling search.
    switch (range.problem()) {
        case DateRange::Problem::None:
            return;
        case DateRange::Problem::StartMissing:
            ui::warning(QStringLiteral("ATENÇÃO! É necessário informar a %1 Inicial. Por favor verifique.")
                            .arg(name));
            focusWhenPossible(start);
            break;
        case DateRange::Problem::EndMissing:
            ui::warning(
                QStringLiteral("ATENÇÃO! É necessário informar a %1 Final. Por favor verifique.").arg(name));
            end->setFocus();
            break;
        case DateRange::Problem::EndBeforeStart:
            ui::warning(
                QStringLiteral(
                    "ATENÇÃO! A %1 Final deverá ser maior ou igual a %1 Inicial. Por favor verifique.")
                    .arg(name));
            end->setFocus();
            break;
    }
    throw Abort();
}

void LabelTab::checkOrigin(qint64 ordem, const QString& coluna, const QString& valor,
                           const QString& descricao) {
    // Counts the traced receipt items of order ordem whose column coluna equals valor; for example
    // order 120 and SIF 3 counts the items of receipt 120 with SIF "3".
    const Variant count =
        BuscaValor(QStringLiteral("QUILA_PCP.RECEPCAO_ITEM_RASTREADO"), QStringLiteral("count(1) qtde"),
                   coluna, QStringLiteral("ID_RECEPCAO_PRODUTO = %1").arg(ordem), Variant::text(valor));
    if (count.toInt64() == 0) {
        ui::refuse(QStringLiteral("Atenção! O %1 \"%2\" não pertence a Ordem de Recebimento \"%3\"!")
                       .arg(descricao, valor, QString::number(ordem)));
    }
}

void LabelTab::Localizar() {
    // A found pallet code has already listed its labels, so the search stops here.
    if (!edtEtiqueta->text().trimmed().isEmpty() && resolverEtiqueta()) {
        return;
    }
    // Missing company or warehouse warns and returns without throwing.
    if (host_.company().value() == 0) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Empresa!"));
        host_.company().focusCode();
        return;
    }
    // A list of boxes names its labels: the warehouse may be left open.
    if (edtAlmoxarifado->value() == 0 && !listaCaixas_->ativa()) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Almoxarifado!"));
        edtAlmoxarifado->setFocus();
        return;
    }
    // Each check throws Abort on a bad range, so later checks and the search never run.
    checkDateRange(ckbDataBloqueio, QStringLiteral("Data Bloqueio"));
    checkDateRange(ckbDataProducao, QStringLiteral("Data Produção"));
    checkDateRange(ckbDataEmbalagem, QStringLiteral("Data Embalagem"));
    checkDateRange(ckbDataAbate, QStringLiteral("Data Abate"));

    const LabelFilter filter = collectFilter();
    // Origin fields are checked only against a given receipt order; without one they pass
    // unchecked.
    if (filter.ordemRecebimento > 0) {
        if (filter.rastreioOrigem > 0) {
            checkOrigin(filter.ordemRecebimento, QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"),
                        QString::number(filter.rastreioOrigem), QStringLiteral("Rastreio Origem"));
        }
        if (!filter.documentoOrigem.isEmpty()) {
            checkOrigin(filter.ordemRecebimento, QStringLiteral("DOCUMENTO"), filter.documentoOrigem,
                        QStringLiteral("Documento Origem"));
        }
        if (!filter.loteOrigem.isEmpty()) {
            checkOrigin(filter.ordemRecebimento, QStringLiteral("LOTE"), filter.loteOrigem,
                        QStringLiteral("Lote Origem"));
        }
        if (filter.sifOrigem > 0) {
            checkOrigin(filter.ordemRecebimento, QStringLiteral("SIF"), QString::number(filter.sifOrigem),
                        QStringLiteral("SIF Origem"));
        }
    }

    // Written at each search: a mended connection is a new session, without the earlier keys.
    if (filter.chaveListaCaixas != 0) {
        listaCaixas_->gravarChaves();
    }
    const bool filtered = LabelSearch::prepare(*Q_LoteEntrada, filter);
    // prepare reports whether any filter was applied; declining the slow unfiltered search throws
    // Abort.
    if (!filtered && !ui::confirm(QStringLiteral(
                         "ATENÇÃO! Não foi utilizado nenhum filtro de consulta, isto poderá deixar a "
                         "consulta lenta. Deseja prosseguir?"))) {
        throw Abort();
    }
    search_->run(*Q_LoteEntrada);
}

void LabelTab::edtEtiquetaExit() {
    // A blank label box is not looked up.
    if (!edtEtiqueta->text().trimmed().isEmpty()) {
        resolverEtiqueta();
    }
}

bool LabelTab::resolverEtiqueta() {
    const LabelReference reference = LabelReference::parse(edtEtiqueta->text());
    Query lookup(dataBase());
    reference.prepareLookup(lookup);
    lookup.open();
    CompanyBar& company = host_.company();
    // On a miss, the cleared fields are run through their exit handlers so captions and keys
    // follow the empty values.
    if (lookup.isEmpty()) {
        ui::warning(QStringLiteral("ATENÇÃO! Etiqueta não localizada. Por favor verifique."));
        edtEtiqueta->clear();
        company.clear();
        edtAlmoxarifado->clear();
        edtProduto->clear();
        company.edtEmpresaExit();
        edtAlmoxarifadoExit();
        edtExit(edtProduto);
        vExecutandoOnExit = false;
        return false;
    }
    // Each value is followed by its exit handler, so captions and keys update as if the code had
    // been typed.
    company.setValue(lookup.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    company.edtEmpresaExit();
    edtAlmoxarifado->setValue(lookup.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger());
    edtAlmoxarifadoExit();
    edtProduto->setValue(lookup.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asInteger());
    edtExit(edtProduto);
    if (reference.isPallet()) {
        edtPallet->setValue(reference.key().toLongLong());
        edtExit(edtPallet);
        // The label box is cleared so the nested search does not resolve the same code again.
        edtEtiqueta->clear();
    }
    // When the flag is already up, this is a resolution inside a running search, and no second
    // search starts.
    if (!vExecutandoOnExit) {
        vExecutandoOnExit = true;
        // The resolution's own search: a refusal has said what it had to and ends here; any other
        // failure goes on to the error dialog, with the flag down again.
        try {
            host_.B_LocalizarClick();
            if (reference.isPallet()) {
                // The pallet filter lasts only for this search and is zeroed once it has run.
                edtPallet->setValue(0);
                edtExit(edtPallet);
            }
        } catch (const Abort&) {
        } catch (...) {
            vExecutandoOnExit = false;
            throw;
        }
    }
    vExecutandoOnExit = false;
    // True tells Localizar that a pallet's labels were listed already.
    return reference.isPallet();
}

void LabelTab::Q_LoteEntradaAfterOpen() {
    // Weights are shown with three decimals and grouped thousands.
    Q_LoteEntrada->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral(",0.000"));
    const bool rows = !Q_LoteEntrada->isEmpty();
    // The commands follow the row that is current right after opening.
    const bool isLocked = rows && locked(*Q_LoteEntrada);
    enableLabelInquiry(rows);
    // The first flag enables locking only for an unlocked row, the second unlocking only for a
    // locked one.
    enableLockCommands(rows && !isLocked, isLocked);
    Spb_DetalhesBloqueio->setEnabled(isLocked);
}

void LabelTab::Q_LoteEntradaAfterScroll() {
    const bool rows = !Q_LoteEntrada->isEmpty();
    const bool isLocked = rows && locked(*Q_LoteEntrada);
    // With situation id 2 both lock commands stay on whatever the current row is.
    if (RdG_Situacao->checkedId() == 2) {
        enableLockCommands(true, true);
    } else {
        enableLockCommands(rows && !isLocked, isLocked);
    }
    Spb_DetalhesBloqueio->setEnabled(isLocked);
}

void LabelTab::Q_LoteEntradaAfterClose() {
    // Without a result every command that needs a row is off.
    enableLabelInquiry(false);
    enableLockCommands(false, false);
    Spb_DetalhesBloqueio->setEnabled(false);
}

}  // namespace qe::quality
