/*
 * Shows a long text in a read-only editor inside a framed pop-up placed beside a cell. showText
 * fills the editor and takes the screen under the cell's centre, or the primary screen if there is
 * none there. It sets the geometry from placement, shows the frame and focuses the editor. text
 * returns what is shown.
 */
#include "ui/grid/MemoPopup.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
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

QRect MemoPopup::placement(const QSize& size, const QRect& cell, const QRect& screen) {
    // Starts one pixel below the cell and flips above it only when it overflows the bottom and
    // there is room above. The clamps then run right, left, bottom, top, so the top edge wins when
    // the pop-up is taller than the screen. Example: cell 930..950, height 200, screen bottom 1000
    // gives 951..1150, which moves to 729..929.
    QRect r(cell.bottomLeft() + QPoint(0, 1), size);
    if (r.bottom() > screen.bottom() && cell.top() - size.height() >= screen.top())
        r.moveBottom(cell.top() - 1);
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

void MemoPopup::showText(const QString& text, const QSize& size, const QRect& cell) {
    edit_->setPlainText(text);
    const QScreen* screen = QGuiApplication::screenAt(cell.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(placement(size, cell, screen->availableGeometry()));
    show();
    edit_->setFocus();
}

QString MemoPopup::text() const {
    return edit_->toPlainText();
}

}  // namespace qe::ui
