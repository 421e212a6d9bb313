// The tool bar acts on the active tab alone: a command that tab does not offer is disabled, on
// every tab, the holds overview included.
#include "DocumentTabFixture.h"

#include "quality/TF_BloqueioProducao.h"
#include "ui/NumericEdit.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <map>

namespace qe::test {
namespace {

class ToolBarCommandsTest : public DocumentTabFixture {
protected:
    void show(const char* tab) {
        control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>(tab));
        waitForSearch();
    }
    std::map<std::string, bool> enabled() const {
        std::map<std::string, bool> states;
        for (const char* name : {"B_Localizar", "B_Bloquear", "B_Desbloquear", "B_ConsultaEtiqueta",
                                 "B_LimparFiltro", "B_Rastreabilidade"}) {
            states[name] = control<QToolButton>(name)->isEnabled();
        }
        return states;
    }
};

TEST_F(ToolBarCommandsTest, EachTabOffersOnlyWhatAppliesToIt) {
    // The demo's company 1 has open lock documents and labels in warehouse 101.
    openScreen();
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("1"));
    type(control<ui::NumericEdit>("edtAlmoxarifado"), QStringLiteral("101"));

    struct Case {
        const char* tab;
        std::map<std::string, bool> expected;
    };
    const Case cases[] = {
        // A search of unlocked labels: lock, inquiry and recall of the marks.
        {"TbS_Etiquetas",
         {{"B_Localizar", true},
          {"B_Bloquear", true},
          {"B_Desbloquear", false},
          {"B_ConsultaEtiqueta", true},
          {"B_LimparFiltro", true},
          {"B_Rastreabilidade", true}}},
        // Open documents: they are unlocked here and traced, never locked.
        {"TbS_DocumentosBloqueados",
         {{"B_Localizar", true},
          {"B_Bloquear", false},
          {"B_Desbloquear", true},
          {"B_ConsultaEtiqueta", false},
          {"B_LimparFiltro", true},
          {"B_Rastreabilidade", true}}},
        // The overview is searched and cleared only.
        {"TbS_PainelBloqueios",
         {{"B_Localizar", true},
          {"B_Bloquear", false},
          {"B_Desbloquear", false},
          {"B_ConsultaEtiqueta", false},
          {"B_LimparFiltro", true},
          {"B_Rastreabilidade", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        show(c.tab);
        if (std::string(c.tab) == "TbS_Etiquetas") {
            control<QToolButton>("B_Localizar")->click();
            waitForSearch();
        }
        EXPECT_EQ(enabled(), c.expected);
    }

    // The commands that do not apply do nothing there, even when called directly
    auto& frame = *screen_;
    frame.B_BloquearClick();
    frame.B_DesbloquearClick();
    control<QToolButton>("B_Rastreabilidade")->click();
    control<QToolButton>("B_ConsultaEtiqueta")->click();
    EXPECT_EQ(frame.ContarSelecionados(), 0);
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString();

    // And the screen goes on working
    show("TbS_DocumentosBloqueados");
    EXPECT_FALSE(listed().empty());
}

}  // namespace
}  // namespace qe::test
