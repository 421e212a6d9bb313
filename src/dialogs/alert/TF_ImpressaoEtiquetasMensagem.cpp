/*
 * Builds the borderless alert by hand at fixed pixel sizes. A sunken panel label carries the
 * message, a title label sits on top of it, and three answer buttons share one row along the
 * panel's bottom. Each button, and the Esc action, stores its answer code in resultado before
 * closing through done(). When the program shows the dialog, showEvent re-lays the title, centres
 * the window on its screen and plays the error sound through SoundDevice and ErrorSoundFile.
 */
#include "dialogs/alert/TF_ImpressaoEtiquetasMensagem.h"

#include "dialogs/alert/ErrorSoundFile.h"
#include "dialogs/alert/SoundDevice.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSoundEffect>

namespace qe::dialogs {

namespace {

// Client area and button geometry in pixels; the button row and the title's width are derived from
// these values.
constexpr int clientWidth = 896;
constexpr int clientHeight = 130;
constexpr int buttonWidth = 137;
constexpr int buttonHeight = 28;
constexpr int buttonGap = 16;
constexpr int margin = 10;
const QColor darkRed(191, 0, 0);

QFont timesBold(int pixels) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// x is the button's left edge, and every button sits margin pixels above the panel's bottom: y =
// 130 − 28 − 10 = 92.
QPushButton* answerButton(QWidget* parent, const char* name, const QString& caption, int x) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Speed buttons take no focus, so Enter never answers by accident.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(19);
    font.setBold(false);  // not inherited from the panel's bold message type
    button->setFont(font);
    button->setGeometry(x, clientHeight - buttonHeight - margin, buttonWidth, buttonHeight);
    return button;
}

}  // namespace

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setFixedSize(clientWidth, clientHeight);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, clientWidth, clientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(4);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setFont(timesBold(21));
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    // The background takes the dialog's button colour and the text is dark red;
    // setAutoFillBackground above makes the Window colour paint.
    panelPalette.setColor(QPalette::Window, palette().color(QPalette::Button));
    panelPalette.setColor(QPalette::WindowText, darkRed);
    Panel1->setPalette(panelPalette);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    // Translucent, so the panel's background shows behind the title.
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setFont(timesBold(24));
    QPalette titlePalette = Label1->palette();
    titlePalette.setColor(QPalette::WindowText, darkRed);
    Label1->setPalette(titlePalette);
    layoutTitle();

    // Left to right the buttons are Sim, OK and Não. With centre 448, OK starts at 448 − 68 = 380,
    // Sim at 380 − 16 − 137 = 227 and Não at 448 + 68 + 16 = 532.
    const int centre = clientWidth / 2;
    SpeedButton2 = answerButton(Panel1, "SpeedButton2", QStringLiteral("&Sim"),
                                centre - buttonWidth / 2 - buttonGap - buttonWidth);
    SpeedButton1 = answerButton(Panel1, "SpeedButton1", QStringLiteral("&OK"), centre - buttonWidth / 2);
    SpeedButton3 =
        answerButton(Panel1, "SpeedButton3", QStringLiteral("&Não"), centre + buttonWidth / 2 + buttonGap);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::BitBtn1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);

    PlayerErro = new QSoundEffect(this);
    PlayerErro->setObjectName(QStringLiteral("PlayerErro"));

    // Esc answers "Não" even while that button is hidden.
    nao1_ = new QAction(QStringLiteral("&Não"), this);
    nao1_->setObjectName(QStringLiteral("Nao1"));
    nao1_->setShortcut(QKeySequence(Qt::Key_Escape));
    nao1_->setShortcutContext(Qt::WindowShortcut);
    addAction(nao1_);
    connect(nao1_, &QAction::triggered, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
}

// Sizes the title to the height its wrapped text needs at 876 pixels wide (896 − 2 × 10), so a
// title set after construction gets its height when the dialog next shows.
void TF_ImpressaoEtiquetasMensagem::layoutTitle() {
    const int width = clientWidth - 2 * margin;
    Label1->setGeometry(margin, margin, width, Label1->heightForWidth(width));
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click() {
    resultado = ResultadoOk;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click() {
    resultado = ResultadoSim;
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click() {
    resultado = ResultadoNao;
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::reject() {
    SpeedButton3Click();
}

void TF_ImpressaoEtiquetasMensagem::SomErro() {
    // The alert must reach the user whatever the sound does: every failure here is swallowed.
    try {
        SoundDevice& device = SoundDevice::current();
        const QString file = ErrorSoundFile::path();
        if (ErrorSoundFile::exists(file)) {
            device.play(*PlayerErro, file);
        } else {
            device.beep();
        }
    } catch (...) {
    }
}

// Spontaneous show events come from the window system rather than from the program, and are
// skipped; the recentring and the sound happen only when the program shows the dialog.
void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    layoutTitle();
    if (const QScreen* screen = this->screen()) {
        // Moves the dialog so that its centre matches the centre of the screen's available area.
        move(screen->availableGeometry().center() - rect().center());
    }
    SomErro();
}

}  // namespace qe::dialogs
