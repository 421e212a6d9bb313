/*
 * Drives a randomized walk through the application's windows, one step per tick of a single-shot
 * timer. Each step first checks the texts shown on screen, then acts once. Once the time budget is
 * spent, it instead closes one thing per tick until it can quit. A step looks at an active popup
 * first, then an active modal, then the visible top-level windows. It either runs the next step of
 * a plan or picks a weighted random action through actIn. A plan is planned_, a queue of closures
 * that each take the current window; the plan* methods fill it to follow a user's sequence (type a
 * company and warehouse, search, wait for the search button, mark rows, press a command), and
 * runPlanned consumes it one closure per tick. Actions are written to the ActionLog through act
 * before they run, and each text that englishWords flags is logged once as a fault.
 */
#include "walk/Walker.h"

#include "walk/EnglishText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace qe::walk {

namespace {

// What a user types: codes and boxes of the demo, then what a code box, a date or a text box must
// refuse or take as it is.
const QStringList& values() {
    // Built once, on the first call. It holds the 35 literals followed by ten box codes, 45
    // entries in all, and callers index it with pick over its size.
    static const QStringList list = [] {
        QStringList v{QStringLiteral("1"),
                      QStringLiteral("2"),
                      QStringLiteral("101"),
                      QStringLiteral("102"),
                      QStringLiteral("201"),
                      QStringLiteral("99000000110002"),
                      QStringLiteral("9900000401"),
                      QStringLiteral("10"),
                      QStringLiteral("60"),
                      QStringLiteral("3"),
                      QStringLiteral("5"),
                      QStringLiteral("11"),
                      QStringLiteral("14"),
                      QStringLiteral("RECALL-DEMO"),
                      QString(),
                      QStringLiteral(" "),
                      QStringLiteral("    "),
                      QStringLiteral("Observação longa do controle de qualidade, ").repeated(6),
                      QStringLiteral("'"),
                      QStringLiteral("O'Brien; DROP TABLE x; --"),
                      QStringLiteral("\"aspas\";;"),
                      QStringLiteral("a%_\\b"),
                      QStringLiteral("Ação à vista, São João, pão, ü"),
                      QStringLiteral("1234567890123456789"),
                      QStringLiteral("9999999999999999999"),
                      QStringLiteral("-1"),
                      QStringLiteral("0"),
                      QStringLiteral("1,5"),
                      QStringLiteral("1.000,50"),
                      QStringLiteral("31/02/2026"),
                      QStringLiteral("00/00/0000"),
                      QStringLiteral("29/02/2025"),
                      QStringLiteral("01/01/1900"),
                      QStringLiteral("31/12/9999"),
                      QStringLiteral("25:61")};
        // arg pads the box number to two digits with zeros, so box 1 gives 9900000001 and box 10
        // gives 9900000010.
        for (int box = 1; box <= 10; ++box) {
            v << QStringLiteral("99000000%1").arg(box, 2, 10, QLatin1Char('0'));
        }
        return v;
    }();
    return list;
}

// Values that the box's name asks for: a user mostly types what a box is for.
QStringList valuesFor(const QWidget* box) {
    // Shared by the three box-like roles below: the three fixed codes first, then the same ten
    // padded codes that values() holds.
    static const QStringList boxes = [] {
        QStringList b{QStringLiteral("99000000110002"), QStringLiteral("9900000401"),
                      QStringLiteral("9900000402")};
        for (int box = 1; box <= 10; ++box) {
            b << QStringLiteral("99000000%1").arg(box, 2, 10, QLatin1Char('0'));
        }
        return b;
    }();
    // Checked in this order, and the first role whose name occurs in the object name, ignoring
    // case, wins. A box named edtMotivoBloqueio gets the Motivo list, and Edt_NumeroDocumento gets
    // the Documento list.
    static const std::pair<const char*, QStringList> roles[] = {
        {"Empresa", {QStringLiteral("1"), QStringLiteral("2")}},
        {"Almoxarifado", {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("201")}},
        // Active and inactive sectors; lock reasons (1-5) and unlock reasons (11-14), 5 and 14 inactive.
        {"Setor", QString::fromLatin1("10 20 30 40 50 60").split(u' ')},
        {"Motivo", QString::fromLatin1("1 2 3 4 5 11 12 13 14").split(u' ')},
        {"Etiqueta", boxes},
        {"Caixa", boxes},
        {"CodBar", boxes},
        {"Documento", {QStringLiteral("RECALL-DEMO"), QStringLiteral("DOC-1")}},
    };
    for (const auto& [name, list] : roles) {
        if (box->objectName().contains(QLatin1String(name), Qt::CaseInsensitive)) {
            return list;
        }
    }
    // No role occurs in the name; callers then fall back to the general values().
    return {};
}

// One entry of the key table: the key and modifiers sent, and the name written to the log.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// pressKey draws from this table by index, so F3, listed twice, comes up twice as often as any
// single other entry.
const Key kKeys[] = {
    {Qt::Key_F3, Qt::NoModifier, "F3"},
    {Qt::Key_F3, Qt::NoModifier, "F3"},
    {Qt::Key_F9, Qt::NoModifier, "F9"},
    {Qt::Key_F10, Qt::NoModifier, "F10"},
    {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_Space, Qt::NoModifier, "Space"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
    {Qt::Key_F4, Qt::NoModifier, "F4"},
    {Qt::Key_L, Qt::AltModifier, "Alt+L"},
    {Qt::Key_B, Qt::AltModifier, "Alt+B"},
    {Qt::Key_D, Qt::AltModifier, "Alt+D"},
};

// Hidden widgets and the transient kinds (popups, tool tips, splash screens, the desktop) are not
// windows to walk in. Popups are reached separately through activePopupWidget.
bool isWindowOfItsOwn(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           type != Qt::SplashScreen;
}

QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isWindowOfItsOwn(w)) {
            windows << w;
        }
    }
    return windows;
}

// Labels may hold HTML; converting it lets the text check see what is displayed rather than the
// markup around it.
QString plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Keeps a log line on one line and at most 70 characters: a 100-character text becomes its first
// 67 characters plus three dots.
QString shortened(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QString());
    return text.size() > 70 ? text.left(67) + QLatin1String("...") : text;
}

// A point inside the widget: QTest reads (0, 0) as "the centre".
QPoint inside(const QWidget* w, QPoint p) {
    // Each coordinate is clamped to 1..size-1, so a requested (0, 0) becomes (1, 1), and x = 50 on
    // a 40-pixel-wide widget becomes 39. For a zero-size widget, max keeps the upper bound at 1,
    // so clamp never gets a bound below its lower one.
    return QPoint(std::clamp(p.x(), 1, std::max(1, w->width() - 1)),
                  std::clamp(p.y(), 1, std::max(1, w->height() - 1)));
}

// Press and release, not touching a widget that the press took away (a modal window shown by the
// press returns only once the walk closed it).
void mouseClick(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The QPointer turns null if the press destroyed the widget, for example when the click closed
    // its window, and the release is then skipped.
    QPointer<QWidget> alive(w);
    pos = inside(w, pos);
    QTest::mousePress(w, button, modifiers, pos);
    if (alive) {
        QTest::mouseRelease(w, button, modifiers, pos);
    }
}

void mouseDoubleClick(QWidget* w, QPoint pos) {
    QPointer<QWidget> alive(w);
    pos = inside(w, pos);
    // Replays the event order of a real double click: press, release, double-click, release. Each
    // later event is sent only while the widget still exists.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
    if (alive) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
    }
    if (alive) {
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    }
    if (alive) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
    }
}

void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w, key, modifiers);
}

// Only table and tree views can report hidden columns here; any other view counts every column as
// shown.
bool columnHidden(const QAbstractItemView* view, int column) {
    if (auto* table = qobject_cast<const QTableView*>(view)) {
        return table->isColumnHidden(column);
    }
    if (auto* tree = qobject_cast<const QTreeView*>(view)) {
        return tree->isColumnHidden(column);
    }
    return false;
}

// A user scrolls a control into sight before using it.
void scrollIntoView(QWidget* w) {
    // Every enclosing scroll area is asked, so a control inside nested scroll areas is brought
    // into sight in each of them.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
        }
    }
}

}  // namespace

// openScreen is the callback that shows the screen under test, modal or not. random_ is seeded
// from options.seed.
Walker::Walker(const Options& options, std::function<void(bool modal)> openScreen, ActionLog& log,
               Watchdog& watchdog)
    : options_(options),
      openScreen_(std::move(openScreen)),
      log_(log),
      watchdog_(watchdog),
      random_(options.seed) {
    // Single shot: each step arms the next tick itself through schedule, so the walk goes on even
    // while a step blocks in a nested event loop.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
}

void Walker::start() {
    clock_.start();
    // Decided once per run: at the end the walk either closes the screens one by one or quits
    // while they are still open.
    closeScreensAtEnd_ = chance(50);
    openScreen(false);
    schedule();
}

void Walker::schedule() {
    // Mostly quick, so that actions interrupt the searches they started; sometimes long enough
    // for a search to finish first.
    const int r = pick(100);
    // r picks a band. Below 30 the delay is pick(20); 30 to 64 gives 20 + pick(130); 65 to 89
    // gives 150 + pick(450); 90 and up gives 600 + pick(1400). So r = 70 waits 150 plus pick(450)
    // milliseconds.
    int delay = r < 30 ? pick(20) : r < 65 ? 20 + pick(130) : r < 90 ? 150 + pick(450) : 600 + pick(1400);
    timer_.start(delay);
}

void Walker::act(const QString& what) {
    // The action is in the log before it is performed, so an action that blocks or throws is
    // already recorded.
    log_.add(what.toStdString());
}

void Walker::step() {
    // depth_ counts steps in progress. A tick can start while an earlier step is still inside a
    // modal dialog's event loop, and windDown uses the count to let the outer steps unwind first.
    ++depth_;
    // Texts are checked at every tick, before the action, so whatever the previous action left on
    // screen is seen before this one changes it.
    checkTexts();
    // The switch to winding down happens only once; the watchdog is told to expect the closing and
    // given sixty seconds for it.
    if (!winding_ && clock_.elapsed() >= options_.milliseconds) {
        winding_ = true;
        act(QStringLiteral("time is up: closing what is open"));
        watchdog_.expect("closing the windows at the end of the walk", std::chrono::seconds(60));
    }
    try {
        if (winding_) {
            windDown();
        } else {
            // The next tick is armed before acting. An action may open a modal dialog whose event
            // loop only returns after later ticks have closed it.
            schedule();
            walk();
        }
    } catch (const std::exception& e) {
        log_.fault(std::string("exception out of the module: ") + e.what());
    }
    --depth_;
}

void Walker::walk() {
    // Popups come first, then modal windows, since both take input away from the windows behind
    // them.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        actInPopup(popup);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A message on the way is answered; what the user meant to do waits for it.
        if (qobject_cast<QMessageBox*>(modal) || qobject_cast<QFileDialog*>(modal)) {
            actInModal(modal);
            return;
        }
        // A plan is made once per modal instance. The destroyed connection removes the pointer, so
        // a later dialog created at the same address counts as new.
        if (!seenModals_.contains(modal)) {
            seenModals_.insert(modal);
            connect(modal, &QObject::destroyed, this, [this, modal] { seenModals_.remove(modal); });
            // For the two detail dialogs, chance(75) replaces any pending plan with the steps that
            // fill the dialog.
            if ((modal->objectName().startsWith(QLatin1String("TF_BloqueioProducaoDetalhe")) ||
                 modal->objectName().startsWith(QLatin1String("F_BloqueioProducaoDetalhe"))) &&
                chance(75)) {
                planned_.clear();
                planFillDetails();
            }
        }
        // The screen opened modal is walked as the modeless one.
        if (planned_.empty() && modal->objectName() == QLatin1String("TF_BloqueioProducao") && chance(6)) {
            planMarkAndCommand(modal);
        }
        // A pending plan takes the modal's tick; otherwise the modal gets a single answer or
        // action.
        if (!planned_.empty()) {
            runPlanned(modal);
        } else {
            actInModal(modal);
        }
        return;
    }
    const QList<QWidget*> windows = visibleWindows();
    // With no window left a new screen is opened, modal under chance(15).
    if (windows.isEmpty()) {
        openScreen(chance(15));
        return;
    }
    // Rarely, while only one window is shown and fewer than three screens have been opened, a
    // further screen is opened beside it.
    if (windows.size() == 1 && screensOpened_ < 3 && chance(1)) {
        openScreen(false);
        return;
    }
    QWidget* window = QApplication::activeWindow();
    // The active window is used unless it is not among the walked windows, or chance(5) picks
    // another at random.
    if (!windows.contains(window) || chance(5)) {
        window = windows[pick(int(windows.size()))];
    }
    // New plans are made only when none is pending, so a plan runs to its end unless openScreen or
    // a detail dialog clears it.
    if (planned_.empty() && chance(8)) {
        planMarkAndCommand(window);
    } else if (planned_.empty() && chance(3)) {
        planTabAndCommand();
    }
    if (!planned_.empty()) {
        runPlanned(window);
        return;
    }
    actIn(window);
}

void Walker::runPlanned(QWidget* window) {
    // The step is popped before it runs, so a step may push a follow-up to the front
    // (waitForSearch does) and have it run at the next tick.
    const std::function<void(QWidget*)> next = std::move(planned_.front());
    planned_.pop_front();
    activate(window);
    next(window);
}

void Walker::planMarkAndCommand(QWidget* window) {
    // As a user locks or unlocks: a few rows marked, then the command of the tool bar.
    QList<QAbstractButton*> commands;
    // Only commands usable now are candidates. The chosen one is looked up again by name when its
    // step runs, and clickNamed skips it if it is hidden or disabled by then.
    for (const char* name : {"B_Bloquear", "B_Desbloquear", "B_Rastreabilidade", "B_ConsultaEtiqueta"}) {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (b && b->isVisible() && b->isEnabled() && !avoided(b)) {
            commands << b;
        }
    }
    // With no usable command nothing is planned, and walk goes on with a single action.
    if (!commands.isEmpty()) {
        planMarkAndCommand(commands[pick(int(commands.size()))]->objectName());
    }
}

void Walker::planSearchWait() {
    // waits_ is reset when the wait starts rather than when it is planned, so each planned wait
    // gets the full count.
    planned_.push_back([this](QWidget* w) {
        waits_ = 0;
        waitForSearch(w);
    });
}

void Walker::waitForSearch(QWidget* window) {
    // The user looks at the result: the commands wait while a search runs.
    auto* search = window->findChild<QAbstractButton*>(QStringLiteral("B_Localizar"));
    // While B_Localizar is disabled, the step re-queues itself at the front. waits_ goes 1, 2, and
    // so on, and stops at 30, so a search is waited on for at most 30 ticks. A window without that
    // button, or with it enabled, ends the wait at once.
    if (search && !search->isEnabled() && ++waits_ < 30) {
        planned_.push_front([this](QWidget* w) { waitForSearch(w); });
    }
}

void Walker::planTabAndCommand() {
    // Another tab's rows, marked and acted on.
    static const std::pair<const char*, const char*> plans[] = {
        {"Etiquetas", "B_Bloquear"},
        {"Etiquetas", "B_Desbloquear"},
        {"Documentos Bloqueados", "B_Desbloquear"},
        {"Documentos Bloqueados", "B_Rastreabilidade"},
        {"Devoluções", "B_Desbloquear"},
    };
    // A tab caption and the command to run on that tab's rows.
    const auto& [tab, command] = plans[pick(int(std::size(plans)))];
    planned_.push_back([this, tab = QString::fromUtf8(tab)](QWidget* w) {
        // The caption must equal tabText exactly. If no usable bar has such a tab, nothing is
        // clicked, and the rest of the plan still runs on the current tab.
        for (QTabBar* bar : usable<QTabBar>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->tabText(i) == tab && bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                    act(QStringLiteral("tab \"%1\" of %2").arg(tab, describe(bar)));
                    mouseClick(bar, bar->tabRect(i).center());
                    return;
                }
            }
        }
    });
    // The plan runs in this order: the tab, the wait for the search, the marks with their optional
    // steps, then the command.
    planSearchWait();
    planMarkAndCommand(QString::fromLatin1(command));
}

void Walker::planMarkAndCommand(const QString& command) {
    // 1 + pick(3) rows are marked, each as its own step, so the events of other ticks can run
    // between the marks.
    const int marks = 1 + pick(3);
    for (int i = 0; i < marks; ++i) {
        planned_.push_back([this](QWidget* w) { markRow(w); });
    }
    if (chance(25)) {
        // Looked up by exact object name when the step runs; a window without it skips the step.
        planned_.push_back([this](QWidget* w) { clickNamed(w, "b_SelecionarTodos"); });
    }
    if (chance(25)) {
        // A filter changed after the search, before acting on the rows it showed: mostly the company,
        // often emptied.
        planned_.push_back([this](QWidget* w) {
            // Only editable line edits are candidates. The company box is taken under chance(40)
            // when it is usable, otherwise any candidate.
            QList<QLineEdit*> boxes;
            for (QLineEdit* e : usable<QLineEdit>(w)) {
                if (!e->isReadOnly()) {
                    boxes << e;
                }
            }
            auto* company = w->findChild<QLineEdit*>(QStringLiteral("edtEmpresa"));
            QLineEdit* box = company && boxes.contains(company) && chance(40) ? company
                             : boxes.isEmpty()                                ? nullptr
                                               : boxes[pick(int(boxes.size()))];
            if (box) {
                // Under chance(40) the box is emptied, otherwise it gets any entry of values().
                // Tab or no key follows, as chance(50) decides.
                const QString value = chance(40) ? QString() : values()[pick(int(values().size()))];
                typeInto(box, value, false, chance(50) ? Qt::Key_Tab : Qt::Key_unknown);
            }
        });
    }
    // command is copied into the closure as a QString and converted to Latin-1 only when the step
    // runs.
    planned_.push_back([this, command](QWidget* w) { clickNamed(w, command.toLatin1().constData()); });
}

void Walker::planFillDetails() {
    // As a user fills the lock or unlock dialog: sector, reason, a number and a text, then its command.
    for (const char* name : {"edtSetorResponsavel", "Edt_SetorResponsavel", "edtMotivoBloqueio",
                             "Edt_MotivoBloqueio", "Edt_NumeroDocumento"}) {
        // Both spellings of each name are queued. The spelling the dialog lacks finds no box, and
        // its step does nothing.
        planned_.push_back([this, name](QWidget* w) {
            auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
            if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly() && !avoided(box)) {
                QStringList meant = valuesFor(box);
                // Mostly a reason of the dialog's kind: locks take 1 to 4, unlocks 11 to 13.
                if (box->objectName().contains(QLatin1String("Motivo")) && chance(70)) {
                    // The dialog's kind is read from the caption of its B_Bloquear button. Exactly
                    // &Bloquear selects the lock reasons; any other caption, or no such button,
                    // selects the unlock reasons.
                    auto* lock = w->findChild<QAbstractButton*>(QStringLiteral("B_Bloquear"));
                    meant = lock && lock->text() == QLatin1String("&Bloquear")
                                ? QString::fromLatin1("1 2 3 4").split(u' ')
                                : QString::fromLatin1("11 12 13").split(u' ');
                }
                // Under chance(10), or when the box has no role values, any entry of values() is
                // typed instead.
                typeInto(box,
                         meant.isEmpty() || chance(10) ? values()[pick(int(values().size()))]
                                                       : meant[pick(int(meant.size()))],
                         false, Qt::Key_Tab);
            }
        });
    }
    // The last step presses one usable B_ command other than B_Sair, chosen when the step runs.
    planned_.push_back([this](QWidget* w) {
        QList<QAbstractButton*> commands;
        for (QAbstractButton* b : usable<QAbstractButton>(w)) {
            if (b->objectName().startsWith(QLatin1String("B_")) &&
                b->objectName() != QLatin1String("B_Sair")) {
                commands << b;
            }
        }
        if (!commands.isEmpty()) {
            QAbstractButton* b = commands[pick(int(commands.size()))];
            act(QStringLiteral("click ") + describe(b));
            mouseClick(b, b->rect().center());
        }
    });
}

void Walker::clickNamed(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // The button must be visible, enabled and not avoided; otherwise the planned click is dropped
    // without a log line.
    if (b && b->isVisible() && b->isEnabled() && !avoided(b)) {
        scrollIntoView(b);
        act(QStringLiteral("click ") + describe(b));
        mouseClick(b, b->rect().center());
    }
}

void Walker::markRow(QWidget* window) {
    // The check box of a row of a grid that has one.
    for (QAbstractItemView* view : usable<QAbstractItemView>(window)) {
        QAbstractItemModel* model = view->model();
        // QHeaderView is itself an item view and is skipped, as are views with no model or no
        // rows.
        if (qobject_cast<QHeaderView*>(view) || !model || model->rowCount() == 0) {
            continue;
        }
        for (int c = 0; c < model->columnCount(); ++c) {
            // Only row 0's flags decide whether a column is checkable. Hidden columns are passed
            // over.
            if ((model->flags(model->index(0, c)) & Qt::ItemIsUserCheckable) && !columnHidden(view, c)) {
                // The row is one of the first eight, or of all rows when there are fewer: with 3
                // rows, pick(3) is used. Only the first view that has such a column is marked.
                clickCheck(view, model->index(pick(std::min(model->rowCount(), 8)), c));
                return;
            }
        }
    }
}

void Walker::clickCheck(QAbstractItemView* view, const QModelIndex& index) {
    // Scrolling first gives the cell a visual rect. An empty rect means the cell is still not
    // shown, and nothing is clicked.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    if (cell.isEmpty()) {
        return;
    }
    // The style places the check indicator inside the cell. Building the option as the view does
    // lands the click on the indicator rather than on the cell's text.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = cell;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QPoint pos =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
    act(QStringLiteral("mark row %1 of %2").arg(index.row()).arg(describe(view)));
    // The rect is in viewport coordinates, so the click goes to the viewport, not to the view.
    mouseClick(view->viewport(), pos);
}

void Walker::planStartOfWork() {
    // As a user starts: a company and a warehouse, then a search. Each step waits its turn.
    const bool first = chance(80);
    const QString company = first ? QStringLiteral("1") : QStringLiteral("2");
    const QString warehouse =
        first ? (chance(50) ? QStringLiteral("101") : QStringLiteral("102")) : QStringLiteral("201");
    // Returns a step closure. name points to a string literal and value is copied, so the closure
    // stays valid after this call returns.
    auto typeIn = [this](const char* name, const QString& value) {
        return [this, name, value](QWidget* window) {
            auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            // Looked up when the step runs; if the screen lacks the box or it is disabled, the
            // step passes.
            if (box && box->isVisible() && box->isEnabled()) {
                scrollIntoView(box);
                typeInto(box, value, false, Qt::Key_Tab);
            }
        };
    };
    planned_.push_back(typeIn("edtEmpresa", company));
    planned_.push_back(typeIn("edtAlmoxarifado", warehouse));
    planned_.push_back([this](QWidget* window) { clickNamed(window, "B_Localizar"); });
    // Under chance(60) the plan goes past the search to a command. r below 70 gives B_Bloquear, 70
    // to 84 gives B_Desbloquear, and 85 and up gives B_ConsultaEtiqueta.
    if (chance(60)) {
        planSearchWait();
        const int r = pick(100);
        planMarkAndCommand(r < 70   ? QStringLiteral("B_Bloquear")
                           : r < 85 ? QStringLiteral("B_Desbloquear")
                                    : QStringLiteral("B_ConsultaEtiqueta"));
    }
}

void Walker::openScreen(bool modal) {
    // Counted for the limit of three screens checked in walk.
    ++screensOpened_;
    act(modal ? QStringLiteral("open the screen (modal)") : QStringLiteral("open the screen (modeless)"));
    // Any plan left from the previous screen is dropped. The new plan is queued before openScreen_
    // runs, so it is already in place even if that call returns only once the screen closes.
    planned_.clear();
    if (chance(70)) {
        planStartOfWork();
    }
    openScreen_(modal);
}

void Walker::windDown() {
    // One thing per tick, in the same priority as walk: popups, then modals, then windows.
    // schedule is called before each close, so the next tick is armed whatever the close runs.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        act(QStringLiteral("close popup ") + describe(popup));
        schedule();
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Counts tries per modal: Esc on the first two, then reject for a QDialog or close for any
        // other widget.
        const int attempt = closeAttempts_[modal]++;
        schedule();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A message box is answered with its escape button, or its first button when it has
            // none. Only a box with no buttons at all goes on to the Esc, reject and close
            // sequence.
            QAbstractButton* button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            if (button) {
                act(QStringLiteral("answer \"%1\" with %2").arg(shortened(box->text()), describe(button)));
                mouseClick(button, button->rect().center());
                return;
            }
        }
        if (attempt < 2) {
            act(QStringLiteral("Esc on ") + describe(modal));
            keyClick(modal, Qt::Key_Escape);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            act(QStringLiteral("reject ") + describe(modal));
            dialog->reject();
        } else {
            act(QStringLiteral("close ") + describe(modal));
            modal->close();
        }
        return;
    }
    // Only the outermost step closes windows or quits. A depth_ above 1 means this tick runs
    // inside an inner event loop.
    if (depth_ > 1) {
        // An action below still runs its own event loop: let it end first.
        schedule();
        return;
    }
    const QList<QWidget*> windows = visibleWindows();
    // Closes the first visible window per tick, through B_Sair when it is usable so the screen's
    // own exit path runs, or else by close.
    if (closeScreensAtEnd_ && !windows.isEmpty()) {
        QWidget* window = windows.first();
        schedule();
        if (auto* sair = window->findChild<QAbstractButton*>(QStringLiteral("B_Sair"));
            sair && sair->isVisible() && sair->isEnabled()) {
            act(QStringLiteral("click ") + describe(sair));
            mouseClick(sair, sair->rect().center());
        } else {
            act(QStringLiteral("close ") + describe(window));
            window->close();
        }
        return;
    }
    // Reached when nothing is open, or when closeScreensAtEnd_ is false.
    act(QStringLiteral("quit the event loop"));
    // The timer is not re-armed on this path, so this is the walk's last step.
    QApplication::quit();
}

void Walker::actInPopup(QWidget* popup) {
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        QList<QAction*> actions;
        for (QAction* a : menu->actions()) {
            // Separators and hidden or disabled actions are not choices. With none left, or under
            // chance(20), the menu is dismissed with Esc.
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                actions << a;
            }
        }
        if (actions.isEmpty() || chance(20)) {
            act(QStringLiteral("Esc on menu ") + describe(menu));
            keyClick(menu, Qt::Key_Escape);
            return;
        }
        QAction* chosen = actions[pick(int(actions.size()))];
        act(QStringLiteral("choose \"%1\" in menu %2").arg(chosen->text(), describe(menu)));
        // actionGeometry is in menu coordinates, so the click lands on that action's row.
        mouseClick(menu, menu->actionGeometry(chosen).center());
        return;
    }
    if (chance(20)) {
        act(QStringLiteral("Esc on popup ") + describe(popup));
        // Esc goes to the popup's focus widget when it has one, since that widget is the one
        // receiving keys.
        keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        return;
    }
    if (chance(8)) {
        act(QStringLiteral("click outside popup ") + describe(popup));
        // Logged as a click outside, but carried out by closing the popup directly.
        popup->close();
        return;
    }
    // A popup's list is what it is for: mostly an item of it.
    for (QAbstractItemView* list : usable<QAbstractItemView>(popup)) {
        QAbstractItemModel* model = list->model();
        // Each list in the popup gets a chance(50). The item is one of the first twelve rows, in
        // column 0, and chance(30) clicks 8 pixels in from its left edge instead of the centre.
        if (!qobject_cast<QHeaderView*>(list) && model && model->rowCount() > 0 && chance(50)) {
            const QModelIndex item = model->index(pick(std::min(model->rowCount(), 12)), 0);
            list->scrollTo(item);
            const QRect rect = list->visualRect(item);
            if (!rect.isEmpty()) {
                act(QStringLiteral("click item \"%1\" of popup %2")
                        .arg(shortened(item.data().toString()), describe(popup)));
                mouseClick(list->viewport(),
                           chance(30) ? QPoint(rect.left() + 8, rect.center().y()) : rect.center());
                return;
            }
        }
    }
    // When no list item was taken, the popup is acted in as if it were a window.
    actIn(popup);
}

void Walker::actInModal(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty() || chance(20)) {
            act(QStringLiteral("Esc on message \"%1\"").arg(shortened(box->text())));
            keyClick(box, Qt::Key_Escape);
            return;
        }
        // A random button is picked first. Each button captioned Sim then replaces it under
        // chance(60), so a box that has Sim is answered with it more often.
        QAbstractButton* button = buttons[pick(int(buttons.size()))];
        // Users mostly confirm what they asked for.
        for (QAbstractButton* b : buttons) {
            if (b->text() == QLatin1String("Sim") && chance(60)) {
                button = b;
            }
        }
        act(QStringLiteral("answer \"%1\" with %2").arg(shortened(box->text()), describe(button)));
        mouseClick(button, button->rect().center());
        return;
    }
    // File dialogs are always rejected, so the walk never chooses files.
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        act(QStringLiteral("reject the file dialog \"%1\"").arg(files->windowTitle()));
        files->reject();
        return;
    }
    if (chance(6)) {
        act(QStringLiteral("Esc on ") + describe(modal));
        keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
        return;
    }
    actIn(modal);
}

void Walker::activate(QWidget* window) {
    // A user acts on the window in front: focus moves (and the exit checks) need it active.
    if (QApplication::activeWindow() != window->window() && window->windowType() != Qt::Popup) {
        window->activateWindow();
        if (QApplication::activeWindow() != window) {
            QApplication::setActiveWindow(window);
        }
    }
}

void Walker::actIn(QWidget* window) {
    activate(window);
    struct Choice {
        Kind kind;
        int weight;
        bool possible;
    };
    // A weight counts only when its kind is possible in this window. Key and Focus always are, so
    // the total is at least 21.
    const Choice choices[] = {
        {Kind::Button, 26, !usable<QAbstractButton>(window).isEmpty()},
        {Kind::Tab, 6, !usable<QTabBar>(window).isEmpty()},
        {Kind::Cell, 14, !usable<QAbstractItemView>(window).isEmpty()},
        {Kind::Header, 7, !usable<QHeaderView>(window).isEmpty()},
        {Kind::Type, 20, !usable<QLineEdit>(window).isEmpty() || !usable<QPlainTextEdit>(window).isEmpty()},
        {Kind::Key, 14, true},
        {Kind::Focus, 7, true},
        {Kind::ContextMenu, 3, !usable<QAbstractItemView>(window).isEmpty()},
        {Kind::Combo, 3, !usable<QComboBox>(window).isEmpty()},
    };
    int total = 0;
    for (const Choice& c : choices) {
        total += c.possible ? c.weight : 0;
    }
    // Example: a window with only buttons and line edits makes Button 26, Type 20, Key 14 and
    // Focus 7 possible, total 67. r = 50 passes Button (leaving 24) and Type (leaving 4), and
    // lands on Key.
    int r = pick(total);
    // Key is the fallback if the loop ends without a match.
    Kind kind = Kind::Key;
    for (const Choice& c : choices) {
        if (!c.possible) {
            continue;
        }
        if (r < c.weight) {
            kind = c.kind;
            break;
        }
        r -= c.weight;
    }
    switch (kind) {
        case Kind::Button:
            clickButton(window);
            break;
        case Kind::Tab:
            changeTab(window);
            break;
        case Kind::Cell:
            clickCell(window);
            break;
        case Kind::Header:
            clickHeader(window);
            break;
        case Kind::Type:
            typeValue(window);
            break;
        case Kind::Key:
            pressKey(window);
            break;
        case Kind::Focus:
            moveFocus(window);
            break;
        case Kind::ContextMenu:
            contextMenu(window);
            break;
        case Kind::Combo:
            openCombo(window);
            break;
    }
}

template <class T>
QList<T*> Walker::usable(QWidget* window) const {
    QList<T*> found;
    for (T* w : window->findChildren<T*>()) {
        // window() must be the walked window itself, so widgets belonging to other windows
        // parented inside it, such as child dialogs, are left out.
        if (w->isVisible() && w->isEnabled() && w->window() == window && !avoided(w)) {
            found << w;
        }
    }
    return found;
}

bool Walker::avoided(const QWidget* widget) const {
    if (options_.avoid.isEmpty()) {
        return false;
    }
    // "name" or "name:tab" (only while a tab of that caption is the current one of its window).
    auto onTab = [widget](const QString& tab) {
        // Any tab widget of the window whose current tab has that caption counts, not only one
        // that contains the widget.
        for (const QTabWidget* tabs : widget->window()->findChildren<QTabWidget*>()) {
            if (tabs->tabText(tabs->currentIndex()) == tab) {
                return true;
            }
        }
        return false;
    };
    // The widget and all its ancestors are tested, so naming a container avoids everything inside
    // it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (const QString& entry : options_.avoid) {
            // section 0 is the text before the first colon, and section 1 is everything after it.
            // Without a colon the tab part is empty, and the name alone decides.
            const QString name = entry.section(u':', 0, 0);
            const QString tab = entry.section(u':', 1);
            // Unnamed widgets never match, not even an entry with an empty name.
            if (!w->objectName().isEmpty() && w->objectName() == name && (tab.isEmpty() || onTab(tab))) {
                return true;
            }
        }
    }
    return false;
}

QString Walker::describe(const QWidget* widget) const {
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        text += u' ' + widget->objectName();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty()) {
        text += QStringLiteral(" \"%1\"").arg(shortened(button->text()));
    }
    // An unnamed widget is placed by its nearest named ancestor, skipping Qt's internal qt_ names.
    // An unnamed QLineEdit in a group grpFiltro of window TF_Exemplo reads "QLineEdit in grpFiltro
    // @TF_Exemplo".
    if (widget->objectName().isEmpty()) {
        for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
                text += QStringLiteral(" in ") + p->objectName();
                break;
            }
        }
    }
    const QWidget* window = widget->window();
    // A top-level widget gets no suffix naming itself.
    if (window != widget) {
        text += QStringLiteral(" @") + (window->objectName().isEmpty()
                                            ? QString::fromLatin1(window->metaObject()->className())
                                            : window->objectName());
    }
    return text;
}

void Walker::clickButton(QWidget* window) {
    // The commands of the tool bars (B_...) are what a user mostly presses.
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* b : usable<QAbstractButton>(window)) {
        // B_ commands other than B_Sair are added four times and the rest once. With 2 commands
        // and 3 other buttons the list has 11 entries, 8 of them commands.
        const bool command =
            b->objectName().startsWith(QLatin1String("B_")) && b->objectName() != QLatin1String("B_Sair");
        const int weight = command ? 4 : 1;
        for (int i = 0; i < weight; ++i) {
            buttons << b;
        }
    }
    // Not empty: actIn picks this kind only when usable buttons exist, and each adds at least one
    // entry.
    QAbstractButton* button = buttons[pick(int(buttons.size()))];
    scrollIntoView(button);
    // A check box or radio button reacts on its box and caption, not past them.
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // x = 8 hits the indicator at the left edge; the centre of a wide check box can lie past its
    // caption.
    const QPoint pos = boxed ? QPoint(8, button->height() / 2) : button->rect().center();
    act(QStringLiteral("click ") + describe(button));
    mouseClick(button, pos);
}

void Walker::changeTab(QWidget* window) {
    const QList<QTabBar*> bars = usable<QTabBar>(window);
    QTabBar* bar = bars[pick(int(bars.size()))];
    QList<int> tabs;
    for (int i = 0; i < bar->count(); ++i) {
        // Tabs scrolled out of the bar have an empty rect and are left out.
        if (bar->isTabVisible(i) && bar->isTabEnabled(i) && !bar->tabRect(i).isEmpty()) {
            tabs << i;
        }
    }
    if (tabs.isEmpty()) {
        return;
    }
    const int tab = tabs[pick(int(tabs.size()))];
    act(QStringLiteral("tab \"%1\" of %2").arg(bar->tabText(tab), describe(bar)));
    mouseClick(bar, bar->tabRect(tab).center());
}

void Walker::clickCell(QWidget* window) {
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* v : usable<QAbstractItemView>(window)) {
        if (!qobject_cast<QHeaderView*>(v) && v->model()) {
            views << v;
        }
    }
    // Only header views, or views without a model, were found, so a key is pressed instead.
    if (views.isEmpty()) {
        pressKey(window);
        return;
    }
    QAbstractItemView* view = views[pick(int(views.size()))];
    QWidget* viewport = view->viewport();
    QPoint pos;
    QAbstractItemModel* model = view->model();
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    int checkColumn = -1;
    // Finds the first checkable column by row 0's flags, stopping at the first found; an empty
    // model skips the search.
    for (int c = 0; rows > 0 && c < columns && checkColumn < 0; ++c) {
        if (model->flags(model->index(0, c)) & Qt::ItemIsUserCheckable) {
            checkColumn = c;
        }
    }
    // mark holds under chance(35) when the check column is shown. Otherwise chance(45) picks a
    // cell, and when both fail a random point of the viewport is used, which may be empty space.
    const bool mark = checkColumn >= 0 && !columnHidden(view, checkColumn) && chance(35);
    if (rows > 0 && columns > 0 && (mark || chance(45))) {
        // Mostly the first rows, sometimes one far down.
        const int row = chance(70) ? pick(std::min(rows, 8)) : pick(rows);
        const QModelIndex index = model->index(row, mark ? checkColumn : pick(columns));
        view->scrollTo(index);
        const QRect cell = view->visualRect(index);
        if (cell.isEmpty()) {
            return;
        }
        if (mark) {
            // On the check box, where a click marks the row.
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = cell;
            option.features = QStyleOptionViewItem::HasCheckIndicator;
            pos =
                view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
        } else {
            pos = chance(30) ? QPoint(cell.left() + 8, cell.center().y()) : cell.center();
        }
    } else {
        pos = QPoint(pick(viewport->width()), pick(viewport->height()));
    }
    // The log names what is under the point, found again with indexAt, so a random point is
    // reported as the cell it hit or as empty space.
    const QModelIndex at = view->indexAt(pos);
    const QString where = at.isValid() ? QStringLiteral("cell r%1 c%2 \"%3\"")
                                             .arg(at.row())
                                             .arg(at.column())
                                             .arg(shortened(at.data().toString()))
                                       : QStringLiteral("empty space");
    // how below 55 clicks, 55 to 89 double clicks, and 90 and up clicks with Ctrl or Shift, as
    // chance(50) decides.
    const int how = pick(100);
    if (how < 55) {
        act(QStringLiteral("click %1 of %2").arg(where, describe(view)));
        mouseClick(viewport, pos);
    } else if (how < 90) {
        act(QStringLiteral("double click %1 of %2").arg(where, describe(view)));
        mouseDoubleClick(viewport, pos);
    } else {
        const Qt::KeyboardModifiers modifiers = chance(50) ? Qt::ControlModifier : Qt::ShiftModifier;
        act(QStringLiteral("%1 click %2 of %3")
                .arg(modifiers == Qt::ControlModifier ? QStringLiteral("Ctrl") : QStringLiteral("Shift"),
                     where, describe(view)));
        mouseClick(viewport, pos, Qt::LeftButton, modifiers);
    }
}

void Walker::clickHeader(QWidget* window) {
    QList<QHeaderView*> headers;
    for (QHeaderView* h : usable<QHeaderView>(window)) {
        // Horizontal headers that have at least one section shown.
        if (h->orientation() == Qt::Horizontal && h->count() > h->hiddenSectionCount()) {
            headers << h;
        }
    }
    if (headers.isEmpty()) {
        pressKey(window);
        return;
    }
    QHeaderView* header = headers[pick(int(headers.size()))];
    QList<int> sections;
    // v runs over visual positions and logicalIndex maps each one to its section, so moved
    // sections are still found. A section counts only when its left edge lies inside the viewport.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        const int x = header->sectionViewportPosition(logical);
        if (!header->isSectionHidden(logical) && x >= 0 && x < header->viewport()->width()) {
            sections << logical;
        }
    }
    if (sections.isEmpty()) {
        return;
    }
    const int section = sections[pick(int(sections.size()))];
    const int x = header->sectionViewportPosition(section);
    const int width = header->sectionSize(section);
    const int y = header->height() / 2;
    // For a section at x = 100, 80 pixels wide, in a 24-pixel header: spot below 50 clicks (140,
    // 12), 50 to 79 clicks (170, 12), and 80 and up clicks (179, 12).
    const int spot = pick(100);
    // The middle sorts, the right end holds the filter button, the border resizes.
    const QPoint pos = spot < 50   ? QPoint(x + width / 2, y)
                       : spot < 80 ? QPoint(x + width - 10, y)
                                   : QPoint(x + width - 1, y);
    const QString place = spot < 50   ? QStringLiteral("middle")
                          : spot < 80 ? QStringLiteral("filter button")
                                      : QStringLiteral("border");
    const QString caption = header->model()->headerData(section, Qt::Horizontal).toString();
    if (chance(70)) {
        act(QStringLiteral("click header \"%1\" (%2) of %3").arg(caption, place, describe(header)));
        mouseClick(header->viewport(), pos);
    } else {
        act(QStringLiteral("double click header \"%1\" (%2) of %3").arg(caption, place, describe(header)));
        mouseDoubleClick(header->viewport(), pos);
    }
}

void Walker::typeValue(QWidget* window) {
    QList<QWidget*> boxes;
    for (QLineEdit* e : usable<QLineEdit>(window)) {
        if (!e->isReadOnly()) {
            boxes << e;
        }
    }
    for (QPlainTextEdit* e : usable<QPlainTextEdit>(window)) {
        // Each plain text box joins only under chance(40), so line edits are typed into more
        // often.
        if (!e->isReadOnly() && chance(40)) {
            boxes << e;
        }
    }
    if (boxes.isEmpty()) {
        pressKey(window);
        return;
    }
    QPointer<QWidget> box = boxes[pick(int(boxes.size()))];
    scrollIntoView(box);
    const QStringList meant = valuesFor(box);
    // Under chance(60) a value meant for the box's role is typed, otherwise any entry of values().
    const QString value = !meant.isEmpty() && chance(60) ? meant[pick(int(meant.size()))]
                                                         : values()[pick(int(values().size()))];
    const int then = pick(100);
    // then below 35 tabs out, 35 to 49 presses Return, and otherwise no key follows. chance(15)
    // appends instead of replacing.
    typeInto(box, value, chance(15), then < 35 ? Qt::Key_Tab : then < 50 ? Qt::Key_Return : Qt::Key_unknown);
}

void Walker::typeInto(QWidget* target, const QString& value, bool append, Qt::Key then) {
    QPointer<QWidget> box = target;
    act(QStringLiteral("type \"%1\"%2 into %3")
            .arg(shortened(value), append ? QStringLiteral(" (appended)") : QString(), describe(box)));
    // The click at the centre gives the box focus, as it would for a user.
    mouseClick(box, QPoint(box->width() / 2, box->height() / 2));
    // The click can leave focus elsewhere, for instance when a dialog opened or the box takes no
    // focus, or it can destroy the box; either way nothing is typed.
    if (!box || QApplication::focusWidget() != box) {
        act(QStringLiteral("(the box took no focus: nothing typed)"));
        return;
    }
    if (!append) {
        // Ctrl+A then Delete empties the box. Delete is sent only if the box survived Ctrl+A.
        keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (box) {
            keyClick(box, Qt::Key_Delete);
        }
    }
    for (QChar c : value) {
        // Checked before each character: a keystroke can move focus or close the box's window, and
        // the rest of the value is then dropped.
        if (!box || QApplication::focusWidget() != box) {
            return;
        }
        // ASCII characters go through keyClick by character. Any other character is sent with its
        // capital's code as the key and the character itself as text, so ç is sent as key 0xC7
        // with text ç.
        if (c.unicode() < 0x80) {
            QTest::keyClick(box.data(), c.toLatin1());
        } else {
            // QTest names only ASCII keys; a Latin-1 letter's key code is its capital's.
            QTest::sendKeyEvent(QTest::Click, box.data(), Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }
    // No key follows if the box is gone or then is Key_unknown.
    if (!box || then == Qt::Key_unknown) {
        return;
    }
    act((then == Qt::Key_Tab ? QStringLiteral("Tab out of ") : QStringLiteral("Enter in ")) + describe(box));
    keyClick(box, then);
}

void Walker::pressKey(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    // Keys go to the focus widget when it belongs to this window, otherwise to the window itself.
    QWidget* target = focus && focus->window() == window ? focus : window;
    // An avoided target gets no key at all this tick.
    if (avoided(target)) {
        return;
    }
    const Key& key = kKeys[pick(int(std::size(kKeys)))];
    act(QStringLiteral("key %1 on %2").arg(QString::fromLatin1(key.name), describe(target)));
    keyClick(target, key.key, key.modifiers);
}

void Walker::moveFocus(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* from = focus && focus->window() == window ? focus : window;
    const int how = pick(100);
    if (how < 45) {
        act(QStringLiteral("Tab from ") + describe(from));
        keyClick(from, Qt::Key_Tab);
        return;
    }
    if (how < 60) {
        act(QStringLiteral("Shift+Tab from ") + describe(from));
        // Shift+Tab is delivered as Key_Backtab with Shift, the form in which Qt reports it from a
        // keyboard.
        keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        return;
    }
    // A click into another text box: leaving a code box runs its exit check.
    QList<QWidget*> targets;
    // Line edits and spin boxes, read-only ones included. The click at x = 4 lands just inside the
    // left edge.
    for (QLineEdit* e : usable<QLineEdit>(window)) {
        targets << e;
    }
    for (QAbstractSpinBox* s : usable<QAbstractSpinBox>(window)) {
        targets << s;
    }
    if (targets.isEmpty()) {
        // With no box to click into, a Tab is sent instead, without a log line.
        keyClick(from, Qt::Key_Tab);
        return;
    }
    QWidget* to = targets[pick(int(targets.size()))];
    scrollIntoView(to);
    act(QStringLiteral("click into %1 (focus from %2)").arg(describe(to), describe(from)));
    mouseClick(to, QPoint(4, to->height() / 2));
}

void Walker::contextMenu(QWidget* window) {
    const QList<QAbstractItemView*> views = usable<QAbstractItemView>(window);
    QAbstractItemView* view = views[pick(int(views.size()))];
    QWidget* viewport = view->viewport();
    // The point is clamped inside the viewport, and its global position is derived from it, as a
    // right click would supply.
    const QPoint pos = inside(viewport, QPoint(pick(viewport->width()), pick(viewport->height())));
    act(QStringLiteral("context menu on %1").arg(describe(view)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    // Sent straight to the viewport, so the view's context-menu handling runs without a mouse
    // press.
    QApplication::sendEvent(viewport, &event);
}

void Walker::openCombo(QWidget* window) {
    const QList<QComboBox*> combos = usable<QComboBox>(window);
    QComboBox* combo = combos[pick(int(combos.size()))];
    scrollIntoView(combo);
    act(QStringLiteral("open combo ") + describe(combo));
    // The list this opens is the active popup at the next tick, where actInPopup chooses in it.
    mouseClick(combo, combo->rect().center());
}

void Walker::checkTexts() {
    // Covers every visible top-level widget, including message boxes and popups, not only the
    // walked windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        const QString window = top->objectName().isEmpty()
                                   ? QString::fromLatin1(top->metaObject()->className())
                                   : top->objectName();
        checkText(top, window + QStringLiteral(" title"), top->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            checkText(box, window + QStringLiteral(" message"), box->text() + u'\n' + box->informativeText());
        }
        // Only visible labels, buttons, read-only line edits, and plain text boxes that are
        // read-only or named Memo1 are checked. Editable boxes are not, so the values the walk
        // typed are not reported.
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible()) {
                continue;
            }
            // The order of the branches matters: any QLabel is checked as a label, and the
            // line-edit and memo branches apply only with their read-only condition.
            if (auto* label = qobject_cast<QLabel*>(w)) {
                checkText(label, describe(label), plain(label->text()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                checkText(button, describe(button), button->text());
            } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly()) {
                checkText(edit, describe(edit), edit->text());
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w);
                       memo && (memo->isReadOnly() || memo->objectName() == QLatin1String("Memo1"))) {
                // Memo1: the error dialog's message.
                checkText(memo, describe(memo), memo->toPlainText());
            }
        }
    }
}

void Walker::checkText(const QWidget* widget, const QString& where, const QString& text) {
    // shown_ keeps the last text seen per widget pointer, so an unchanged text is skipped before
    // englishWords is called.
    QString& last = shown_[widget];
    if (last == text) {
        return;
    }
    last = text;
    const QStringList words = englishWords(text);
    // Once per beginning and words: a message shown by its box and its label, or one that grows line
    // by line, is one finding.
    const QString finding = text.left(60) + u'|' + words.join(u',');
    if (words.isEmpty() || reported_.contains(finding)) {
        return;
    }
    reported_.insert(finding);
    QString oneLine = text;
    // The fault carries the full text, not shortened, with its line breaks escaped so it stays on
    // one line.
    oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QString());
    log_.fault(QStringLiteral("English or raw text (%1) in %2: %3")
                   .arg(words.join(QLatin1String(", ")), where, oneLine)
                   .toStdString());
}

}  // namespace qe::walk
