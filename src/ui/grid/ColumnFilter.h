#pragma once

#include "data/Query.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace qe::ui {

// A spreadsheet-style filter of one grid column: a list of accepted values (the texts as shown, ""
// standing for blank cells) and/or custom conditions; a row passes when it meets both parts.
struct ColumnFilter {
    enum class Operator {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Contains,
        NotContains,
        BeginsWith,
        EndsWith,
        Blank,
        NotBlank,
    };
    struct Condition {
        Operator op = Operator::Equal;
        // Typed as the user reads values: "1.234,5" for numbers, "dd/mm/yyyy [hh:mm:ss]" for dates.
        QString operand;
    };

    std::optional<QSet<QString>> values;
    std::vector<Condition> conditions;
    bool allConditions = true;  // "E" when true, "Ou" when false

    bool isActive() const { return values.has_value() || !conditions.empty(); }

    static ColumnFilter valueList(const QSet<QString>& accepted);
    static ColumnFilter condition(Operator op, const QString& operand);
};

// Checks cells of one column against a filter; operands are parsed once for the column's type.
class ColumnFilterMatcher {
public:
    ColumnFilterMatcher(const ColumnFilter& filter, FieldType type);
    // text: the cell as shown; value: its typed value (consulted for numbers and dates).
    bool matches(const QString& text, const Variant& value) const;
    // Whether matches() reads the typed value at all (saves building it).
    bool needsValue() const { return needsValue_; }
    // Whether matches() reads the text beyond whether it is blank (saves formatting it).
    bool needsText() const { return needsText_; }

private:
    struct Prepared {
        ColumnFilter::Operator op = ColumnFilter::Operator::Equal;
        QString text;
        bool hasNumber = false;
        double number = 0;
        bool hasDate = false;
        qint64 date = 0;  // wall-clock milliseconds from Julian day 0
    };
    bool test(const Prepared& c, const QString& text, const Variant& value) const;

    ColumnFilter filter_;
    FieldType type_;
    std::vector<Prepared> prepared_;
    bool needsValue_ = false;
    bool needsText_ = false;
};

// Reads a number as typed in Brazil ("1.234,5", "-3", "2,25"); nullopt when it is none.
std::optional<double> parseBrazilianNumber(const QString& text);

}  // namespace qe::ui
