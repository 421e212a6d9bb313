/*
 * Tests show the label-printing alert modally and check its answers, layout and error sound. Each
 * test queues an answer that ModalDriver runs against the dialog while exec() is running. The
 * fixture points the settings and the XDG data folder into a temporary folder and clears the
 * sound-file environment variable. It also installs CountingSound as the SoundDevice, so no real
 * audio or user configuration is touched, and TearDown uninstalls it. A test chooses where the
 * sound comes from (the environment, the settings, or neither, when the shipped Erro.wav is
 * written out), then reads resultado, the modal result and the recorded plays and beeps.
 */
#include "support/ui/ModalDriver.h"

#include "dialogs/alert/ErrorSoundFile.h"
#include "dialogs/alert/SoundDevice.h"
#include "dialogs/alert/TF_ImpressaoEtiquetasMensagem.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qe::dialogs::TF_ImpressaoEtiquetasMensagem;

// Records each play and beep instead of making sound; with failing set, both throw as an absent
// audio device would, to prove the alert carries on.
class CountingSound : public qe::dialogs::SoundDevice {
public:
    void play(QSoundEffect& player, const QString& wavFile) override {
        // The alert must play through its own player object, named PlayerErro.
        EXPECT_EQ(player.objectName(), "PlayerErro");
        played << wavFile;
        if (failing) {
            throw std::runtime_error("no audio device");
        }
    }
    void beep() override {
        ++beeps;
        if (failing) {
            throw std::runtime_error("no audio device");
        }
    }
    QStringList played;
    int beeps = 0;
    bool failing = false;
};

// The shipped sound in the source tree, located through QE_SOURCE_DIR; tests compare the
// written-out copy against it.
QString shippedWav() {
    return qEnvironmentVariable("QE_SOURCE_DIR") + "/src/dialogs/alert/Erro.wav";
}

class AlertDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Settings and the written-out default sound stay inside this test's folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        // Each test starts without an environment sound file, so the settings and the default path
        // are reachable.
        qunsetenv(qe::dialogs::ErrorSoundFile::environmentVariable);
        // From here every sound of the alert goes to the counting fake.
        qe::dialogs::SoundDevice::install(&sound);
    }
    void TearDown() override {
        // Uninstalls the fake so no later code reaches a fixture member after it is destroyed.
        qe::dialogs::SoundDevice::install(nullptr);
        qunsetenv(qe::dialogs::ErrorSoundFile::environmentVariable);
    }

    // Prepares the alert as every caller of the system does: no title, the message, "&OK" only.
    void prepare(const QString& message) {
        alert.Label1->setText({});
        alert.Panel1->setText(message);
        alert.SpeedButton1->setVisible(true);
        alert.SpeedButton2->setVisible(false);
        alert.SpeedButton3->setVisible(false);
    }

    // Shows the alert modally and answers with the given action; returns the modal result.
    int showAndAnswer(const std::function<void(QWidget*)>& answer) {
        qe::test::ModalDriver driver;
        driver.queue(answer);
        // exec() returns once the queued answer has closed the dialog; ran() is false when the
        // answer never ran.
        const int modalResult = alert.exec();
        EXPECT_TRUE(driver.ran());
        return modalResult;
    }

    static void clickOk(QWidget* dialog) { dialog->findChild<QPushButton*>("SpeedButton1")->click(); }

    QTemporaryDir home;
    CountingSound sound;
    TF_ImpressaoEtiquetasMensagem alert;
};

TEST_F(AlertDialogTest, EachAnswerSetsResultadoAndModalResult) {
    struct Case {
        const char* action;
        bool allButtons;
        int resultado;
        int modalResult;
    };
    // OK gives resultado 1 and Sim gives 6, both accepted; Não gives 7, rejected.
    const Case cases[] = {
        {"SpeedButton1", true, 1, QDialog::Accepted},
        {"SpeedButton2", true, 6, QDialog::Accepted},
        {"SpeedButton3", true, 7, QDialog::Rejected},
        // Esc answers "Não" through the hidden menu command, even with the button hidden.
        {"Escape", false, 7, QDialog::Rejected},
    };
    // A missing file keeps every showing to a beep, so the loop plays no audio.
    qputenv(qe::dialogs::ErrorSoundFile::environmentVariable, home.filePath("ausente.wav").toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        prepare(QStringLiteral("Etiqueta não encontrada."));
        alert.SpeedButton2->setVisible(c.allButtons);
        alert.SpeedButton3->setVisible(c.allButtons);
        // Reset so a value left from the previous case cannot pass.
        alert.resultado = 0;
        const int modalResult = showAndAnswer([&](QWidget* dialog) {
            if (QByteArray(c.action) == "Escape") {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                dialog->findChild<QPushButton*>(c.action)->click();
            }
        });
        EXPECT_EQ(alert.resultado, c.resultado);
        EXPECT_EQ(modalResult, c.modalResult);
        EXPECT_FALSE(alert.isVisible());
    }
}

TEST_F(AlertDialogTest, LayoutAndCaptions) {
    prepare(QStringLiteral("Etiqueta cancelada."));
    EXPECT_EQ(alert.objectName(), "F_ImpressaoEtiquetasMensagem");
    EXPECT_TRUE(alert.windowFlags() & Qt::FramelessWindowHint);
    // The size is fixed at 896 by 130.
    EXPECT_EQ(alert.size(), QSize(896, 130));
    EXPECT_EQ(alert.SpeedButton2->text(), "&Sim");
    EXPECT_EQ(alert.SpeedButton1->text(), "&OK");
    EXPECT_EQ(alert.SpeedButton3->text(), "&Não");
    for (QPushButton* button : {alert.SpeedButton1, alert.SpeedButton2, alert.SpeedButton3}) {
        EXPECT_EQ(button->size(), QSize(137, 28));
        EXPECT_EQ(button->font().pixelSize(), 19);
        EXPECT_FALSE(button->font().bold());
    }
    // Sim left of OK, OK centred, Não right of OK.
    EXPECT_LT(alert.SpeedButton2->geometry().right(), alert.SpeedButton1->geometry().left());
    // OK's centre must sit within 1 px of 448, the dialog's middle.
    EXPECT_NEAR(alert.SpeedButton1->geometry().center().x(), 896 / 2, 1);
    EXPECT_GT(alert.SpeedButton3->geometry().left(), alert.SpeedButton1->geometry().right());
    EXPECT_EQ(alert.Panel1->palette().color(QPalette::WindowText), QColor(191, 0, 0));
    EXPECT_EQ(alert.Panel1->font().pixelSize(), 21);
    EXPECT_TRUE(alert.Panel1->font().bold());
}

TEST_F(AlertDialogTest, MissingSoundFileBeepsAtEveryShowingAndShowsTheMessage) {
    qputenv(qe::dialogs::ErrorSoundFile::environmentVariable, home.filePath("ausente.wav").toUtf8());
    prepare(QStringLiteral("Etiqueta não encontrada."));
    QString shownMessage;
    showAndAnswer([&](QWidget* dialog) {
        shownMessage = dialog->findChild<QLabel*>("Panel1")->text();
        clickOk(dialog);
    });
    EXPECT_EQ(shownMessage, "Etiqueta não encontrada.");
    // One showing, one beep, and no file played because the file is missing.
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_TRUE(sound.played.isEmpty());

    showAndAnswer(clickOk);
    // A second showing beeps again.
    EXPECT_EQ(sound.beeps, 2);
}

TEST_F(AlertDialogTest, SoundFileFromEnvironmentOrSettingsIsPlayedWithoutBeep) {
    // Given the location in the settings file only
    {
        // Written under home/config, where SetUp pointed user-scope INI settings; the alert reads
        // the same organisation and application names.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "ControleQualidade",
                           "ControleQualidade");
        settings.setValue("Som/ArquivoErro", shippedWav());
    }
    prepare(QStringLiteral("Aviso"));
    showAndAnswer(clickOk);
    EXPECT_EQ(sound.played, QStringList{shippedWav()});

    // Given the environment naming a missing file, it wins over the settings
    qputenv(qe::dialogs::ErrorSoundFile::environmentVariable, home.filePath("ausente.wav").toUtf8());
    // The environment names a missing file: the play count stays at 1 from the first showing and
    // one beep is added.
    showAndAnswer(clickOk);
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.beeps, 1);
}

TEST_F(AlertDialogTest, WithoutConfigurationTheShippedSoundIsWrittenOutAndPlayed) {
    prepare(QStringLiteral("Aviso"));
    showAndAnswer(clickOk);

    // With no setting and no environment variable, the shipped sound is copied under XDG_DATA_HOME
    // in a ControleQualidade folder.
    const QString written = home.filePath("data") + "/ControleQualidade/Erro.wav";
    ASSERT_EQ(sound.played, QStringList{written});
    EXPECT_EQ(sound.beeps, 0);
    QFile writtenFile(written), original(shippedWav());
    ASSERT_TRUE(writtenFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The copy must match the shipped file byte for byte.
    EXPECT_EQ(writtenFile.readAll(), original.readAll());
}

TEST_F(AlertDialogTest, SoundFailuresNeverStopTheAlert) {
    sound.failing = true;
    // The first location makes the play throw, the second makes the beep throw; in both the answer
    // still gives resultado 1.
    for (const QString& location : {shippedWav(), home.filePath("ausente.wav")}) {
        SCOPED_TRACE(location.toStdString());
        qputenv(qe::dialogs::ErrorSoundFile::environmentVariable, location.toUtf8());
        prepare(QStringLiteral("Aviso"));
        alert.resultado = 0;
        showAndAnswer(clickOk);
        EXPECT_EQ(alert.resultado, 1);
    }
    // One play from the shipped file and one beep from the missing one.
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.beeps, 1);
}

TEST_F(AlertDialogTest, SystemDeviceStartsPlaybackWithoutWaiting) {
    // The real player on whatever audio the machine has (none, headless): it must neither block nor fail.
    qe::dialogs::SoundDevice::install(nullptr);
    qputenv(qe::dialogs::ErrorSoundFile::environmentVariable, shippedWav().toUtf8());
    prepare(QStringLiteral("Aviso"));
    alert.resultado = 0;
    showAndAnswer(clickOk);
    EXPECT_EQ(alert.resultado, 1);
}

}  // namespace
