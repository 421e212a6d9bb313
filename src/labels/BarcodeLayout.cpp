/*
 * Turns a scanned barcode into the box number it carries. lerLayout reads through the layout query
 * where codes of one length hold the number, and numeroCaixa cuts it out. BarcodeReader keeps one
 * layout per code length and the company's print setting, so repeated reads skip both lookups.
 */
#include "labels/BarcodeLayout.h"

#include "data/Query.h"
#include "labels/sql/LabelsSql.h"

#include <algorithm>

namespace qe::labels {

std::optional<QString> numeroCaixa(const QString& codigo, const BarcodeLayout& layout, bool imprimeEmpresa) {
    // On a printing company with posicao 5, digitos 6 and digitosFabrica 3, nine characters are
    // taken. A 20-character code gives characters 5 to 13; a 12-character code has only 8 from
    // position 5 and gets no value.
    const qint64 digitos = layout.digitos + (imprimeEmpresa ? layout.digitosFabrica : 0);
    const qint64 inicio = std::max<qint64>(layout.posicao, 1);
    if (codigo.size() - inicio + 1 < digitos) {
        return std::nullopt;
    }
    return codigo.mid(inicio - 1, digitos);
}

void abrirParametroCodigoBarras(Query& layouts, const QString& colunaRelacionada, int campoChave) {
    // Closing first lets the new parameter values take effect when the query opens again.
    layouts.close();
    layouts.paramByName(QStringLiteral("campo_chave")).setAsFloat(campoChave);
    layouts.paramByName(QStringLiteral("coluna_relacionada")).setAsString(colunaRelacionada);
    layouts.open();
}

BarcodeLayout lerLayout(Query& layouts, int campoChave) {
    // Every item of the layout in one reading; the first of each kind counts.
    abrirParametroCodigoBarras(layouts, QString(), campoChave);
    const int coluna = layouts.fieldIndex(QStringLiteral("COLUNA_RELACIONADA"));
    const int digitos = layouts.fieldIndex(QStringLiteral("QTD_DIGITOS"));
    const int posicao = layouts.fieldIndex(QStringLiteral("POSICAO"));
    BarcodeLayout layout;
    bool numeroLido = false;
    bool fabricaLida = false;
    for (int row = 0; row < layouts.recordCount(); ++row) {
        layouts.moveTo(row);
        const QString item = layouts.field(coluna).asString();
        if (!numeroLido && item == QLatin1String("NUMERO_CAIXA")) {
            numeroLido = true;
            layout.digitos = layouts.field(digitos).asInteger();
            layout.posicao = layouts.field(posicao).asInteger();
        } else if (!fabricaLida && item == QLatin1String("CODIGO_FABRICA")) {
            fabricaLida = true;
            layout.digitosFabrica = layouts.field(digitos).asInteger();
        }
    }
    return layout;
}

bool imprimeEmpresa(Database& database) {
    Query imprime(database);
    imprime.setSql(labelsSql(QStringLiteral("Q_ImprimeEmpresa")));
    imprime.setKeepPlan(true);
    imprime.open();
    return !imprime.isEmpty() && imprime.field(0).asInteger() == 1;
}

BarcodeReader::BarcodeReader(Database& database) : database_(database) {}

BarcodeReader::~BarcodeReader() = default;

std::optional<QString> BarcodeReader::numeroCaixa(const QString& codigo) {
    // The setting is asked on the first code only; later codes reuse the answer for the reader's
    // lifetime.
    if (!imprimeEmpresa_) {
        imprimeEmpresa_ = imprimeEmpresa(database_);
    }
    // A length seen before reuses its stored layout. A new length creates the query once, then
    // reads its layout and stores it.
    auto found = porComprimento_.constFind(codigo.size());
    if (found == porComprimento_.constEnd()) {
        if (!layouts_) {
            layouts_ = std::make_unique<Query>(database_);
            layouts_->setSql(labelsSql(QStringLiteral("Q_ParametoCodigoBarras")));
            layouts_->setKeepPlan(true);
        }
        found = porComprimento_.insert(codigo.size(), lerLayout(*layouts_, int(codigo.size())));
    }
    return labels::numeroCaixa(codigo, *found, *imprimeEmpresa_);
}

}  // namespace qe::labels
