/*
 * Gathers the search form's filters into a LabelFilter, validates them, and opens Q_LoteEntrada
 * with the query LabelSearch prepares. It also keeps the lock, unlock and detail buttons in step
 * with that dataset's state. searchLabels runs its checks in a fixed order. A typed label is
 * resolved first through resolverEtiqueta, then company and warehouse are required, then each
 * checked date range, then the origin fields against the receiving order. A failed check either
 * warns and returns, or throws Abort, which ends the search.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/search/LabelReference.h"
#include "quality/search/LabelSearch.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace qe::quality {

namespace {

bool locked(Query& q) {
    // Reads the current row only. The value 1 in SITUACAO_BLOQUEIO counts as locked, and any other
    // value does not.
    return q.fieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).asInteger() == 1;
}

}  // namespace

LabelFilter TF_BloqueioProducao::collectFilter() const {
    // Every field is read from its control at call time. checkDateRange and searchLabels each call
    // this afresh, so they see the form as it is right then.
    LabelFilter f;
    f.empresa = edtEmpresa->value();
    f.almoxarifado = edtAlmoxarifado->value();
    f.linhaProducao = edtLinhaProd->value();
    f.somenteProdutosSemLinha = ckbxListarSomenteProdSemLinha->isChecked();
    f.etiqueta = edtEtiqueta->text();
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
    f.ativaBloqueioDevolucao = V_AtivaBloqueioDevolucao;
    f.selecionar = 0;

    const auto dates = [](const QCheckBox* check, const ui::MaskedDateEdit* start,
                          const ui::MaskedDateEdit* end) {
        // Both ends become midnight of the chosen day. The check box state travels inside the
        // range, so an unchecked range is still carried with its dates.
        return DateRange{check->isChecked(), start->date().startOfDay(), end->date().startOfDay()};
    };
    f.dataBloqueio = dates(ckbDataBloqueio, edtDataBloqueioIni, edtDataBloqueioFim);
    f.dataProducao = dates(ckbDataProducao, edtDataProducaoIni, edtDataProducaoFim);
    f.dataAbate = dates(ckbDataAbate, edtDataAbateIni, edtDataAbateFim);
    // A packing time that does not parse stands for today.
    const auto packing = [](const ui::MaskedDateTimeEdit* input) {
        // A blank field gives a null QDateTime. A filled field that does not parse becomes
        // midnight of the current date from Clock.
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

void TF_BloqueioProducao::checkDateRange(QCheckBox* check, const QString& name) {
    if (!check->isChecked()) {
        return;
    }
    const LabelFilter f = collectFilter();
    // Any check box other than the first three maps to f.dataAbate.
    const DateRange& range = check == ckbDataBloqueio    ? f.dataBloqueio
                             : check == ckbDataProducao  ? f.dataProducao
                             : check == ckbDataEmbalagem ? f.dataEmbalagem
                                                         : f.dataAbate;
    QWidget* start = dateStart(check);
    QWidget* end = dateEnd(check);
    // problem() picks one message. None returns without throwing. Every other case warns, moves
    // focus, and then reaches the throw below.
    switch (range.problem()) {
        case DateRange::Problem::None:
            return;
        case DateRange::Problem::StartMissing:
            ui::warning(QStringLiteral("ATENÇÃO! É necessário informar a %1 Inicial. Por favor verifique.")
                            .arg(name));
            // The start field gets focus only when it is visible and enabled. The end field is
            // focused without that test.
            if (start->isVisible() && start->isEnabled()) {
                start->setFocus();
            }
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
    // Abort leaves searchLabels at this point, so the later range checks and the query itself do
    // not run.
    throw Abort();
}

void TF_BloqueioProducao::checkOrigin(qint64 ordem, const QString& coluna, const QString& valor,
                                      const QString& descricao) {
    // Counts rows of QUILA_PCP.RECEPCAO_ITEM_RASTREADO where coluna equals valor for this ordem.
    // For example, ordem 57 with LOTE "L1" and no matching row warns "O Lote Origem "L1" não
    // pertence a Ordem de Recebimento "57"!". arg(descricao, valor) fills %1 and %2, and the
    // second arg fills %3.
    const Variant count =
        BuscaValor(QStringLiteral("QUILA_PCP.RECEPCAO_ITEM_RASTREADO"), QStringLiteral("count(1) qtde"),
                   coluna, QStringLiteral("ID_RECEPCAO_PRODUTO = %1").arg(ordem), Variant::text(valor));
    if (count.toInt64() == 0) {
        ui::refuse(QStringLiteral("Atenção! O %1 \"%2\" não pertence a Ordem de Recebimento \"%3\"!")
                       .arg(descricao, valor)
                       .arg(ordem));
    }
}

void TF_BloqueioProducao::searchLabels() {
    // A typed label is resolved first. When it names a pallet, resolverEtiqueta has already run
    // its own search, so this one stops. Otherwise the search continues with whatever the
    // resolution filled in.
    if (!edtEtiqueta->text().trimmed().isEmpty() && resolverEtiqueta()) {
        return;
    }
    if (edtEmpresa->value() == 0) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Empresa!"));
        edtEmpresa->setFocus();
        return;
    }
    if (edtAlmoxarifado->value() == 0) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Almoxarifado!"));
        edtAlmoxarifado->setFocus();
        return;
    }
    // Each check throws Abort on the first problem it finds, so only the first bad range in this
    // order is reported.
    checkDateRange(ckbDataBloqueio, QStringLiteral("Data Bloqueio"));
    checkDateRange(ckbDataProducao, QStringLiteral("Data Produção"));
    checkDateRange(ckbDataEmbalagem, QStringLiteral("Data Embalagem"));
    checkDateRange(ckbDataAbate, QStringLiteral("Data Abate"));

    const LabelFilter filter = collectFilter();
    // The origin fields are checked only when a receiving order is given. Without one they go into
    // the filter unchecked.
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

    // A false result from prepare leads to the warning that no filter was used. Declining it
    // throws Abort before open() runs.
    const bool filtered = LabelSearch::prepare(*Q_LoteEntrada, filter);
    if (!filtered && !ui::confirm(QStringLiteral(
                         "ATENÇÃO! Não foi utilizado nenhum filtro de consulta, isto poderá deixar a "
                         "consulta lenta. Deseja prosseguir?"))) {
        throw Abort();
    }
    Q_LoteEntrada->open();
}

void TF_BloqueioProducao::edtEtiquetaExit() {
    if (!edtEtiqueta->text().trimmed().isEmpty()) {
        resolverEtiqueta();
    }
}

bool TF_BloqueioProducao::resolverEtiqueta() {
    // LabelReference parses the typed text and prepares the lookup. When nothing is found, label,
    // company, warehouse and product are cleared and their exit handlers are rerun on the empty
    // values.
    const LabelReference reference = LabelReference::parse(edtEtiqueta->text());
    Query lookup(dataBase());
    reference.prepareLookup(lookup);
    lookup.open();
    if (lookup.isEmpty()) {
        ui::warning(QStringLiteral("ATENÇÃO! Etiqueta não localizada. Por favor verifique."));
        edtEtiqueta->clear();
        edtEmpresa->clear();
        edtAlmoxarifado->clear();
        edtProduto->clear();
        edtEmpresaExit();
        edtAlmoxarifadoExit();
        edtExit(edtProduto);
        vExecutandoOnExit = false;
        return false;
    }
    edtEmpresa->setValue(lookup.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    edtEmpresaExit();
    edtAlmoxarifado->setValue(lookup.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger());
    edtAlmoxarifadoExit();
    edtProduto->setValue(lookup.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asInteger());
    edtExit(edtProduto);
    // A pallet reference moves its key into the pallet field and clears the label field, so the
    // search filters by pallet instead of by label.
    if (reference.isPallet()) {
        edtPallet->setValue(reference.key().toLongLong());
        edtExit(edtPallet);
        edtEtiqueta->clear();
    }
    // vExecutandoOnExit is true while this resolution's B_LocalizarClick runs. A resolution
    // reached again during that search therefore skips starting another one.
    if (!vExecutandoOnExit) {
        vExecutandoOnExit = true;
        // The resolution's own search: its failures end here, quietly.
        try {
            B_LocalizarClick();
            // The pallet filter applies only to this one search, and it is reset to 0 right after.
            if (reference.isPallet()) {
                edtPallet->setValue(0);
                edtExit(edtPallet);
            }
        } catch (...) {
        }
    }
    vExecutandoOnExit = false;
    // Returns true only for pallets, which tells searchLabels that the search has already run.
    return reference.isPallet();
}

void TF_BloqueioProducao::Q_LoteEntradaAfterOpen() {
    Q_LoteEntrada->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral(",0.000"));
    const bool rows = !Q_LoteEntrada->isEmpty();
    B_ConsultaEtiqueta->setEnabled(rows);
    // && short-circuits, so locked reads a row only when rows exist. Lock is enabled for an
    // unlocked current row, unlock for a locked one, and details follows unlock.
    B_Bloquear->setEnabled(rows && !locked(*Q_LoteEntrada));
    B_Desbloquear->setEnabled(rows && locked(*Q_LoteEntrada));
    Spb_DetalhesBloqueio->setEnabled(B_Desbloquear->isEnabled());
}

void TF_BloqueioProducao::Q_LoteEntradaAfterScroll() {
    const bool rows = !Q_LoteEntrada->isEmpty();
    const bool isLocked = rows && locked(*Q_LoteEntrada);
    // With RdG_Situacao on id 2, both lock and unlock are enabled whatever the current row holds,
    // even when there are no rows. Otherwise they follow the current row's lock state.
    if (RdG_Situacao->checkedId() == 2) {
        B_Bloquear->setEnabled(true);
        B_Desbloquear->setEnabled(true);
    } else {
        B_Bloquear->setEnabled(rows && !isLocked);
        B_Desbloquear->setEnabled(isLocked);
    }
    Spb_DetalhesBloqueio->setEnabled(isLocked);
}

void TF_BloqueioProducao::Q_LoteEntradaAfterClose() {
    // Closing the dataset disables every action that needs a row.
    B_ConsultaEtiqueta->setEnabled(false);
    B_Bloquear->setEnabled(false);
    B_Desbloquear->setEnabled(false);
    Spb_DetalhesBloqueio->setEnabled(false);
}

}  // namespace qe::quality
