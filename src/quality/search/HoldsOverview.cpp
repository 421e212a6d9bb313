/*
 * Builds the holds overview from two statements. The first returns open holds as rows tagged by
 * DIMENSAO, with GRUPO marking return holds; the second returns the weekly trend and the release
 * times. read prepares and opens both on one Database and hands them to fromRows. fromRows seeds
 * the four age buckets, then lets readOpen and readTrend fill the figures. periodoFaixa later
 * turns a bucket into the lock-date range the documents tab filters by, counted from the server
 * date the trend rows carry.
 */
#include "quality/search/HoldsOverview.h"

#include "data/Query.h"
#include "quality/sql/SqlText.h"

#include <algorithm>

namespace qe::quality {

namespace {

// First day of each age bucket: bucket f covers days kPrimeiroDia[f] to kPrimeiroDia[f+1]-1.
constexpr std::array<int, HoldsOverview::kFaixas> kPrimeiroDia = {0, 3, 8, 31};

// Columns by name, read once per statement.
class Columns {
public:
    explicit Columns(const Query& q) : q_(q) {}
    int operator[](const char* name) const { return q_.fieldIndex(QLatin1String(name)); }
    // NULL (a figure of no row: the totals' code, an empty sum) reads 0.
    qint64 integer(int row, const char* name) const {
        const int c = (*this)[name];
        return q_.isNull(row, c) ? 0 : q_.value(row, c).toInt64();
    }
    double real(int row, const char* name) const {
        const int c = (*this)[name];
        return q_.isNull(row, c) ? 0 : q_.value(row, c).toDouble();
    }

private:
    const Query& q_;
};

HoldFigure figure(const Query& q, int r, const Columns& c) {
    HoldFigure f;
    f.codigo = c.integer(r, "CODIGO");
    f.descricao = q.text(r, c["DESCRICAO"]);
    f.documentos = c.integer(r, "DOCUMENTOS");
    f.caixas = c.integer(r, "CAIXAS");
    f.peso = c.real(r, "PESO");
    f.primeiroBloqueio = q.value(r, c["DATA_BLOQUEIO"]).toDateTime().date();
    f.ultimoBloqueio = q.value(r, c["DATA_BLOQUEIO_MAIS_RECENTE"]).toDateTime().date();
    f.maiorIdade = int(c.integer(r, "DIAS"));
    return f;
}

void readOpen(HoldsOverview& o, const Query& q) {
    const Columns c(q);
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString dimensao = q.text(r, c["DIMENSAO"]);
        const bool devolucao = q.text(r, c["GRUPO"]) == QLatin1String("D");
        // Return-hold rows (GRUPO D) feed only devolucoesPendentes, from their T row; their other
        // dimensions are skipped so they stay out of the open-hold figures.
        if (devolucao) {
            if (dimensao == QLatin1String("T")) {
                o.devolucoesPendentes = figure(q, r, c);
            }
            continue;
        }
        if (dimensao == QLatin1String("T")) {
            o.total = figure(q, r, c);
        } else if (dimensao == QLatin1String("M")) {
            o.motivos.push_back(figure(q, r, c));
        } else if (dimensao == QLatin1String("S")) {
            o.setores.push_back(figure(q, r, c));
        } else if (dimensao == QLatin1String("F")) {
            // Bucket rows are placed by CODIGO, which at() requires to be 0 to 3, and take the
            // fixed bucket name instead of the row's DESCRICAO.
            HoldFigure f = figure(q, r, c);
            f.descricao = HoldsOverview::nomesFaixas().at(std::size_t(f.codigo));
            o.faixas.at(std::size_t(f.codigo)) = f;
        } else if (dimensao == QLatin1String("A")) {
            OldDocument d;
            d.numero = q.text(r, c["NUMERO_DOCUMENTO"]);
            d.motivoSetor = q.text(r, c["DESCRICAO"]);
            d.dataBloqueio = q.value(r, c["DATA_BLOQUEIO"]).toDateTime();
            d.dias = int(c.integer(r, "DIAS"));
            d.caixas = c.integer(r, "CAIXAS");
            d.peso = c.real(r, "PESO");
            o.maisAntigos.push_back(d);
        }
    }
}

void readTrend(HoldsOverview& o, const Query& q) {
    const Columns c(q);
    for (int r = 0; r < q.recordCount(); ++r) {
        // Every row carries the server date, and the last row's wins; with no rows, hoje stays
        // invalid.
        o.hoje = q.value(r, c["HOJE"]).toDateTime().date();
        // W rows are weeks; any other row is read as a reason's release time.
        if (q.text(r, c["DIMENSAO"]) == QLatin1String("W")) {
            WeekFigure w;
            w.inicio = q.value(r, c["INICIO"]).toDateTime().date();
            w.bloqueados = c.integer(r, "BLOQUEADOS");
            w.pesoBloqueado = c.real(r, "PESO_BLOQUEADO");
            w.liberados = c.integer(r, "LIBERADOS");
            w.pesoLiberado = c.real(r, "PESO_LIBERADO");
            o.semanas.push_back(w);
        } else {
            ReleaseTime t;
            t.motivo = c.integer(r, "CODIGO");
            t.descricao = q.text(r, c["DESCRICAO"]);
            t.liberados = c.integer(r, "LIBERADOS");
            t.medianaDias = c.real(r, "MEDIANA_DIAS");
            o.liberacoes.push_back(t);
        }
    }
}

}  // namespace

const std::array<QString, HoldsOverview::kFaixas>& HoldsOverview::nomesFaixas() {
    static const std::array<QString, kFaixas> nomes = {
        QStringLiteral("0 a 2 dias"), QStringLiteral("3 a 7 dias"), QStringLiteral("8 a 30 dias"),
        QStringLiteral("Mais de 30 dias")};
    return nomes;
}

void HoldsOverview::prepare(Query& q, int statement, qint64 empresa, int ativaBloqueioDevolucao) {
    // Any statement other than 0 loads the trend statement.
    q.setSql(sqlText(statement == 0 ? QStringLiteral("Q_PainelBloqueios")
                                    : QStringLiteral("Q_PainelBloqueiosTendencia")));
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsNumber(empresa);
    q.paramByName(QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")).setAsInteger(ativaBloqueioDevolucao);
}

HoldsOverview HoldsOverview::read(Database& db, qint64 empresa, int ativaBloqueioDevolucao) {
    Query openHolds(db);
    Query weeks(db);
    prepare(openHolds, 0, empresa, ativaBloqueioDevolucao);
    prepare(weeks, 1, empresa, ativaBloqueioDevolucao);
    openHolds.open();
    weeks.open();
    return fromRows(openHolds, weeks, ativaBloqueioDevolucao);
}

HoldsOverview HoldsOverview::fromRows(const Query& openHolds, const Query& weeks,
                                      int ativaBloqueioDevolucao) {
    HoldsOverview o;
    // Returns are counted apart only when the flag is exactly 1.
    o.devolucoesAParte = ativaBloqueioDevolucao == 1;
    // Buckets are seeded with their number and name, so one without a row still appears with zero
    // figures.
    for (std::size_t f = 0; f < o.faixas.size(); ++f) {
        o.faixas[f].codigo = qint64(f);
        o.faixas[f].descricao = nomesFaixas()[f];
    }
    readOpen(o, openHolds);
    readTrend(o, weeks);
    return o;
}

HoldsOverview::Periodo HoldsOverview::periodoFaixa(int f) const {
    const HoldFigure& b = faixas.at(std::size_t(f));
    Periodo p;
    // With hoje as day D, bucket 1 runs from D-7 to D-3. Bucket 0 ends at the newest lock date
    // when that falls after D, so documents dated past the server date are still included.
    p.fim = f == 0 ? std::max(hoje, b.ultimoBloqueio) : hoje.addDays(-(kPrimeiroDia[std::size_t(f)]));
    // The last bucket has no upper age, so it starts at its oldest document's lock date.
    p.inicio = f + 1 < kFaixas ? hoje.addDays(-(kPrimeiroDia[std::size_t(f + 1)] - 1)) : b.primeiroBloqueio;
    // An invalid start, as for a bucket with no documents, or a start after the end collapses the
    // range to the end day.
    if (!p.inicio.isValid() || p.inicio > p.fim) {
        p.inicio = p.fim;
    }
    return p;
}

}  // namespace qe::quality
