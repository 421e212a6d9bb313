/*
 * Loads named query texts from the Qt resources, fills their {NAME} placeholders and refuses to
 * hand out a text with any still open. The constructor reads the file; number and operationKind
 * turn their value into a literal and pass it to fill; text and lines check openPlaceholders
 * before returning anything.
 */
#include "quality/sql/SqlText.h"

#include "data/Errors.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

// Resources of a static library are registered by hand: nothing else references them.
static void initQualitySqlResources() {
    Q_INIT_RESOURCE(quality_sql);
}

namespace qe::quality {

namespace {

const QRegularExpression& placeholderPattern() {
    // Only capital letters and underscores form a name, so "{abc}" is not seen as a placeholder.
    static const QRegularExpression pattern(QStringLiteral("\\{([A-Z_]+)\\}"));
    return pattern;
}

}  // namespace

SqlText::SqlText(const QString& name) : name_(name) {
    // Registration runs on every construction, before QFile opens the ":/" path that needs it.
    initQualitySqlResources();
    QFile file(QStringLiteral(":/quality/sql/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::logic_error("missing query text " + name.toStdString());
    }
    text_ = QString::fromUtf8(file.readAll());
    // Trailing newlines are chopped so that lines() has no empty last entry: "a\nb\n\n" gives
    // ["a", "b"].
    while (text_.endsWith(QLatin1Char('\n'))) {
        text_.chop(1);
    }
}

SqlText& SqlText::number(const QString& placeholder, qint64 value) {
    // A negative number in parentheses: after a minus sign it would otherwise open a comment.
    return fill(placeholder, value < 0 ? QStringLiteral("(%1)").arg(value) : QString::number(value));
}

SqlText& SqlText::operationKind(const QString& placeholder, QChar kind) {
    if (kind != QLatin1Char('B') && kind != QLatin1Char('D')) {
        throw Error(QStringLiteral("Tipo de operação inválido: %1").arg(kind));
    }
    return fill(placeholder, QStringLiteral("'%1'").arg(kind));
}

SqlText& SqlText::fill(const QString& placeholder, const QString& literal) {
    const QString marker = QLatin1Char('{') + placeholder + QLatin1Char('}');
    if (!text_.contains(marker)) {
        throw std::logic_error("query text " + name_.toStdString() + " has no placeholder " +
                               placeholder.toStdString());
    }
    // Every occurrence of the marker is replaced, not just the first.
    text_.replace(marker, literal);
    return *this;
}

QStringList SqlText::openPlaceholders() const {
    QStringList names;
    // Each name is kept once: "{A} {B} {A}" gives [A, B].
    for (const auto& match : placeholderPattern().globalMatch(text_)) {
        if (!names.contains(match.captured(1))) {
            names << match.captured(1);
        }
    }
    return names;
}

QString SqlText::text() const {
    const QStringList open = openPlaceholders();
    if (!open.isEmpty()) {
        throw Error(QStringLiteral("O texto %1 ainda tem o marcador {%2}.").arg(name_, open.first()));
    }
    return text_;
}

QStringList SqlText::lines() const {
    return text().split(QLatin1Char('\n'));
}

QStringList sqlText(const QString& name) {
    return SqlText(name).lines();
}

}  // namespace qe::quality
