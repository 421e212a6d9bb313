#pragma once

#include "data/Database.h"
#include "host/LanguageDispatcher.h"
#include "ui/grid/GridLocalizer.h"

#include <QString>

namespace qe::host {

// The module's data module, created once at load: the one database component "Data_Base"
// through which every statement runs, the language setting and the grid components' translation.
class TDataModule_Library {
public:
    static constexpr const char* kTranslationFile = "traducaodevexpress.ini";

    // The folder where the translation file is looked for: the host executable's by default.
    explicit TDataModule_Library(const QString& translationFolder = {});
    // Gives the grids their built-in texts back.
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    // Hands the component the host's open connection and takes over the session rows the host
    // wrote: the parameter list is replaced by them (they are consumed) and the language set.
    // A failure reading or deleting the rows propagates with the handle already adopted and the
    // list and language unchanged. Whether the host's session holds the role and which company it
    // set are noted, so that a session mended after a lost connection gets them again.
    void adoptHostSession(PGconn* handle);

    qe::Database Database1{QStringLiteral("Data_Base")};
    LanguageDispatcher siLangDispatcher_Main;
    // The grid components' translation, shared by every grid of the module.
    qe::ui::GridLocalizer& cxLocalizer = qe::ui::GridLocalizer::instance();

    void DataModuleCreate(const QString& translationFolder);
    // Runs when Database1 opens a connection of its own, never when it adopts the host's.
    void Database1AfterConnect(qe::Database& database);
    // Runs when Database1 mended its lost connection: a connection of its own is set up as when it
    // was opened; the host's session gets back the role, the session formats and the company it
    // had when it was adopted.
    void Database1AfterReset(qe::Database& database);

private:
    // The host's session as adopted: role enabled, company set ("" none).
    bool hostRole_ = false;
    QString hostCompany_;
};

}  // namespace qe::host
