#pragma once

#include "quality/search/DateRange.h"
#include "quality/search/DocumentSearch.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qe {
class Query;
}

namespace qe::quality {

// The values the "Devoluções" tab collects for its search, as typed: codes read 0 when their box
// is empty, the document text keeps its blanks (it is bound untrimmed).
struct ReturnFilter {
    qint64 empresa = 0;       // edtEmpresa
    qint64 pedido = 0;        // Edt_Pedido; 0 lists every order
    qint64 bo = 0;            // Edt_BO; 0 lists every bulletin
    DateRange periodo;        // CkB_Periodo with its two dates; the final day counts whole
    bool documento = false;   // CkB_DocumentoDevolucao
    QString operador;         // ComboOperadorDevolucao's text ("" when nothing is chosen)
    QString numeroDocumento;  // Edt_DocumentoDevolucao
    int situacao = 0;         // RdG_SituacaoDevolucao: 0 pending analysis, 1 analysed, 2 both
};

// Readies Qr_Bloqueio_Devolucao for opening: the checks and bindings of its "before open"
// handler, without the warnings and the focus, which stay with the screen. The refusals are those
// of the locked-documents search, with the same texts (DocumentSearch::warning).
class ReturnSearch {
public:
    using Problem = DocumentSearch::Problem;

    // The returns query as stored, its date block live.
    static QStringList queryText();

    // Checks the filter and, when it passes, switches the date block and binds every parameter.
    // The date block is switched off before the date checks, so a refused search leaves it off.
    static Problem prepare(Query& query, const ReturnFilter& filter);

    // The warning the screen shows for a problem ("" for None).
    static QString warning(Problem problem, const ReturnFilter& filter);
};

// What leaving the order box (Edt_Pedido) or the bulletin box (Edt_BO) finds: a refusal to show
// as a warning, or the description for the box's label.
struct ReturnCodeCheck {
    QString refusal;      // "" when the code passes
    QString description;  // "<Todos>" for an empty box
    bool passed() const { return refusal.isEmpty(); }
};

// The order typed in Edt_Pedido, against the bulletin in Edt_BO (bo 0: none; boText as the box shows it).
ReturnCodeCheck checkReturnOrder(qint64 pedido, qint64 bo, const QString& boText);
// The bulletin typed in Edt_BO, against the order in Edt_Pedido (pedido 0: none).
ReturnCodeCheck checkReturnBulletin(qint64 bo, qint64 pedido, const QString& pedidoText);

// The statements of the two search buttons, the other box's code written in (0 when empty).
QString returnOrderSearch(qint64 bo);
QString returnBulletinSearch(qint64 pedido);

}  // namespace qe::quality
