#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qe::quality {

// The query texts of the quality-control screen, kept as resources (sql/<name>.sql).
//
// Lookup statements handed to the search dialog cannot carry parameters of their own (the dialog
// wraps them as an inline view and binds only its search text), so the few values they need
// appear in them as placeholders "{NAME}" that only this class fills, and only with values that
// cannot carry user text: whole numbers, written in decimal, and the operation kind 'B' or 'D'.
//   {EMPRESA_CORRENTE}   the screen's empresaCorrente; 0 lists every company
//   {EMPRESA}            the company typed in edtEmpresa
//   {CAMARA}             the cold room typed in edtCamara; 0 or less does not restrict
//   {ORDEM_RECEBIMENTO}  the reception order typed in edtOrdemRecebimento; 0 or less does not restrict
//   {TIPO_OPERACAO}      the lock dialog's operation kind
//   {BO}, {PEDIDO}       the returns tab's bulletin and order codes; 0 does not restrict
// Everything a user types travels as a bound parameter (":CHAVE" and the label search's own).
class SqlText {
public:
    // Throws std::logic_error when there is no such text (a build fault).
    explicit SqlText(const QString& name);

    SqlText& number(const QString& placeholder, qint64 value);
    // 'B' (lock) or 'D' (unlock), written as a quoted literal; anything else throws qe::Error.
    SqlText& operationKind(const QString& placeholder, QChar kind);

    // Throws qe::Error naming the first placeholder that is still open, so a missing value
    // fails before the server sees a broken statement.
    QString text() const;
    QStringList lines() const;

    // Names of the placeholders still open, in order of first appearance.
    QStringList openPlaceholders() const;

private:
    SqlText& fill(const QString& placeholder, const QString& literal);

    QString name_;
    QString text_;
};

// The lines of a text without placeholders.
QStringList sqlText(const QString& name);

}  // namespace qe::quality
