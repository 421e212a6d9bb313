#include "host/Library.h"

#include "data/Clock.h"
#include "data/QuilaRoutines.h"
#include "dialogs/error/TF_Erro.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "host/ClockCheck.h"
#include "host/TDataModule_Library.h"
#include "quality/TF_BloqueioProducao.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

namespace qe::host {

const QString Library::kNotSynchronised = QStringLiteral(
    "O módulo Controle de Qualidade ainda não recebeu a conexão do sistema (DBSync). A tela não pode ser "
    "aberta.");
const QString Library::kFinished =
    QStringLiteral("O módulo Controle de Qualidade já foi finalizado (LibExit) e não pode mais ser usado.");
const QString Library::kNoConnection =
    QStringLiteral("O módulo Controle de Qualidade recebeu uma conexão inválida do sistema (DBSync).");
const QString Library::kClockRefused =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

Library& Library::instance() {
    static Library library;
    return library;
}

Library::~Library() {
    if (QApplication::instance()) {
        destroySharedObjects();
    } else {
        // Past the host's QApplication, widgets can no longer be destroyed; the process is ending.
        (void)search_.release();
        (void)error_.release();
        (void)dataModule_.release();
    }
    qtTranslations_.remove();
}

void Library::load() {
    if (state_ != State::NotLoaded) {
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw std::logic_error("the host must create its QApplication before the module loads");
    }
    // The grid components need no initialisation of their own inside a loaded library.
    try {
        dataModule_ = std::make_unique<TDataModule_Library>();
        search_ = std::make_unique<qe::TF_PesquisaGlobal5>(dataModule_->Database1);
        qe::TF_PesquisaGlobal5::setInstance(search_.get());
        error_ = std::make_unique<qe::dialogs::TF_Erro>();
        qe::dialogs::TF_Erro::setInstance(error_.get());
    } catch (...) {
        destroySharedObjects();
        throw;
    }
    // Dates "dd/mm/yyyy" and Brazilian numbers for everything the process formats by locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    qtTranslations_.install();
    state_ = State::Loaded;
}

bool Library::usable(bool needsSync) {
    QString problem;
    if (state_ == State::Finished) {
        problem = kFinished;
    } else if (needsSync && state_ != State::Synchronised) {
        problem = kNotSynchronised;
    }
    if (problem.isEmpty()) {
        return true;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qe::ui::error(problem);
    } else {
        std::fprintf(stderr, "controlequalidade: %s\n", problem.toLocal8Bit().constData());
    }
    return false;
}

void Library::DBSync(PGconn* handle) {
    if (!usable(false)) {
        return;
    }
    if (state_ == State::NotLoaded && !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "controlequalidade: DBSync needs the host's QApplication\n");
        return;
    }
    load();
    if (!handle) {
        qe::ui::error(kNoConnection);
        return;
    }
    // Qt dialogs own themselves: the host's QApplication is all a box needs.
    qe::ui::installErrorHandler([](const std::exception& failure) {
        if (qe::dialogs::TF_Erro* dialog = qe::dialogs::TF_Erro::instance()) {
            dialog->Translate(failure);
        } else {
            qe::ui::error(QString::fromUtf8(failure.what()));
        }
    });
    state_ = State::Synchronised;
    dataModule_->adoptHostSession(handle);
}

void Library::Ex_F_BloqueioProducao(bool modal) {
    if (!usable(true)) {
        return;
    }
    std::unique_ptr<qe::quality::TF_BloqueioProducao> screen;
    qe::ui::guard([&] { screen = std::make_unique<qe::quality::TF_BloqueioProducao>(); });
    if (!screen) {
        return;
    }
    if (!modal) {
        screen->show();
        modeless_.append(screen.release());
        return;
    }
    // A failure of the server time query goes to the host, as the clock check's own failure.
    if (!clocksAgree(qe::DataHoraServidor(), qe::Clock::current().now())) {
        qe::ui::warning(kClockRefused);
        return;
    }
    screen->exec();
}

void Library::LibExit() {
    if (!usable(false)) {
        return;
    }
    destroySharedObjects();
    qe::ui::resetErrorHandler();
    state_ = State::Finished;
}

int Library::modelessScreens() const {
    int alive = 0;
    for (const QPointer<QWidget>& screen : modeless_) {
        alive += screen ? 1 : 0;
    }
    return alive;
}

void Library::destroySharedObjects() {
    // Modeless screens stay until the module goes: their code goes with it.
    for (const QPointer<QWidget>& screen : modeless_) {
        delete screen.data();
    }
    modeless_.clear();
    qe::TF_PesquisaGlobal5::setInstance(nullptr);
    search_.reset();
    qe::dialogs::TF_Erro::setInstance(nullptr);
    error_.reset();
    // Last: the data module takes the grids' translation with it, which is the grid library's end.
    dataModule_.reset();
    qtTranslations_.remove();
}

}  // namespace qe::host
