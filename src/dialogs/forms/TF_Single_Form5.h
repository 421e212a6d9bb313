#pragma once

#include "dialogs/forms/TF_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;

namespace qe::dialogs {

// The base of every full screen: the shared window with the "&Sair" command first on the tool
// bar, Esc to close, and Enter moving to the next input. The screen sees every key before its
// controls do (key preview) to apply the Enter rule.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    // Runs in the constructor, before a derived screen's own creation handler (which therefore
    // always comes after it).
    void FormCreate();
    // The Enter rule; true when the key was used up.
    bool FormKeyPress(QKeyEvent* event);
    void B_SairClick();
    void Sair1Click();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qe::dialogs
