// Sorting, filtering and grouping read each column once into ranks; these cases check the ranks
// against what the user expects and that edits refresh exactly the edited column.
#include "GridFixture.h"

#include "data/Errors.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridGroupModel.h"

#include <QCollator>

namespace qe::test {
namespace {

using ui::ColumnFilter;
using ui::GridSummary;
using Op = ColumnFilter::Operator;
using Ids = std::vector<int>;

class GridKeysTest : public GridFixture {
protected:
    void addColumns() {
        grid_->addColumn(QStringLiteral("SELECIONADO"))->setCheckColumn();
        for (const char* field : {"ID", "STATUS", "PESO", "QTDE", "DATA_PRODUCAO", "OBSERVACAO"})
            grid_->addColumn(QString::fromLatin1(field), QString::fromLatin1(field));
        grid_->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.000"));
        grid_->setQuery(query_.get());
    }

    // Texts of a one-column statement, as the grid orders them ascending.
    QStringList sortedTexts(const QStringList& texts) {
        QStringList rows;
        for (const QString& t : texts)
            rows << (t.isNull() ? QStringLiteral("(NULL)")
                                : QStringLiteral("('") + QString(t).replace(u'\'', QStringLiteral("''")) +
                                      QStringLiteral("')"));
        if (!grid_->column(QStringLiteral("NOME"))) {
            grid_->addColumn(QStringLiteral("NOME"));
            grid_->setQuery(query_.get());
        }
        openSql(QStringLiteral("SELECT nome FROM (VALUES ") + rows.join(u',') + QStringLiteral(") v(nome)"));
        grid_->sortBy(QStringLiteral("NOME"));
        // NULL and "" both read blank

        QStringList out;
        for (int row : grid_->displayedRows())
            out << query_->text(row, 0);
        return out;
    }
};

TEST_F(GridKeysTest, TextsSortAsABrazilianReaderExpects) {
    struct Case {
        const char* what;
        QStringList texts;
        QStringList expected;
    };
    const Case cases[] = {
        // Letters, digits and spaces only: ordered without the collator, so checked against it too
        {"plain",
         {QStringLiteral("obs 2"), QStringLiteral("OBS 3"), QStringLiteral("Obs 1"), QStringLiteral("obs 10"),
          QStringLiteral("obs 1"), QStringLiteral("ab"), QStringLiteral("a b"), QStringLiteral("9")},
         {QStringLiteral("9"), QStringLiteral("a b"), QStringLiteral("ab"), QStringLiteral("obs 1"),
          QStringLiteral("Obs 1"), QStringLiteral("obs 10"), QStringLiteral("obs 2"),
          QStringLiteral("OBS 3")}},
        // Accents and case do not move a word away from its letters; blanks come first
        {"accented",
         {QStringLiteral("Zé"), QStringLiteral("ábaco"), QString(), QStringLiteral("Abacate"),
          QStringLiteral("Ângela"), QStringLiteral("abacaxi"), QStringLiteral("Bruno"), QStringLiteral("")},
         {QString(), QString(), QStringLiteral("Abacate"), QStringLiteral("abacaxi"), QStringLiteral("ábaco"),
          QStringLiteral("Ângela"), QStringLiteral("Bruno"), QStringLiteral("Zé")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sortedTexts(c.texts), c.expected);
        QStringList collated = c.expected;
        QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        std::stable_sort(collated.begin(), collated.end(),
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        EXPECT_EQ(collated, c.expected);
    }
}

TEST_F(GridKeysTest, SortsPutBlanksFirstAndKeepTheOrderOfEqualKeys) {
    addColumns();
    query_->open();
    struct Case {
        const char* field;
        Qt::SortOrder order;
        Ids ids;
    };
    const Case cases[] = {
        {"PESO", Qt::AscendingOrder, {4, 3, 2, 5, 6, 1}},   // NULL first
        {"PESO", Qt::DescendingOrder, {1, 6, 5, 2, 3, 4}},  // NULL last
        {"QTDE", Qt::AscendingOrder, {1, 3, 5, 2, 6, 4}},   // ties in source order
        {"QTDE", Qt::DescendingOrder, {4, 2, 6, 1, 3, 5}},  // ties still in source order
        {"DATA_PRODUCAO", Qt::AscendingOrder, {4, 3, 1, 2, 6, 5}},
        {"STATUS", Qt::AscendingOrder, {2, 5, 1, 3, 6, 4}},  // "expedida" among the capitals
        {"OBSERVACAO", Qt::DescendingOrder, {6, 5, 4, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.order == Qt::AscendingOrder ? " asc" : " desc"));
        grid_->sortBy(QString::fromLatin1(c.field), c.order);
        EXPECT_EQ(displayedIds(), c.ids);
    }
}

TEST_F(GridKeysTest, FiltersOnNumbersDatesAndTexts) {
    addColumns();
    query_->open();
    struct Case {
        const char* field;
        ColumnFilter filter;
        Ids ids;
    };
    const Case cases[] = {
        {"PESO", ColumnFilter::condition(Op::Greater, QStringLiteral("20")), {1, 6}},
        {"PESO", ColumnFilter::condition(Op::LessOrEqual, QStringLiteral("10,25")), {2, 3}},
        {"PESO", ColumnFilter::condition(Op::Blank, {}), {4}},
        {"PESO", ColumnFilter::valueList({QStringLiteral("0,500"), QStringLiteral("100,000")}), {3, 6}},
        {"PESO", ColumnFilter::condition(Op::Contains, QStringLiteral(".234")), {1}},
        {"DATA_PRODUCAO",
         ColumnFilter::condition(Op::GreaterOrEqual, QStringLiteral("03/01/2026")),
         {2, 5, 6}},
        {"DATA_PRODUCAO", ColumnFilter::valueList({QStringLiteral("03/01/2026 08:30:00")}), {2}},
        {"STATUS", ColumnFilter::valueList({QStringLiteral("expedida")}), {5}},
        {"STATUS", ColumnFilter::condition(Op::BeginsWith, QStringLiteral("PROD")), {1, 3, 6}},
        {"OBSERVACAO", ColumnFilter::condition(Op::NotBlank, {}), {1, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        grid_->setColumnFilter(QString::fromLatin1(c.field), c.filter);
        EXPECT_EQ(displayedIds(), c.ids);
        grid_->clearFilters();
    }
    // The value lists come from the distinct values, in the column's order
    EXPECT_EQ(grid_->filterValues(QStringLiteral("PESO")),
              QStringList({QStringLiteral("0,500"), QStringLiteral("10,250"), QStringLiteral("20,000"),
                           QStringLiteral("100,000"), QStringLiteral("1.234,500")}));
    EXPECT_EQ(grid_->filterValues(QStringLiteral("STATUS")),
              QStringList({QStringLiteral("Bloqueada"), QStringLiteral("expedida"),
                           QStringLiteral("Produzida"), QStringLiteral("Vendida")}));
    // A format changed after the first use shows in the value list at once
    grid_->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.0"));
    EXPECT_EQ(grid_->filterValues(QStringLiteral("PESO")).first(), QStringLiteral("0,5"));
}

TEST_F(GridKeysTest, AnEditRefreshesOnlyTheEditedColumn) {
    addColumns();
    query_->open();
    ui::GridColumnsModel* columns = grid_->columnsModel();
    const int check = grid_->columnIndex(QStringLiteral("SELECIONADO"));
    const ui::ColumnKeys* status = &columns->keys(grid_->columnIndex(QStringLiteral("STATUS")));
    grid_->setColumnFilter(QStringLiteral("SELECIONADO"), ColumnFilter::valueList({QStringLiteral("1")}));
    ASSERT_EQ(displayedIds(), Ids({3}));

    // When the user checks row 1 and unchecks row 3 of the check column
    grid_->clearFilters();
    ASSERT_TRUE(columns->setData(columns->index(0, check), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(columns->setData(columns->index(2, check), Qt::Unchecked, Qt::CheckStateRole));

    // Then filters and sorts on it see the new values, and the other columns kept their keys
    grid_->setColumnFilter(QStringLiteral("SELECIONADO"), ColumnFilter::valueList({QStringLiteral("1")}));
    EXPECT_EQ(displayedIds(), Ids({1}));
    grid_->clearFilters();
    grid_->sortBy(QStringLiteral("SELECIONADO"), Qt::DescendingOrder);
    EXPECT_EQ(displayedIds(), Ids({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(&columns->keys(grid_->columnIndex(QStringLiteral("STATUS"))), status);

    // And an edit of a filtered text column refilters on its new value
    grid_->setColumnFilter(QStringLiteral("STATUS"), ColumnFilter::valueList({QStringLiteral("Vendida")}));
    query_->setValue(0, query_->fieldIndex(QStringLiteral("STATUS")),
                     Variant::text(QStringLiteral("Vendida")));
    EXPECT_EQ(displayedIds(), Ids({1, 4}));
}

TEST_F(GridKeysTest, GroupFootersFollowASort) {
    addColumns();
    grid_->addGroupSummary({QStringLiteral("PESO"), GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    query_->open();
    grid_->sortBy(QStringLiteral("PESO"), Qt::DescendingOrder);
    grid_->groupBy(QStringLiteral("STATUS"));
    ui::GridGroupModel* model = grid_->groupModel();

    // Groups in collation order, rows inside by weight, each footer over its own rows
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(displayedIds(), Ids({2, 5, 1, 6, 3, 4}));
    const int peso = grid_->columnIndex(QStringLiteral("PESO"));
    const QStringList expected[] = {{QStringLiteral("STATUS : Bloqueada"), QStringLiteral("10,250")},
                                    {QStringLiteral("STATUS : expedida"), QStringLiteral("20,000")},
                                    {QStringLiteral("STATUS : Produzida"), QStringLiteral("1.335,000")},
                                    {QStringLiteral("STATUS : Vendida"), QStringLiteral("0,000")}};
    for (int g = 0; g < 4; ++g) {
        const QModelIndex group = model->index(g, 0);
        const QModelIndex footer = model->index(model->rowCount(group) - 1, peso, group);
        EXPECT_EQ(QStringList({group.data().toString(), footer.data().toString()}), expected[g]);
    }
    // Sorting again reorders inside the groups and refreshes nothing else
    grid_->sortBy(QStringLiteral("PESO"), Qt::AscendingOrder);
    EXPECT_EQ(displayedIds(), Ids({2, 5, 3, 6, 1, 4}));
    const QModelIndex produzida = model->index(2, 0);
    EXPECT_EQ(model->index(3, peso, produzida).data().toString(), QStringLiteral("1.335,000"));
}

TEST_F(GridKeysTest, QueryHandsOutStoredValuesOfUneditedCells) {
    query_->open();
    const int peso = query_->fieldIndex(QStringLiteral("PESO"));
    double d = 0;
    EXPECT_TRUE(query_->storedNumber(0, peso, d));
    EXPECT_EQ(d, 1234.5);
    EXPECT_FALSE(query_->storedNumber(3, peso, d));  // NULL
    query_->setValue(0, peso, Variant::real(1));
    EXPECT_FALSE(query_->storedNumber(0, peso, d));  // edited: read through value()
    EXPECT_THROW(query_->storedNumber(6, peso, d), Error);
}

}  // namespace
}  // namespace qe::test
