/*
 * A modal pick list that runs a caller's SELECT, shows its rows in a grid and returns one field of
 * the chosen row. Open wraps the SELECT with SearchStatement and starts it through SearchProgress,
 * which reports through callbacks once the rows are in or the run fails, and may still be running
 * while the dialog shows. Word searches, header clicks and the first listing each rewrite the
 * query's lines and call reopen, which closes the query, reruns it and selects the first row.
 * Buttons, menu items and keys all funnel into the same few handlers. One shared instance is
 * registered with setInstance and fetched with instance.
 */
#include "dialogs/search/TF_PesquisaGlobal5.h"

#include "data/Errors.h"
#include "dialogs/search/SearchStatement.h"
#include "ui/Guard.h"
#include "ui/SearchProgress.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/QueryTableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace qe {

namespace {

// Set by setInstance; the destructor clears it only when it still points at the dialog being
// destroyed.
TF_PesquisaGlobal5* sharedInstance = nullptr;

// Ends the list however Open ends: a search still running stops on the server.
class CloseOnExit {
public:
    // Runs on every exit from Open, the rethrow included. Open's return value is built before this
    // destructor closes the query.
    CloseOnExit(ui::SearchProgress& search, qe::Query& query) : search_(search), query_(query) {}
    ~CloseOnExit() {
        search_.cancel();
        query_.close();
    }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    ui::SearchProgress& search_;
    qe::Query& query_;
};

// A condition no row meets: the server answers with the list's columns alone, without reading it.
const QString kColumnsOnly = QStringLiteral("WHERE FALSE");

// Case-insensitive: "rowid" and "RowId" match too.
bool isRowId(const QString& name) {
    return name.toUpper() == QLatin1String("ROWID");
}

QToolButton* toolButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setMinimumSize(65, 26);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

// A widget-context key fires only while its menu has focus, so F3, Esc and Enter are not claimed
// twice alongside keyPressEvent.
QAction* menuItem(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // The key is shown in the menu and works while it is open; elsewhere keyPressEvent runs it.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(Database& database, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TF_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);

    Query = new qe::Query(database, this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new ui::QueryTableModel(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    buildWindow();
    // Created after buildWindow because it needs the grid, and before connectHandlers, which
    // connects to it.
    search_ = new ui::SearchProgress(DBGrid1);
    connectHandlers();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() {
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

TF_PesquisaGlobal5& TF_PesquisaGlobal5::instance() {
    if (!sharedInstance) {
        throw std::logic_error("the search dialog has not been created");
    }
    return *sharedInstance;
}

void TF_PesquisaGlobal5::setInstance(TF_PesquisaGlobal5* dialog) {
    sharedInstance = dialog;
}

void TF_PesquisaGlobal5::buildWindow() {
    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(4, 4, 4, 4);
    B_OK = toolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), toolBar);
    B_Cancela = toolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), toolBar);
    B_Localiza = toolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), toolBar);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Stays disabled until the search box has text (Word_SearchChange).
    B_Localiza->setEnabled(false);
    toolLayout->addWidget(B_OK);
    toolLayout->addWidget(B_Cancela);
    toolLayout->addWidget(B_Localiza);
    toolLayout->addStretch();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QGridLayout(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Same order as SearchOperator, so localizar casts the index directly: index 3, "=", is Equal.
    ComboBox2->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                         QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                         QStringLiteral(">="), QStringLiteral("<>")});
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    panelLayout->addWidget(Word_Search, 0, 0, 1, 3);
    panelLayout->addWidget(ComboBox1, 1, 0);
    panelLayout->addWidget(ComboBox2, 1, 1);
    auto* caseLayout = new QHBoxLayout;
    caseLayout->addWidget(RadioMaiuscula);
    caseLayout->addWidget(RadioMinuscula);
    caseLayout->addWidget(RadioIdentico);
    panelLayout->addLayout(caseLayout, 1, 2);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSource1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The server sorts; the view itself never reorders rows.
    DBGrid1->setSortingEnabled(false);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Maps a view column to a query field and its display format; columns beyond the query's
    // fields get field -1.
    columnFitter_ = new ui::ColumnFitter(
        DBGrid1, DBGrid1->horizontalHeader(),
        [this](int column) {
            ui::FitColumn fit;
            fit.field = column < Query->fieldCount() ? column : -1;
            if (fit.field >= 0)
                fit.format = Query->displayFormat(column);
            return fit;
        },
        this);
    columnFitter_->setQuery(Query);
    columnFitter_->setFillWidth(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 =
        menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Qt::Key_Return);

    setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

void TF_PesquisaGlobal5::connectHandlers() {
    using ui::connectGuarded;
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
    connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    // Keeps the query's cursor on the grid's row. The recNo check skips a second move when
    // moveToRow has already placed the cursor before setting the grid index.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) {
                       if (current.isValid() && Query->active() && Query->recNo() != current.row()) {
                           Query->moveTo(current.row());
                       }
                   });
    connect(search_, &ui::SearchProgress::runningChanged, this, [this](bool running) {
        // Nothing to confirm while the rows are on their way.
        B_OK->setEnabled(!running);
        OK1->setEnabled(!running);
        // The exchange clears the flag, so focus deferred by showEvent is given at most once.
        if (!running && std::exchange(focusWhenListed_, false) && focusOnShow_) {
            focusOnShow_->setFocus(Qt::OtherFocusReason);
        }
    });
    // Every time the query opens, ROWID columns are hidden again and widths refitted to the new
    // fields.
    connectGuarded(Query, &qe::Query::opened, this, [this] {
        hideRowIdColumns();
        columnFitter_->fit();
    });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });
}

// resultField, defaultField and defaultOperator are 1-based: defaultOperator 1 selects "Iniciado",
// and resultField 1 returns the first field.
Variant TF_PesquisaGlobal5::Open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style, const QString& orderField) {
    // The list needs the connection now: a search that streams on it stops rather than keep the
    // list waiting for every one of its rows.
    ui::SearchProgress::cancelOn(&Query->database());
    search_->cancel();
    // Stopped and closed before the new text is set, so no earlier run can still be reading the
    // old statement.
    Query->close();
    Query->setSql(SearchStatement::wrap(sql, orderField));
    CloseOnExit closeOnExit(*search_, *Query);

    const bool wordSearch = style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    ComboBox1->clear();
    defaultField_ = defaultField;
    // defaultOperator 1 selects index 0, "Iniciado".
    ComboBox2->setCurrentIndex(defaultOperator - 1);
    focusOnShow_ = wordSearch ? static_cast<QWidget*>(Word_Search) : DBGrid1;
    focusWhenListed_ = false;

    openingFailure_ = nullptr;
    // The failure callback may run before exec (then exec is skipped) or during it (then reject
    // ends exec). Either way the failure is rethrown here rather than inside the event loop.
    list([this](std::exception_ptr failure) {
        openingFailure_ = failure;
        reject();
    });
    const int answer = openingFailure_ ? int(QDialog::Rejected) : exec();
    if (openingFailure_) {
        std::rethrow_exception(std::exchange(openingFailure_, nullptr));
    }
    // Null when the user cancelled, the query is closed, or no row is current.
    if (answer != QDialog::Accepted || !Query->active() || Query->recNo() < 0) {
        return Variant::null();
    }
    return Query->value(Query->recNo(), resultField - 1);
}

// Only this run carries the failure callback; later reruns from searches and sorts pass none.
void TF_PesquisaGlobal5::list(std::function<void(std::exception_ptr)> failed) {
    // No condition yet: none can be set before the columns are known.
    listed_ = false;
    columnTypes_.clear();
    reopen([this] { listed(); }, std::move(failed));
}

// WHERE FALSE replaces any condition, so the rerun brings no rows but does bring the field names
// and types that listed needs before the continuation runs.
void TF_PesquisaGlobal5::learnColumns(std::function<void()> then) {
    QStringList lines = Query->sql();
    SearchStatement::setCondition(lines, kColumnsOnly);
    Query->setSql(lines);
    reopen([this, then = std::move(then)] {
        listed();
        then();
    });
}

// Column types are looked up by field name in localizar. The field list is filled only in
// word-search mode, because Panel1 is shown only then.
void TF_PesquisaGlobal5::listed() {
    for (int column = 0; column < Query->fieldCount(); ++column) {
        columnTypes_.insert(Query->fieldName(column), Query->fieldType(column));
    }
    if (Panel1->isVisibleTo(this)) {
        ComboBox1->clear();
        for (int column = 0; column < Query->fieldCount(); ++column) {
            ComboBox1->addItem(Query->fieldName(column));
        }
        // defaultField_ counts all fields, ROWID ones included, since the index is set before
        // those items are removed. Removing from the end keeps the remaining indices valid.
        ComboBox1->setCurrentIndex(defaultField_ - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (isRowId(ComboBox1->itemText(i))) {
                ComboBox1->removeItem(i);
            }
        }
    }
    listed_ = true;
}

// If the focus target is disabled while a search runs, focus is also handed over when the search
// stops (see runningChanged).
void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A list still loading cannot take the focus yet.
    focusWhenListed_ = focusOnShow_ && searching() && !focusOnShow_->isEnabled();
    if (focusOnShow_) {
        focusOnShow_->setFocus(Qt::OtherFocusReason);
    }
    if (focusOnShow_ == Word_Search) {
        Word_Search->selectAll();
    }
}

// Handled keys are accepted and stop here, so QDialog never applies its own Esc or default-button
// handling. Every other key goes to QDialog.
void TF_PesquisaGlobal5::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F3:
            if (Pesquisar1->isEnabled()) {
                ui::guard([this] { Pesquisar1Click(); });
            }
            break;
        case Qt::Key_Escape:
            ui::guard([this] { Cancela1Click(); });
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In the search box Enter searches, even while B_Localiza is disabled.
            if (focusWidget() == Word_Search) {
                ui::guard([this] { Localizar1Click(); });
            } else if (OK1->isEnabled()) {
                ui::guard([this] { OK1Click(); });
            }
            break;
        default:
            QDialog::keyPressEvent(event);
            return;
    }
    event->accept();
}

LetterCase TF_PesquisaGlobal5::letterCase() const {
    if (RadioMinuscula->isChecked()) {
        return LetterCase::Lower;
    }
    if (RadioIdentico->isChecked()) {
        return LetterCase::Exact;
    }
    return LetterCase::Upper;
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    localizar({});
}

// One row accepts the dialog at once; no row calls noneFound when one is given.
void TF_PesquisaGlobal5::localizar(std::function<void()> noneFound) {
    if (!listed_) {
        // The list still loads, or was cancelled, so the column to search in is not known yet: the
        // list stops and its columns come first, then the word is searched.
        learnColumns([this, noneFound = std::move(noneFound)] { localizar(noneFound); });
        return;
    }
    const QString column = ComboBox1->currentText();
    const LetterCase caseOption = letterCase();
    QStringList lines = Query->sql();
    SearchStatement::setCondition(
        lines, SearchCondition::whereLine(column, static_cast<SearchOperator>(ComboBox2->currentIndex()),
                                          caseOption, columnTypes_.value(column, FieldType::Text)));
    Query->setSql(lines);
    // Binds the prepared text: "  ab " under Upper binds "AB".
    Query->paramByName(QString::fromLatin1(SearchCondition::kParameter))
        .setAsString(SearchCondition::boundText(Word_Search->text(), caseOption));
    reopen([this, noneFound = std::move(noneFound)] {
        // Two or more rows: the cursor stays on the first and nothing else of the user's action runs.
        const int rows = Query->recordCount();
        if (rows == 1) {
            B_OKClick();
        } else if (rows == 0 && noneFound) {
            noneFound();
        }
    });
}

void TF_PesquisaGlobal5::Localizar1Click() {
    // Used for Enter in the search box: when nothing is found, focus moves to the grid.
    localizar([this] { DBGrid1->setFocus(Qt::OtherFocusReason); });
}

void TF_PesquisaGlobal5::Pesquisar1Click() {
    B_LocalizaClick();
}

// Sorts ascending by the clicked field's name and keeps the current condition; header indexes
// match field indexes because hidden columns are still counted.
void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) {
    QStringList lines = Query->sql();
    SearchStatement::setOrder(lines, Query->fieldName(column));
    Query->setSql(lines);
    reopen();
}

void TF_PesquisaGlobal5::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal5::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal5::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal5::B_OKClick() {
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick() {
    reject();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

bool TF_PesquisaGlobal5::searching() const {
    return search_->running();
}

// then and failed may be empty. On success the first row is selected before then runs.
void TF_PesquisaGlobal5::reopen(std::function<void()> then, std::function<void(std::exception_ptr)> failed) {
    Query->close();
    search_->run(
        *Query,
        [this, then = std::move(then)] {
            moveToRow(0);
            if (then) {
                then();
            }
        },
        std::move(failed));
}

void TF_PesquisaGlobal5::hideRowIdColumns() {
    for (int column = 0; column < Query->fieldCount(); ++column) {
        DBGrid1->setColumnHidden(column, isRowId(Query->fieldName(column)));
    }
}

// An empty result leaves the selection alone. The current cell is the first visible column, but
// the scan stops at the last column even if that one is hidden.
void TF_PesquisaGlobal5::moveToRow(int row) {
    if (!Query->active() || row >= Query->recordCount()) {
        return;
    }
    Query->moveTo(row);
    int column = 0;
    while (column < Query->fieldCount() - 1 && DBGrid1->isColumnHidden(column)) {
        ++column;
    }
    DBGrid1->setCurrentIndex(DataSource1->index(row, column));
}

}  // namespace qe
