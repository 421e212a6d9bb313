#pragma once

#include "quality/HoldsOverviewTables.h"
#include "quality/TabCommands.h"
#include "quality/search/HoldsOverview.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QTableWidget;
class QToolButton;

class QChart;
class QChartView;

namespace qe {
class Query;
namespace ui {
class SearchProgress;
}
}  // namespace qe

namespace qe::quality {

class TabHost;

// "Painel de Bloqueios": what the chosen company holds, for how long and why, and how fast holds
// are released, as charts with their numbers. A click on a bar asks for the documents behind it.
class HoldsOverviewTab : public QWidget, public TabCommands {
    Q_OBJECT
public:
    explicit HoldsOverviewTab(TabHost& host, QWidget* parent = nullptr);
    ~HoldsOverviewTab() override;

    // TabCommands: the overview is searched and cleared; it marks, locks and traces nothing.
    QWidget& page() override { return *this; }
    // Reads the figures of the company in the company bar and shows them once they arrive.
    void Localizar() override;
    // The running reading of the figures, over the panels.
    ui::SearchProgress& search() const override { return *search_; }
    bool offers(Command command) const override;
    bool enabled(Command /*command*/) const override { return true; }
    void LimparFiltros() override { Limpar(); }
    // The figures stay until the overview is read again.
    void FecharResultado() override {}
    void Ativada() override;

    void Limpar();
    bool hasFigures() const { return figures_.has_value(); }

    // The documents behind the bar at index of a chart: its reason, its sector or its age bucket.
    DocumentsRequest requestForReason(int index) const;
    DocumentsRequest requestForSector(int index) const;
    DocumentsRequest requestForBucket(int bucket) const;

    // Every table as one sheet of an .xlsx workbook.
    void exportTo(const QString& path) const;
    // The charts and every table on numbered A4 pages, to the report destination.
    void print();

signals:
    void documentsRequested(const qe::quality::DocumentsRequest& request);

private:
    struct Panel {
        QGroupBox* box = nullptr;
        QChartView* chart = nullptr;
        QTableWidget* table = nullptr;
    };
    Panel addPanel(const QString& name, const QString& title, bool withChart);
    // Reads the statements from `statement` on, one after the other, then shows the figures.
    void readFrom(int statement, int ativaBloqueioDevolucao);
    void show(const HoldsOverview& o);
    void fillTable(QTableWidget* table, const OverviewTable& t);
    void setChart(QChartView* view, QChart* chart);
    QChart* barChart(const std::vector<HoldFigure>& figures, bool horizontal, const QString& unit,
                     void (HoldsOverviewTab::*onClick)(int));
    QChart* weeklyChart(const HoldsOverview& o);
    // By reason, by sector, by days on hold, by week: the panels of kChartPanels.
    std::array<QChart*, 4> charts(const HoldsOverview& o);
    static constexpr std::array<OverviewTableId, 4> kChartPanels = {PorMotivo, PorSetor, PorFaixa, Semanas};
    void reasonClicked(int index);
    void sectorClicked(int index);
    void bucketClicked(int index);
    void B_ExportarPainelClick();
    void B_ImprimirPainelClick();

    TabHost& host_;
    std::optional<HoldsOverview> figures_;
    qint64 empresaLida_ = 0;  // the company the figures are of
    QLabel* Lbl_ResumoPainel = nullptr;
    QToolButton* B_ExportarPainel = nullptr;
    QToolButton* B_ImprimirPainel = nullptr;
    std::array<Panel, TableCount> panels_{};
    std::array<Query*, HoldsOverview::kStatements> queries_{};
    ui::SearchProgress* search_ = nullptr;
};

}  // namespace qe::quality
