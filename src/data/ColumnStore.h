#pragma once

#include "data/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_result;
typedef struct pg_result PGresult;

namespace qe {

// An array that grows in blocks of fixed size and never moves what it holds: while rows arrive,
// memory is what was read plus one block. The first block grows by doubling, so a one-row result
// costs a few bytes and not a whole block.
template <typename T>
class BlockArray {
public:
    static constexpr int kShift = 14;
    static constexpr size_t kBlock = size_t(1) << kShift;

    void push_back(T v) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) {
            blocks_.emplace_back();
            if (blocks_.size() > 1) {
                blocks_.back().reserve(kBlock);
            }
        }
        blocks_.back().push_back(v);
        ++size_;
    }
    T operator[](size_t i) const { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    T& operator[](size_t i) { return blocks_[i >> kShift][i & (kBlock - 1)]; }
    size_t size() const { return size_; }
    size_t bytes() const {
        size_t total = blocks_.capacity() * sizeof(std::vector<T>);
        for (const auto& b : blocks_) {
            total += b.capacity() * sizeof(T);
        }
        return total;
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::vector<T>> blocks_;
    size_t size_ = 0;
};

// Rows of a result held column by column, each in its own kind: whole numbers in 32-bit cells
// (64-bit once a value needs them), decimals as doubles with the number of decimals the server
// wrote, dates as wall-clock milliseconds, texts once per distinct value and referenced per row.
// Every cell gives back exactly the value and the text the server sent; a number whose text a
// double cannot reproduce keeps its text beside it.
class ColumnStore {
public:
    enum class Kind { Integer, Decimal, Float, Date, ZonedDate, Boolean, Text };

    // Takes the columns from a result's description; rows come through append().
    explicit ColumnStore(const PGresult* description);
    ~ColumnStore();
    ColumnStore(const ColumnStore&) = delete;
    ColumnStore& operator=(const ColumnStore&) = delete;

    // Appends every row of a result with the same columns (one row in single-row mode).
    void append(const PGresult* result);

    int rows() const { return rows_; }
    int columns() const { return int(columns_.size()); }
    const QString& name(int column) const;
    unsigned oid(int column) const;
    Kind kind(int column) const;

    bool isNull(int row, int column) const;
    // Integers read as 16-bit for smallint columns, as 32-bit when the value fits, else 64-bit;
    // numbers as doubles; dates as date-times; NULL as Null.
    Variant value(int row, int column) const;
    // The server's text of a non-NULL cell; dates and booleans as the server wrote them too.
    QString serverText(int row, int column) const;

    // Typed reads of a non-NULL cell, false when the column is of another kind.
    bool integer(int row, int column, qint64& out) const;
    bool number(int row, int column, double& out) const;
    // Wall-clock milliseconds from the Julian day 0 (time zone columns read false).
    bool dateKey(int row, int column, qint64& out) const;
    // The bytes of a text cell (UTF-8, terminated by NUL), stable while the store lives.
    const char* text(int row, int column) const;

    // Work done on the whole result in place of the server, once every row is in.
    // Puts the rows in the order of these columns, ascending with NULLs last as ORDER BY does;
    // rows that tie keep their order. Numbers, dates and flags only: a text's order is the server
    // collation's (std::invalid_argument).
    void orderBy(const std::vector<int>& columns);
    // Fills `target`, a whole-number column, with how many rows have the same non-NULL `key` as the
    // row (0 for a NULL key), as COUNT(key) OVER (PARTITION BY key) does; texts are equal when their
    // bytes are. `key` is a text or a whole number (std::invalid_argument otherwise).
    void countPerValue(int target, int key);

    // Memory the store holds.
    size_t bytes() const;

private:
    struct Column;
    // Rows are read in the order set by orderBy(), through this map to where they were stored.
    size_t physical(int row) const { return order_.empty() ? size_t(row) : order_[size_t(row)]; }
    bool nullAt(size_t row, int column) const;
    Variant valueAt(size_t row, int column) const;

    std::vector<std::unique_ptr<Column>> columns_;
    std::vector<uint32_t> order_;
    int rows_ = 0;
};

}  // namespace qe
