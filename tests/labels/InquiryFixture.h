#pragma once

#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/alert/ErrorSoundFile.h"
#include "dialogs/alert/SoundDevice.h"
#include "labels/OperacoesModel.h"
#include "labels/TF_ConsultaEtiqueta.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSoundEffect>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace qe::test {

// Counts what the workstation would sound: alerts play the WAV file, a found box beeps.
class CountingSound : public dialogs::SoundDevice {
public:
    void play(QSoundEffect&, const QString&) override { ++plays; }
    void beep() override { ++beeps; }
    int plays = 0;
    int beeps = 0;
};

// A private copy of the demo database (its inquiry boxes 99000000nn among them) with "Data_Base"
// adopting a connection to it, and the inquiry screen on it.
class InquiryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        conn_ = scratch_->connect();
        db_.adopt(conn_);
        qputenv(dialogs::ErrorSoundFile::environmentVariable,
                (qEnvironmentVariable("QE_SOURCE_DIR") + "/src/dialogs/alert/Erro.wav").toUtf8());
        dialogs::SoundDevice::install(&sound);
    }
    void TearDown() override {
        tester.reset();
        screen.reset();
        messages.verify();
        dialogs::SoundDevice::install(nullptr);
        qunsetenv(dialogs::ErrorSoundFile::environmentVariable);
        db_.release();
        PQfinish(conn_);
        scratch_.reset();
    }

    void exec(const std::string& sql) { scratch_->exec(sql); }
    Database& db() { return db_; }

    // Opens the screen (modeless, so the test can look at it) on a code as the label tab passes
    // it, and runs the opening lookup; an alert expected then is answered with OK.
    labels::TF_ConsultaEtiqueta& open(const QString& code, const QString& alert = {}) {
        tester.reset();
        screen = std::make_unique<labels::TF_ConsultaEtiqueta>(db_);
        tester = std::make_unique<QAbstractItemModelTester>(
            screen->operacoes, QAbstractItemModelTester::FailureReportingMode::Fatal);
        screen->edtCodBar->setText(code);
        ModalDriver driver;
        if (!alert.isEmpty()) {
            answerAlert(driver, alert);
        }
        screen->show();
        for (int i = 0; i < 500 && !screen->edtCodBar->isReadOnly(); ++i) {
            QTest::qWait(10);
        }
        EXPECT_TRUE(screen->edtCodBar->isReadOnly());
        waitForHistory();
        EXPECT_EQ(driver.ran(), !alert.isEmpty());
        return *screen;
    }

    // The alert with exactly this message, answered with OK.
    static void answerAlert(ModalDriver& driver, const QString& message) {
        driver.queue(
            [message](QWidget* alert) {
                EXPECT_EQ(alert->findChild<QLabel*>("Panel1")->text(), message);
                EXPECT_TRUE(alert->findChild<QLabel*>("Label1")->text().isEmpty());
                alert->findChild<QPushButton*>("SpeedButton1")->click();
            },
            "F_ImpressaoEtiquetasMensagem");
    }

    // F9 on the screen, active again after any alert it showed.
    void pressF9() {
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        screen->edtCodBar->setFocus();
        for (int i = 0; i < 500 && QApplication::focusWidget() != screen->edtCodBar; ++i) {
            QTest::qWait(10);
        }
        EXPECT_EQ(QApplication::focusWidget(), screen->edtCodBar);
        QTest::keyClick(screen->edtCodBar, Qt::Key_F9);
        waitForHistory();
    }

    // The history arrives after the box's data.
    void waitForHistory() {
        for (int i = 0; i < 500 && screen->Q_Operacoes->fetching(); ++i) {
            QTest::qWait(5);
        }
        EXPECT_FALSE(screen->Q_Operacoes->fetching());
    }

    QString detail(const char* name) const { return screen->detalhe(QString::fromLatin1(name))->text(); }
    QColor statusColour() const { return screen->pnlStatus->palette().color(QPalette::Window); }

    CountingSound sound;
    ScriptedMessages messages;
    std::unique_ptr<labels::TF_ConsultaEtiqueta> screen;
    std::unique_ptr<QAbstractItemModelTester> tester;

private:
    std::unique_ptr<ScratchDatabase> scratch_;
    Database db_{QStringLiteral("Data_Base")};
    PGconn* conn_ = nullptr;
};

inline const QColor kVerde(0, 128, 0);
inline const QColor kVermelho(255, 0, 0);
inline const QColor kCinza(128, 128, 128);

}  // namespace qe::test
