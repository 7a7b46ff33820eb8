/*
 * Sets a new unit price on one line of the session's table and moves the table header by the
 * change in the line's total. The difference is the new quantity-times-price minus the stored
 * total. The change is skipped when it is under half a cent, or when it would bring the table's
 * total or subtotal to zero or below. The result reports whether the line was found and whether
 * anything changed.
 */
#include <cmath>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/db.h"
#include "service/check_lines.h"

namespace ostrima {

using namespace Qt::StringLiterals;

LinePriceResult CheckLineWriter::writePriceChange(const LinePriceOrder& o)
{
    // Half a cent: differences smaller than this are treated as no change.
    constexpr double kCent = 0.005;
    Db& db = m_t.db;
    Session& s = m_t.session;
    Transaction tx(db); // joins the caller's
    LinePriceResult r;
    const Params lineKey = {{u"id"_s, o.QD_ID}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    Query line = db.exec(u"SELECT ReceteAdi, bfiyat, total, adet FROM Q_master_detay WHERE "
                         u"QD_ID = :id AND hall_name = :h AND masa = :m"_s,
                         lineKey);
    if (!line.next()) {
        tx.commit();
        return r;
    }
    r.found = true;
    const QString name = line.text(u"ReceteAdi"_s);
    const double oldUnit = line.number(u"bfiyat"_s);
    // For example, 3 items at a new price of 12.50 give 37.50. Against a stored total of 30 that
    // is a difference of +7.50.
    const double newTotal = line.number(u"adet"_s) * o.unitPrice;
    r.diff = newTotal - line.number(u"total"_s);
    // A table subtotal of 5 with a difference of -6 would leave -1, so nothing is written, and
    // found stays true while changed stays false.
    if (std::abs(r.diff) < kCent || o.tableTotal + r.diff <= 0 ||
        o.tableSubtotal + r.diff <= 0) {
        tx.commit();
        return r;
    }
    Params set = lineKey;
    set.emplace_back(u"u"_s, o.unitPrice);
    // The total is worked out in SQL from the quantity the row holds when it is updated.
    db.exec(u"UPDATE Q_master_detay SET bfiyat = :u, total = adet * :u WHERE QD_ID = :id AND "
            u"hall_name = :h AND masa = :m"_s,
            set);
    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, total = COALESCE(total, 0) + :d, "
            u"subtotal = COALESCE(subtotal, 0) + :d WHERE hall_name = :h AND Masa = :m"_s,
            {{u"no"_s, false}, {u"d"_s, r.diff}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    // The audit details show the caller's subtotal, the size of the difference, and the subtotal
    // after the change.
    const QString deta = u"Önceki:"_s + numfmt::plain2(o.tableSubtotal) + u" Fark:"_s +
                         numfmt::plain2(std::abs(r.diff)) + u" Yeni:"_s +
                         numfmt::plain2(o.tableSubtotal + r.diff);
    gunluk(db, s, m_t.clock,
           AuditEntry{u"Fiyat Değişim"_s, name + u" F: "_s + numfmt::plain2(oldUnit), o.unitPrice,
                      deta},
           AuditLineContext{s.actingUser(), o.businessDate, newTotal, QVariant(o.Adsno)});
    // This is set only once every write has run, so any early return leaves it false.
    r.changed = true;
    tx.commit();
    return r;
}

} // namespace ostrima
