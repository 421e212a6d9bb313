#include "GridFixture.h"
#include "support/ScopedTimeZone.h"
#include "support/ui/ModalDriver.h"

#include "ui/Messages.h"
#include "ui/grid/ColumnChooser.h"
#include "ui/grid/ColumnFilterPopup.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridGroupModel.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridLocalizer.h"
#include "ui/grid/GridSortModel.h"
#include "ui/grid/GridView.h"
#include "ui/grid/GroupByPanel.h"
#include "ui/grid/QueryTableModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace qe::test {
namespace {

using ui::ColumnFilter;
using ui::GridSummary;
using Op = ColumnFilter::Operator;
using Ids = std::vector<int>;

class DataGridTest : public GridFixture {
protected:
    // The label grid's shape: a check column, read-only columns, a memo, a hidden one.
    void addLabelColumns() {
        grid_->addColumn(QStringLiteral("SELECIONADO"))->setCheckColumn();
        for (auto [field, caption] : {std::pair{"ID", "Código"},
                                      {"STATUS", "Status"},
                                      {"PESO", "Peso"},
                                      {"QTDE", "Quantidade"},
                                      {"DATA_PRODUCAO", "Data Produção"}}) {
            grid_->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption))->setReadOnly(true);
        }
        grid_->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.000"));
        grid_->addColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"))
            ->setMemoPopup({300, 190});
        grid_->addColumn(QStringLiteral("OCULTO"))->setVisible(false);
        grid_->setQuery(query_.get());
    }

    // Opens the filter of a column, as its header button does, and gives its list of choices.
    QListWidget* openFilter(const char* field) {
        grid_->showColumnFilter(grid_->columnIndex(QString::fromLatin1(field)));
        auto* popup = qobject_cast<ui::ColumnFilterPopup*>(QApplication::activePopupWidget());
        return popup ? popup->findChild<QListWidget*>(QStringLiteral("FilterValues")) : nullptr;
    }
    static void click(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
};

// The exit check of a code box as the screens have it: leaving the box for another control of its
// window checks the code; a window or a popup taking the focus does not.
class CodeBoxExit : public QObject {
public:
    CodeBoxExit(QLineEdit* box, std::function<void()> check) : QObject(box), check_(std::move(check)) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                check_();
        }
        return false;
    }

private:
    std::function<void()> check_;
};

TEST_F(DataGridTest, QueryModelReadsRowsInPlaceWithBrazilianTexts) {
    // Given the plain table model over the query, with a display format on PESO
    ui::QueryTableModel model(query_.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    query_->open();
    query_->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral(",0.000"));

    ASSERT_EQ(model.rowCount(), 6);
    ASSERT_EQ(model.columnCount(), 8);
    const int peso = query_->fieldIndex(QStringLiteral("PESO"));
    const int data = query_->fieldIndex(QStringLiteral("DATA_PRODUCAO"));
    EXPECT_EQ(model.headerData(peso, Qt::Horizontal).toString().toUpper(), QStringLiteral("PESO"));
    // Then display texts follow the Brazilian conventions and edit values keep their types
    EXPECT_EQ(model.index(0, peso).data().toString(), QStringLiteral("1.234,500"));
    EXPECT_EQ(model.index(3, peso).data().toString(), QString());
    EXPECT_FALSE(model.index(3, peso).data(Qt::EditRole).isValid());
    EXPECT_DOUBLE_EQ(model.index(1, peso).data(Qt::EditRole).toDouble(), 10.25);
    EXPECT_EQ(model.index(0, data).data().toString(), QStringLiteral("02/01/2026"));
    EXPECT_EQ(model.index(1, data).data().toString(), QStringLiteral("03/01/2026 08:30:00"));
    EXPECT_EQ(model.index(1, data).data(Qt::EditRole).toDateTime(),
              QDateTime(QDate(2026, 1, 3), QTime(8, 30)));

    // When a value changes in memory the view hears of it; closing empties the model
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    query_->setValue(2, 0, Variant::int32(0));
    EXPECT_EQ(changed.count(), 1);
    query_->close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataGridTest, CheckColumnPostsAtOnceAndSignalsTheRow) {
    addLabelColumns();
    query_->open();
    ui::GridColumn* check = grid_->column(QStringLiteral("SELECIONADO"));
    QSignalSpy edited(check, &ui::GridColumn::editValueChanged);
    ui::GridGroupModel* model = grid_->groupModel();

    // Given row 3 marked by the query, rows read as checked / unchecked
    EXPECT_EQ(model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

    // When the user checks row 1, the value is in the query at once and the row is signalled
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(query_->text(0, 0), QStringLiteral("1"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 0);
    EXPECT_EQ(query_->recNo(), 0);
    ASSERT_TRUE(model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(query_->text(2, 0), QStringLiteral("0"));
    EXPECT_EQ(query_->recNo(), 2) << "the row marked is the current row";

    // And read-only columns refuse edits
    EXPECT_FALSE(model->setData(model->index(0, 3), 5.0, Qt::EditRole));
}

// The column chooser lists every column by a name the user reads, and shows its whole title.
TEST_F(DataGridTest, ColumnChooserNamesEveryColumnAndShowsItsTitleWhole) {
    addLabelColumns();
    query_->open();
    ui::ColumnChooser chooser(grid_->columns());
    const auto* list = chooser.findChild<QListWidget*>(QStringLiteral("ColumnList"));
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) {
        listed << list->item(i)->text();
    }
    // The check column by what it does, no raw field name, the grid's own untitled column left out.
    EXPECT_EQ(listed, (QStringList{"Seleção", "Código", "Status", "Peso", "Quantidade", "Data Produção",
                                   "Observação"}));
    EXPECT_GE(chooser.width(), chooser.fontMetrics().horizontalAdvance(chooser.windowTitle()) + 100);
}

TEST_F(DataGridTest, FootersSumAndCountWithTheirFormats) {
    addLabelColumns();
    const int peso =
        grid_->addFooterSummary({QStringLiteral("PESO"), GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    const int qtde =
        grid_->addFooterSummary({QStringLiteral("QTDE"), GridSummary::Kind::Count, QStringLiteral(",0")});
    const int total =
        grid_->addFooterSummary({QStringLiteral("QTDE"), GridSummary::Kind::Sum, QStringLiteral("Total:,0")});
    // The same format on two summaries of two columns
    const int ids =
        grid_->addFooterSummary({QStringLiteral("ID"), GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    grid_->setFooterVisible(true);
    query_->open();

    EXPECT_EQ(grid_->footerText(peso), QStringLiteral("1.365,250"));
    EXPECT_EQ(grid_->footerText(qtde), QStringLiteral("6"));
    EXPECT_EQ(grid_->footerText(total), QStringLiteral("Total:10"));
    EXPECT_EQ(grid_->footerText(ids), QStringLiteral("21,000"));

    // When a filter leaves two rows, the footers follow the displayed rows
    grid_->setColumnFilter(QStringLiteral("STATUS"), ColumnFilter::valueList({QStringLiteral("Produzida")}));
    EXPECT_EQ(grid_->footerText(peso), QStringLiteral("1.335,000"));
    EXPECT_EQ(grid_->footerText(qtde), QStringLiteral("3"));

    // And an edit of a summed value reaches the footer
    query_->setValue(0, query_->fieldIndex(QStringLiteral("PESO")), Variant::real(1000));
    EXPECT_EQ(grid_->footerText(peso), QStringLiteral("1.100,500"));
}

TEST_F(DataGridTest, FiltersLeaveTheDisplayedRows) {
    addLabelColumns();
    query_->open();
    struct Case {
        const char* name;
        const char* field;
        ColumnFilter filter;
        Ids expected;
    };
    ColumnFilter orFilter;
    orFilter.allConditions = false;
    orFilter.conditions = {{Op::Less, QStringLiteral("1")}, {Op::Greater, QStringLiteral("1.000")}};
    const Case cases[] = {
        {"value list",
         "STATUS",
         ColumnFilter::valueList({QStringLiteral("Produzida"), QStringLiteral("Vendida")}),
         {1, 3, 4, 6}},
        {"value list of formatted numbers", "PESO", ColumnFilter::valueList({QStringLiteral("10,250")}), {2}},
        {"blank cells", "PESO", ColumnFilter::valueList({QString()}), {4}},
        {"number greater than", "PESO", ColumnFilter::condition(Op::Greater, QStringLiteral("20")), {1, 6}},
        {"number between, or", "PESO", orFilter, {1, 3}},
        {"text contains, any case",
         "STATUS",
         ColumnFilter::condition(Op::Contains, QStringLiteral("DA")),
         {1, 2, 3, 4, 5, 6}},
        {"text begins with", "STATUS", ColumnFilter::condition(Op::BeginsWith, QStringLiteral("exp")), {5}},
        {"date from",
         "DATA_PRODUCAO",
         ColumnFilter::condition(Op::GreaterOrEqual, QStringLiteral("03/01/2026")),
         {2, 5, 6}},
        {"not blank", "DATA_PRODUCAO", ColumnFilter::condition(Op::NotBlank, {}), {1, 2, 3, 5, 6}},
    };
    for (const Case& c : cases) {
        grid_->setColumnFilter(QString::fromLatin1(c.field), c.filter);
        EXPECT_TRUE(grid_->hasColumnFilter()) << c.name;
        EXPECT_EQ(displayedIds(), c.expected) << c.name;
        grid_->clearFilters();
        EXPECT_FALSE(grid_->hasColumnFilter()) << c.name;
        EXPECT_EQ(grid_->displayedRowCount(), 6) << c.name;
    }
}

TEST_F(DataGridTest, DateFiltersCompareWallClockTimesInBrazilsZone) {
    // Given a workstation in Brazil's zone, where summer time began by skipping 00:00-01:00 of
    // 04/11/2018, and production times around that hour
    const ScopedTimeZone zone("America/Sao_Paulo");
    grid_->addColumn(QStringLiteral("DATA_PRODUCAO"));
    grid_->setQuery(query_.get());
    openSql(QStringLiteral(R"(
            SELECT CAST(d AS timestamp(0)) data_producao FROM (VALUES ('2018-11-03 23:59:59'),
            ('2018-11-04 00:00:00'), ('2018-11-04 00:30:00'), ('2018-11-04 01:00:00')) v(d))"));
    const struct {
        Op op;
        const char* operand;
        Ids expected;
    } cases[] = {
        {Op::Equal, "04/11/2018", {2}},
        {Op::GreaterOrEqual, "04/11/2018", {2, 3, 4}},
        {Op::Less, "04/11/2018 00:30:00", {1, 2}},
        {Op::Equal, "04/11/2018 00:30", {3}},
        {Op::Greater, "03/11/2018 23:59:59", {2, 3, 4}},
    };
    // Then each filter leaves the rows whose shown date and time meet it
    for (const auto& c : cases) {
        grid_->setColumnFilter(QStringLiteral("DATA_PRODUCAO"),
                               ColumnFilter::condition(c.op, QString::fromLatin1(c.operand)));
        EXPECT_EQ(displayedIds(), c.expected) << c.operand;
        grid_->clearFilters();
    }
}

TEST_F(DataGridTest, FilterListsOfferValuesOfTheOtherFiltersRows) {
    addLabelColumns();
    query_->open();
    EXPECT_EQ(grid_->filterValues(QStringLiteral("PESO")),
              QStringList({QStringLiteral("0,500"), QStringLiteral("10,250"), QStringLiteral("20,000"),
                           QStringLiteral("100,000"), QStringLiteral("1.234,500")}));
    // Filters of two columns combine; each column's list ignores its own filter
    grid_->setColumnFilter(QStringLiteral("STATUS"), ColumnFilter::valueList({QStringLiteral("Produzida")}));
    grid_->setColumnFilter(QStringLiteral("PESO"), ColumnFilter::condition(Op::Less, QStringLiteral("200")));
    EXPECT_EQ(displayedIds(), Ids({3, 6}));
    EXPECT_TRUE(grid_->isColumnFiltered(QStringLiteral("PESO")));
    EXPECT_FALSE(grid_->isColumnFiltered(QStringLiteral("ID")));
    EXPECT_EQ(grid_->filterValues(QStringLiteral("PESO")),
              QStringList({QStringLiteral("0,500"), QStringLiteral("100,000"), QStringLiteral("1.234,500")}));
    // Filters survive a new search
    query_->close();
    query_->open();
    EXPECT_EQ(displayedIds(), Ids({3, 6}));
}

TEST_F(DataGridTest, SortingByAHeaderOrdersByValue) {
    addLabelColumns();
    query_->open();
    struct Case {
        const char* field;
        Qt::SortOrder order;
        Ids expected;
    };
    const Case cases[] = {
        {"PESO", Qt::AscendingOrder, {4, 3, 2, 5, 6, 1}},  // blank first, then by value (not by text)
        {"PESO", Qt::DescendingOrder, {1, 6, 5, 2, 3, 4}},
        {"STATUS", Qt::AscendingOrder, {2, 5, 1, 3, 6, 4}},  // case-insensitive, stable
        {"DATA_PRODUCAO", Qt::AscendingOrder, {4, 3, 1, 2, 6, 5}},
    };
    for (const Case& c : cases) {
        grid_->sortBy(QString::fromLatin1(c.field), c.order);
        EXPECT_EQ(displayedIds(), c.expected) << c.field;
    }
    // A click on a header sorts, a second click reverses
    grid_->clearSorting();
    const int qtde = grid_->columnIndex(QStringLiteral("QTDE"));
    emit grid_->header()->sectionClicked(qtde);
    EXPECT_EQ(displayedIds(), Ids({1, 3, 5, 2, 6, 4}));
    emit grid_->header()->sectionClicked(qtde);
    EXPECT_EQ(displayedIds(), Ids({4, 2, 6, 1, 3, 5}));
}

TEST_F(DataGridTest, GroupsWithFootersAndExpandAll) {
    addLabelColumns();
    grid_->addGroupSummary({QStringLiteral("PESO"), GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    grid_->addGroupSummary({QStringLiteral("QTDE"), GridSummary::Kind::Count, QStringLiteral(",0")});
    query_->open();
    grid_->groupBy(QStringLiteral("STATUS"));
    ui::GridGroupModel* model = grid_->groupModel();

    // Then one node per status, in order, each closed by a footer row with its summaries
    ASSERT_EQ(model->rowCount(), 4);
    const QModelIndex produzida = model->index(2, 0);
    EXPECT_EQ(produzida.data().toString(), QStringLiteral("Status : Produzida"));
    EXPECT_EQ(model->rowCount(produzida), 4);
    const QModelIndex footer = model->index(3, 0, produzida);
    EXPECT_EQ(model->kind(footer), ui::GridGroupModel::NodeKind::GroupFooter);
    EXPECT_EQ(footer.siblingAtColumn(grid_->columnIndex(QStringLiteral("PESO"))).data().toString(),
              QStringLiteral("1.335,000"));
    EXPECT_EQ(footer.siblingAtColumn(grid_->columnIndex(QStringLiteral("QTDE"))).data().toString(),
              QStringLiteral("3"));
    EXPECT_EQ(model->index(0, 0, produzida).data(ui::GridGroupModel::SourceRowRole).toInt(), 0);
    EXPECT_EQ(displayedIds(), Ids({2, 5, 1, 3, 6, 4}));

    // A second level nests inside the first
    grid_->groupBy(QStringLiteral("QTDE"));
    EXPECT_EQ(grid_->grouping(), QStringList({QStringLiteral("STATUS"), QStringLiteral("QTDE")}));
    const QModelIndex produzida2 = model->index(2, 0);
    EXPECT_EQ(model->rowCount(produzida2), 3);  // qtde 1, qtde 2, footer
    EXPECT_EQ(model->index(0, 0, produzida2).data().toString(), QStringLiteral("Quantidade : 1"));

    // Expand all opens every group; collapse closes them
    grid_->expandAll();
    grid_->addFooterSummary({QStringLiteral("PESO"), GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    grid_->setFooterVisible(true);
    grid_->show();
    EXPECT_FALSE(grid_->grab().isNull());  // group rows, group footers and the footer paint
    EXPECT_TRUE(grid_->view()->isExpanded(produzida2));
    EXPECT_TRUE(grid_->view()->isExpanded(model->index(0, 0, produzida2)));
    grid_->collapseAll();
    EXPECT_FALSE(grid_->view()->isExpanded(produzida2));

    // Ungrouping from the panel goes back to a flat list
    emit grid_->groupPanel()->levelRemoved(grid_->columnIndex(QStringLiteral("QTDE")));
    emit grid_->groupPanel()->levelRemoved(grid_->columnIndex(QStringLiteral("STATUS")));
    EXPECT_TRUE(grid_->grouping().isEmpty());
    EXPECT_EQ(model->rowCount(), 6);

    // A column dropped on the panel groups by it
    emit grid_->groupPanel()->columnDropped(grid_->columnIndex(QStringLiteral("STATUS")));
    EXPECT_EQ(grid_->grouping(), QStringList({QStringLiteral("STATUS")}));
}

TEST_F(DataGridTest, CurrentRowFollowsTheQueryCursorBothWays) {
    addLabelColumns();
    int scrolls = 0;
    query_->afterScroll = [&](Query&) { ++scrolls; };
    query_->open();
    EXPECT_EQ(grid_->currentRow(), 0);

    // Selecting a grid row moves the cursor (the screen's afterScroll runs)
    grid_->sortBy(QStringLiteral("PESO"), Qt::DescendingOrder);
    const int before = scrolls;
    grid_->view()->setCurrentIndex(grid_->groupModel()->index(1, 2));
    EXPECT_EQ(query_->recNo(), 5);
    EXPECT_EQ(scrolls, before + 1);

    // Moving the cursor selects the grid row, also inside a group
    grid_->groupBy(QStringLiteral("STATUS"));
    query_->moveTo(3);
    EXPECT_EQ(grid_->currentRow(), 3);
    EXPECT_TRUE(grid_->view()->isExpanded(grid_->view()->currentIndex().parent()));
}

TEST_F(DataGridTest, HiddenColumnsCopyAndDoubleClick) {
    addLabelColumns();
    query_->open();
    QSignalSpy doubleClicked(grid_.get(), &ui::DataGrid::rowDoubleClicked);
    EXPECT_TRUE(grid_->view()->isColumnHidden(grid_->columnIndex(QStringLiteral("OCULTO"))));
    grid_->setColumnVisible(QStringLiteral("QTDE"), false);
    EXPECT_TRUE(grid_->view()->isColumnHidden(grid_->columnIndex(QStringLiteral("QTDE"))));

    grid_->setCurrentRow(1);
    EXPECT_EQ(grid_->selectionText(), QStringLiteral("0\t2\tBloqueada\t10,250\t03/01/2026 08:30:00\t"));
    grid_->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), grid_->selectionText());

    emit grid_->view()->doubleClicked(grid_->groupModel()->index(1, 2));
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).toInt(), 1);
}

TEST_F(DataGridTest, LocalizerSwitchesTheGridTexts) {
    addLabelColumns();
    ui::GridLocalizer& localizer = ui::GridLocalizer::instance();
    EXPECT_EQ(grid_->groupPanel()->promptText(),
              QStringLiteral("Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("; grid texts\n[Português]\nGroupByPrompt=Arraste aqui\n"
                              "[Español]\nGroupByPrompt=Arrastre aquí\nFilterBarPrefix=Filtro activo:\n")
                   .toUtf8());
    file.close();

    // Language 1 of the file's list, counted from 0, as the data module selects it
    ASSERT_TRUE(localizer.loadFile(path));
    EXPECT_EQ(localizer.languages(), QStringList({QStringLiteral("Português"), QStringLiteral("Español")}));
    localizer.selectLanguage(1);
    localizer.setActive(true);
    EXPECT_EQ(grid_->groupPanel()->promptText(), QStringLiteral("Arrastre aquí"));
    // A key the language lacks keeps the built-in text
    EXPECT_EQ(localizer.text(ui::GridLocalizer::Text::SortAscending), QStringLiteral("Ordenar crescente"));

    localizer.setActive(false);
    EXPECT_EQ(grid_->groupPanel()->promptText(),
              QStringLiteral("Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"));
    EXPECT_FALSE(localizer.loadFile(dir.filePath(QStringLiteral("absent.ini"))));
}

TEST_F(DataGridTest, FilterPopupChoicesReachTheGrid) {
    addLabelColumns();
    query_->open();
    struct Case {
        const char* name;
        std::function<void(QListWidget*)> choose;
        Ids shown;
    };
    // The rows of the list: (Todos), (Personalizado...), (Vazios), (Não vazios), then the values.
    const Case cases[] = {
        {"blanks", [](QListWidget* list) { click(list, 2); }, {4}},
        {"non blanks", [](QListWidget* list) { click(list, 3); }, {1, 2, 3, 5, 6}},
        {"all", [](QListWidget* list) { click(list, 0); }, {1, 2, 3, 4, 5, 6}},
        {"values ticked, then OK",
         [](QListWidget* list) {
             for (int row = 4; row < list->count(); ++row) {
                 if (list->item(row)->text() != QStringLiteral("1.234,500"))
                     list->item(row)->setCheckState(Qt::Unchecked);
             }
             for (QAbstractButton* button : list->parentWidget()->findChildren<QAbstractButton*>()) {
                 if (button->text() == QStringLiteral("OK"))
                     button->click();
             }
         },
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid_->setColumnFilter(QStringLiteral("PESO"),
                               ColumnFilter::condition(Op::Greater, QStringLiteral("50")));
        QListWidget* list = openFilter("PESO");
        ASSERT_NE(list, nullptr);
        QPointer<QWidget> popup = list->window();
        c.choose(list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }));
        EXPECT_EQ(displayedIds(), c.shown);
    }
}

TEST_F(DataGridTest, CustomFilterAfterACodeBoxWarningOutlivesItsPopup) {
    // Given the grid beside a code box whose exit check refuses the code typed, the box focused
    addLabelColumns();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* code = new QLineEdit(&window);
    code->setObjectName(QStringLiteral("edtProduto"));
    layout->addWidget(code);
    layout->addWidget(grid_.get());
    const auto giveGridBack = qScopeGuard([this] { grid_->setParent(nullptr); });
    new CodeBoxExit(code, [code] {
        if (code->text() == QStringLiteral("999999"))
            ui::warning(QStringLiteral("Produto não cadastrado."));
    });
    window.resize(900, 500);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    query_->open();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("999999"));

    // When the user opens the status filter and clicks "Personalizado...": the click takes the
    // focus from the box, whose warning closes the popup; the user answers OK, then writes a
    // second condition in the custom filter and presses Enter
    QListWidget* list = openFilter("STATUS");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->item(1)->text(), QStringLiteral("(Personalizado...)"));
    QPointer<QWidget> popup = list->window();
    ModalDriver warning;
    QString warned;
    warning.queue([&warned](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        warned = box->text();
        box->buttons().constFirst()->click();
    });
    ModalDriver custom;
    custom.queue(
        [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("Value1"))->setText(QStringLiteral("Produzida"));
            auto* second = dialog->findChild<QComboBox*>(QStringLiteral("Operator2"));
            second->setCurrentIndex(second->findText(QStringLiteral("é igual a")));
            for (auto* join : dialog->findChildren<QRadioButton*>()) {
                if (join->text() == QStringLiteral("Ou"))
                    join->setChecked(true);
            }
            auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("Value2"));
            QTest::keyClicks(value, QStringLiteral("abc"));
            QTest::keyClick(value, Qt::Key_Return);
        },
        QStringLiteral("CustomFilterDialog"));
    click(list, 1);

    // Then the warning was the box's, the popup is gone and the grid shows what the dialog asked
    ASSERT_TRUE(QTest::qWaitFor([&] { return custom.ran(); }));
    EXPECT_TRUE(warning.ran());
    EXPECT_EQ(warned, QStringLiteral("Produto não cadastrado."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return displayedIds() == Ids{1, 3, 6}; }));
    EXPECT_EQ(displayedIds(), (Ids{1, 3, 6}));
}

}  // namespace
}  // namespace qe::test
