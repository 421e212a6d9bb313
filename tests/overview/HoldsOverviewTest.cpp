#include "DocumentTabFixture.h"
#include "PdfText.h"
#include "WorkbookReadBack.h"

#include "quality/HoldsOverviewTables.h"
#include "quality/search/HoldsOverview.h"
#include "support/ui/SearchWait.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumberFormat.h"
#include "ui/SearchProgress.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>

namespace qe::test {
namespace {

using quality::HoldsOverview;

// Lock documents of the test company dated back from the server's clock, so each one's days on
// hold are known: with the session's company locking returns, return holds are counted apart.
class HoldsOverviewTest : public DocumentTabFixture {
protected:
    QDate today() {
        return QDate::fromString(
            QString::fromStdString(scratch().scalar("select cast(quila.sysdate() as date)")), Qt::ISODate);
    }

    // The server's date less some days, at a time of day.
    std::string daysAgo(int days, const char* time = "08:00:00") {
        return today().addDays(-days).toString(Qt::ISODate).toStdString() + " " + time;
    }

    // Live labels without any lock history: a lock dated back in time stays their current entry.
    std::vector<long long> freeLabels(int count) {
        std::vector<long long> ids;
        for (const qint64 id :
             idsOf("select id_lote_entrada from quila_pcp.lote_entrada where bloqueado = 0 and "
                   "cancelado = 0 and expedido = 0 and id_hist_bloqueio_atual is null "
                   "order by id_lote_entrada limit " +
                   std::to_string(count))) {
            ids.push_back(id);
        }
        return ids;
    }

    double weight(const std::vector<long long>& labels) {
        return std::stod(scratch().scalar(
            "select sum(peso) from quila_pcp.lote_entrada where id_lote_entrada in (" + list(labels) + ")"));
    }

    // Released as the document unlock leaves it: stamped with an unlock reason, every label freed.
    void release(long long document, const std::string& when) {
        scratch().exec("update quila_pcp.bloqueio_lote_entrada set data_desbloqueio = timestamp '" + when +
                       "', id_motivo_bloqueio = 6, usuario_desbloqueio = 'ANA.RIBEIRO' "
                       "where id_bloqueio_lote_entrada = " +
                       std::to_string(document));
        scratch().exec(
            "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
            "id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada) "
            "select id_lote_entrada, 1, 6, 0, timestamp '" +
            when +
            "', 'ANA.RIBEIRO', id_bloqueio_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada "
            "where id_bloqueio_lote_entrada = " +
            std::to_string(document));
    }

    HoldsOverview read() {
        PgConnection conn(scratch().conninfo());
        Database db(QStringLiteral("Overview"));
        db.adopt(conn.handle());
        HoldsOverview o = HoldsOverview::read(db, kCompany, 1);
        db.release();
        return o;
    }

    // The screen on the overview, which searches as it becomes active.
    void openOverview() {
        openScreen(1);
        type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
        control<QTabWidget>("PgC_ControleQualidade")
            ->setCurrentWidget(control<QWidget>("TbS_PainelBloqueios"));
        waitForSearch();
    }

    QBarSet& bars(const char* chart) {
        auto* series =
            qobject_cast<QAbstractBarSeries*>(control<QChartView>(chart)->chart()->series().value(0));
        EXPECT_NE(series, nullptr) << chart;
        return *series->barSets().value(0);
    }
};

// One document per age at the edges of the buckets (0-2, 3-7, 8-30, over 30 days by calendar day),
// with the reason (id 1-3: codes 1-3) and the sector (id 1-3: codes 10-30) each one has.
struct Aged {
    int dias;
    const char* hora;
    int motivo;
    int setor;
    int etiquetas;
    int faixa;
};
const Aged kAged[] = {
    {2, "23:59:59", 1, 1, 2, 0}, {3, "00:00:00", 2, 2, 1, 1},  {7, "23:59:59", 1, 2, 1, 1},
    {8, "00:00:00", 3, 1, 3, 2}, {30, "12:00:00", 1, 3, 1, 2}, {31, "23:59:59", 2, 1, 2, 3},
};

TEST_F(HoldsOverviewTest, OpenHoldsByReasonSectorAndDaysOnHold) {
    // Given a document of each age, a return hold, a released document, and a document with one
    // label freed on its own and one cancelled...
    std::vector<long long> docs;
    std::array<double, 4> pesoFaixa{};
    std::array<int, 4> caixasFaixa{}, docsFaixa{};
    std::map<int, double> pesoMotivo, pesoSetor;
    for (const Aged& a : kAged) {
        const std::vector<long long> labels = freeLabels(a.etiquetas);
        docs.push_back(lock(labels, {.numero = "D" + std::to_string(a.dias),
                                     .setor = a.setor,
                                     .motivo = a.motivo,
                                     .data = daysAgo(a.dias, a.hora)}));
        pesoFaixa[std::size_t(a.faixa)] += weight(labels);
        caixasFaixa[std::size_t(a.faixa)] += a.etiquetas;
        ++docsFaixa[std::size_t(a.faixa)];
        pesoMotivo[a.motivo] += weight(labels);
        pesoSetor[a.setor * 10] += weight(labels);
    }
    const std::vector<long long> mixed = freeLabels(3);
    lock(mixed, {.numero = "MISTO", .setor = 2, .motivo = 3, .data = daysAgo(1)});
    scratch().exec(
        "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
        "usuario) "
        "values (" +
        std::to_string(mixed[1]) + ", 0, timestamp '" + daysAgo(0, "00:00:01") + "', 'ANA.RIBEIRO')");
    scratch().exec("update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = " +
                   std::to_string(mixed[2]));
    const std::vector<long long> returned = freeLabels(2);
    lock(returned, {.numero = "DEV", .data = daysAgo(5), .devolucao = true});
    release(lock(freeLabels(1), {.numero = "LIBERADO", .data = daysAgo(40)}), daysAgo(1));

    // ...when the overview reads the company's figures...
    const HoldsOverview o = read();

    // ...then each document falls in the bucket of its calendar days, the mixed one counting only
    // the box it still holds, and the return hold stands apart.
    EXPECT_EQ(o.hoje, today());
    pesoFaixa[0] += weight({mixed[0]});
    caixasFaixa[0] += 1;
    ++docsFaixa[0];
    for (int f = 0; f < HoldsOverview::kFaixas; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(o.faixas[std::size_t(f)].documentos, docsFaixa[std::size_t(f)]);
        EXPECT_EQ(o.faixas[std::size_t(f)].caixas, caixasFaixa[std::size_t(f)]);
        EXPECT_NEAR(o.faixas[std::size_t(f)].peso, pesoFaixa[std::size_t(f)], 1e-6);
    }
    EXPECT_EQ(o.total.documentos, 7);
    EXPECT_EQ(o.total.caixas, 11);
    EXPECT_EQ(o.devolucoesPendentes.documentos, 1);
    EXPECT_EQ(o.devolucoesPendentes.caixas, 2);
    EXPECT_NEAR(o.devolucoesPendentes.peso, weight(returned), 1e-6);

    pesoMotivo[3] += weight({mixed[0]});
    pesoSetor[20] += weight({mixed[0]});
    ASSERT_EQ(o.motivos.size(), pesoMotivo.size());
    for (const quality::HoldFigure& m : o.motivos) {
        EXPECT_NEAR(m.peso, pesoMotivo.at(int(m.codigo)), 1e-6) << m.codigo;
    }
    EXPECT_EQ(o.motivos[0].descricao, QStringLiteral("Temperatura fora do padrão"));
    EXPECT_EQ(o.motivos[0].documentos, 3);
    ASSERT_EQ(o.setores.size(), pesoSetor.size());
    for (const quality::HoldFigure& s : o.setores) {
        EXPECT_NEAR(s.peso, pesoSetor.at(int(s.codigo)), 1e-6) << s.codigo;
    }

    // The oldest open documents first, with their age; the released one is not among them.
    ASSERT_EQ(o.maisAntigos.size(), 7u);
    EXPECT_EQ(o.maisAntigos[0].numero, QStringLiteral("D31"));
    EXPECT_EQ(o.maisAntigos[0].dias, 31);
    EXPECT_EQ(o.maisAntigos[6].numero, QStringLiteral("MISTO"));
}

TEST_F(HoldsOverviewTest, WeeklyTrendAndMedianDaysToReleaseByLockReason) {
    // Released documents of reason 1 after 2, 4 and 6 days, one of reason 2 after half a day; one
    // released before the twelve weeks; one still open.
    struct Released {
        int locked;
        int released;
        const char* hora;
        int motivo;
    };
    const Released released[] = {
        {10, 8, "08:00:00", 1}, {20, 16, "08:00:00", 1},   {30, 24, "08:00:00", 1},
        {5, 5, "20:00:00", 2},  {120, 100, "08:00:00", 1},
    };
    std::map<QDate, std::pair<int, int>> perWeek;  // Monday: locked, released
    const QDate now = today();
    const auto monday = [](const QDate& d) { return d.addDays(1 - d.dayOfWeek()); };
    const QDate first = monday(now).addDays(-77);
    for (const Released& r : released) {
        release(lock(freeLabels(1), {.motivo = r.motivo, .data = daysAgo(r.locked)}),
                daysAgo(r.released, r.hora));
        if (now.addDays(-r.locked) >= first) {
            ++perWeek[monday(now.addDays(-r.locked))].first;
        }
        if (now.addDays(-r.released) >= first) {
            ++perWeek[monday(now.addDays(-r.released))].second;
        }
    }
    lock(freeLabels(1), {.data = daysAgo(3)});
    ++perWeek[monday(now.addDays(-3))].first;

    const HoldsOverview o = read();

    ASSERT_EQ(o.semanas.size(), 12u);
    EXPECT_EQ(o.semanas.front().inicio, first);
    EXPECT_EQ(o.semanas.back().inicio, monday(now));
    for (const quality::WeekFigure& w : o.semanas) {
        SCOPED_TRACE(w.inicio.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(w.bloqueados, perWeek[w.inicio].first);
        EXPECT_EQ(w.liberados, perWeek[w.inicio].second);
    }
    // By the reason they were locked for, not the unlock reason the release stamped on them.
    ASSERT_EQ(o.liberacoes.size(), 2u);
    EXPECT_EQ(o.liberacoes[0].motivo, 1);
    EXPECT_EQ(o.liberacoes[0].liberados, 3);
    EXPECT_DOUBLE_EQ(o.liberacoes[0].medianaDias, 4.0);
    EXPECT_EQ(o.liberacoes[1].motivo, 2);
    EXPECT_NEAR(o.liberacoes[1].medianaDias, 0.5, 1e-9);
}

// A click on a bar lists in the documents tab exactly the documents behind it, through the tab's
// own filters.
TEST_F(HoldsOverviewTest, ClickOnABarListsItsDocuments) {
    std::vector<long long> docs;
    for (const Aged& a : kAged) {
        docs.push_back(lock(freeLabels(a.etiquetas), {.numero = "D" + std::to_string(a.dias),
                                                      .setor = a.setor,
                                                      .motivo = a.motivo,
                                                      .data = daysAgo(a.dias, a.hora)}));
    }
    lock(freeLabels(1), {.numero = "DEV", .data = daysAgo(4), .devolucao = true});
    openOverview();
    ASSERT_TRUE(control<QToolButton>("B_ExportarPainel")->isEnabled());

    struct Case {
        const char* chart;
        int bar;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"Chart_Motivos", 0, {docs[4], docs[2], docs[0]}},  // reason 1, by lock date
        {"Chart_Motivos", 1, {docs[5], docs[1]}},
        {"Chart_Setores", 0, {docs[5], docs[3], docs[0]}},  // sector 10
        {"Chart_Faixas", 0, {docs[0]}},
        {"Chart_Faixas", 1, {docs[2], docs[1]}},
        {"Chart_Faixas", 2, {docs[4], docs[3]}},
        {"Chart_Faixas", 3, {docs[5]}},
    };
    auto* tabs = control<QTabWidget>("PgC_ControleQualidade");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chart) + " " + std::to_string(c.bar));
        tabs->setCurrentWidget(control<QWidget>("TbS_PainelBloqueios"));
        waitForSearch();
        emit bars(c.chart).clicked(c.bar);
        waitForSearch();
        EXPECT_EQ(tabs->currentWidget(), control<QWidget>("TbS_DocumentosBloqueados"));
        EXPECT_EQ(listed(), c.expected);
    }
    // The last one through the lock-date range, as a user could have typed it.
    EXPECT_TRUE(control<QCheckBox>("CkB_DataBloqueio")->isChecked());
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_DataBloqueioFinal")->date(), today().addDays(-31));
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->date(), today().addDays(-31));
    EXPECT_EQ(control<QLabel>("Lbl_MotivoBloqueio")->text(), QStringLiteral("<Todos>"));
}

// The documents tab lists every label of the documents behind a bar, the overview only the boxes
// still held: the tab says what the bar counted, and only for the search the bar asked for.
TEST_F(HoldsOverviewTest, TheDocumentsABarListsSayWhatTheBarCounted) {
    const std::vector<long long> labels = freeLabels(3);
    lock(labels, {.numero = "PARCIAL", .motivo = 2, .data = daysAgo(5)});
    scratch().exec(
        "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
        "usuario) "
        "values (" +
        std::to_string(labels[0]) + ", 0, timestamp '" + daysAgo(0, "00:00:01") + "', 'ANA.RIBEIRO')");
    openOverview();
    emit bars("Chart_Motivos").clicked(0);
    waitForSearch();
    auto* caption = control<QLabel>("lblOrigemPainel");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(caption->text().contains(QStringLiteral("1 documentos com 2 caixas ainda retidas")))
        << caption->text().toStdString();

    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_FALSE(caption->isVisible());
}

TEST_F(HoldsOverviewTest, FiguresWaitingOnTheServerLeaveTheWindowWorkingAndEscCancelsThem) {
    lock(freeLabels(1), {.numero = "D1", .data = daysAgo(1)});
    openOverview();
    ASSERT_TRUE(control<QToolButton>("B_ExportarPainel")->isEnabled());

    // Given another session holding the lock documents, the figures wait on the server
    PgConnection blocker(scratch().conninfo());
    blocker.exec("begin");
    blocker.exec("lock table quila_pcp.bloqueio_lote_entrada in access exclusive mode");
    control<QToolButton>("B_Localizar")->click();
    QTest::qWait(ui::SearchProgress::kShowDelayMs + 100);
    ASSERT_TRUE(searchRunning(screen_.get()));
    auto* panel = screen_->findChild<QWidget*>(QStringLiteral("pnlPesquisando"));
    ASSERT_TRUE(panel && panel->isVisible());
    for (const char* name : {"B_Localizar", "B_ExportarPainel", "B_ImprimirPainel"}) {
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    }

    // When the user presses Esc, the search stops and leaves the empty overview in the open screen
    QTest::keyClick(control<QWidget>("edtEmpresa"), Qt::Key_Escape);
    EXPECT_FALSE(searchRunning(screen_.get()));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(screen_->isVisible());
    EXPECT_TRUE(control<QLabel>("Lbl_ResumoPainel")->text().startsWith(QStringLiteral("Informe a empresa")));
    EXPECT_TRUE(control<QToolButton>("B_Localizar")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_ExportarPainel")->isEnabled());

    // And once the server answers, the next search shows the figures again
    blocker.exec("rollback");
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_TRUE(control<QToolButton>("B_ExportarPainel")->isEnabled());
    EXPECT_TRUE(control<QLabel>("Lbl_ResumoPainel")->text().startsWith(QStringLiteral("Posição em")));
}

TEST_F(HoldsOverviewTest, SearchWithoutCompanyAsksForIt) {
    openScreen(1);
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_PainelBloqueios"));
    waitForSearch();
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_FALSE(control<QToolButton>("B_ExportarPainel")->isEnabled());
}

TEST_F(HoldsOverviewTest, WorkbookAndPrintedPageHoldTheFigures) {
    const std::vector<long long> labels = freeLabels(2);
    lock(labels, {.numero = "RNC-77", .motivo = 2, .data = daysAgo(9)});
    openOverview();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("painel.xlsx"));
    messages_->expectSaveFile(QStringLiteral("Exportar dados do grid"), file);
    control<QToolButton>("B_ExportarPainel")->click();
    waitForSearch();

    const ReadWorkbook book = readBack(file);
    QStringList names;
    for (const ReadSheet& s : book.sheets) {
        names << s.name;
    }
    ASSERT_EQ(names, (QStringList{"Resumo", "Por motivo", "Por setor", "Tempo em bloqueio", "Mais antigos",
                                  "Tendência semanal", "Liberação por motivo"}));
    const auto cell = [&](int sheet, int row, int column) {
        const ReadCell* c = book.sheets[sheet].at(row, column);
        EXPECT_NE(c, nullptr) << sheet << " " << row << " " << column;
        return c != nullptr ? *c : ReadCell{};
    };
    EXPECT_EQ(cell(1, 1, 1).value.toString(), QStringLiteral("Embalagem danificada"));
    EXPECT_EQ(cell(1, 1, 3).value.toDouble(), 2);
    EXPECT_NEAR(cell(1, 1, 4).value.toDouble(), weight(labels), 1e-6);
    EXPECT_EQ(cell(1, 1, 4).format, QStringLiteral("#,##0.000"));
    EXPECT_EQ(cell(3, 3, 0).value.toString(), QStringLiteral("8 a 30 dias"));
    EXPECT_EQ(cell(3, 3, 1).value.toDouble(), 1);
    EXPECT_EQ(cell(4, 1, 2).kind, QStringLiteral("date"));
    EXPECT_EQ(cell(4, 1, 3).value.toDouble(), 9);

    const QString pdf = dir.filePath(QStringLiteral("painel.pdf"));
    qputenv("CONTROLEQUALIDADE_RELATORIO_PDF", pdf.toUtf8());
    messages_->expectChoice("Relatório gravado em " + pdf + ".", "Abrir pasta", false);
    control<QToolButton>("B_ImprimirPainel")->click();
    waitForSearch();
    qunsetenv("CONTROLEQUALIDADE_RELATORIO_PDF");
    const QString text = pdfText(pdf);
    const QString kilos = ui::formatNumber(weight(labels), QStringLiteral(",0.000"));
    for (const QString& expected :
         {QStringLiteral("Painel de Bloqueios"), QStringLiteral("Em bloqueio por motivo"),
          QStringLiteral("Tempo em bloqueio"), QStringLiteral("RNC-77"), QStringLiteral("8 a 30 dias"),
          kilos}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
}

// The printed pages of an overview whose values are the longest the schema allows (reason and sector
// codes of 18 digits and names of 100 characters, a document number of 100, labels of the largest
// weight): every figure of every table whole, the page header on every page.
TEST_F(HoldsOverviewTest, PrintedPagesHoldTheLongestValuesWhole) {
    scratch().exec(
        "insert into quila_pcp.motivo_bloqueio (id_motivo_bloqueio, codigo_motivo_bloqueio, descricao, tipo) "
        "values (9001, 999999999999999999, 'Suspeita de contaminação microbiológica por Listeria "
        "monocytogenes "
        "em superfície de contato direto A', 'B')");
    scratch().exec(
        "insert into quila_pcp.setor_industria (id_setor_industria, codigo_setor, descricao) values (9001, "
        "999999999999999998, 'Garantia da Qualidade e Segurança dos Alimentos - Inspeção Final de Produtos "
        "Embalados - Turno B/C/D')");
    const std::vector<long long> heavy = freeLabels(3);
    scratch().exec("update quila_pcp.lote_entrada set peso = 999999999.999 where id_lote_entrada in (" +
                   list(heavy) + ")");
    lock({heavy[0], heavy[1]}, {.numero = "RNC-2026/000000000000000001 Desvio de temperatura na câmara de "
                                          "estocagem de congelados 00000000014-B",
                                .setor = 9001,
                                .motivo = 9001,
                                .data = daysAgo(3650)});
    release(lock({heavy[2]}, {.numero = "LIBERADO", .setor = 9001, .motivo = 9001, .data = daysAgo(60)}),
            daysAgo(1));
    openOverview();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("painel.pdf"));
    qputenv("CONTROLEQUALIDADE_RELATORIO_PDF", pdf.toUtf8());
    messages_->expectChoice("Relatório gravado em " + pdf + ".", "Abrir pasta", false);
    control<QToolButton>("B_ImprimirPainel")->click();
    waitForSearch();
    qunsetenv("CONTROLEQUALIDADE_RELATORIO_PDF");
    // Kept for a look when QE_PAPERS names a folder.
    if (QFile::exists(qEnvironmentVariable("QE_PAPERS"))) {
        QFile::remove(qEnvironmentVariable("QE_PAPERS") + "/painel.pdf");
        QFile::copy(pdf, qEnvironmentVariable("QE_PAPERS") + "/painel.pdf");
    }
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());

    QStringList figures{"999999999999999999", "999999999999999998", "1.999.999.999,998", "3.650", "59,0"};
    QStringList words;
    for (const quality::OverviewTable& t : quality::overviewTables(read())) {
        words << t.colunas.join(u' ').split(u' ');
        for (const std::vector<quality::OverviewCell>& row : t.linhas) {
            for (const quality::OverviewCell& cell : row) {
                if (cell.kind == quality::OverviewCell::Kind::Text) {
                    words << cell.display().split(u' ', Qt::SkipEmptyParts);
                } else {
                    figures << cell.display();
                }
            }
        }
    }
    for (const QString& figure : figures) {
        EXPECT_TRUE(holdsWhole(text, figure)) << figure.toStdString();
    }
    // The reason's code by its figures and by its releases, digit for digit.
    EXPECT_EQ(text.count(wholePattern("999999999999999999")), 2);
    for (const QString& word : words) {
        EXPECT_TRUE(holdsWhole(text, word)) << word.toStdString();
    }
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    const QString usuario = QString::fromStdString(scratch().scalar("select quila.usuario()"));
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Painel de Bloqueios")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("FRIGORÍFICO DE TESTE LTDA")));
        EXPECT_TRUE(pages[p].contains(
            QRegularExpression("Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\s+Usuário: " +
                               QRegularExpression::escape(usuario))));
    }
}

}  // namespace
}  // namespace qe::test
