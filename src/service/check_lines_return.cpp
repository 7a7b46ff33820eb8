// The check-line writer's returns: taking back a sent line, and cancelling a table that
// returns emptied.
#include <cmath>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/table_header.h"
#include "service/check_lines.h"
#include "service/waste_book.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr double kNothing = 1e-9; // quantities below this are nothing left
constexpr double kCent = 0.005;   // amounts below half a cent are 0

Params tableKey(const Session& s)
{
    return {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
}

QDate businessDate(const Terminal& t)
{
    return t.session.tarih.isValid() ? t.session.tarih : t.clock.today();
}

// The cancellation ticket's queue row of a line: no line group, so the line (what is left
// of it) never counts as waiting to be sent.
void queueCancellation(Db& db, const Session& s, const QString& code, const QString& name,
                       const QString& ozellik, double quantity, const QString& category,
                       const QString& department)
{
    insertRow(db, u"Q_master_delete"_s,
              {{u"iade"_s, 1},
               {u"gndr"_s, u"gonder"_s},
               {u"hall_name"_s, s.pos_ed},
               {u"masa"_s, s.masano},
               {u"ReceteKodu"_s, code},
               {u"ReceteAdi"_s, name},
               {u"ozellik"_s, ozellik},
               {u"adet"_s, quantity},
               {u"category"_s, category},
               {u"department"_s, department}});
}

// The day's sales allowance (`BGNSAT`) gets back what was returned, where it is counted.
void giveBackAllowance(Db& db, const QString& code, double quantity)
{
    db.exec(u"UPDATE Q_ITEMS SET BGNSAT = BGNSAT + :q WHERE KODU = :k AND "
            u"COALESCE(BGNSAT, 0) <> 0"_s,
            {{u"q"_s, quantity}, {u"k"_s, code}});
}

} // namespace

LineReturnResult CheckLineWriter::writeReturn(const LineReturnOrder& o)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    LineReturnResult r;
    Transaction tx(db);
    // Returns and sends of one table take turns: the line is read under the lock, so a
    // second terminal returning the same line sees what the first left of it.
    counters::serialiseTable(db, counters::WriterLock::TableSend, s.pos_ed, s.masano);
    Params key = tableKey(s);
    key.emplace_back(u"id"_s, o.QD_ID);
    Query line = db.exec(
        u"SELECT d.sil, d.ReceteKodu, d.ReceteAdi, d.ozellik, d.categori, d.department, "
        u"d.adet, d.bfiyat, d.waiter, h.subtotal AS before_subtotal, h.Adsno, "
        u"(SELECT COUNT(*) FROM Q_master_delete qd WHERE qd.hall_name = d.hall_name AND "
        u"qd.masa = d.masa AND qd.sil = d.sil AND COALESCE(qd.iade, 0) = 0) AS pending "
        u"FROM Q_master_detay d LEFT JOIN Q_master_table h ON h.hall_name = d.hall_name AND "
        u"h.Masa = d.masa WHERE d.QD_ID = :id AND d.hall_name = :h AND d.masa = :m"_s,
        key);
    if (!line.next()) {
        r.refusal = LineReturnResult::Refusal::Gone;
        return r;
    }
    r.name = line.text(u"ReceteAdi"_s);
    const double adet = line.number(u"adet"_s);
    if (line.value(u"pending"_s).toLongLong() > 0) {
        r.refusal = LineReturnResult::Refusal::Unsent;
        return r;
    }
    if (o.quantity <= 0 || o.quantity > adet + kNothing) {
        r.refusal = LineReturnResult::Refusal::TooMuch;
        r.remaining = adet;
        return r;
    }
    const QString code = line.text(u"ReceteKodu"_s);
    const QVariant sil = line.value(u"sil"_s);
    const double q = o.quantity;
    r.amount = line.number(u"bfiyat"_s) * q;
    r.remaining = adet - q < kNothing ? 0 : adet - q;
    const double before = line.number(u"before_subtotal"_s);
    const double checkNo = line.number(u"Adsno"_s);
    const QString ozellik = line.text(u"ozellik"_s), category = line.text(u"categori"_s),
                  department = line.text(u"department"_s), waiter = line.text(u"waiter"_s);

    // Lowered by arithmetic, from what the row holds now, never from values read earlier.
    Params change = key;
    change.emplace_back(u"q"_s, q);
    change.emplace_back(u"r"_s, r.amount);
    change.emplace_back(u"least"_s, q - kNothing);
    Query lowered = db.exec(
        u"UPDATE Q_master_detay SET mal = COALESCE(mal, 0) - COALESCE(mal, 0) / adet * :q, "
        u"adet = adet - :q, total = COALESCE(total, 0) - :r "
        u"WHERE QD_ID = :id AND hall_name = :h AND masa = :m AND adet >= :least"_s,
        change);
    if (lowered.rowsAffected() != 1) {
        r.refusal = LineReturnResult::Refusal::TooMuch;
        return r;
    }
    db.exec(u"UPDATE Q_master_table SET on_odeme = 0, adisyaz = :no, "
            u"total = COALESCE(total, 0) - :r, subtotal = COALESCE(subtotal, 0) - :r "
            u"WHERE hall_name = :h AND Masa = :m"_s,
            {{u"no"_s, false}, {u"r"_s, r.amount}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    queueCancellation(db, s, code, r.name, ozellik, q, category, department);
    insertRow(db, u"Q_master_detay_MA"_s,
              {{u"hall_name"_s, s.pos_ed},
               {u"masa"_s, s.masano},
               {u"ReceteKodu"_s, code},
               {u"ReceteAdi"_s, r.name},
               {u"categori"_s, category},
               {u"department"_s, department},
               {u"adet"_s, q},
               {u"total"_s, r.amount},
               {u"ma_yaz"_s, false}});
    QString deta = u"Önceki Tutar: "_s + numfmt::plain2(before) + u"  "_s + o.note;
    gunluk(db, s, m_t.clock, AuditEntry{u"Iade"_s, r.name, q, deta},
           AuditLineContext{s.actingUser(), businessDate(m_t), r.amount, QVariant(checkNo),
                            s.cash_ed});
    if (r.remaining == 0) {
        db.exec(u"DELETE FROM Q_master_detay WHERE QD_ID = :id"_s, {{u"id"_s, o.QD_ID}});
        // Its feature lines (same group, no price, written before it) go with it.
        if (!sil.isNull()) {
            Params f = tableKey(s);
            f.emplace_back(u"sil"_s, sil);
            f.emplace_back(u"id"_s, o.QD_ID);
            db.exec(u"DELETE FROM Q_master_detay WHERE hall_name = :h AND masa = :m AND "
                    u"sil = :sil AND QD_ID < :id AND COALESCE(bfiyat, 0) = 0 AND "
                    u"COALESCE(total, 0) = 0"_s,
                    f);
        }
    }
    giveBackAllowance(db, code, q);
    if (o.waste)
        bookWaste(m_t, code, q, waiter);
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
    return r;
}

TableCancel CheckLineWriter::cancelEmptiedTable()
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    const Params key = tableKey(s);
    Transaction tx(db);
    counters::serialiseTable(db, counters::WriterLock::TableSend, s.pos_ed, s.masano);
    // Asked outside the lock: another terminal may have added or printed meanwhile.
    Query h = db.exec(
        u"SELECT h.total, h.Adsno, (SELECT COUNT(*) FROM Q_master_detay d WHERE "
        u"d.hall_name = h.hall_name AND d.masa = h.Masa AND ABS(COALESCE(d.total, 0)) >= "
        u":cent) AS priced FROM Q_master_table h WHERE h.hall_name = :h AND h.Masa = :m"_s,
        {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}, {u"cent"_s, kCent}});
    if (!h.next() || std::abs(h.number(u"total"_s)) >= kCent || h.number(u"Adsno"_s) != 0
        || h.value(u"priced"_s).toLongLong() > 0)
        return TableCancel::NotEmpty;

    // What is still on the table (complimentary and feature lines) is taken back as a
    // return takes it: the product line of each group (its last row) gets its cancellation
    // ticket when it was sent, loses its queue row when it was not, and is logged.
    struct Left {
        qint64 id;
        QVariant sil;
        QString code, name, ozellik, category, department;
        double adet;
        bool pending;
    };
    std::vector<Left> left;
    Query lines = db.exec(
        u"SELECT d.QD_ID, d.sil, d.ReceteKodu, d.ReceteAdi, d.ozellik, d.categori, "
        u"d.department, d.adet, (SELECT COUNT(*) FROM Q_master_delete qd WHERE "
        u"qd.hall_name = d.hall_name AND qd.masa = d.masa AND qd.sil = d.sil AND "
        u"COALESCE(qd.iade, 0) = 0) AS pending, (SELECT MAX(e.QD_ID) FROM Q_master_detay e "
        u"WHERE e.hall_name = d.hall_name AND e.masa = d.masa AND e.sil = d.sil) AS last_id "
        u"FROM Q_master_detay d WHERE d.hall_name = :h AND d.masa = :m ORDER BY d.QD_ID"_s,
        key);
    while (lines.next()) {
        const qint64 id = lines.value(u"QD_ID"_s).toLongLong();
        const QVariant last = lines.value(u"last_id"_s);
        if (!last.isNull() && last.toLongLong() != id)
            continue; // a feature line of the group: its product line carries it
        left.push_back({id, lines.value(u"sil"_s), lines.text(u"ReceteKodu"_s),
                        lines.text(u"ReceteAdi"_s), lines.text(u"ozellik"_s),
                        lines.text(u"categori"_s), lines.text(u"department"_s),
                        lines.number(u"adet"_s), lines.value(u"pending"_s).toLongLong() > 0});
    }
    for (const Left& l : left) {
        if (l.pending) {
            Params p = key;
            p.emplace_back(u"sil"_s, l.sil);
            db.exec(u"DELETE FROM Q_master_delete WHERE hall_name = :h AND masa = :m AND "
                    u"sil = :sil AND COALESCE(iade, 0) = 0"_s,
                    p);
        } else {
            queueCancellation(db, s, l.code, l.name, l.ozellik, l.adet, l.category,
                              l.department);
        }
        giveBackAllowance(db, l.code, l.adet);
        gunluk(db, s, m_t.clock,
               AuditEntry{u"Iade"_s, l.name, l.adet,
                          l.pending ? u"Masa Iptal (gönderilmemiş)"_s : u"Masa Iptal"_s},
               AuditLineContext{s.actingUser(), businessDate(m_t), 0.0, QVariant(0.0),
                                s.cash_ed});
    }
    gunluk(db, s, m_t.clock,
           AuditEntry{u"Masa Iptal--Iade"_s, QString(), std::nullopt,
                      u"Ads: 0  Pos "_s + s.pos_ed + u" Masa: "_s + s.masano});
    db.exec(u"DELETE FROM Q_master_detay WHERE hall_name = :h AND masa = :m"_s, key);
    db.exec(u"DELETE FROM Q_master_detay_MA WHERE hall_name = :h AND masa = :m"_s, key);
    db.exec(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key);
    db.exec(u"DELETE FROM Q_mars WHERE hall_name = :h AND Masa = :m"_s, key);
    resetTableHeader(db, key);
    tx.commit();
    return TableCancel::Cancelled;
}

} // namespace ostrima
