/*
 * Builds a CheckDocument for the session's hall and table. The hall's captions and flags are
 * copied first. The header, grouped item and (when malifis is set) tax-group queries are handed to
 * a ReadAhead, and then each is run in turn with the same hall and table parameters. The day's
 * currency rates are read when DVZ is set. ordersWaiting reports whether rows marked "gonder" and
 * not returned remain for a department the hall has in Q_Admin_Details.
 */
#include "service/check_document_reader.h"

#include "core/clock.h"
#include "core/session.h"
#include "data/db.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Every check query binds these two parameters: h for the hall and m for the table.
Params key(const QString& hall, const QString& table) { return {{u"h"_s, hall}, {u"m"_s, table}}; }

const QString kHeader =
    u"SELECT gelissaat, waiter, pax, Masa, masaadi, total, subtotal, indpercent, indtotal, "
    "manindyuz, servpercent, manser, kuv_tut, Adsno, HESADI FROM Q_master_table "
    "WHERE hall_name = :h AND Masa = :m"_s;
// In the order the products were first ordered.
const QString kItems =
    u"SELECT ReceteAdi, bfiyat, SUM(adet) AS Miktar, SUM(total) AS Tutar "
    "FROM Q_master_detay WHERE hall_name = :h AND masa = :m "
    "GROUP BY hall_name, masa, ReceteAdi, bfiyat ORDER BY MIN(QD_ID)"_s;
// Rows are grouped by the item's KDV as well as fatura, so one fatura value can give several rows,
// one per KDV rate.
const QString kTaxGroups =
    u"SELECT md.fatura, SUM(md.total) AS NETFIYAT FROM Q_master_detay md "
    "JOIN Q_ITEMS i ON i.KODU = md.ReceteKodu WHERE md.hall_name = :h AND md.masa = :m "
    "GROUP BY i.KDV, md.hall_name, md.masa, md.fatura ORDER BY i.KDV, md.fatura"_s;

void readHeader(Db& db, CheckDocument& d)
{
    // Only the first header row is read; with none, the document keeps its default values and the
    // customer lookup is skipped.
    Query q = db.exec(kHeader, key(d.hall, d.table));
    if (!q.next())
        return;
    d.gelissaat = q.text(u"gelissaat"_s);
    d.waiter = q.text(u"waiter"_s);
    d.Masa = q.text(u"Masa"_s);
    d.masaadi = q.text(u"masaadi"_s);
    d.pax = q.number(u"pax"_s);
    d.total = q.number(u"total"_s);
    d.subtotal = q.number(u"subtotal"_s);
    d.indpercent = q.number(u"indpercent"_s);
    d.indtotal = q.number(u"indtotal"_s);
    d.manindyuz = q.number(u"manindyuz"_s);
    d.servpercent = q.number(u"servpercent"_s);
    d.manser = q.number(u"manser"_s);
    d.kuv_tut = q.number(u"kuv_tut"_s);
    // The discount, service and cover boxes of the main screen, "0" when not in use.
    d.boxesInUse = (d.indtotal != 0) + (d.servpercent != 0) + (d.kuv_tut != 0);
    const double number = q.number(u"Adsno"_s);
    // Fifteen significant digits in 'g' form print a whole number such as 1234 as "1234", with no
    // decimal part.
    d.checkNumber = QString::number(number, 'g', 15);
    const QString account = q.text(u"HESADI"_s);
    d.HESADI = account;
    // A blank or whitespace-only account leaves customer unset.
    if (account.trimmed().isEmpty())
        return;
    Query c = db.exec(u"SELECT HESADI, Telefon, Adres FROM Q_Customer WHERE HESADI = :a "
                      "ORDER BY CARIHESAP_ID"_s,
                      {{u"a"_s, account}});
    // When several customers share the account name, only the one with the lowest CARIHESAP_ID is
    // taken.
    if (c.next())
        d.customer = CheckCustomer{c.text(u"HESADI"_s), c.text(u"Telefon"_s), c.text(u"Adres"_s)};
}

void readItems(Db& db, CheckDocument& d)
{
    Query q = db.exec(kItems, key(d.hall, d.table));
    while (q.next()) {
        d.items.push_back({q.text(u"ReceteAdi"_s), q.number(u"bfiyat"_s), q.number(u"Miktar"_s),
                           q.number(u"Tutar"_s)});
    }
}

void readTaxGroups(Db& db, CheckDocument& d)
{
    Query q = db.exec(kTaxGroups, key(d.hall, d.table));
    while (q.next())
        d.taxGroups.push_back({q.text(u"fatura"_s), q.number(u"NETFIYAT"_s)});
}

void readRates(Db& db, CheckDocument& d, const QDate& today)
{
    // The window runs from today's midnight up to, but not including, the next midnight, so a rate
    // stamped at 23:59 counts and one at the next 00:00 does not.
    Query q = db.exec(u"SELECT kisa, tlsat FROM kur WHERE kurdate >= :d0 AND kurdate < :d1 "
                      "ORDER BY auto_no"_s,
                      {{u"d0"_s, QDateTime(today, QTime(0, 0))},
                       {u"d1"_s, QDateTime(today.addDays(1), QTime(0, 0))}});
    while (q.next())
        d.rates.push_back({q.text(u"kisa"_s), q.number(u"tlsat"_s)});
}

} // namespace

CheckDocument readCheckDocument(Db& db, const Session& session, const Clock& clock,
                                const HallSettings& hall,
                                const std::optional<QString>& handOverTable)
{
    CheckDocument d;
    d.hall = session.pos_ed;
    d.table = session.masano;
    d.user = session.cash_ed;
    d.now = clock.now();
    d.caption1 = hall.caption1;
    d.caption2 = hall.caption2;
    d.caption3 = hall.caption3;
    d.adisyonyaz = hall.adisyonyaz;
    d.cariadres = hall.cariadres;
    d.DVZ = hall.DVZ;
    d.malifis = hall.malifis;
    // The check's own reads go to the server together, with the first of them.
    std::vector<std::pair<QString, Params>> reads = {{kHeader, key(d.hall, d.table)},
                                                     {kItems, key(d.hall, d.table)}};
    if (d.malifis)
        reads.emplace_back(kTaxGroups, key(d.hall, d.table));
    const ReadAhead ahead(db, reads);
    // servisgoster comes from this terminal's own settings row (lblpcadi), not from the hall
    // settings.
    d.servisgoster = TerminalSettings::read(db, session.lblpcadi).servisgoster;
    readHeader(db, d);
    readItems(db, d);
    if (d.malifis)
        readTaxGroups(db, d);
    if (d.DVZ)
        readRates(db, d, clock.today());
    // The hand-over table is kept only when one was passed and the first terminal settings row has
    // ibmaktar set; otherwise handOverTable stays empty.
    if (handOverTable && TerminalSettings::readFirstRow(db).ibmaktar)
        d.handOverTable = handOverTable;
    return d;
}

bool ordersWaiting(Db& db, const QString& hall, const QString& table)
{
    // Every department, not only the first one that has rows.
    Params p = key(hall, table);
    p.emplace_back(u"g"_s, u"gonder"_s);
    // The scalar is null only when no row matches, so a single matching row anywhere makes the
    // result true.
    return !db.scalar(u"SELECT 1 FROM Q_master_delete qd WHERE qd.masa = :m AND "
                      "qd.hall_name = :h AND qd.gndr = :g AND COALESCE(qd.iade, 0) = 0 AND "
                      "EXISTS (SELECT 1 FROM Q_Admin_Details ad WHERE ad.hall_name = "
                      "qd.hall_name AND ad.DEPARTMENT = qd.department) LIMIT 1"_s,
                      p)
                .isNull();
}

QString ordersWaitingText() { return u"Gönderilmeyi Bekleyen Sparişler Var  !"_s; }

} // namespace ostrima
