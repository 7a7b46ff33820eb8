// The main add of the order screen: checks, pricing and the one transaction that writes a
// line with everything that belongs to it.

#include "core/number_format.h"
#include "data/counters.h"
#include "data/row_writer.h"
#include "service/order_entry_impl.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

double numberOf(const QString& text)
{
    double v = 0;
    return numfmt::parse(text.trimmed(), &v) ? v : 0;
}

// What the add needs of the hall, the group and the table, read in the add's transaction.
struct AddContext {
    double azyuzde = 0;
    bool aqua = false;
    QString department, category, fatura;
    int articel_id = 0;
    double subtotal = 0;
    bool hasLines = false;
    double constant = 0;
};

AddContext readContext(Db& db, const Session& session, const QString& group)
{
    Query q = db.exec(
        u"SELECT "
        u"(SELECT a.azyuzde FROM Q_Admin a WHERE a.hall_name = :hal ORDER BY a.hall_id LIMIT 1) "
        u"AS azyuzde, "
        u"(SELECT a.aqua FROM Q_Admin a WHERE a.hall_name = :hal ORDER BY a.hall_id LIMIT 1) "
        u"AS aqua, "
        u"(SELECT s.DEPARTMENT FROM Q_Admin_Second s WHERE s.hall_name = :hal AND s.GRUP = :grp "
        u"ORDER BY s.D_ID LIMIT 1) AS department, "
        u"(SELECT s.articel_id FROM Q_Admin_Second s WHERE s.hall_name = :hal AND s.GRUP = :grp "
        u"ORDER BY s.D_ID LIMIT 1) AS articel_id, "
        u"(SELECT g.CATEGORY FROM Q_Grups g WHERE g.Grup = :grp ORDER BY g.GRUP_ID LIMIT 1) "
        u"AS category, "
        u"(SELECT g.fatura FROM Q_Grups g WHERE g.Grup = :grp ORDER BY g.GRUP_ID LIMIT 1) "
        u"AS fatura, "
        u"(SELECT t.subtotal FROM Q_master_table t WHERE t.hall_name = :hal AND t.Masa = :ms "
        u"LIMIT 1) AS subtotal, "
        u"(SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :hal AND d.masa = :ms) "
        u"AS lines, "
        u"(SELECT c.CONSTANT FROM Q_CONSTANT c LIMIT 1) AS konstant"_s,
        {{u"hal"_s, session.pos_ed}, {u"grp"_s, group}, {u"ms"_s, session.masano}});
    AddContext c;
    if (!q.next())
        return c;
    c.azyuzde = q.number(u"azyuzde"_s);
    c.aqua = q.flag(u"aqua"_s);
    c.department = q.text(u"department"_s);
    c.articel_id = q.whole(u"articel_id"_s);
    c.category = q.text(u"category"_s);
    c.fatura = q.text(u"fatura"_s);
    c.subtotal = q.number(u"subtotal"_s);
    c.hasLines = q.value(u"lines"_s).toLongLong() > 0;
    c.constant = q.number(u"konstant"_s);
    return c;
}

} // namespace

void OrderEntry::Impl::tellStop(const QString& instruction, const QString& content,
                                const QString& detail)
{
    TaskDialog d;
    d.instruction = instruction;
    d.content = content;
    d.expandedText = detail;
    d.buttons = {u"Tamam"_s};
    ui.ask(d);
}

bool OrderEntry::Impl::productChosen()
{
    if (!product.isEmpty())
        return true;
    tellStop(u"Ürün Seçiniz "_s, u"Hiç Bir Ürün Seçilmedi"_s,
             u"Hiç Ürün Seçilmediği İçin İşlem İptal Edilecek"_s);
    quantity = u"0"_s;
    return false;
}

bool OrderEntry::Impl::add(bool held)
{
    double q = numberOf(quantity);
    if (q > 10) {
        TaskDialog d;
        d.instruction = u"10 dan Fazla Girdiniz"_s;
        d.content = u"İşleme Devam Etmek istiyormusunuz ?"_s;
        d.expandedText = u"Devam Etmek İçin Onaylayınız"_s;
        d.buttons = {u"Devam Et Onaylıyorum"_s, u"İşlemi İptal Et"_s};
        if (ui.ask(d) != 100)
            return false;
    }
    if (!productChosen())
        return false;
    // A product without a price is refused in words, not dropped in silence.
    if (priceValue == 0 && !features.ikram) {
        tellStop(u"Ürünün Satış Fiyatı Sıfır"_s, u"Ürünün Satış Fiyatı Olmadıgı İçin İşlem Edildi"_s,
                 u"Seçili Ürün İçin Fiyat Yönetimden Giriniz"_s);
        quantity = u"0"_s;
        return false;
    }
    featuresInFront = false;
    if (q <= 0)
        q = 1;

    PendingLine line;
    line.name = product;
    line.group = group;
    line.quantity = q;
    line.held = held;
    line.waiter = session.waiter.isEmpty() ? checkWaiter : session.waiter;
    bool secenek = false;
    bool fixmenu = false;
    {
        Query p = db.exec(u"SELECT KODU, MALIYET, secenek, BGNSAT, fixmenu FROM Q_ITEMS "
                          u"WHERE URUN = :u AND GRUP = :g AND ADI = :a ORDER BY URUN_ID"_s,
                          {{u"u"_s, true}, {u"g"_s, group}, {u"a"_s, product}});
        if (p.next()) {
            line.code = p.text(u"KODU"_s);
            line.cost = p.number(u"MALIYET"_s);
            secenek = p.flag(u"secenek"_s);
            fixmenu = p.flag(u"fixmenu"_s);
            const double counter = p.number(u"BGNSAT"_s);
            if (terminal.kritik && counter >= 1) {
                if (counter == 1 || q >= counter) {
                    ui.tell(u"Ürün Kalmadı"_s);
                    return false;
                }
                line.stockCounter = counter;
            }
        }
    }

    if (secenek) {
        editor.show(group, line.code, product, quantity, price);
        if (owner.openFeatures)
            owner.openFeatures(editor);
    }

    // Ticked rows of the features list join the line's text and price; the shared state
    // changes only once the line is written, so a stopped add can simply be repeated.
    QString ticked;
    double extra = features.total;
    for (const FeatureRow& r : featureRows) {
        if (!r.sec)
            continue;
        ticked += u" - "_s + r.detay + u" - "_s + r.adet;
        extra += r.fiyat * numberOf(r.adet);
        if (!r.kodu.isEmpty())
            line.featureLines << r;
    }
    line.ozellik = (features.result != u"0"_s ? features.text : QString()) + ticked;

    double unit = 0;
    if (features.ikram) {
        line.complimentary = true;
    } else if (priceValue == -1) {
        const double asked = numberOf(ui.prompt(PromptMode::ProductPrice).entry());
        if (asked <= 0)
            return false;
        unit = asked + extra;
    } else if (priceValue > 0) {
        unit = priceValue + extra;
    } else if (priceValue < -1) {
        unit = priceValue;
    }
    if (unit == 0 && !line.complimentary)
        return false;

    switch (portion) {
    case Portion::D:
        line.name += u" D"_s;
        break;
    case Portion::OneAndHalf:
        line.name += u" 1.5"_s;
        break;
    case Portion::A:
        line.name += u" A"_s;
        break;
    case Portion::T:
        break;
    }
    if (fixmenu)
        unit = 0;
    line.unitPrice = unit;

    const Refusal refusal = write(line);
    if (refusal == Refusal::Stock) {
        ui.tell(u"Ürün Kalmadı"_s);
        return false;
    }
    if (refusal == Refusal::Credit) {
        tellStop(u"KREDI YETERSIZ"_s, u"Kredi Bakiye Yetersiz"_s, u"KREDI YETERSIZ"_s);
        return false;
    }
    readRecent();
    resetAfterAdd();
    return true;
}

OrderEntry::Impl::Refusal OrderEntry::Impl::write(PendingLine line)
{
    const QString& hall = session.pos_ed;
    const QString& masa = session.masano;
    Transaction tx(db);
    const AddContext c = readContext(db, session, line.group);

    double unit = line.unitPrice;
    if (portion == Portion::D)
        unit *= 2;
    else if (portion == Portion::OneAndHalf)
        unit *= 1.5;
    else if (portion == Portion::A)
        unit = unit / 100 * c.azyuzde;
    // The first line of an empty table may have a price of its own.
    if (!c.hasLines && !line.complimentary) {
        if (c.constant > 0)
            unit = c.constant;
        else if (c.constant == -1)
            unit = 0;
    }
    if (line.complimentary)
        unit = 0;
    const double amount = unit * line.quantity;
    if (c.aqua && amount + c.subtotal > 0)
        return Refusal::Credit;

    if (line.stockCounter) {
        // Lowered only while enough is left, also against another terminal's order.
        Query s = db.exec(u"UPDATE Q_ITEMS SET BGNSAT = BGNSAT - :q WHERE KODU = :k AND "
                          u"BGNSAT > :q AND BGNSAT <> 1"_s,
                          {{u"q"_s, line.quantity}, {u"k"_s, line.code}});
        if (s.rowsAffected() <= 0)
            return Refusal::Stock;
    }

    const qint64 n = counters::nextSilmeNo(db);
    const QString now = clock.timeText();
    const QString ozellik = line.ozellik.left(200);
    for (const FeatureRow& f : line.featureLines) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(n)}, {u"hall_name"_s, hall}, {u"masa"_s, masa},
                   {u"ozellik"_s, ozellik}, {u"ReceteKodu"_s, f.kodu.left(20)},
                   {u"ReceteAdi"_s, line.ozellik.left(100)}, {u"categori"_s, c.category},
                   {u"department"_s, c.department}, {u"mal"_s, 0.0}, {u"bfiyat"_s, 0.0},
                   {u"adet"_s, numberOf(f.adet)}, {u"total"_s, 0.0}, {u"yaz"_s, false},
                   {u"sip_time"_s, now}, {u"fatura"_s, c.fatura}, {u"waiter"_s, line.waiter}});
    }
    insertRow(db, u"Q_master_delete"_s,
              {{u"sil"_s, double(n)}, {u"gndr"_s, u"gonder"_s}, {u"iade"_s, 0},
               {u"ozellik"_s, ozellik}, {u"hall_name"_s, hall}, {u"masa"_s, masa},
               {u"ReceteKodu"_s, line.code}, {u"ReceteAdi"_s, line.name},
               {u"adet"_s, line.quantity}, {u"category"_s, c.category},
               {u"department"_s, c.department}, {u"articel_id"_s, c.articel_id}});
    const double cost = line.cost * line.quantity;
    insertRow(db, u"Q_master_detay"_s,
              {{u"sil"_s, double(n)}, {u"hall_name"_s, hall}, {u"masa"_s, masa},
               {u"ozellik"_s, ozellik}, {u"ReceteKodu"_s, line.code},
               {u"ReceteAdi"_s, line.name}, {u"categori"_s, c.category},
               {u"department"_s, c.department}, {u"mal"_s, cost}, {u"bfiyat"_s, unit},
               {u"adet"_s, line.quantity}, {u"total"_s, amount}, {u"yaz"_s, false},
               {u"sip_time"_s, now}, {u"fatura"_s, c.fatura}, {u"waiter"_s, line.waiter}});

    // Amounts change by arithmetic in the statement, so adds from two terminals both count;
    // the cover charge comes with the first amount of the check.
    Query h = db.exec(
        u"UPDATE Q_master_table SET ILAVESIP = :ilave, adisyaz = :yaz, "
        u"subtotal = COALESCE(subtotal, 0) + :t + CASE WHEN COALESCE(subtotal, 0) = 0 "
        u"THEN COALESCE(kuv_tut, 0) ELSE 0 END, "
        u"total = COALESCE(total, 0) + :t + CASE WHEN COALESCE(subtotal, 0) = 0 "
        u"THEN COALESCE(kuv_tut, 0) ELSE 0 END, "
        u"waiter = :w, waipwd = :wp, gelissaat = :gs, today = :td "
        u"WHERE hall_name = :posadi AND Masa = :ms AND (:aqua = 0 OR "
        u"COALESCE(subtotal, 0) + :t <= 0)"_s,
        {{u"ilave"_s, true}, {u"yaz"_s, false}, {u"t"_s, amount}, {u"w"_s, checkWaiter},
         {u"wp"_s, secondWaiter}, {u"gs"_s, arrival}, {u"td"_s, session.tarih},
         {u"posadi"_s, hall}, {u"ms"_s, masa}, {u"aqua"_s, c.aqua ? 1 : 0}});
    if (c.aqua && h.rowsAffected() <= 0)
        return Refusal::Credit;

    const double checkNo = numberOf(session.adi_ed);
    db.exec(u"INSERT INTO Q_bugs (GUN,ZAMAN,garson,sebep,URUN_ADI,ADET,hall_name,masa,username,"
            u"total,adisyon,item_trans,bill_trans,deta) VALUES (:Q1,:Q2,:Q3,:Q4,:Q5,:Q6,:Q7,:Q8,"
            u":Q9,:Q10,:Q11,:Q12,:Q13,:Q14)"_s,
            {{u"Q1"_s, session.tarih}, {u"Q2"_s, now},
             {u"Q3"_s, line.waiter}, {u"Q4"_s, u"Ekle"_s}, {u"Q5"_s, line.name},
             {u"Q6"_s, line.quantity}, {u"Q7"_s, hall}, {u"Q8"_s, masa},
             {u"Q9"_s, line.waiter}, {u"Q10"_s, amount},
             {u"Q11"_s, session.adi_ed.trimmed().isEmpty() ? QVariant() : QVariant(checkNo)},
             {u"Q12"_s, u""_s}, {u"Q13"_s, u""_s}, {u"Q14"_s, u"Ekle"_s}});

    if (c.department.startsWith(u"SCREEN"_s, Qt::CaseInsensitive)) {
        insertRow(db, u"Q_Pda_screen"_s,
                  {{u"ReceteAdi"_s, line.name}, {u"hall_name"_s, hall}, {u"masa"_s, masa},
                   {u"department"_s, c.department}, {u"adet"_s, line.quantity},
                   {u"ozellik"_s, ozellik}, {u"PRNT_PATH"_s, c.department},
                   {u"garson"_s, line.waiter}});
    }
    if (line.held) {
        insertRow(db, u"Q_mars"_s,
                  {{u"hall_name"_s, hall}, {u"Masa"_s, masa}, {u"MADI"_s, line.name.left(80)},
                   {u"adet"_s, line.quantity}});
    }
    tx.commit();
    return Refusal::None;
}

} // namespace ostrima
