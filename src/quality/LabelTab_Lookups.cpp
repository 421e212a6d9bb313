#include "quality/LabelTab.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CompanyBar.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace qe::quality {

namespace {

const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

// Generic fields: search and validation texts by field.
struct Lookup {
    // field is the suffix after "edt", "btn" and "txt" in object names. search and validation name
    // SqlText statements.
    const char* field;
    const char* search;
    // A null validation marks an origin field: its button goes to btnOrigemClick and it gets no
    // edtExit binding.
    const char* validation;
};
// OrdemRecebimento reuses the Recepcao statements under its own widget names.
constexpr Lookup kLookups[] = {
    {"Produto", "PesquisaProduto", "ValidacaoProduto"},
    {"Camara", "PesquisaCamara", "ValidacaoCamara"},
    {"Endereco", "PesquisaEndereco", "ValidacaoEndereco"},
    {"Pallet", "PesquisaPallet", "ValidacaoPallet"},
    {"OrdemVenda", "PesquisaOrdemVenda", "ValidacaoOrdemVenda"},
    {"Destino", "PesquisaDestino", "ValidacaoDestino"},
    {"Recepcao", "PesquisaRecepcao", "ValidacaoRecepcao"},
    {"BO", "PesquisaBO", "ValidacaoBO"},
    {"OrdemRecebimento", "PesquisaRecepcao", "ValidacaoRecepcao"},
    {"RastreioOrigem", "PesquisaRastreioOrigem", nullptr},
    {"Documento", "PesquisaDocumento", nullptr},
    {"SIFOrigem", "PesquisaSIFOrigem", nullptr},
    {"LoteOrigem", "PesquisaLoteOrigem", nullptr},
};

// A linear scan that returns the first match, or null for a field not in the table, such as
// "Almoxarifado".
const Lookup* lookupOf(const QString& field) {
    for (const Lookup& lookup : kLookups) {
        if (field == QLatin1String(lookup.field)) {
            return &lookup;
        }
    }
    return nullptr;
}

}  // namespace

// What a code field's description shows while no code is typed.
static QString emptyCaption(const QString& field) {
    if (field == QLatin1String("Recepcao")) {
        return kTodas;
    }
    if (field == QLatin1String("BO")) {
        return kTodos;
    }
    return field.endsWith(QLatin1Char('o')) ? kTodos : kTodas;
}

// Fills the placeholders a lookup text may hold from the screen's current values.
static QString filled(const QString& name, quint32 empresaCorrente, qint64 empresa, qint64 camara,
                      qint64 ordemRecebimento) {
    // Fills only the four placeholders named here, each as a number; any other open placeholder is
    // left as the text has it.
    SqlText text(name);
    for (const QString& placeholder : text.openPlaceholders()) {
        if (placeholder == QLatin1String("EMPRESA_CORRENTE")) {
            text.number(placeholder, empresaCorrente);
        } else if (placeholder == QLatin1String("EMPRESA")) {
            text.number(placeholder, empresa);
        } else if (placeholder == QLatin1String("CAMARA")) {
            text.number(placeholder, camara);
        } else if (placeholder == QLatin1String("ORDEM_RECEBIMENTO")) {
            text.number(placeholder, ordemRecebimento);
        }
    }
    return text.text();
}

// Reads edtCamara and edtOrdemRecebimento at call time, so a statement holding CAMARA or
// ORDEM_RECEBIMENTO sees whatever is typed at that moment. An unknown field yields an empty
// string, which AbrirPesquisa treats as nothing to open.
QString LabelTab::searchStatement(const QString& field) const {
    const Lookup* lookup = lookupOf(field);
    if (!lookup) {
        return {};
    }
    return filled(QString::fromLatin1(lookup->search), host_.session().empresaCorrente,
                  host_.company().value(), edtCamara->value(), edtOrdemRecebimento->value());
}

QString LabelTab::validationStatement(const QString& field) const {
    const Lookup* lookup = lookupOf(field);
    // Origin fields have no validation statement, so edtExit passes an empty statement for them.
    if (!lookup || !lookup->validation) {
        return {};
    }
    return filled(QString::fromLatin1(lookup->validation), host_.session().empresaCorrente,
                  host_.company().value(), edtCamara->value(), edtOrdemRecebimento->value());
}

// Requires the layout builders to have run: each table field needs widgets named "btn" and "edt"
// plus field. The Q_ASSERT checks this only in debug builds.
void LabelTab::connectLookups() {
    for (const Lookup& lookup : kLookups) {
        const QString field = QString::fromLatin1(lookup.field);
        auto* button = findChild<QToolButton*>(QStringLiteral("btn") + field);
        auto* input = findChild<QWidget*>(QStringLiteral("edt") + field);
        Q_ASSERT(button && input);
        const bool origin = !lookup.validation;
        ui::connectGuarded(button, &QToolButton::clicked, this,
                           [this, button, origin] { origin ? btnOrigemClick(button) : btnClick(button); });
        // Only numeric edits of validated fields get the exit and key handlers here; the origin
        // fields are bound one by one below.
        if (auto* code = qobject_cast<ui::NumericEdit*>(input); code && !origin) {
            new CodeBoxEvents(
                input, [this, code] { edtExit(code); }, [this, code] { edtKeyDown(code); });
        }
    }
    // The origin fields update their captions themselves; F3 runs their buttons.
    new CodeBoxEvents(
        edtRastreioOrigem, [this] { edtRastreioOrigemExit(); }, [this] { btnRastreioOrigem->click(); });
    new CodeBoxEvents(
        edtDocumento, [this] { edtDocumentoExit(); }, [this] { btnDocumento->click(); });
    new CodeBoxEvents(
        edtSIFOrigem, [this] { edtSIFOrigemExit(); }, [this] { btnSIFOrigem->click(); });
    new CodeBoxEvents(
        edtLoteOrigem, [this] { edtLoteOrigemExit(); }, [this] { btnLoteOrigem->click(); });

    // These three fields are not in the table, so they are wired through their members.
    // OrdemProducao's key goes to edtKeyDown, which routes it to btnOrdemProducaoClick and catches
    // its exceptions.
    ui::connectGuarded(btnAlmoxarifado, &QToolButton::clicked, this, [this] { btnAlmoxarifadoClick(); });
    new CodeBoxEvents(
        edtAlmoxarifado, [this] { edtAlmoxarifadoExit(); }, [this] { btnAlmoxarifadoClick(); });
    ui::connectGuarded(btnLinhaProd, &QToolButton::clicked, this, [this] { btnLinhaProdClick(); });
    new CodeBoxEvents(
        edtLinhaProd, [this] { edtLinhaProdExit(); }, [this] { btnLinhaProdClick(); });
    ui::connectGuarded(btnOrdemProducao, &QToolButton::clicked, this, [this] { btnOrdemProducaoClick(); });
    new CodeBoxEvents(
        edtOrdemProducao, [this] { edtOrdemProducaoExit(); }, [this] { edtKeyDown(edtOrdemProducao); });

    // The label edit has only an exit handler; nullptr means no key action.
    new CodeBoxEvents(
        edtEtiqueta, [this] { edtEtiquetaExit(); }, nullptr);
}

// Returns without opening anything when the statement is empty or the field's button is disabled.
// A null choice means the dialog produced nothing, so the edit is left as it was. For the callers
// here, a non-empty statement means lookupOf found the field, so the dereference below has an
// entry.
void LabelTab::AbrirPesquisa(QWidget* source, const QString& statement) {
    const QString field = fieldOf(source);
    auto* button = findChild<QToolButton*>(QStringLiteral("btn") + field);
    if (statement.isEmpty() || (button && !button->isEnabled())) {
        return;
    }
    auto* input = findChild<QLineEdit*>(QStringLiteral("edt") + field);
    input->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(statement, 1, 2, 3, pgWordSearch, QString());
    if (chosen.isNull()) {
        return;
    }
    input->setText(chosen.toString());
    if (auto* code = qobject_cast<ui::NumericEdit*>(input); code && lookupOf(field)->validation) {
        edtExit(code);
    }
}

void LabelTab::btnClick(QToolButton* sender) {
    AbrirPesquisa(sender, searchStatement(fieldOf(sender)));
}

// For field Camara, this passes txtCamara, the ValidacaoCamara statement and <Todas> to
// ValidarCampoPesquisa.
void LabelTab::edtExit(ui::NumericEdit* sender) {
    const QString field = fieldOf(sender);
    ValidarCampoPesquisa(sender, findChild<QLabel*>(QStringLiteral("txt") + field),
                         validationStatement(field), emptyCaption(field), keys_);
}

// Catches every exception, Abort included, and reports it as one failed search naming the field.
// OrdemProducao needs its own branch because btnClick would build an empty statement for a field
// outside the table.
void LabelTab::edtKeyDown(ui::NumericEdit* sender) {
    auto* button = findChild<QToolButton*>(QStringLiteral("btn") + fieldOf(sender));
    try {
        if (button == btnOrdemProducao) {
            btnOrdemProducaoClick();
        } else {
            btnClick(button);
        }
    } catch (...) {
        ui::error(QStringLiteral("Falha na pesquisa do Campo (%1).").arg(fieldOf(sender)));
    }
}

// Same path as btnClick; only the connection differs, made for fields without validation.
void LabelTab::btnOrigemClick(QToolButton* sender) {
    AbrirPesquisa(sender, searchStatement(fieldOf(sender)));
}

void LabelTab::edtRastreioOrigemExit() {
    txtRastreioOrigem->setText(edtRastreioOrigem->value() <= 0 ? kTodos : QString());
}

void LabelTab::edtSIFOrigemExit() {
    txtSIFOrigem->setText(edtSIFOrigem->value() <= 0 ? kTodos : QString());
}

void LabelTab::edtDocumentoExit() {
    txtDocumento->setText(edtDocumento->text().isEmpty() ? kTodos : QString());
}

void LabelTab::edtLoteOrigemExit() {
    txtLoteOrigem->setText(edtLoteOrigem->text().isEmpty() ? kTodos : QString());
}

// Table B: fields with handlers of their own. A choice puts the code in and runs the exit.
void LabelTab::btnAlmoxarifadoClick() {
    // Throws Abort after the warning so the caller's chain stops; the focus is moved to the
    // company code first.
    if (host_.company().value() <= 0) {
        ui::warning(QStringLiteral("A empresa deve ser informada para realizar esta pesquisa."));
        host_.company().focusCode();
        throw Abort();
    }
    edtAlmoxarifado->setFocus();
    const QString statement = SqlText(QStringLiteral("PesquisaAlmoxarifado"))
                                  .number(QStringLiteral("EMPRESA"), host_.company().value())
                                  .text();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(statement, 1, 2, 3, pgWordSearch, QString());
    if (!chosen.isNull()) {
        edtAlmoxarifado->setText(chosen.toString());
        edtAlmoxarifadoExit();
    }
}

void LabelTab::edtAlmoxarifadoExit() {
    if (host_.company().value() == 0 || edtAlmoxarifado->value() == 0) {
        lblAlmoxarifado->setText(kTodos);
        return;
    }
    const Variant name = BuscaValor(QStringLiteral("QUILA_MAT.V_ALMOXARIFADO"), QStringLiteral("NOME"),
                                    QStringLiteral("CODIGO_ALMOXARIFADO"),
                                    QStringLiteral("CODIGO_EMPRESA = %1").arg(host_.company().value()),
                                    Variant::int64(edtAlmoxarifado->value()));
    // On an unknown code, the typed value stays in the edit while focus returns to it and the
    // caption resets.
    if (name.isNull()) {
        ui::warning(QStringLiteral("Almoxarifado inválido ou não cadastrado no Sistema!"));
        edtAlmoxarifado->setFocus();
        lblAlmoxarifado->setText(kTodos);
        return;
    }
    lblAlmoxarifado->setText(name.toString());
}

// Unlike the almoxarifado search, this one does not check the company first; it stops only when
// the button is disabled.
void LabelTab::btnLinhaProdClick() {
    if (!btnLinhaProd->isEnabled()) {
        return;
    }
    edtLinhaProd->setFocus();
    const QString statement = SqlText(QStringLiteral("PesquisaLinhaProd"))
                                  .number(QStringLiteral("EMPRESA"), host_.company().value())
                                  .text();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(statement, 1, 2, 3, pgWordSearch, QString());
    if (!chosen.isNull()) {
        edtLinhaProd->setText(chosen.toString());
        edtLinhaProdExit();
    }
}

void LabelTab::edtLinhaProdExit() {
    if (edtLinhaProd->value() == 0) {
        lblLinhaProd->setText(kTodas);
        return;
    }
    // The lookup has no company filter, so any production line id is accepted.
    const Variant name =
        BuscaValor(QStringLiteral("quila_pcp.linha_producao"), QStringLiteral("descricao"),
                   QStringLiteral("id_linha_producao"), QString(), Variant::int64(edtLinhaProd->value()));
    if (name.isNull()) {
        ui::warning(QStringLiteral("Linha de produção inválida ou não cadastrada no Sistema!"));
        edtLinhaProd->setFocus();
        lblLinhaProd->setText(kTodas);
        return;
    }
    lblLinhaProd->setText(name.toString());
}

void LabelTab::btnOrdemProducaoClick() {
    edtOrdemProducao->setFocus();
    const QString statement = SqlText(QStringLiteral("PesquisaOrdemProducao"))
                                  .number(QStringLiteral("EMPRESA"), host_.company().value())
                                  .text();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(statement, 1, 2, 3, pgWordSearch, QString());
    if (!chosen.isNull()) {
        edtOrdemProducao->setText(chosen.toString());
        edtOrdemProducaoExit();
    }
}

// A code of 0 shows <Todas>. Otherwise the description is read from the production table by id,
// and an unknown id warns and resets the caption the same way.
void LabelTab::edtOrdemProducaoExit() {
    if (edtOrdemProducao->value() == 0) {
        txtOrdemProducao->setText(kTodas);
        return;
    }
    const Variant name =
        BuscaValor(QStringLiteral("quila_pcp.tabela_pcp"), QStringLiteral("descricao"),
                   QStringLiteral("id_tabela_pcp"), QString(), Variant::int64(edtOrdemProducao->value()));
    if (name.isNull()) {
        ui::warning(QStringLiteral("Ordem de produção inválida ou não cadastrada no Sistema!"));
        edtOrdemProducao->setFocus();
        txtOrdemProducao->setText(kTodas);
        return;
    }
    txtOrdemProducao->setText(name.toString());
}

}  // namespace qe::quality
