/*
 * A line edit masked to date and time that parses its text into a wall-clock QDateTime and asks
 * layouts for enough width to show a whole value. Setting an invalid value empties it.
 */
#include "ui/MaskedDateTimeEdit.h"

#include "data/Variant.h"
#include "ui/DateFormat.h"

#include <QStyle>
#include <QStyleOptionFrame>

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

QSize MaskedDateTimeEdit::minimumSizeHint() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    // QLineEdit's own margin on each side and the cursor.
    constexpr int kInner = 2 * 2 + 2;
    // The width comes from a sample of all digits in the mask's layout, plus the text margins.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) +
                      margins.left() + margins.right() + kInner;
    const QSize text(width, QLineEdit::minimumSizeHint().height());
    // The style adds its frame around the text size, and the result never drops below the base
    // class's own minimum.
    return style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, text, this)
        .expandedTo(QLineEdit::minimumSizeHint());
}

QSize MaskedDateTimeEdit::sizeHint() const {
    // The preferred size is at least the minimum, so layouts give the full width by default.
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

}  // namespace qe::ui
