/*
 * Shows the grouping levels as a row of removable buttons, or a prompt when there are none, and
 * accepts column drags from the grid header. The layout always holds the prompt at index 0 and a
 * stretch at the end, with level buttons inserted between them. Clicking a button emits
 * levelRemoved with its column, and a dropped header column emits columnDropped. retranslate only
 * updates the prompt; button tooltips take the current text when setLevels rebuilds them.
 */
#include "ui/grid/GroupByPanel.h"

#include "ui/grid/GridHeader.h"
#include "ui/grid/GridLocalizer.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace qe::ui {

GroupByPanel::GroupByPanel(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), prompt_(new QLabel(this)) {
    setObjectName(QStringLiteral("GroupByPanel"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    layout_->setContentsMargins(6, 4, 6, 4);
    prompt_->setObjectName(QStringLiteral("GroupByPrompt"));
    layout_->addWidget(prompt_);
    layout_->addStretch();
    retranslate();
}

void GroupByPanel::retranslate() {
    prompt_->setText(gridText(GridLocalizer::Text::GroupByPrompt));
}

QString GroupByPanel::promptText() const {
    return prompt_->text();
}

void GroupByPanel::setLevels(const QList<std::pair<int, QString>>& levels) {
    // Everything between the prompt and the trailing stretch is a level button from the previous
    // call; each is removed and deleted along with its layout item.
    while (layout_->count() > 2) {
        QLayoutItem* item = layout_->takeAt(1);
        delete item->widget();
        delete item;
    }
    prompt_->setVisible(levels.isEmpty());
    int position = 1;
    for (const auto& [column, caption] : levels) {
        auto* chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("GroupLevel%1").arg(position - 1));
        chip->setText(caption + QStringLiteral("  ✕"));
        chip->setToolTip(gridText(GridLocalizer::Text::RemoveGrouping));
        // The column is captured by value, so each button reports its own level even after the
        // list passed in has gone.
        connect(chip, &QToolButton::clicked, this, [this, column = column] { emit levelRemoved(column); });
        layout_->insertWidget(position++, chip);
    }
}

void GroupByPanel::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying the header's column MIME type are accepted, so other drops never reach
    // dropEvent.
    if (event->mimeData()->hasFormat(QString::fromLatin1(GridHeader::kColumnMimeType)))
        event->acceptProposedAction();
}

void GroupByPanel::dropEvent(QDropEvent* event) {
    bool ok = false;
    // A payload that does not parse as an integer is ignored, and the drop is left unaccepted.
    const int column = event->mimeData()->data(QString::fromLatin1(GridHeader::kColumnMimeType)).toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    emit columnDropped(column);
}

}  // namespace qe::ui
