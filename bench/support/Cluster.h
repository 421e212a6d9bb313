#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace qe::bench {

// A private PostgreSQL cluster holding the ERP database "bench": its schema, plus the demo data
// with the given number of labels when that is above zero. Without a folder it lives in a
// temporary one, removed afterwards. A folder given is kept between runs: when it already holds
// the database built from the same schema and demo files with the same number of labels, the
// cluster is only started; otherwise the database is built again. The cluster is stopped when the
// object goes.
class Cluster {
public:
    explicit Cluster(int labels, const QString& dir = {});
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    QString conninfo() const { return base_ + QLatin1String(" dbname=bench"); }
    const QString& dir() const { return dir_; }
    // Whether this run had to build the database.
    bool built() const { return built_; }

private:
    // What the database was built from: the label count and the schema and demo files.
    QString fingerprint() const;

    std::unique_ptr<QTemporaryDir> temporary_;
    QString dir_;
    int labels_;
    QString base_;
    bool built_ = false;
};

}  // namespace qe::bench
