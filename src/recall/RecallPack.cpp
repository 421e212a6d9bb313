/*
 * Gathers the recall report for a set of boxes. The constructor creates six queries, owned by this
 * object, from resource texts. abrir closes the report queries, stores the boxes, reads the issue
 * time from Q_Montar and opens the five report queries. resumo, cabecalho and caixasEmEstoque read
 * from what abrir opened or stored, so abrir must run first; documento is static and reads a
 * document's box list on its own query.
 */
#include "recall/RecallPack.h"

#include "data/Query.h"

#include <QFile>
#include <QSet>

#include <stdexcept>

// Resources of a static library are registered by hand: nothing else references them.
static void initRecallResources() {
    Q_INIT_RESOURCE(recall);
}

namespace qe::recall {

QStringList recallSql(const QString& name) {
    initRecallResources();
    QFile file(QStringLiteral(":/recall/sql/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("missing query text " + name.toStdString());
    QString text = QString::fromUtf8(file.readAll());
    // As in SqlText, trailing newlines are chopped so the split ends with no empty line.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

namespace {

// The boxes as the array literal the queries cast: "{1,2,3}".
QString arrayLiteral(const QList<qint64>& caixas) {
    QStringList keys;
    keys.reserve(caixas.size());
    for (qint64 k : caixas)
        keys << QString::number(k);
    return u'{' + keys.join(u',') + u'}';
}

constexpr auto kPeso = "###,###,##0.000";

}  // namespace

RecallPack::RecallPack(Database& database, QObject* parent) : QObject(parent) {
    auto make = [&](const char* name, const char* sql) {
        auto* q = new Query(database, this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSql(recallSql(QString::fromLatin1(sql)));
        return q;
    };
    Q_Caixas_ = make("Q_RecallCaixas", "Q_RecallCaixas");
    // Q_MesmaOrigem shares the Q_RecallCaixas text; abrir tells them apart only by binding
    // selecionadas to 1 for Q_Caixas and 0 for it.
    Q_MesmaOrigem_ = make("Q_RecallMesmaOrigem", "Q_RecallCaixas");
    Q_Origens_ = make("Q_RecallOrigens", "Q_RecallOrigens");
    Q_Distribuicao_ = make("Q_RecallDistribuicao", "Q_RecallDistribuicao");
    Q_Balanco_ = make("Q_RecallBalanco", "Q_RecallBalanco");
    Q_Montar_ = make("Q_RecallMontar", "Q_RecallMontar");
    // Q_Montar gets no weight format. Each of the other five formats the weight fields it has
    // after every open and skips the ones it lacks.
    for (Query* q : {Q_Caixas_, Q_MesmaOrigem_, Q_Origens_, Q_Distribuicao_, Q_Balanco_}) {
        q->afterOpen = [](Query& query) {
            for (const char* field :
                 {"PESO", "PESO_ENTRADA", "PESO_CAIXAS", "PESO_ESTOQUE", "PESO_BLOQUEADO", "PESO_EXPEDIDO",
                  "PESO_CONSUMIDO", "PESO_OUTROS", "DIFERENCA", "PESO_ESTORNADO"}) {
                if (query.hasField(QString::fromLatin1(field)))
                    query.setDisplayFormat(QString::fromLatin1(field), QString::fromLatin1(kPeso));
            }
        };
    }
}

RecallPack::Documento RecallPack::documento(Database& database, qint64 idBloqueioLoteEntrada) {
    Query q(database);
    q.setSql(recallSql(QStringLiteral("Q_RecallCaixasDocumento")));
    q.paramByName(QStringLiteral("id_bloqueio_lote_entrada")).setAsInteger(idBloqueioLoteEntrada);
    // With no row, the default Documento is returned: an empty number and no boxes.
    q.open(Rows::AtMostOne);
    Documento d;
    if (q.isEmpty())
        return d;
    d.numero = q.fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString();
    // CAIXAS is a comma-separated list: "1,,3" gives [1, 3], and a part that is not a number reads
    // as 0.
    for (const QString& key :
         q.fieldByName(QStringLiteral("CAIXAS")).asString().split(u',', Qt::SkipEmptyParts))
        d.caixas << key.toLongLong();
    return d;
}

void RecallPack::fechar() {
    for (Query* q : {Q_Caixas_, Q_MesmaOrigem_, Q_Origens_, Q_Distribuicao_, Q_Balanco_})
        q->close();
}

void RecallPack::abrir(const QList<qint64>& caixas, const QString& numeroDocumento) {
    fechar();
    caixas_ = caixas;
    numeroDocumento_ = numeroDocumento;
    // The boxes travel as one text parameter holding the array literal.
    Q_Montar_->paramByName(QStringLiteral("caixas")).setAsString(arrayLiteral(caixas));
    // The issue time is read at once, and Q_Montar is closed so that the next abrir opens it again
    // with the new boxes.
    Q_Montar_->open(Rows::ExactlyOne);
    emissao_ = Q_Montar_->fieldByName(QStringLiteral("EMISSAO")).asDateTime();
    Q_Montar_->close();
    Q_Caixas_->paramByName(QStringLiteral("selecionadas")).setAsInteger(1);
    Q_MesmaOrigem_->paramByName(QStringLiteral("selecionadas")).setAsInteger(0);
    for (Query* q : {Q_Caixas_, Q_MesmaOrigem_, Q_Origens_, Q_Distribuicao_, Q_Balanco_})
        q->open();
}

namespace {

double soma(const Query& q, const QString& field) {
    const int c = q.fieldIndex(field);
    double total = 0;
    // A missing field sums to 0.
    for (int row = 0; c >= 0 && row < q.recordCount(); ++row)
        total += q.value(row, c).toDouble();
    return total;
}

}  // namespace

RecallPack::Resumo RecallPack::resumo() const {
    Resumo r;
    r.caixas = Q_Caixas_->recordCount();
    r.peso = soma(*Q_Caixas_, QStringLiteral("PESO"));
    r.caixasMesmaOrigem = Q_MesmaOrigem_->recordCount();
    r.pesoMesmaOrigem = soma(*Q_MesmaOrigem_, QStringLiteral("PESO"));
    // Both box queries are scanned; a reversed box is recognised by its SITUACAO text "Estornada".
    for (const Query* q : {Q_Caixas_, Q_MesmaOrigem_}) {
        const int situacao = q->fieldIndex(QStringLiteral("SITUACAO"));
        const int peso = q->fieldIndex(QStringLiteral("PESO"));
        for (int row = 0; situacao >= 0 && row < q->recordCount(); ++row) {
            if (q->text(row, situacao) == QStringLiteral("Estornada")) {
                ++r.caixasEstornadas;
                r.pesoEstornado += q->value(row, peso).toDouble();
            }
        }
    }
    // Clients are counted by their text, so two rows of the same client count once.
    QSet<QString> clientes;
    const int cliente = Q_Distribuicao_->fieldIndex(QStringLiteral("CLIENTE"));
    for (int row = 0; cliente >= 0 && row < Q_Distribuicao_->recordCount(); ++row)
        clientes.insert(Q_Distribuicao_->text(row, cliente));
    r.clientes = int(clientes.size());
    r.pesoExpedido = soma(*Q_Distribuicao_, QStringLiteral("PESO"));
    r.diferenca = soma(*Q_Balanco_, QStringLiteral("DIFERENCA"));
    return r;
}

RecallPack::Cabecalho RecallPack::cabecalho(qint64 idBloqueioLoteEntrada) const {
    // A one-off query on the same database as Q_Caixas_, bound to the boxes of the last abrir.
    Query q(Q_Caixas_->database());
    q.setSql(recallSql(QStringLiteral("Q_RecallCabecalho")));
    q.paramByName(QStringLiteral("caixas")).setAsString(arrayLiteral(caixas_));
    q.paramByName(QStringLiteral("id_bloqueio_lote_entrada")).setAsInteger(idBloqueioLoteEntrada);
    q.open(Rows::ExactlyOne);
    Cabecalho c;
    for (const QString& key :
         q.fieldByName(QStringLiteral("EMPRESAS")).asString().split(u',', Qt::SkipEmptyParts))
        c.empresas << key.toLongLong();
    c.documento = q.fieldByName(QStringLiteral("DOCUMENTO")).asString();
    return c;
}

QStringList RecallPack::caixasEmEstoque() const {
    QStringList numeros;
    for (const Query* q : {Q_Caixas_, Q_MesmaOrigem_}) {
        const int situacao = q->fieldIndex(QStringLiteral("SITUACAO"));
        const int numero = q->fieldIndex(QStringLiteral("NUMERO_CAIXA"));
        // Boxes are collected from both box queries, in that order, when their SITUACAO text is
        // "Em estoque".
        for (int row = 0; situacao >= 0 && row < q->recordCount(); ++row) {
            if (q->text(row, situacao) == QStringLiteral("Em estoque"))
                numeros << q->text(row, numero);
        }
    }
    return numeros;
}

}  // namespace qe::recall
