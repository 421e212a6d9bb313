#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace qe {
class Database;
class Query;
}  // namespace qe

namespace qe::labels {

// Where a barcode of one length holds the box number, from the layout query's first rows (zeros
// when the length has no such item).
struct BarcodeLayout {
    qint64 posicao = 0;         // first character of the box number, counted from 1
    qint64 digitos = 0;         // characters of the box number
    qint64 digitosFabrica = 0;  // characters of the factory code
};

// The box number a code holds: `digitos` characters from `posicao` (a position before the first
// reads from the first); when the company prints its code on the label, the factory-code characters
// belong to the number too. No value when the code is too short for that; a length without a
// layout gives an empty number.
std::optional<QString> numeroCaixa(const QString& codigo, const BarcodeLayout& layout, bool imprimeEmpresa);

// Closes and reopens the layout query for one item (empty: every item) of codes of that length.
void abrirParametroCodigoBarras(Query& layouts, const QString& colunaRelacionada, int campoChave);

// The box-number and factory-code items for codes of that length, read through the layout query.
BarcodeLayout lerLayout(Query& layouts, int campoChave);

// Whether the current company prints its code on its labels.
bool imprimeEmpresa(Database& database);

// Reads many codes with the layouts of the current company: each length's layout and the
// company's setting are looked up once.
class BarcodeReader {
public:
    explicit BarcodeReader(Database& database);
    ~BarcodeReader();

    std::optional<QString> numeroCaixa(const QString& codigo);

private:
    Database& database_;
    std::unique_ptr<Query> layouts_;
    std::optional<bool> imprimeEmpresa_;
    QHash<qsizetype, BarcodeLayout> porComprimento_;
};

}  // namespace qe::labels
