/*
 * Tests the named lookup statements used by the search dialogs, the code validations and the
 * screens, loaded through SqlText or sqlText. search fills each open placeholder of a statement:
 * TIPO_OPERACAO gets the operation kind 'B', names starting with EMPRESA get the company, and the
 * rest get the restriction. openWrapped runs the text inside "SELECT * FROM (...) PESQUISA", the
 * way the dialog runs it. validate binds CHAVE and returns DESCRICAO, plus SEQUENCIAL when
 * present. Results are compared with independent SQL or with fixed demo codes.
 */
#include "LabelDatabaseTest.h"
#include "quality/sql/SqlText.h"

namespace qe::quality {
namespace {

class LookupStatementTest : public test::LabelDatabaseTest {
protected:
    // Opens a search statement the way the search dialog runs it: as a named inline view.
    void openWrapped(Query& q, const QString& sql) {
        // Wrapping means each statement must also work as an inline view, with its columns read by
        // their header names.
        q.setSql({QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA")});
        q.open();
    }
    std::set<qint64> firstColumn(const QString& sql) {
        Query q(db());
        openWrapped(q, sql);
        // The column is found by the first field's name, since each search has its own headers.
        return column(q, q.fieldName(0));
    }
    // Every placeholder of a search filled with the same company and no further restriction.
    static QString search(const QString& name, qint64 empresa, qint64 restriction = 0) {
        SqlText text(name);
        // openPlaceholders lists the placeholders still unfilled, and each is filled once here.
        for (const QString& p : text.openPlaceholders()) {
            if (p == QStringLiteral("TIPO_OPERACAO")) {
                text.operationKind(p, QLatin1Char('B'));
            } else {
                // The restriction defaults to 0. The tests below show that 0 or a negative value
                // leaves a search unrestricted, and only a value above zero restricts it.
                text.number(p, p.startsWith(QStringLiteral("EMPRESA")) ? empresa : restriction);
            }
        }
        return text.text();
    }
    // The validation's row for a typed code: DESCRICAO, and SEQUENCIAL when it has one ("" none).
    std::pair<QString, QString> validate(const QString& sql, qint64 chave) {
        Query q(db());
        q.setSqlText(sql);
        // CHAVE is a bound parameter, unlike the text placeholders that SqlText fills.
        q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
        q.open();
        if (q.isEmpty()) {
            // "<nenhuma>" marks a missing row, apart from any caption.
            return {QStringLiteral("<nenhuma>"), QString()};
        }
        // Only some validations return SEQUENCIAL, so the field is checked before it is read.
        const QString key = q.hasField(QStringLiteral("SEQUENCIAL"))
                                ? q.fieldByName(QStringLiteral("SEQUENCIAL")).asString()
                                : "";
        return {q.fieldByName(QStringLiteral("DESCRICAO")).asString(), key};
    }
};

TEST_F(LookupStatementTest, EverySearchOpensAsTheDialogWrapsIt) {
    const std::vector<std::pair<const char*, const char*>> firstHeaders{
        {"PesquisaProduto", "Código"},
        {"PesquisaCamara", "Código"},
        {"PesquisaEndereco", "Código"},
        {"PesquisaPallet", "Código"},
        {"PesquisaOrdemVenda", "Código"},
        {"PesquisaDestino", "Código"},
        {"PesquisaRecepcao", "Recepção Produto"},
        {"PesquisaBO", "Número"},
        {"PesquisaRastreioOrigem", "ID Rastreio Origem"},
        {"PesquisaDocumento", "Documento"},
        {"PesquisaSIFOrigem", "SIF"},
        {"PesquisaLoteOrigem", "Lote"},
        {"PesquisaEmpresa", "Código"},
        {"PesquisaAlmoxarifado", "Código"},
        {"PesquisaLinhaProd", "Código"},
        {"PesquisaOrdemProducao", "Código"},
        {"PesquisaSetorResponsavel", "Código"},
        {"PesquisaMotivoBloqueio", "Código"},
    };
    for (const auto& [name, header] : firstHeaders) {
        SCOPED_TRACE(name);
        Query q(db());
        openWrapped(q, search(QString::fromLatin1(name), 1));
        EXPECT_GT(q.recordCount(), 0);
        // The header texts hold non-ASCII letters, so they are read with fromUtf8.
        EXPECT_EQ(q.fieldName(0), QString::fromUtf8(header));
    }
}

TEST_F(LookupStatementTest, CompanyConditionListsEveryCompanyOnlyForZero) {
    struct Case {
        const char* name;
        const char* independent;  // $E: a condition on the company column
    };
    const std::vector<Case> cases{
        {"PesquisaEndereco",
         R"(
             select e.id_endereco_almoxarifado from quila_mat.endereco_almoxarifado e
             join quila_mat.almoxarifado a on a.codigo_almoxarifado = e.codigo_almoxarifado where
             a.codigo_empresa $E)"},
        {"PesquisaOrdemVenda", "select id_ordem_venda from quila_ven.ordem_venda where codigo_empresa $E"},
        {"PesquisaRecepcao",
         "select id_recepcao_produto from quila_ven.recepcao_produto where codigo_empresa $E"},
        {"PesquisaRastreioOrigem",
         R"(
             select o.id_recepcao_item_rastreado from quila_pcp.recepcao_item_rastreado o
             join quila_ven.recepcao_produto p on p.id_recepcao_produto = o.id_recepcao_produto
             where p.codigo_empresa $E)"},
    };
    for (const Case& c : cases) {
        // Company 0 must list every row that has a company, and company 2 only its own rows.
        for (const auto& [empresa, condition] : {std::pair{0, "is not null"}, std::pair{2, "= 2"}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(empresa));
            std::string independent = c.independent;
            // Each independent condition holds exactly one "$E", so one replacement is enough.
            independent.replace(independent.find("$E"), 2, condition);
            const std::set<qint64> want = idsOf(independent);
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(firstColumn(search(QString::fromLatin1(c.name), empresa)), want);
        }
    }
}

TEST_F(LookupStatementTest, TypedCodesRestrictTheSearchesWhenAboveZero) {
    // Restriction 2 limits the addresses to id_camara 2, while -2 lists them all.
    EXPECT_EQ(
        firstColumn(search(QStringLiteral("PesquisaEndereco"), 0, 2)),
        idsOf("select id_endereco_almoxarifado from quila_mat.endereco_almoxarifado where id_camara = 2"));
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaEndereco"), 0, -2)),
              idsOf("select id_endereco_almoxarifado from quila_mat.endereco_almoxarifado"));
    // The lowest reception that has traced items, so the restricted list cannot be empty.
    const qint64 ordem = number("select min(id_recepcao_produto) from quila_pcp.recepcao_item_rastreado");
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaRastreioOrigem"), 0, ordem)),
              idsOf(R"(
        select id_recepcao_item_rastreado from quila_pcp.recepcao_item_rastreado where id_recepcao_produto = )" +
                    std::to_string(ordem)));

    // Warehouses, lines and production orders of the typed company; lines and orders of every
    // permitted company when it is 0 (company 4 is not permitted, lines 3 and 5 are inactive).
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaAlmoxarifado"), 1)), (std::set<qint64>{101, 102}));
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaLinhaProd"), 0)), (std::set<qint64>{1, 2, 4}));
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaLinhaProd"), 2)), (std::set<qint64>{4}));
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaOrdemProducao"), 0)), idsOf(R"(
        select id_tabela_pcp from quila_pcp.tabela_pcp where codigo_empresa in (1, 2, 3)
        and id_linha_producao is not null)"));
    EXPECT_EQ(firstColumn(search(QStringLiteral("PesquisaOrdemProducao"), 2)), idsOf(R"(
        select id_tabela_pcp from quila_pcp.tabela_pcp where codigo_empresa = 2
        and id_linha_producao is not null)"));
}

TEST_F(LookupStatementTest, CompanySearchOffersAllAndThePermittedCompanies) {
    Query q(db());
    openWrapped(q, sqlText(QStringLiteral("PesquisaEmpresa")).join(QLatin1Char('\n')));
    // Four rows: code 0 with the caption "<Todas>" first, then the permitted companies 1, 2 and 3.
    ASSERT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("<Todas>"));
    EXPECT_EQ(column(q, QStringLiteral("Código")), (std::set<qint64>{0, 1, 2, 3}));
}

TEST_F(LookupStatementTest, SectorsAndReasonsMustBeActiveAndOfTheOperationsKind) {
    EXPECT_EQ(firstColumn(sqlText(QStringLiteral("PesquisaSetorResponsavel")).join(QLatin1Char('\n'))),
              idsOf("select codigo_setor from quila_pcp.setor_industria where ativo = 1"));
    const QString setor = sqlText(QStringLiteral("ValidacaoSetorResponsavel")).join(QLatin1Char('\n'));
    // Sector 10 validates to its caption with SEQUENCIAL "1". Sector 60 gives no row.
    EXPECT_EQ(validate(setor, 10), (std::pair{QStringLiteral("Garantia da Qualidade"), QStringLiteral("1")}));
    EXPECT_EQ(validate(setor, 60).first, QStringLiteral("<nenhuma>"));  // inactive

    // Kind 'B' must list reasons 1 to 4 and kind 'D' reasons 11 to 13. The kind is filled through
    // operationKind.
    for (const auto& [kind, codes] : {std::pair{'B', "1, 2, 3, 4"}, std::pair{'D', "11, 12, 13"}}) {
        const QString sql = SqlText(QStringLiteral("PesquisaMotivoBloqueio"))
                                .operationKind(QStringLiteral("TIPO_OPERACAO"), QLatin1Char(kind))
                                .text();
        // idsOf over unnest turns the code list into a set that can be compared with the first
        // column.
        EXPECT_EQ(firstColumn(sql), idsOf(std::string("select unnest(array[") + codes + "])")) << kind;
    }
    const QString motivo = SqlText(QStringLiteral("ValidacaoMotivoBloqueio"))
                               .operationKind(QStringLiteral("TIPO_OPERACAO"), QLatin1Char('D'))
                               .text();
    // Reason 12 of kind 'D' validates with SEQUENCIAL "7".
    EXPECT_EQ(validate(motivo, 12).second, QStringLiteral("7"));
    EXPECT_EQ(validate(motivo, 2).first, QStringLiteral("<nenhuma>"));   // a lock reason
    EXPECT_EQ(validate(motivo, 14).first, QStringLiteral("<nenhuma>"));  // inactive
}

TEST_F(LookupStatementTest, ValidationsGiveTheCaptionOfATypedCode) {
    struct Case {
        const char* name;
        const char* existing;  // an independent statement giving a code and its caption
    };
    const std::vector<Case> cases{
        {"ValidacaoProduto", "select codigo_produto, descricao from quila_ven.produto"},
        {"ValidacaoCamara",
         "select codigo_camara, descricao || ' - ' || codigo_camara from quila_mat.camara"},
        {"ValidacaoEndereco",
         "select id_endereco_almoxarifado, descricao from quila_mat.endereco_almoxarifado"},
        {"ValidacaoPallet",
         R"(
             select id_pallet, to_char(data_abertura, case when data_abertura::time = '00:00'
             then 'DD/MM/YYYY' else 'DD/MM/YYYY HH24:MI:SS' end) from quila_pcp.pallet)"},
        {"ValidacaoDestino",
         R"(
             select id_destino_abate, '(' || sigla || ') ' || descricao from quila_pec.destino_abate
             where tipo_destino = 'D' and ativo = 1)"},
        {"ValidacaoRecepcao",
         R"(
             select p.id_recepcao_produto, e.nome from quila_ven.recepcao_produto p
             join quila_ven.entidade e on e.id_entidade = p.id_entidade)"},
        {"ValidacaoBO",
         R"(
             select id_boletim_ocorrencia_dev, to_char(data, case when data::time = '00:00'
             then 'DD/MM/YYYY' else 'DD/MM/YYYY HH24:MI:SS' end) from quila_ven.boletim_ocorrencia_dev)"},
        {"ValidacaoOrdemVenda", "select id_ordem_venda, descricao from quila_ven.ordem_venda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the lowest-code row of the independent statement as "code|caption" and splits it
        // at the first "|".
        const std::string row =
            scalar("select a || '|' || b from (" + std::string(c.existing) + " order by 1 limit 1) x(a, b)");
        ASSERT_FALSE(row.empty());
        const qint64 code = std::stoll(row.substr(0, row.find('|')));
        SqlText text(QString::fromLatin1(c.name));
        // Statements with placeholders get EMPRESA_CORRENTE 0, which lists every company, so any
        // existing code validates.
        if (!text.openPlaceholders().isEmpty()) {
            text.number(QStringLiteral("EMPRESA_CORRENTE"), 0);
        }
        EXPECT_EQ(validate(text.text(), code).first.toStdString(), row.substr(row.find('|') + 1));
        // A code with no row must give the "<nenhuma>" marker.
        EXPECT_EQ(validate(text.text(), 987654321).first, QStringLiteral("<nenhuma>"));
    }
    // The sales order's caption also follows the company condition.
    const qint64 ordem =
        number("select min(id_ordem_venda) from quila_ven.ordem_venda where codigo_empresa = 1");
    // Validates the lowest company-1 sales order while a given company is current.
    const auto inCompany = [&](qint64 empresa) {
        return validate(SqlText(QStringLiteral("ValidacaoOrdemVenda"))
                            .number(QStringLiteral("EMPRESA_CORRENTE"), empresa)
                            .text(),
                        ordem)
            .first;
    };
    EXPECT_NE(inCompany(1), QStringLiteral("<nenhuma>"));
    EXPECT_EQ(inCompany(2), QStringLiteral("<nenhuma>"));
}

TEST_F(LookupStatementTest, ScreenQueries) {
    // Production lines: active ones of the permitted companies, the first giving empresaCorrente.
    Query linha(db());
    linha.setSql(sqlText(QStringLiteral("Q_Linha")));
    linha.open();
    EXPECT_EQ(column(linha, QStringLiteral("ID_LINHA_PRODUCAO")), (std::set<qint64>{1, 2, 4}));
    EXPECT_EQ(linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
    EXPECT_EQ(linha.fieldByName(QStringLiteral("DESCRICAO")).asString().left(4), QStringLiteral("1 - "));

    // The return-lock switch per company; no parameters row, no row.
    Query ativa(db());
    ativa.setSql(sqlText(QStringLiteral("Q_AtivaBloqueioDevolucao")));
    for (const auto& [empresa, value] : {std::pair{1, 1}, std::pair{2, 0}}) {
        // The query is closed before its parameter changes and then reopened, so each company runs
        // afresh.
        ativa.close();
        ativa.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
        ativa.open();
        ASSERT_EQ(ativa.recordCount(), 1);
        EXPECT_EQ(ativa.field(0).asInteger(), value);
    }
    ativa.close();
    ativa.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(3);
    ativa.open();
    // Company 3 has no parameters row, so the query opens empty.
    EXPECT_TRUE(ativa.isEmpty());
}

TEST_F(LookupStatementTest, LockDetailsShowTheHistoryRowWithItsSectorAndReason) {
    // The lowest history row with bloqueado = 1.
    const std::string hist = scalar(
        R"(
            select id_hist_bloqueio_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada where bloqueado = 1
            order by 1 limit 1)");
    Query q(db());
    q.setSql(sqlText(QStringLiteral("Qr_HistBloqueioLoteEntrada")));
    // The history id is set as a float, parsed from scalar's text.
    q.paramByName(QStringLiteral("id_hist_bloqueio_lote_entrada")).setAsFloat(std::stod(hist));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    const std::string sector = scalar(R"(
        select s.descricao from quila_pcp.hist_bloqueio_lote_entrada h
          join quila_pcp.setor_industria s using (id_setor_industria)
         where h.id_hist_bloqueio_lote_entrada = )" +
                                      hist);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_SETOR")).asString().toStdString(), sector);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString().toStdString(), scalar(R"(
        select numero_documento from quila_pcp.hist_bloqueio_lote_entrada
        where id_hist_bloqueio_lote_entrada = )" + hist));
    // PARECER_DESBLOQUEIO is expected to be null for this row.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("PARECER_DESBLOQUEIO")).isNull());

    // Without its sector the row is not shown (inner joins).
    scratch().exec(
        R"(
            update quila_pcp.hist_bloqueio_lote_entrada set id_setor_industria = null
            where id_hist_bloqueio_lote_entrada = )" +
        hist);
    q.close();
    // Closing and reopening runs the statement again after the update.
    q.open();
    EXPECT_TRUE(q.isEmpty());
}

}  // namespace
}  // namespace qe::quality
