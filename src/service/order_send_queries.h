#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "printing/order_tickets.h"
#include "service/order_send.h"

namespace ostrima {

class Db;

// The statements of sending and firing; each runs in the caller's transaction.
namespace sendq {

struct QueueRow {
    qint64 QT_ID = 0;
    double sil = 0;
    TicketLine line;
};

// Hall, table, `pax` and `waiter` of the table's header.
TicketHeader readHeader(Db& db, const QString& hall, const QString& table);
// Departments with waiting order lines (`returns` false) or returned lines (true).
QStringList departments(Db& db, const QString& hall, const QString& table, bool returns);
// The output of the hall's first routing row for the department; none without a row.
std::optional<QString> routing(Db& db, const QString& hall, const QString& department);
// The department's waiting order lines or returned lines, in ticket order.
std::vector<QueueRow> queueRows(Db& db, const QString& hall, const QString& table,
                                const QString& department, bool returns);
// Waiting food lines of the table on routed departments, for the food copy.
std::vector<QueueRow> foodRows(Db& db, const QString& hall, const QString& table);
// The waiter of the first check line of a line group.
QString lineWaiter(Db& db, const QString& hall, const QString& table, double sil);
void deleteQueueRows(Db& db, const QList<qint64>& ids);
// Every queue row of the table, without tickets.
void dropQueue(Db& db, const QString& hall, const QString& table);
// Returned lines of departments the hall routes nowhere: no ticket can ever print them.
void dropUnroutedReturns(Db& db, const QString& hall, const QString& table);
// `yaz` on every line of the table whose line group has no waiting order row.
void markSent(Db& db, const QString& hall, const QString& table);

QList<HeldLine> heldLines(Db& db, const QString& hall, const QString& table);
std::optional<HeldLine> heldLine(Db& db, qint64 MDY_ID);
// Output for a held product: its group's department in the hall, that department's printer;
// empty when any link is missing.
QString fireRouting(Db& db, const QString& hall, const QString& MADI);
void deleteHeldLine(Db& db, qint64 MDY_ID);

} // namespace sendq
} // namespace ostrima
