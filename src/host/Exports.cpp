#include "host/Exports.h"

#include "host/Library.h"

#include <QApplication>

#include <libpq-fe.h>

using qe::host::Library;

// Loading: the shared objects are made when the host loads the module, as long as the host has
// created its QApplication already (widgets need one); otherwise the first DBSync makes them. A
// failure here is left for DBSync to meet again and report.
__attribute__((constructor)) static void loadModule() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    try {
        Library::instance().load();
    } catch (...) {
    }
}

// Failures that the entry points do not handle (the session rows, the server clock) reach the
// host as exceptions, as they reach the ERP.
extern "C" {

void DBSync(void* /*application*/, void* databaseHandle, void* /*reserved*/) {
    Library::instance().DBSync(static_cast<PGconn*>(databaseHandle));
}

void Ex_F_BloqueioProducao(void* /*application*/, bool modal) {
    Library::instance().Ex_F_BloqueioProducao(modal);
}

void LibExit() {
    Library::instance().LibExit();
}
}
