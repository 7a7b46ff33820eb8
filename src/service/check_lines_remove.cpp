// The check-line writer's removal of a line that still waits to be sent.
#include <algorithm>

#include "core/clock.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/table_header.h"
#include "service/check_lines.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr double kNothing = 1e-9; // quantities below this are nothing left

// A held line ("Marş") is marked so in its features text; its `Q_mars` row is what the fire
// screen offers.
bool isHeld(const QString& ozellik)
{
    return ozellik.startsWith(u"RESERVE"_s);
}

} // namespace

LineRemovalResult CheckLineWriter::writeRemoval(const LineRemovalOrder& o)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    LineRemovalResult r;
    Transaction tx(db);
    // Sends of the table hold this lock from reading the queue until the rows they printed
    // are deleted: the row is read here only once no send is printing it.
    counters::serialiseTable(db, counters::WriterLock::TableSend, s.pos_ed, s.masano);
    const Params key = {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    Params p = key;
    p.emplace_back(u"id"_s, o.QT_ID);
    // The queue row and the product line of its group: the row with the queued product's
    // code, the last of the group (its feature lines are written before it, priced 0).
    Query q = db.exec(
        u"SELECT qd.sil, qd.adet, COALESCE(qd.iade, 0) AS returned, qd.ReceteKodu, "
        u"qd.ReceteAdi, qd.ozellik, h.Adsno, "
        u"COALESCE((SELECT MAX(e.QD_ID) FROM Q_master_detay e WHERE e.hall_name = qd.hall_name "
        u"AND e.masa = qd.masa AND e.sil = qd.sil AND e.ReceteKodu = qd.ReceteKodu), "
        u"(SELECT MAX(e.QD_ID) FROM Q_master_detay e WHERE e.hall_name = qd.hall_name AND "
        u"e.masa = qd.masa AND e.sil = qd.sil)) AS line_id "
        u"FROM Q_master_delete qd "
        u"LEFT JOIN Q_master_table h ON h.hall_name = qd.hall_name AND h.Masa = qd.masa "
        u"WHERE qd.QT_ID = :id AND qd.hall_name = :h AND qd.masa = :m"_s,
        p);
    if (!q.next()) {
        r.refusal = LineRemovalResult::Refusal::Gone;
        return r;
    }
    r.name = q.text(u"ReceteAdi"_s);
    const double queued = q.number(u"adet"_s);
    if (q.whole(u"returned"_s) != 0) {
        r.refusal = LineRemovalResult::Refusal::Cancellation;
        return r;
    }
    const double x = o.quantity;
    if (x <= 0 || x > queued + kNothing) {
        r.refusal = LineRemovalResult::Refusal::TooMuch;
        r.remaining = queued;
        return r;
    }
    const QVariant sil = q.value(u"sil"_s);
    const QString code = q.text(u"ReceteKodu"_s), ozellik = q.text(u"ozellik"_s);
    const QVariant lineId = q.value(u"line_id"_s);
    const double checkNo = q.number(u"Adsno"_s);
    r.remaining = queued - x < kNothing ? 0 : queued - x;

    // Lowered by arithmetic, from what the rows hold now.
    Query line = db.exec(u"SELECT bfiyat, adet FROM Q_master_detay WHERE QD_ID = :id"_s,
                         {{u"id"_s, lineId}});
    if (!lineId.isNull() && line.next()) {
        const double fromLine = std::min(x, line.number(u"adet"_s));
        r.amount = line.number(u"bfiyat"_s) * fromLine;
        if (fromLine > kNothing) {
            Query lowered = db.exec(
                u"UPDATE Q_master_detay SET mal = COALESCE(mal, 0) - COALESCE(mal, 0) / adet * "
                u":q, adet = adet - :q, total = COALESCE(total, 0) - :r "
                u"WHERE QD_ID = :id AND adet >= :least"_s,
                {{u"q"_s, fromLine},
                 {u"r"_s, r.amount},
                 {u"id"_s, lineId},
                 {u"least"_s, fromLine - kNothing}});
            if (lowered.rowsAffected() != 1) {
                r.refusal = LineRemovalResult::Refusal::TooMuch;
                return r;
            }
            db.exec(u"UPDATE Q_master_table SET total = COALESCE(total, 0) - :r, "
                    u"subtotal = COALESCE(subtotal, 0) - :r WHERE hall_name = :h AND Masa = :m"_s,
                    {{u"r"_s, r.amount}, key[0], key[1]});
        }
    }
    Query queue = db.exec(u"UPDATE Q_master_delete SET adet = adet - :q WHERE QT_ID = :id AND "
                          u"adet >= :least"_s,
                          {{u"q"_s, x}, {u"id"_s, o.QT_ID}, {u"least"_s, x - kNothing}});
    if (queue.rowsAffected() != 1) {
        r.refusal = LineRemovalResult::Refusal::TooMuch;
        return r;
    }
    if (isHeld(ozellik)) {
        // The held line's row on the fire screen shrinks with it (the latest of that name).
        Params held = key;
        held.emplace_back(u"n"_s, r.name.left(80));
        held.emplace_back(u"q"_s, x);
        db.exec(u"UPDATE Q_mars SET adet = adet - :q WHERE MDY_ID = (SELECT MAX(k.MDY_ID) "
                u"FROM Q_mars k WHERE k.hall_name = :h AND k.Masa = :m AND k.MADI = :n)"_s,
                held);
        held.pop_back();
        held.emplace_back(u"z"_s, kNothing);
        db.exec(u"DELETE FROM Q_mars WHERE hall_name = :h AND Masa = :m AND MADI = :n AND "
                u"adet < :z"_s,
                held);
    }
    if (r.remaining == 0) {
        // The whole group goes: the queue row, the product line and its feature lines.
        db.exec(u"DELETE FROM Q_master_delete WHERE QT_ID = :id"_s, {{u"id"_s, o.QT_ID}});
        if (!sil.isNull()) {
            db.exec(u"DELETE FROM Q_master_detay WHERE hall_name = :h AND masa = :m AND "
                    u"sil = :sil"_s,
                    {key[0], key[1], {u"sil"_s, sil}});
        } else if (!lineId.isNull()) {
            db.exec(u"DELETE FROM Q_master_detay WHERE QD_ID = :id"_s, {{u"id"_s, lineId}});
        }
    }
    // The day's sales allowance gets back what was not sold, where it is counted.
    db.exec(u"UPDATE Q_ITEMS SET BGNSAT = BGNSAT + :q WHERE KODU = :k AND "
            u"COALESCE(BGNSAT, 0) <> 0"_s,
            {{u"q"_s, x}, {u"k"_s, code}});
    // A table left without lines owes no line amount: the recalculation keeps the total of a
    // table without lines, which still held the cover its first line brought.
    db.exec(u"UPDATE Q_master_table SET total = 0 WHERE hall_name = :h AND Masa = :m AND "
            u"NOT EXISTS (SELECT 1 FROM Q_master_detay d WHERE d.hall_name = :h AND "
            u"d.masa = :m)"_s,
            key);
    const QDate day = s.tarih.isValid() ? s.tarih : m_t.clock.today();
    gunluk(db, s, m_t.clock, AuditEntry{u"Silme"_s, r.name, x, u"Gönderilmemiş"_s},
           AuditLineContext{s.actingUser(), day, r.amount, QVariant(checkNo)});
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
    return r;
}

bool releaseTableHoldingNothing(Db& db, const QString& hall, const QString& table)
{
    const Params key = {{u"h"_s, hall}, {u"m"_s, table}};
    Params p = key;
    p.emplace_back(u"blocked"_s, u"BLOKE"_s);
    const QVariant holds = db.scalar(
        u"SELECT (SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :h AND "
        u"d.masa = :m) + (SELECT COUNT(*) FROM Q_master_delete qd WHERE qd.hall_name = :h AND "
        u"qd.masa = :m) + (SELECT COUNT(*) FROM Q_sanal t WHERE t.hall_name = :h AND "
        u"t.Masa = :m) + (SELECT COUNT(*) FROM Q_master_detay_MA r WHERE r.hall_name = :h AND "
        u"r.masa = :m) + CASE WHEN COALESCE(h.Adsno, 0) <> 0 OR COALESCE(h.on_odeme, 0) <> 0 "
        u"OR COALESCE(h.waiter, '') = :blocked THEN 1 ELSE 0 END "
        u"FROM Q_master_table h WHERE h.hall_name = :h AND h.Masa = :m"_s,
        p);
    if (holds.isNull() || holds.toLongLong() != 0)
        return false;
    db.exec(u"DELETE FROM Q_mars WHERE hall_name = :h AND Masa = :m"_s, key);
    db.exec(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key);
    resetTableHeader(db, key);
    return true;
}

bool CheckLineWriter::releaseEmptiedTable()
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        return false;
    Transaction tx(db);
    counters::serialiseTable(db, counters::WriterLock::TableSend, s.pos_ed, s.masano);
    // The header is held first, in a statement of its own: an add in progress on another
    // terminal raises its header last, so it commits before the lines are counted below.
    holdTableHeader(db, {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    if (!releaseTableHoldingNothing(db, s.pos_ed, s.masano))
        return false;
    tx.commit();
    return true;
}

} // namespace ostrima
