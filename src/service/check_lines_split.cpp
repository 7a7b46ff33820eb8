// The check-line writer's part of a split payment: the partial bill checked against the
// table's lines, and what it takes off them.
#include <cmath>

#include "core/session.h"
#include "data/db.h"
#include "service/check_lines.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Tolerance for quantities: values that differ by less than this are treated as equal.
constexpr double kNothing = 1e-9;
// Tolerance for unit prices and totals: half a cent.
constexpr double kCent = 0.005;

// The comparison is strict, so a difference exactly equal to the tolerance counts as different.
bool same(double a, double b, double tolerance) { return std::abs(a - b) < tolerance; }

} // namespace

// Checks each part of a split bill against the table's lines as they are now, and builds the list
// of what the payment takes off them. It stops at the first part that fails. That part's refusal
// text is set, and the lines already collected stay in the result.
SplitTake CheckLineWriter::checkSplit(const std::vector<SplitPart>& parts)
{
    Db& db = m_t.db;
    const Session& s = m_t.session;
    struct Line {
        qint64 id = 0;
        QVariant sil;
        double adet = 0, bfiyat = 0, total = 0, mal = 0;
        bool pending = false;
    };
    std::vector<Line> lines;
    // Each line comes with a count of its group's queue rows that are not returns. A count above 0
    // means the line is still waiting to be sent.
    Query q = db.exec(
        u"SELECT d.QD_ID, d.sil, d.adet, d.bfiyat, d.total, d.mal, "
        u"(SELECT COUNT(*) FROM Q_master_delete qd WHERE qd.hall_name = d.hall_name AND "
        u"qd.masa = d.masa AND qd.sil = d.sil AND COALESCE(qd.iade, 0) = 0) AS pending "
        u"FROM Q_master_detay d WHERE d.hall_name = :h AND d.masa = :m ORDER BY d.QD_ID"_s,
        {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    while (q.next())
        lines.push_back({q.value(u"QD_ID"_s).toLongLong(), q.value(u"sil"_s),
                         q.number(u"adet"_s), q.number(u"bfiyat"_s), q.number(u"total"_s),
                         q.number(u"mal"_s), q.value(u"pending"_s).toLongLong() > 0});
    // A linear search over the lines read above. Null means the line is no longer on the table.
    auto find = [&](qint64 id) -> const Line* {
        for (const Line& l : lines)
            if (l.id == id)
                return &l;
        return nullptr;
    };
    auto onBill = [&](qint64 id) {
        for (const SplitPart& p : parts)
            if (p.QD_ID == id)
                return true;
        return false;
    };

    SplitTake take;
    for (const SplitPart& p : parts) {
        const Line* l = find(p.QD_ID);
        if (!l) {
            take.refusal = u"\"%1\" masada artık yok (başka bir terminalde iade, transfer ya da "
                           "ödeme yapılmış). Ödeme alınmadı; bölünen hesabı yeniden "
                           "hazırlayınız."_s.arg(p.name);
            return take;
        }
        // The quantity and price the bill was prepared with must still match the line. A part may
        // take at most the line's quantity, within the quantity tolerance.
        if (!same(l->adet, p.lineAdet, kNothing) || !same(l->bfiyat, p.unitPrice, kCent)
            || !same(l->total, p.lineTotal, kCent) || p.quantity > l->adet + kNothing) {
            take.refusal = u"\"%1\" başka bir terminalde değiştirilmiş (miktar ya da fiyat). "
                           "Ödeme alınmadı; bölünen hesabı yeniden hazırlayınız."_s.arg(p.name);
            return take;
        }
        if (l->pending) {
            take.refusal = u"\"%1\" henüz gönderilmedi; gönderilmeyi bekleyen ürün bölünerek "
                           "ödenmez. Ödeme alınmadı."_s.arg(p.name);
            return take;
        }
        // For example, cost 9 on a line of 3 with 2 paid gives 6. A whole line, or a line whose
        // quantity is 0 or less, takes all of its cost, which also avoids dividing by zero.
        const bool whole = same(p.quantity, l->adet, kNothing);
        const double cost = whole || l->adet <= 0 ? l->mal : l->mal / l->adet * p.quantity;
        take.lines.push_back({p.QD_ID, p.quantity, p.amount, cost, whole});
        // A whole line counts at its stored total; a partial one counts at the amount on the bill.
        take.amount += whole ? l->total : p.amount;
        if (!whole || l->sil.isNull())
            continue;
        // Its feature lines (same group, no price, written before it) go with it.
        for (const Line& f : lines) {
            // Feature lines come along only when the whole product line is taken. They must have a
            // lower id, the same group, a price and total under half a cent, and must not already
            // be on the bill themselves, so no line is counted twice.
            if (f.id < l->id && f.sil == l->sil && std::abs(f.bfiyat) < kCent
                && std::abs(f.total) < kCent && !onBill(f.id))
                take.lines.push_back({f.id, f.adet, 0, f.mal, true});
        }
    }
    return take;
}

// Applies a take that checkSplit built. Whole lines are deleted in one statement, partial lines
// are lowered row by row, and the header is lowered by the take's amount.
void CheckLineWriter::writeSplitTake(const SplitTake& take)
{
    Db& db = m_t.db;
    const Session& s = m_t.session;
    Transaction tx(db); // joins the caller's
    QString gone;
    Params goneParams = {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    for (std::size_t i = 0; i < take.lines.size(); ++i) {
        const SplitTake::Line& l = take.lines[i];
        if (l.whole) {
            // Each placeholder is named from the line's index, so names are unique. For example,
            // whole lines at indexes 0 and 2 give "IN (:g0, :g2)".
            const QString name = u"g"_s + QString::number(i);
            gone += (gone.isEmpty() ? u":"_s : u", :"_s) + name;
            goneParams.emplace_back(name, l.QD_ID);
            continue;
        }
        // Lowered by arithmetic from what the row holds under the lock.
        db.write(u"UPDATE Q_master_detay SET adet = adet - :q, total = COALESCE(total, 0) - :r, "
                 u"mal = COALESCE(mal, 0) - :c WHERE QD_ID = :id AND hall_name = :h AND "
                 u"masa = :m"_s,
                 {{u"q"_s, l.quantity},
                  {u"r"_s, l.amount},
                  {u"c"_s, l.cost},
                  {u"id"_s, l.QD_ID},
                  {u"h"_s, s.pos_ed},
                  {u"m"_s, s.masano}});
    }
    // The delete runs only when at least one line is whole; with none, the IN list would be empty.
    if (!gone.isEmpty())
        db.write(u"DELETE FROM Q_master_detay WHERE hall_name = :h AND masa = :m AND QD_ID IN ("_s
                     + gone + u")"_s,
                 goneParams);
    // The header loses what the lines lost (the partial bill's own discount is no part of the
    // table's amounts), then the totals are worked out from the lines left.
    db.write(u"UPDATE Q_master_table SET adisyaz = :no, total = COALESCE(total, 0) - :r, "
             u"subtotal = COALESCE(subtotal, 0) - :r WHERE hall_name = :h AND Masa = :m"_s,
             {{u"no"_s, false}, {u"r"_s, take.amount}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
}

} // namespace ostrima
