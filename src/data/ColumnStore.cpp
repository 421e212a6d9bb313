/*
 * Stores a libpq text-format result column by column, each column in arrays suited to its server
 * type. Integers are kept narrow or wide, numbers with their written decimals, dates as
 * millisecond keys, booleans as bytes, and texts as ids into a pool. The constructor takes names
 * and types from a result description. Each append then adds a null bit and one array entry per
 * row to every column, so a physical row index reaches every array. orderBy fixes the row order
 * the public readers map through physical, and after it append throws.
 */
#include "data/ColumnStore.h"

#include "data/PgTypes.h"
#include "data/Variant.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace qe {

using namespace pgtype;

namespace {

constexpr qint64 kMsecPerDay = 86400000;
// A date the server wrote in a form that reads as no date (infinity, years before Christ).
constexpr qint64 kInvalidDate = std::numeric_limits<qint64>::min();
// Decimals written with more places than a cell keeps: their text is kept whole.
constexpr int kMaxScale = 100;

// Any type not listed, varchar or uuid for example, is kept as text.
ColumnStore::Kind kindOf(Oid oid) {
    switch (oid) {
        case kInt2:
        case kInt4:
        case kInt8:
            return ColumnStore::Kind::Integer;
        case kNumeric:
            return ColumnStore::Kind::Decimal;
        case kFloat4:
        case kFloat8:
            return ColumnStore::Kind::Float;
        case kTimestamp:
        case kDate:
            return ColumnStore::Kind::Date;
        case kTimestampTz:
            return ColumnStore::Kind::ZonedDate;
        case kBool:
            return ColumnStore::Kind::Boolean;
        default:
            return ColumnStore::Kind::Text;
    }
}

// Reads exactly count digits and advances p past them; "2026" with count 4 gives 2026. A non-digit
// returns -1, leaving p on that character.
int digits(const char*& p, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9') {
            return -1;
        }
        v = v * 10 + (*p - '0');
    }
    return v;
}

// The server's ISO output: "2026-12-16", "2026-12-16 08:30:00.25", "2026-12-16 08:30:00-03", as the
// cell's key: wall-clock milliseconds from Julian day 0, or for a zoned column milliseconds since the
// epoch. Read by hand: a local date-time per cell would consult the time zone files every time.
// Other forms (infinity, BC years) read as no date.
qint64 readDateKey(const char* p, bool zoned) {
    const int year = digits(p, 4);
    // "infinity" fails here on its first letter.
    if (year < 0 || *p++ != '-') {
        return kInvalidDate;
    }
    const int month = digits(p, 2);
    if (month < 0 || *p++ != '-') {
        return kInvalidDate;
    }
    const int day = digits(p, 2);
    if (day < 0 || !QDate::isValid(year, month, day)) {
        return kInvalidDate;
    }
    const qint64 julianDay = QDate(year, month, day).toJulianDay();
    int hour = 0, minute = 0, second = 0, msec = 0;
    // The date may end here; a bare "2026-12-16" reads as midnight.
    if (*p != '\0') {
        // A BC date such as "0044-03-15 BC" gets past the space and then fails on the hour digits.
        if (*p++ != ' ') {
            return kInvalidDate;
        }
        hour = digits(p, 2);
        if (hour < 0 || *p++ != ':') {
            return kInvalidDate;
        }
        minute = digits(p, 2);
        if (minute < 0 || *p++ != ':') {
            return kInvalidDate;
        }
        second = digits(p, 2);
        if (second < 0) {
            return kInvalidDate;
        }
        if (*p == '.') {
            ++p;
            // The digits weigh 100, 10 and 1 ms, then 0: ".25" gives 250 ms, and ".123456" gives
            // 123 ms because microseconds are dropped.
            int scale = 100;
            while (*p >= '0' && *p <= '9') {
                msec += (*p - '0') * scale;
                scale /= 10;
                ++p;
            }
        }
        if (!QTime::isValid(hour, minute, second, msec)) {
            return kInvalidDate;
        }
    }
    // The key for the wall clock: milliseconds since Julian day 0 at 00:00.
    const qint64 wallClock = julianDay * kMsecPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + msec;
    if (*p == '\0') {
        if (!zoned) {
            return wallClock;
        }
        // A zoned value written without its offset reads as the workstation's time.
        const QDateTime local(QDate::fromJulianDay(julianDay), QTime(hour, minute, second, msec));
        return local.isValid() ? local.toMSecsSinceEpoch() : kInvalidDate;
    }
    // An offset on an unzoned column makes the text unreadable as a key.
    if ((*p != '+' && *p != '-') || !zoned) {
        return kInvalidDate;
    }
    const int sign = *p++ == '-' ? -1 : 1;
    // "-03" gives an offset of 10800 seconds with sign -1, and "+05:30" gives 19800.
    int offset = digits(p, 2) * 3600;
    if (*p == ':') {
        ++p;
        offset += digits(p, 2) * 60;
        if (*p == ':') {
            ++p;
            offset += digits(p, 2);
        }
    }
    constexpr qint64 kEpochJulianDay = 2440588;
    // Subtracting the offset gives UTC: 08:30-03 becomes 11:30 UTC, counted from the epoch's
    // Julian day.
    return wallClock - kEpochJulianDay * kMsecPerDay - qint64(sign) * offset * 1000;
}

// The text a double gives with `scale` decimals (shortest exact form when negative).
std::string_view render(double v, int scale, char (&buffer)[128]) {
    const auto r = scale < 0
                       ? std::to_chars(buffer, buffer + sizeof buffer, v)
                       : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, scale);
    // On failure the view is empty, so a comparison with the server's text fails and that text is
    // kept whole.
    return r.ec == std::errc() ? std::string_view(buffer, size_t(r.ptr - buffer)) : std::string_view();
}

// Distinct texts of a column, each kept once in blocks of bytes that never move. A column whose
// texts hardly repeat (codes, numbers) stops looking for repeats and only appends.
class TextPool {
public:
    uint32_t add(std::string_view s) {
        ++added_;
        if (dedupe_) {
            // After 4096 additions, if more than 90% of them were distinct (at least 3687
            // strings), lookups stop, the table is freed and every later text is appended as new.
            if (added_ == kProbe && strings_.size() * 10 > kProbe * 9) {
                dedupe_ = false;
                table_ = {};
            } else {
                return addUnique(s);
            }
        }
        strings_.push_back(copy(s));
        return uint32_t(strings_.size() - 1);
    }
    // Ids are indexes into strings_, and their pointers stay valid because arenas are never
    // reallocated.
    const char* at(uint32_t id) const { return strings_[id]; }
    size_t bytes() const { return strings_.bytes() + arenaBytes_ + table_.capacity() * sizeof(uint32_t); }

private:
    static constexpr size_t kProbe = 4096;
    static constexpr size_t kFirstArena = 256;
    static constexpr size_t kMaxArena = 64 * 1024;

    uint32_t addUnique(std::string_view s) {
        // The table grows before it would be more than half full, which keeps probe chains short
        // and guarantees a free slot. Its size is always a power of two, so the mask picks the
        // slot.
        if ((strings_.size() + 1) * 2 > table_.size()) {
            grow();
        }
        const size_t mask = table_.size() - 1;
        size_t slot = std::hash<std::string_view>{}(s)&mask;
        while (const uint32_t id = table_[slot]) {
            if (same(strings_[id - 1], s)) {
                return id - 1;
            }
            // Linear probing: a collision moves to the next slot, wrapping at the end.
            slot = (slot + 1) & mask;
        }
        strings_.push_back(copy(s));
        table_[slot] = uint32_t(strings_.size());
        return uint32_t(strings_.size() - 1);
    }
    // A stored text may end before s.size() bytes, at the very end of its arena: read no further
    // than its terminator.
    static bool same(const char* known, std::string_view s) {
        // The bound of s.size() + 1 is enough to tell a longer stored text from s without reading
        // past a short one.
        const size_t length = strnlen(known, s.size() + 1);
        return length == s.size() && std::memcmp(known, s.data(), length) == 0;
    }
    void grow() {
        // A grow rebuilds every slot from the stored strings, because positions depend on the new
        // mask.
        table_.assign(std::max<size_t>(64, table_.size() * 2), 0);
        const size_t mask = table_.size() - 1;
        for (size_t id = 0; id < strings_.size(); ++id) {
            size_t slot = std::hash<std::string_view>{}(std::string_view(strings_[id])) & mask;
            while (table_[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            table_[slot] = uint32_t(id + 1);
        }
    }
    const char* copy(std::string_view s) {
        if (arenaUsed_ + s.size() + 1 > arenaSize_) {
            // Arenas start at 256 bytes and double up to 64 KiB, and a longer text gets an arena
            // of exactly its size. Whatever is left in the old arena stays unused.
            arenaSize_ =
                std::max(s.size() + 1, std::min(kMaxArena, arenas_.empty() ? kFirstArena : arenaSize_ * 2));
            arenas_.push_back(std::make_unique_for_overwrite<char[]>(arenaSize_));
            arenaBytes_ += arenaSize_;
            arenaUsed_ = 0;
        }
        char* out = arenas_.back().get() + arenaUsed_;
        std::memcpy(out, s.data(), s.size());
        out[s.size()] = '\0';
        arenaUsed_ += s.size() + 1;
        return out;
    }

    std::vector<std::unique_ptr<char[]>> arenas_;
    size_t arenaSize_ = 0;
    size_t arenaUsed_ = 0;
    size_t arenaBytes_ = 0;
    BlockArray<const char*> strings_;
    std::vector<uint32_t> table_;  // id + 1 of each distinct text; 0 is a free slot
    size_t added_ = 0;
    bool dedupe_ = true;
};

}  // namespace

// One column's storage: only the arrays of its kind are filled, each with one entry per row, nulls
// included.
struct ColumnStore::Column {
    QString name;
    Oid oid = 0;
    Kind kind = Kind::Text;
    // Bit r % 64 of word r / 64 is set when row r is null.
    BlockArray<uint64_t> nulls;  // one bit per row
    // Integer: 32 bits until a value needs 64.
    BlockArray<int32_t> narrow;
    // Holds every value once any value overflowed int32; narrow is then empty.
    BlockArray<int64_t> wide;
    bool isWide = false;
    // Decimal and Float: the value and the decimals written (-1: the shortest exact form).
    BlockArray<double> numbers;
    // Decimal places as written, capped at kMaxScale; -1 for floats.
    BlockArray<int8_t> scales;
    // Keyed by the physical row at append time.
    std::unordered_map<int, std::string> numberTexts;  // texts a double does not give back
    // Date (wall-clock milliseconds from Julian day 0) and ZonedDate (milliseconds since the epoch).
    BlockArray<qint64> dates;
    BlockArray<uint8_t> flags;  // Boolean
    TextPool texts;             // Text: ids per row
    // Text ids per row; a null row stores 0, and its null bit tells it apart.
    BlockArray<uint32_t> ids;

    void appendInteger(std::string_view v, bool null) {
        // A null row stores 0 as a placeholder, so row indexes stay aligned with the other arrays.
        qint64 n = 0;
        if (!null) {
            std::from_chars(v.data(), v.data() + v.size(), n);
        }
        // The first value outside int32, 3000000000 for example, copies every earlier value into
        // wide once; after that, everything goes to wide.
        if (!isWide && (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())) {
            for (size_t i = 0; i < narrow.size(); ++i) {
                wide.push_back(narrow[i]);
            }
            narrow.clear();
            isWide = true;
        }
        if (isWide) {
            wide.push_back(n);
        } else {
            narrow.push_back(int32_t(n));
        }
    }
    qint64 integerAt(int row) const { return isWide ? wide[size_t(row)] : narrow[size_t(row)]; }

    void appendNumber(std::string_view v, bool null, int row) {
        double n = 0;
        int scale = -1;
        if (!null) {
            std::from_chars(v.data(), v.data() + v.size(), n);
            if (kind == Kind::Decimal) {
                const size_t dot = v.find('.');
                // "12.50" has scale 2, and render(12.5, 2) gives "12.50" back, so no text is kept.
                // A value whose written digits a double cannot hold renders differently and keeps
                // its exact text.
                scale = dot == std::string_view::npos ? 0 : int(v.size() - dot - 1);
            }
            char buffer[128];
            if (scale > kMaxScale || render(n, scale, buffer) != v) {
                numberTexts.emplace(row, std::string(v));
            }
        }
        numbers.push_back(n);
        // The int8_t always fits, because the scale is capped at 100 first.
        scales.push_back(int8_t(std::min(scale, kMaxScale)));
    }

    void appendDate(const char* v, bool null) {
        dates.push_back(null ? kInvalidDate : readDateKey(v, kind == Kind::ZonedDate));
    }
    QDateTime dateAt(int row) const {
        const qint64 key = dates[size_t(row)];
        if (key == kInvalidDate) {
            return {};
        }
        if (kind == Kind::ZonedDate) {
            return QDateTime::fromMSecsSinceEpoch(key);
        }
        // Division splits the key back into a Julian day and milliseconds into that day; keys are
        // non-negative for dates from Julian day 0 on.
        return wallClock(QDate::fromJulianDay(key / kMsecPerDay),
                         QTime::fromMSecsSinceStartOfDay(int(key % kMsecPerDay)));
    }

    size_t bytes() const {
        // numberTexts is counted as 64 bytes per entry, an estimate rather than its real
        // allocation.
        return sizeof(*this) + nulls.bytes() + narrow.bytes() + wide.bytes() + numbers.bytes() +
               scales.bytes() + numberTexts.size() * 64 + dates.bytes() + flags.bytes() + texts.bytes() +
               ids.bytes();
    }
};

// Only the fields of the description are read; rows come from append.
ColumnStore::ColumnStore(const PGresult* description) {
    const int count = PQnfields(description);
    columns_.reserve(size_t(count));
    for (int c = 0; c < count; ++c) {
        auto column = std::make_unique<Column>();
        column->name = QString::fromUtf8(PQfname(description, c));
        column->oid = PQftype(description, c);
        column->kind = kindOf(column->oid);
        columns_.push_back(std::move(column));
    }
}

ColumnStore::~ColumnStore() = default;

void ColumnStore::append(const PGresult* result) {
    // Once ordered, order_ lists exactly the earlier rows, so new physical rows would have no
    // place in it.
    if (!order_.empty()) {
        throw std::logic_error("ColumnStore::append: rows added after the store was ordered");
    }
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r, ++rows_) {
        for (int c = 0; c < columns(); ++c) {
            Column& column = *columns_[size_t(c)];
            const bool null = PQgetisnull(result, r, c);
            // A fresh zeroed word is added for each 64th row, before that row's bit may be set.
            if ((rows_ & 63) == 0) {
                column.nulls.push_back(0);
            }
            if (null) {
                column.nulls[size_t(rows_) >> 6] |= uint64_t(1) << (rows_ & 63);
            }
            const char* value = PQgetvalue(result, r, c);
            const std::string_view text(value, size_t(PQgetlength(result, r, c)));
            switch (column.kind) {
                case Kind::Integer:
                    column.appendInteger(text, null);
                    break;
                case Kind::Decimal:
                case Kind::Float:
                    column.appendNumber(text, null, rows_);
                    break;
                case Kind::Date:
                case Kind::ZonedDate:
                    column.appendDate(value, null);
                    break;
                case Kind::Boolean:
                    // Booleans are the server's text "t" or "f"; a null row stores false.
                    column.flags.push_back(!null && value[0] == 't');
                    break;
                case Kind::Text:
                    column.ids.push_back(null ? 0 : column.texts.add(text));
                    break;
            }
        }
    }
}

const QString& ColumnStore::name(int column) const {
    return columns_[size_t(column)]->name;
}

unsigned ColumnStore::oid(int column) const {
    return columns_[size_t(column)]->oid;
}

ColumnStore::Kind ColumnStore::kind(int column) const {
    return columns_[size_t(column)]->kind;
}

bool ColumnStore::isNull(int row, int column) const {
    return nullAt(physical(row), column);
}

bool ColumnStore::nullAt(size_t row, int column) const {
    return (columns_[size_t(column)]->nulls[row >> 6] >> (row & 63)) & 1;
}

Variant ColumnStore::value(int row, int column) const {
    return valueAt(physical(row), column);
}

Variant ColumnStore::valueAt(size_t row, int column) const {
    if (nullAt(row, column)) {
        return Variant::null();
    }
    const Column& c = *columns_[size_t(column)];
    switch (c.kind) {
        case Kind::Integer: {
            const qint64 v = c.integerAt(row);
            // Values that fit 32 bits read as the ERP's integer, which the key lists take.
            if (c.oid == kInt2) {
                return Variant::int16(std::int16_t(v));
            }
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                return Variant::int32(std::int32_t(v));
            }
            return Variant::int64(v);
        }
        case Kind::Decimal:
        case Kind::Float:
            return Variant::real(c.numbers[row]);
        case Kind::Date:
        case Kind::ZonedDate:
            return Variant::dateTime(c.dateAt(row));
        case Kind::Boolean:
            return Variant::boolean(c.flags[row] != 0);
        case Kind::Text:
            break;
    }
    return Variant::text(QString::fromUtf8(c.texts.at(c.ids[row])));
}

QString ColumnStore::serverText(int logicalRow, int column) const {
    const size_t row = physical(logicalRow);
    const Column& c = *columns_[size_t(column)];
    switch (c.kind) {
        case Kind::Integer:
            return QString::number(c.integerAt(row));
        case Kind::Decimal:
        case Kind::Float: {
            // The lookup only runs when some row kept its exact text.
            if (!c.numberTexts.empty()) {
                const auto it = c.numberTexts.find(int(row));
                if (it != c.numberTexts.end()) {
                    return QString::fromStdString(it->second);
                }
            }
            char buffer[128];
            const std::string_view s = render(c.numbers[row], c.scales[row], buffer);
            return QString::fromLatin1(s.data(), qsizetype(s.size()));
        }
        case Kind::Text:
            return QString::fromUtf8(c.texts.at(c.ids[row]));
        default:
            // Dates and booleans are formatted from the Variant, which is not the server's own
            // text.
            return valueAt(row, column).toString();
    }
}

bool ColumnStore::integer(int row, int column, qint64& out) const {
    const Column& c = *columns_[size_t(column)];
    if (c.kind != Kind::Integer) {
        return false;
    }
    out = c.integerAt(physical(row));
    return true;
}

bool ColumnStore::number(int row, int column, double& out) const {
    const Column& c = *columns_[size_t(column)];
    if (c.kind == Kind::Integer) {
        out = double(c.integerAt(physical(row)));
        return true;
    }
    if (c.kind != Kind::Decimal && c.kind != Kind::Float) {
        return false;
    }
    out = c.numbers[physical(row)];
    return true;
}

bool ColumnStore::dateKey(int row, int column, qint64& out) const {
    const Column& c = *columns_[size_t(column)];
    // Only Kind::Date answers, not ZonedDate; nulls and unreadable dates were stored as
    // kInvalidDate, so they return false.
    const qint64 key = c.kind == Kind::Date ? c.dates[physical(row)] : kInvalidDate;
    if (key == kInvalidDate) {
        return false;
    }
    out = key;
    return true;
}

const char* ColumnStore::text(int row, int column) const {
    const Column& c = *columns_[size_t(column)];
    return c.kind == Kind::Text ? c.texts.at(c.ids[physical(row)]) : nullptr;
}

void ColumnStore::orderBy(const std::vector<int>& columns) {
    // Each key read once into a plain array: a comparison then costs two loads.
    struct Key {
        // Only one of numbers and whole is filled; an empty numbers vector tells the comparator to
        // read whole.
        std::vector<double> numbers;  // decimals and floats
        std::vector<qint64> whole;    // integers, dates, booleans
        std::vector<uint8_t> nulls;
    };
    std::vector<Key> keys;
    for (int column : columns) {
        const Column& c = *columns_[size_t(column)];
        if (c.kind == Kind::Text) {
            // Comparing bytes would not give the collation's order, so text keys are refused.
            throw std::invalid_argument("ColumnStore::orderBy: a text's order is the server's collation's");
        }
        Key key;
        key.nulls.resize(size_t(rows_));
        const bool decimal = c.kind == Kind::Decimal || c.kind == Kind::Float;
        (decimal ? key.numbers.resize(size_t(rows_)) : key.whole.resize(size_t(rows_)));
        for (size_t r = 0; r < size_t(rows_); ++r) {
            key.nulls[r] = nullAt(r, column);
            switch (c.kind) {
                case Kind::Integer:
                    key.whole[r] = c.integerAt(r);
                    break;
                case Kind::Decimal:
                case Kind::Float:
                    key.numbers[r] = c.numbers[r];
                    break;
                case Kind::Date:
                case Kind::ZonedDate:
                    key.whole[r] = c.dates[r];
                    // Unreadable dates sort among the nulls.
                    key.nulls[r] = key.nulls[r] || c.dates[r] == kInvalidDate ? 1 : 0;
                    break;
                case Kind::Boolean:
                    key.whole[r] = c.flags[r];
                    break;
                case Kind::Text:
                    break;
            }
        }
        keys.push_back(std::move(key));
    }
    std::vector<uint32_t> order(static_cast<size_t>(rows_));
    for (size_t r = 0; r < order.size(); ++r) {
        // The sort starts from the current order, so with stable_sort, rows with equal keys keep
        // that order.
        order[r] = uint32_t(physical(int(r)));
    }
    // Keys and order are indexed by physical row. Each key sorts ascending with nulls last, and
    // booleans sort false before true.
    std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) {
        for (const Key& key : keys) {
            if (key.nulls[a] != key.nulls[b]) {
                return key.nulls[b] != 0;  // NULLs last
            }
            if (key.nulls[a]) {
                continue;
            }
            if (!key.numbers.empty()) {
                if (key.numbers[a] != key.numbers[b]) {
                    return key.numbers[a] < key.numbers[b];
                }
            } else if (key.whole[a] != key.whole[b]) {
                return key.whole[a] < key.whole[b];
            }
        }
        return false;
    });
    order_ = std::move(order);
}

// For each row, writes into target how many rows share its key value; keys A, B, A, null give 2,
// 1, 2, 0. Physical rows are used, so order does not matter.
void ColumnStore::countPerValue(int target, int key) {
    Column& out = *columns_[size_t(target)];
    const Column& in = *columns_[size_t(key)];
    if (out.kind != Kind::Integer || (in.kind != Kind::Text && in.kind != Kind::Integer)) {
        throw std::invalid_argument(
            "ColumnStore::countPerValue: counts go to a whole-number column, "
            "by a text or a whole number");
    }
    const size_t rows = size_t(rows_);
    std::vector<int32_t> counts(rows, 0);
    // An open-addressing table of the distinct values, each slot holding its first row and count.
    size_t capacity = 64;
    // The capacity is a power of two of at least twice the row count and at least 64, so the table
    // stays at most half full and probing always ends.
    while (capacity < rows * 2) {
        capacity *= 2;
    }
    std::vector<uint32_t> first(capacity, 0);  // row + 1; 0 is a free slot
    std::vector<int32_t> perSlot(capacity, 0);
    std::vector<uint32_t> slotOf(rows, 0);
    // Each non-null row finds the slot of its value and takes the first row holding it if the slot
    // is new. It then bumps that slot's count and records the slot for the pass below.
    const auto tally = [&](auto hashOf, auto same) {
        for (size_t r = 0; r < rows; ++r) {
            if (nullAt(r, key)) {
                continue;
            }
            size_t slot = hashOf(r) & (capacity - 1);
            while (first[slot] != 0 && !same(first[slot] - 1, r)) {
                slot = (slot + 1) & (capacity - 1);
            }
            if (first[slot] == 0) {
                first[slot] = uint32_t(r + 1);
            }
            ++perSlot[slot];
            slotOf[r] = uint32_t(slot);
        }
    };
    if (in.kind == Kind::Text) {
        tally(
            [&](size_t r) { return std::hash<std::string_view>{}(std::string_view(in.texts.at(in.ids[r]))); },
            [&](size_t a, size_t b) {
                return std::strcmp(in.texts.at(in.ids[a]), in.texts.at(in.ids[b])) == 0;
            });
    } else {
        // The integer's hash is mixed by a multiply and shift before the mask picks a slot.
        tally([&](size_t r) { return std::hash<qint64>{}(in.integerAt(r)) * 0x9E3779B97F4A7C15ull >> 7; },
              [&](size_t a, size_t b) { return in.integerAt(a) == in.integerAt(b); });
    }
    for (size_t r = 0; r < rows; ++r) {
        if (!nullAt(r, key)) {
            counts[r] = perSlot[slotOf[r]];
        }
    }
    // The target's old values are replaced by the counts, always in the 32-bit form.
    out.narrow.clear();
    out.wide.clear();
    out.isWide = false;
    for (int32_t count : counts) {
        out.narrow.push_back(count);
    }
    // The target no longer has nulls, since a null key counts as 0.
    for (size_t word = 0; word < out.nulls.size(); ++word) {
        out.nulls[word] = 0;
    }
}

size_t ColumnStore::bytes() const {
    // An estimate: the column pointers, the order and each column's own estimate.
    size_t total = sizeof(*this) + columns_.capacity() * sizeof(void*) + order_.capacity() * sizeof(uint32_t);
    for (const auto& c : columns_) {
        total += c->bytes();
    }
    return total;
}

}  // namespace qe
