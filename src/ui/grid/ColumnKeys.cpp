/*
 * Turns one grid column into per-row ranks. The constructor picks a builder by the field's type.
 * Numbers and dates become sortable keys that rankKeys sorts and numbers. Texts are interned into
 * distinct ids and then ordered by collationOrder, which uses a hand-made byte key for plain ASCII
 * texts and QCollator for the rest. Each builder fills ranks_ (one per row, 0 for blank) and
 * representatives_ (one row per rank; index 0 holds the first blank row). texts_ and textReady_
 * are sized afterwards so that text() can format each rank's value lazily from its representative
 * row.
 */
#include "ui/grid/ColumnKeys.h"

#include "ui/grid/GridColumnsModel.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>

namespace qe::ui {

namespace {

// The IEEE 754 sign bit of a double seen as 64 bits.
constexpr uint64_t kSignBit = uint64_t(1) << 63;

// Unsigned keys that order as the doubles do; -0 joins 0 and every NaN sorts after +inf.
uint64_t orderedBits(double v) {
    // -0 == 0 is true, so this rewrites -0 as +0 and both get one key.
    if (v == 0)
        v = 0;
    // Every NaN becomes the same positive quiet NaN, so all NaNs share one key above the key of
    // +inf.
    if (std::isnan(v))
        v = std::numeric_limits<double>::quiet_NaN();
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // A negative double has every bit flipped, so a larger magnitude gives a smaller key; a
    // non-negative one gains the sign bit and lands above all negatives. Example: 1.0 is
    // 0x3FF0000000000000 and keys to 0xBFF0000000000000, while -1.0 keys to 0x400FFFFFFFFFFFFF, so
    // -1 sorts first.
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

// Undoes orderedBits: a key with the sign bit set came from a non-negative value and only loses
// that bit, and any other key is inverted back. -0 and the NaNs come back as the single value they
// were folded into.
double fromOrderedBits(uint64_t key) {
    const uint64_t bits = (key & kSignBit) ? key & ~kSignBit : ~key;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Texts of letters, digits and spaces only: the collation's own order, without asking it. Spaces
// come before digits, digits before letters, letters alphabetically whatever their case; only
// then does case count, lower before upper, from the first character on.
bool plain(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// The key holds one primary byte per character, a 0 separator, then one case byte per character,
// so plain byte comparison gives the order described above. A text that is a prefix of another
// sorts first, because its 0 meets a primary byte of at least 1.
std::string plainKey(std::string_view s) {
    std::string key;
    key.reserve(s.size() * 2 + 1);
    for (char c : s) {
        // Only spaces, digits and ASCII letters reach here, because plain is checked first, so
        // anything up to '9' that is not a space is a digit. Spaces map to 1, digits to 2–11, and
        // letters, case folded by | 0x20, to 12–37.
        if (c == ' ')
            key += char(1);
        else if (c <= '9')
            key += char(2 + (c - '0'));
        else
            key += char(12 + ((c | 0x20) - 'a'));
    }
    key += char(0);
    // A case byte is 2 for an upper-case letter and 1 for anything else. So "ab" sorts before
    // "aB", which sorts before "Ab", decided only on this second half.
    for (char c : s)
        key += char(c >= 'A' && c <= 'Z' ? 2 : 1);
    return key;
}

// Positions of the texts in Brazilian collation. Texts that collate alike but differ are ordered
// by their code points, so each keeps a rank of its own and groups never interleave.
std::vector<uint32_t> collationOrder(const std::vector<std::string_view>& texts) {
    const size_t n = texts.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The fast path needs every text to be plain; a single other character sends all of them
    // through QCollator.
    if (std::all_of(texts.begin(), texts.end(), plain)) {
        // The first eight bytes of each key, packed, decide most comparisons without a look at
        // the key itself.
        std::vector<std::string> keys;
        keys.reserve(n);
        std::vector<std::pair<uint64_t, uint32_t>> prefixed(n);
        for (size_t i = 0; i < n; ++i) {
            keys.push_back(plainKey(texts[i]));
            uint64_t prefix = 0;
            // Packs the key's first eight bytes big-endian, padding with 0, so comparing the
            // integers matches comparing those bytes; only equal prefixes fall back to the whole
            // keys.
            for (size_t b = 0; b < 8; ++b)
                prefix = (prefix << 8) | (b < keys[i].size() ? uint8_t(keys[i][b]) : 0);
            prefixed[i] = {prefix, uint32_t(i)};
        }
        std::sort(prefixed.begin(), prefixed.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return keys[a.second] < keys[b.second];
        });
        for (size_t i = 0; i < n; ++i)
            order[i] = prefixed[i].second;
        return order;
    }
    std::vector<QString> strings;
    strings.reserve(n);
    for (std::string_view s : texts)
        strings.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
    // The collation is fixed to Brazilian Portuguese, whatever the user's locale; sort keys are
    // made once per text rather than in each comparison.
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(n);
    for (const QString& s : strings)
        sortKeys.push_back(collator.sortKey(s));
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = sortKeys[a].compare(sortKeys[b]);
        // Texts the collator calls equal are split by QString's own comparison, which keeps the
        // order strict.
        return c != 0 ? c < 0 : strings[a] < strings[b];
    });
    return order;
}

}  // namespace

// Every row starts at rank 0. Without an open query or a field behind the column, there is only
// the blank rank. Row 0 represents it when any row exists, and text() yields an empty string for
// it.
ColumnKeys::ColumnKeys(const GridColumnsModel& model, int column) : model_(model), column_(column) {
    const int rows = model.rowCount();
    ranks_.assign(size_t(rows), 0);
    const Query* q = model.query();
    const int field = model.fieldOf(column);
    if (!q || !q->active() || field < 0) {
        representatives_.assign(1, rows > 0 ? 0 : -1);
        textReady_.assign(1, false);
        texts_.resize(1);
        return;
    }
    // Integer and Float go to buildNumbers, DateTime to buildDates, and every other type, unknown
    // included, to buildTexts.
    const FieldType type = q->fieldType(field);
    if (type == FieldType::Integer || type == FieldType::Float)
        buildNumbers(field, type == FieldType::Integer);
    else if (type == FieldType::DateTime)
        buildDates(field);
    else
        buildTexts(field);
    // Sized after the build, so there is one lazily filled text slot per rank.
    texts_.resize(representatives_.size());
    textReady_.resize(representatives_.size(), false);
}

// Gives the distinct keys consecutive ranks from 1 in ascending order; rows skipped as blank keep
// the 0 the constructor set. Example: keys 5 at row 2, 3 at row 0 and 5 at row 1 sort to (3,0),
// (5,1), (5,2). representatives_ becomes [firstBlank, 0, 1], and rows 0, 1 and 2 get ranks 1, 2
// and 2.
template <typename Key>
void ColumnKeys::rankKeys(std::vector<std::pair<Key, int>>& keyed, int firstBlank) {
    // Ties fall to the row number, so the first row of each value represents it.
    std::sort(keyed.begin(), keyed.end());
    representatives_.reserve(keyed.size() / 4 + 2);
    representatives_.push_back(firstBlank);
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            representatives_.push_back(keyed[i].second);
        ranks_[size_t(keyed[i].second)] = uint32_t(representatives_.size() - 1);
    }
}

void ColumnKeys::buildNumbers(int field, bool integer) {
    const Query& q = *model_.query();
    const int rows = int(ranks_.size());
    // Integers keep their exact value beside the double, so ids beyond 2^53 stay distinct.
    using Key = std::pair<uint64_t, int64_t>;
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(size_t(rows));
    int firstBlank = -1;
    for (int r = 0; r < rows; ++r) {
        double d = 0;
        qint64 i = 0;
        // The query's stored value is read first. NULLs go to the blank rank, and any other value
        // is converted through its variant.
        if (integer ? q.storedInteger(r, field, i) : q.storedNumber(r, field, d)) {
            if (integer)
                d = double(i);
        } else if (q.isNull(r, field)) {
            if (firstBlank < 0)
                firstBlank = r;
            continue;
        } else {
            d = q.value(r, field).toDouble();
            // The integer part is kept only for whole values below 9.2e18 in magnitude, which
            // keeps the conversion to int64_t in range; any other value leaves i at 0.
            if (integer && std::trunc(d) == d && std::abs(d) < 9.2e18)
                i = int64_t(d);
        }
        keyed.push_back({{orderedBits(d), i}, r});
    }
    rankKeys(keyed, firstBlank);
    // numbers_[0] stays 0 for the blank rank.
    numbers_.assign(representatives_.size(), 0);
    uint32_t rank = 0;
    for (size_t k = 0; k < keyed.size(); ++k) {
        // Walks the same sorted keys rankKeys used, so ++rank lands on the same rank. Each rank
        // stores its value decoded from the ordered bits, which for integers is only the double.
        if (k == 0 || keyed[k].first != keyed[k - 1].first)
            numbers_[++rank] = fromOrderedBits(keyed[k].first.first);
    }
}

void ColumnKeys::buildDates(int field) {
    const Query& q = *model_.query();
    const int rows = int(ranks_.size());
    std::vector<std::pair<qint64, int>> keyed;
    keyed.reserve(size_t(rows));
    int firstBlank = -1;
    for (int r = 0; r < rows; ++r) {
        qint64 key = 0;
        // The stored date key is tried first; only when that fails is the value read as a
        // QDateTime and keyed from its date and time.
        if (!q.storedDateKey(r, field, key)) {
            const QDateTime v = q.isNull(r, field) ? QDateTime() : q.value(r, field).toDateTime();
            // An unreadable date shows as a blank cell and is one.
            if (!v.isValid()) {
                if (firstBlank < 0)
                    firstBlank = r;
                continue;
            }
            key = wallClockKey(v.date(), v.time());
        }
        keyed.push_back({key, r});
    }
    rankKeys(keyed, firstBlank);
}

void ColumnKeys::buildTexts(int field) {
    const Query& q = *model_.query();
    const int rows = int(ranks_.size());
    const FieldType type = q.fieldType(field);
    // Only text and unknown fields are read as raw bytes; other types use the grid's displayed
    // text.
    const bool rawIsText = type == FieldType::Text || type == FieldType::Unknown;
    // Distinct texts are interned by their bytes (the result's own, or a copy for edited cells);
    // ids count from 1 in order of appearance, then become ranks.
    // An open-addressing table of ids (0 empty): no allocation per distinct text.
    std::vector<uint32_t> table(1024, 0);
    std::vector<size_t> hashes;
    // A deque keeps earlier strings in place as it grows, so the string_views in distinct stay
    // valid.
    std::deque<std::string> owned;
    std::vector<std::string_view> distinct;
    int firstBlank = -1;
    for (int r = 0; r < rows; ++r) {
        std::string_view bytes;
        const char* raw = rawIsText ? q.rawText(r, field) : nullptr;
        if (raw) {
            bytes = raw;
        } else {
            const QString text = model_.text(r, column_);
            if (!text.isEmpty()) {
                owned.push_back(text.toStdString());
                bytes = owned.back();
            }
        }
        // Empty bytes, raw or displayed, make the row blank; the first such row represents rank 0.
        if (bytes.empty()) {
            if (firstBlank < 0)
                firstBlank = r;
            continue;
        }
        const size_t hash = std::hash<std::string_view>{}(bytes);
        // The table size stays a power of two, so masking the hash picks a slot, and linear
        // probing wraps around.
        size_t mask = table.size() - 1;
        size_t slot = hash & mask;
        // A slot matches only when both the stored hash and the bytes are equal; probing stops at
        // the first empty slot.
        while (table[slot] != 0 && (hashes[table[slot] - 1] != hash || distinct[table[slot] - 1] != bytes))
            slot = (slot + 1) & mask;
        uint32_t id = table[slot];
        if (id == 0) {
            distinct.push_back(bytes);
            hashes.push_back(hash);
            id = uint32_t(distinct.size());
            table[slot] = id;
            // The table grows once more than half its slots are used, which always leaves an empty
            // slot to stop a probe. Each id is reinserted from its stored hash, without hashing
            // the bytes again. Example: the 513th distinct text makes 1026 > 1024, so the table
            // doubles to 2048.
            if (distinct.size() * 2 > table.size()) {
                table.assign(table.size() * 2, 0);
                mask = table.size() - 1;
                for (size_t id = 0; id < hashes.size(); ++id) {
                    size_t s = hashes[id] & mask;
                    while (table[s] != 0)
                        s = (s + 1) & mask;
                    table[s] = uint32_t(id + 1);
                }
            }
        }
        // Holds the intern id for now; the loop below replaces it with the rank.
        ranks_[size_t(r)] = id;
    }
    const size_t n = distinct.size();
    const std::vector<uint32_t> order = collationOrder(distinct);
    std::vector<uint32_t> rankOfId(n + 1, 0);
    for (size_t k = 0; k < n; ++k)
        rankOfId[order[k] + 1] = uint32_t(k + 1);
    representatives_.assign(n + 1, -1);
    representatives_[0] = firstBlank;
    // Rows are scanned in order, so each rank's representative is the first row holding its text.
    for (int r = 0; r < rows; ++r) {
        uint32_t& rank = ranks_[size_t(r)];
        rank = rankOfId[rank];
        if (rank != 0 && representatives_[rank] < 0)
            representatives_[rank] = r;
    }
}

// Formats on first request through the model from the representative row, and keeps the result
// until checkFormat clears it. Rank 0, and a rank with no row, give an empty string. rank must be
// below rankCount().
const QString& ColumnKeys::text(uint32_t rank) const {
    if (!textReady_[rank]) {
        const int row = representatives_[rank];
        texts_[rank] = rank == 0 || row < 0 ? QString() : model_.text(row, column_);
        textReady_[rank] = true;
    }
    return texts_[rank];
}

void ColumnKeys::checkFormat(const QString& format) const {
    // Date and text columns keep their cached texts. Only a numeric column is reformatted, and
    // only when the format differs from the last one seen.
    if (!isNumeric() || format == textFormat_)
        return;
    textFormat_ = format;
    // Clearing the flags makes text() ask model_.text again, now with the new format.
    std::fill(textReady_.begin(), textReady_.end(), false);
}

}  // namespace qe::ui
