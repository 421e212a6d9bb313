/*
 * A line edit masked to day/month/year digits.
 */
#include "ui/MaskedDateEdit.h"

#include "ui/DateFormat.h"

namespace qe::ui {

MaskedDateEdit::MaskedDateEdit(QWidget* parent) : QLineEdit(parent) {
    // The space after ';' is the blank character, which is what makes an untouched box read
    // kEmptyText.
    setInputMask(QStringLiteral("99/99/9999; "));
}

QDate MaskedDateEdit::date() const {
    return QDate::fromString(displayText(), QLatin1String(kDateFormat));
}

void MaskedDateEdit::setDate(const QDate& date) {
    if (date.isValid()) {
        setText(formatDate(date));
    } else {
        clear();
    }
}

}  // namespace qe::ui
