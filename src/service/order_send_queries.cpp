/*
 * Holds the SQL for sending a table's queued order lines to tickets and for firing held lines:
 * reads of the queue and the table header, deletes of queue and held rows, and marking check lines
 * as sent. Each function takes the hall and table as the `:h` and `:m` parameters built by key(),
 * runs one statement on the given Db and maps rows into WaitingRow, TicketHeader or HeldLine.
 * ticketReads() hands out the same two read statements and parameters that readHeader() and
 * waitingRows() run, so results read ahead match theirs. No function here opens a transaction of
 * its own.
 */
#include "service/order_send_queries.h"

#include "data/db.h"

namespace ostrima::sendq {

using namespace Qt::StringLiterals;

namespace {

Params key(const QString& hall, const QString& table)
{
    return {{u"h"_s, hall}, {u"m"_s, table}};
}

// Takes waiting rows (`gndr` = :g and not returned) and every returned row (`iade` = 1, whatever
// its `gndr`). `output` is NULL when the hall has no routing row for the department and '' when
// the first one has a null path. Returns sort last; their article key is 0, so they fall back to
// QT_ID order.
const QString kWaitingRows =
    u"SELECT qd.QT_ID, qd.sil, qd.ReceteAdi, qd.adet, qd.ozellik, qd.department, "
    "COALESCE(qd.iade, 0) AS returned, qd.category, "
    "(SELECT COALESCE(ad.PRNT_PATH, '') FROM Q_Admin_Details ad "
    " WHERE ad.hall_name = qd.hall_name AND ad.DEPARTMENT = qd.department "
    " ORDER BY ad.ADMIN_ID LIMIT 1) AS output, "
    "(SELECT md.waiter FROM Q_master_detay md WHERE md.hall_name = qd.hall_name "
    " AND md.masa = qd.masa AND md.sil = qd.sil ORDER BY md.QD_ID LIMIT 1) AS line_waiter "
    "FROM Q_master_delete qd WHERE qd.masa = :m AND qd.hall_name = :h "
    "AND ((qd.gndr = :g AND COALESCE(qd.iade, 0) = 0) OR qd.iade = 1) "
    "ORDER BY COALESCE(qd.iade, 0), qd.department, "
    "CASE WHEN COALESCE(qd.iade, 0) = 1 THEN 0 ELSE qd.articel_id END, qd.QT_ID"_s;

// Adds `:g` to the hall and table keys; waitingRows() and ticketReads() must both use this so the
// read-ahead matches.
Params waitingKey(const QString& hall, const QString& table)
{
    Params p = key(hall, table);
    p.emplace_back(u"g"_s, u"gonder"_s);
    return p;
}

const QString kHeader =
    u"SELECT pax, waiter FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s;

} // namespace

// Header first, then waiting rows, each with exactly the parameters readHeader() and waitingRows()
// bind.
std::vector<std::pair<QString, Params>> ticketReads(const QString& hall, const QString& table)
{
    return {{kHeader, key(hall, table)}, {kWaitingRows, waitingKey(hall, table)}};
}

std::vector<WaitingRow> waitingRows(Db& db, const QString& hall, const QString& table)
{
    Query q = db.exec(kWaitingRows, waitingKey(hall, table));
    std::vector<WaitingRow> rows;
    while (q.next()) {
        WaitingRow r;
        // QT_ID is the key deleteQueueRows() later deletes by.
        r.QT_ID = q.value(u"QT_ID"_s).toLongLong();
        r.sil = q.number(u"sil"_s);
        r.line.ReceteAdi = q.text(u"ReceteAdi"_s);
        r.line.adet = q.number(u"adet"_s);
        r.line.ozellik = q.text(u"ozellik"_s);
        // The null flag is kept apart from the text so a null department can be told from any text
        // value.
        r.departmentNull = q.value(u"department"_s).isNull();
        r.department = q.text(u"department"_s);
        // COALESCE in the query turns a null `iade` into 0, so only an explicit 1 marks a return.
        r.returned = q.whole(u"returned"_s) == 1;
        r.food = q.text(u"category"_s) == u"Yiyecek"_s;
        // Left empty when the subquery found no routing row; an empty string means a row exists
        // without a path.
        if (!q.value(u"output"_s).isNull())
            r.output = q.text(u"output"_s);
        r.waiter = q.text(u"line_waiter"_s);
        rows.push_back(std::move(r));
    }
    return rows;
}

// Hall and table are filled even when the table has no header row; pax and waiter then keep their
// defaults.
TicketHeader readHeader(Db& db, const QString& hall, const QString& table)
{
    TicketHeader h;
    h.hall = hall;
    h.table = table;
    Query q = db.exec(kHeader, key(hall, table));
    if (q.next()) {
        h.pax = q.number(u"pax"_s);
        h.waiter = q.text(u"waiter"_s);
    }
    return h;
}

void deleteQueueRows(Db& db, const QList<qint64>& ids)
{
    // By key: rows another terminal queued meanwhile are not on this ticket and stay.
    QStringList marks;
    Params p;
    // One named placeholder per id: ids {5, 9} give "IN (:q0, :q1)" with q0 = 5 and q1 = 9.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        marks << u":q%1"_s.arg(i);
        p.emplace_back(u"q%1"_s.arg(i), ids[i]);
    }
    db.write(u"DELETE FROM Q_master_delete WHERE QT_ID IN (%1)"_s.arg(marks.join(u", "_s)), p);
}

void dropQueue(Db& db, const QString& hall, const QString& table)
{
    db.exec(u"DELETE FROM Q_master_delete WHERE hall_name = :h AND masa = :m"_s,
            key(hall, table));
}

// A returned row with a null department also goes: `ad.DEPARTMENT = NULL` never matches, so NOT
// EXISTS holds.
void dropUnroutedReturns(Db& db, const QString& hall, const QString& table)
{
    db.exec(u"DELETE FROM Q_master_delete WHERE hall_name = :h AND masa = :m AND iade = 1 "
            "AND NOT EXISTS (SELECT 1 FROM Q_Admin_Details ad WHERE ad.hall_name = :h "
            "AND ad.DEPARTMENT = Q_master_delete.department)"_s,
            key(hall, table));
}

// A line stays unmarked while a non-returned queue row shares its `sil`: a line with `sil` 2 and a
// waiting queue row of `sil` 2 keeps its `yaz`.
void markSent(Db& db, const QString& hall, const QString& table)
{
    Params p = key(hall, table);
    // `:n` is both the COALESCE fallback and the compared value, so a null `yaz` counts as not yet
    // sent.
    p.emplace_back(u"y"_s, true);
    p.emplace_back(u"n"_s, false);
    // Only lines not yet marked: a sent line is not written again at every send.
    db.write(u"UPDATE Q_master_detay SET yaz = :y WHERE hall_name = :h AND masa = :m "
            "AND COALESCE(yaz, :n) = :n AND NOT EXISTS (SELECT 1 FROM Q_master_delete qd WHERE qd.hall_name = :h "
            "AND qd.masa = :m AND qd.sil = Q_master_detay.sil AND COALESCE(qd.iade, 0) = 0)"_s,
            p);
}

// Held rows of the table in MDY_ID order.
QList<HeldLine> heldLines(Db& db, const QString& hall, const QString& table)
{
    QList<HeldLine> out;
    Query q = db.exec(u"SELECT MDY_ID, Masa, MADI, adet FROM Q_mars "
                      "WHERE hall_name = :h AND Masa = :m ORDER BY MDY_ID"_s,
                      key(hall, table));
    while (q.next())
        out.append({q.value(u"MDY_ID"_s).toLongLong(), q.text(u"Masa"_s), q.text(u"MADI"_s),
                    q.number(u"adet"_s)});
    return out;
}

std::optional<HeldLine> heldLine(Db& db, qint64 MDY_ID)
{
    Query q = db.exec(u"SELECT MDY_ID, Masa, MADI, adet FROM Q_mars WHERE MDY_ID = :k"_s,
                      {{u"k"_s, MDY_ID}});
    // No row with that key gives nullopt.
    if (!q.next())
        return std::nullopt;
    return HeldLine{q.value(u"MDY_ID"_s).toLongLong(), q.text(u"Masa"_s), q.text(u"MADI"_s),
                    q.number(u"adet"_s)};
}

// Follows product name to group, group to department in the hall, department to printer path; of
// several matches the first by URUN_ID, D_ID, ADMIN_ID wins.
QString fireRouting(Db& db, const QString& hall, const QString& MADI)
{
    Query q = db.exec(
        u"SELECT ad.PRNT_PATH FROM Q_ITEMS it "
        "JOIN Q_Admin_Second sc ON sc.GRUP = it.GRUP AND sc.hall_name = :h "
        "JOIN Q_Admin_Details ad ON ad.hall_name = :h AND ad.DEPARTMENT = sc.DEPARTMENT "
        "WHERE it.ADI = :a ORDER BY it.URUN_ID, sc.D_ID, ad.ADMIN_ID"_s,
        {{u"h"_s, hall}, {u"a"_s, MADI}});
    // An empty string when any join finds no row.
    return q.next() ? q.text(u"PRNT_PATH"_s) : QString();
}

void deleteHeldLine(Db& db, qint64 MDY_ID)
{
    db.exec(u"DELETE FROM Q_mars WHERE MDY_ID = :k"_s, {{u"k"_s, MDY_ID}});
}

} // namespace ostrima::sendq
