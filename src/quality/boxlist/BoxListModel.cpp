/*
 * Table model of a box list. Each row keeps the code as read and the box number it gave, if any.
 * The situation column is worked out on each read from two hashes. primeira_ maps each box number
 * to the row of its first valid entry, and localizada_ stores whether a label carries that number.
 * Adding rows extends primeira_ one row at a time. Removing rows rebuilds it and forgets lookups
 * for numbers no longer in the list.
 */
#include "quality/boxlist/BoxListModel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace qe::quality {

BoxListModel::BoxListModel(QObject* parent) : QAbstractTableModel(parent) {}

int BoxListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(entradas_.size());
}

int BoxListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString BoxListModel::texto(Estado estado) {
    switch (estado) {
        case Estado::Localizada:
            return QStringLiteral("Localizada");
        case Estado::NaoLocalizada:
            return QStringLiteral("Não localizada");
        case Estado::Invalida:
            return QStringLiteral("Código inválido");
        case Estado::Repetida:
            return QStringLiteral("Repetida");
    }
    return {};
}

// Invalid is checked first because an invalid row has no key in primeira_. Example: rows "A", "B",
// "A" give primeira_ A→0 and B→1, so row 2 maps to 0, not 2, and is Repetida. A number missing
// from localizada_ reads as false, which means NaoLocalizada.
BoxListModel::Estado BoxListModel::estado(int row) const {
    const Entrada& e = entradas_[std::size_t(row)];
    if (!valida(e)) {
        return Estado::Invalida;
    }
    if (primeira_.value(*e.caixa) != row) {
        return Estado::Repetida;
    }
    return localizada_.value(*e.caixa) ? Estado::Localizada : Estado::NaoLocalizada;
}

QVariant BoxListModel::data(const QModelIndex& index, int role) const {
    // Indexes past the last row get an empty value instead of reaching outside entradas_.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Entrada& e = entradas_[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case CodigoLido:
                return e.lido;
            case Caixa:
                return e.caixa.value_or(QString());
            case Situacao:
                return texto(estado(index.row()));
            default:
                return {};
        }
    }
    // Only the situation cell is coloured: green when located, red when not located or invalid,
    // amber when repeated.
    if (role == Qt::ForegroundRole && index.column() == Situacao) {
        switch (estado(index.row())) {
            case Estado::Localizada:
                return QBrush(QColor(0, 110, 0));
            case Estado::NaoLocalizada:
            case Estado::Invalida:
                return QBrush(QColor(192, 0, 0));
            case Estado::Repetida:
                return QBrush(QColor(170, 90, 0));
        }
    }
    return {};
}

QVariant BoxListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case CodigoLido:
            return QStringLiteral("Código Lido");
        case Caixa:
            return QStringLiteral("Caixa");
        case Situacao:
            return QStringLiteral("Situação");
        default:
            return {};
    }
}

// Skips absent and empty numbers, numbers already looked up (whether found or not) and repeats
// within this call, keeping the order first seen. Example: "7", "7", none, "9", with "9" already
// known, gives just "7".
QStringList BoxListModel::desconhecidas(const std::vector<std::optional<QString>>& caixas) const {
    QStringList novas;
    QSet<QString> vistas;
    for (const std::optional<QString>& caixa : caixas) {
        if (caixa && !caixa->isEmpty() && !localizada_.contains(*caixa) && !vistas.contains(*caixa)) {
            vistas.insert(*caixa);
            novas.append(*caixa);
        }
    }
    return novas;
}

void BoxListModel::adicionar(const QStringList& codigos, const std::vector<std::optional<QString>>& caixas,
                             const QHash<QString, bool>& localizadas) {
    // With no codes the range would run from the row count down to one less, so nothing is
    // inserted and no signal is sent.
    if (codigos.isEmpty()) {
        return;
    }
    // The lookups are merged before the rows appear, so a new row's situation is known as soon as
    // a view reads it.
    for (auto it = localizadas.begin(); it != localizadas.end(); ++it) {
        localizada_.insert(it.key(), it.value());
    }
    const int primeiraNova = rowCount();
    beginInsertRows({}, primeiraNova, primeiraNova + int(codigos.size()) - 1);
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        // `caixas` is read at the same position as `codigos`, so it must hold at least as many
        // entries.
        entradas_.push_back({codigos[i], caixas[std::size_t(i)]});
        const Entrada& e = entradas_.back();
        // Only the first valid row of a number is recorded. Later rows with the same number stay
        // Repetida.
        if (valida(e) && !primeira_.contains(*e.caixa)) {
            primeira_.insert(*e.caixa, int(entradas_.size()) - 1);
        }
    }
    endInsertRows();
}

void BoxListModel::remover(QList<int> linhas) {
    // Removing from the highest row down keeps the rows still to remove where they were. Repeated
    // indexes are dropped. Example: 1, 3, 1 becomes 3, 1, and row 3 goes first.
    std::sort(linhas.begin(), linhas.end(), std::greater<>());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    for (int row : linhas) {
        if (row < 0 || row >= rowCount()) {
            continue;
        }
        beginRemoveRows({}, row, row);
        entradas_.erase(entradas_.begin() + row);
        endRemoveRows();
    }
    // Removal shifts the row indexes, and a repeated row may now be the first of its number. So
    // the map is rebuilt and every situation cell is reported as changed.
    reindexar();
    if (rowCount() > 0) {
        emit dataChanged(index(0, Situacao), index(rowCount() - 1, Situacao));
    }
}

// The lookup cache is cleared too, so a list started afresh looks every number up again.
void BoxListModel::limpar() {
    beginResetModel();
    entradas_.clear();
    primeira_.clear();
    localizada_.clear();
    endResetModel();
}

void BoxListModel::reindexar() {
    primeira_.clear();
    for (std::size_t row = 0; row < entradas_.size(); ++row) {
        const Entrada& e = entradas_[row];
        if (valida(e) && !primeira_.contains(*e.caixa)) {
            primeira_.insert(*e.caixa, int(row));
        }
    }
    // A box read again after it left the list is looked up again: its label may be printed by then.
    localizada_.removeIf([this](QHash<QString, bool>::iterator it) { return !primeira_.contains(it.key()); });
}

// Only the row that holds each number's first occurrence contributes, so each valid number appears
// once, in reading order.
QStringList BoxListModel::caixas() const {
    QStringList lista;
    for (std::size_t row = 0; row < entradas_.size(); ++row) {
        const Entrada& e = entradas_[row];
        if (valida(e) && primeira_.value(*e.caixa) == int(row)) {
            lista.append(*e.caixa);
        }
    }
    return lista;
}

// Each row falls in exactly one state, so the four counts add up to lidos.
BoxListModel::Totais BoxListModel::totais() const {
    Totais t;
    t.lidos = rowCount();
    for (int row = 0; row < rowCount(); ++row) {
        switch (estado(row)) {
            case Estado::Localizada:
                ++t.localizadas;
                break;
            case Estado::NaoLocalizada:
                ++t.naoLocalizadas;
                break;
            case Estado::Invalida:
                ++t.invalidos;
                break;
            case Estado::Repetida:
                ++t.repetidos;
                break;
        }
    }
    return t;
}

}  // namespace qe::quality
