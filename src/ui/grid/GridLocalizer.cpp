/*
 * Holds the grid's built-in Portuguese texts in a table indexed by GridLocalizer::Text, and can
 * replace them with texts from a translation file of language sections. loadFile parses the whole
 * file before touching any state, selectLanguage and setActive choose what text() returns, and
 * each of the three emits changed() so grids can re-read their texts. text() uses a translation
 * only when the localizer is active, a language is selected and that language has the key;
 * otherwise it returns the built-in text.
 */
#include "ui/grid/GridLocalizer.h"

#include <QFile>
#include <QTextStream>

namespace qe::ui {

namespace {

struct Entry {
    const char* key;
    const char* text;
};

// In the order of GridLocalizer::Text.
const Entry kEntries[] = {
    {"GroupByPrompt", "Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna"},
    {"SortAscending", "Ordenar crescente"},
    {"SortDescending", "Ordenar decrescente"},
    {"ClearSorting", "Remover ordenação"},
    {"GroupByColumn", "Agrupar por esta coluna"},
    {"RemoveGrouping", "Desagrupar"},
    {"ShowGroupPanel", "Painel de agrupamento"},
    {"ExpandAll", "Expandir tudo"},
    {"CollapseAll", "Recolher tudo"},
    {"HideColumn", "Ocultar esta coluna"},
    {"ColumnChooser", "Seletor de colunas"},
    {"ColumnChooserTitle", "Personalizar colunas"},
    {"BestFit", "Ajustar largura"},
    {"BestFitAll", "Ajustar largura de todas as colunas"},
    {"Copy", "Copiar"},
    {"FilterAll", "(Todos)"},
    {"FilterCustom", "(Personalizado...)"},
    {"FilterBlanks", "(Vazios)"},
    {"FilterNonBlanks", "(Não vazios)"},
    {"FilterClear", "Limpar filtro"},
    {"FilterOk", "OK"},
    {"FilterCancel", "Cancelar"},
    {"FilterBarPrefix", "Filtro:"},
    {"CustomFilterTitle", "Filtro personalizado"},
    {"CustomFilterPrompt", "Mostrar linhas onde:"},
    {"And", "E"},
    {"Or", "Ou"},
    {"OpEqual", "é igual a"},
    {"OpNotEqual", "é diferente de"},
    {"OpLess", "é menor que"},
    {"OpLessOrEqual", "é menor ou igual a"},
    {"OpGreater", "é maior que"},
    {"OpGreaterOrEqual", "é maior ou igual a"},
    {"OpContains", "contém"},
    {"OpNotContains", "não contém"},
    {"OpBeginsWith", "começa com"},
    {"OpEndsWith", "termina com"},
    {"OpBlank", "está vazio"},
    {"OpNotBlank", "não está vazio"},
    {"RestoreLayout", "Restaurar grade padrão"},
};
// Only the count is checked here, so an entry placed out of order would still compile and would
// pair a key with the wrong text.
static_assert(std::size(kEntries) == size_t(GridLocalizer::Text::Count_));

}  // namespace

GridLocalizer& GridLocalizer::instance() {
    static GridLocalizer localizer;
    return localizer;
}

QString GridLocalizer::keyName(Text text) {
    // The key is the name used on the left of "Key=Text" lines in a translation file, so
    // keyName(Text::Copy) gives "Copy".
    return QString::fromLatin1(kEntries[size_t(text)].key);
}

QString GridLocalizer::builtIn(Text text) {
    return QString::fromUtf8(kEntries[size_t(text)].text);
}

// A file that cannot be opened returns false before anything is cleared. A file that opens, even
// an empty one, replaces the whole language list.
bool GridLocalizer::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    decltype(languages_) parsed;
    while (!in.atEnd()) {
        // Lines are trimmed at both ends, so indented sections and keys still match. Blank lines
        // and lines starting with ';' or '#' are skipped as comments.
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A section line opens a new language even if the name repeats, so a repeated section
            // becomes a second list entry and is not merged with the first.
            parsed.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=', lines starting with '=', and key lines before the first section are
        // dropped. When a key repeats within a section, the later line wins.
        if (eq <= 0 || parsed.empty())
            continue;
        // "\n" in a text stands for a line break.
        QString value = line.mid(eq + 1);
        value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        parsed.back().second[line.left(eq).trimmed()] = value;
    }
    languages_ = std::move(parsed);
    // A selected language that still exists in the new file stays selected by index. An index past
    // the new list falls back to the built-in texts.
    if (language_ >= int(languages_.size()))
        language_ = -1;
    emit changed();
    return true;
}

QStringList GridLocalizer::languages() const {
    QStringList names;
    for (const auto& l : languages_)
        names << l.first;
    return names;
}

void GridLocalizer::selectLanguage(int index) {
    language_ = index >= 0 && index < int(languages_.size()) ? index : -1;
    emit changed();
}

void GridLocalizer::setActive(bool active) {
    active_ = active;
    emit changed();
}

QString GridLocalizer::text(Text text) const {
    if (active_ && language_ >= 0) {
        const auto& texts = languages_[size_t(language_)].second;
        auto it = texts.find(keyName(text));
        if (it != texts.end())
            return it->second;
    }
    return builtIn(text);
}

}  // namespace qe::ui
