/*
 * Checks codes typed into numeric boxes against the database and writes their descriptions beside
 * them. ValidarCampoPesquisa runs a given statement and records each found key in a CodeKeys map
 * under the box's field name. checkSectorCode and checkReasonCode use the sector and reason
 * lookups, and their refusals go through refuseCode, which ends the caller's handler by throwing
 * Abort.
 */
#include "quality/CodeLookup.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "quality/search/SectorReasonLookup.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QLabel>

namespace qe::quality {

QString fieldOf(const QObject* control) {
    // A name of three characters or fewer yields an empty string.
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
    // An empty statement returns false without touching the description or the keys, unlike the
    // empty-code case above.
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
    // Example: for code 12, a statement returning SEQUENCIAL 57 stores 57 under the field; without
    // that column, 12 itself is stored.
    keys.insert(field, lookup.hasField(QStringLiteral("SEQUENCIAL"))
                           ? lookup.fieldByName(QStringLiteral("SEQUENCIAL")).asInteger()
                           : input->value());
    return true;
}

void refuseCode(QWidget* box, QLabel* description, const QString& text) {
    description->clear();
    ui::warning(text);
    // Focus goes back only to a box that can take it; a hidden or disabled box is left alone.
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
    }
    // The throw unwinds the caller, so nothing after a refusal in checkSectorCode or
    // checkReasonCode runs.
    throw Abort();
}

void checkSectorCode(ui::NumericEdit* box, QLabel* description, const QString& emptyText) {
    const qint64 code = box->value();
    // Zero means no code: the empty text is shown and no lookup runs.
    if (code == 0) {
        description->setText(emptyText);
        return;
    }
    const SectorReasonRow sector = lookUpSector(code);
    if (!sector.found) {
        refuseCode(box, description, QStringLiteral("Setor Responsável inválido ou não cadastrado."));
    }
    if (!sector.active) {
        refuseCode(box, description,
                   QStringLiteral("Setor Responsável %1 inativo no sistema.").arg(sector.description));
    }
    description->setText(sector.description);
}

void checkReasonCode(ui::NumericEdit* box, QLabel* description, const QString& emptyText,
                     const QString& caption, QChar tipo) {
    const qint64 code = box->value();
    if (code == 0) {
        description->setText(emptyText);
        return;
    }
    const SectorReasonRow reason = lookUpReason(code);
    if (!reason.found) {
        refuseCode(box, description, QStringLiteral("%1 inválido ou não cadastrado.").arg(caption));
    }
    if (!reason.active) {
        refuseCode(box, description,
                   QStringLiteral("%1 %2 inativo no sistema.").arg(caption, reason.description));
    }
    // Example: with tipo 'D' and a reason whose tipo is "B", the refusal names "Desbloqueio" as
    // the kind expected.
    if (reason.tipo != QString(tipo)) {
        refuseCode(box, description,
                   QStringLiteral("Motivo Bloqueio %1 não é do tipo de %2.")
                       .arg(reason.description,
                            tipo == u'B' ? QStringLiteral("Bloqueio") : QStringLiteral("Desbloqueio")));
    }
    description->setText(reason.description);
}

}  // namespace qe::quality
