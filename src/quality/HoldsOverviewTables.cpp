/*
 * Turns a HoldsOverview into tables of typed cells, the one form that the panel grids, the
 * workbook and the printed pages all read. Each OverviewCell keeps a kind and a value; display
 * gives its screen and print text and excelFormat its spreadsheet number format, both chosen by
 * kind. overviewTables returns one table per id in a vector indexed by the id, and the figure
 * tables share the trailing Documentos, Caixas and Peso (kg) columns.
 */
#include "quality/HoldsOverviewTables.h"

#include "ui/DateFormat.h"
#include "ui/NumberFormat.h"

namespace qe::quality {

namespace {

// The kind chosen here decides a cell's text, its alignment in the grid, how it is exported and
// its print column kind.
OverviewCell text(const QString& t) {
    return {OverviewCell::Kind::Text, t};
}
OverviewCell code(qint64 n) {
    return {OverviewCell::Kind::Code, n};
}
OverviewCell integer(qint64 n) {
    return {OverviewCell::Kind::Integer, n};
}
OverviewCell kilos(double kg) {
    return {OverviewCell::Kind::Kilos, kg};
}
OverviewCell days(double d) {
    return {OverviewCell::Kind::Days, d};
}
OverviewCell date(const QDate& d) {
    return {OverviewCell::Kind::Date, d};
}

const QStringList kColunasFigura = {QStringLiteral("Documentos"), QStringLiteral("Caixas"),
                                    QStringLiteral("Peso (kg)")};

// The three figure values go after the leading cells, so each row lines up with the table's key
// columns plus kColunasFigura.
std::vector<OverviewCell> figureRow(const HoldFigure& f, std::vector<OverviewCell> first) {
    first.push_back(integer(f.documentos));
    first.push_back(integer(f.caixas));
    first.push_back(kilos(f.peso));
    return first;
}

// The key captions must match the leading cells: two (code and description) when withCode is set,
// otherwise one (description).
OverviewTable figures(const QString& titulo, const QStringList& chave, const std::vector<HoldFigure>& fs,
                      bool withCode) {
    OverviewTable t{titulo, chave + kColunasFigura, {}};
    for (const HoldFigure& f : fs) {
        t.linhas.push_back(withCode ? figureRow(f, {code(f.codigo), text(f.descricao)})
                                    : figureRow(f, {text(f.descricao)}));
    }
    return t;
}

}  // namespace

QString OverviewCell::display() const {
    switch (kind) {
        case Kind::Text:
            return value.toString();
        case Kind::Code:
            // Codes show bare digits with no grouping, unlike Integer cells.
            return QString::number(value.toLongLong());
        case Kind::Integer:
            return ui::formatNumber(value.toDouble(), QStringLiteral(",0"));
        case Kind::Kilos:
            return ui::formatNumber(value.toDouble(), QStringLiteral(",0.000"));
        case Kind::Days:
            return ui::formatNumber(value.toDouble(), QStringLiteral(",0.0"));
        case Kind::Date:
            return ui::formatDate(value.toDate());
    }
    return {};
}

QString OverviewCell::excelFormat() const {
    switch (kind) {
        case Kind::Text:
            return {};
        case Kind::Code:
            // The format "0" keeps codes free of thousands separators in the sheet.
            return QStringLiteral("0");
        case Kind::Integer:
            return QStringLiteral("#,##0");
        case Kind::Kilos:
            return QStringLiteral("#,##0.000");
        case Kind::Days:
            return QStringLiteral("#,##0.0");
        case Kind::Date:
            return QStringLiteral("dd/mm/yyyy");
    }
    return {};
}

std::vector<OverviewTable> overviewTables(const HoldsOverview& o) {
    // Sizing the vector to TableCount makes every id a valid index; an id not filled below stays
    // an empty table.
    std::vector<OverviewTable> tables(TableCount);

    OverviewTable& resumo = tables[Resumo];
    resumo = {QStringLiteral("Resumo"),
              QStringList{QStringLiteral("Em bloqueio em %1").arg(ui::formatDate(o.hoje))} + kColunasFigura,
              {}};
    resumo.linhas.push_back(figureRow(o.total, {text(QStringLiteral("Documentos bloqueados"))}));
    // The second summary row appears only when returns are set apart, matching the summary line on
    // screen.
    if (o.devolucoesAParte) {
        resumo.linhas.push_back(
            figureRow(o.devolucoesPendentes, {text(QStringLiteral("Devoluções pendentes de análise"))}));
    }

    const QStringList codigoDescricao = {QStringLiteral("Código"), QStringLiteral("Descrição")};
    tables[PorMotivo] = figures(QStringLiteral("Por motivo"), codigoDescricao, o.motivos, true);
    tables[PorSetor] = figures(QStringLiteral("Por setor"), codigoDescricao, o.setores, true);
    tables[PorFaixa] = figures(QStringLiteral("Tempo em bloqueio"), {QStringLiteral("Dias em bloqueio")},
                               {o.faixas.begin(), o.faixas.end()}, false);

    OverviewTable& antigos = tables[MaisAntigos];
    // The fourth member is inteiras: column 0, Documento, is kept whole, so fillTable sizes it to
    // its contents instead of stretching it.
    antigos = {
        QStringLiteral("Mais antigos"),
        {QStringLiteral("Documento"), QStringLiteral("Motivo / Setor"), QStringLiteral("Data Bloqueio"),
         QStringLiteral("Dias"), QStringLiteral("Caixas"), QStringLiteral("Peso (kg)")},
        {},
        {0}};
    for (const OldDocument& d : o.maisAntigos) {
        // Only the date part of dataBloqueio is kept, so the column shows and exports as a plain
        // date.
        antigos.linhas.push_back({text(d.numero), text(d.motivoSetor), date(d.dataBloqueio.date()),
                                  integer(d.dias), integer(d.caixas), kilos(d.peso)});
    }

    OverviewTable& semanas = tables[Semanas];
    semanas = {QStringLiteral("Tendência semanal"),
               {QStringLiteral("Semana"), QStringLiteral("Bloqueados"), QStringLiteral("Peso bloqueado (kg)"),
                QStringLiteral("Liberados"), QStringLiteral("Peso liberado (kg)")},
               {}};
    for (const WeekFigure& w : o.semanas) {
        semanas.linhas.push_back({date(w.inicio), integer(w.bloqueados), kilos(w.pesoBloqueado),
                                  integer(w.liberados), kilos(w.pesoLiberado)});
    }

    OverviewTable& liberacoes = tables[Liberacoes];
    liberacoes = {QStringLiteral("Liberação por motivo"),
                  {QStringLiteral("Código"), QStringLiteral("Motivo"), QStringLiteral("Liberados"),
                   QStringLiteral("Mediana (dias)")},
                  {}};
    // One row per reason, with its release count and the median days until release.
    for (const ReleaseTime& t : o.liberacoes) {
        liberacoes.linhas.push_back(
            {code(t.motivo), text(t.descricao), integer(t.liberados), days(t.medianaDias)});
    }
    return tables;
}

}  // namespace qe::quality
