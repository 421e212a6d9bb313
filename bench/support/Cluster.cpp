/*
 * Starts a private PostgreSQL cluster through the erpdb script and builds the bench database in it
 * only when needed. The constructor starts the server, takes the connection string from the last
 * line erpdb prints and drops its dbname part. It then compares the folder's stamp with
 * fingerprint(): a match means the database is current and nothing is built. Otherwise the stamp
 * is removed, bench is dropped and created, the schema and, with labels above zero, the demo data
 * are loaded, and the stamp is written last. A failure after the start stops the cluster before
 * rethrowing, and the destructor stops it too.
 */
#include "support/Cluster.h"

#include "support/Psql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace qe::bench {

namespace {

const QString kErpDb = QStringLiteral(QE_SOURCE_DIR "/erp/db/erpdb");

QString stampPath(const QString& dir) {
    return dir + QLatin1String("/demo.stamp");
}

QString readStamp(const QString& dir) {
    QFile f(stampPath(dir));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

}  // namespace

Cluster::Cluster(int labels, const QString& dir) : dir_(dir), labels_(labels) {
    if (dir_.isEmpty()) {
        temporary_ = std::make_unique<QTemporaryDir>();
        if (!temporary_->isValid()) {
            throw std::runtime_error("no temporary folder for the cluster");
        }
        dir_ = temporary_->path();
    }
    const QString server = runProgram(kErpDb, {"start", dir_}).split(QLatin1Char('\n')).last();
    // Everything before " dbname=" is kept as the base that conninfo() appends the bench database
    // to; when that text is absent, indexOf gives -1 and left(-1) keeps the whole line.
    base_ = server.left(server.indexOf(QLatin1String(" dbname=")));
    try {
        const QString wanted = fingerprint();
        if (readStamp(dir_) == wanted) {
            return;
        }
        if (labels_ > 0) {
            std::fprintf(stderr, "building the demo database with %d labels in %s\n", labels_,
                         qPrintable(dir_));
        }
        // Removed before rebuilding, so a rebuild cut short leaves no stamp from any earlier build
        // that a later run could match.
        QFile::remove(stampPath(dir_));
        runProgram("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", server, "-c",
                            "set client_min_messages = warning", "-c", "drop database if exists bench", "-c",
                            "create database bench"});
        runProgram(kErpDb, {"create", conninfo()});
        if (labels_ > 0) {
            runProgram(kErpDb, {"demo", conninfo(), "--labels", QString::number(labels_)});
        }
        // Written last: an interrupted build is built again next time.
        QFile stamp(stampPath(dir_));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) || stamp.write(wanted.toUtf8()) < 0) {
            throw std::runtime_error("cannot write " + stampPath(dir_).toStdString());
        }
        built_ = true;
    } catch (...) {
        // The server was started above, so a failed build must not leave it running once the
        // exception leaves the constructor.
        runProgram(kErpDb, {"stop", dir_});
        throw;
    }
}

Cluster::~Cluster() {
    try {
        // Errors are printed and not thrown, since an exception leaving a destructor would
        // terminate the program.
        runProgram(kErpDb, {"stop", dir_});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

QString Cluster::fingerprint() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    const QDir schema(QStringLiteral(QE_SOURCE_DIR "/erp/db/schema"));
    // Files are taken in name order so that the hash does not depend on the order the folder lists
    // them in.
    for (const QString& name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        files << schema.filePath(name);
    }
    // Every demo file erpdb loads, and erpdb itself (which decides what it loads).
    const QDir demo(QStringLiteral(QE_SOURCE_DIR "/erp/db/demo"));
    for (const QString& name : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        files << demo.filePath(name);
    }
    files << QStringLiteral(QE_SOURCE_DIR "/erp/db/erpdb");
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read " + path.toStdString());
        }
        // Relative, so that a cluster built from another checkout of the same sources is reused.
        hash.addData(QDir(QStringLiteral(QE_SOURCE_DIR)).relativeFilePath(path).toUtf8());
        hash.addData(f.readAll());
    }
    // For example "labels=1000 files=" followed by the hex digest; changing the label count, or
    // any hashed file's relative path or content, gives a different stamp.
    return QStringLiteral("labels=%1 files=%2").arg(labels_).arg(QString::fromLatin1(hash.result().toHex()));
}

}  // namespace qe::bench
