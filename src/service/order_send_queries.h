#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/db.h"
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

// A row of the table's send queue with what its ticket needs.
struct WaitingRow : QueueRow {
    QString department;             // null department: never printed
    bool departmentNull = false;
    bool returned = false;          // a returned line (cancellation ticket)
    bool food = false;              // a food line, for the food copy
    std::optional<QString> output;  // the hall's first routing row's output; none without one
    QString waiter;                 // the waiter of the first check line of its line group
};

// The table's waiting order lines (`gndr` "gonder", not returned) and returned lines in one
// read, in ticket order: order lines before returns, by department, order lines by
// `articel_id`.
std::vector<WaitingRow> waitingRows(Db& db, const QString& hall, const QString& table);

// The reads of the tickets (header, waiting rows), to go to the server ahead in one request.
std::vector<std::pair<QString, Params>> ticketReads(const QString& hall, const QString& table);

// Hall, table, `pax` and `waiter` of the table's header.
TicketHeader readHeader(Db& db, const QString& hall, const QString& table);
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
