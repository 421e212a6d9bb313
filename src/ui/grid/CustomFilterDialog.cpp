/*
 * Builds a dialog with two operator/value pairs and an And/Or choice, preloads them from the
 * column's current filter, and reads them back into a new ColumnFilter on request. Each operator
 * combo item carries the operator's integer value as its data, and both the preloading and
 * filter() rely on it. The second combo has an extra blank entry that means there is no second
 * condition.
 */
#include "ui/grid/CustomFilterDialog.h"

#include "ui/grid/GridLocalizer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qe::ui {

namespace {

using Op = ColumnFilter::Operator;
using T = GridLocalizer::Text;

// The order of these entries is the order shown in both combo boxes.
const std::pair<Op, T> kOperators[] = {
    {Op::Equal, T::OpEqual},
    {Op::NotEqual, T::OpNotEqual},
    {Op::Less, T::OpLess},
    {Op::LessOrEqual, T::OpLessOrEqual},
    {Op::Greater, T::OpGreater},
    {Op::GreaterOrEqual, T::OpGreaterOrEqual},
    {Op::Contains, T::OpContains},
    {Op::NotContains, T::OpNotContains},
    {Op::BeginsWith, T::OpBeginsWith},
    {Op::EndsWith, T::OpEndsWith},
    {Op::Blank, T::OpBlank},
    {Op::NotBlank, T::OpNotBlank},
};

void fill(QComboBox* box, bool optional) {
    // filter() tests for the blank entry's data of -1 to leave the second condition out.
    if (optional)
        box->addItem(QString(), -1);
    for (const auto& [op, text] : kOperators)
        box->addItem(gridText(text), int(op));
}

}  // namespace

CustomFilterDialog::CustomFilterDialog(const QString& columnCaption, const ColumnFilter& current,
                                       QWidget* parent)
    : QDialog(parent),
      op1_(new QComboBox(this)),
      value1_(new QLineEdit(this)),
      op2_(new QComboBox(this)),
      value2_(new QLineEdit(this)),
      and_(new QRadioButton(gridText(T::And), this)) {
    setObjectName(QStringLiteral("CustomFilterDialog"));
    setWindowTitle(gridText(T::CustomFilterTitle));
    op1_->setObjectName(QStringLiteral("Operator1"));
    value1_->setObjectName(QStringLiteral("Value1"));
    op2_->setObjectName(QStringLiteral("Operator2"));
    value2_->setObjectName(QStringLiteral("Value2"));
    fill(op1_, false);
    fill(op2_, true);
    auto* orButton = new QRadioButton(gridText(T::Or), this);
    // Both radio buttons have the dialog as parent, so Qt makes them exclusive and exactly one is
    // checked.
    and_->setChecked(current.allConditions);
    orButton->setChecked(!current.allConditions);
    // Only the first two conditions of the current filter are shown. With no conditions, the first
    // combo keeps its first operator and an empty value.
    if (!current.conditions.empty()) {
        op1_->setCurrentIndex(op1_->findData(int(current.conditions[0].op)));
        value1_->setText(current.conditions[0].operand);
    }
    if (current.conditions.size() > 1) {
        op2_->setCurrentIndex(op2_->findData(int(current.conditions[1].op)));
        value2_->setText(current.conditions[1].operand);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(gridText(T::FilterOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(gridText(T::FilterCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(gridText(T::CustomFilterPrompt), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(columnCaption, this), 1, 0, 1, 2);
    layout->addWidget(op1_, 2, 0);
    layout->addWidget(value1_, 2, 1);
    auto* joins = new QHBoxLayout;
    joins->addWidget(and_);
    joins->addWidget(orButton);
    joins->addStretch();
    layout->addLayout(joins, 3, 0, 1, 2);
    layout->addWidget(op2_, 4, 0);
    layout->addWidget(value2_, 4, 1);
    layout->addWidget(buttons, 5, 0, 1, 2);
}

// The first condition is always included, even with an empty value; the second is included only
// when its combo is off the blank entry.
ColumnFilter CustomFilterDialog::filter() const {
    ColumnFilter f;
    f.allConditions = and_->isChecked();
    f.conditions.push_back({Op(op1_->currentData().toInt()), value1_->text()});
    if (op2_->currentData().toInt() >= 0)
        f.conditions.push_back({Op(op2_->currentData().toInt()), value2_->text()});
    return f;
}

}  // namespace qe::ui
