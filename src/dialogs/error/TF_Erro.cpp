#include "dialogs/error/TF_Erro.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "dialogs/error/AccountingInconsistencyFlow.h"
#include "dialogs/error/ErrorSql.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>

namespace qe::dialogs {

namespace {

TF_Erro* sharedInstance = nullptr;

const QString accountingMarker = QStringLiteral("CTB_ONLINE");
const QColor navy(0, 0, 128);

QString messageOf(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const qe::Error*>(&failure)) {
        return error->message();
    }
    return QString::fromUtf8(failure.what());
}

QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return messageOf(e);
    } catch (...) {
        return QStringLiteral("Falha inesperada.");
    }
}

}  // namespace

QString TF_Erro::readableBlock(const QString& message) {
    static const QRegularExpression positionMarker(QStringLiteral("^\\s*\\^\\s*$"));
    static const QRegularExpression labelSpace(QStringLiteral("^(\\p{Lu}[\\p{L}/ ]*(?: \\d+)?:)\\s{2,}"));
    QStringList lines;
    const QStringList raw =
        QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& line : raw) {
        if (line.trimmed().isEmpty() || positionMarker.match(line).hasMatch()) {
            continue;
        }
        const bool continuation = line.front().isSpace();
        const QString text = line.trimmed().replace(labelSpace, QStringLiteral("\\1 "));
        if (continuation && !lines.isEmpty()) {
            lines.back() += u' ' + text;
        } else {
            lines << text;
        }
    }
    // An empty line between the lines of a message, so that one which wraps reads apart from the next.
    return lines.join(QStringLiteral("\n\n"));
}

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TF_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    setWindowIcon(icon);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(icon.pixmap(48, 48));
    picture->setGeometry(18, 20, 48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setGeometry(84, 20, 377, 132);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    memoPalette.setColor(QPalette::Text, navy);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(377, 166, 84, 28);
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // The first shortcut is the one the menu names: "Enter", as the key reads on Brazilian keyboards,
    // where Qt would print the English "Return".
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    // The shortcut works while the dialog shows, not only while the menu is open.
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(at)); });
}

TF_Erro::~TF_Erro() {
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

TF_Erro* TF_Erro::instance() {
    return sharedInstance;
}

void TF_Erro::setInstance(TF_Erro* dialog) {
    sharedInstance = dialog;
}

void TF_Erro::Translate(const std::exception& failure) noexcept {
    if (dynamic_cast<const qe::Abort*>(&failure)) {
        return;
    }
    try {
        if (const auto* lost = dynamic_cast<const qe::ConnectionLost*>(&failure)) {
            const bool reported =
                showingConnectionLost_ || std::any_of(pending_.begin(), pending_.end(),
                                                      [](const Failure& f) { return f.connectionLost; });
            if (!reported) {
                pending_.push_back({lost->message(), lost->technical(), false, true});
            }
        } else {
            const QString message = messageOf(failure);
            pending_.push_back({message, message, message.contains(accountingMarker), false});
        }
        handlePending();
    } catch (...) {
        // Out of memory or a toolkit failure: nothing sensible is left to show it with.
    }
}

void TF_Erro::handlePending() {
    // A busy dialog leaves the waiting failures to the call that made it busy, which comes back
    // here once its dialog is closed; so the handler never nests into itself.
    while (!pending_.empty()) {
        const bool accounting = pending_.front().accounting;
        if (showing_ || (accounting && inAccountingFlow_)) {
            return;
        }
        const Failure next = pending_.front();
        pending_.pop_front();
        if (accounting) {
            runAccountingFlow(next);
        } else if (next.connectionLost) {
            showingConnectionLost_ = true;
            try {
                showError(next.message, next.technical, false);
            } catch (...) {
                showingConnectionLost_ = false;
                throw;
            }
            showingConnectionLost_ = false;
        } else {
            showError(next.message, next.technical);
        }
    }
}

void TF_Erro::runAccountingFlow(const Failure& failure) {
    inAccountingFlow_ = true;
    try {
        AccountingInconsistencyFlow::record();
    } catch (...) {
        // Without the inconsistencies recorded there is nothing to list: the server's signal is
        // shown as an ordinary error instead, so that the failed operation is never taken for done.
        inAccountingFlow_ = false;
        showError(failure.message,
                  failure.technical + QLatin1Char('\n') + messageOf(std::current_exception()));
        return;
    }
    try {
        AccountingInconsistencyFlow::showAndClear(parentWidget());
        inAccountingFlow_ = false;
    } catch (...) {
        inAccountingFlow_ = false;
        const QString message = messageOf(std::current_exception());
        showError(message, message);
    }
}

QString TF_Erro::translation(const QString& message) {
    Query query(dataBase());
    query.setSqlText(ErrorSql::text(QStringLiteral("traducao_mensagem")));
    query.paramByName(QStringLiteral("1")).setAsString(message);
    query.open(Rows::ExactlyOne);
    return query.fieldByName(QStringLiteral("mensagem")).asString();
}

void TF_Erro::showError(const QString& message, const QString& technical, bool translate) {
    sMensagemTecnica = technical;
    QString shown = message;
    try {
        if (translate) {
            shown = translation(message);
        }
    } catch (...) {
        // No translation to be had (the connection lost, the session in a failed transaction...):
        // the raw message is the best text left.
        shown = message;
    }
    Memo1->setPlainText(readableBlock(shown));
    Memo1->moveCursor(QTextCursor::Start);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    SpeedButton1->setFocus();
    showing_ = true;
    try {
        exec();
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;
}

void TF_Erro::SpeedButton1Click() {
    accept();
}

QString TF_Erro::informacoesTecnicas() const {
    return QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->toPlainText() +
           QStringLiteral("\n\n") + QStringLiteral("****** Mensagem Técnica ******\n") + sMensagemTecnica +
           QStringLiteral("\n");
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::paintEvent(QPaintEvent* event) {
    // White, with a soft band behind the picture and a thin frame, as the window has no border.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(225, 232, 245));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, 76, height()), band);
    painter.setPen(QColor(120, 130, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QDialog::paintEvent(event);
}

}  // namespace qe::dialogs
