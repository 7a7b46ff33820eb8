/*
 * Writes the free-table state into a Q_master_table header row and holds that row for the rest of
 * a transaction. resetTableHeader builds its SET list from freeTableHeader(). holdTableHeader
 * chooses its statement by backend. In both, `held` chooses Db::write over Db::exec.
 */
#include "data/table_header.h"

#include "data/db.h"

namespace ostrima {

Row freeTableHeader()
{
    // Text columns get an empty string, while hesapzaman gets a null QVariant.
    const QString empty = QStringLiteral("");
    Row row = {{QStringLiteral("RNK"), QStringLiteral("0")},
               {QStringLiteral("waiter"), empty},
               {QStringLiteral("waipwd"), empty},
               {QStringLiteral("gelissaat"), empty},
               {QStringLiteral("HESADI"), empty},
               {QStringLiteral("adisyaz"), false},
               {QStringLiteral("ILAVESIP"), false},
               {QStringLiteral("ma_baslik"), false},
               {QStringLiteral("hesapterm"), empty},
               {QStringLiteral("hesapzaman"), QVariant()}};
    // Each amount is the double 0.0, not an integer.
    for (const char* amount : {"pax", "kuv_tut", "harici_kuv_tut", "total", "subtotal", "payfor",
                               "Adsno", "servpercent", "servtotal", "manser", "indpercent",
                               "indtotal", "manindyuz", "on_odeme"})
        row.emplace_back(QString::fromLatin1(amount), 0.0);
    return row;
}

void resetTableHeader(Db& db, const Params& key, bool held)
{
    Params p = key;
    QString set;
    for (const auto& [column, value] : freeTableHeader()) {
        // RNK is not part of the SET list, so the row keeps its rank.
        if (column == QLatin1String("RNK"))
            continue;
        if (!set.isEmpty())
            set += QStringLiteral(", ");
        // Example: "pax = :c_pax". The c_ prefix keeps these parameters apart from the key's :h
        // and :m, which the WHERE clause uses.
        set += column + QStringLiteral(" = :c_") + column;
        p.emplace_back(QStringLiteral("c_") + column, value);
    }
    const QString sql = QStringLiteral("UPDATE Q_master_table SET ") + set
                        + QStringLiteral(" WHERE hall_name = :h AND Masa = :m");
    if (held)
        db.write(sql, p);
    else
        db.exec(sql, p);
}

void holdTableHeader(Db& db, const Params& key, bool held)
{
    // The SQLite branch sets total to itself, so the row's values do not change.
    const QString sql =
        db.backend() == Backend::PostgreSQL
            ? QStringLiteral("SELECT 1 FROM Q_master_table WHERE hall_name = :h AND Masa = :m "
                             "FOR NO KEY UPDATE")
            : QStringLiteral("UPDATE Q_master_table SET total = total "
                             "WHERE hall_name = :h AND Masa = :m");
    if (held)
        db.write(sql, key);
    else
        db.exec(sql, key);
}

} // namespace ostrima
