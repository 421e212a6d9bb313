#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace qe::ui {

// The grid's own texts (prompts, menus, filter texts), Portuguese unless a translation is active.
//
// Translation file ("traducaodevexpress.ini", UTF-8): one section per language, in file order
// (that order is the language list, counted from 0); in each, lines "Key=Text" with the keys of
// keyName(). A key a language lacks keeps its built-in text. Example:
//
//     [Português]
//     GroupByPrompt=Arraste o cabeçalho de uma coluna aqui para agrupar por essa coluna
//     [Español]
//     GroupByPrompt=Arrastre un encabezado de columna aquí para agrupar por esa columna
class GridLocalizer : public QObject {
    Q_OBJECT
public:
    enum class Text {
        GroupByPrompt,
        SortAscending,
        SortDescending,
        ClearSorting,
        GroupByColumn,
        RemoveGrouping,
        ShowGroupPanel,
        ExpandAll,
        CollapseAll,
        HideColumn,
        ColumnChooser,
        ColumnChooserTitle,
        BestFit,
        BestFitAll,
        Copy,
        FilterAll,
        FilterCustom,
        FilterBlanks,
        FilterNonBlanks,
        FilterClear,
        FilterOk,
        FilterCancel,
        FilterBarPrefix,
        CustomFilterTitle,
        CustomFilterPrompt,
        And,
        Or,
        OpEqual,
        OpNotEqual,
        OpLess,
        OpLessOrEqual,
        OpGreater,
        OpGreaterOrEqual,
        OpContains,
        OpNotContains,
        OpBeginsWith,
        OpEndsWith,
        OpBlank,
        OpNotBlank,
        RestoreLayout,
        Count_  // not a text
    };

    // The one localizer the grids read.
    static GridLocalizer& instance();

    static QString keyName(Text text);
    static QString builtIn(Text text);

    // Reads a translation file; false (nothing changed) when it cannot be read.
    bool loadFile(const QString& path);
    QStringList languages() const;
    // Chooses a language of the file's list; out of range keeps the built-in texts.
    void selectLanguage(int index);
    int language() const { return language_; }
    void setActive(bool active);
    bool isActive() const { return active_; }

    QString text(Text text) const;

signals:
    void changed();

private:
    std::vector<std::pair<QString, std::map<QString, QString>>> languages_;
    int language_ = -1;
    bool active_ = false;
};

inline QString gridText(GridLocalizer::Text text) {
    return GridLocalizer::instance().text(text);
}

}  // namespace qe::ui
