#include "ui/MaskedDateTimeEdit.h"

#include "data/Variant.h"
#include "ui/DateFormat.h"

namespace qe::ui {

MaskedDateTimeEdit::MaskedDateTimeEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999 99:99:99; "));
}

QDateTime MaskedDateTimeEdit::dateTime() const {
    const QString text = displayText();
    // Date and time apart: a time the local zone skipped still names the server's wall clock.
    return wallClock(QDate::fromString(text.left(10), QLatin1String(kDateFormat)),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")));
}

void MaskedDateTimeEdit::setDateTime(const QDateTime& dateTime) {
    if (dateTime.isValid()) {
        setText(formatDateTime(dateTime));
    } else {
        clear();
    }
}

}  // namespace qe::ui
