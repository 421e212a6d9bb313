#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qe::quality {

// Turns what a user gives as a list of boxes into codes, in the order given: a paste or a scan, a
// .txt, .csv or .xlsx file. Codes are trimmed and blank ones left out; nothing else is dropped, so
// a repeated or malformed code reaches the list and is shown there.
class BoxListParser {
public:
    // A paste, a scan or a .txt file: codes separated by line breaks, tabs, commas or semicolons;
    // double quotes around a code are removed.
    static QStringList codigosDoTexto(const QString& texto);

    // Reads a file by its extension (.txt, .csv, .xlsx). Throws qe::Error with the user's text
    // when the file cannot be read or has another extension.
    static QStringList codigosDoArquivo(const QString& caminho);

    // The codes of a table (a .csv file or the first sheet of a workbook): the column whose header
    // (the first non-empty row) names a box ("caixa", "etiqueta", "box", in any case and with or
    // without accents), without that header; otherwise the first column that holds anything, every
    // row. Rows may be ragged.
    static QStringList codigosDaTabela(const QList<QStringList>& linhas);

    // The rows of a CSV text: fields separated by ';', ',' or a tab (whichever the first line holds,
    // in that order), double-quoted fields may hold separators and doubled quotes.
    static QList<QStringList> linhasCsv(const QString& texto);

    // The rows of the first sheet of an .xlsx workbook, cells as the sheet shows them (shared and
    // inline texts, whole numbers without a decimal part). Throws qe::Error when it cannot be read.
    static QList<QStringList> linhasXlsx(const QString& caminho);
};

}  // namespace qe::quality
