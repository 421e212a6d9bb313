#include "quality/QualityTab.h"

#include <QApplication>

namespace qe::quality {

QualityTab::QualityTab(const QString& name, TabHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(name);
}

void QualityTab::paintByState(QWidget* input) {
    QPalette palette = input->palette();
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, input->isEnabled() ? window : face);
    }
    input->setPalette(palette);
}

void QualityTab::focusWhenPossible(QWidget* box) {
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
    }
}

}  // namespace qe::quality
