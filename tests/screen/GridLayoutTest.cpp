// Each user's arrangement of a grid, kept in the user's settings between openings of the screen.
#include "ScreenFixture.h"

#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridLayoutMemory.h"
#include "ui/grid/GridSortModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace qe::test {
namespace {

using ui::DataGrid;
using ui::GridLayout;
using ui::GridLayoutMemory;

class GridLayoutTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(settingsHome_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome_.path());
    }

    // The user closes the screen and opens it again.
    void reopen() {
        screen_->close();
        screen_.reset();
        TF_PesquisaGlobal5::setInstance(nullptr);
        search_.reset();
        db_->release();
        db_.reset();
        openScreen();
    }

    DataGrid* grid(const char* name) const { return control<DataGrid>(name); }
    static GridLayoutMemory* memory(DataGrid* grid) { return grid->findChild<GridLayoutMemory*>(); }

    // Captions of the shown columns, left to right.
    static QStringList shownFields(DataGrid* grid) {
        QStringList fields;
        const ui::GridHeader* header = grid->header();
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (!header->isSectionHidden(c))
                fields << grid->columns()[size_t(c)]->fieldName();
        }
        return fields;
    }

    // As a user: drags the right border of a column's header by dx pixels.
    static void dragBorder(DataGrid* grid, const QString& field, int dx) {
        ui::GridHeader* header = grid->header();
        const int c = grid->columnIndex(field);
        const QPoint from(header->sectionViewportPosition(c) + header->sectionSize(c) - 1,
                          header->height() / 2);
        const QPoint to = from + QPoint(dx, 0);
        QWidget* viewport = header->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    // As a user: the header menu of a column, and its item with that object name.
    static void chooseHeaderMenuItem(DataGrid* grid, const QString& field, const QString& item) {
        ui::GridHeader* header = grid->header();
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->objectName() == item) {
                    EXPECT_EQ(action->text(), QStringLiteral("Restaurar grade padrão"));
                    found = true;
                    menu->close();
                    action->trigger();
                    return;
                }
            }
            menu->close();
        });
        const int c = grid->columnIndex(field);
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(c) + 4, 4));
        EXPECT_TRUE(found) << item.toStdString();
    }

    QTemporaryDir settingsHome_;
};

TEST_F(GridLayoutTest, TheUsersArrangementComesBackAtTheNextOpeningAndTheDefaultIsOneMenuItemAway) {
    openScreen();
    DataGrid* labels = grid("cxGridLoteEntrada");
    const QStringList defaultFields = shownFields(labels);
    const int defaultWidth =
        labels->header()->sectionSize(labels->columnIndex(QStringLiteral("DESCRICAO_PRODUTO")));

    // Given a user who moves "Status" first, tries to move the check column away, hides "SIF",
    // widens the product's description, sorts by weight descending and groups by status
    ui::GridHeader* header = labels->header();
    header->moveSection(header->visualIndex(labels->columnIndex(QStringLiteral("STATUS"))), 0);
    header->moveSection(header->visualIndex(labels->columnIndex(QStringLiteral("SELECIONADO"))), 5);
    labels->column(QStringLiteral("SIF"))->setVisible(false);
    dragBorder(labels, QStringLiteral("DESCRICAO_PRODUTO"), 70);
    const int widened = header->sectionSize(labels->columnIndex(QStringLiteral("DESCRICAO_PRODUTO")));
    ASSERT_GT(widened, defaultWidth);
    labels->sortBy(QStringLiteral("PESO"), Qt::DescendingOrder);
    labels->groupBy(QStringLiteral("STATUS"));
    const QStringList arranged = shownFields(labels);
    EXPECT_EQ(arranged.mid(0, 2), (QStringList{"SELECIONADO", "STATUS"})) << "the check column stays first";
    EXPECT_FALSE(arranged.contains("SIF"));

    // When the screen is closed and opened again
    reopen();
    labels = grid("cxGridLoteEntrada");

    // Then the grid is as the user left it
    EXPECT_EQ(shownFields(labels), arranged);
    EXPECT_EQ(labels->header()->sectionSize(labels->columnIndex(QStringLiteral("DESCRICAO_PRODUTO"))),
              widened);
    EXPECT_EQ(labels->sortModel()->sortColumn(), labels->columnIndex(QStringLiteral("PESO")));
    EXPECT_EQ(labels->sortModel()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(labels->grouping(), QStringList{"STATUS"});
    // and another grid of the screen kept its own default
    EXPECT_EQ(memory(grid("Grid_DocumentosBloqueados"))->current(),
              memory(grid("Grid_DocumentosBloqueados"))->defaultLayout());

    // When the user restores the default from the header menu
    chooseHeaderMenuItem(labels, QStringLiteral("PESO"), QStringLiteral("RestoreLayout"));

    // Then the default is back, now and at the next opening
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(shownFields(labels), defaultFields);
        EXPECT_EQ(labels->header()->sectionSize(labels->columnIndex(QStringLiteral("DESCRICAO_PRODUTO"))),
                  defaultWidth);
        EXPECT_EQ(labels->sortModel()->sortColumn(), -1);
        EXPECT_TRUE(labels->grouping().isEmpty());
        reopen();
        labels = grid("cxGridLoteEntrada");
    }
    EXPECT_TRUE(
        QSettings(QSettings::IniFormat, QSettings::UserScope, "ControleQualidade", "ControleQualidade")
            .childGroups()
            .isEmpty());
}

TEST_F(GridLayoutTest, ALayoutSavedByAnOlderVersionIsAppliedAsFarAsItFits) {
    // Given a layout that names a column the grid no longer has, lacks "Quantidade Etiquetas" that
    // it has now, moves the key column the screen keeps hidden, sorts and groups by the vanished
    // column and carries a width no user gave
    GridLayout old;
    old.order = QStringList{"ID_BLOQUEIO_LOTE_ENTRADA",
                            "DOCUMENTO_ANTIGO",
                            "PESO_ETIQUETAS",
                            "CODIGO_SETOR",
                            "DESCRICAO_SETOR",
                            "CODIGO_MOTIVO_BLOQUEIO",
                            "DESCRICAO_MOTIVO",
                            "NUMERO_DOCUMENTO",
                            "DATA_BLOQUEIO",
                            "USUARIO_BLOQUEIO",
                            "OBSERVACAO"};
    old.hidden = QStringList{"DESCRICAO_SETOR", "DOCUMENTO_ANTIGO"};
    old.widths = {{"PESO_ETIQUETAS", 150}, {"DOCUMENTO_ANTIGO", 90}, {"CODIGO_SETOR", 1000000}};
    old.sortField = "DOCUMENTO_ANTIGO";
    old.grouping = QStringList{"DOCUMENTO_ANTIGO", "CODIGO_MOTIVO_BLOQUEIO"};
    GridLayoutMemory::write("Grades/TF_BloqueioProducao/Grid_DocumentosBloqueados", old);

    // When the screen opens
    openScreen();
    DataGrid* documents = grid("Grid_DocumentosBloqueados");

    // Then what still fits is applied and the rest keeps its default
    EXPECT_EQ(shownFields(documents),
              (QStringList{"SELECIONADO", "PESO_ETIQUETAS", "CODIGO_SETOR", "CODIGO_MOTIVO_BLOQUEIO",
                           "DESCRICAO_MOTIVO", "NUMERO_DOCUMENTO", "QTDE_ETIQUETAS", "DATA_BLOQUEIO",
                           "USUARIO_BLOQUEIO", "OBSERVACAO"}))
        << "the new column after its neighbour, the vanished one gone";
    const ui::GridHeader* header = documents->header();
    EXPECT_TRUE(header->isSectionHidden(documents->columnIndex("ID_BLOQUEIO_LOTE_ENTRADA")));
    EXPECT_EQ(header->visualIndex(documents->columnIndex("ID_BLOQUEIO_LOTE_ENTRADA")), 1);
    // (the grid fits its columns to its width, so the widths are the columns' own)
    EXPECT_EQ(documents->column("PESO_ETIQUETAS")->width(), 150);
    EXPECT_EQ(documents->column("CODIGO_SETOR")->width(), 0);
    EXPECT_EQ(documents->sortModel()->sortColumn(), -1);
    EXPECT_EQ(documents->grouping(), QStringList{"CODIGO_MOTIVO_BLOQUEIO"});
}

}  // namespace
}  // namespace qe::test
