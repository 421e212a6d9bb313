#pragma once

#include "quality/TabCommands.h"

#include <QStringList>
#include <QWidget>

namespace qe {
class Query;
}

namespace qe::ui {
class SearchProgress;
}

namespace qe::quality {

class CompanyBar;
class GridSelection;

// What the screen reads once per showing and the tabs search with.
struct ScreenSession {
    // The company of the first production line the session may see (the lookups' permitted company).
    quint32 empresaCorrente = 0;
    // 1 when the company locks returned goods: the returns tab shows and the searches take it into account.
    int ativaBloqueioDevolucao = 0;
};

// What a tab asks of the screen around it: the company bar, the session, the search command and the
// tool bar, whose states follow the active tab's result.
class TabHost {
public:
    virtual CompanyBar& company() const = 0;
    virtual const ScreenSession& session() const = 0;
    // The tool bar's search of the active tab.
    virtual void B_LocalizarClick() = 0;
    // What a tab offers changed.
    virtual void commandsChanged() = 0;
    // Boxes to be locked under a new document (the recall pack's "Bloquear em estoque"): the label
    // tab receives their numbers.
    virtual void bloquearEmEstoque(const QStringList& numerosCaixa) = 0;

protected:
    ~TabHost() = default;
};

// One tab of the quality-control screen: its filters, its query, its grid and the marks in it.
class QualityTab : public QWidget, public TabCommands {
    Q_OBJECT
public:
    QualityTab(const QString& name, TabHost& host, QWidget* parent = nullptr);

    virtual Query& query() const = 0;
    virtual GridSelection& selection() const = 0;
    // What the tab does each time the screen is shown.
    virtual void FormShow() = 0;

    // TabCommands.
    QWidget& page() override { return *this; }
    // The tab's running search, over its grid.
    ui::SearchProgress& search() const override { return *search_; }
    // Every command: the label tab's set; the document tabs offer fewer.
    bool offers(Command command) const override;
    bool enabled(Command command) const override;
    void FecharResultado() override;
    int ContarSelecionados() const override;
    bool TemRegistros() const override;

    // The window colour while a box takes input, the button face while it does not.
    static void paintByState(QWidget* input);
    // The focus to a box the user can type into.
    static void focusWhenPossible(QWidget* box);

protected:
    // The search runs over `area`, the grid and its commands.
    void watchSearch(QWidget* area);
    // The tool bar's commands that follow the result.
    void enableLockCommands(bool bloquear, bool desbloquear);
    void enableLabelInquiry(bool on);

    TabHost& host_;
    ui::SearchProgress* search_ = nullptr;

private:
    bool bloquear_ = false;
    bool desbloquear_ = false;
    bool consultaEtiqueta_ = false;
};

}  // namespace qe::quality
