/*
 * Turns a list of column and value pairs into one parameterised INSERT and sends it through Db, as
 * a plain write or as an insert that returns the new row's key.
 */
#include "data/row_writer.h"

#include <QStringList>

namespace ostrima {

qint64 insertRow(Db& db, const QString& table, const Row& row, const QString& keyColumn)
{
    QStringList columns;
    QStringList placeholders;
    Params params;
    params.reserve(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        columns << row[i].first;
        // Placeholders are named by position: a row of columns a and b gives INSERT INTO t (a,b)
        // VALUES (:p0,:p1), with p0 and p1 bound to the two values.
        const QString p = QStringLiteral("p%1").arg(i);
        placeholders << QLatin1Char(':') + p;
        params.emplace_back(p, row[i].second);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1Char(',')),
                                 placeholders.join(QLatin1Char(',')));
    if (keyColumn.isEmpty()) {
        db.write(sql, params);
        return 0;
    }
    return db.insert(sql, params, keyColumn);
}

} // namespace ostrima
