#include "GridFixture.h"

#include "support/ui/ShownWhole.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridView.h"
#include "ui/grid/MemoPopup.h"

#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace qe::test {
namespace {

// 2,000 rows, each wide value on one row only: a long document code, a weight far above the
// others, a production date with a time, a running text far longer than the rest.
const QString kWide = QStringLiteral(R"(
    SELECT 0 AS selecionado, g AS id,
           CASE WHEN g = 1234 THEN 'RNC-2026/000123456' ELSE 'RNC-' || g END AS documento,
           CAST(CASE WHEN g = 1500 THEN 987654.321 ELSE g / 8.0 END AS numeric(12,3)) AS peso,
           timestamp '2026-01-01' + g * interval '1 day'
             + CASE WHEN g = 1777 THEN interval '8 hours 5 minutes' ELSE interval '0' END AS data_producao,
           CASE WHEN g = 3 THEN repeat('Picanha Bovina Resfriada ', 8) ELSE 'Picanha' END AS observacao
      FROM generate_series(1, 2000) g ORDER BY g)");

class ColumnFitTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid_->addColumn(QStringLiteral("SELECIONADO"))->setCheckColumn();
        for (auto [field, caption] : {std::pair{"ID", "Código"},
                                      {"DOCUMENTO", "Documento"},
                                      {"PESO", "Peso"},
                                      {"DATA_PRODUCAO", "Data Produção"},
                                      {"OBSERVACAO", "Observação"}}) {
            grid_->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption))->setReadOnly(true);
        }
        grid_->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.000"));
        grid_->addFooterSummary(
            {QStringLiteral("PESO"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
        grid_->setFooterVisible(true);
        grid_->setQuery(query_.get());
    }

    void showAndOpen(int width) {
        grid_->resize(width, 400);
        grid_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid_.get()));
        openSql(kWide);
        QApplication::processEvents();
    }

    int col(const char* field) const { return grid_->columnIndex(QString::fromLatin1(field)); }
    int width(const char* field) const { return grid_->header()->sectionSize(col(field)); }
    QStringList cut(const char* field) const {
        return cutTexts(*grid_->view(), col(field), columnTexts(*grid_->view(), col(field)),
                        cellTextMargin(*grid_->view()));
    }
    // Numbers, codes and dates whole, captions too, and the weight total whole in its footer.
    void expectKeyValuesWhole() const {
        for (const char* field : {"ID", "DOCUMENTO", "PESO", "DATA_PRODUCAO"}) {
            SCOPED_TRACE(field);
            EXPECT_EQ(cut(field), QStringList());
            EXPECT_GE(width(field), grid_->header()->sectionSizeHint(col(field)));
        }
        EXPECT_EQ(cutTexts(*grid_->view(), col("PESO"), {grid_->footerText(0)}, 6), QStringList());
    }
    int sumOfWidths() const {
        int sum = 0;
        for (int c = 0; c < grid_->header()->count(); ++c)
            sum += grid_->header()->isSectionHidden(c) ? 0 : grid_->header()->sectionSize(c);
        return sum;
    }
    QString longText() const { return query_->text(2, query_->fieldIndex(QStringLiteral("OBSERVACAO"))); }
};

TEST_F(ColumnFitTest, EachColumnTakesTheWidthOfItsContent) {
    showAndOpen(900);
    // Each wide value sits on one row of 2,000, the date's time on one row too.
    expectKeyValuesWhole();
    EXPECT_TRUE(
        columnTexts(*grid_->view(), col("DATA_PRODUCAO")).contains(QStringLiteral("13/11/2030 08:05:00")));
    // The check column is as narrow as its box; a running text stops short of its longest value.
    const int box = grid_->view()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    EXPECT_LE(width("SELECIONADO"), box + 2 * cellTextMargin(*grid_->view()) + 8);
    EXPECT_LT(width("OBSERVACAO"), grid_->view()->fontMetrics().horizontalAdvance(longText()));
    EXPECT_GE(width("OBSERVACAO"), grid_->header()->sectionSizeHint(col("OBSERVACAO")));
}

TEST_F(ColumnFitTest, AnElidedTextShowsWholeInItsTooltip) {
    showAndOpen(900);
    auto tipAt = [&](int row) {
        const QModelIndex index = grid_->view()->model()->index(row, col("OBSERVACAO"));
        const QPoint pos = grid_->view()->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, pos, grid_->view()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid_->view()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString());  // "Picanha" shows whole: no tooltip
    EXPECT_EQ(tipAt(2), longText());
    QToolTip::hideText();
}

TEST_F(ColumnFitTest, FittedToTheGridTextsGiveWayFirstThenTheGridScrolls) {
    grid_->setColumnsAutoWidth(true);
    struct Case {
        int gridWidth;
        bool scrolls;
    };
    for (const Case c : {Case{1400, false}, Case{420, true}}) {
        SCOPED_TRACE(c.gridWidth);
        showAndOpen(c.gridWidth);
        expectKeyValuesWhole();
        const int viewport = grid_->view()->viewport()->width();
        if (c.scrolls) {
            EXPECT_GT(sumOfWidths(), viewport);
            EXPECT_GT(grid_->view()->horizontalScrollBar()->maximum(), 0);
        } else {
            EXPECT_EQ(sumOfWidths(), viewport);
        }
        EXPECT_LT(width("OBSERVACAO"), grid_->view()->fontMetrics().horizontalAdvance(longText()));
    }
}

TEST_F(ColumnFitTest, AUserWidthStaysUntilTheColumnIsFittedAgain) {
    showAndOpen(900);
    ui::GridHeader* header = grid_->header();
    // Given two columns narrowed by hand
    header->resizeSection(col("PESO"), 40);
    header->resizeSection(col("DATA_PRODUCAO"), 40);
    // When the query opens again, they keep the user's widths
    openSql(kWide);
    EXPECT_EQ(width("PESO"), 40);
    EXPECT_EQ(width("DATA_PRODUCAO"), 40);
    // When the user double-clicks the weight's right border, that column fits its content
    const QPoint border(header->sectionViewportPosition(col("PESO")) + width("PESO") - 1,
                        header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
    EXPECT_EQ(cut("PESO"), QStringList());
    EXPECT_EQ(width("DATA_PRODUCAO"), 40);
    // Fitting every column leaves nothing cut
    grid_->columnFitter()->fitAll();
    expectKeyValuesWhole();
}

TEST_F(ColumnFitTest, TheFooterFollowsAHorizontalScroll) {
    showAndOpen(320);
    QScrollBar* bar = grid_->view()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* footer = grid_->findChild<QWidget*>(QStringLiteral("GridFooter"));
    ASSERT_NE(footer, nullptr);
    // What the screen shows of the footer after scrolling is the footer painted anew.
    bar->setValue(bar->maximum() / 2);
    QTest::qWait(50);
    const QRect area(footer->mapTo(grid_.get(), QPoint()), footer->size());
    const QImage onScreen = grid_->screen()
                                ->grabWindow(grid_->winId(), area.x(), area.y(), area.width(), area.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage painted = footer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, painted);
}

// A document list as the hold screens show it: a code, a short description, a count under a long
// caption and a long observation.
class CaptionWrapTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        for (auto [field, caption] : {std::pair{"SETOR", "Setor"},
                                      {"DESCRICAO_SETOR", "Descrição Setor"},
                                      {"QUANTIDADE", "Quantidade Etiquetas"},
                                      {"OBSERVACAO", "Observação"}}) {
            grid_->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption))->setReadOnly(true);
        }
        grid_->setColumnsAutoWidth(true);
        grid_->setQuery(query_.get());
        grid_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid_.get()));
        openSql(QStringLiteral(R"(
            SELECT 10 + g AS setor, 'Garantia da Qualidade' AS descricao_setor, g % 9 AS quantidade,
                   repeat('Temperatura acima do limite na câmara ', 4) AS observacao
              FROM generate_series(1, 50) g ORDER BY g)"));
    }
    int col(const char* field) const { return grid_->columnIndex(QString::fromLatin1(field)); }
    QStringList cut(const char* field) const {
        return cutTexts(*grid_->view(), col(field), columnTexts(*grid_->view(), col(field)),
                        cellTextMargin(*grid_->view()));
    }
    void layOut(int gridWidth) {
        grid_->resize(gridWidth, 300);
        QApplication::processEvents();
    }
};

TEST_F(CaptionWrapTest, ShortOfRoomCaptionsWrapThenTheLongestTextGivesWay) {
    ui::GridHeader* header = grid_->header();
    ui::ColumnFitter* fitter = grid_->columnFitter();
    const int quantity = col("QUANTIDADE");
    layOut(600);
    const int frame = grid_->width() - grid_->view()->viewport()->width();
    int whole = frame + 20;
    for (int c = 0; c < header->count(); ++c)
        whole += header->isSectionHidden(c) ? 0 : fitter->contentWidth(c);
    // Room for everything but the observation whole, once the count's caption wraps.
    const int tight = fitter->contentWidth(col("SETOR")) + fitter->contentWidth(col("DESCRICAO_SETOR")) +
                      header->wrappedSectionSizeHint(quantity) + header->filterButtonWidth(quantity) + 160 +
                      frame;

    layOut(whole);
    ASSERT_FALSE(header->wrapsCaption(quantity));
    const int oneLineHeight = header->height();

    layOut(tight);
    EXPECT_TRUE(header->wrapsCaption(quantity));
    EXPECT_GE(header->sectionSize(quantity),
              header->wrappedSectionSizeHint(quantity) + header->filterButtonWidth(quantity));
    EXPECT_GE(header->height(), oneLineHeight + grid_->fontMetrics().lineSpacing() - 1);
    EXPECT_EQ(cut("DESCRICAO_SETOR"), QStringList());
    EXPECT_EQ(cut("SETOR"), QStringList());
    EXPECT_EQ(cut("QUANTIDADE"), QStringList());
    EXPECT_NE(cut("OBSERVACAO"), QStringList());
    EXPECT_EQ(grid_->view()->horizontalScrollBar()->maximum(), 0);

    // With room again the caption goes back to one line, and so does the header.
    layOut(whole);
    EXPECT_FALSE(header->wrapsCaption(quantity));
    EXPECT_EQ(header->height(), oneLineHeight);
}

TEST(ColumnFitterLifetime, AViewDestroyedBeforeItsFitterIsNotCalledWhileItGoes) {
    // Given a fitter that outlives its view, as in a grid or the search dialog, where the view is the
    // owner's older child
    QWidget owner;
    auto* view = new QTableView(&owner);
    QStandardItemModel model(3, 2);
    view->setModel(&model);
    QPointer<ui::ColumnFitter> fitter(new ui::ColumnFitter(
        view, view->horizontalHeader(), [](int) { return ui::FitColumn{}; }, &owner));
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // When the view goes first: its viewport still gets events once the view is only a QWidget,
    // which the sanitizer build reports as a call into the wrong type
    delete view;

    // Then the fitter stays, and is let go with its owner
    EXPECT_FALSE(fitter.isNull());
}

TEST(MemoPopupPlacement, StaysInsideTheScreen) {
    const QRect screen(0, 0, 1366, 768);
    const QSize size(300, 190);
    struct Case {
        QRect cell;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{100, 100, 80, 20}, {100, 120}},    // below the cell
        {{1300, 100, 80, 20}, {1066, 120}},  // shifted left at the right edge
        {{100, 700, 80, 20}, {100, 510}},    // above the cell at the bottom
        {{1300, 700, 80, 20}, {1066, 510}},  // both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.x());
        const QRect placed = ui::MemoPopup::placement(size, c.cell, screen);
        EXPECT_EQ(placed, QRect(c.topLeft, size));
        EXPECT_TRUE(screen.contains(placed));
    }
}

}  // namespace
}  // namespace qe::test
