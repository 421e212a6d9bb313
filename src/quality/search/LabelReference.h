#pragma once

#include <QString>

namespace qe {
class Query;
}

namespace qe::quality {

// What the user typed into the label input ("Etiqueta"): a box number, or a capital "P" followed
// by a pallet number. The lookup finds the first active label (neither shipped nor cancelled) of
// that box or pallet, by label key, with its company, warehouse and product.
class LabelReference {
public:
    enum class Kind { BoxNumber, Pallet };

    // `typed` is the input's text; its trimmed form must not be empty.
    static LabelReference parse(const QString& typed);

    Kind kind() const { return kind_; }
    bool isPallet() const { return kind_ == Kind::Pallet; }
    // The box number as typed, or the pallet number after the "P" of the trimmed text; both are
    // bound as text, so a pallet "number" that is not one is refused by the server.
    const QString& key() const { return key_; }

    // Gives the lookup its text and binds the key. Columns: CODIGO_EMPRESA, CODIGO_ALMOXARIFADO,
    // SEQUENCIAL_PRODUTO, CODIGO_PRODUTO; no row when the label is not found.
    void prepareLookup(Query& lookup) const;

private:
    LabelReference(Kind kind, const QString& key) : kind_(kind), key_(key) {}

    Kind kind_;
    QString key_;
};

}  // namespace qe::quality
