#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace qe {
class Database;
class Query;
}  // namespace qe

namespace qe::recall {

// The recall pack of a set of boxes, built by the server once, in one pass of set-based statements
// over every label at once, into session tables that one query per part reads: the boxes
// themselves, their origins, the other boxes of those origins (reversed ones too) with their status,
// the distribution list and the mass balance per origin.
class RecallPack : public QObject {
    Q_OBJECT
public:
    explicit RecallPack(Database& database, QObject* parent = nullptr);

    // A lock document as users know it: its number (never its key) and the boxes (label keys) it holds.
    struct Documento {
        QString numero;
        QList<qint64> caixas;
    };
    // No boxes when the document holds none or no longer exists.
    static Documento documento(Database& database, qint64 idBloqueioLoteEntrada);

    // Opens every part for these boxes (closing what was open); numeroDocumento names the lock
    // document they came from, empty for marked labels.
    void abrir(const QList<qint64>& caixas, const QString& numeroDocumento = QString());
    void fechar();
    const QList<qint64>& caixas() const { return caixas_; }
    const QString& numeroDocumento() const { return numeroDocumento_; }
    // When the server built the pack (its clock, to the second).
    const QDateTime& emissao() const { return emissao_; }

    Query& Q_Caixas() const { return *Q_Caixas_; }
    Query& Q_Origens() const { return *Q_Origens_; }
    Query& Q_MesmaOrigem() const { return *Q_MesmaOrigem_; }
    Query& Q_Distribuicao() const { return *Q_Distribuicao_; }
    Query& Q_Balanco() const { return *Q_Balanco_; }
    // The statement that builds the pack, which the parts read.
    Query& Q_Montar() const { return *Q_Montar_; }

    struct Resumo {
        int caixas = 0;
        double peso = 0;
        int caixasMesmaOrigem = 0;
        double pesoMesmaOrigem = 0;
        int caixasEstornadas = 0;  // of the pack's boxes, the reversed ones
        double pesoEstornado = 0;
        int clientes = 0;
        double pesoExpedido = 0;
        double diferenca = 0;  // sum of every origin's unexplained kilos
    };
    Resumo resumo() const;

    // Box numbers of the pack (its own and the same-origin ones) whose status is "Em estoque".
    QStringList caixasEmEstoque() const;

    // What the printed pack's page header names: the companies of the pack's own boxes and, for a
    // lock document (0 for none), its number, else its key.
    struct Cabecalho {
        QList<qint64> empresas;
        QString documento;
    };
    Cabecalho cabecalho(qint64 idBloqueioLoteEntrada) const;

private:
    QList<qint64> caixas_;
    QString numeroDocumento_;
    QDateTime emissao_;
    Query *Q_Caixas_, *Q_Origens_, *Q_MesmaOrigem_, *Q_Distribuicao_, *Q_Balanco_, *Q_Montar_;
};

// The query text of a resource of this folder ("Q_RecallCaixas").
QStringList recallSql(const QString& name);

}  // namespace qe::recall
