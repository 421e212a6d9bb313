/*
 * Builds column filters and checks cells against them. The matcher's constructor parses each
 * condition's operand once for the column's type and records whether matching will read the typed
 * value or the text. matches() then applies the value list first and joins the prepared conditions
 * with AND or OR through test().
 */
#include "ui/grid/ColumnFilter.h"

#include <QRegularExpression>

namespace qe::ui {

ColumnFilter ColumnFilter::valueList(const QSet<QString>& accepted) {
    ColumnFilter f;
    f.values = accepted;
    return f;
}

ColumnFilter ColumnFilter::condition(Operator op, const QString& operand) {
    ColumnFilter f;
    f.conditions.push_back({op, operand});
    return f;
}

std::optional<double> parseBrazilianNumber(const QString& text) {
    // Thousands groups must be exact: "1.234,5" matches but "12.34" does not, so a dot is never
    // read as a decimal point.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*[-+]?(\d{1,3}(\.\d{3})+|\d+)(,\d+)?\s*$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QString plain = text.trimmed();
    // Drops the group dots, then makes the comma the decimal point: "1.234,5" becomes "1234.5".
    plain.remove(u'.');
    plain.replace(u',', u'.');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

namespace {

// Read as a wall-clock time: a time the workstation's zone skips is still one a cell can hold.
std::optional<qint64> parseDate(const QString& text) {
    const QString t = text.trimmed();
    // The first ten characters hold the date. Whatever follows, once trimmed, is an optional time
    // with or without seconds; any other text rejects the operand.
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    const QString rest = t.mid(10).trimmed();
    QTime time(0, 0);
    if (!rest.isEmpty()) {
        time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(rest, QStringLiteral("HH:mm"));
        if (!time.isValid())
            return std::nullopt;
    }
    return wallClockKey(date, time);
}

template <typename T>
int compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

ColumnFilterMatcher::ColumnFilterMatcher(const ColumnFilter& filter, FieldType type)
    : filter_(filter), type_(type) {
    for (const auto& c : filter.conditions) {
        Prepared p;
        p.op = c.op;
        p.text = c.operand;
        // An operand that is no number in a numeric column keeps only its text, so its condition
        // compares as text.
        if (type == FieldType::Integer || type == FieldType::Float) {
            if (auto n = parseBrazilianNumber(c.operand)) {
                p.hasNumber = true;
                p.number = *n;
                needsValue_ = true;
            }
        } else if (type == FieldType::DateTime) {
            const std::optional<qint64> date = parseDate(c.operand);
            p.hasDate = date.has_value();
            p.date = date.value_or(0);
            needsValue_ = needsValue_ || p.hasDate;
        }
        using Op = ColumnFilter::Operator;
        // Text is needed for every operator except two groups. Blank and NotBlank only ask whether
        // the text is empty, and the six comparisons use a parsed number or date. Contains "12" on
        // a number column still reads the text.
        const bool byValue = p.hasNumber || p.hasDate;
        if (p.op != Op::Blank && p.op != Op::NotBlank &&
            !(byValue && p.op >= Op::Equal && p.op <= Op::GreaterOrEqual))
            needsText_ = true;
        prepared_.push_back(p);
    }
    // A value list compares the shown text itself, so the text is always needed.
    if (filter.values)
        needsText_ = true;
}

bool ColumnFilterMatcher::test(const Prepared& c, const QString& text, const Variant& value) const {
    using Op = ColumnFilter::Operator;
    const bool blank = text.isEmpty();
    switch (c.op) {
        case Op::Blank:
            return blank;
        case Op::NotBlank:
            return !blank;
        case Op::Contains:
            return text.contains(c.text, Qt::CaseInsensitive);
        case Op::NotContains:
            return !text.contains(c.text, Qt::CaseInsensitive);
        case Op::BeginsWith:
            return text.startsWith(c.text, Qt::CaseInsensitive);
        case Op::EndsWith:
            return text.endsWith(c.text, Qt::CaseInsensitive);
        default:
            break;
    }
    // Comparisons: numbers and dates by value, texts without regard to case; blanks compare only
    // as "different".
    int cmp = 0;
    // A blank cell equals only an empty operand and differs only from a non-empty one; every
    // ordering comparison fails on it.
    if (blank) {
        if (c.op == Op::Equal)
            return c.text.isEmpty();
        return c.op == Op::NotEqual && !c.text.isEmpty();
    } else if (c.hasNumber) {
        cmp = compare(value.toDouble(), c.number);
    } else if (c.hasDate) {
        const QDateTime v = value.toDateTime();
        cmp = compare(wallClockKey(v.date(), v.time()), c.date);
    } else {
        cmp = text.compare(c.text, Qt::CaseInsensitive);
    }
    switch (c.op) {
        case Op::Equal:
            return cmp == 0;
        case Op::NotEqual:
            return cmp != 0;
        case Op::Less:
            return cmp < 0;
        case Op::LessOrEqual:
            return cmp <= 0;
        case Op::Greater:
            return cmp > 0;
        case Op::GreaterOrEqual:
            return cmp >= 0;
        default:
            return false;
    }
}

bool ColumnFilterMatcher::matches(const QString& text, const Variant& value) const {
    // The value list comes first: a text missing from it fails the row whatever the conditions
    // say.
    if (filter_.values && !filter_.values->contains(text))
        return false;
    // With no conditions the value list alone decides; with no list either, every row passes.
    if (prepared_.empty())
        return true;
    if (filter_.allConditions) {
        for (const auto& c : prepared_) {
            if (!test(c, text, value))
                return false;
        }
        return true;
    }
    // OR: the first condition met passes the row; when none is met, the row fails.
    for (const auto& c : prepared_) {
        if (test(c, text, value))
            return true;
    }
    return false;
}

}  // namespace qe::ui
