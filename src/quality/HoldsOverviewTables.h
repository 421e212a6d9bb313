#pragma once

#include "quality/search/HoldsOverview.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace qe::quality {

// One cell of an overview table: a text, a code (digit for digit, ungrouped), a whole number,
// kilos, days with one decimal, or a date.
struct OverviewCell {
    enum class Kind { Text, Code, Integer, Kilos, Days, Date };
    Kind kind = Kind::Text;
    QVariant value;

    QString display() const;      // as the screen and the printed page show it
    QString excelFormat() const;  // "" for texts
};

// The figures of the overview as tables, each the same on the screen, in the workbook (one sheet
// each) and on the printed page.
struct OverviewTable {
    QString titulo;
    QStringList colunas;
    std::vector<std::vector<OverviewCell>> linhas;
    // Text columns that name something (a document number): shown whole, never cut to make room.
    QList<int> inteiras;
};

enum OverviewTableId { Resumo, PorMotivo, PorSetor, PorFaixa, MaisAntigos, Semanas, Liberacoes, TableCount };

std::vector<OverviewTable> overviewTables(const HoldsOverview& o);

}  // namespace qe::quality
