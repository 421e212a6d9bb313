#pragma once

#include <QString>
#include <QStringList>

namespace qe::bench {

// A private cluster holding the demo database with a given number of labels. The folder is kept
// between runs: when it already holds the demo built from the same schema and demo files with
// the same number of labels, it is only started; otherwise the database is built again. The
// cluster is stopped when the object goes.
class DemoCluster {
public:
    DemoCluster(const QString& dir, int labels);
    ~DemoCluster();
    DemoCluster(const DemoCluster&) = delete;
    DemoCluster& operator=(const DemoCluster&) = delete;

    QString conninfo() const { return base_ + QLatin1String(" dbname=bench"); }
    // Whether this run had to build the demo.
    bool built() const { return built_; }

    // Runs a program; its standard output, trimmed. Throws std::runtime_error when it fails.
    static QString run(const QString& program, const QStringList& args);

private:
    // What the demo database was built from: the label count and the schema and demo files.
    QString fingerprint() const;

    QString dir_;
    int labels_;
    QString base_;
    bool built_ = false;
};

}  // namespace qe::bench
