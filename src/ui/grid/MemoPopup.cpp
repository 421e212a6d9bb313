#include "ui/grid/MemoPopup.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qe::ui {

MemoPopup::MemoPopup(QWidget* parent) : QFrame(parent, Qt::Popup), edit_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("MemoPopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    edit_->setReadOnly(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(edit_);
}

void MemoPopup::showText(const QString& text, const QSize& size, const QPoint& globalTopLeft) {
    edit_->setPlainText(text);
    resize(size);
    move(globalTopLeft);
    show();
    edit_->setFocus();
}

QString MemoPopup::text() const {
    return edit_->toPlainText();
}

}  // namespace qe::ui
