/*
 * Formats numbers by a display pattern. The pattern is split into sections at unquoted semicolons,
 * and the first section is parsed into prefix, digit counts, grouping and suffix. The value is
 * then rounded to that section's decimal count from its 15 significant digits. A zero or negative
 * result may switch to the third or second section and round again. Finally the digits are padded,
 * trailing decimal zeros are trimmed down to the minimum, and the result is grouped with dots and
 * joined with a decimal comma.
 */
#include "ui/NumberFormat.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <string>

namespace qe::ui {

namespace {

// One parsed section. minIntegerDigits counts the '0's before the point, minDecimals is the
// position of the last '0' after it, and maxDecimals counts every placeholder after it.
struct Section {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

// Quoted text stays in the section, quote marks included, for parseSection to read. An empty
// pattern gives one empty section.
QStringList splitSections(const QString& pattern) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // Only the quote sign that opened the quote closes it; the other sign inside counts as
            // text.
            quote = c == quote ? QChar() : quote;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// Literal text before the first placeholder or point becomes the prefix, literal text after the
// last becomes the suffix, and literals between placeholders are dropped. For example, "R$
// #,##0.00 un" gives prefix "R$ ", grouping, one required integer digit, two decimals and suffix "
// un".
Section parseSection(const QString& text) {
    Section section;
    bool seenDigit = false;
    bool inDecimals = false;
    QString pendingLiteral;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                pendingLiteral.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!seenDigit) {
                section.prefix = pendingLiteral;
            }
            pendingLiteral.clear();
            seenDigit = true;
            if (inDecimals) {
                ++section.maxDecimals;
                if (c == QLatin1Char('0')) {
                    // A '#' before a later '0' still counts as required: "0.#0" gives minDecimals
                    // 2.
                    section.minDecimals = section.maxDecimals;
                }
            } else if (c == QLatin1Char('0')) {
                ++section.minIntegerDigits;
            }
        } else if (c == QLatin1Char('.') && !inDecimals) {
            if (!seenDigit) {
                section.prefix = pendingLiteral;
                pendingLiteral.clear();
            }
            seenDigit = true;
            inDecimals = true;
        } else if (c == QLatin1Char(',')) {
            section.grouped = true;
        } else {
            pendingLiteral.append(c);
        }
    }
    if (seenDigit) {
        section.suffix = pendingLiteral;
    } else {
        // A section with no placeholders keeps all its text as prefix, and the number still
        // follows it.
        section.prefix = pendingLiteral;
    }
    return section;
}

// Decimal digits of |value| rounded half away from zero to `decimals` places, after reading the
// number to 15 significant digits (so 2.675 is 2.675, not 2.67499...).
void roundedDigits(double value, int decimals, std::string& integerPart, std::string& decimalPart) {
    char buffer[64];
    // %.14e gives one digit, a point and 14 more, which is 15 significant digits: 2.675 prints as
    // 2.67500000000000e+00.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string text(buffer);
    const auto e = text.find('e');
    // Drops the point, leaving the 15 digits "267500000000000".
    std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    // digits = mantissa, decimal point after (exponent + 1) digits.
    int pointAt = exponent + 1;
    if (pointAt <= 0) {
        // Values under 1 get leading zeros so the point can sit after the first digit: 0.05
        // (exponent -2) becomes "00500…" read as 0.0500.
        mantissa.insert(0, static_cast<size_t>(-pointAt + 1), '0');
        pointAt = 1;
    }
    // Pads with zeros so one digit past the kept ones always exists to decide the rounding.
    if (static_cast<int>(mantissa.size()) < pointAt + decimals + 1) {
        mantissa.append(static_cast<size_t>(pointAt + decimals + 1 - static_cast<int>(mantissa.size())), '0');
    }
    std::string kept = mantissa.substr(0, static_cast<size_t>(pointAt + decimals));
    // Only the first dropped digit decides. 2.675 to 2 places keeps "267", sees '5' and gives
    // "268".
    if (mantissa[static_cast<size_t>(pointAt + decimals)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) {
            kept[static_cast<size_t>(i)] = '0';
        }
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            // A carry through all nines adds a leading digit: 9.99 to one place becomes "100" with
            // the point one further right, that is 10,0.
            kept.insert(0, 1, '1');
            ++pointAt;
        }
    }
    integerPart = kept.substr(0, static_cast<size_t>(pointAt));
    decimalPart = kept.substr(static_cast<size_t>(pointAt));
    // Leading zeros are stripped, so a value under 1 has an empty integer part, and the pattern's
    // '0' count restores them.
    const auto firstSignificant = integerPart.find_first_not_of('0');
    integerPart =
        firstSignificant == std::string::npos ? std::string() : integerPart.substr(firstSignificant);
}

// Puts a dot before each block of three digits counted from the right: "1234567" gives 1.234.567.
QString group(const std::string& digits) {
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out.append(QLatin1Char('.'));
        }
        out.append(QLatin1Char(digits[static_cast<size_t>(i)]));
    }
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    // NaN and infinities skip the pattern and take Qt's own text.
    if (std::isnan(value) || std::isinf(value)) {
        return QString::number(value);
    }
    const QStringList sections = splitSections(pattern);
    Section section = parseSection(sections.first());
    std::string integerPart;
    std::string decimalPart;
    roundedDigits(value, section.maxDecimals, integerPart, decimalPart);
    // Zero is judged after rounding, so -0.004 with two decimals counts as zero and gets no minus
    // sign.
    const bool zero = integerPart.empty() && decimalPart.find_first_not_of('0') == std::string::npos;
    bool negative = value < 0 && !zero;
    // An empty third or second section falls back to the first.
    if (zero && sections.size() > 2 && !sections[2].isEmpty()) {
        section = parseSection(sections[2]);
        // Rounding 0 gives empty parts, which the padding below fills with the zero section's
        // required digits.
        roundedDigits(0, section.maxDecimals, integerPart, decimalPart);
    } else if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        // The negative pattern writes its own sign, if any.
        section = parseSection(sections[1]);
        roundedDigits(value, section.maxDecimals, integerPart, decimalPart);
        negative = false;
    }
    if (static_cast<int>(integerPart.size()) < section.minIntegerDigits) {
        integerPart.insert(0, static_cast<size_t>(section.minIntegerDigits) - integerPart.size(), '0');
    }
    // Trailing zeros beyond the minimum are dropped: with ",0.0#", 1.5 gives 1,5 and 1.25 gives
    // 1,25.
    while (static_cast<int>(decimalPart.size()) > section.minDecimals && decimalPart.back() == '0') {
        decimalPart.pop_back();
    }
    QString number = section.grouped ? group(integerPart) : QString::fromStdString(integerPart);
    if (!decimalPart.empty()) {
        number += QLatin1Char(',') + QString::fromStdString(decimalPart);
    }
    // The minus goes before the prefix: -5 with "R$ 0" gives "-R$ 5".
    return (negative ? QStringLiteral("-") : QString()) + section.prefix + number + section.suffix;
}

}  // namespace qe::ui
