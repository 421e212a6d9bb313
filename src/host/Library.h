#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "host/QtTranslations.h"

#include <memory>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace qe {
class TF_PesquisaGlobal5;
}
namespace qe::dialogs {
class TF_Erro;
}

namespace qe::host {

class TDataModule_Library;

// The module's life inside the host: loaded (shared objects made) -> synchronised (DBSync ran)
// -> screens opened as often as asked -> finished (LibExit). The exported entry points call
// into the one instance; calls out of that order are refused with a message and change nothing.
class Library {
public:
    enum class State { NotLoaded, Loaded, Synchronised, Finished };

    static Library& instance();
    ~Library();

    State state() const { return state_; }

    // Makes the shared objects: the search dialog, the error dialog, the data module; then the
    // Brazilian date and number formats and Qt's own texts in Portuguese. Needs a QApplication; throws
    // std::logic_error otherwise.
    void load();

    void DBSync(PGconn* handle);
    void Ex_F_BloqueioProducao(bool modal);
    void LibExit();

    TDataModule_Library* dataModule() const { return dataModule_.get(); }
    // Modeless screens still alive (hidden ones included).
    int modelessScreens() const;

    static const QString kNotSynchronised;
    static const QString kFinished;
    static const QString kNoConnection;
    static const QString kClockRefused;

private:
    Library() = default;
    // Tells a host that called out of order; false when the call must not go on.
    bool usable(bool needsSync);
    void destroySharedObjects();

    State state_ = State::NotLoaded;
    std::unique_ptr<qe::TF_PesquisaGlobal5> search_;
    std::unique_ptr<qe::dialogs::TF_Erro> error_;
    std::unique_ptr<TDataModule_Library> dataModule_;
    QList<QPointer<QWidget>> modeless_;
    QtTranslations qtTranslations_;
};

}  // namespace qe::host
