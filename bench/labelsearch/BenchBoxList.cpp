// A list of 10,000 box numbers or a few more (whole production days) pasted into the label tab's box list and
// searched, against the warehouse search that returns the same labels by their production days, in the same
// run: both through the real screen offscreen, from the action until the grid has painted the rows.
//
//   bench_boxlist [--cluster DIR] [--labels N] [--repeat N]

#include "ScreenHarness.h"
#include "UnattendedMessages.h"
#include "data/Query.h"
#include "quality/boxlist/BoxListModel.h"
#include "support/Offscreen.h"
#include "support/Psql.h"
#include "support/SearchBench.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QTableView>
#include <QToolButton>

#include <cstdio>
#include <vector>

namespace qe::bench {
namespace {

using quality::TF_BloqueioProducao;

const QString kFiltro = QStringLiteral(
    " FROM quila_pcp.lote_entrada le WHERE le.codigo_almoxarifado = 101 AND le.expedido = 0"
    " AND le.cancelado = 0 AND coalesce(le.bloqueado, 0) = 0"
    " AND NOT EXISTS (SELECT 1 FROM quila_pec.pesagem_desossa pd WHERE pd.id_lote_entrada = "
    "le.id_lote_entrada)");

struct Run {
    int rows = 0;
    double paste = 0;   // from the paste until the list showed every code with its lookup
    double search = 0;  // from the search's click until the grid painted the rows
};

Run run(const QString& conninfo, const std::function<void(TF_BloqueioProducao&)>& fill, const QString& codes,
        UnattendedMessages& messages, QStringList& failures) {
    OpenScreen screen(conninfo);
    type(control<ui::NumericEdit>(*screen, "edtEmpresa"), QStringLiteral("1"));
    type(control<ui::NumericEdit>(*screen, "edtAlmoxarifado"), QStringLiteral("101"));
    fill(*screen);
    QApplication::processEvents();
    Run r;
    if (!codes.isEmpty()) {
        QApplication::clipboard()->setText(codes);
        auto* list = control<QTableView>(*screen, "grdListaCaixas");
        const ClickTimes pasted =
            clickUntilPainted(control<QToolButton>(*screen, "btnColarCaixas"), list->viewport());
        r.paste = pasted.paint;
    }
    QWidget* grid = control<ui::DataGrid>(*screen, "cxGridLoteEntrada")->view()->viewport();
    r.search = clickUntilPainted(control<QToolButton>(*screen, "B_Localizar"), grid).paint;
    if (const QStringList shown = messages.take(); !shown.isEmpty()) {
        throw std::runtime_error("message during the run: " + shown.join(" | ").toStdString());
    }
    if (!failures.isEmpty()) {
        throw std::runtime_error("failure during the run: " + failures.join(" | ").toStdString());
    }
    r.rows = control<Query>(*screen, "Q_LoteEntrada")->recordCount();
    return r;
}

void benchmark(const QString& conninfo, int repeat) {
    // The first production days of the warehouse's active unlocked labels that hold 10,000 of them.
    const QString ultimoDia =
        psql(conninfo,
             QStringLiteral(
                 "SELECT to_char(min(d), 'YYYY-MM-DD') FROM (SELECT d, sum(n) OVER (ORDER BY d) acumulado"
                 " FROM (SELECT le.data_producao d, count(*) n %1 GROUP BY le.data_producao) dias) a"
                 " WHERE acumulado >= 10000")
                 .arg(kFiltro));
    const QString primeiroDia =
        psql(conninfo, QStringLiteral("SELECT to_char(min(le.data_producao), 'YYYY-MM-DD') %1").arg(kFiltro));
    const QDate inicio = QDate::fromString(primeiroDia, Qt::ISODate);
    const QDate fim = QDate::fromString(ultimoDia, Qt::ISODate);
    const QString codes =
        psql(conninfo, QStringLiteral("SELECT string_agg(DISTINCT le.numero_caixa, E'\\n') %1"
                                      " AND le.data_producao BETWEEN DATE '%2' AND DATE '%3'")
                           .arg(kFiltro, primeiroDia, ultimoDia));
    const qsizetype codeCount = codes.count(u'\n') + 1;

    UnattendedMessages messages;
    ui::MessageService::install(&messages);
    QStringList failures;
    ui::installErrorHandler(
        [&failures](const std::exception& e) { failures << QString::fromUtf8(e.what()); });

    const auto noFilter = [](TF_BloqueioProducao&) {};
    const auto byDays = [&](TF_BloqueioProducao& s) {
        QTest::mouseClick(control<QCheckBox>(s, "ckbDataProducao"), Qt::LeftButton);
        control<ui::MaskedDateEdit>(s, "edtDataProducaoIni")->setDate(inicio);
        control<ui::MaskedDateEdit>(s, "edtDataProducaoFim")->setDate(fim);
    };
    std::vector<double> pastes, lists, totals, warehouses;
    int listRows = 0;
    int warehouseRows = 0;
    for (int i = 0; i < repeat; ++i) {
        // The two in turn, so that load on the machine weighs on both alike.
        const Run list = run(conninfo, noFilter, codes, messages, failures);
        const Run warehouse = run(conninfo, byDays, {}, messages, failures);
        listRows = list.rows;
        warehouseRows = warehouse.rows;
        pastes.push_back(list.paste);
        lists.push_back(list.search);
        totals.push_back(list.paste + list.search);
        warehouses.push_back(warehouse.search);
    }
    ui::resetErrorHandler();
    ui::MessageService::install(nullptr);

    const double ratio = median(totals) / median(warehouses);
    std::printf("box list of %lld codes (production %s to %s, warehouse 101)\n", qlonglong(codeCount),
                qPrintable(inicio.toString(QStringLiteral("dd/MM/yyyy"))),
                qPrintable(fim.toString(QStringLiteral("dd/MM/yyyy"))));
    std::printf("%-34s %8s %10s\n", "case", "rows", "ms");
    std::printf("%-34s %8s %10.0f\n", "paste (read, layouts, lookup)", "", median(pastes));
    std::printf("%-34s %8d %10.0f\n", "search by the list", listRows, median(lists));
    std::printf("%-34s %8d %10.0f\n", "paste and search", listRows, median(totals));
    std::printf("%-34s %8d %10.0f\n", "warehouse search by the days", warehouseRows, median(warehouses));
    std::printf("\nmedians of %d runs; paste and search / warehouse search: %.2f (at most 2.00)\n", repeat,
                ratio);
    if (listRows != warehouseRows) {
        // A box number printed twice can bring a label from outside the days.
        std::printf("note: the two searches differ by %d rows\n", listRows - warehouseRows);
    }
}

}  // namespace
}  // namespace qe::bench

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    return qe::bench::runSearchBench(app, "bench_boxlist",
                                     QStringLiteral(QE_BINARY_DIR "/labelsearch-cluster"), 3,
                                     [](const QString& conninfo, const qe::bench::SearchBenchOptions& o) {
                                         qe::bench::benchmark(conninfo, o.repeat);
                                     });
}
