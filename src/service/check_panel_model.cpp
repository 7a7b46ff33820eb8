/*
 * Builds the check panel's view of one table from a single combined SQL read, and runs the panel's
 * small actions on the session's selected table. checkRead produces one UNION ALL statement,
 * readCheck sorts its rows by kind into lines, per-product sums and header, fillFields turns
 * header values into panel texts, and setButtons derives the button states from the queue and
 * print flags. showCheck and refreshCheck differ only in how servis_yuz is computed and whether
 * the split button is set. The CheckPanel actions work on the session's pos_ed and masano and give
 * up with false or an empty result when no table is selected.
 */
#include "service/check_panel_model.h"

#include "core/clock.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "service/check_lines.h"
#include "service/order_send.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

// Linear search over fields in order, so the first pair with a matching name wins; an unknown name
// gives an empty string.
QString CheckView::field(const QString& name) const
{
    for (const auto& [n, v] : fields)
        if (n == name)
            return v;
    return {};
}

// The columns must stay in the order of the enum in readCheck, which reads them by position.
std::pair<QString, Params> checkRead(const QString& hall, const QString& table)
{
    // The header comes first: each column takes its type from the first branch that gives
    // one, and PostgreSQL reads a column of NULLs only as text.
    const QString noHeader = u"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                             u"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"_s;
    // The header branch has 11 leading columns plus 19 header-only ones, 30 in all; noHeader's 19
    // NULLs pad the line and sum branches to the same 30. ORDER BY applies to the whole union, so
    // rows come as lines by id, then sums by name, then the header.
    return {
        u"SELECT 2 AS kind, NULL AS id, NULL AS sil, NULL AS name, NULL AS ozellik, NULL AS adet, "
        u"total, NULL AS sip_time, NULL AS yaz, waiter, NULL AS mal, "
        u"hall_name, Masa, masaadi, waipwd, HESADI, gelissaat, today, subtotal, pax, Adsno, "
        u"servpercent, servtotal, indpercent, indtotal, manser, manindyuz, kuv_tut, adisyaz, "
        u"CASE WHEN EXISTS (SELECT 1 FROM Q_master_delete q WHERE "
        u"q.hall_name = :posadi AND q.masa = :ms) THEN 1 ELSE 0 END AS unsent "
        u"FROM Q_master_table WHERE hall_name = :posadi AND Masa = :ms "
        u"UNION ALL SELECT 0, QD_ID, sil, ReceteAdi, ozellik, adet, total, sip_time, yaz, "
        u"waiter, mal, "_s + noHeader +
        u" FROM Q_master_detay WHERE hall_name = :posadi AND masa = :ms "
        u"UNION ALL SELECT 1, NULL, NULL, ReceteAdi, NULL, SUM(adet), SUM(total), NULL, NULL, "
        u"NULL, SUM(mal), "_s + noHeader +
        u" FROM Q_master_detay WHERE hall_name = :posadi AND masa = :ms "
        u"GROUP BY hall_name, masa, ReceteAdi "
        u"ORDER BY kind, id, name"_s,
        {{u"posadi"_s, hall}, {u"ms"_s, table}}};
}

namespace {

// Lines, per-product sums and header with its queue test, in one statement: the lines (kind
// 0, in order), the sums per product (kind 1, by name) and the header (kind 2), whatever the
// number of lines.
CheckView readCheck(Db& db, const QString& hall, const QString& table, double* lineSum)
{
    // Set even when no header row comes back; header.found tells that case apart.
    CheckView v;
    v.hasTable = true;
    // Positions of the columns in checkRead's SELECT; adding a column there means adding it here
    // at the same place.
    enum {
        Kind, Id, Sil, Name, Ozellik, Adet, Total, SipTime, Yaz, Waiter, Mal, HallName, Masa,
        Masaadi, Waipwd, Hesadi, Gelissaat, Today, Subtotal, Pax, Adsno, Servpercent, Servtotal,
        Indpercent, Indtotal, Manser, Manindyuz, KuvTut, Adisyaz, Unsent
    };
    const auto [sql, params] = checkRead(hall, table);
    // Sum rows reuse the Adet, Total and Mal positions for their SUM values, and the header row
    // uses Total for the table's own total.
    Query q = db.exec(sql, params);
    *lineSum = 0;
    // Guards against a second header row for the same hall and table; only the first one read is
    // used.
    bool headerRead = false;
    while (q.next()) {
        const int kind = q.value(Kind).toInt();
        if (kind == 0) {
            CheckLine c;
            c.QD_ID = q.value(Id).toLongLong();
            c.sil = q.value(Sil).toDouble();
            c.ReceteAdi = q.value(Name).toString();
            c.ozellik = q.value(Ozellik).toString();
            c.adet = q.value(Adet).toDouble();
            c.total = q.value(Total).toDouble();
            c.sip_time = q.value(SipTime).toString();
            c.yaz = bitValue(q.value(Yaz));
            c.waiter = q.value(Waiter).toString();
            *lineSum += c.total;
            v.lines << c;
        } else if (kind == 1) {
            v.sums << CheckSum{q.value(Name).toString(), q.value(Adet).toDouble(),
                               q.value(Total).toDouble(), q.value(Mal).toDouble()};
        } else if (!headerRead) {
            headerRead = true; // the first row, as a read of the header alone gave
            CheckHeader& c = v.header;
            c.found = true;
            c.hall_name = q.value(HallName).toString();
            c.Masa = q.value(Masa).toString();
            c.masaadi = q.value(Masaadi).toString();
            c.waiter = q.value(Waiter).toString();
            c.waipwd = q.value(Waipwd).toString();
            c.HESADI = q.value(Hesadi).toString();
            c.gelissaat = q.value(Gelissaat).toString();
            // Read by column name rather than position, through the query's date-time helper.
            c.today = q.dateTime(u"today"_s).date();
            c.subtotal = q.value(Subtotal).toDouble();
            c.total = q.value(Total).toDouble();
            c.pax = q.value(Pax).toDouble();
            c.Adsno = q.value(Adsno).toDouble();
            c.servpercent = q.value(Servpercent).toDouble();
            c.servtotal = q.value(Servtotal).toDouble();
            c.indpercent = q.value(Indpercent).toDouble();
            c.indtotal = q.value(Indtotal).toDouble();
            c.manser = q.value(Manser).toDouble();
            c.manindyuz = q.value(Manindyuz).toDouble();
            c.kuv_tut = q.value(KuvTut).toDouble();
            c.adisyaz = bitValue(q.value(Adisyaz));
            // Comes only from the header row, so a table with no header row reports nothing
            // unsent.
            v.unsent = q.value(Unsent).toInt() != 0;
        }
    }
    return v;
}

// servisYuz is supplied by the caller; kuvtut_ed and onizlebl are always "0", zaman is always
// empty, and garson and garsoncuk both show the header's waiter.
void fillFields(CheckView& v, const QString& servisYuz)
{
    const CheckHeader& h = v.header;
    v.fields = {
        {u"adi_ed"_s, numfmt::asStored(h.Adsno)},
        {u"kuv_ed"_s, numfmt::asStored(h.pax)},
        {u"ktp"_s, numfmt::asStored(h.kuv_tut)},
        {u"kuvtut_ed"_s, u"0"_s},
        {u"saat"_s, h.gelissaat},
        {u"zaman"_s, QString()},
        {u"garson"_s, h.waiter},
        {u"garsoncuk"_s, h.waiter},
        {u"cari_ed"_s, h.HESADI},
        {u"indoran_ed"_s, numfmt::asStored(h.indpercent)},
        {u"ind_ed"_s, numfmt::grouped2(h.indtotal)},
        {u"servis_ed"_s, numfmt::asStored(h.servpercent)},
        {u"ser_man"_s, numfmt::asStored(h.manser)},
        {u"servis_yuz"_s, servisYuz},
        {u"toplam_ed"_s, numfmt::grouped2(h.subtotal)},
        {u"onizlebl"_s, u"0"_s},
    };
}

// A check is printed only once everything is sent, and paid only once printed.
void setButtons(CheckView& v, bool showing)
{
    PanelButtons& b = v.buttons;
    // Sending and printing are exclusive: exactly one of the two is enabled.
    b.btnGonder = v.unsent;
    b.btnAdisyon = !v.unsent;
    // When showing is false, btnHesapBolme stays unset, so the caller leaves that button
    // unchanged.
    if (showing)
        b.btnHesapBolme = !v.unsent;
    // All three payment buttons follow the printed flag together.
    b.btnHesap = b.btn1 = b.btnHizliHesap = v.header.adisyaz;
}

} // namespace

CheckView showCheck(Db& db, const QString& hall, const QString& table)
{
    double lineSum = 0;
    CheckView v = readCheck(db, hall, table, &lineSum);
    const double sp = v.header.servpercent;
    // servis_yuz is a percentage of the line totals, for example lines summing to 250 at
    // servpercent 10 give 250 / 100 * 10 = 25; a zero or negative percentage gives "0".
    fillFields(v, sp > 0 ? numfmt::grouped2(lineSum / 100 * sp) : u"0"_s);
    setButtons(v, true);
    return v;
}

CheckView refreshCheck(Db& db, const QString& hall, const QString& table)
{
    // A blank or whitespace-only table skips the database and returns the cleared panel.
    if (table.trimmed().isEmpty())
        return clearedCheck();
    double lineSum = 0;
    CheckView v = readCheck(db, hall, table, &lineSum);
    // Uses the stored service total instead of recomputing it from the lines.
    fillFields(v, numfmt::grouped2(v.header.servtotal));
    setButtons(v, false);
    return v;
}

CheckView clearedCheck()
{
    // hasTable stays false and buttons keep their defaults; adi_ed is cleared to empty while the
    // numeric fields show "0".
    CheckView v;
    v.fields = {
        {u"adi_ed"_s, QString()},   {u"kuv_ed"_s, u"0"_s},     {u"ktp"_s, u"0"_s},
        {u"kuvtut_ed"_s, u"0"_s},   {u"saat"_s, QString()},    {u"zaman"_s, QString()},
        {u"garson"_s, QString()},   {u"garsoncuk"_s, QString()}, {u"cari_ed"_s, QString()},
        {u"indoran_ed"_s, u"0"_s},  {u"ind_ed"_s, u"0"_s},     {u"servis_ed"_s, u"0"_s},
        {u"ser_man"_s, u"0"_s},     {u"servis_yuz"_s, u"0"_s}, {u"toplam_ed"_s, u"0"_s},
        {u"onizlebl"_s, u"0"_s},
    };
    return v;
}

CheckPanel::CheckPanel(const Terminal& t)
    : m_terminal(t), m_db(t.db), m_session(t.session), m_ui(t.ui), m_clock(t.clock)
{
}

bool CheckPanel::ekle(const QString& currentLine)
{
    if (m_session.masano.trimmed().isEmpty())
        return false;
    // One round trip reads both the printed flag and the hall's ask_waiter_pwd, taken from the
    // Q_Admin row with the lowest hall_id.
    Query q = m_db.exec(
        u"SELECT t.adisyaz, (SELECT a.ask_waiter_pwd FROM Q_Admin a WHERE a.hall_name = "
        u"t.hall_name ORDER BY a.hall_id LIMIT 1) AS ask_waiter_pwd FROM Q_master_table t "
        u"WHERE t.hall_name = :posadi AND t.Masa = :ms"_s,
        {{u"posadi"_s, m_session.pos_ed}, {u"ms"_s, m_session.masano}});
    // No header row for the table means there is nothing to add to.
    if (!q.next())
        return false;
    const bool printed = q.flag(u"adisyaz"_s);
    const bool askWaiter = q.flag(u"ask_waiter_pwd"_s);
    // The printed-check confirmation comes before the waiter prompt, so declining it never asks
    // for a code.
    if (printed) {
        TaskDialog d;
        d.instruction = u"Adisyon Yazdırılmıs Masa Siparıse Devam Edilecek"_s;
        d.content = currentLine.isEmpty() ? m_session.masano : currentLine;
        d.buttons = {u"Evet"_s, u"Hayır"_s};
        d.defaultButton = 1;
        // Any answer other than 100 stops the order screen from opening.
        if (m_ui.ask(d) != 100)
            return false;
    }
    // The waiter prompt is shown only when the hall asks for it; cancelling it stops the order
    // screen.
    if (askWaiter && m_ui.prompt(PromptMode::Waiter).isCancelled())
        return false;
    return true;
}

bool CheckPanel::garsonDegistir()
{
    if (m_session.masano.trimmed().isEmpty())
        return false;
    const PromptResult prompted = m_ui.prompt(PromptMode::TableWaiter);
    if (prompted.isCancelled())
        return false;
    const QString code = prompted.entry();
    // The first user in the Garson section with this code, by auto_no; the code is matched exactly
    // as entered.
    const QString waiter =
        m_db.scalar(u"SELECT username FROM Q_userkontrol WHERE pwd = :pwd AND bolum = :b "
                    u"ORDER BY auto_no"_s,
                    {{u"pwd"_s, code}, {u"b"_s, u"Garson"_s}})
            .toString();
    // An unknown code leaves the table's waiter unchanged.
    if (waiter.isEmpty())
        return false;
    Transaction tx(m_db);
    m_db.exec(u"UPDATE Q_master_table SET waiter = :w WHERE hall_name = :posadi AND Masa = :ms"_s,
              {{u"w"_s, waiter}, {u"posadi"_s, m_session.pos_ed}, {u"ms"_s, m_session.masano}});
    tx.commit();
    return true;
}

QList<Favourite> CheckPanel::favourites()
{
    QList<Favourite> list;
    // SFIYAT is read for the card, but favouriteAdd charges salePrice instead.
    Query q = m_db.exec(u"SELECT ADI, SFIYAT, GRUP, KODU, MALIYET FROM Q_ITEMS WHERE ENHIT = :e "
                        u"ORDER BY URUN_ID"_s,
                        {{u"e"_s, true}});
    while (q.next())
        list << Favourite{q.text(u"ADI"_s), q.number(u"SFIYAT"_s), q.text(u"GRUP"_s),
                          q.text(u"KODU"_s), q.number(u"MALIYET"_s)};
    return list;
}

SendResult CheckPanel::favouriteAdd(const Favourite& product, OrderSender& sender)
{
    // An empty SendResult means nothing was written or sent.
    if (m_session.masano.trimmed().isEmpty())
        return {};
    // The hall's price, as the order screen charges the same product on the same check.
    const std::optional<double> price = salePrice(m_terminal, product.kodu);
    // Without a price for this terminal, no line is written.
    if (!price)
        return {};
    CheckLineOrder line = CheckLineOrder::favourite();
    line.code = product.kodu;
    line.name = product.ADI;
    line.group = product.grup;
    line.unitPrice = *price;
    line.unitCost = product.MALIYET;
    // The writer runs the callback, which recalculates the table's totals through servis_auto.
    const CheckLineResult r = CheckLineWriter(m_terminal).write(
        line, [&] { servis_auto(m_db, m_session.pos_ed, m_session.masano); });
    // The table is sent only when the line was written; a refused line sends nothing.
    return r.written() ? sender.send() : SendResult{};
}

bool CheckPanel::timedGamesVisible()
{
    // A NULL scalar means the query found no row, so the fields stay hidden.
    return !m_db.scalar(u"SELECT 1 FROM Q_oyun LIMIT 1"_s).isNull();
}

} // namespace ostrima
