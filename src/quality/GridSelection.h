#pragma once

#include <QString>

#include <vector>

class QLabel;

namespace qe {
class Query;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::quality {

// The marks of one of the screen's grids (labels, lock documents, return locks) and the two
// totals of the marked rows shown beside it. The marks live in the grid's query only (the check
// column SELECIONADO, 1 marked, 0 not); they never reach the database.
class GridSelection {
public:
    // Bulk modes of the lock-document and return-lock grids.
    enum Modo { SelecionarTodos = 0, DesmarcarTodos = 1, Inverter = 2 };

    static const QString kColunaSelecao;      // "SELECIONADO"
    static const QString kFormatoQuantidade;  // "###,###,##0.00"
    static const QString kFormatoPeso;        // "###,###,##0.000"

    // keyField: rows following a counted row of the same key are not counted again (empty: every
    // marked row counts);
    // quantityField / weightField: the columns summed into the two labels.
    GridSelection(ui::DataGrid& grid, Query& query, const QString& keyField, const QString& quantityField,
                  const QString& weightField, QLabel& quantityLabel, QLabel& weightLabel);

    ui::DataGrid& grid() const { return grid_; }
    Query& query() const { return query_; }

    // Totals of the marked displayed rows, a marked row right after a counted row of the same
    // key counted once. Run after a mark was clicked.
    void AtualizarTotaisSelecao();

    // Every displayed row (all groups expanded first) made current and marked (1) or unmarked (0);
    // then the totals.
    void MarcarTodosGrade(int marcar);
    // Every displayed row inverted; the totals count every row now marked, repeated keys included.
    void InverterSelecaoGrade();
    // The lock-document and return-lock commands: mode 0 marks, 1 unmarks, 2 inverts every
    // displayed row; then the totals.
    void Marcar(Modo modo);

    // Every row of the result inverted, also those a column filter hides; the totals count every
    // row now marked; the first row becomes current.
    void InverterSelecaoConsulta();

    enum Linhas { Exibidas, Todas };
    // The marked rows among the displayed ones or among every row of the result, in order.
    std::vector<int> LinhasMarcadas(Linhas linhas) const;
    // Rows marked among the displayed ones.
    int ContarSelecionados() const;
    // The query's column of a field; a missing one is an error.
    int coluna(const QString& fieldName) const;

    // Shows the totals as given (for commands that compute them elsewhere, e.g. grid footers).
    void DefinirTotais(double quantidade, double peso);
    // Both totals zero; done by itself whenever the query closes.
    void ZerarTotais();

    // Exports the grid without its check column; nothing when the query has no rows.
    void Exportar();

private:
    // A cell as a number; NULL reads 0.
    double numero(int row, int column) const;
    bool marcado(int row, int checkColumn) const;
    // Makes the row current and writes its mark (a cached edit, posted at once).
    void gravarMarca(int row, int checkColumn, int marca);

    ui::DataGrid& grid_;
    Query& query_;
    QString keyField_;
    QString quantityField_;
    QString weightField_;
    QLabel& quantityLabel_;
    QLabel& weightLabel_;
};

}  // namespace qe::quality
