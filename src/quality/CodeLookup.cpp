#include "quality/CodeLookup.h"

#include "data/Database.h"
#include "data/Query.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QLabel>

namespace qe::quality {

QString fieldOf(const QObject* control) {
    return control->objectName().mid(3);
}

bool ValidarCampoPesquisa(ui::NumericEdit* input, QLabel* description, const QString& statement,
                          const QString& emptyText, CodeKeys& keys) {
    const QString field = fieldOf(input);
    const QString typed = input->text().trimmed();
    if (typed.isEmpty() || typed == QLatin1String("0")) {
        description->setText(emptyText);
        keys.remove(field);
        return false;
    }
    if (statement.isEmpty()) {
        return false;
    }
    Query lookup(dataBase());
    lookup.setSqlText(statement);
    lookup.paramByName(QStringLiteral("CHAVE")).setAsInteger(input->value());
    lookup.open();
    if (lookup.isEmpty()) {
        description->clear();
        keys.remove(field);
        ui::refuse(QStringLiteral("ATENÇÃO! %1 não localizada.Por favor verifique.").arg(field));
    }
    description->setText(lookup.fieldByName(QStringLiteral("DESCRICAO")).asString());
    keys.insert(field, lookup.hasField(QStringLiteral("SEQUENCIAL"))
                           ? lookup.fieldByName(QStringLiteral("SEQUENCIAL")).asInteger()
                           : input->value());
    return true;
}

}  // namespace qe::quality
