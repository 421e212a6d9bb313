/*
 * Tests DialogMessageService by driving each modal window it opens through ModalDriver. The tests
 * cover the boxes' Portuguese captions, the extra choice offered beside OK, and the save dialog's
 * extension handling and starting folder, with the extension rule also tested on its own. They
 * also check that refuse warns and then aborts. ScriptedMessages must answer scripted boxes in
 * order and fail the test on an unexpected box, a different text or an expectation never shown.
 */
#include "data/Errors.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/DialogMessageService.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) {
        texts.append(button->text());
    }
    // Sorted so the checks do not depend on the order in which the style lays out the buttons.
    texts.sort();
    return texts;
}

TEST(DialogMessageServiceTest, BoxesSpeakPortuguese) {
    qe::ui::DialogMessageService service;
    qe::test::ModalDriver driver;
    QStringList seen;
    driver.queue([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen = buttonTexts(box);
        seen.prepend(box->text());
        // The box has only its OK button here, so clicking the first button closes it.
        box->buttons().first()->click();
    });
    service.warning(QStringLiteral("Informe a empresa."));
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Informe a empresa."), QStringLiteral("OK")}));

    for (const bool answer : {true, false}) {
        driver.queue([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = buttonTexts(box);
            for (QAbstractButton* button : box->buttons()) {
                // Sim is clicked for a true answer and Não for false, so confirm's result shows
                // how each button maps to an answer.
                if (button->text() == (answer ? QStringLiteral("Sim") : QStringLiteral("Não"))) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(service.confirm(QStringLiteral("Confirma?")), answer);
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    }
}

TEST(DialogMessageServiceTest, InformationOffersItsChoiceBesideOk) {
    qe::ui::DialogMessageService service;
    qe::test::ModalDriver driver;
    const QString text = QStringLiteral("Relatório gravado em /tmp/relatorio.pdf.");
    for (const bool choose : {true, false}) {
        QStringList seen;
        driver.queue([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seen = buttonTexts(box);
            seen.prepend(box->text());
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == (choose ? QStringLiteral("Abrir pasta") : QStringLiteral("OK"))) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(service.informationWithChoice(text, QStringLiteral("Abrir pasta")), choose);
        ASSERT_TRUE(driver.ran());
        // The texts are prepended after sorting, so the list is the text followed by the sorted
        // captions, "Abrir pasta" before "OK".
        EXPECT_EQ(seen, (QStringList{text, QStringLiteral("Abrir pasta"), QStringLiteral("OK")}));
    }
}

TEST(DialogMessageServiceTest, SaveDialogAddsTheFilterExtensionAndNeverAsksItself) {
    QTemporaryDir dir;
    // An empty existe.xls is created first, so saving under that name meets an existing file.
    QFile existing(dir.filePath(QStringLiteral("existe.xls")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const qe::ui::SaveFileRequest request{
        QStringLiteral("Exportar dados do grid"),
        {QStringLiteral("Excel XLSX (*.xlsx)"), QStringLiteral("Excel XLS (*.xls)")}};

    struct Case {
        QString typed;
        QString filter;
        QString expected;
    };
    // "relatorio" gains the selected filter's extension, while "dados.Xls" already has one and
    // keeps it although the filter is xlsx.
    const Case cases[] = {
        {QStringLiteral("relatorio"), request.filters[0], dir.filePath(QStringLiteral("relatorio.xlsx"))},
        {QStringLiteral("relatorio"), request.filters[1], dir.filePath(QStringLiteral("relatorio.xls"))},
        {QStringLiteral("dados.Xls"), request.filters[0], dir.filePath(QStringLiteral("dados.Xls"))},
        // An existing file is returned without the toolkit's question: callers ask in their words.
        {QStringLiteral("existe.xls"), request.filters[1], dir.filePath(QStringLiteral("existe.xls"))},
    };
    qe::ui::DialogMessageService service;
    for (const Case& c : cases) {
        qe::test::ModalDriver driver;
        QString title;
        driver.queue([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            // The folder is set on the dialog itself, so every result lands in the temporary
            // folder.
            dialog->setDirectory(dir.path());
            dialog->selectNameFilter(c.filter);
            dialog->selectFile(c.typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(service.saveFileName(request), c.expected) << c.typed.toStdString();
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(title, request.title);
    }

    // The next dialog opens where the user saved last, never in the program's working folder
    qe::test::ModalDriver cancel;
    QString openedIn;
    cancel.queue([&openedIn](QWidget* w) {
        // Only the starting folder is read; the dialog is then cancelled, and a cancelled dialog
        // yields an empty name.
        openedIn = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(service.saveFileName(request), QString());
    EXPECT_TRUE(cancel.ran());
    // The last accepted save was in dir, so this dialog must open there.
    EXPECT_EQ(openedIn, QDir(dir.path()).absolutePath());

    // A new service (a new session) starts in the user's documents folder, or the home folder
    qe::ui::DialogMessageService fresh;
    qe::test::ModalDriver first;
    first.queue([&openedIn](QWidget* w) {
        openedIn = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        qobject_cast<QDialog*>(w)->reject();
    });
    fresh.saveFileName(request);
    EXPECT_TRUE(first.ran());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may not exist on a test machine, so the expected folder falls back to
    // home in the same way.
    EXPECT_EQ(openedIn, QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).absolutePath());
    EXPECT_NE(openedIn, QDir::currentPath());
}

TEST(DialogMessageServiceTest, FilterExtensionTable) {
    struct Case {
        const char* name;
        const char* filter;
        const char* expected;
    };
    const Case cases[] = {{"/t/a", "Excel XLSX (*.xlsx)", "/t/a.xlsx"},
                          {"/t/a.", "Excel XLS (*.XLS)", "/t/a.XLS"},
                          {"/t/a.csv", "Excel XLS (*.xls)", "/t/a.csv"},
                          {"/t/a", "Todos (*)", "/t/a"},
                          {"", "Excel XLS (*.xls)", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(qe::ui::DialogMessageService::withFilterExtension(QString::fromUtf8(c.name),
                                                                    QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.name << " / " << c.filter;
    }
}

TEST(RefuseTest, WarnsThenAbortsSilently) {
    qe::test::ScriptedMessages messages;
    messages.expectWarning(QStringLiteral("Nenhum registro selecionado."));
    // refuse shows the warning through the current service and then throws Abort.
    EXPECT_THROW(qe::ui::refuse(QStringLiteral("Nenhum registro selecionado.")), qe::Abort);
}

TEST(ScriptedMessagesTest, AnswersInOrderAndFailsOnSurprises) {
    {
        qe::test::ScriptedMessages messages;
        // Each expectation returns the same object, so they chain, and they must be met in this
        // order.
        messages.expectConfirm(QStringLiteral("Deseja continuar?"), true)
            .expectSaveFile(QStringLiteral("Exportar"), QStringLiteral("/tmp/x.xlsx"))
            .expectInformation(QStringLiteral("Feito."));
        EXPECT_TRUE(qe::ui::confirm(QStringLiteral("Deseja continuar?")));
        // current() is the ScriptedMessages, which installed itself when it was constructed.
        EXPECT_EQ(qe::ui::MessageService::current().saveFileName({QStringLiteral("Exportar"), {}}),
                  QStringLiteral("/tmp/x.xlsx"));
        qe::ui::information(QStringLiteral("Feito."));
        EXPECT_EQ(messages.pending(), 0);
    }
    // Each block must produce a test failure whose message contains the given text; the
    // ScriptedMessages inside the block reports it.
    EXPECT_NONFATAL_FAILURE(
        {
            qe::test::ScriptedMessages messages;
            qe::ui::warning(QStringLiteral("Inesperado"));
        },
        "unexpected warning box");
    EXPECT_NONFATAL_FAILURE(
        {
            qe::test::ScriptedMessages messages;
            messages.expectConfirm(QStringLiteral("Confirma?"), true);
            EXPECT_FALSE(qe::ui::confirm(QStringLiteral("Confirma o bloqueio?")));
        },
        "expected confirm box \"Confirma?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            qe::test::ScriptedMessages messages;
            messages.expectError(QStringLiteral("Falha"));
        },
        "never shown");
}

}  // namespace
