#include "ui/MaskedDateTimeEdit.h"

#include "ui/DateFormat.h"

namespace qe::ui {

MaskedDateTimeEdit::MaskedDateTimeEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999 99:99:99; "));
}

QDateTime MaskedDateTimeEdit::dateTime() const {
    return QDateTime::fromString(displayText(), QLatin1String(kDateTimeFormat));
}

void MaskedDateTimeEdit::setDateTime(const QDateTime& dateTime) {
    if (dateTime.isValid()) {
        setText(formatDateTime(dateTime));
    } else {
        clear();
    }
}

}  // namespace qe::ui
