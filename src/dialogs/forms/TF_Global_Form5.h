#pragma once

#include <QDialog>
#include <QIcon>

class QFrame;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace qe::dialogs {

// The window every full screen of the module shares: a white tool bar on top, a line under it
// and the screen's own area below. A dialog, so that a screen opens modal (exec) or modeless (show).
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Adds a command to the tool bar, after those already there, with the shared look.
    QToolButton* addToolButton(const QString& objectName, const QString& caption, const QString& hint,
                               const QIcon& glyph = {});

    // Where a screen puts its own controls.
    QWidget* clientArea() const { return clientArea_; }

    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QFrame* Panel_Separator_1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* clientArea_ = nullptr;
    bool centred_ = false;
};

}  // namespace qe::dialogs
