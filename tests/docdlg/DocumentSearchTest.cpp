/*
 * Checks the lock-document search against a private database copy. Each case makes documents in
 * the fixture's own company with lock(), sets a DocumentFilter, lets DocumentSearch::prepare bind
 * it to a Query holding queryText(), opens the query and compares the documents listed. Refusal
 * cases check the Problem that prepare returns, that the query stays closed and that warning()
 * gives the matching text. operatorCode is checked on its own, with no database.
 */
#include "DocumentDatabaseTest.h"

#include "data/Query.h"
#include "quality/search/DocumentSearch.h"

#include <QDateTime>

#include <map>

namespace qe::test {
namespace {

using quality::DocumentFilter;
using quality::DocumentSearch;
using Problem = DocumentSearch::Problem;

// Midnight of the given day. The arguments run day, month, year, the reverse of QDate's order.
QDateTime day(int d, int m, int y) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

class DocumentSearchTest : public DocumentDatabaseTest {
protected:
    // Only the fixture's company is set, so every other criterion keeps its default and a case
    // lists just the documents it made.
    DocumentFilter filter() const {
        DocumentFilter f;
        f.empresa = kCompany;
        return f;
    }

    // Opens the query for the filter; the documents listed, by key, with their label count.
    std::map<long long, long long> search(const DocumentFilter& f) {
        Query q(db());
        q.setSql(DocumentSearch::queryText());
        EXPECT_EQ(DocumentSearch::prepare(q, f), Problem::None);
        q.open();
        std::map<long long, long long> rows;
        for (q.first(); !q.eof(); q.next()) {
            const long long key = q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).asInteger();
            // Each document must come as a single row. A repeat fails here, and the later row's
            // count replaces the earlier one in the map.
            EXPECT_EQ(rows.count(key), 0u) << "document listed twice: " << key;
            rows[key] = q.fieldByName(QStringLiteral("QTDE_ETIQUETAS")).asInteger();
        }
        return rows;
    }

    // Keeps the listed keys and drops the label counts, for cases that only ask which documents
    // pass a filter.
    std::set<long long> keys(const DocumentFilter& f) {
        std::set<long long> result;
        for (const auto& [key, count] : search(f)) {
            result.insert(key);
        }
        return result;
    }
};

TEST_F(DocumentSearchTest, OneRowPerOpenDocumentCountingLiveLabelsOnly) {
    // Given a document of three labels of which one was cancelled afterwards, a document whose
    // labels are all cancelled, and a document unlocked as a whole
    const auto labels = freeLabels(3);
    // The document starts with three labels. Cancelling the third afterwards must lower its live
    // count from three to two without dropping the document.
    const long long mixed = lock(labels);
    exec("update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = " +
         std::to_string(labels[2]));
    const auto gone = freeLabels(2);
    // Every label of this document is cancelled, so it has no live label and must not be listed.
    lock(gone, {.numero = "DOC-2"});
    exec("update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada in (" + list(gone) + ")");
    // A release date stamped on the document closes it as a whole, which also keeps it out of the
    // list.
    const long long closed = lock(freeLabels(1), {.numero = "DOC-3"});
    exec(
        "update quila_pcp.bloqueio_lote_entrada set data_desbloqueio = timestamp '2026-12-11 10:00' "
        "where id_bloqueio_lote_entrada = " +
        std::to_string(closed));

    // When the tab searches the company
    Query q(db());
    q.setSql(DocumentSearch::queryText());
    ASSERT_EQ(DocumentSearch::prepare(q, filter()), Problem::None);
    q.open();

    // Then only the first is listed, with its two live labels and their weight
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).asInteger(), mixed);
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTDE_ETIQUETAS")).asInteger(), 2);
    const double live =
        std::stod(scalar("select sum(peso) from quila_pcp.lote_entrada where id_lote_entrada in (" +
                         list({labels[0], labels[1]}) + ")"));
    // The expected weight is summed straight from the table over the two uncancelled labels only.
    EXPECT_NEAR(q.fieldByName(QStringLiteral("PESO_ETIQUETAS")).asFloat(), live, 1e-9);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SELECIONADO")).asInteger(), 0);
    // The default lock's sector shows as code 10. The sector filter case shows that code matching
    // a lock made with sector 1.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_SETOR")).asInteger(), 10);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_MOTIVO")).asString(),
              QStringLiteral("Temperatura fora do padrão"));
}

TEST_F(DocumentSearchTest, DemoDocumentsOfACompanyAreListedOncePerDocument) {
    // The demo's open production documents of company 2 (return locks off there), each once.
    DocumentFilter f = filter();
    // Company 2 holds the demo data. The expected count is computed separately: distinct open
    // documents with at least one uncancelled label, the same rule the first case shows.
    f.empresa = 2;
    const auto rows = search(f);
    const long long expected = number(
        "select count(distinct b.id_bloqueio_lote_entrada) from quila_pcp.bloqueio_lote_entrada b "
        "join quila_pcp.hist_bloqueio_lote_entrada h on h.id_bloqueio_lote_entrada = "
        "b.id_bloqueio_lote_entrada "
        "join quila_pcp.lote_entrada le on le.id_lote_entrada = h.id_lote_entrada "
        "where b.codigo_empresa = 2 and b.data_desbloqueio is null and le.cancelado = 0");
    // Makes sure the demo set is not empty, since an empty one would make the equality below pass
    // trivially.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(static_cast<long long>(rows.size()), expected);
}

TEST_F(DocumentSearchTest, ReturnLocksHiddenWhenTheirFeatureIsOn) {
    const long long production = lock(freeLabels(1));
    const long long ret = lock(freeLabels(1), {.numero = "DEV-1", .devolucao = true});
    DocumentFilter f = filter();
    // A value of 1 hides documents made with devolucao set. With 0, both kinds are listed.
    f.ativaBloqueioDevolucao = 1;
    EXPECT_EQ(keys(f), (std::set<long long>{production}));
    f.ativaBloqueioDevolucao = 0;
    EXPECT_EQ(keys(f), (std::set<long long>{production, ret}));
}

TEST_F(DocumentSearchTest, DocumentNumberByOperator) {
    std::map<std::string, long long> doc;
    // The numbers include a leading space, the LIKE characters % and _, and a backslash, so the
    // cases show how each of these is matched.
    for (const char* numero : {"RNC-100", " 100X", "X100", "A%C", "RNC\\7"}) {
        doc[numero] = lock(freeLabels(1), {.numero = numero});
    }
    struct Case {
        const char* operador;
        const char* texto;
        std::set<std::string> expected;
    };
    // The cases show what each operator does: "Contendo" matches text anywhere, "Iniciado" at the
    // start, "Finalizado" at the end, and "=" the whole number. For example, "Finalizado" with
    // "100" keeps RNC-100 and X100 but not " 100X", which ends in X.
    const std::vector<Case> cases = {
        {"Contendo", "100", {"RNC-100", " 100X", "X100"}},
        {"Contendo", " 100", {" 100X"}},  // the leading space is part of the text
        {"Iniciado", "RNC", {"RNC-100", "RNC\\7"}},
        {"Finalizado", "100", {"RNC-100", "X100"}},
        {"=", "X100", {"X100"}},
        {"=", "x100", {}},                           // case-sensitive
        {"Contendo", "R_C", {"RNC-100", "RNC\\7"}},  // a typed wildcard acts as one
        {"Iniciado", "A%", {"A%C"}},
        {"Contendo", "\\", {"RNC\\7"}},  // a backslash is plain text
        {"Qualquer", "100", {}},         // an operator not in the list matches nothing
        {"", "   ", {"RNC-100", " 100X", "X100", "A%C", "RNC\\7"}},  // blank text: no condition
    };
    // Each case starts from the company-only filter, so operator and text are the only changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operador) + " [" + c.texto + "]");
        DocumentFilter f = filter();
        f.operador = QString::fromUtf8(c.operador);
        f.numeroDocumento = QString::fromUtf8(c.texto);
        std::set<long long> expected;
        for (const std::string& numero : c.expected) {
            expected.insert(doc.at(numero));
        }
        EXPECT_EQ(keys(f), expected);
    }
}

TEST_F(DocumentSearchTest, SectorAndReasonFiltersWithZeroMeaningAll) {
    // The fixture takes sector by id, while the filter takes it by code: id 1 lists under 10, id 2
    // under 20, and 30 matches neither. Sector 10 with reason 2 lists nothing because both
    // criteria must hold.
    const long long a = lock(freeLabels(1), {.setor = 1, .motivo = 1});
    const long long b = lock(freeLabels(1), {.numero = "DOC-2", .setor = 2, .motivo = 2});
    struct Case {
        qint64 setor, motivo;
        std::set<long long> expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, {a, b}}, {10, 0, {a}}, {20, 0, {b}}, {0, 2, {b}}, {10, 2, {}}, {30, 0, {}}}) {
        SCOPED_TRACE(std::to_string(c.setor) + "/" + std::to_string(c.motivo));
        DocumentFilter f = filter();
        f.setor = c.setor;
        f.motivo = c.motivo;
        EXPECT_EQ(keys(f), c.expected);
    }
}

TEST_F(DocumentSearchTest, DateRangeTakesTheWholeFinalDayAndMidnightOfTheFirst) {
    // The four documents sit one second either side of each edge of the range.
    const long long before = lock(freeLabels(1), {.numero = "D0", .data = "2026-12-09 23:59:59"});
    const long long midnight = lock(freeLabels(1), {.numero = "D1", .data = "2026-12-10 00:00:00"});
    const long long lastSecond = lock(freeLabels(1), {.numero = "D2", .data = "2026-12-12 23:59:59"});
    const long long after = lock(freeLabels(1), {.numero = "D3", .data = "2026-12-13 00:00:00"});

    DocumentFilter f = filter();
    // The end date is given at midnight, yet the document at the last second of that day is
    // listed, so the end bound covers the whole final day. The next midnight is outside it.
    f.dataBloqueio = {true, day(10, 12, 2026), day(12, 12, 2026)};
    EXPECT_EQ(keys(f), (std::set<long long>{midnight, lastSecond}));

    // Equal start and end dates make a one-day range.
    f.dataBloqueio = {true, day(12, 12, 2026), day(12, 12, 2026)};  // equal dates pass
    EXPECT_EQ(keys(f), (std::set<long long>{lastSecond}));

    // With the range disabled, its dates are ignored and all four documents are listed.
    f.dataBloqueio.enabled = false;
    EXPECT_EQ(keys(f), (std::set<long long>{before, midnight, lastSecond, after}));
}

TEST_F(DocumentSearchTest, RefusalsInTheOrderOfTheOpeningChecks) {
    struct Case {
        const char* name;
        DocumentFilter filter;
        Problem problem;
        const char* warning;
    };
    // The base has the company set and nothing enabled, so it passes every check. Each case breaks
    // exactly one.
    DocumentFilter base;
    base.empresa = kCompany;
    auto with = [&](auto change) {
        DocumentFilter f = base;
        change(f);
        return f;
    };
    const std::vector<Case> cases = {
        {"company", with([](DocumentFilter& f) {
             // The document option is also on with no text, yet the company refusal still comes
             // first.
             f.empresa = 0;
             f.documento = true;
         }),
         Problem::CompanyMissing, "Atenção! Informe o campo Empresa!"},
        {"start", with([](DocumentFilter& f) {
             // An enabled range with neither date set is refused for its start before anything
             // else in the range.
             f.dataBloqueio = {true, {}, {}};
             f.documento = true;
         }),
         Problem::StartMissing,
         "ATENÇÃO! É necessário informar a Data Bloqueio Inicial. Por favor verifique."},
        {"end", with([](DocumentFilter& f) {
             f.dataBloqueio = {true, day(1, 12, 2026), {}};
         }),
         Problem::EndMissing, "ATENÇÃO! É necessário informar a Data Bloqueio Final. Por favor verifique."},
        {"order", with([](DocumentFilter& f) {
             f.dataBloqueio = {true, day(2, 12, 2026), day(1, 12, 2026)};
         }),
         Problem::EndBeforeStart,
         "ATENÇÃO! A Data Bloqueio Final deverá ser maior ou igual a Data Bloqueio Inicial. Por favor "
         "verifique."},
        {"document", with([](DocumentFilter& f) {
             // Two spaces count as no text for "Contendo".
             f.documento = true;
             f.operador = QStringLiteral("Contendo");
             f.numeroDocumento = QStringLiteral("  ");
         }),
         Problem::DocumentMissing, "Atenção! Favor informar o documento para a opção \"Contendo\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(db());
        q.setSql(DocumentSearch::queryText());
        EXPECT_EQ(DocumentSearch::prepare(q, c.filter), c.problem);
        EXPECT_EQ(DocumentSearch::warning(c.problem, c.filter), QString::fromUtf8(c.warning));
        // A refused prepare leaves the query closed.
        EXPECT_FALSE(q.active());
    }
}

// Codes 0 to 3 follow the order "Contendo", "Iniciado", "Finalizado", "=". An unknown operator, or
// one with different letter case, gives -1. Empty or whitespace-only text with a known operator
// gives 4.
TEST(DocumentOperatorCode, ByOperatorAndText) {
    struct Case {
        const char* operador;
        const char* texto;
        int code;
    };
    for (const Case& c : std::vector<Case>{{"Contendo", "1", 0},
                                           {"Iniciado", "1", 1},
                                           {"Finalizado", "1", 2},
                                           {"=", "1", 3},
                                           {"contendo", "1", -1},
                                           {"", "1", -1},
                                           {"=", "", 4},
                                           {"Contendo", " \t ", 4}}) {
        SCOPED_TRACE(std::string(c.operador) + "/" + c.texto);
        EXPECT_EQ(DocumentSearch::operatorCode(QString::fromUtf8(c.operador), QString::fromUtf8(c.texto)),
                  c.code);
    }
}

}  // namespace
}  // namespace qe::test
