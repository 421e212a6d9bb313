#pragma once

#include <QString>
#include <QStringList>

namespace qe::host {

// The module's language setting: a fixed list of languages, numbered from 1, and the active one.
// The screens' texts are Portuguese whatever language is active.
class LanguageDispatcher {
public:
    LanguageDispatcher();

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // A number outside the list makes the first language active.
    void setActiveLanguage(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

}  // namespace qe::host
