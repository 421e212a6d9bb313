/*
 * Turns a paste, a scan or a .txt, .csv or .xlsx file into box codes. Text is split on separators
 * by codigosDoTexto. Tables go through linhasCsv or linhasXlsx into ragged rows of cells, and
 * codigosDaTabela then picks one column, by its header or else by position. An .xlsx is opened as
 * a zip with minizip, and its first sheet is found through the workbook and its relationships. Its
 * cells are then read with QXmlStreamReader against the shared strings. A file that cannot be read
 * surfaces as qe::Error with a message for the user.
 */
#include "quality/boxlist/BoxListParser.h"

#include "data/Errors.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace qe::quality {

namespace {

// Trims, then drops one pair of enclosing double quotes and turns doubled quotes inside into
// single ones, so "A""1" reads as A"1. A lone " is left as it is, since at least two characters
// are needed.
QString semAspas(QString codigo) {
    codigo = codigo.trimmed();
    if (codigo.size() >= 2 && codigo.startsWith(u'"') && codigo.endsWith(u'"')) {
        codigo =
            codigo.mid(1, codigo.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    }
    return codigo;
}

// Files written on Windows are often not UTF-8: those are read as Latin-1.
QString textoDoArquivo(const QString& caminho) {
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminho));
    }
    const QByteArray bytes = file.readAll();
    // A strict UTF-8 decode is tried first; any invalid sequence sends the whole file to Latin-1,
    // which maps every byte and cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError()) {
        texto = QString::fromLatin1(bytes);
    }
    // A leading byte order mark would otherwise stick to the first code.
    if (texto.startsWith(QChar(0xFEFF))) {
        texto.remove(0, 1);
    }
    return texto;
}

bool nomeiaCaixa(const QString& cabecalho) {
    // NFD splits letters from their combining marks, which are then removed and the rest lowered,
    // so "Número da Caixa" or "ETIQUETA" match; a header containing any of the words counts.
    const QString normal = cabecalho.normalized(QString::NormalizationForm_D)
                               .remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")))
                               .toLower();
    for (const char* palavra : {"caixa", "etiqueta", "box"}) {
        if (normal.contains(QLatin1String(palavra))) {
            return true;
        }
    }
    return false;
}

// One member of the workbook's zip, whole; nullopt when there is no such member.
std::optional<QByteArray> membro(unzFile zip, const char* nome) {
    if (unzLocateFile(zip, nome, 0) != UNZ_OK) {
        return std::nullopt;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return std::nullopt;
    }
    QByteArray dados;
    char buffer[65536];
    int lidos = 0;
    // Reads in 64 KiB chunks until unzReadCurrentFile returns 0 at the end, or a negative error
    // code.
    while ((lidos = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        dados.append(buffer, lidos);
    }
    // The member counts only when the loop ended on 0 rather than on an error and closing
    // succeeded; a partly read member is nullopt, like a missing one.
    const bool completo = unzCloseCurrentFile(zip) == UNZ_OK && lidos == 0;
    return completo ? std::optional<QByteArray>(dados) : std::nullopt;
}

// The text of every <t> inside the current element (a shared string or an inline one), leaving out
// phonetic runs.
QString textoRico(QXmlStreamReader& xml) {
    QString texto;
    const QStringView fim = xml.name();
    // The starting element's name, such as si or an inline cell's c, is kept as a QString so the
    // loop stops at that element's own end tag.
    const QString nomeFim = fim.toString();
    int fonetico = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") {
                ++fonetico;
            } else if (xml.name() == u"t" && fonetico == 0) {
                // readElementText consumes the </t>, so the end branch never sees it.
                texto += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") {
                --fonetico;
            } else if (xml.name() == nomeFim) {
                break;
            }
        }
    }
    return texto;
}

// The zero-based column of a cell reference ("C12" -> 2); -1 without letters.
int colunaDaReferencia(QStringView referencia) {
    int coluna = 0;
    int letras = 0;
    for (QChar c : referencia) {
        if (!c.isLetter()) {
            break;
        }
        // Base 26 with A=1: "AB7" gives 1*26+2 = 28, returned as 27; reading stops at the first
        // digit.
        coluna = coluna * 26 + (c.toUpper().unicode() - u'A' + 1);
        ++letras;
    }
    return letras == 0 ? -1 : coluna - 1;
}

// A number cell as a user reads it: a whole number without decimals or exponent (box numbers are
// often typed as numbers).
QString numeroComoTexto(const QString& valor) {
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    // "1.2345E+5" reads as 123450 and "42.0" as 42. "12.5", text that is not a number and
    // magnitudes of 1e15 and over keep their stored form; the bound keeps the cast within qint64.
    if (ok && std::isfinite(numero) && std::floor(numero) == numero && std::fabs(numero) < 1e15) {
        return QString::number(qint64(numero));
    }
    return valor;
}

// Marked noreturn so callers need no return after it.
[[noreturn]] void planilhaIlegivel(const QString& caminho) {
    throw Error(
        QStringLiteral("Não foi possível ler a planilha \"%1\". Verifique se é um arquivo .xlsx válido.")
            .arg(caminho));
}

}  // namespace

QStringList BoxListParser::codigosDoTexto(const QString& texto) {
    // Quotes are stripped per piece after splitting: a; "b" followed by blank lines gives a and b,
    // and pieces blank after trimming are dropped too.
    static const QRegularExpression separadores(QStringLiteral("[\\r\\n\\t,;]"));
    QStringList codigos;
    for (const QString& parte : texto.split(separadores, Qt::SkipEmptyParts)) {
        const QString codigo = semAspas(parte);
        if (!codigo.isEmpty()) {
            codigos.append(codigo);
        }
    }
    return codigos;
}

QStringList BoxListParser::codigosDoArquivo(const QString& caminho) {
    // The suffix is compared in lower case, so Lista.CSV reads as CSV; a .txt has no columns and
    // skips codigosDaTabela.
    const QString extensao = QFileInfo(caminho).suffix().toLower();
    if (extensao == u"txt") {
        return codigosDoTexto(textoDoArquivo(caminho));
    }
    if (extensao == u"csv") {
        return codigosDaTabela(linhasCsv(textoDoArquivo(caminho)));
    }
    if (extensao == u"xlsx") {
        return codigosDaTabela(linhasXlsx(caminho));
    }
    throw Error(QStringLiteral("Tipo de arquivo não suportado: \"%1\". Use um arquivo .txt, .csv ou .xlsx.")
                    .arg(QFileInfo(caminho).fileName()));
}

QStringList BoxListParser::codigosDaTabela(const QList<QStringList>& linhas) {
    // Leading rows with only blank cells are skipped; a table with nothing left gives no codes.
    qsizetype primeira = 0;
    while (primeira < linhas.size() &&
           std::all_of(linhas[primeira].begin(), linhas[primeira].end(),
                       [](const QString& celula) { return celula.trimmed().isEmpty(); })) {
        ++primeira;
    }
    if (primeira == linhas.size()) {
        return {};
    }
    qsizetype coluna = -1;
    const QStringList& cabecalho = linhas[primeira];
    for (qsizetype c = 0; c < cabecalho.size() && coluna < 0; ++c) {
        if (nomeiaCaixa(cabecalho[c])) {
            coluna = c;
        }
    }
    qsizetype inicio = primeira + 1;
    // Without a box header, the first non-blank row is data too. The column is then the leftmost
    // one holding anything in any row: rows ["", "123"] and ["", "456"] give column 1.
    if (coluna < 0) {
        inicio = primeira;
        for (const QStringList& linha : linhas) {
            for (qsizetype c = 0; c < linha.size(); ++c) {
                if (!linha[c].trimmed().isEmpty() && (coluna < 0 || c < coluna)) {
                    coluna = c;
                }
            }
        }
    }
    QStringList codigos;
    for (qsizetype r = inicio; r < linhas.size(); ++r) {
        // value() gives an empty string for a short row, so rows missing the column are skipped
        // like blank cells.
        const QString codigo = semAspas(linhas[r].value(coluna));
        if (!codigo.isEmpty()) {
            codigos.append(codigo);
        }
    }
    return codigos;
}

QList<QStringList> BoxListParser::linhasCsv(const QString& texto) {
    // The separator comes from the first line alone: ';' if present, else ',' if present, else a
    // tab, so a first line "a,b;c" splits on ';'.
    const QString primeiraLinha = texto.section(u'\n', 0, 0);
    QChar separador = u';';
    if (!primeiraLinha.contains(u';')) {
        separador = primeiraLinha.contains(u',') ? u',' : u'\t';
    }
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool entreAspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreAspas) {
            // Inside quotes, a doubled quote is one literal quote, and separators and line breaks
            // are kept as text.
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"') {
                entreAspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            entreAspas = true;
        } else if (c == separador) {
            linha.append(campo);
            campo.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CRLF is taken as one break, and a lone CR or LF also ends the row; an empty line
            // gives a row with one empty field.
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
                ++i;
            }
            linha.append(campo);
            campo.clear();
            linhas.append(linha);
            linha.clear();
        } else {
            campo += c;
        }
    }
    // A last row without a trailing break is kept, and text ending in a break adds no empty row.
    if (!campo.isEmpty() || !linha.isEmpty()) {
        linha.append(campo);
        linhas.append(linha);
    }
    return linhas;
}

QList<QStringList> BoxListParser::linhasXlsx(const QString& caminho) {
    const QByteArray nativo = QFile::encodeName(caminho);
    // The unique_ptr closes the zip with unzClose on every exit, including the throws from
    // planilhaIlegivel.
    const std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(nativo.constData()), unzClose);
    if (!zip) {
        planilhaIlegivel(caminho);
    }

    // The first sheet of the workbook, through the workbook's relationships.
    const std::optional<QByteArray> workbook = membro(zip.get(), "xl/workbook.xml");
    const std::optional<QByteArray> relacoes = membro(zip.get(), "xl/_rels/workbook.xml.rels");
    if (!workbook || !relacoes) {
        planilhaIlegivel(caminho);
    }
    QString idPlanilha;
    // The first <sheet> carrying an attribute with local name id (r:id) gives the relationship to
    // follow.
    for (QXmlStreamReader xml(*workbook); !xml.atEnd() && idPlanilha.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == u"id") {
                    idPlanilha = a.value().toString();
                }
            }
        }
    }
    QString alvo;
    for (QXmlStreamReader xml(*relacoes); !xml.atEnd() && alvo.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
            xml.attributes().value(QStringLiteral("Id")) == idPlanilha) {
            alvo = xml.attributes().value(QStringLiteral("Target")).toString();
        }
    }
    if (alvo.isEmpty()) {
        planilhaIlegivel(caminho);
    }
    // Targets are relative to xl/ unless they start with '/': worksheets/sheet1.xml becomes
    // xl/worksheets/sheet1.xml.
    const QString membroPlanilha = alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
    const std::optional<QByteArray> planilha = membro(zip.get(), membroPlanilha.toUtf8().constData());
    if (!planilha) {
        planilhaIlegivel(caminho);
    }

    QStringList compartilhados;
    // Shared strings are optional, and each <si> takes the next index, so a cell of type s with
    // value 3 reads the fourth.
    if (const std::optional<QByteArray> textos = membro(zip.get(), "xl/sharedStrings.xml")) {
        QXmlStreamReader xml(*textos);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
                compartilhados.append(textoRico(xml));
            }
        }
        if (xml.hasError()) {
            planilhaIlegivel(caminho);
        }
    }

    QList<QStringList> linhas;
    QXmlStreamReader xml(*planilha);
    // Stays -1 until the first <row>, so cells met before any row are ignored.
    qsizetype linhaAtual = -1;
    int proximaColuna = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"row") {
            bool ok = false;
            const qsizetype numero = xml.attributes().value(QStringLiteral("r")).toLongLong(&ok);
            // r is one-based, so r="5" puts the row at index 4. A missing r, or one that would not
            // move forward, takes the next index, so rows only advance.
            linhaAtual = ok && numero > linhaAtual ? numero - 1 : linhaAtual + 1;
            proximaColuna = 0;
            continue;
        }
        if (xml.name() != u"c" || linhaAtual < 0) {
            continue;
        }
        const QXmlStreamAttributes atributos = xml.attributes();
        // A cell without a usable reference takes the column after the previous cell of its row.
        int coluna = colunaDaReferencia(atributos.value(QStringLiteral("r")));
        if (coluna < 0) {
            coluna = proximaColuna;
        }
        proximaColuna = coluna + 1;
        const QString tipo = atributos.value(QStringLiteral("t")).toString();
        QString valor;
        if (tipo == u"inlineStr") {
            valor = textoRico(xml);
        } else {
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == u"c")) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"v") {
                    valor = xml.readElementText();
                }
            }
            // A shared-string index out of range gives an empty cell through value(). An empty
            // type or n is a number, and other types keep their stored text.
            if (tipo == u"s") {
                bool ok = false;
                const int indice = valor.toInt(&ok);
                valor = ok ? compartilhados.value(indice) : QString();
            } else if (tipo.isEmpty() || tipo == u"n") {
                valor = numeroComoTexto(valor);
            }
        }
        // Rows and cells are padded with empty entries up to the position read, so gaps in the
        // sheet show as blank cells.
        while (linhas.size() <= linhaAtual) {
            linhas.append(QStringList());
        }
        QStringList& linha = linhas[linhaAtual];
        while (linha.size() <= coluna) {
            linha.append(QString());
        }
        linha[coluna] = valor;
    }
    if (xml.hasError()) {
        planilhaIlegivel(caminho);
    }
    return linhas;
}

}  // namespace qe::quality
