/*
 * Base of the quality screen's tabs. It stores the host, answers TabCommands from the subclass's
 * query() and selection(), and keeps the enabled state of the lock, unlock and label-inquiry
 * commands. Subclasses set that state from their query handlers, and each setter calls
 * commandsChanged so the host rereads enabled().
 */
#include "quality/QualityTab.h"

#include "data/Query.h"
#include "quality/GridSelection.h"
#include "ui/InputLook.h"
#include "ui/SearchProgress.h"

namespace qe::quality {

QualityTab::QualityTab(const QString& name, TabHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
}

void QualityTab::watchSearch(QWidget* area) {
    search_ = new ui::SearchProgress(area);
}

bool QualityTab::offers(Command /*command*/) const {
    return true;
}

// Localizar, LimparFiltros and Rastreabilidade are always enabled; the other three follow their
// flags, which stay false until a subclass sets them.
bool QualityTab::enabled(Command command) const {
    switch (command) {
        case Command::Bloquear:
            return bloquear_;
        case Command::Desbloquear:
            return desbloquear_;
        case Command::ConsultaEtiqueta:
            return consultaEtiqueta_;
        case Command::Localizar:
        case Command::LimparFiltros:
        case Command::Rastreabilidade:
            return true;
    }
    return false;
}

void QualityTab::FecharResultado() {
    query().close();
}

int QualityTab::ContarSelecionados() const {
    return selection().ContarSelecionados();
}

bool QualityTab::TemRegistros() const {
    return query().active() && !query().isEmpty();
}

void QualityTab::enableLockCommands(bool bloquear, bool desbloquear) {
    bloquear_ = bloquear;
    desbloquear_ = desbloquear;
    host_.commandsChanged();
}

void QualityTab::enableLabelInquiry(bool on) {
    consultaEtiqueta_ = on;
    host_.commandsChanged();
}

void QualityTab::paintByState(QWidget* input) {
    ui::paintByState(input);
}

// A hidden or disabled box is skipped, so focus never lands on a box the user cannot type into.
void QualityTab::focusWhenPossible(QWidget* box) {
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
    }
}

}  // namespace qe::quality
