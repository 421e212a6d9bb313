/*
 * Runs one query over the session rows whose NAME begins with "*BDE*", builds each line from that
 * row's NAME and C_VALUE columns, then reuses the same query to delete those rows before returning
 * the lines.
 */
#include "data/SessionParameters.h"

#include "data/Database.h"
#include "data/Query.h"

namespace qe {

QStringList LerParametrosSessao() {
    const QString marker = QStringLiteral("*BDE*");
    QStringList lines;
    Query q(dataBase());
    q.setSqlText(
        QStringLiteral("select * from quila.quila_session where name like '*BDE*%' order by n_value"));
    q.open();
    const int name = q.fieldIndex(QStringLiteral("NAME"));
    const int value = q.fieldIndex(QStringLiteral("C_VALUE"));
    for (int row = 0; row < q.recordCount(); ++row) {
        QString lineName = q.text(row, name);
        // QString::remove drops every occurrence of the marker, not only the leading one.
        lineName.remove(marker);
        lines.append(lineName + u'=' + q.text(row, value));
    }
    q.close();
    q.setSqlText(QStringLiteral("delete from quila.quila_session where name like '*BDE*%'"));
    q.execSql();
    return lines;
}

}  // namespace qe
