#pragma once

#include <memory>

class QTranslator;

namespace qe::host {

// Qt's own texts (file dialog, message box buttons, key names) in Brazilian Portuguese while the
// module is loaded. A host that already translates Qt's texts keeps its own translation.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs the translation unless the host has one of its own or it is already installed;
    // true when the module's translation is installed afterwards.
    bool install();
    // Takes the module's translation out of the application again.
    void remove();
    bool installed() const { return installed_; }

    // Whether the application already translates Qt's own texts.
    static bool qtTextsTranslated();

private:
    std::unique_ptr<QTranslator> translator_;
    bool installed_ = false;
};

}  // namespace qe::host
