#pragma once

#include <QDate>
#include <QLineEdit>

namespace qe::ui {

// A masked day/month/year input. Its masked text (displayText) is kEmptyText when nothing was
// typed; date() is invalid then, and also when the typed digits are no real date.
class MaskedDateEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr const char* kEmptyText = "  /  /    ";

    explicit MaskedDateEdit(QWidget* parent = nullptr);

    QString maskedText() const { return displayText(); }
    bool isBlank() const { return displayText() == QLatin1String(kEmptyText); }

    QDate date() const;
    // An invalid date empties the input.
    void setDate(const QDate& date);
};

}  // namespace qe::ui
