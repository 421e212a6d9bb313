#pragma once

#include <QChar>
#include <QString>

class QWidget;

namespace qe::recall {
class TF_Rastreabilidade;
}

namespace qe::ui {
class SearchProgress;
}

namespace qe::quality {

// The tool bar's commands.
enum class Command { Localizar, LimparFiltros, Bloquear, Desbloquear, ConsultaEtiqueta, Rastreabilidade };

// What the unlock dialog takes from the tab whose marks it releases.
struct UnlockTarget {
    QString confirmacao;
    // 0: the marked labels one by one; 1: whole lock documents.
    int tipoOperacaoDocumento = 0;
    // Shown in the dialog when one row is marked (the server keeps each document's own number).
    QString numeroDocumento;
};

// What a tab of the quality-control screen does for the tool bar. The frame asks the active tab
// alone: a command that tab does not offer now is disabled, never run against another tab.
class TabCommands {
public:
    // The tab's page in the tab control.
    virtual QWidget& page() = 0;
    // The tab's running search, over its result.
    virtual ui::SearchProgress& search() const = 0;
    // Whether the command applies to the tab at all: the frame runs none that the active tab does
    // not offer.
    virtual bool offers(Command command) const = 0;
    // Whether an offered command is enabled as the tab's result stands; the frame also holds back the
    // commands that act on a result while any search runs.
    virtual bool enabled(Command command) const = 0;

    virtual void Localizar() = 0;
    virtual void LimparFiltros() = 0;
    // Drops the result (a search of another tab leaves only its own open).
    virtual void FecharResultado() = 0;
    // The tab became the active one.
    virtual void Ativada() = 0;

    // Rows marked among those the grid displays.
    virtual int ContarSelecionados() const { return 0; }
    virtual bool TemRegistros() const { return false; }
    // Writes the keys of the marked rows for the lock dialog (the key lists are empty on entry);
    // false when nothing was written or a row of the wrong status stopped it.
    virtual bool GravarSelecaoClausulaIn(QChar /*operacao*/) { return false; }
    virtual UnlockTarget alvoDesbloqueio() const { return {}; }
    virtual void ConsultaEtiqueta() {}
    // Hands the tab's document or marked labels to the recall pack.
    virtual void Rastreabilidade(recall::TF_Rastreabilidade& /*pacote*/) {}

protected:
    ~TabCommands() = default;
};

}  // namespace qe::quality
