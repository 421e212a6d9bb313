#pragma once

#include "quality/search/DateRange.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qe {
class Query;
}

namespace qe::quality {

// The values the "Documentos Bloqueados" tab collects for its search, as typed: codes read 0 when
// their box is empty, the document text keeps its blanks (it is bound untrimmed).
struct DocumentFilter {
    qint64 empresa = 0;              // edtEmpresa
    qint64 setor = 0;                // edtSetorResponsavel; 0 lists every sector
    qint64 motivo = 0;               // edtMotivoBloqueio; 0 lists every reason
    DateRange dataBloqueio;          // CkB_DataBloqueio with its two dates; the final day counts whole
    bool documento = false;          // CkB_Documentos
    QString operador;                // ComboOperador's text ("" when nothing is chosen)
    QString numeroDocumento;         // Edt_Documento
    int ativaBloqueioDevolucao = 0;  // V_AtivaBloqueioDevolucao
};

// Readies Qr_Bloqueio_Lote_Entrada for opening: the checks and bindings of its "before open"
// handler, without the warnings and the focus, which stay with the screen.
class DocumentSearch {
public:
    // The first check that keeps the query from opening, in the order the screen warns about them.
    enum class Problem { None, CompanyMissing, StartMissing, EndMissing, EndBeforeStart, DocumentMissing };

    // The locked-documents query as stored, its date block live.
    static QStringList queryText();

    // The operator list of ComboOperador, in order; an operator's code is its position.
    static const QStringList& operators();

    // 4 (no document condition) when the trimmed document text is empty; otherwise the position of
    // the operator's text in operators() (exact match), -1 when absent, which matches nothing.
    static int operatorCode(const QString& operador, const QString& numeroDocumento);

    // Checks the filter and, when it passes, switches the date block and binds every parameter.
    // The date block is switched off before the date checks, so a refused search leaves it off.
    static Problem prepare(Query& query, const DocumentFilter& filter);

    // The warning the screen shows for a problem ("" for None).
    static QString warning(Problem problem, const DocumentFilter& filter);
    // The same, for any search with a document filter: operador names the chosen operator.
    static QString warning(Problem problem, const QString& operador);

    // The parts every lock-document search shares (this tab's and the returns tab's).
    // Switches the date block P_DATA_BLOQUEIO off; when the range is on and passes its checks,
    // switches it on again and binds DATA_BLOQUEIO_INI and DATA_BLOQUEIO_FIM.
    static Problem preparePeriod(Query& query, const DateRange& periodo);
    // Refuses a checked document filter without text; otherwise binds OPERACAO and NUMERO_DOCUMENTO.
    static Problem bindDocument(Query& query, bool documento, const QString& operador,
                                const QString& numeroDocumento);
};

}  // namespace qe::quality
