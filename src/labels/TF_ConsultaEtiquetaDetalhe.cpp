/*
 * Shows, in a read-only grid, where the meat of one label came from. The constructor prepares the
 * Q_LoteEntradaDetalhe query and its grid. exibirDetalhes binds the label's id, reopens the query
 * and opens the dialog modally only when rows come back.
 */
#include "labels/TF_ConsultaEtiquetaDetalhe.h"

#include "data/Query.h"
#include "labels/ReadOnlyGrid.h"
#include "labels/sql/LabelsSql.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"

#include <QVBoxLayout>

namespace qe::labels {

TF_ConsultaEtiquetaDetalhe::TF_ConsultaEtiquetaDetalhe(Database& database, QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_ConsultaEtiquetaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Rastreabilidade"));
    Q_LoteEntradaDetalhe = new Query(database, this);
    Q_LoteEntradaDetalhe->setObjectName(QStringLiteral("Q_LoteEntradaDetalhe"));
    Q_LoteEntradaDetalhe->setSql(labelsSql(QStringLiteral("Q_LoteEntradaDetalhe")));
    // Runs after every open, so each reload of the query formats PESO with grouped thousands and
    // three decimals.
    Q_LoteEntradaDetalhe->afterOpen = [](Query& q) {
        q.setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.000"));
    };
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    cxGridDetalhe = readOnlyGrid(*Q_LoteEntradaDetalhe, "cxGridDetalhe",
                                 {{QStringLiteral("DATA_ABATE"), QStringLiteral("Data Abate")},
                                  {QStringLiteral("LOTE_RECEPCAO"), QStringLiteral("Lote/Recepção")},
                                  {QStringLiteral("PROCEDENCIA"), QStringLiteral("Procedência")},
                                  {QStringLiteral("PESO"), QStringLiteral("Peso")}},
                                 clientArea());
    layout->addWidget(cxGridDetalhe);
    resize(760, 360);
}

TF_ConsultaEtiquetaDetalhe::~TF_ConsultaEtiquetaDetalhe() = default;

void TF_ConsultaEtiquetaDetalhe::exibirDetalhes(double idLoteEntrada) {
    Query& q = *Q_LoteEntradaDetalhe;
    // Closing first means the new id is bound to a closed query, and open runs the statement again
    // even when the same id was shown before.
    q.close();
    q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(idLoteEntrada);
    q.open();
    // With no rows only the warning appears, and the dialog never opens.
    if (q.isEmpty()) {
        ui::warning(QStringLiteral("Etiqueta informada não possui detalhes!"));
        return;
    }
    exec();
}

}  // namespace qe::labels
