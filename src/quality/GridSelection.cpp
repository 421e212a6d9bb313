/*
 * Keeps the marks of one grid in the SELECIONADO column of its query and shows the quantity and
 * weight sums of the marked rows in two labels. Bulk commands either walk the grid's displayed
 * rows after expanding every group, or walk every record of the query. They write the marks inside
 * a `GridUpdateScope` and then set the totals, either by summing inline or through
 * `AtualizarTotaisSelecao`. Each column is found through `coluna`, which throws when the query
 * lacks a field. The constructor ties the query's closing to zeroing the labels.
 */
#include "quality/GridSelection.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "ui/NumberFormat.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/ExportacaoGrid.h"

#include <QLabel>
#include <QPointer>

namespace qe::quality {

const QString GridSelection::kColunaSelecao = QStringLiteral("SELECIONADO");
const QString GridSelection::kFormatoQuantidade = QStringLiteral("###,###,##0.00");
const QString GridSelection::kFormatoPeso = QStringLiteral("###,###,##0.000");

GridSelection::GridSelection(ui::DataGrid& grid, Query& query, const QString& keyField,
                             const QString& quantityField, const QString& weightField, QLabel& quantityLabel,
                             QLabel& weightLabel)
    : grid_(grid),
      query_(query),
      keyField_(keyField),
      quantityField_(quantityField),
      weightField_(weightField),
      quantityLabel_(quantityLabel),
      weightLabel_(weightLabel) {
    // Shows formatted zeros from the start, before the query has ever opened.
    ZerarTotais();
    // A closed query has no marks left to count. Bound to the labels, not to this object, so
    // the connection ends with them.
    QPointer<QLabel> weightText(&weightLabel);
    // The connection ends only with the quantity label. The weight label may be destroyed first,
    // so it is reached through a QPointer and skipped once gone.
    QObject::connect(&query, &Query::closed, &quantityLabel, [quantityText = &quantityLabel, weightText] {
        quantityText->setText(ui::formatNumber(0, kFormatoQuantidade));
        if (weightText)
            weightText->setText(ui::formatNumber(0, kFormatoPeso));
    });
}

// `fieldIndex` gives a negative index for an unknown field, which becomes an Error naming that
// field.
int GridSelection::coluna(const QString& fieldName) const {
    const int column = query_.fieldIndex(fieldName);
    if (column < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado.").arg(fieldName));
    return column;
}

double GridSelection::numero(int row, int column) const {
    return query_.isNull(row, column) ? 0 : query_.value(row, column).toDouble();
}

// Only a value of exactly 1 counts as marked.
bool GridSelection::marcado(int row, int checkColumn) const {
    return numero(row, checkColumn) == 1;
}

// Moving the current row first makes the grid's cursor follow the walk as each mark is written.
void GridSelection::gravarMarca(int row, int checkColumn, int marca) {
    grid_.setCurrentRow(row);
    query_.setValue(row, checkColumn, Variant::int32(marca));
}

// The duplicate check compares against the last counted marked row only; unmarked rows in between
// do not reset it. For marked rows with keys 7, 7, 9, 7, the second row is skipped and the last is
// counted again. For keys 7 (marked), 7 (unmarked), 7 (marked), the third row is skipped.
void GridSelection::AtualizarTotaisSelecao() {
    if (!query_.active()) {
        ZerarTotais();
        return;
    }
    const int check = coluna(kColunaSelecao);
    // An empty key field gives -1, which turns off the duplicate check.
    const int key = keyField_.isEmpty() ? -1 : coluna(keyField_);
    const int quantity = coluna(quantityField_);
    const int weight = coluna(weightField_);
    double totalQuantidade = 0;
    double totalPeso = 0;
    qint64 ultimaChave = 0;
    for (int row : grid_.displayedRows()) {
        if (!marcado(row, check))
            continue;
        if (key >= 0) {
            const qint64 chave = static_cast<qint64>(numero(row, key));
            // The same key twice in a row is one item shown on two lines (e.g. two history rows).
            if (chave == ultimaChave)
                continue;
            ultimaChave = chave;
        }
        totalQuantidade += numero(row, quantity);
        totalPeso += numero(row, weight);
    }
    DefinirTotais(totalQuantidade, totalPeso);
}

// 1 marks every row; any other value unmarks.
void GridSelection::MarcarTodosGrade(int marcar) {
    Marcar(marcar == 1 ? SelecionarTodos : DesmarcarTodos);
}

void GridSelection::Marcar(Modo modo) {
    if (!query_.active())
        return;
    const int check = coluna(kColunaSelecao);
    // Expanding first puts rows inside collapsed groups among the displayed rows.
    grid_.expandAll();
    {
        ui::GridUpdateScope scope(grid_);
        // The rows are taken before any mark changes, so the walk sees one fixed set.
        for (int row : grid_.displayedRows()) {
            switch (modo) {
                case SelecionarTodos:
                    gravarMarca(row, check, 1);
                    break;
                case DesmarcarTodos:
                    gravarMarca(row, check, 0);
                    break;
                case Inverter:
                    gravarMarca(row, check, numero(row, check) != 0 ? 0 : 1);
                    break;
            }
        }
    }
    // Runs after the update scope has closed, so the totals read the marks just written.
    AtualizarTotaisSelecao();
}

// Sums inline instead of calling `AtualizarTotaisSelecao`, so rows with the same key are each
// counted.
void GridSelection::InverterSelecaoGrade() {
    if (!query_.active())
        return;
    const int check = coluna(kColunaSelecao);
    const int quantity = coluna(quantityField_);
    const int weight = coluna(weightField_);
    grid_.expandAll();
    double totalQuantidade = 0;
    double totalPeso = 0;
    {
        ui::GridUpdateScope scope(grid_);
        for (int row : grid_.displayedRows()) {
            // A mark of 0 or NULL becomes 1 and is counted.
            const bool passaMarcado = numero(row, check) == 0;
            gravarMarca(row, check, passaMarcado ? 1 : 0);
            if (passaMarcado) {
                totalQuantidade += numero(row, quantity);
                totalPeso += numero(row, weight);
            }
        }
    }
    DefinirTotais(totalQuantidade, totalPeso);
}

// Walks record indexes 0 to `recordCount() - 1` of the query itself, without expanding groups or
// moving the grid's current row for each row.
void GridSelection::InverterSelecaoConsulta() {
    if (!query_.active())
        return;
    const int check = coluna(kColunaSelecao);
    const int quantity = coluna(quantityField_);
    const int weight = coluna(weightField_);
    double totalQuantidade = 0;
    double totalPeso = 0;
    {
        ui::GridUpdateScope scope(grid_);
        for (int row = 0; row < query_.recordCount(); ++row) {
            const bool passaMarcado = !marcado(row, check);
            query_.setValue(row, check, Variant::int32(passaMarcado ? 1 : 0));
            if (passaMarcado) {
                totalQuantidade += numero(row, quantity);
                totalPeso += numero(row, weight);
            }
        }
        query_.first();
    }
    DefinirTotais(totalQuantidade, totalPeso);
}

// An inactive query gives an empty list.
std::vector<int> GridSelection::LinhasMarcadas(Linhas linhas) const {
    std::vector<int> marcadas;
    if (!query_.active())
        return marcadas;
    const int check = coluna(kColunaSelecao);
    const auto add = [&](int row) {
        if (marcado(row, check))
            marcadas.push_back(row);
    };
    if (linhas == Exibidas) {
        for (int row : grid_.displayedRows())
            add(row);
    } else {
        for (int row = 0; row < query_.recordCount(); ++row)
            add(row);
    }
    return marcadas;
}

// Counts every marked displayed row, with no key check, so it can exceed the rows behind the
// totals.
int GridSelection::ContarSelecionados() const {
    return int(LinhasMarcadas(Exibidas).size());
}

void GridSelection::DefinirTotais(double quantidade, double peso) {
    quantityLabel_.setText(ui::formatNumber(quantidade, kFormatoQuantidade));
    weightLabel_.setText(ui::formatNumber(peso, kFormatoPeso));
}

void GridSelection::ZerarTotais() {
    DefinirTotais(0, 0);
}

// The check column is hidden only while exporting. It is shown again both after success and when
// the export throws, and the exception is rethrown.
void GridSelection::Exportar() {
    if (!query_.active() || query_.isEmpty())
        return;
    grid_.setColumnVisible(kColunaSelecao, false);
    try {
        ExportarGrid(grid_);
    } catch (...) {
        grid_.setColumnVisible(kColunaSelecao, true);
        throw;
    }
    grid_.setColumnVisible(kColunaSelecao, true);
}

}  // namespace qe::quality
