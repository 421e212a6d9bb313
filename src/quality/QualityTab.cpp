#include "quality/QualityTab.h"

#include "ui/InputLook.h"
#include "ui/SearchProgress.h"

namespace qe::quality {

QualityTab::QualityTab(const QString& name, TabHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
}

void QualityTab::watchSearch(QWidget* area) {
    search_ = new ui::SearchProgress(area);
}

void QualityTab::paintByState(QWidget* input) {
    ui::paintByState(input);
}

void QualityTab::focusWhenPossible(QWidget* box) {
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
    }
}

}  // namespace qe::quality
