/*
 * Marks one line of the session's table as complimentary and takes its amount off the table's
 * header. The line is read by its id together with the session's hall and table, so a line
 * belonging to another table counts as gone. A marked line keeps its quantity; its name gains the
 * mark and its unit price and total become 0. Every path commits, and refusals commit without
 * writing anything.
 */
#include "core/clock.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/db.h"
#include "service/check_lines.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// New names are cut to this many characters, so both the marked line name and the audit text are
// trimmed to fit.
constexpr int kNameLength = 100; // `ReceteAdi`, `URUN_ADI`
const QString kMark = u"IKRAM"_s;

} // namespace

LineComplimentaryResult CheckLineWriter::writeComplimentary(const LineComplimentaryOrder& o)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    Transaction tx(db); // joins the caller's
    LineComplimentaryResult r;
    const Params lineKey = {{u"id"_s, o.QD_ID}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    Query line = db.exec(u"SELECT ReceteAdi, adet, total FROM Q_master_detay WHERE "
                         u"QD_ID = :id AND hall_name = :h AND masa = :m"_s,
                         lineKey);
    if (!line.next()) {
        r.refusal = LineComplimentaryResult::Refusal::Gone;
        tx.commit();
        return r;
    }
    r.name = line.text(u"ReceteAdi"_s);
    const double adet = line.number(u"adet"_s);
    r.amount = line.number(u"total"_s);
    // A name that already starts with the mark is refused, so a line is never marked, or taken off
    // the header, twice.
    if (r.name.startsWith(kMark)) {
        r.refusal = LineComplimentaryResult::Refusal::Already;
    } else if (qRound64(r.amount * 100) > qRound64(o.tableSubtotal * 100)) {
        r.refusal = LineComplimentaryResult::Refusal::OverAmountDue;
    }
    if (!r.written()) {
        tx.commit();
        return r;
    }
    Params set = lineKey;
    // The mark is put in front of the old name and the result is cut to the limit: a 98-character
    // name becomes 104 characters and loses its last 4.
    set.emplace_back(u"n"_s, QString(kMark + u" "_s + r.name).left(kNameLength));
    // The line's own amount, not the one read: the statement and the header change together.
    db.exec(u"UPDATE Q_master_detay SET ReceteAdi = :n, bfiyat = 0, total = 0 WHERE "
            u"QD_ID = :id AND hall_name = :h AND masa = :m"_s,
            set);
    // The header is lowered by the amount that was read. A null total or subtotal counts as 0.
    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, total = COALESCE(total, 0) - :t, "
            u"subtotal = COALESCE(subtotal, 0) - :t WHERE hall_name = :h AND Masa = :m"_s,
            {{u"no"_s, false}, {u"t"_s, r.amount}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    // The audit text uses the caller's subtotal, not a value read back from the header.
    const double newSubtotal = o.tableSubtotal - r.amount;
    gunluk(db, s, m_t.clock,
           AuditEntry{u"Ikram işlendi"_s,
                      QString(r.name + u" Adet: "_s + numfmt::asStored(adet)).left(kNameLength),
                      std::nullopt, u"Yeni Toplam:"_s + numfmt::asStored(newSubtotal)},
           AuditLineContext{s.actingUser(), o.businessDate, o.tableTotal - r.amount,
                            QVariant(o.Adsno)});
    tx.commit();
    return r;
}

} // namespace ostrima
