#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace qe {
class Database;
class Query;
}  // namespace qe

namespace qe::ui {

// A search that leaves the window working while the server answers: the query's rows are read on
// the event loop; after a moment a panel over the result area says that it is searching, with the
// rows read so far, the time gone and "Cancelar" (Esc too). The area and what it holds are
// disabled meanwhile and come back as they were. A failure goes to the error handler as a blocking
// search's would; the user's own cancel leaves the query closed, silently.
class SearchProgress : public QObject {
    Q_OBJECT
    // Readable by name where the class is not at hand (a test of the loaded module).
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit SearchProgress(QWidget* area);
    ~SearchProgress() override;

    // Sends the query's statement (a running search is cancelled first); `done` runs once the rows
    // are in, after the query's own "after open" events. What stops the sending (a refusal in
    // "before open", a lost connection) is thrown here, as by a blocking opening. A later failure
    // goes to `failed` when given (a caller that raises it itself), else to the error handler.
    void run(Query& query, std::function<void()> done = {},
             std::function<void(std::exception_ptr)> failed = {});
    bool running() const { return running_; }
    Query* query() const;
    // Stops the running search on the server; nothing when none runs.
    void cancel();

    // Whether a search, in any window, reads its rows from the connection of `database` (nullptr:
    // of any database); stops them. A statement of another's (a lookup) would otherwise wait for
    // every row on its way.
    static bool runningOn(const Database* database);
    static void cancelOn(const Database* database);

    // The panel shows only when a search takes longer than this: a quick one shows no flicker.
    static constexpr int kShowDelayMs = 300;
    // An Esc this soon after a search whose panel was in sight ended by itself was meant to cancel
    // it: it closes nothing.
    static constexpr int kEscGraceMs = 1000;

signals:
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The query left its fetching state: opened, failed or closed (`cancelled` by the user's command).
    void ended(bool cancelled = false);
    void showPanel();
    void refresh();
    void place();

    QPointer<QWidget> area_;
    QPointer<QFrame> panel_;
    QLabel* text_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer showTimer_;
    QTimer tick_;
    QTimer escGrace_;  // running while a late Esc is still taken as the search's
    QElapsedTimer elapsed_;
    QElapsedTimer panelHidden_;  // since the panel of a search stopped before its rows went out of sight
    QPointer<Query> query_;
    bool running_ = false;
    quint64 searches_ = 0;  // searches sent: the number of the one running
    std::function<void()> done_;
    std::function<void(std::exception_ptr)> failed_;
    // Disabling the area moved the focus out of it, to focusMovedTo_; it goes back when it is still there.
    QPointer<QWidget> focusBack_;
    QPointer<QWidget> focusMovedTo_;
    std::exception_ptr failure_;
};

}  // namespace qe::ui
