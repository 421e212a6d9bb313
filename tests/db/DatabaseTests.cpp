// The ERP database's server contract: session-private scratch tables, the current-lock view, the
// server routines and the coverage of the demo data.

#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace qe::test {
namespace {

// Suite fixture: one ScratchDatabase serves every test of the suite, and each test opens as many
// separate server sessions as it needs through connect().
class DatabaseTest : public ::testing::Test {
protected:
    // The database is built once before the first test and dropped after the last, so it lives for
    // the whole suite and not for each test.
    static void SetUpTestSuite() { db_ = std::make_unique<ScratchDatabase>(); }
    static void TearDownTestSuite() { db_.reset(); }

    // Each call opens a fresh connection, that is a new server session; the ended-session test
    // drops one at the end of a block to end its session.
    static std::unique_ptr<PgConnection> connect() { return std::make_unique<PgConnection>(db_->conninfo()); }

    static std::unique_ptr<ScratchDatabase> db_;
};

std::unique_ptr<ScratchDatabase> DatabaseTest::db_;

// Parameters go as text, so the server converts "123" or "1.5" to NUMERO's type itself.
constexpr const char* kInsertNumero = "INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( $1 , $2 )";

// Both sessions write under the same key 1; each must read back only its own rows.
TEST_F(DatabaseTest, ClausulaInRowsArePrivateToTheirSession) {
    auto a = connect();
    auto b = connect();
    a->exec(kInsertNumero, {"1", "123"});
    a->exec(kInsertNumero, {"1", "1.5"});
    a->exec("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( $1 , $2 )",
            {"2", "16/12/2026 14:05:09"});
    a->exec("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( $1 , $2 )", {"3", "texto livre"});
    // A list written in one statement, as the screens write their key lists.
    a->exec("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , NUMERO ) SELECT 4 , G FROM GENERATE_SERIES(1, 3) G");
    // Same key as session a; the rows do not collide because each session sees only its own.
    b->exec(kInsertNumero, {"1", "7"});

    // Untyped text takes the column's type: a decimal number and a dd/mm/yyyy date.
    EXPECT_EQ(
        a->text(
            "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM quila.clausula_in WHERE chave = 1"),
        "1.5,123");
    EXPECT_EQ(a->text("SELECT data FROM quila.clausula_in WHERE chave = 2"), "2026-12-16 14:05:09");
    EXPECT_EQ(a->text("SELECT caracter FROM quila.clausula_in WHERE chave = 3"), "texto livre");
    EXPECT_EQ(b->text("SELECT string_agg(numero::text, ',') FROM quila.clausula_in"), "7");

    // A delete reaches only the session's own rows.
    b->exec("DELETE FROM QUILA.CLAUSULA_IN WHERE CHAVE = $1", {"1"});
    // b deleted key 1 and had nothing else, so it is empty.
    EXPECT_EQ(b->text("SELECT count(*) FROM quila.clausula_in"), "0");
    // a still has 7 rows: two under key 1, one each under keys 2 and 3, and three from the series
    // under key 4.
    EXPECT_EQ(a->text("SELECT count(*) FROM quila.clausula_in"), "7");
}

// Rows left by a session that has closed must be invisible at once and later removed from the
// underlying tables.
TEST_F(DatabaseTest, RowsOfAnEndedSessionNeverShowAndAreCleanedUp) {
    int endedPid = 0;
    {
        auto ended = connect();
        // The backend pid is taken while the session lives, because the leftovers are looked up by
        // pid in the underlying _sessao tables after it ends.
        endedPid = ended->backendPid();
        ended->exec(kInsertNumero, {"1", "42"});
        ended->exec("INSERT INTO quila.quila_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                    {"*BDE*LANGUAGE", "2", "1"});
    }
    // A fresh session sees nothing even before any cleanup, as the views filter by session.
    auto later = connect();
    EXPECT_EQ(later->text("SELECT count(*) FROM quila.clausula_in"), "0");
    EXPECT_EQ(later->text("SELECT count(*) FROM quila.quila_session"), "0");

    // The backend is gone once the server has noticed the disconnection; a session's first write
    // removes what ended sessions left.
    for (int i = 0; i < 200 && later->text("SELECT count(*) FROM pg_stat_activity WHERE pid = $1",
                                           {std::to_string(endedPid)}) != "0";
         ++i) {
        // Polls pg_stat_activity up to 200 times, 10 ms apart (about 2 s), until the ended backend
        // is gone; the test goes on either way and the assertions below decide.
        usleep(10000);
    }
    // This first write of the new session is what clears rows of ended sessions, so it must come
    // after the backend has gone.
    later->exec(kInsertNumero, {"1", "1"});
    // The _sessao tables are read directly with a pid filter, since the views would show only this
    // session's rows.
    EXPECT_EQ(later->text("SELECT count(*) FROM quila.clausula_in_sessao WHERE pid = $1",
                          {std::to_string(endedPid)}),
              "0");
    EXPECT_EQ(later->text("SELECT count(*) FROM quila.quila_session_sessao WHERE pid = $1",
                          {std::to_string(endedPid)}),
              "0");
}

// quila_session follows the same rule as CLAUSULA_IN: each session reads and deletes only its own
// entries.
TEST_F(DatabaseTest, QuilaSessionRowsArePrivateToTheirSession) {
    auto host = connect();
    auto other = connect();
    host->exec("INSERT INTO quila.quila_session (name, c_value, n_value) VALUES ($1, $2, $3)",
               {"*BDE*LANGUAGE", "2", "2"});
    other->exec("INSERT INTO quila.quila_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                {"*BDE*SERVER NAME", "outro", "1"});
    EXPECT_EQ(host->text(R"(
        select string_agg(name || '=' || c_value, ';') from quila.quila_session
        where name like '*BDE*%')"),
              "*BDE*LANGUAGE=2");
    // The pattern also matches other's row, yet other still counts its one row afterwards.
    host->exec("delete from quila.quila_session where name like '*BDE*%'");
    EXPECT_EQ(other->text("select count(*) from quila.quila_session"), "1");
}

// A cheap function of the reader's own in a condition on a private view must not run before the
// view's own session filter, or it is handed every session's rows.
TEST_F(DatabaseTest, PrivateViewsHandNoOtherSessionsRowsToAFunctionOfTheReader) {
    // The writer leaves one row, all marked 'alheio', in each of the three private views.
    auto writer = connect();
    writer->exec("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( 1 , 'alheio' )");
    writer->exec("INSERT INTO quila.quila_session (name, c_value, n_value) VALUES ('alheio', 'alheio', 1)");
    writer->exec(R"(
        INSERT INTO quila_fis.inconsistencia_contabilizacao_sessao (codigo_empresa, descricao_erro)
        VALUES (1, 'alheio'))");

    auto reader = connect();
    // The reader runs as the application role, so the views' access rules apply as they do for the
    // screens.
    reader->exec("SET ROLE quila_user");
    // With index and bitmap scans off, the planner has to use sequential scans, where a cheap
    // predicate could be evaluated on every row.
    reader->exec("SET enable_indexscan = off");
    reader->exec("SET enable_bitmapscan = off");
    // Records every value the spy function is handed; as a temp table it belongs to the reader's
    // session alone.
    reader->exec("CREATE TEMP TABLE visto (texto text)");
    // The tiny COST invites the planner to evaluate the function before the view's more expensive
    // session filter.
    reader->exec(R"(
        CREATE FUNCTION pg_temp.espiar(text) RETURNS boolean LANGUAGE plpgsql COST 0.0000001 AS $$
        BEGIN INSERT INTO pg_temp.visto VALUES ($1); RETURN true; END $$)");
    for (const char* read : {
             "SELECT count(*) FROM quila.clausula_in WHERE pg_temp.espiar(caracter)",
             "SELECT count(*) FROM quila.quila_session WHERE pg_temp.espiar(c_value)",
             "SELECT count(*) FROM quila_fis.inconsistencia_contabilizacao WHERE "
             "pg_temp.espiar(descricao_erro)",
         }) {
        SCOPED_TRACE(read);
        // The reader has no rows of its own, so the count is 0, and visto must stay empty, proving
        // no writer value reached the function.
        EXPECT_EQ(reader->text(read), "0");
        EXPECT_EQ(reader->text("SELECT count(*) FROM pg_temp.visto"), "0");
        // Cleared between reads so that each view is judged on its own.
        reader->exec("DELETE FROM pg_temp.visto");
    }
}

// Key lists written to CLAUSULA_IN must join back, by NUMERO, to exactly the labels listed under
// the chosen key.
TEST_F(DatabaseTest, KeyListJoinsFindTheListedLabels) {
    auto s = connect();
    auto ids =
        s->query("SELECT id_lote_entrada FROM quila_pcp.lote_entrada ORDER BY id_lote_entrada LIMIT 3");
    ASSERT_EQ(ids.size(), 3u);
    for (const auto& row : ids) {
        // The first three labels go under key 1.
        s->exec(kInsertNumero, {"1", row[0]});
    }
    // An extra entry under key 9 repeats the first label; it must not count, so the join still
    // gives 3, not 4.
    s->exec(kInsertNumero, {"9", ids[0][0]});
    EXPECT_EQ(s->text(R"(
        SELECT count(*) FROM quila_pcp.lote_entrada le WHERE le.id_lote_entrada IN
        (SELECT NUMERO FROM QUILA.CLAUSULA_IN WHERE CHAVE = 1))"),
              "3");
}

TEST_F(DatabaseTest, HistoryViewGivesEachLabelsLatestRowWithTiesToTheGreaterKey) {
    auto s = connect();
    // Picks the lowest label without history rows, so only the rows inserted below decide what the
    // view shows.
    const std::string label = s->text(
        R"(
            SELECT min(id_lote_entrada) FROM quila_pcp.lote_entrada le WHERE NOT EXISTS
            (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h WHERE h.id_lote_entrada =
            le.id_lote_entrada))");
    // Every history row points at the lowest lock document; the parameters are key, label, sector,
    // reason, locked flag and time.
    const std::string insert =
        R"(
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_hist_bloqueio_lote_entrada, id_lote_entrada,
            id_setor_industria, id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada)
            VALUES ($1, $2, $3, $4, $5, $6, 'TESTE',
                    (SELECT min(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada)))";
    // Key order differs from time order; the two latest rows share their second.
    s->exec(insert, {"990000003", label, "2", "1", "1", "10/12/2026 08:00:00"});
    // 990000002 and 990000001 share 11/12 09:30, the latest time, and the greater key 990000002
    // wins, so the view shows bloqueado 0.
    s->exec(insert, {"990000002", label, "1", "6", "0", "11/12/2026 09:30:00"});
    s->exec(insert, {"990000001", label, "3", "2", "1", "11/12/2026 09:30:00"});

    auto rows = s->query(
        R"(
            SELECT id_hist_bloqueio_lote_entrada, bloqueado, descricao_setor_industria,
            descricao_motivo_bloqueio
            FROM quila_pcp.v_hist_bloqueio_lote_entrada WHERE id_lote_entrada = $1)",
        {label});
    // The view gives one row per label.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "990000002");
    EXPECT_EQ(rows[0][1], "0");
    // These texts are the demo's descriptions of sector 1 and reason 6 from the winning row.
    EXPECT_EQ(rows[0][2], "Garantia da Qualidade");
    EXPECT_EQ(rows[0][3], "Produto conforme após análise");

    // A later row wins whatever its key.
    s->exec(insert, {"990000000", label, "2", "3", "1", "12/12/2026 07:00:00"});
    // 990000000 is the smallest key but has the latest time (12/12), so it now wins.
    EXPECT_EQ(s->text(R"(
        SELECT id_hist_bloqueio_lote_entrada FROM quila_pcp.v_hist_bloqueio_lote_entrada
        WHERE id_lote_entrada = $1)",
                      {label}),
              "990000000");
}

// Each statement breaks one kind of rule; the server function must turn the raw server message
// into its Portuguese text.
TEST_F(DatabaseTest, ServerMessagesAreTranslatedAndUnknownOnesPassUnchanged) {
    auto s = connect();
    // setor exists only so that t can hold a foreign key whose violation can be provoked.
    s->exec("CREATE TEMP TABLE setor (id int PRIMARY KEY)");
    // The primary key, NOT NULL, CHECK, varchar(3) and foreign key each give one case below; the
    // names t_pkey, t_setor_fkey and t_qtd_check are the server's default constraint names that
    // the expected texts carry.
    s->exec(
        R"(
            CREATE TEMP TABLE t (id int PRIMARY KEY, nome varchar(3) NOT NULL, qtd int CHECK (qtd > 0),
            setor int REFERENCES setor))");
    s->exec("INSERT INTO setor VALUES (1)");
    // This row (id 1, sector 1) is what makes the duplicate-key case and the delete of sector 1
    // fail.
    s->exec("INSERT INTO t VALUES (1, 'a', 1, 1)");
    struct Case {
        const char* sql;
        const char* expected;
    };
    const Case cases[] = {
        {"INSERT INTO t VALUES (1, 'b', 1, NULL)",
         "Registro duplicado: já existe um registro com esta chave (t_pkey)."},
        {"INSERT INTO t VALUES (2, 'b', 1, 999)",
         "Registro relacionado não encontrado: a referência informada não existe (t_setor_fkey)."},
        {"INSERT INTO t VALUES (2, NULL, 1, NULL)", "Campo obrigatório não informado: nome."},
        {"INSERT INTO t VALUES (2, 'b', 0, NULL)", "Valor não permitido pela regra t_qtd_check."},
        {"INSERT INTO t VALUES (2, 'abcd', 1, NULL)", "Valor maior que o tamanho permitido (3 caracteres)."},
        {"SELECT 1 / 0", "Divisão por zero."},
        {"SELECT 'x1'::numeric", "Valor numérico inválido: \"x1\"."},
        {"SELECT '31/02/2026'::timestamp", "Data inválida: \"31/02/2026\"."},
        {"DO $$ BEGIN RAISE EXCEPTION 'Documento já desbloqueado.'; END $$", "Documento já desbloqueado."},
        {"DELETE FROM setor WHERE id = 1",
         "Registro não pode ser excluído ou alterado: há outros registros que dependem dele (t_setor_fkey)."},
    };
    for (const auto& c : cases) {
        std::string raw;
        try {
            // Every statement is expected to raise; raw keeps the server's message text.
            s->exec(c.sql);
        } catch (const PgError& e) {
            raw = e.what();
        }
        // An empty raw means the statement succeeded, which would leave nothing to translate.
        ASSERT_FALSE(raw.empty()) << c.sql;
        // The translation is done on the server, from the raw message text alone.
        EXPECT_EQ(s->text("select quila.pkg_erro_mensagem_erro($1) mensagem from dual", {raw}), c.expected)
            << raw;
    }
    // A text matching no known server message comes back unchanged.
    EXPECT_EQ(s->text("select quila.pkg_erro_mensagem_erro($1) from dual", {"Falha desconhecida #77"}),
              "Falha desconhecida #77");
}

// The demo user may use companies 1, 2 and 3; any other code, whether 4 or 999, gives 0 rather
// than an error.
TEST_F(DatabaseTest, CompanyPermissionsFollowTheSessionUser) {
    auto s = connect();
    EXPECT_EQ(s->text(R"(
        SELECT string_agg(codigo_empresa::text, ',' ORDER BY codigo_empresa)
        FROM quila.empresas_permitidas)"),
              "1,2,3");
    EXPECT_EQ(s->text("SELECT quila.permissao_empresa(1)"), "1");
    EXPECT_EQ(s->text("SELECT quila.permissao_empresa(4)"), "0");
    EXPECT_EQ(s->text("SELECT quila.permissao_empresa(999)"), "0");
}

TEST_F(DatabaseTest, CurrentCompanyIsPerSessionWithTheUsersDefaultFirst) {
    auto s = connect();
    auto other = connect();
    // A fresh session starts on the user's default company, 1.
    EXPECT_EQ(s->text("select quila.pkg_quila_get_empresa() EMPRESA from dual"), "1");
    // Setting the company changes it only for this session; other still reads 1.
    s->exec("SELECT quila.pkg_quila_set_empresa($1)", {"2"});
    EXPECT_EQ(s->text("select quila.pkg_quila_get_empresa() EMPRESA from dual"), "2");
    EXPECT_EQ(other->text("select quila.pkg_quila_get_empresa() EMPRESA from dual"), "1");

    // Without a default company the lowest permitted one counts.
    other->exec("BEGIN");
    // Inside a transaction the default flag and company 1 are removed, so the lowest permitted
    // company left is 2; the ROLLBACK puts back the rows the suite's later tests share.
    other->exec("UPDATE quila.empresa_usuario SET padrao = 0");
    other->exec("DELETE FROM quila.empresa_usuario WHERE codigo_empresa = 1");
    EXPECT_EQ(other->text("select quila.pkg_quila_get_empresa()"), "2");
    other->exec("ROLLBACK");
}

TEST_F(DatabaseTest, SessionDefaultsClockAndUser) {
    auto s = connect();
    EXPECT_EQ(s->text("SHOW datestyle"), "ISO, DMY");
    // sysdate() is the statement time cut to whole seconds.
    EXPECT_EQ(s->text("SELECT quila.sysdate() = date_trunc('second', statement_timestamp())::timestamp"),
              "t");
    EXPECT_EQ(s->text("SELECT quila.usuario() = upper(session_user)"), "t");
    // After set_nls_parameters, '05/04/2026' reads day first, giving 5 April.
    s->exec("SELECT quila.set_nls_parameters()");
    EXPECT_EQ(s->text("SELECT '05/04/2026'::date"), "2026-04-05");
    EXPECT_EQ(s->text("SHOW jit"), "off");
}

TEST_F(DatabaseTest, TraceabilityCodes) {
    auto s = connect();
    struct Case {
        const char* sql;
        std::vector<std::optional<std::string>> params;
        std::optional<std::string> expected;
    };
    // Company 1, code 410 and 16/12/2026 give 001-0410-261216: company padded to 3 digits, code to
    // 4, date as yymmdd. A NULL code gives 0000, a NULL date a NULL result. The reformat case
    // upper-cases "lt 2024/15", drops the space and slash and prefixes the company: 001-LT202415.
    // " - " leaves nothing, giving NULL.
    const std::vector<Case> cases = {
        {"SELECT quila_pcp.pkg_parametros_formata_cod_rastreabilidade($1, $2, $3)",
         {"1", "410", "16/12/2026 10:20:30"},
         "001-0410-261216"},
        {"SELECT quila_pcp.pkg_parametros_formata_cod_rastreabilidade($1, $2, $3)",
         {"12", std::nullopt, "01/02/2027"},
         "012-0000-270201"},
        {"SELECT quila_pcp.pkg_parametros_formata_cod_rastreabilidade($1, $2, $3)",
         {"1", "410", std::nullopt},
         std::nullopt},
        {"SELECT quila_pcp.pkg_parametros_reformata_cod_rastreabilidade($1, $2)",
         {"1", "lt 2024/15"},
         "001-LT202415"},
        {"SELECT quila_pcp.pkg_parametros_reformata_cod_rastreabilidade($1, $2)", {"2", " - "}, std::nullopt},
    };
    for (const auto& c : cases) {
        // value() returns an optional, so a NULL result compares equal to std::nullopt.
        EXPECT_EQ(s->value(c.sql, c.params), c.expected) << c.sql;
    }
}

TEST_F(DatabaseTest, SlaughterLotOriginIsFarmAndCity) {
    auto s = connect();
    s->exec(
        R"(
            INSERT INTO quila_pec.propriedade_rural (id_propriedade_rural, nome, cidade, uf)
            VALUES (900, 'Fazenda Teste', 'Jataí', 'GO'))");
    // Order 901 has no farm, so lot 901 has no origin.
    s->exec(
        R"(
            INSERT INTO quila_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa,
            id_propriedade_rural)
            VALUES (900, 1, 900), (901, 1, NULL))");
    s->exec(
        R"(
            INSERT INTO quila_pec.lote_abate (id_lote_abate, codigo_empresa, data, sequencia,
            id_ordem_compra_gado)
            VALUES (900, 1, '10/12/2026', 1, 900), (901, 1, '10/12/2026', 2, 901))");
    const std::string sql = "SELECT quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade($1)";
    // The origin is written as farm - city/UF.
    EXPECT_EQ(s->value(sql, {"900"}), "Fazenda Teste - Jataí/GO");
    EXPECT_EQ(s->value(sql, {"901"}), std::nullopt);
    // An unknown lot gives NULL rather than an error.
    EXPECT_EQ(s->value(sql, {"123456789"}), std::nullopt);
}

TEST_F(DatabaseTest, InconsistencyPackageFillsAndClearsTheSessionsCopy) {
    auto s = connect();
    auto other = connect();
    // Fills this session's copy with the demo's 3 inconsistencies; the other session's copy stays
    // empty.
    s->exec("SELECT quila_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(s->text("select count(*) from quila_fis.inconsistencia_contabilizacao"), "3");
    EXPECT_EQ(other->text("select count(*) from quila_fis.inconsistencia_contabilizacao"), "0");
    s->exec("SELECT quila_fis.pkg_inconsistencia_contabil_zera_inconsistencia()");
    s->exec("DELETE FROM QUILA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(s->text("select count(*) from quila_fis.inconsistencia_contabilizacao"), "0");
    // In this session, a second fill after zera and the delete adds no rows.
    s->exec("SELECT quila_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(s->text("select count(*) from quila_fis.inconsistencia_contabilizacao"), "0");
}

// The situation rule of the label search, over every label of the demo.
constexpr const char* kSituacoes = R"(
SELECT DISTINCT CASE
    WHEN NVL0 = 0 AND expedido = 0 AND cancelado = 0 AND id_item_recepcao_produto IS NULL
         AND id_item_lote_devolucao IS NULL THEN 'Produzida'
    WHEN NVL0 = 0 AND expedido = 0 AND cancelado = 0 AND id_item_recepcao_produto IS NOT NULL THEN 'Recepcionada'
    WHEN NVL0 = 0 AND expedido = 1 AND id_item_pedido_lote IS NOT NULL AND liberado_saida = 0 THEN 'Expedida'
    WHEN NVL0 = 0 AND expedido = 1 AND id_item_pedido_lote IS NOT NULL AND liberado_saida = 1 THEN 'Vendida'
    WHEN NVL0 = 0 AND expedido = 0 AND cancelado = 0 AND id_item_lote_devolucao IS NOT NULL THEN 'Devolvida'
    WHEN NVL0 = 0 AND cancelado = 1 AND pd IS NOT NULL THEN 'Consumida Produção'
    WHEN NVL0 = 0 AND cancelado = 1 THEN 'Cancelada'
    WHEN NVL0 = 0 AND id_item_recepcao_produto IS NOT NULL THEN 'Requisitada'
    WHEN NVL0 = 1 THEN 'Bloqueada' END
  FROM (SELECT le.*, coalesce(le.bloqueado, 0) AS NVL0,
               (SELECT min(id_pesagem_desossa) FROM quila_pec.pesagem_desossa p
                 WHERE p.id_lote_entrada = le.id_lote_entrada) AS pd
          FROM quila_pcp.lote_entrada le) x)";

// kSituacoes applies its CASE branches in order, first match wins, with a NULL bloqueado counted
// as unlocked; pd holds the label's first deboning weighing, and a non-NULL pd marks a cancelled
// label as consumed by production. A label matching no branch gives NULL, which shows as
// "<nenhuma>" and makes the set comparison fail.
TEST_F(DatabaseTest, DemoCoversEveryLabelSituationAndCompanyCase) {
    auto s = connect();
    std::set<std::string> situations;
    for (const auto& row : s->query(kSituacoes)) {
        situations.insert(row[0].value_or("<nenhuma>"));
    }
    EXPECT_EQ(situations,
              (std::set<std::string>{"Produzida", "Recepcionada", "Expedida", "Vendida", "Devolvida",
                                     "Consumida Produção", "Cancelada", "Requisitada", "Bloqueada"}));
    // At least one reversal row exists in the demo.
    EXPECT_NE(s->text("SELECT count(*) FROM quila_pcp.lote_entrada_estorno"), "0");

    // Return locks on, off, no parameters row, a company the user may not use.
    EXPECT_EQ(s->text(R"(
            SELECT count(*) FROM quila_fis.empresa e WHERE EXISTS (SELECT 1 FROM quila_ven.parametros p
            WHERE p.codigo_empresa = e.codigo_empresa AND p.ativa_bloqueio_devolucao = 1))"),
              "1");
    // Some parameters row has the return lock switched off.
    EXPECT_NE(s->text("SELECT count(*) FROM quila_ven.parametros WHERE ativa_bloqueio_devolucao = 0"), "0");
    // Some permitted company has no parameters row at all.
    EXPECT_NE(s->text(R"(
        SELECT count(*) FROM quila_fis.empresa e WHERE NOT EXISTS
        (SELECT 1 FROM quila_ven.parametros p WHERE p.codigo_empresa = e.codigo_empresa)
        AND quila.permissao_empresa(e.codigo_empresa) = 1)"),
              "0");
    // Some company exists that the user may not use.
    EXPECT_NE(
        s->text("SELECT count(*) FROM quila_fis.empresa WHERE quila.permissao_empresa(codigo_empresa) = 0"),
        "0");
    // Some permitted company has no active production line.
    EXPECT_NE(s->text(R"(
            SELECT count(*) FROM quila.empresas_permitidas ep WHERE NOT EXISTS (SELECT 1 FROM
            quila_pcp.linha_producao l WHERE l.codigo_empresa = ep.codigo_empresa AND l.ativa = 1))"),
              "0");

    // Lock data is consistent: locked exactly when the latest history row is a lock of an existing
    // document, open for a production lock; an analysed return keeps the labels it did not release.
    EXPECT_EQ(s->text(R"(
        SELECT count(*) FROM quila_pcp.lote_entrada le
          LEFT JOIN quila_pcp.v_hist_bloqueio_lote_entrada h ON h.id_lote_entrada = le.id_lote_entrada
          LEFT JOIN quila_pcp.bloqueio_lote_entrada b ON b.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada
         WHERE (le.bloqueado = 1) <>
               coalesce(h.bloqueado = 1 AND b.id_bloqueio_lote_entrada IS NOT NULL
                        AND (b.data_desbloqueio IS NULL OR b.id_boletim_ocorrencia_dev IS NOT NULL), false))"),
              "0");
    // Open and unlocked production documents; pending and analysed return locks.
    for (const char* condition : {"id_boletim_ocorrencia_dev IS NULL AND data_desbloqueio IS NULL",
                                  "id_boletim_ocorrencia_dev IS NULL AND data_desbloqueio IS NOT NULL",
                                  "id_boletim_ocorrencia_dev IS NOT NULL AND data_desbloqueio IS NULL",
                                  "id_boletim_ocorrencia_dev IS NOT NULL AND data_desbloqueio IS NOT NULL"}) {
        // Each of the four states of a lock document, production or return, open or unlocked,
        // occurs at least once.
        EXPECT_NE(
            s->text(std::string("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada WHERE ") + condition),
            "0")
            << condition;
    }
    // Active and inactive sectors and reasons of both types.
    EXPECT_EQ(s->text("SELECT count(DISTINCT ativo) FROM quila_pcp.setor_industria"), "2");
    // Two types times active or inactive give 4 combinations, so each must occur.
    EXPECT_EQ(s->text("SELECT count(DISTINCT (tipo, ativo)) FROM quila_pcp.motivo_bloqueio"), "4");
}

}  // namespace
}  // namespace qe::test
