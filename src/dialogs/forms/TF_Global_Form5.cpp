/*
 * Builds the frame every full screen shares and gives it two behaviours. The constructor stacks a
 * fixed-height white tool-bar panel (a thin top strip over a locked tool bar), a sunken horizontal
 * line, and a client area that takes all remaining height. addToolButton appends styled commands
 * to that tool bar after the separator placed there first, and settles clashing mnemonics in
 * favour of the button added earlier. showEvent centres the window on its screen on the first show
 * only.
 */
#include "dialogs/forms/TF_Global_Form5.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::dialogs {

namespace {

// Fixed height of the tool-bar panel; with zero margins and spacing, the 5-pixel strip takes its
// top and the tool bar the remaining 32 pixels.
constexpr int kToolBarPanelHeight = 37;
constexpr int kTopStripHeight = 5;
// Only the separator's height comes from this size, so the separator spans the same 26 pixels as a
// command button.
constexpr QSize kToolBarButton(70, 26);
constexpr QSize kCommandButton(65, 26);

// A child frame paints its palette's Window colour only when auto-fill is on; without it, the
// white set here would never show and the parent's background would.
QFrame* whitePanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

}  // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TF_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setFixedHeight(kToolBarPanelHeight);
    auto* toolBarLayout = new QVBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);

    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(kTopStripHeight);
    toolBarLayout->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { background: white; border: none; padding: 0px; spacing: 2px; }"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    toolBarLayout->addWidget(ToolBar1);

    // One pixel wide and added before any command, so every button added later by addToolButton
    // follows it.
    Panel_Separator_1 = whitePanel(QStringLiteral("Panel_Separator_1"), ToolBar1);
    Panel_Separator_1->setFixedSize(1, kToolBarButton.height());
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));

    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Bevel_Panel);
    // Stretch factor 1 gives the client area all extra height when the window grows; the panels
    // above keep their fixed heights.
    layout->addWidget(clientArea_, 1);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& objectName, const QString& caption,
                                            const QString& hint, const QIcon& glyph) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(glyph);
    button->setAutoRaise(true);
    // Commands never take the focus: Enter and Tab walk the screen's inputs only.
    button->setFocusPolicy(Qt::NoFocus);
    // Text-only when there is no glyph, so a caption without an icon does not leave an empty icon
    // gap beside it.
    button->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(kCommandButton);
    // A command that cannot run now must look so: grey instead of the active navy.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { color: navy; font-weight: bold; } QToolButton:disabled { color: #8c8c8c; }"));
    // Two commands may underline the same letter ("&Localizar", "&Limpar Filtros"). Qt would take the
    // key as ambiguous and run neither; as on the platform the screens come from, it runs the first.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    // Setting the text already gave this button the Alt shortcut of its underlined letter, so
    // clearing must come after setText. The search includes the new button itself (its parent is
    // already the tool bar), hence the check against it. With "&Localizar" added first, a later
    // "&Limpar Filtros" loses Alt+L.
    if (!mnemonic.isEmpty()) {
        for (const QToolButton* earlier : ToolBar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (earlier != button && QKeySequence::mnemonic(earlier->text()) == mnemonic) {
                button->setShortcut(QKeySequence());
                break;
            }
        }
    }
    ToolBar1->addWidget(button);
    return button;
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    // Frame geometry includes the title bar, so the whole window is centred. The flag is set even
    // for a maximised first show, so a later restore never jumps back to the centre.
    if (!centred_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    centred_ = true;
    QDialog::showEvent(event);
}

}  // namespace qe::dialogs
