/*
 * Builds the company filter bar: a code box, a search button and a caption with the company name.
 * Leaving the box or pressing F3 goes through CodeBoxEvents to edtEmpresaExit and btnEmpresaClick.
 * The button also runs btnEmpresaClick, whose choice is written into the box and then checked as a
 * typed code would be.
 */
#include "quality/CompanyBar.h"

#include "data/QuilaRoutines.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CodeBoxEvents.h"
#include "quality/FormBuilders.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace qe::quality {

using build::named;

CompanyBar::CompanyBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlEmpresa"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Empresa")));
    edtEmpresa = build::codeBox(QStringLiteral("edtEmpresa"));
    edtEmpresa->setThousandsSeparators(true);
    layout->addWidget(edtEmpresa);
    btnEmpresa = build::searchButton(QStringLiteral("btnEmpresa"));
    layout->addWidget(btnEmpresa);
    lblEmpresa = build::description(QStringLiteral("lblEmpresa"), QStringLiteral("<Todas>"), 160);
    lblEmpresa->setMaximumWidth(420);
    layout->addWidget(lblEmpresa);
    layout->addStretch(1);

    ui::connectGuarded(btnEmpresa, &QToolButton::clicked, this, [this] { btnEmpresaClick(); });
    new CodeBoxEvents(
        edtEmpresa, [this] { edtEmpresaExit(); }, [this] { btnEmpresaClick(); });
}

CompanyBar::~CompanyBar() {
    // Drops the box's event filter before the box is destroyed, so a last focus loss cannot call
    // edtEmpresaExit on a half-destroyed bar.
    CodeBoxEvents::removeFrom(this);
}

qint64 CompanyBar::value() const {
    return edtEmpresa->value();
}

void CompanyBar::setValue(qint64 code) {
    edtEmpresa->setValue(code);
}

void CompanyBar::clear() {
    edtEmpresa->clear();
}

void CompanyBar::focusCode() {
    edtEmpresa->setFocus();
}

// A choice puts the code in and runs the exit.
void CompanyBar::btnEmpresaClick() {
    // The box takes the focus before the search dialog opens. The dialog taking the focus does not
    // count as leaving the box, so the check runs once, below, after a choice.
    edtEmpresa->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        sqlText(QStringLiteral("PesquisaEmpresa")).join(QLatin1Char('\n')), 1, 2, 1, pgWordSearch, QString());
    if (!chosen.isNull()) {
        edtEmpresa->setText(chosen.toString());
        edtEmpresaExit();
    }
}

void CompanyBar::edtEmpresaExit() {
    // Zero stands for every company, shown as "<Todas>", and no lookup runs.
    if (edtEmpresa->value() == 0) {
        lblEmpresa->setText(QStringLiteral("<Todas>"));
        return;
    }
    const Variant name =
        BuscaValor(QStringLiteral("QUILA_FIS.Empresa"), QStringLiteral("Razao_Social"),
                   QStringLiteral("Codigo_empresa"), QString(), Variant::int64(edtEmpresa->value()));
    // An unknown code empties both the box and the name before the refusal.
    if (name.isNull()) {
        edtEmpresa->clear();
        lblEmpresa->clear();
        ui::refuse(QStringLiteral("Empresa não Encontrada!"));
    }
    lblEmpresa->setText(name.toString());
}

}  // namespace qe::quality
