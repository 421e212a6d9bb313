// One workstation of the screens' concurrency test: the quality-control screen, headless, on a
// database session of its own. Until its time is up it searches the shared labels (one pallet),
// then either locks a few labels its grid shows free, or goes to the documents tab and unlocks a
// few of the run's lock documents, answering the lock dialog as a user would. It prints one line
// per step and per message box the screen showed. Controls are found by objectName only.
//
// Usage: lockops_workstation CONNINFO SEED SECONDS PALLET

#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/TF_BloqueioProducao.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/SearchWait.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {

using namespace qe;

// Answers Yes to every confirmation and prints every box as "<kind>\t<text>", line breaks as "\n".
class PrintedMessages : public ui::MessageService {
public:
    // Registers itself as the message service for its whole lifetime; copying is deleted because
    // the service holds this very object's address.
    explicit PrintedMessages(QTextStream& out) : out_(out) { install(this); }
    ~PrintedMessages() override { install(nullptr); }
    PrintedMessages(const PrintedMessages&) = delete;
    PrintedMessages& operator=(const PrintedMessages&) = delete;

    void warning(const QString& text) override { print("warning", text); }
    void information(const QString& text) override { print("information", text); }
    void error(const QString& text) override { print("error", text); }
    // Every confirmation is accepted, so each command runs to completion without user input.
    bool confirm(const QString& text) override {
        print("confirm", text);
        return true;
    }
    // An empty file name is returned for every save request.
    QString saveFileName(const ui::SaveFileRequest&) override {
        print("save", {});
        return {};
    }

    void print(const char* kind, QString text) {
        // CRLF is replaced first; replacing LF first would leave a stray "\r" before "\\n". This
        // way each box stays on a single output line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(u'\n', QLatin1String("\\n"));
        out_ << kind << '\t' << text << Qt::endl;
    }

private:
    QTextStream& out_;
};

// A missing control throws; main then prints a failure line and exits with 1.
template <class T>
T* child(QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return found;
}

void type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
    // A synthetic Tab focus-out is sent after the keystrokes, so whatever the field does when the
    // user leaves it also runs here.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// Fills the lock dialog as a user and presses its command; closes it when it stayed open.
void answerDialog(QWidget& dialog, const QString& motivo, const QString& numero) {
    child<QLineEdit>(dialog, "edtSetorResponsavel")->setText(QStringLiteral("10"));
    child<QLineEdit>(dialog, "edtMotivoBloqueio")->setText(motivo);
    auto* number = child<QLineEdit>(dialog, "Edt_NumeroDocumento");
    // The document number is only typed when the dialog leaves that field enabled.
    if (number->isEnabled()) {
        number->setText(numero);
    }
    child<QPlainTextEdit>(dialog, "Memo_Observacao")->setPlainText(QStringLiteral("Teste entre estações"));
    child<QAbstractButton>(dialog, "B_Bloquear")->click();
    // If the dialog is still visible after the command, Exit closes it so the modal loop returns
    // control to work.
    if (dialog.isVisible()) {
        child<QAbstractButton>(dialog, "B_Sair")->click();
    }
}

void work(QTextStream& out, int seed, int seconds, const QString& pallet) {
    quality::TF_BloqueioProducao screen;
    screen.show();
    auto* tabs = child<QTabWidget>(screen, "PgC_ControleQualidade");
    auto* labelTab = child<QWidget>(screen, "TbS_Etiquetas");
    auto* documentTab = child<QWidget>(screen, "TbS_DocumentosBloqueados");
    auto* localizar = child<QAbstractButton>(screen, "B_Localizar");
    auto* bloquear = child<QAbstractButton>(screen, "B_Bloquear");
    auto* desbloquear = child<QAbstractButton>(screen, "B_Desbloquear");
    auto* labels = child<ui::DataGrid>(screen, "cxGridLoteEntrada");
    auto* documents = child<ui::DataGrid>(screen, "Grid_DocumentosBloqueados");
    type(child<QLineEdit>(screen, "edtEmpresa"), QStringLiteral("1"));
    type(child<QLineEdit>(screen, "edtAlmoxarifado"), QStringLiteral("101"));
    type(child<QLineEdit>(screen, "edtPallet"), pallet);
    child<QAbstractButton>(screen, "RdG_Situacao2")->click();

    // A fixed seed repeats the same sequence of choices and row picks, though timing can still
    // vary from run to run.
    std::mt19937 random(seed);
    QElapsedTimer clock;
    clock.start();
    // The deadline is only checked between steps, so a step started just before it still finishes.
    for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
        // About 55% of the steps lock labels; the rest unlock documents.
        const bool lock = random() % 100 < 55;
        // The label search runs on every step, even before an unlock, so the grids always reflect
        // the latest state.
        tabs->setCurrentWidget(labelTab);
        test::waitForSearches(&screen);
        localizar->click();
        test::waitForSearches(&screen);
        if (!lock) {
            tabs->setCurrentWidget(documentTab);
            test::waitForSearches(&screen);
            localizar->click();
            test::waitForSearches(&screen);
        }
        ui::DataGrid& grid = lock ? *labels : *documents;
        Query* q = grid.query();
        // A grid with no active query skips the step after printing "no search".
        if (q == nullptr || !q->active()) {
            out << "no search" << Qt::endl;
            continue;
        }
        const int situacao = q->fieldIndex(QStringLiteral("SITUACAO_BLOQUEIO"));
        const int numero = q->fieldIndex(QStringLiteral("NUMERO_DOCUMENTO"));
        std::vector<int> rows;
        for (int r : grid.displayedRows()) {
            // Locks pick rows not already in state "1". Unlocks pick only documents numbered
            // "CC-", which is the prefix these workstations give their own dialogs, including
            // documents made by other seeds.
            if (lock ? q->text(r, situacao) != QLatin1String("1")
                     : q->text(r, numero).startsWith(QLatin1String("CC-"))) {
                rows.push_back(r);
            }
        }
        std::shuffle(rows.begin(), rows.end(), random);
        // Keeps 1 to 5 rows for a lock, or 1 to 3 for an unlock. For example, random() % 5 == 2
        // keeps 3 rows, or every candidate if there are fewer.
        rows.resize(std::min<size_t>(rows.size(), 1 + random() % (lock ? 5 : 3)));
        if (rows.empty()) {
            // With no candidates, it waits 20 ms so other sessions' work can show up, then starts
            // the next step.
            QTest::qWait(20);
            continue;
        }
        // Marks as a click on each row's check cell does.
        const int check = q->fieldIndex(QStringLiteral("SELECIONADO"));
        for (int r : rows) {
            // The row is made current before it is marked, as it would be after a click.
            grid.setCurrentRow(r);
            q->setValue(r, check, Variant::int32(1));
        }
        // The user's time between the search and the command
        QTest::qWait(int(random() % 40));

        // This line is printed before the command is checked, so a following "disabled" refers to
        // it.
        out << (lock ? "lock" : "document unlock") << '\t' << rows.size() << Qt::endl;
        test::ModalDriver driver;
        // The number is unique per seed and step, and lock answers reason 1 while unlock answers
        // 11.
        const QString number = QStringLiteral("CC-%1-%2").arg(seed).arg(i);
        driver.queue([&](QWidget* dialog) { answerDialog(*dialog, lock ? "1" : "11", number); },
                     QStringLiteral("TF_BloqueioProducaoDetalhe"));
        QAbstractButton* command = lock ? bloquear : desbloquear;
        if (!command->isEnabled()) {
            out << "disabled" << Qt::endl;
            continue;
        }
        command->click();
        // Reports whether the detail dialog actually appeared for this command.
        out << (driver.ran() ? "dialog" : "no dialog") << Qt::endl;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Exit code 2 means bad usage or no connection, 1 a failure inside work, 0 a finished run.
    if (argc != 5) {
        out << "usage: lockops_workstation CONNINFO SEED SECONDS PALLET" << Qt::endl;
        return 2;
    }
    PGconn* conn = PQconnectdb(argv[1]);
    if (PQstatus(conn) != CONNECTION_OK) {
        out << "failure\t" << PQerrorMessage(conn) << Qt::endl;
        PQfinish(conn);
        return 2;
    }
    // The result of setting company 1 is not checked.
    PQclear(PQexec(conn, "select quila.pkg_quila_set_empresa(1)"));
    int result = 0;
    {
        Database db(QStringLiteral("Data_Base"));
        db.adopt(conn);
        TF_PesquisaGlobal5 search(db);
        // The global search instance is cleared below before search is destroyed.
        TF_PesquisaGlobal5::setInstance(&search);
        PrintedMessages messages(out);
        // The handler captures messages by reference, so it is reset before messages goes out of
        // scope.
        ui::installErrorHandler(
            [&](const std::exception& e) { messages.print("failure", QString::fromUtf8(e.what())); });
        try {
            // atoi gives 0 for text that is not a number, and 0 seconds runs no step at all.
            work(out, std::atoi(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
        } catch (const std::exception& e) {
            messages.print("failure", QString::fromUtf8(e.what()));
            result = 1;
        }
        ui::resetErrorHandler();
        TF_PesquisaGlobal5::setInstance(nullptr);
        db.release();
    }
    PQfinish(conn);
    return result;
}
