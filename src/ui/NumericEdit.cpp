#include "ui/NumericEdit.h"

#include "ui/NumberFormat.h"

#include <QRegularExpressionValidator>

namespace qe::ui {

namespace {

// Eighteen digits always fit a qint64.
constexpr int kMaxDigits = 18;

}  // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    // Dots are accepted so that a grouped text the box wrote itself stays valid; no more digits than
    // value() reads, so that the box never shows a code other than the one it hands on.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?(?:[0-9]\\.?){0,%1}").arg(kMaxDigits)), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString NumericEdit::digits() const {
    QString text = this->text();
    text.remove(QLatin1Char('.'));
    return text;
}

qint64 NumericEdit::value() const {
    const QString text = digits();
    bool ok = false;
    const qint64 number = text.left(kMaxDigits + (text.startsWith(QLatin1Char('-')) ? 1 : 0)).toLongLong(&ok);
    return ok ? number : 0;
}

void NumericEdit::setValue(qint64 value) {
    setText(QString::number(value));
    if (thousandsSeparators_ && !hasFocus()) {
        showGrouped();
    }
}

void NumericEdit::setThousandsSeparators(bool on) {
    thousandsSeparators_ = on;
    if (on && !hasFocus()) {
        showGrouped();
    } else if (!on) {
        setText(digits());
    }
}

void NumericEdit::showGrouped() {
    if (digits().isEmpty() || digits() == QLatin1String("-")) {
        return;
    }
    setText(formatNumber(static_cast<double>(value()), QStringLiteral(",0")));
}

void NumericEdit::focusInEvent(QFocusEvent* event) {
    if (thousandsSeparators_) {
        setText(digits());
    }
    QLineEdit::focusInEvent(event);
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    if (thousandsSeparators_) {
        showGrouped();
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace qe::ui
