#pragma once

#include <QString>

#include <functional>

namespace qe {
class SpreadsheetWriter;

namespace ui {
class DataGrid;
}

// Asks where to export a grid: the save dialog "Exportar dados do grid" (.xlsx or .xls), then
// "Arquivo já existe. Deseja substituí-lo?" for an existing file. "" when cancelled or answered No.
QString EscolherArquivoExportacao();

// Exports every displayed row of the grid (every group expanded, hidden columns left out) to the
// file the user chooses: ".xls" legacy workbook, ".xlsx" Office Open XML (extension in any case);
// any other extension throws qe::Error("Extensão de arquivo não suportada!"). The header row holds
// the captions; numbers, dates and texts keep their native cell kinds; group rows carry the group's
// caption and value, group footers and the grid's footer their summaries. A .xls past its 65,536
// rows continues on further sheets, each starting with the header row. An export that takes longer
// than half a second shows its progress with "Cancelar"; the file is written beside the chosen one
// and takes its place only when whole, so a cancel (a silent abort) or a failure leaves nothing
// behind. Ends with "Exportação do grid concluída.".
void ExportarGrid(ui::DataGrid& grid);

// Told the rows written so far, now and then; false stops the writing with a silent abort.
using ExportProgress = std::function<bool(int rows)>;

// Writes the grid as ExportarGrid does, as a table that starts on a new sheet of the writer.
void EscreverGrid(ui::DataGrid& grid, SpreadsheetWriter& writer, const QString& sheetName,
                  const ExportProgress& progress = {});

namespace ui {
// A grid display format (",0.000", "###,###,##0.00", "Total:,0") as an Excel number format.
QString excelNumberFormat(const QString& displayFormat);
}  // namespace ui

}  // namespace qe
