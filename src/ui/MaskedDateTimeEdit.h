#pragma once

#include <QDateTime>
#include <QLineEdit>

namespace qe::ui {

// A masked day/month/year hours:minutes:seconds input. Its masked text (displayText) is
// kEmptyText when nothing was typed; dateTime() is invalid then, and also when the typed digits
// are no real date and time.
class MaskedDateTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr const char* kEmptyText = "  /  /       :  :  ";

    explicit MaskedDateTimeEdit(QWidget* parent = nullptr);

    QString maskedText() const { return displayText(); }
    bool isBlank() const { return displayText() == QLatin1String(kEmptyText); }

    QDateTime dateTime() const;
    // An invalid date-time empties the input.
    void setDateTime(const QDateTime& dateTime);

    // Room for the whole date and time: a narrower box scrolls them out of sight.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};

}  // namespace qe::ui
