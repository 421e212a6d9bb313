// The column store without a server: results are made by libpq itself, as a streamed search
// hands them over row by row.
#include "data/ColumnStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace qe {
namespace {

constexpr Oid kTextOid = 25;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result textColumn(const std::vector<std::string>& values) {
    Result result(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK), &PQclear);
    PGresAttDesc column{};
    column.name = const_cast<char*>("observacao");
    column.typid = kTextOid;
    column.typlen = -1;
    column.atttypmod = -1;
    EXPECT_TRUE(PQsetResultAttrs(result.get(), 1, &column));
    for (size_t row = 0; row < values.size(); ++row) {
        EXPECT_TRUE(PQsetvalue(result.get(), int(row), 0, const_cast<char*>(values[row].data()),
                               int(values[row].size())));
    }
    return result;
}

TEST(ColumnStoreTest, LongTextsThatArePrefixesOfOneAnotherReadBackWholeAndRepeatsAreKeptOnce) {
    // Given texts longer than a block of the store's text memory, so that each ends exactly where
    // its memory ends, every one a prefix of the next, then the same texts again in reverse
    constexpr size_t kLength = 70000;
    constexpr int kDistinct = 64;
    std::vector<std::string> values;
    for (int i = 0; i < kDistinct; ++i)
        values.push_back(std::string(kLength + size_t(i), 'x'));
    for (int i = kDistinct - 1; i >= 0; --i)
        values.push_back(values[size_t(i)]);

    // When they stream in one row per result
    const Result description = textColumn({});
    ColumnStore store(description.get());
    for (const std::string& v : values)
        store.append(textColumn({v}).get());

    // Then each row reads its own text, and a repeat is the very text stored before
    ASSERT_EQ(store.rows(), int(values.size()));
    for (int row = 0; row < store.rows(); ++row) {
        const char* text = store.text(row, 0);
        ASSERT_NE(text, nullptr) << row;
        EXPECT_EQ(std::string(text), values[size_t(row)]) << row;
        if (row >= kDistinct)
            EXPECT_EQ(text, store.text(2 * kDistinct - 1 - row, 0)) << row;
    }
}

}  // namespace
}  // namespace qe
