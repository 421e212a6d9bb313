/*
 * Installs Qt's Brazilian Portuguese catalogue into the running application unless Qt's own texts
 * are already translated, and takes it out again on remove or on destruction. The installed flag
 * makes both calls safe to repeat.
 */
#include "host/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qe::host {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    remove();
}

// Any installed translator that changes either source text counts as the host's own, so the module
// leaves the host's translation in place.
bool QtTranslations::qtTextsTranslated() {
    // Texts that every Qt translation carries: the standard buttons and the file dialog.
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel") ||
           QCoreApplication::translate("QFileDialog", "Save As") != QLatin1String("Save As");
}

bool QtTranslations::install() {
    if (installed_) {
        return true;
    }
    // Without a core application there is nothing to install into, so install reports false.
    if (!QCoreApplication::instance() || qtTextsTranslated()) {
        return false;
    }
    // The translator is kept only after it both loads and is installed; on either failure it is
    // dropped here and installed_ stays false.
    auto translator = std::make_unique<QTranslator>();
    // qt_pt_BR gathers qtbase_pt_BR and the other modules' catalogues.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    translator_ = std::move(translator);
    installed_ = true;
    return true;
}

void QtTranslations::remove() {
    // Once the application is gone, only the translator object is freed.
    if (installed_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(translator_.get());
    }
    translator_.reset();
    installed_ = false;
}

}  // namespace qe::host
