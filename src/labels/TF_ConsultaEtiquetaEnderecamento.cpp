/*
 * Builds the read-only view of a box's placements: the Q_Enderecamento query, with its text taken
 * from the resources, and a grid of entry date, exit date, cold room, address and user bound to
 * it. Nothing here binds or opens the query; the dialog only shows what its opener has loaded.
 */
#include "labels/TF_ConsultaEtiquetaEnderecamento.h"

#include "data/Query.h"
#include "labels/ReadOnlyGrid.h"
#include "labels/sql/LabelsSql.h"
#include "ui/grid/DataGrid.h"

#include <QVBoxLayout>

namespace qe::labels {

TF_ConsultaEtiquetaEnderecamento::TF_ConsultaEtiquetaEnderecamento(Database& database, QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_ConsultaEtiquetaEnderecamento"));
    setWindowTitle(QStringLiteral("Movimentação de Endereçamento"));
    Q_Enderecamento = new Query(database, this);
    Q_Enderecamento->setObjectName(QStringLiteral("Q_Enderecamento"));
    // Only the text is set here; no afterOpen hook is attached, so the columns show exactly as the
    // query returns them.
    Q_Enderecamento->setSql(labelsSql(QStringLiteral("Q_Enderecamento")));
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    cxGridEnderecamento = readOnlyGrid(*Q_Enderecamento, "cxGridEnderecamento",
                                       {{QStringLiteral("DATA_ENTRADA"), QStringLiteral("Data Entrada")},
                                        {QStringLiteral("DATA_SAIDA"), QStringLiteral("Data Saída")},
                                        {QStringLiteral("DESCRICAO_CAMARA"), QStringLiteral("Câmara")},
                                        {QStringLiteral("DESCRICAO_ENDERECO"), QStringLiteral("Endereço")},
                                        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}},
                                       clientArea());
    layout->addWidget(cxGridEnderecamento);
    resize(760, 360);
}

TF_ConsultaEtiquetaEnderecamento::~TF_ConsultaEtiquetaEnderecamento() = default;

}  // namespace qe::labels
