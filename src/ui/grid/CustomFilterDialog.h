#pragma once

#include "ui/grid/ColumnFilter.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qe::ui {

// Up to two conditions on one column, joined by "E" or "Ou".
class CustomFilterDialog : public QDialog {
    Q_OBJECT
public:
    CustomFilterDialog(const QString& columnCaption, const ColumnFilter& current, QWidget* parent = nullptr);
    ColumnFilter filter() const;

private:
    QComboBox* op1_;
    QLineEdit* value1_;
    QComboBox* op2_;
    QLineEdit* value2_;
    QRadioButton* and_;
};

}  // namespace qe::ui
