#include "host/TDataModule_Library.h"

#include "data/Query.h"
#include "data/SessionParameters.h"
#include "host/InstallationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

static void initDataModuleResources() {
    Q_INIT_RESOURCE(datamodule_library);
}

namespace qe::host {

namespace {

// Language at position 1 of the translation file's list (counting from 0).
constexpr int kTranslationLanguage = 1;

QString statement(const char* resource) {
    QFile file(QStringLiteral(":/host/sql/") + QLatin1String(resource));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::logic_error(std::string("missing statement ") + resource);
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

int languageOf(const qe::Database& database) {
    bool ok = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

double defaultCompanyOf(const qe::Database& database) {
    bool ok = false;
    const double company = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? company : 1;
}

}  // namespace

TDataModule_Library::TDataModule_Library(const QString& translationFolder) {
    initDataModuleResources();
    Database1.afterConnect = [this](qe::Database& database) { Database1AfterConnect(database); };
    DataModuleCreate(translationFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : translationFolder);
}

void TDataModule_Library::DataModuleCreate(const QString& translationFolder) {
    const QString path = QDir(translationFolder).filePath(QLatin1String(kTranslationFile));
    if (QFile::exists(path) && cxLocalizer.loadFile(path)) {
        cxLocalizer.selectLanguage(kTranslationLanguage);
        cxLocalizer.setActive(true);
    }
}

TDataModule_Library::~TDataModule_Library() {
    cxLocalizer.setActive(false);
}

void TDataModule_Library::adoptHostSession(PGconn* handle) {
    Database1.closeDataSets();
    Database1.release();
    Database1.adopt(handle);
    const QStringList lines = qe::LerParametrosSessao();
    // The parameter list may only be replaced while the component holds no connection.
    Database1.release();
    Database1.setParams(lines);
    Database1.adopt(handle);
    siLangDispatcher_Main.setActiveLanguage(languageOf(Database1));
}

void TDataModule_Library::Database1AfterConnect(qe::Database& database) {
    // The password travels only as a bound parameter: it never appears in a statement's text.
    qe::Query role(database);
    role.setSqlText(statement("HabilitarPapel.sql"));
    role.paramByName(QStringLiteral("senha")).setAsString(InstallationSettings::rolePassword());
    role.open();

    qe::Query nls(database);
    nls.setSqlText(statement("SetNlsParameters.sql"));
    nls.open();

    qe::Query company(database);
    company.setSqlText(statement("SetEmpresa.sql"));
    company.paramByName(QStringLiteral("empresa")).setAsFloat(defaultCompanyOf(database));
    company.open();
}

}  // namespace qe::host
