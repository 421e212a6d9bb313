#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace qe {
class Database;
class Query;
}  // namespace qe

namespace qe::quality {

// One bar of the overview: open lock documents and the boxes and kilos they still hold.
struct HoldFigure {
    qint64 codigo = 0;  // the reason's or the sector's code; the bucket's number
    QString descricao;
    qint64 documentos = 0;
    qint64 caixas = 0;
    double peso = 0;
    QDate primeiroBloqueio;  // lock dates of the oldest and the newest document
    QDate ultimoBloqueio;
    int maiorIdade = 0;  // days on hold of the oldest document
};

struct OldDocument {
    QString numero;
    QString motivoSetor;
    QDateTime dataBloqueio;
    int dias = 0;
    qint64 caixas = 0;
    double peso = 0;
};

struct WeekFigure {
    QDate inicio;  // Monday
    qint64 bloqueados = 0;
    double pesoBloqueado = 0;
    qint64 liberados = 0;
    double pesoLiberado = 0;
};

struct ReleaseTime {
    qint64 motivo = 0;
    QString descricao;
    qint64 liberados = 0;
    double medianaDias = 0;
};

// The documents a figure of the overview stands for, as the "Documentos Bloqueados" tab's own
// filters select them: a reason, a sector or a range of lock dates (0 and invalid dates: any).
struct DocumentsRequest {
    qint64 motivo = 0;
    QString descricaoMotivo;
    qint64 setor = 0;
    QString descricaoSetor;
    QDate inicio;
    QDate fim;
    // What the overview counted behind the bar, said over the documents listed: the overview counts
    // the boxes still held, the documents tab every label of the documents.
    QString painel;
    bool operator==(const DocumentsRequest&) const = default;
};

// What is on hold for a company, for how long, why, and how fast holds are released: the figures
// of the overview, read by two set-based statements. Open holds are those the documents tab lists;
// return holds that the returns tab lists apart are counted apart.
struct HoldsOverview {
    static constexpr int kFaixas = 4;
    // Calendar days on hold by the server's date: 0-2, 3-7, 8-30, over 30.
    static const std::array<QString, kFaixas>& nomesFaixas();

    QDate hoje;  // the server's date
    bool devolucoesAParte = false;
    HoldFigure total;
    HoldFigure devolucoesPendentes;
    std::vector<HoldFigure> motivos;  // by code
    std::vector<HoldFigure> setores;  // by code
    std::array<HoldFigure, kFaixas> faixas;
    std::vector<OldDocument> maisAntigos;  // up to ten, oldest first
    std::vector<WeekFigure> semanas;       // twelve, oldest first
    std::vector<ReleaseTime> liberacoes;   // by reason code

    static HoldsOverview read(Database& db, qint64 empresa, int ativaBloqueioDevolucao);
    // Statement 0 (open holds) or 1 (the weeks), as read() opens them.
    static constexpr int kStatements = 2;
    static void prepare(Query& q, int statement, qint64 empresa, int ativaBloqueioDevolucao);
    // The figures from the rows of the two statements, opened however the caller likes.
    static HoldsOverview fromRows(const Query& openHolds, const Query& weeks, int ativaBloqueioDevolucao);

    // The lock dates of a bucket's documents as the documents tab filters them (whole days).
    struct Periodo {
        QDate inicio;
        QDate fim;
    };
    Periodo periodoFaixa(int faixa) const;
};

}  // namespace qe::quality
