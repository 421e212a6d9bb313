// The module as the ERP loads it: the real libcontrolequalidade.so through dlopen and its three
// exports, against a scratch copy of the ERP database.
#include "LoadedModule.h"
#include "support/PgConnection.h"
#include "support/ScopedTimeZone.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ModalDriver.h"
#include "ui/DialogMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QMetaType>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QWidget>

#include <dlfcn.h>
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kScreen = QStringLiteral("TF_BloqueioProducao");
const QString kClockRefused = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
const QString kNotSynchronised = QStringLiteral(
    "O módulo Controle de Qualidade ainda não recebeu a conexão do sistema (DBSync). A tela não pode ser "
    "aberta.");
const QString kFinished =
    QStringLiteral("O módulo Controle de Qualidade já foi finalizado (LibExit) e não pode mais ser usado.");

bool moduleInMemory() {
    void* handle = dlopen(QE_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// The address ranges the module's file is mapped at now.
std::vector<std::pair<quintptr, quintptr>> moduleMappings() {
    std::vector<std::pair<quintptr, quintptr>> ranges;
    const std::string path = QFileInfo(QStringLiteral(QE_MODULE_PATH)).canonicalFilePath().toStdString();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) {
            const size_t dash = line.find('-');
            ranges.emplace_back(std::stoull(line.substr(0, dash), nullptr, 16),
                                std::stoull(line.substr(dash + 1), nullptr, 16));
        }
    }
    return ranges;
}

QList<QWidget*> screens() {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == kScreen) {
            found.append(w);
        }
    }
    return found;
}

int visibleScreens() {
    int visible = 0;
    for (QWidget* w : screens()) {
        visible += w->isVisible() ? 1 : 0;
    }
    return visible;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = std::make_unique<qe::test::PgConnection>(db.conninfo());
        module = std::make_unique<qe::test::LoadedModule>();
        ASSERT_NE(module->handle, nullptr);
    }
    void TearDown() override {
        if (!exited) {
            module->LibExit();
        }
        module.reset();
        EXPECT_FALSE(moduleInMemory()) << "the module must unload, so every load starts afresh";
        EXPECT_TRUE(screens().isEmpty()) << "no screen outlives the module";
        conn.reset();
    }

    void sql(const char* statement) { conn->exec(statement); }
    void setServerTimeZone(const QString& tz) {
        sql(QStringLiteral("set timezone = '%1'").arg(tz).toUtf8().constData());
    }

    // Queues: the next modal window is a message box with that text; its OK closes it.
    void expectBox(qe::test::ModalDriver& driver, QString* seen) {
        driver.queue([seen](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->objectName().toStdString();
            *seen = box->text();
            box->buttons().first()->click();
        });
    }
    // Queues: the next modal window is the quality-control screen; the user closes it.
    void expectScreen(qe::test::ModalDriver& driver, bool* maximised) {
        driver.queue([maximised](QWidget* w) {
            ASSERT_EQ(w->objectName(), kScreen);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Controle de Qualidade"));
            *maximised = w->windowState() & Qt::WindowMaximized;
            w->close();
        });
    }

    qe::test::ScratchDatabase db;
    std::unique_ptr<qe::test::PgConnection> conn;
    std::unique_ptr<qe::test::LoadedModule> module;
    bool exited = false;
};

TEST_F(LibraryTest, CallsOutOfOrderGetAClearErrorAndNoCrash) {
    // Given a loaded module that has no connection yet, opening it is refused with a message
    qe::test::ModalDriver driver;
    QString seen;
    expectBox(driver, &seen);
    module->Ex_F_BloqueioProducao(nullptr, true);
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(seen, kNotSynchronised);
    EXPECT_TRUE(screens().isEmpty());

    // After LibExit every entry point is refused the same way
    module->DBSync(nullptr, conn->handle(), nullptr);
    module->LibExit();
    exited = true;
    for (int call = 0; call < 3; ++call) {
        expectBox(driver, &seen);
        if (call == 0) {
            module->Ex_F_BloqueioProducao(nullptr, false);
        } else if (call == 1) {
            module->DBSync(nullptr, conn->handle(), nullptr);
        } else {
            module->LibExit();
        }
        ASSERT_TRUE(driver.ran()) << "call " << call;
        EXPECT_EQ(seen, kFinished) << "call " << call;
    }
    EXPECT_TRUE(screens().isEmpty());
}

// A host that translates Qt's texts itself, as one in another language does.
class HostTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override {
        return QByteArrayView(source) == "Cancel" ? QStringLiteral("Anular") : QString();
    }
    bool isEmpty() const override { return false; }
};

TEST_F(LibraryTest, QtsOwnTextsArePortugueseWhileLoadedAndAHostsOwnTranslationIsLeftAlone) {
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };

    // Given the module loaded by a host without a translation, the export's save dialog is Portuguese
    QStringList texts;
    qe::test::ModalDriver driver;
    driver.queue([&texts](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        const QAbstractItemModel* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))->model();
        for (int c = 0; c < files->columnCount(); ++c) {
            texts << files->headerData(c, Qt::Horizontal).toString();
        }
        texts << dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"))->toolTip();
        texts << dialog->findChild<QListView*>(QStringLiteral("sidebar"))
                     ->model()
                     ->index(0, 0)
                     .data()
                     .toString();
        dialog->reject();
    });
    qe::ui::DialogMessageService().saveFileName(
        {QStringLiteral("Exportar"), {QStringLiteral("Excel (*.xlsx)")}});
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(texts, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação", "Criar nova pasta",
                                  "Computador"}));
    EXPECT_EQ(cancel(), "Cancelar");

    // When it is unloaded, Qt's texts are the host's again
    module->LibExit();
    module.reset();
    exited = true;
    EXPECT_EQ(cancel(), "Cancel");

    // Given a host with a translation of its own, loading and unloading the module leave it in force
    HostTranslator host;
    QCoreApplication::installTranslator(&host);
    module = std::make_unique<qe::test::LoadedModule>();
    EXPECT_EQ(cancel(), "Anular");
    module->LibExit();
    module.reset();
    EXPECT_EQ(cancel(), "Anular");
    QCoreApplication::removeTranslator(&host);
}

TEST_F(LibraryTest, ModalOpeningChecksTheServerClockAtItsBoundaries) {
    struct Case {
        const char* name;
        const char* serverTimeZone;   // PostgreSQL: whole minutes only
        const char* processTimeZone;  // POSIX TZ of the workstation, for the seconds
        bool opens;
    };
    const Case cases[] = {
        {"3 h ahead exactly", "XXX-03:00", "UTC0", true},
        {"3 h 1 s ahead", "XXX-03:00", "XXX+00:00:01", false},
        {"3 h 1 s behind", "XXX+03:00", "XXX-00:00:01", false},
        {"2 h 59 min ahead", "XXX-02:59", "UTC0", true},
        {"2 h 59 min behind", "XXX+02:59", "UTC0", true},
    };
    module->DBSync(nullptr, conn->handle(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setServerTimeZone(QString::fromLatin1(c.serverTimeZone));
        const qe::test::ScopedTimeZone workstation(c.processTimeZone);
        // The server's clock has whole seconds; early in a second it lags the workstation least.
        while (QTime::currentTime().msec() > 300) {
            QTest::qWait(20);
        }
        qe::test::ModalDriver driver;
        QString box;
        bool maximised = false;
        if (c.opens) {
            expectScreen(driver, &maximised);
        } else {
            expectBox(driver, &box);
        }
        module->Ex_F_BloqueioProducao(nullptr, true);
        ASSERT_TRUE(driver.ran());
        if (c.opens) {
            EXPECT_EQ(driver.window(), kScreen);
            EXPECT_TRUE(maximised);
        } else {
            EXPECT_EQ(box, kClockRefused);
        }
        EXPECT_TRUE(screens().isEmpty()) << "a modal screen is destroyed before the call returns";
    }
}

TEST_F(LibraryTest, AFailingServerClockQueryReachesTheHostAndNoScreenStays) {
    module->DBSync(nullptr, conn->handle(), nullptr);
    // The host's session is left in a failed transaction: the next statement is refused.
    PQclear(PQexec(conn->handle(), "begin"));
    PQclear(PQexec(conn->handle(), "select 1/0"));
    EXPECT_THROW(module->Ex_F_BloqueioProducao(nullptr, true), std::exception);
    EXPECT_TRUE(screens().isEmpty());
    sql("rollback");
}

TEST_F(LibraryTest, ModelessScreensOpenRegardlessOfClocksAndCloseOnTheirOwn) {
    module->DBSync(nullptr, conn->handle(), nullptr);
    setServerTimeZone(QStringLiteral("XXX-10:00"));

    module->Ex_F_BloqueioProducao(nullptr, false);
    module->Ex_F_BloqueioProducao(nullptr, false);
    const QList<QWidget*> opened = screens();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(visibleScreens(), 2);

    opened[0]->close();
    EXPECT_EQ(visibleScreens(), 1);
    EXPECT_TRUE(opened[1]->isVisible());
    EXPECT_EQ(screens().size(), 2) << "a closed modeless screen stays until the module goes";
    opened[1]->close();
    EXPECT_EQ(visibleScreens(), 0);
    // TearDown: LibExit takes both, and no screen outlives the module.
}

TEST_F(LibraryTest, DBSyncConsumesTheSessionRowsTheHostWrote) {
    sql(R"(
        insert into quila.quila_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1),
        ('OUTRO', 'fica', 2))");
    module->DBSync(nullptr, conn->handle(), nullptr);
    EXPECT_EQ(conn->text("select string_agg(name, ',') from quila.quila_session"), "OUTRO");
}

TEST_F(LibraryTest, NoTypeQtKeepsOnRecordLivesInTheModuleAfterItUnloads) {
    // Given the module's memory while loaded
    const auto mapped = moduleMappings();
    ASSERT_FALSE(mapped.empty());

    // When a screen opens and paints its grids, then the module is finished and unloaded
    module->DBSync(nullptr, conn->handle(), nullptr);
    module->Ex_F_BloqueioProducao(nullptr, false);
    ASSERT_EQ(screens().size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screens().constFirst()));
    QTest::qWait(50);
    QStringList names;  // read while every description is still in memory
    for (int id = QMetaType::User + 1; QMetaType::isRegistered(id); ++id)
        names.append(QString::fromLatin1(QMetaType(id).name()));
    module->LibExit();
    exited = true;
    module.reset();
    ASSERT_FALSE(moduleInMemory());

    // Then every type registered in Qt has its description outside the module's memory: Qt keeps
    // each one for the process's life, and a module loaded again would find it by name
    for (int id = QMetaType::User + 1; QMetaType::isRegistered(id); ++id) {
        const auto address = quintptr(QMetaType(id).iface());
        for (const auto& [start, end] : mapped) {
            EXPECT_FALSE(address >= start && address < end)
                << names.value(id - QMetaType::User - 1).toStdString();
        }
    }
}

}  // namespace
