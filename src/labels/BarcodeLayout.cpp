#include "labels/BarcodeLayout.h"

#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "labels/sql/LabelsSql.h"

#include <algorithm>

namespace qe::labels {

std::optional<QString> numeroCaixa(const QString& codigo, const BarcodeLayout& layout, bool imprimeEmpresa) {
    const qint64 digitos = layout.digitos + (imprimeEmpresa ? layout.digitosFabrica : 0);
    const qint64 inicio = std::max<qint64>(layout.posicao, 1);
    if (codigo.size() - inicio + 1 < digitos) {
        return std::nullopt;
    }
    return codigo.mid(inicio - 1, digitos);
}

void abrirParametroCodigoBarras(Query& layouts, const QString& colunaRelacionada, int campoChave) {
    layouts.close();
    layouts.paramByName(QStringLiteral("campo_chave")).setAsFloat(campoChave);
    layouts.paramByName(QStringLiteral("coluna_relacionada")).setAsString(colunaRelacionada);
    layouts.open();
}

BarcodeLayout lerLayout(Query& layouts, int campoChave) {
    const auto firstInteger = [&layouts](const char* field) -> qint64 {
        return layouts.isEmpty() ? 0 : layouts.fieldByName(QString::fromLatin1(field)).asInteger();
    };
    BarcodeLayout layout;
    abrirParametroCodigoBarras(layouts, QStringLiteral("NUMERO_CAIXA"), campoChave);
    layout.digitos = firstInteger("QTD_DIGITOS");
    layout.posicao = firstInteger("POSICAO");
    abrirParametroCodigoBarras(layouts, QStringLiteral("CODIGO_FABRICA"), campoChave);
    layout.digitosFabrica = firstInteger("QTD_DIGITOS");
    return layout;
}

bool imprimeEmpresa(Database& database) {
    Query imprime(database);
    imprime.setSql(labelsSql(QStringLiteral("Q_ImprimeEmpresa")));
    imprime.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(EmpresaAtual().toDouble());
    imprime.open();
    return !imprime.isEmpty() && imprime.field(0).asInteger() == 1;
}

BarcodeReader::BarcodeReader(Database& database) : database_(database) {}

BarcodeReader::~BarcodeReader() = default;

std::optional<QString> BarcodeReader::numeroCaixa(const QString& codigo) {
    if (!imprimeEmpresa_) {
        imprimeEmpresa_ = imprimeEmpresa(database_);
    }
    auto found = porComprimento_.constFind(codigo.size());
    if (found == porComprimento_.constEnd()) {
        if (!layouts_) {
            layouts_ = std::make_unique<Query>(database_);
            layouts_->setSql(labelsSql(QStringLiteral("Q_ParametoCodigoBarras")));
        }
        found = porComprimento_.insert(codigo.size(), lerLayout(*layouts_, int(codigo.size())));
    }
    return labels::numeroCaixa(codigo, *found, *imprimeEmpresa_);
}

}  // namespace qe::labels
