// The main add of the order screen: checks and pricing; the check-line writer writes the
// line with everything that belongs to it in one transaction.

#include "core/number_format.h"
#include "service/order_entry_impl.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

const QString kHeldMark = u"RESERVE"_s;

double numberOf(const QString& text)
{
    double v = 0;
    return numfmt::parse(text.trimmed(), &v) ? v : 0;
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

    CheckLineOrder line = CheckLineOrder::orderScreen();
    line.name = product;
    line.group = group;
    line.quantity = q;
    line.portion = portion;
    line.held = held;
    line.waiter = session.waiter.isEmpty() ? checkWaiter : session.waiter;
    line.checkWaiter = checkWaiter;
    line.secondWaiter = secondWaiter;
    line.arrival = arrival;
    line.businessDate = session.tarih;
    bool secenek = false;
    bool fixmenu = false;
    {
        // The row read at the touch, else read now (the product was chosen another way).
        std::optional<TouchedProduct> p;
        if (touched && touched->group == group && touched->product == product) {
            p = touched;
        } else {
            Query r = db.exec(u"SELECT KODU, MALIYET, secenek, BGNSAT, fixmenu FROM Q_ITEMS "
                              u"WHERE URUN = :u AND GRUP = :g AND ADI = :a ORDER BY URUN_ID"_s,
                              {{u"u"_s, true}, {u"g"_s, group}, {u"a"_s, product}});
            if (r.next())
                p = touchedFrom(r, group, product);
        }
        if (p) {
            line.code = p->code;
            line.unitCost = p->cost;
            secenek = p->secenek;
            fixmenu = p->fixmenu;
            // Refused before the features dialog; the writer counts down under its lock.
            const double counter = p->counter;
            if (terminal.kritik && counter >= 1 && (counter == 1 || q >= counter)) {
                ui.tell(u"Ürün Kalmadı"_s);
                return false;
            }
        }
    }

    if (secenek) {
        // The dialog (and its "Urun Ikram" audit row) takes the quantity the line gets.
        // The dialog's cards are the features list read at the touch, when it was this
        // product's.
        const bool known = featureRowsKey == std::pair(group, line.code);
        editor.show(group, line.code, product, numberOf(quantity) > 0 ? quantity : u"1"_s,
                    price, known ? &featureRows : nullptr);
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
            line.featureLines << FeatureLine{r.kodu, numberOf(r.adet)};
    }
    QString text = features.result != u"0"_s ? features.text : QString();
    // A held line stays held whatever dialog its add opened: the features dialog starts from
    // an empty text, so the mark goes in front of what was picked there.
    if (held && !text.startsWith(kHeldMark))
        text = kHeldMark + text;
    line.ozellik = text + ticked;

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

    if (fixmenu)
        unit = 0;
    line.unitPrice = unit;

    const ReadWithCommit recentAfter = recentWithCommit();
    if (!lines.write(line).written())
        return false;
    readRecent();
    resetAfterAdd();
    return true;
}

} // namespace ostrima
