#pragma once

#include "quality/QualityTab.h"
#include "quality/search/DocumentSearch.h"

#include <QSize>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace qe::ui {
class DataGrid;
class MaskedDateEdit;
}  // namespace qe::ui

namespace qe::quality {

// What the two tabs that list lock documents (locked documents, returns) build and switch alike:
// the document grid and the period and document-number filters.
class LockDocumentTab : public QualityTab {
    Q_OBJECT
public:
    using QualityTab::QualityTab;

    // TabCommands: the tab's lock documents, unlocked and traced here; locking works on labels.
    bool offers(Command command) const override;
    void Ativada() override;
    // Key list 9 with the documents marked among the rows the grid displays.
    bool GravarSelecaoClausulaIn(QChar operacao) override;
    UnlockTarget alvoDesbloqueio() const override;
    // The recall pack of the focused document.
    void Rastreabilidade(recall::TF_Rastreabilidade& pacote) override;

protected:
    struct Column {
        const char* field;
        const char* caption;
    };
    // The check column, then read-only data columns, the footers and the memo size of the grid.
    static ui::DataGrid* documentGrid(const QString& name, const QString& view, Query* query,
                                      std::initializer_list<Column> columns, QSize memo);
    // Check box, caption, start "a" end.
    static QHBoxLayout* periodRow(QCheckBox* check, QLabel* caption, QWidget* start, QWidget* end);
    // Check box, caption, operator, number.
    static QHBoxLayout* documentRow(QCheckBox* check, QLabel* caption, QComboBox* operador,
                                    QLineEdit* numero);

    // A period check box: today's server date in both boxes, or both cleared.
    static void switchPeriod(QCheckBox* check, ui::MaskedDateEdit* start, ui::MaskedDateEdit* end);
    // A document check box: operator and number boxes follow it.
    static void switchDocument(QCheckBox* check, QComboBox* operador, QLineEdit* numero);

    // A refused search: the warning, the focus to the box at fault (the company, or the period's
    // start or end), a silent abort.
    [[noreturn]] void refuseSearch(DocumentSearch::Problem problem, const QString& warning, QWidget* start,
                                   QWidget* end);
};

}  // namespace qe::quality
