/*
 * Owns the module's database component and prepares each session it gets. On the host's handle it
 * takes over the host's session parameters and language, and remembers the session's role and
 * company. On connect or reset it enables the role through a challenge, applies the NLS settings
 * and selects the company. The statements are read by name from compiled-in resources and opened
 * with Rows::ExactlyOne.
 */
#include "host/TDataModule_Library.h"

#include "data/Query.h"
#include "data/SessionParameters.h"
#include "host/InstallationSettings.h"
#include "host/RoleProof.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// Kept at global scope because Q_INIT_RESOURCE cannot be used inside a namespace; the constructor
// calls it so the ":/host/sql/" statements resolve.
static void initDataModuleResources() {
    Q_INIT_RESOURCE(datamodule_library);
}

namespace qe::host {

namespace {

// Language at position 1 of the translation file's list (counting from 0).
constexpr int kTranslationLanguage = 1;

// A resource that is missing or cannot be opened throws std::logic_error naming it; the text is
// trimmed of surrounding whitespace.
QString statement(const char* resource) {
    QFile file(QStringLiteral(":/host/sql/") + QLatin1String(resource));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::logic_error(std::string("missing statement ") + resource);
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Falls back to language 1 when LANGUAGE does not parse as an integer; for example, " 2 " gives 2
// and "abc" gives 1.
int languageOf(const qe::Database& database) {
    bool ok = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

// Falls back to company 1 when DEFAULT COMPANY is not a number.
double defaultCompanyOf(const qe::Database& database) {
    bool ok = false;
    const double company = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? company : 1;
}

void run(qe::Database& database, const char* resource) {
    qe::Query query(database);
    query.setSqlText(statement(resource));
    query.open(qe::Rows::ExactlyOne);
}

// The password never travels: the server's challenge is answered with a proof of it.
void enableRole(qe::Database& database) {
    // The challenge row supplies the salt and the nonce as hex text, plus the iteration count; the
    // proof goes back as hex text in the parameter prova.
    qe::Query challenge(database);
    challenge.setSqlText(statement("PapelDesafio.sql"));
    challenge.open(qe::Rows::ExactlyOne);
    const QByteArray proof =
        roleProof(InstallationSettings::rolePassword(),
                  QByteArray::fromHex(challenge.fieldByName(QStringLiteral("sal")).asString().toLatin1()),
                  int(challenge.fieldByName(QStringLiteral("iteracoes")).asInteger()),
                  QByteArray::fromHex(challenge.fieldByName(QStringLiteral("nonce")).asString().toLatin1()));
    qe::Query role(database);
    role.setSqlText(statement("HabilitarPapel.sql"));
    role.paramByName(QStringLiteral("prova")).setAsString(QString::fromLatin1(proof.toHex()));
    role.open(qe::Rows::ExactlyOne);
}

void setCompany(qe::Database& database, double company) {
    qe::Query query(database);
    query.setSqlText(statement("SetEmpresa.sql"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.open(qe::Rows::ExactlyOne);
}

}  // namespace

// The hooks are set before DataModuleCreate runs; an empty folder means the application's own
// directory.
TDataModule_Library::TDataModule_Library(const QString& translationFolder) {
    initDataModuleResources();
    Database1.afterConnect = [this](qe::Database& database) { Database1AfterConnect(database); };
    Database1.afterReset = [this](qe::Database& database) { Database1AfterReset(database); };
    DataModuleCreate(translationFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : translationFolder);
}

void TDataModule_Library::DataModuleCreate(const QString& translationFolder) {
    const QString path = QDir(translationFolder).filePath(QLatin1String(kTranslationFile));
    // The localizer is activated only when the file exists and loads; otherwise it stays inactive
    // and the screens keep their own texts.
    if (QFile::exists(path) && cxLocalizer.loadFile(path)) {
        cxLocalizer.selectLanguage(kTranslationLanguage);
        cxLocalizer.setActive(true);
    }
}

TDataModule_Library::~TDataModule_Library() {
    cxLocalizer.setActive(false);
}

// The handle is adopted before LerParametrosSessao runs, then released and adopted again around
// setParams, because the parameter list can only change without a connection.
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

    qe::Query session(Database1);
    session.setSqlText(statement("SessaoAtual.sql"));
    session.open(qe::Rows::ExactlyOne);
    // hostRole_ is true only when PAPEL equals 1; both values are kept so that a reset of the
    // host's connection can restore them.
    hostRole_ = session.fieldByName(QStringLiteral("PAPEL")).asInteger() == 1;
    hostCompany_ = session.fieldByName(QStringLiteral("EMPRESA")).asString().trimmed();
}

// Order: role, NLS settings, then the company taken from the DEFAULT COMPANY parameter.
void TDataModule_Library::Database1AfterConnect(qe::Database& database) {
    enableRole(database);
    run(database, "SetNlsParameters.sql");
    setCompany(database, defaultCompanyOf(database));
}

// A connection the component opened itself is treated as a fresh connect. On the host's
// connection, the role is restored only if the host's session had it, and the company only when
// hostCompany_ parses as a number; for example, "12" selects 12 and "ABC" selects nothing.
void TDataModule_Library::Database1AfterReset(qe::Database& database) {
    if (database.ownsConnection()) {
        Database1AfterConnect(database);
        return;
    }
    if (hostRole_) {
        enableRole(database);
    }
    run(database, "SetNlsParameters.sql");
    bool ok = false;
    const double company = hostCompany_.toDouble(&ok);
    if (ok) {
        setCompany(database, company);
    }
}

}  // namespace qe::host
