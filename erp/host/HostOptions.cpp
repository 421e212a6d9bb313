/*
 * Turns the host's command line into HostOptions. It declares each option with its default, parses
 * the arguments and rejects positional arguments and values that are not whole numbers. It then
 * copies the results into the options. A parse error fills error and returns false, while --help
 * prints the usage and ends the program. A screenshot run is forced to a single opening.
 */
#include "HostOptions.h"

#include <QCommandLineParser>

bool HostOptions::parse(const QStringList& arguments, HostOptions& options, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in for the ERP's main program: connects, writes the session rows, loads the "
                       "quality-control module and opens it."));
    parser.addHelpOption();
    const QCommandLineOption conninfo(
        QStringList{QStringLiteral("d"), QStringLiteral("conninfo")},
        QStringLiteral("libpq connection parameters (default: PG* environment)."),
        QStringLiteral("conninfo"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Language: 1 Portuguese, 2 Spanish, 3 English (default 1)."), QStringLiteral("n"),
        QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Default company (default 1)."), QStringLiteral("code"),
                                     QStringLiteral("1"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Open the module modeless (default: modal)."));
    const QCommandLineOption times(QStringLiteral("times"),
                                   QStringLiteral("How often to open the module (default 1)."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("The module to load (default: beside this program)."),
                                     QStringLiteral("path"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"), QStringLiteral("Open the module once, save a PNG of its window, exit."),
        QStringLiteral("file"));
    parser.addOptions({conninfo, language, company, modeless, times, library, screenshot});
    // parse() rather than process(): errors come back as text for the caller to report instead of
    // ending the program here.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // showHelp ends the process with the given exit code, so it does not return.
        parser.showHelp(0);
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return false;
    }
    bool ok = true;
    bool all = true;
    options.conninfo = parser.value(conninfo);
    // ok is overwritten by each conversion, so each result is folded into all before the next one.
    options.language = parser.value(language).toInt(&ok);
    all = all && ok;
    options.company = parser.value(company).toInt(&ok);
    all = all && ok;
    options.times = parser.value(times).toInt(&ok);
    // --times 0 or a negative value counts as an error, as does text that is not a number.
    all = all && ok && options.times >= 1;
    if (!all) {
        error = QStringLiteral("--language, --company and --times take whole numbers (--times at least 1)");
        return false;
    }
    options.modal = !parser.isSet(modeless);
    options.library = parser.value(library);
    options.screenshot = parser.value(screenshot);
    if (!options.screenshot.isEmpty()) {
        // A screenshot takes one window, so any --times value is overridden.
        options.times = 1;
    }
    return true;
}
