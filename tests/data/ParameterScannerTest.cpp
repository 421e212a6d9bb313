#include "data/ParameterScanner.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace qe {
namespace {

struct ScanCase {
    const char* sql;
    const char* serverText;
    QStringList names;
};

class ParameterScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ParameterScannerTest, RewritesParametersAndLiteralColons) {
    const ScanCase& c = GetParam();
    const ParameterScanner::Result r = ParameterScanner::scan(QString::fromUtf8(c.sql));
    EXPECT_EQ(r.serverText, QString::fromUtf8(c.serverText));
    EXPECT_EQ(r.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterScannerTest,
    ::testing::Values(
        ScanCase{"select a from t where x = :x", "select a from t where x = $1", {"x"}},
        // Every occurrence of a name, whatever its case, is one parameter.
        ScanCase{"x = :Empresa and y = :EMPRESA or z = :b", "x = $1 and y = $1 or z = $2", {"Empresa", "b"}},
        ScanCase{"where k = :1", "where k = $1", {"1"}},
        ScanCase{"where k = :código", "where k = $1", {"código"}},
        // Masks in quotes keep their colons; '' is a quote inside the text.
        ScanCase{"to_char(d, 'HH24:MI:SS') = :h", "to_char(d, 'HH24:MI:SS') = $1", {"h"}},
        ScanCase{"'it''s :no' || :yes", "'it''s :no' || $1", {"yes"}}, ScanCase{"'open :x", "'open :x", {}},
        // "::" is one literal colon, also in front of a name.
        ScanCase{"a::b", "a:b", {}}, ScanCase{"x = ::ID", "x = :ID", {}},
        ScanCase{"x = ::::ID", "x = ::ID", {}}, ScanCase{"x = :::ID", "x = :$1", {"ID"}},
        // Comments are scanned like the rest.
        ScanCase{"/* :c */ :d", "/* $1 */ $2", {"c", "d"}},
        ScanCase{"/*P(R) AND a = ::a P(R)*/", "/*P(R) AND a = :a P(R)*/", {}},
        ScanCase{"-- :e\nwhere f = :f", "-- $1\nwhere f = $2", {"e", "f"}},
        // A colon followed by anything else stays.
        ScanCase{"a := b : c :", "a := b : c :", {}}));

// Comments are scanned, so an apostrophe in one opens a quoted text that hides every parameter up to
// the next apostrophe, lines further on: no statement of the module may carry one.
TEST(SqlResourcesTest, NoCommentOpensAQuote) {
    const QString sources = qEnvironmentVariable("QE_SOURCE_DIR") + QStringLiteral("/src");
    int files = 0;
    for (QDirIterator it(sources, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        int number = 0;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            ++number;
            bool quoted = false;
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == u'\'') {
                    quoted = !quoted;
                } else if (!quoted && line.mid(i, 2) == QLatin1String("--")) {
                    EXPECT_EQ(line.mid(i).count(u'\'') % 2, 0)
                        << file.fileName().toStdString() << ":" << number << ": " << line.toStdString();
                    break;
                }
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace qe
