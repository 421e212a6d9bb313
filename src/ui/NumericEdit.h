#pragma once

#include <QLineEdit>

namespace qe::ui {

// The numeric code box: holds a whole number and reads 0 when empty. With thousands separators
// on, the number shows grouped ("1.234") whenever the user is not typing in it.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    qint64 value() const;
    void setValue(qint64 value);

    bool thousandsSeparators() const { return thousandsSeparators_; }
    void setThousandsSeparators(bool on);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString digits() const;
    void showGrouped();

    bool thousandsSeparators_ = false;
};

}  // namespace qe::ui
