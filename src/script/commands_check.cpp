// The check panel beside the map: "Ekle", "Garson Degistir", favourites, "Gönder" and the
// check itself.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "script/command_table.h"
#include "settlement/payment.h"
#include "service/check_print.h"
#include "service/line_return.h"
#include "settlement/check_adjustments.h"
#include "core/number_format.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

QJsonObject toJson(const CheckView& view)
{
    const CheckHeader& h = view.header;
    QJsonObject header{
        {u"found"_s, h.found},
        {u"hall_name"_s, h.hall_name},
        {u"Masa"_s, h.Masa},
        {u"masaadi"_s, h.masaadi},
        {u"waiter"_s, h.waiter},
        {u"waipwd"_s, h.waipwd},
        {u"HESADI"_s, h.HESADI},
        {u"gelissaat"_s, h.gelissaat},
        {u"today"_s, h.today.isValid() ? h.today.toString(Qt::ISODate) : QString()},
        {u"subtotal"_s, h.subtotal},
        {u"total"_s, h.total},
        {u"pax"_s, h.pax},
        {u"Adsno"_s, h.Adsno},
        {u"servpercent"_s, h.servpercent},
        {u"servtotal"_s, h.servtotal},
        {u"indpercent"_s, h.indpercent},
        {u"indtotal"_s, h.indtotal},
        {u"manser"_s, h.manser},
        {u"manindyuz"_s, h.manindyuz},
        {u"kuv_tut"_s, h.kuv_tut},
        {u"adisyaz"_s, h.adisyaz},
    };
    QJsonArray lines;
    for (const CheckLine& l : view.lines) {
        lines.append(QJsonObject{{u"QD_ID"_s, double(l.QD_ID)},
                                 {u"sil"_s, l.sil},
                                 {u"ReceteAdi"_s, l.ReceteAdi},
                                 {u"ozellik"_s, l.ozellik},
                                 {u"adet"_s, l.adet},
                                 {u"total"_s, l.total},
                                 {u"sip_time"_s, l.sip_time},
                                 {u"yaz"_s, l.yaz},
                                 {u"waiter"_s, l.waiter}});
    }
    QJsonArray sums;
    for (const CheckSum& s : view.sums) {
        sums.append(QJsonObject{{u"ReceteAdi"_s, s.ReceteAdi},
                                {u"Miktar"_s, s.Miktar},
                                {u"Tutar"_s, s.Tutar},
                                {u"Mal"_s, s.Mal}});
    }
    const PanelButtons& b = view.buttons;
    QJsonObject buttons{{u"btnGonder"_s, b.btnGonder},
                        {u"btnAdisyon"_s, b.btnAdisyon},
                        {u"btnHesap"_s, b.btnHesap},
                        {u"btn1"_s, b.btn1},
                        {u"btnHizliHesap"_s, b.btnHizliHesap}};
    if (b.btnHesapBolme)
        buttons.insert(u"btnHesapBolme"_s, *b.btnHesapBolme);
    QJsonObject fields;
    for (const auto& [name, text] : view.fields)
        fields.insert(name, text);
    return QJsonObject{{u"hasTable"_s, view.hasTable}, {u"header"_s, header},
                       {u"lines"_s, lines},        {u"sums"_s, sums},
                       {u"unsent"_s, view.unsent}, {u"buttons"_s, buttons},
                       {u"fields"_s, fields}};
}

void ekle(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    // The order screen opens through the navigator.
    if (!c.main.ekle())
        c.out << "cancelled\n";
}

void waiter(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    if (!a.arg.isEmpty())
        c.ui.queuePrompt({a.arg});
    c.out << (c.main.changeWaiter() ? u"waiter: "_s + c.session.waiter
                                       : u"waiter: cancelled"_s)
          << "\n";
}

void favourite(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    for (const Favourite& f : c.main.favourites()) {
        if (sameKey(f.ADI, a.arg)) {
            c.main.favouriteAdd(f);
            c.out << "favourite: " << f.ADI << "\n";
            return;
        }
    }
    throw ScriptError(u"no favourite \"%1\""_s.arg(a.arg));
}

// "Gönder": on the order screen it sends and closes the screen; on the main screen it sends
// the selected table.
void send(ScriptContext& c, const ScriptArgs& a)
{
    SendResult result;
    if (c.orderOpen) {
        result = c.order->gonder(c.sender);
        c.orderOpen = false;
    } else {
        c.requireTable(a.command);
        result = c.main.send();
    }
    if (result.suppressed)
        c.out << "sent: printing is off, nothing printed\n";
    else
        c.out << "sent: " << result.printed.join(u", "_s) << "\n";
    if (!result.failed.isEmpty())
        throw ScriptError(result.failed.join(u"; "_s));
}

// "Adisyon": numbers, logs and prints the check (or only marks it with "Yazdırma" ticked).
void adisyon(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    // The panel enables "Adisyon" only once everything has been sent.
    if (!refreshCheck(c.db, c.session.pos_ed, c.session.masano).buttons.btnAdisyon)
        throw ScriptError(u"adisyon: \"Adisyon\" is not enabled while lines wait to be sent"_s);
    const CheckPrintResult r = c.main.adisyon();
    if (!r.failed.isEmpty())
        throw ScriptError(r.failed);
    c.out << "check " << r.number
          << (r.markedOnly ? ": marked printed, not printed" : ": printed") << "\n";
}

// The "Yazdırma" check box: `on` ticks it (nothing printed), `off` clears it.
void yazdirma(ScriptContext& c, const ScriptArgs& a)
{
    const QString v = a.arg.trimmed().toLower();
    if (v != u"on"_s && v != u"off"_s)
        throw ScriptUsageError(u"yazdirma takes on or off"_s);
    c.main.setYazdirma(v == u"on"_s);
    c.out << "yazdirma: " << (c.main.yazdirmaTicked() ? "on (nothing is printed)" : "off")
          << "\n";
}

QString lastTold(const ScriptContext& c)
{
    return c.ui.told.isEmpty() ? u"the official printer did not take the form"_s
                               : c.ui.told.last();
}

// "A" (official check) and "M / A" (fiscal form pass) on the official printer.
void resmi(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    if (!c.main.officialCheck())
        throw ScriptError(lastTold(c));
    c.out << "official check printed\n";
}

void mali(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    if (!c.main.fiscalCheck())
        throw ScriptError(lastTold(c));
    c.out << "fiscal form printed\n";
}

// "iade" on a line of the selected table: LINE is its place on "Detay" (1 the first, as
// `check` lists them) or its product's name (its last line). The quantity comes from the
// queued prompt answers (`prompt CODE QTY` where the hall asks for a code, `prompt QTY`
// where more than one is on the line), the note from `text`, the waste and cancel questions
// from `answer`.
void iade(ScriptContext& c, const ScriptArgs& a)
{
    const qint64 id = c.checkLine(a.command, a.arg).first;
    const ReturnOutcome out = c.main.iade(id);
    if (!out.returned()) {
        c.out << "not returned\n";
        return;
    }
    c.out << "returned: " << out.line.name << " x " << numfmt::groupedUpTo2(out.quantity)
          << ", " << numfmt::plain2(out.line.amount) << (out.waste ? ", waste" : "") << "\n";
    if (out.kind == ReturnOutcome::Kind::TableCancelled)
        c.out << "table cancelled\n";
    if (out.sent.suppressed)
        c.out << "sent: printing is off, nothing printed\n";
    else if (!out.sent.printed.isEmpty())
        c.out << "sent: " << out.sent.printed.join(u", "_s) << "\n";
    if (!out.sent.failed.isEmpty())
        throw ScriptError(out.sent.failed.join(u"; "_s));
}

// `check [TABLE]`: the selected table's check, or TABLE's of the current hall as its map
// cell shows it, without selecting it. `free` says whether the table has no check open.
void check(ScriptContext& c, const ScriptArgs& a)
{
    const QString table = a.arg.isEmpty() ? c.session.masano : a.arg;
    const CheckView view = refreshCheck(c.db, c.session.pos_ed, table);
    QJsonObject json = toJson(view);
    json.insert(u"table"_s, table);
    json.insert(u"account"_s, view.field(u"cari_ed"_s));
    json.insert(u"free"_s, view.lines.isEmpty() && view.header.subtotal == 0 && !view.unsent);
    QJsonArray returns;
    for (const ReturnedLine& r : returnedLines(c.db, c.session.pos_ed, table))
        returns.append(QJsonObject{{u"ReceteAdi"_s, r.ReceteAdi},
                                   {u"adet"_s, r.adet},
                                   {u"total"_s, r.total},
                                   {u"ma_yaz"_s, r.ma_yaz}});
    json.insert(u"returns"_s, returns);
    // Discount, service and cover as they stand, with who gave the discount.
    const CheckAdjustmentView adj = checkAdjustments(c.db, c.session.pos_ed, table);
    json.insert(u"adjustments"_s,
                QJsonObject{{u"indpercent"_s, adj.indpercent},
                            {u"manindyuz"_s, adj.manindyuz},
                            {u"indtotal"_s, adj.indtotal},
                            {u"servpercent"_s, adj.servpercent},
                            {u"manser"_s, adj.manser},
                            {u"service"_s, adj.service},
                            {u"kuv_tut"_s, adj.kuv_tut},
                            {u"pax"_s, adj.pax},
                            {u"harici_kuv_tut"_s, adj.harici_kuv_tut},
                            {u"discount_by"_s, adj.authorisedBy}});
    // The source of a table or item transfer waiting for its receiving table.
    json.insert(u"marks"_s, QJsonObject{{u"edtmasa"_s, c.session.edtmasa},
                                        {u"edtsalon"_s, c.session.edtsalon},
                                        {u"edtumasa"_s, c.session.edtumasa},
                                        {u"edtpos"_s, c.session.edtpos},
                                        {u"edturun"_s, c.session.edturun}});
    if (c.paymentOpen) {
        // The payment screen as it stands: its rows, the amount due, received and the change.
        const PaymentView p = c.main.payment().view();
        QJsonArray rows;
        for (const TenderRow& r : p.rows)
            rows.append(QJsonObject{{u"odeme"_s, r.odeme},
                                    {u"tutar"_s, r.tutar ? QJsonValue(*r.tutar) : QJsonValue()}});
        QJsonObject pay{{u"due"_s, p.due},
                        {u"rows"_s, rows},
                        {u"current"_s, p.rows.empty() ? QString() : p.rows.at(p.current).odeme},
                        {u"entry"_s, p.entry},
                        {u"received"_s, p.received},
                        {u"change"_s, p.change ? QJsonValue(*p.change) : QJsonValue()}};
        json.insert(u"payment"_s, pay);
    }
    c.out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << "\n";
}

} // namespace

ScriptCommands checkPanelCommands()
{
    using S = ScriptScreen;
    return {
        {u"ekle"_s, S::Main, QString(), ekle, u"btnEkle"_s},
        {u"waiter"_s, S::Main, u"[CODE]"_s, waiter, u"btnGarsonDegistir"_s},
        {u"favourite"_s, S::Main, u"NAME"_s, favourite, u"tsHizliSatis"_s},
        {u"send"_s, S::Any, QString(), send},
        {u"check"_s, S::Any, u"[TABLE]"_s, check},
        {u"iade"_s, S::Main, u"LINE"_s, iade, u"btnIade"_s},
        {u"adisyon"_s, S::Main, QString(), adisyon, u"btnAdisyon"_s},
        {u"yazdirma"_s, S::Main, u"on|off"_s, yazdirma, u"yazdirma"_s},
        {u"resmi"_s, S::Main, QString(), resmi, u"btnA"_s},
        {u"mali"_s, S::Main, QString(), mali, u"btnMA"_s},
    };
}

} // namespace ostrima
