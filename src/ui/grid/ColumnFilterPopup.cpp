/*
 * Builds a filter drop-down with four action rows, then one checkable row per column value. A
 * value row starts ticked when the current filter has no value list or its list holds that value.
 * Clicking an action row emits at once and closes the popup; OK turns the ticks into a filter. The
 * popup deletes itself on close.
 */
#include "ui/grid/ColumnFilterPopup.h"

#include "ui/grid/GridLocalizer.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace qe::ui {

namespace {
// Starts at 1 so that a value row, whose action data is absent and reads as 0, falls into no case.
enum Action { All = 1, Custom, Blanks, NonBlanks };
constexpr int kActionRole = Qt::UserRole + 1;
}  // namespace

ColumnFilterPopup::ColumnFilterPopup(const QStringList& values, const ColumnFilter& current, QWidget* parent)
    : QFrame(parent, Qt::Popup), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("ColumnFilterPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    list_->setObjectName(QStringLiteral("FilterValues"));
    using T = GridLocalizer::Text;
    const std::pair<Action, T> actions[] = {{All, T::FilterAll},
                                            {Custom, T::FilterCustom},
                                            {Blanks, T::FilterBlanks},
                                            {NonBlanks, T::FilterNonBlanks}};
    for (const auto& [action, text] : actions) {
        auto* item = new QListWidgetItem(gridText(text), list_);
        item->setData(kActionRole, int(action));
    }
    // Value rows start after the action rows; accept() reads ticks only from here on.
    firstValueRow_ = list_->count();
    for (const QString& v : values) {
        auto* item = new QListWidgetItem(v, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(!current.values || current.values->contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    connect(list_, &QListWidget::itemClicked, this, &ColumnFilterPopup::itemClicked);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(gridText(T::FilterOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(gridText(T::FilterCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ColumnFilterPopup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(240, 300);
}

void ColumnFilterPopup::itemClicked(QListWidgetItem* item) {
    switch (item->data(kActionRole).toInt()) {
        case All:
            // A default ColumnFilter has no value list and no conditions.
            emit filterChosen({});
            break;
        case Custom:
            // Only asks for the condition editor; the popup still closes below.
            emit customRequested();
            break;
        case Blanks:
            emit filterChosen(ColumnFilter::condition(ColumnFilter::Operator::Blank, {}));
            break;
        case NonBlanks:
            emit filterChosen(ColumnFilter::condition(ColumnFilter::Operator::NotBlank, {}));
            break;
        default:
            // A click on a value row leaves the popup open, so more values can be ticked.
            return;
    }
    close();
}

void ColumnFilterPopup::accept() {
    QSet<QString> accepted;
    // With every value ticked, an inactive filter is sent instead of a list of all values, so
    // values not listed here are not shut out. With no value rows at all, OK also clears the
    // filter.
    bool all = true;
    for (int i = firstValueRow_; i < list_->count(); ++i) {
        if (list_->item(i)->checkState() == Qt::Checked)
            accepted.insert(list_->item(i)->text());
        else
            all = false;
    }
    emit filterChosen(all ? ColumnFilter{} : ColumnFilter::valueList(accepted));
    close();
}

}  // namespace qe::ui
