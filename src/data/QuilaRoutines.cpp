/*
 * Helpers that run short statements on the shared database: look up a company's name, one value by
 * key, the current company and the server's date-time, and clear or fill the rows of
 * QUILA.CLAUSULA_IN under a key. Each database helper builds its own Query on dataBase(), binds
 * named parameters, then opens or executes it, so nothing is kept between calls. Values to store
 * are sorted by Variant kind into the NUMERO, DATA or CARACTER column and sent as server text for
 * the server to convert. SubstituirTexto is plain text replacement and touches no database.
 */
#include "data/QuilaRoutines.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"

namespace qe {

// A code of zero or below stands for every company and reads "<Todas>" without a query; an unknown
// code gives an empty string, otherwise the name in upper case.
QString NomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0) {
        return QStringLiteral("<Todas>");
    }
    Query q(dataBase());
    q.setSqlText(
        QStringLiteral("select RAZAO_SOCIAL NOME from QUILA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    // AtMostOne makes open throw RowCountError when more than one row matches the code.
    q.open(Rows::AtMostOne);
    if (q.isEmpty()) {
        return {};
    }
    return q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

Variant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                   const QString& condicao, const Variant& valorChave) {
    // Table, columns and condicao are pasted into the text as given; only the key value travels as
    // a parameter.
    QStringList sql{QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty()) {
        sql.append(QStringLiteral("AND (") + condicao + u')');
    }
    Query q(dataBase());
    q.setSql(sql);
    // ":1" in the text is a parameter whose name is "1".
    Param& key = q.paramByName(QStringLiteral("1"));
    const QString text = valorChave.toString();
    // The ERP's server reads an empty text as null, which matches no row; compared with a
    // numeric key column, '' would be a conversion error here instead.
    if (text.isEmpty()) {
        key.setNull(ParamType::Text);
    } else {
        key.setAsString(text);
    }
    q.open();
    if (q.isEmpty()) {
        return Variant::null();
    }
    // Only the first column of the first row is returned; no row gives Null.
    return q.field(0).value();
}

Variant EmpresaAtual() {
    Query q(dataBase());
    q.setSqlText(QStringLiteral("select quila.pkg_quila_get_empresa() EMPRESA from dual"));
    // ExactlyOne makes any other row count throw RowCountError, so the field below always has a
    // row to read.
    q.open(Rows::ExactlyOne);
    const Variant v = q.fieldByName(QStringLiteral("EMPRESA")).value();
    // A NULL company reads 0.
    return Variant::int32(v.isEmptyOrNull() ? 0 : v.toInt());
}

QDateTime DataHoraServidor() {
    Query q(dataBase());
    q.setSqlText(QStringLiteral("select quila.sysdate() \"Data\" from dual"));
    q.open(Rows::ExactlyOne);
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

void LimparClausulaIn(int chave) {
    Query q(dataBase());
    q.setSqlText(QStringLiteral("DELETE FROM QUILA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSql();
}

namespace {

// The column of CLAUSULA_IN that holds a value of this kind; the refusal for any other kind.
enum class ColunaClausula { Numero, Data, Caracter };

// Any kind not listed, such as a 64-bit integer, throws Error before any statement is sent.
ColunaClausula colunaDe(const Variant& valor) {
    switch (valor.kind()) {
        case Variant::Kind::Int16:
        case Variant::Kind::Int32:
        case Variant::Kind::Single:
        case Variant::Kind::Double:
        case Variant::Kind::Currency:
        case Variant::Kind::UInt8:
            return ColunaClausula::Numero;
        case Variant::Kind::DateTime:
            return ColunaClausula::Data;
        case Variant::Kind::Text:
            return ColunaClausula::Caracter;
        default:
            throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
}

// One element of a server array literal, quoted so that commas, braces and quotes stay data.
QString elementoArray(const QString& texto) {
    QString quoted = texto;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a"b becomes "a\"b".
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

}  // namespace

void GravarClausulaIn(int chave, const Variant& valor) {
    QString column;
    switch (colunaDe(valor)) {
        case ColunaClausula::Numero:
            column = QStringLiteral("NUMERO ) ");
            break;
        case ColunaClausula::Data:
            column = QStringLiteral("DATA )");
            break;
        case ColunaClausula::Caracter:
            column = QStringLiteral("CARACTER ) ");
            break;
    }
    Query q(dataBase());
    q.setSql({QStringLiteral("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , "), column,
              QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // Every kind is bound as text from toServerText, and the server converts it into the chosen
    // column's type.
    q.paramByName(QStringLiteral("DADOS")).setAsString(valor.toServerText());
    q.execSql();
}

void GravarClausulaInLista(int chave, const QList<Variant>& valores) {
    if (valores.isEmpty()) {
        return;
    }
    // Every kind is checked before the statement goes, so a refused list writes nothing.
    QStringList colunas;
    QStringList dados;
    colunas.reserve(valores.size());
    dados.reserve(valores.size());
    for (const Variant& valor : valores) {
        switch (colunaDe(valor)) {
            case ColunaClausula::Numero:
                colunas.append(QStringLiteral("N"));
                break;
            case ColunaClausula::Data:
                colunas.append(QStringLiteral("D"));
                break;
            case ColunaClausula::Caracter:
                colunas.append(QStringLiteral("C"));
                break;
        }
        // Letters and elements are appended together, so the two arrays keep the same length and
        // UNNEST pairs them by position.
        dados.append(elementoArray(valor.toServerText()));
    }
    // The texts travel as two bound arrays and the server converts each into its column, as the
    // one-value form does.
    Query q(dataBase());
    // UNNEST yields one row per value, and the CASEs leave NULL in the two columns whose letter
    // does not match: letters {N,C} with data {"5","x"} insert (chave, 5, NULL, NULL) and (chave,
    // NULL, NULL, 'x').
    q.setSql({QStringLiteral("INSERT INTO QUILA.CLAUSULA_IN ( CHAVE , NUMERO , DATA , CARACTER )"),
              QStringLiteral("SELECT :CHAVE ,"),
              QStringLiteral("       CAST(CASE WHEN K.COLUNA = 'N' THEN K.DADOS END AS NUMERIC) ,"),
              QStringLiteral("       CAST(CASE WHEN K.COLUNA = 'D' THEN K.DADOS END AS TIMESTAMP) ,"),
              QStringLiteral("       CASE WHEN K.COLUNA = 'C' THEN K.DADOS END"),
              QStringLiteral(
                  "  FROM UNNEST(CAST(:COLUNAS AS TEXT[]), CAST(:DADOS AS TEXT[])) K (COLUNA, DADOS)")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // The letters need no quoting, giving an array literal such as {N,D,C}.
    q.paramByName(QStringLiteral("COLUNAS")).setAsString(u'{' + colunas.join(u',') + u'}');
    q.paramByName(QStringLiteral("DADOS")).setAsString(u'{' + dados.join(u',') + u'}');
    q.execSql();
}

QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo) {
    // An empty antigo would match at every position, so the text comes back unchanged.
    if (antigo.isEmpty()) {
        return texto;
    }
    QString result;
    qsizetype from = 0;
    // Searching resumes after each match, so inserted text is never searched again: "aaa" with
    // "aa" replaced by "x" gives "xa".
    for (qsizetype at = texto.indexOf(antigo, from); at >= 0; at = texto.indexOf(antigo, from)) {
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

}  // namespace qe
