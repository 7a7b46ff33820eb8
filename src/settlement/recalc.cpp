#include "settlement/recalc.h"

#include "data/db.h"
#include "data/table_header.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Everything the recalculation reads, in one statement: the hall's settings, the header, the
// customer's automatic discount and the line sums of both discount parts.
struct Inputs {
    bool found = false;
    bool servisac = false, auto_cust_ind = false, urunind = false;
    double serviskota = 0, add_service_percent = 0;
    double total = 0, subtotal = 0, kuv_tut = 0, manser = 0, manindyuz = 0, servpercent = 0,
           indpercent = 0, auto_ind = 0;
    double discountable = 0; // B: lines of products the discount applies to
    double excluded = 0;     // E: lines of products excluded from it
};

Inputs readInputs(Db& db, const QString& hall, const QString& table)
{
    Query q = db.exec(
        u"SELECT a.servisac, a.serviskota, a.add_service_percent, a.auto_cust_ind, a.urunind, "
        u"h.total, h.subtotal, h.kuv_tut, h.manser, h.manindyuz, h.servpercent, h.indpercent, "
        u"(SELECT c.auto_ind FROM Q_Customer c WHERE c.HESADI = h.HESADI AND h.HESADI <> '' "
        u"ORDER BY c.auto_ind DESC LIMIT 1) AS auto_ind, "
        u"(SELECT n.total FROM Q_master_detay_w_n n WHERE n.hall_name = h.hall_name "
        u"AND n.masa = h.Masa LIMIT 1) AS b, "
        u"(SELECT SUM(y.total) FROM Q_master_detay_w_y y WHERE y.hall_name = h.hall_name "
        u"AND y.masa = h.Masa) AS e "
        u"FROM Q_master_table h LEFT JOIN Q_Admin a ON a.hall_name = h.hall_name "
        u"WHERE h.hall_name = :h AND h.Masa = :m ORDER BY a.hall_id LIMIT 1"_s,
        {{u"h"_s, hall}, {u"m"_s, table}});
    Inputs in;
    if (!q.next())
        return in;
    in.found = true;
    in.servisac = q.flag(u"servisac"_s);
    in.auto_cust_ind = q.flag(u"auto_cust_ind"_s);
    in.urunind = q.flag(u"urunind"_s);
    in.serviskota = q.number(u"serviskota"_s);
    in.add_service_percent = q.number(u"add_service_percent"_s);
    in.total = q.number(u"total"_s);
    in.subtotal = q.number(u"subtotal"_s);
    in.kuv_tut = q.number(u"kuv_tut"_s);
    in.manser = q.number(u"manser"_s);
    in.manindyuz = q.number(u"manindyuz"_s);
    in.servpercent = q.number(u"servpercent"_s);
    in.indpercent = q.number(u"indpercent"_s);
    in.auto_ind = q.number(u"auto_ind"_s);
    in.discountable = q.number(u"b"_s);
    in.excluded = q.number(u"e"_s);
    return in;
}

struct Outcome {
    double servpercent = 0, subtotal = 0, indtotal = 0;
    bool write = true;
};

// `checkNegative`: with the item discount on, an amount due below 0 is left unwritten.
Outcome compute(const Inputs& in, bool checkNegative)
{
    const double total = in.total;
    double sPercent = 0;
    double service = 0;
    if (in.servisac && in.subtotal > in.serviskota) {
        sPercent = in.add_service_percent;
        service = total / 100 * sPercent;
    }
    // A percentage stored on the check wins, also once the hall's automatic one stored it.
    if (in.servpercent > 0) {
        sPercent = in.servpercent;
        service = total / 100 * sPercent;
    }
    const double dPercent = in.auto_cust_ind && in.auto_ind > 0 ? in.auto_ind : in.indpercent;
    double discount = total / 100 * dPercent + in.manindyuz;
    double due = total - discount + in.manser + in.kuv_tut + service;
    if (in.urunind) {
        if (discount != 0) {
            // The two parts together are every line: excluded lines are charged in full.
            discount = in.discountable / 100 * dPercent + in.manindyuz;
            due = in.discountable - discount + in.excluded + in.manser + in.kuv_tut + service;
        }
        if (checkNegative && due < 0)
            return Outcome{0, 0, 0, false};
    }
    return Outcome{sPercent, due, discount, true};
}

void writeOutcome(Db& db, const QString& hall, const QString& table, const Outcome& out)
{
    if (!out.write)
        return;
    db.write(u"UPDATE Q_master_table SET servpercent = :sp, subtotal = :st, indtotal = :it "
            u"WHERE hall_name = :h AND Masa = :m"_s,
            {{u"sp"_s, out.servpercent},
             {u"st"_s, out.subtotal},
             {u"it"_s, out.indtotal},
             {u"h"_s, hall},
             {u"m"_s, table}});
}

} // namespace

void servis_auto(Db& db, const QString& hall, const QString& table)
{
    Transaction tx(db);
    // The header row is held first, in a statement of its own: an add in progress on another
    // terminal commits before the sum is read, so the sum (read by the next statement, which
    // sees what was committed by then) never leaves its line out. Summing in the statement
    // that waited would read the lines as they were before the wait. (Held writes keep that:
    // they run on the server one after the other, each a statement of its own.)
    holdTableHeader(db, {{u"h"_s, hall}, {u"m"_s, table}}, true);
    // The line sum becomes the header's total and subtotal; a table without lines keeps
    // its own.
    db.write(u"UPDATE Q_master_table SET "
            u"total = COALESCE((SELECT SUM(d.total) FROM Q_master_detay d WHERE "
            u"d.hall_name = Q_master_table.hall_name AND d.masa = Q_master_table.Masa), total), "
            u"subtotal = COALESCE((SELECT SUM(d.total) FROM Q_master_detay d WHERE "
            u"d.hall_name = Q_master_table.hall_name AND d.masa = Q_master_table.Masa), subtotal) "
            u"WHERE hall_name = :h AND Masa = :m"_s,
            {{u"h"_s, hall}, {u"m"_s, table}});
    const Inputs in = readInputs(db, hall, table);
    if (in.found)
        writeOutcome(db, hall, table, compute(in, true));
    tx.commit();
}

void servis_auto2(Db& db, const QString& hall, const QString& table)
{
    Transaction tx(db);
    const Inputs in = readInputs(db, hall, table);
    if (in.found)
        writeOutcome(db, hall, table, compute(in, false));
    tx.commit();
}

} // namespace ostrima
