#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;
class QSoundEffect;

namespace qe::dialogs {

// The large borderless alert: one message in big dark-red type, the error sound at every showing,
// and up to three answers. The caller sets the title line and the message, picks the visible
// buttons and shows it modally; it is reused from one alert to the next.
class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    // Answers kept in resultado.
    static constexpr int ResultadoOk = 1;
    static constexpr int ResultadoSim = 6;
    static constexpr int ResultadoNao = 7;

    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;             // its text is the message
    QLabel* Label1 = nullptr;             // the title line
    QPushButton* SpeedButton1 = nullptr;  // "&OK"
    QPushButton* SpeedButton2 = nullptr;  // "&Sim"
    QPushButton* SpeedButton3 = nullptr;  // "&Não"
    QSoundEffect* PlayerErro = nullptr;

    // The answer of the last closing: 1 OK, 6 Sim, 7 Não.
    int resultado = 0;

    void BitBtn1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // The error sound: the WAV file when it exists, the system beep otherwise; never fails.
    void SomErro();

    // Esc, and any other way of dismissing the window, answers "Não".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layoutTitle();
    QAction* nao1_ = nullptr;
};

}  // namespace qe::dialogs
