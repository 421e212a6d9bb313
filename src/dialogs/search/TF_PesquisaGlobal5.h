#pragma once

#include "data/Query.h"
#include "data/Variant.h"
#include "dialogs/search/SearchCondition.h"

#include <QDialog>
#include <QHash>

#include <exception>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace qe {

class Database;
namespace ui {
class ColumnFitter;
class QueryTableModel;
class SearchProgress;
}  // namespace ui

// Search styles: the list only, or the list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// The shared search dialog: shows the rows of a caller's SELECT, narrows them with a word search
// on one column, sorts them by a clicked title and returns one column of the chosen row. One
// instance lives from load to unload, so the search text and the case option carry over.
class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(Database& database, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // The library's instance; throws std::logic_error when none is set.
    static TF_PesquisaGlobal5& instance();
    // Set by the host at load, cleared (nullptr) before it destroys the dialog.
    static void setInstance(TF_PesquisaGlobal5* dialog);

    // Shows the rows of sql modally; they load while the dialog shows (the event loop of the dialog
    // runs meanwhile). resultField, defaultField and defaultOperator count from 1. Returns the
    // resultField column of the confirmed row, or Null when cancelled or closed. A statement that
    // fails to open closes the dialog and raises here.
    Variant Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const QString& orderField);

    // Handlers, also run by the keys and the context menus. A search or sort returns once it is
    // sent; its rows arrive on the event loop (searching() meanwhile).
    void B_LocalizaClick();
    void Localizar1Click();
    void Pesquisar1Click();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void B_OKClick();
    void B_CancelaClick();
    void Word_SearchChange();
    bool searching() const;

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void connectHandlers();
    LetterCase letterCase() const;
    // Lists the caller's rows without a condition and learns their columns.
    void list(std::function<void(std::exception_ptr)> failed = {});
    void listed();
    // Learns the caller's columns from a statement that reads no row, then runs `then`.
    void learnColumns(std::function<void()> then);
    // The search of the word; `noneFound` runs when it finds no row.
    void localizar(std::function<void()> noneFound);
    // Sends the query with its current text; once the rows are in, the cursor goes to the first row
    // and `then` runs.
    void reopen(std::function<void()> then = {}, std::function<void(std::exception_ptr)> failed = {});
    void hideRowIdColumns();
    void moveToRow(int row);

    qe::Query* Query = nullptr;
    ui::QueryTableModel* DataSource1 = nullptr;
    ui::ColumnFitter* columnFitter_ = nullptr;
    ui::SearchProgress* search_ = nullptr;
    QWidget* focusOnShow_ = nullptr;
    // The dialog showed while its list was still loading: the focus goes to the list once it ends.
    bool focusWhenListed_ = false;
    int defaultField_ = 1;
    // The caller's columns are known: the list opened at least once.
    bool listed_ = false;
    // The failure of the caller's list, raised by Open.
    std::exception_ptr openingFailure_;
    // Kinds of the caller's columns, read when the list opened; a failed search leaves the query
    // closed but the next search still needs them.
    QHash<QString, FieldType> columnTypes_;
};

}  // namespace qe
