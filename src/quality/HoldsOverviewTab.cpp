/*
 * Builds and fills the hold overview: a summary line and export and print buttons above six titled
 * panels in a three-column grid, four holding a chart over a table and two a table only. Localizar
 * prepares every statement in queries_ for the chosen company, and readFrom reads them one after
 * another through the shared SearchProgress. After the last one, the rows of the first two queries
 * become a HoldsOverview that show keeps in figures_ and spreads over the label, tables and
 * charts. Limpar empties everything, and bar clicks turn figures_ into a DocumentsRequest emitted
 * as documentsRequested.
 */
#include "quality/HoldsOverviewTab.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/CompanyBar.h"
#include "quality/FormBuilders.h"
#include "quality/QualityTab.h"
#include "ui/DateFormat.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumberFormat.h"
#include "ui/SearchProgress.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace qe::quality {

using build::named;

namespace {

// Reason and sector names up to this length show whole beside their bars; longer ones are cut there
// and shown whole under the pointer.
constexpr int kRotuloMaximo = 26;

// Uses the same pattern as a Kilos cell's display and adds the unit, so the summary and the
// tooltips match the tables.
QString kilosText(double kg) {
    return ui::formatNumber(kg, QStringLiteral(",0.000")) + QStringLiteral(" kg");
}

// Uses the same pattern as an Integer cell's display, so counts in the summary and tooltips read
// like the tables.
QString countText(qint64 n) {
    return ui::formatNumber(double(n), QStringLiteral(",0"));
}

// The title in as many lines as it takes to be no wider than the column's values (or its longest
// word), so that the panel holds every column.
QString emLinhas(const QString& titulo, int largura, const QFontMetrics& metrics) {
    // A word is never split, so the limit grows to the widest single word; for example, values 30
    // px wide and a 50 px word give a limit of 50 px.
    const QStringList palavras = titulo.split(u' ', Qt::SkipEmptyParts);
    for (const QString& palavra : palavras) {
        largura = std::max(largura, metrics.horizontalAdvance(palavra));
    }
    QStringList linhas;
    for (const QString& palavra : palavras) {
        // Greedy wrapping: a word joins the current line while that line stays within the limit,
        // and otherwise starts a new line; the first word always starts one.
        if (!linhas.isEmpty() && metrics.horizontalAdvance(linhas.last() + u' ' + palavra) <= largura) {
            linhas.last() += u' ' + palavra;
        } else {
            linhas << palavra;
        }
    }
    // The header shows each newline as a separate header line.
    return linhas.join(u'\n');
}

// Every panel chart starts from these settings; the localized Brazilian numbers make axis labels
// use that locale's separators.
QChart* newChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    QFont font = chart->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    chart->setFont(font);
    return chart;
}

// Whole-number ticks of 1, 2 or 5 times a power of ten, about four of them, from zero.
QValueAxis* valueAxis(double max, const QString& title) {
    // The floor of 1 keeps log10 defined when max is zero and keeps steps whole: max 0 gives rough
    // 1, step 1 and a range of 0 to 1.
    const double rough = std::max(1.0, max / 4);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // The step rises only while it is below rough, so it settles on the first of 1, 2, 5 or 10
    // times power that reaches it; for max 37, rough is 9.25, power is 1, and the step goes 1, 2,
    // 5, 10.
    for (const double m : {2.0, 5.0, 10.0}) {
        if (step < rough) {
            step = m * power;
        }
    }
    auto* axis = new QValueAxis;
    // The top is rounded up to a whole number of steps, at least one step; for max 37 and step 10
    // the axis runs from 0 to 40 with ticks every 10.
    axis->setRange(0, std::max(1.0, std::ceil(max / step)) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Whole-number labels are enough because every step is a whole number.
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(title);
    axis->setTruncateLabels(false);
    QFont font = axis->titleFont();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    axis->setTitleFont(font);
    return axis;
}

}  // namespace

// panels_ and queries_ are filled only here, so the other methods index them directly without
// checks.
HoldsOverviewTab::HoldsOverviewTab(TabHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("TbS_PainelBloqueios"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    Lbl_ResumoPainel = named(new QLabel, QStringLiteral("Lbl_ResumoPainel"));
    Lbl_ResumoPainel->setTextFormat(Qt::PlainText);
    top->addWidget(Lbl_ResumoPainel, 1);
    B_ExportarPainel = named(new QToolButton, QStringLiteral("B_ExportarPainel"));
    B_ExportarPainel->setText(QStringLiteral("Exportar"));
    B_ExportarPainel->setToolTip(QStringLiteral("Exportar o painel para planilha Excel"));
    B_ImprimirPainel = named(new QToolButton, QStringLiteral("B_ImprimirPainel"));
    B_ImprimirPainel->setText(QStringLiteral("Imprimir"));
    B_ImprimirPainel->setToolTip(QStringLiteral("Imprimir o painel"));
    top->addWidget(B_ExportarPainel);
    top->addWidget(B_ImprimirPainel);
    layout->addLayout(top);

    auto* figures = named(new QWidget, QStringLiteral("Pnl_Figuras"));
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Only the four panels listed in kChartPanels get a chart view; the other panels keep a null
    // chart, which Limpar checks for.
    panels_[PorMotivo] = addPanel(QStringLiteral("Motivos"), QStringLiteral("Em bloqueio por motivo"), true);
    panels_[PorSetor] =
        addPanel(QStringLiteral("Setores"), QStringLiteral("Em bloqueio por setor responsável"), true);
    panels_[PorFaixa] = addPanel(QStringLiteral("Faixas"), QStringLiteral("Tempo em bloqueio"), true);
    panels_[Semanas] =
        addPanel(QStringLiteral("Semanas"), QStringLiteral("Bloqueios e liberações por semana"), true);
    panels_[MaisAntigos] =
        addPanel(QStringLiteral("MaisAntigos"), QStringLiteral("Documentos abertos mais antigos"), false);
    panels_[Liberacoes] = addPanel(QStringLiteral("Liberacoes"),
                                   QStringLiteral("Dias até a liberação por motivo (12 semanas)"), false);
    // The top row holds reasons, sectors and age buckets; the bottom row holds the weekly trend,
    // the oldest documents and the release times.
    grid->addWidget(panels_[PorMotivo].box, 0, 0);
    grid->addWidget(panels_[PorSetor].box, 0, 1);
    grid->addWidget(panels_[PorFaixa].box, 0, 2);
    grid->addWidget(panels_[Semanas].box, 1, 0);
    grid->addWidget(panels_[MaisAntigos].box, 1, 1);
    grid->addWidget(panels_[Liberacoes].box, 1, 2);
    // Equal stretch makes the three columns share the width evenly.
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    layout->addWidget(figures, 1);
    // Each HoldsOverview statement gets its own query, owned by this widget, so all of them can be
    // prepared before the reading starts.
    for (Query*& q : queries_) {
        q = new Query(dataBase(), this);
    }
    search_ = new ui::SearchProgress(figures);

    ui::connectGuarded(B_ExportarPainel, &QToolButton::clicked, this, [this] { B_ExportarPainelClick(); });
    ui::connectGuarded(B_ImprimirPainel, &QToolButton::clicked, this, [this] { B_ImprimirPainelClick(); });
    // Starts in the empty state: placeholder text, blank charts and tables, and disabled export
    // and print buttons.
    Limpar();
}

HoldsOverviewTab::~HoldsOverviewTab() = default;

// The chart gets stretch 3 and the table stretch 2, so a chart takes three fifths of the panel's
// spare height; panels without a chart give it all to the table.
HoldsOverviewTab::Panel HoldsOverviewTab::addPanel(const QString& name, const QString& title,
                                                   bool withChart) {
    Panel p;
    p.box = named(new QGroupBox(title), QStringLiteral("Pnl_") + name);
    auto* layout = new QVBoxLayout(p.box);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    if (withChart) {
        p.chart = named(new QChartView, QStringLiteral("Chart_") + name);
        p.chart->setRenderHint(QPainter::Antialiasing);
        p.chart->setMinimumHeight(150);
        layout->addWidget(p.chart, 3);
    }
    p.table = named(new QTableWidget, QStringLiteral("Tbl_") + name);
    p.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.table->verticalHeader()->setVisible(false);
    // Rows are the font height plus 4 px, which keeps the tables compact.
    p.table->verticalHeader()->setDefaultSectionSize(p.table->fontMetrics().height() + 4);
    p.table->horizontalHeader()->setHighlightSections(false);
    p.table->setWordWrap(false);
    p.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(p.table, 2);
    return p;
}

// Localizar calls this before preparing the statements, so every query is closed and every panel
// blank before a new reading begins.
void HoldsOverviewTab::Limpar() {
    search_->cancel();
    for (Query* q : queries_) {
        q->close();
    }
    figures_.reset();
    Lbl_ResumoPainel->setText(
        QStringLiteral("Informe a empresa e clique em Localizar para ver o painel de bloqueios."));
    for (Panel& p : panels_) {
        if (p.chart != nullptr) {
            // Each chart view gets a fresh, empty chart; setChart deletes the chart it replaces.
            setChart(p.chart, newChart());
        }
        if (p.table != nullptr) {
            // clear() removes the items and header labels, and the zero counts remove the rows and
            // columns themselves.
            p.table->clear();
            p.table->setRowCount(0);
            p.table->setColumnCount(0);
        }
    }
    B_ExportarPainel->setEnabled(false);
    B_ImprimirPainel->setEnabled(false);
}

// Only searching and clearing are offered; every other command is refused.
bool HoldsOverviewTab::offers(Command command) const {
    return command == Command::Localizar || command == Command::LimparFiltros;
}

void HoldsOverviewTab::Ativada() {
    // A company value of 0 means none is chosen; in that case activation reads nothing.
    if (host_.company().value() != 0) {
        host_.B_LocalizarClick();
    }
}

void HoldsOverviewTab::Localizar() {
    if (host_.company().value() == 0) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Empresa!"));
        host_.company().focusCode();
        return;
    }
    Limpar();
    // The company is recorded here because print names it in the page header, and the company bar
    // may change after the reading.
    empresaLida_ = host_.company().value();
    const int ativaBloqueioDevolucao = host_.session().ativaBloqueioDevolucao;
    // Every statement is prepared with the same company and flag before any of them is read.
    for (int statement = 0; statement < HoldsOverview::kStatements; ++statement) {
        HoldsOverview::prepare(*queries_[std::size_t(statement)], statement, host_.company().value(),
                               ativaBloqueioDevolucao);
    }
    readFrom(0, ativaBloqueioDevolucao);
}

void HoldsOverviewTab::readFrom(int statement, int ativaBloqueioDevolucao) {
    // Each callback starts the next statement, so only one query reads at a time, and show runs
    // only after the last one has finished.
    search_->run(*queries_[std::size_t(statement)], [this, statement, ativaBloqueioDevolucao] {
        if (statement + 1 < HoldsOverview::kStatements) {
            readFrom(statement + 1, ativaBloqueioDevolucao);
            return;
        }
        // Only the first two queries feed fromRows.
        show(HoldsOverview::fromRows(*queries_[0], *queries_[1], ativaBloqueioDevolucao));
    });
}

void HoldsOverviewTab::show(const HoldsOverview& o) {
    // The copy serves later bar clicks, export and print, which all read figures_ instead of the
    // panels.
    figures_ = o;
    QString resumo = QStringLiteral("Posição em %1: %2 documentos bloqueados, %3 caixas retidas, %4")
                         .arg(ui::formatDate(o.hoje), countText(o.total.documentos),
                              countText(o.total.caixas), kilosText(o.total.peso));
    // Returns pending analysis get their own part of the summary only when fromRows has set them
    // apart.
    if (o.devolucoesAParte) {
        resumo += QStringLiteral("  |  Devoluções pendentes de análise: %1 documentos, %2 caixas retidas, %3")
                      .arg(countText(o.devolucoesPendentes.documentos),
                           countText(o.devolucoesPendentes.caixas), kilosText(o.devolucoesPendentes.peso));
    }
    Lbl_ResumoPainel->setText(resumo);

    // The tables are indexed by table id, like panels_; an id whose panel was never built, such as
    // Resumo, has a null table and is skipped.
    const std::vector<OverviewTable> tables = overviewTables(o);
    for (int t = 0; t < TableCount; ++t) {
        if (panels_[t].table != nullptr) {
            fillTable(panels_[t].table, tables[std::size_t(t)]);
        }
    }
    // The charts are built fresh on each show; setChart frees the ones they replace.
    const std::array<QChart*, 4> made = charts(o);
    for (std::size_t i = 0; i < made.size(); ++i) {
        setChart(panels_[kChartPanels[i]].chart, made[i]);
    }
    B_ExportarPainel->setEnabled(true);
    B_ImprimirPainel->setEnabled(true);
}

void HoldsOverviewTab::fillTable(QTableWidget* table, const OverviewTable& t) {
    table->clear();
    table->setColumnCount(int(t.colunas.size()));
    QStringList titulos;
    for (int c = 0; c < int(t.colunas.size()); ++c) {
        int largura = 0;
        for (const auto& linha : t.linhas) {
            largura =
                std::max(largura, table->fontMetrics().horizontalAdvance(linha[std::size_t(c)].display()));
        }
        // The widest displayed value, measured in the table font, sets the wrap width of the
        // title, and the header font measures the title itself.
        titulos << emLinhas(t.colunas[c], largura, table->horizontalHeader()->fontMetrics());
    }
    table->setHorizontalHeaderLabels(titulos);
    table->setRowCount(int(t.linhas.size()));
    for (int r = 0; r < int(t.linhas.size()); ++r) {
        for (int c = 0; c < int(t.linhas[std::size_t(r)].size()); ++c) {
            const OverviewCell& cell = t.linhas[std::size_t(r)][std::size_t(c)];
            auto* item = new QTableWidgetItem(cell.display());
            // The tooltip shows the whole text when a stretched column cuts a value short.
            item->setToolTip(item->text());
            // Every kind other than Text is right-aligned, so numbers and dates line up.
            if (cell.kind != OverviewCell::Kind::Text) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(r, c, item);
        }
    }
    // Text columns share what the numbers and the names leave, so those always show whole.
    for (int c = 0; c < table->columnCount(); ++c) {
        // A column stretches only when its first cell is text and its index is not in inteiras; in
        // an empty table every column sizes to its contents. In Mais antigos, inteiras holds
        // column 0, so Documento shows whole while Motivo / Setor takes the rest.
        const bool text = !t.linhas.empty() && !t.inteiras.contains(c) &&
                          t.linhas.front()[std::size_t(c)].kind == OverviewCell::Kind::Text;
        table->horizontalHeader()->setSectionResizeMode(
            c, text ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

void HoldsOverviewTab::setChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    // The view gives up the previous chart when a new one is set, so it is deleted here to avoid
    // leaking it.
    delete old;
}

// There is one bar per figure, in order, so a bar's index is the figure's index in the list that
// requestForReason or requestForSector reads. A unit of "kg" plots weight; any other unit plots
// boxes.
QChart* HoldsOverviewTab::barChart(const std::vector<HoldFigure>& figures, bool horizontal,
                                   const QString& unit, void (HoldsOverviewTab::*onClick)(int)) {
    QChart* chart = newChart();
    auto* set =
        new QBarSet(unit == QLatin1String("kg") ? QStringLiteral("Peso (kg)") : QStringLiteral("Caixas"));
    QStringList categories;
    double max = 0;
    for (const HoldFigure& f : figures) {
        const double value = unit == QLatin1String("kg") ? f.peso : double(f.caixas);
        *set << value;
        max = std::max(max, value);
        // A name longer than the limit keeps its first 25 characters plus an ellipsis; for
        // example, a 30-character reason shows as 26 characters, while a 26-character name shows
        // unchanged.
        categories << (f.descricao.size() > kRotuloMaximo
                           ? f.descricao.left(kRotuloMaximo - 1) + QChar(0x2026)
                           : f.descricao);
    }
    // Horizontal bars leave room on the left axis for the reason and sector names; the bucket
    // chart uses upright bars under short names.
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setTruncateLabels(false);
    QValueAxis* values = valueAxis(max, unit);
    // The category axis and the value axis swap sides with the orientation.
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(values);
    chart->legend()->hide();
    // Only the upright bucket chart titles its categories, using the value axis's smaller title
    // font.
    if (!horizontal) {
        categoryAxis->setTitleText(QStringLiteral("dias em bloqueio"));
        categoryAxis->setTitleFont(values->titleFont());
    }
    // The member pointer picks the handler, so each chart's bars call reasonClicked, sectorClicked
    // or bucketClicked with the bar index.
    ui::connectGuarded(set, &QBarSet::clicked, this, [this, onClick](int index) { (this->*onClick)(index); });
    // The whole name and the figures of a bar under the pointer: a long name is cut on the axis.
    connect(set, &QBarSet::hovered, this, [figures, unit](bool over, int index) {
        // Leaving a bar, or an index outside the figures, hides the tooltip.
        if (!over || index < 0 || index >= int(figures.size())) {
            QToolTip::hideText();
            return;
        }
        const HoldFigure& f = figures[std::size_t(index)];
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1\n%2 documentos, %3 caixas, %4")
                                               .arg(f.descricao, countText(f.documentos), countText(f.caixas),
                                                    kilosText(f.peso)));
    });
    return chart;
}

// Plots blocked and released document counts per week as two lines on a category axis labelled
// with each week's start date.
QChart* HoldsOverviewTab::weeklyChart(const HoldsOverview& o) {
    QChart* chart = newChart();
    // The legend names the unit: an axis title has too little room beside so short a chart.
    auto* bloqueados = new QLineSeries;
    bloqueados->setName(QStringLiteral("Documentos bloqueados"));
    auto* liberados = new QLineSeries;
    liberados->setName(QStringLiteral("Documentos liberados"));
    QStringList weeks;
    double max = 0;
    for (int i = 0; i < int(o.semanas.size()); ++i) {
        const WeekFigure& w = o.semanas[std::size_t(i)];
        // The x values 0 to n-1 match the positions of the week categories.
        bloqueados->append(i, double(w.bloqueados));
        liberados->append(i, double(w.liberados));
        // Both lines share one value axis, so its top comes from the larger of the two series.
        max = std::max({max, double(w.bloqueados), double(w.liberados)});
        weeks << w.inicio.toString(QStringLiteral("dd/MM"));
    }
    bloqueados->setPointsVisible(true);
    liberados->setPointsVisible(true);
    chart->addSeries(bloqueados);
    chart->addSeries(liberados);
    auto* axis = new QBarCategoryAxis;
    axis->append(weeks);
    axis->setTruncateLabels(false);
    // Upright, so that every week keeps its label, the first and the last too.
    axis->setLabelsAngle(-90);
    QValueAxis* values = valueAxis(max, QString());
    chart->addAxis(axis, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    for (QLineSeries* s : {bloqueados, liberados}) {
        s->attachAxis(axis);
        s->attachAxis(values);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    return chart;
}

// The order matches kChartPanels, which show and print use to place each chart.
std::array<QChart*, 4> HoldsOverviewTab::charts(const HoldsOverview& o) {
    // Short bucket names under the bars; the table beside them has the full ones.
    std::vector<HoldFigure> faixas(o.faixas.begin(), o.faixas.end());
    // There is one short name per bucket, in bucket order.
    const std::array<const char*, HoldsOverview::kFaixas> curtos = {"0 a 2", "3 a 7", "8 a 30", "mais de 30"};
    for (std::size_t f = 0; f < faixas.size(); ++f) {
        faixas[f].descricao = QString::fromUtf8(curtos[f]);
    }
    // Reasons and sectors are charted by weight; age buckets by boxes.
    return {barChart(o.motivos, true, QStringLiteral("kg"), &HoldsOverviewTab::reasonClicked),
            barChart(o.setores, true, QStringLiteral("kg"), &HoldsOverviewTab::sectorClicked),
            barChart(faixas, false, QStringLiteral("caixas"), &HoldsOverviewTab::bucketClicked),
            weeklyChart(o)};
}

namespace {

// The documents of one figure's code, as the documents tab's code box and description show it.
QString painel(const QString& barra, const HoldFigure& f) {
    return QStringLiteral(
               "Painel de Bloqueios, %1: %2 documentos com %3 caixas ainda retidas, %4. A grade "
               "abaixo soma todas as etiquetas desses documentos, também as já liberadas.")
        .arg(barra, countText(f.documentos), countText(f.caixas), kilosText(f.peso));
}

// The member pointers let one function fill either the reason pair or the sector pair of a request
// with the figure's code and description.
DocumentsRequest codeRequest(const HoldFigure& f, qint64 DocumentsRequest::*code,
                             QString DocumentsRequest::*text) {
    DocumentsRequest r;
    r.*code = f.codigo;
    r.*text = f.descricao;
    r.painel = painel(f.descricao, f);
    return r;
}

}  // namespace

// figures_ must hold figures; at() rejects an index outside the reasons.
DocumentsRequest HoldsOverviewTab::requestForReason(int index) const {
    return codeRequest(figures_->motivos.at(std::size_t(index)), &DocumentsRequest::motivo,
                       &DocumentsRequest::descricaoMotivo);
}

DocumentsRequest HoldsOverviewTab::requestForSector(int index) const {
    return codeRequest(figures_->setores.at(std::size_t(index)), &DocumentsRequest::setor,
                       &DocumentsRequest::descricaoSetor);
}

// An age bucket has no code, so its documents are selected by the blocking period that
// periodoFaixa gives for the bucket.
DocumentsRequest HoldsOverviewTab::requestForBucket(int bucket) const {
    const HoldsOverview::Periodo p = figures_->periodoFaixa(bucket);
    DocumentsRequest r;
    r.inicio = p.inicio;
    r.fim = p.fim;
    const HoldFigure& f = figures_->faixas.at(std::size_t(bucket));
    r.painel = painel(f.descricao, f);
    return r;
}

void HoldsOverviewTab::reasonClicked(int index) {
    emit documentsRequested(requestForReason(index));
}

void HoldsOverviewTab::sectorClicked(int index) {
    emit documentsRequested(requestForSector(index));
}

void HoldsOverviewTab::bucketClicked(int index) {
    // A bucket with no documents emits nothing; reason and sector clicks always emit.
    if (figures_->faixas.at(std::size_t(index)).documentos > 0) {
        emit documentsRequested(requestForBucket(index));
    }
}

}  // namespace qe::quality
