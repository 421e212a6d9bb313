#pragma once

#include "data/Query.h"
#include "data/Variant.h"
#include "dialogs/search/SearchCondition.h"

#include <QDialog>
#include <QHash>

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

    // Shows the rows of sql modally. resultField, defaultField and defaultOperator count from 1.
    // Returns the resultField column of the confirmed row, or Null when cancelled or closed.
    // A statement that fails to open raises here, before anything shows.
    Variant Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const QString& orderField);

    // Handlers, also run by the keys and the context menus.
    void B_LocalizaClick();  // two or more rows found end it with a silent abort
    void Localizar1Click();
    void Pesquisar1Click();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void B_OKClick();
    void B_CancelaClick();
    void Word_SearchChange();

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
    // Opens the query with its current text and puts the cursor on the first row.
    void reopen();
    void hideRowIdColumns();
    void moveToRow(int row);

    qe::Query* Query = nullptr;
    ui::QueryTableModel* DataSource1 = nullptr;
    ui::ColumnFitter* columnFitter_ = nullptr;
    QWidget* focusOnShow_ = nullptr;
    // Kinds of the caller's columns, read when the list opened; a failed search leaves the query
    // closed but the next search still needs them.
    QHash<QString, FieldType> columnTypes_;
};

}  // namespace qe
