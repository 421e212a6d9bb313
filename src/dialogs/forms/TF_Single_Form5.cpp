#include "dialogs/forms/TF_Single_Form5.h"

#include "ui/EnterKey.h"
#include "ui/Guard.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace qe::dialogs {

namespace {

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

enum class EnterTarget { NextControl, ClassicGrid, LeftToControl };

// What Enter means for the focused control, judged by the control and the controls around it.
EnterTarget enterTarget(QWidget* focus, QWidget* window, QTableView** grid) {
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (w->property(qe::ui::kHandlesEnterProperty).toBool()) {
            return EnterTarget::LeftToControl;
        }
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            return EnterTarget::LeftToControl;
        }
        if (auto* table = qobject_cast<QTableView*>(w)) {
            *grid = table;
            return EnterTarget::ClassicGrid;
        }
    }
    return EnterTarget::NextControl;
}

// The grid's selected column one to the right, from the last visible one back to the first.
void nextGridColumn(QTableView* grid) {
    const QModelIndex current = grid->currentIndex();
    QAbstractItemModel* model = grid->model();
    if (!model || !current.isValid()) {
        return;
    }
    const int columns = model->columnCount(current.parent());
    for (int step = 1; step <= columns; ++step) {
        const int column = (current.column() + step) % columns;
        if (!grid->isColumnHidden(column)) {
            grid->setCurrentIndex(model->index(current.row(), column, current.parent()));
            return;
        }
    }
}

}  // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("TF_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                           style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Sair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    B_Sair->setIconSize(QSize(12, 12));
    B_Sair->setFixedHeight(30);
    qe::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works while the menu is closed only if the window carries the action too.
    addAction(Sair1);
    qe::ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    qApp->installEventFilter(this);
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5() {
    qApp->removeEventFilter(this);
}

void TF_Single_Form5::FormCreate() {
    // Pending window messages (paints, the host's own events) are handled before the screen goes on.
    QCoreApplication::processEvents();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event) {
    if (!isEnter(event)) {
        return false;
    }
    QTableView* grid = nullptr;
    switch (enterTarget(QApplication::focusWidget(), this, &grid)) {
        case EnterTarget::NextControl:
            focusNextChild();
            return true;
        case EnterTarget::ClassicGrid:
            nextGridColumn(grid);
            return false;
        case EnterTarget::LeftToControl:
            return false;
    }
    return false;
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    B_Sair->click();
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the screen sees a key first when it goes to the focused control of this window.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        watched == QApplication::focusWidget() && static_cast<QWidget*>(watched)->window() == this) {
        bool used = false;
        qe::ui::guard([&] { used = FormKeyPress(static_cast<QKeyEvent*>(event)); });
        return used;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the Enter rule: it never presses a dialog's default button here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

}  // namespace qe::dialogs
