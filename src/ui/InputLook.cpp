/*
 * Sets a box's background from the application palette by whether it takes input; paintByState
 * takes that from isEnabled.
 */
#include "ui/InputLook.h"

#include <QApplication>
#include <QWidget>

namespace qe::ui {

void paintInput(QWidget* box, bool takesInput) {
    const QPalette& app = QApplication::palette();
    const QColor background = app.color(QPalette::Active, takesInput ? QPalette::Base : QPalette::Button);
    QPalette palette = box->palette();
    // Every colour group gets the same two colours, so the box looks the same in an inactive
    // window and when disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, app.color(QPalette::Active, QPalette::Text));
    }
    box->setPalette(palette);
}

void paintByState(QWidget* box) {
    paintInput(box, box->isEnabled());
}

}  // namespace qe::ui
