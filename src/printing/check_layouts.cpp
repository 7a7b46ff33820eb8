// The check on the continuous-paper models 1, 3, 5, 6, 7, 8 and 9. They print one
// document, row for row, and differ in captions, widths, separators and the trailer; model 1
// is the pattern, the others are written as their differences from it.
#include "printing/check_document.h"

#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;
using namespace checkfmt;

namespace {

// Model 1's 40-column rule. It is printed above the column header and is also used as model 1's
// rule around the items and under each total.
const QString dashes = QString(40, u'-');
// Rule for models 3 and 5 around the items and totals. Model 6 also prints it once, under its
// subtotal line.
const QString sep40 = u"-------------------   ----        ------"_s;
// Model 6's 48-column rule around its items and totals.
const QString sep48 = u"-------------------        ----           ------"_s;

// The title is padded to 31 columns and the amount title is right-aligned in 8, so the header is
// 40 columns wide. right() never truncates, so a longer amount title widens the header: model 6's
// 16-character "           TUTAR" gives 31 + 1 + 16 = 48 columns.
QString columnHeader(const QString& title, const QString& amountTitle)
{
    return title.leftJustified(31) + u" "_s + right(amountTitle, 8);
}

// Row 9's date and time as models 1 and 9 print them.
QString arrivalAndNow(const CheckDocument& d)
{
    // Prints the arrival time as stored, then the current date, then the current time.
    return d.gelissaat + u" "_s + dateText(d.now) + u"   "_s + timeText(d.now);
}

// A computed amount as the shortest text of its 15 significant digits: 1250.5 ÷ 100 × 10
// prints "125,05", not the binary remainder "125,05000000000001".
double shortest(double v) { return QString::number(v, 'g', 15).toDouble(); }

// Collects one model's check section by section into j. It holds the document by reference, so it
// must not outlive the document; continuousCheck only uses it as a temporary.
class Continuous {
public:
    Continuous(int model, const CheckDocument& doc) : m(model), d(doc) {}
    PrintJob build();

private:
    // Model 9 is the only model with English labels.
    bool english() const { return m == 9; }
    // Linear search of the listed models for m. An empty list gives false.
    bool isOneOf(std::initializer_list<int> models) const
    {
        for (int x : models)
            if (x == m)
                return true;
        return false;
    }
    void captions();
    void head();
    void items();
    void totals();
    void currencies();
    void ending();

    int m;
    const CheckDocument& d;
    // The job every section appends to. It is never cleared.
    PrintJob j;
};

// Caption lines are wrapped between two print-mode controls that vary by model. Nothing is printed
// when caption1 is empty, even if caption2 is set. Model 5 sends a third mode after the captions.
// Model 7 gets two empty lines whether or not there are captions.
void Continuous::captions()
{
    struct Modes {
        unsigned char before, after;
    };
    // Models 1 and 9, and any number not listed below, keep this pair.
    Modes modes{0x1A, 0x14};
    switch (m) {
    case 3: modes = {0x18, 0x0A}; break;
    case 5: modes = {0x18, 0x0A}; break;
    case 6: modes = {0x1A, 0x0E}; break;
    case 7: modes = {0x0B, 0x0A}; break;
    case 8: modes = {0x14, 0x0E}; break;
    default: break;
    }
    if (!d.caption1.isEmpty()) {
        j.control(esc::mode(modes.before));
        j.text(foldTurkish(d.caption1));
        if (!d.caption2.isEmpty())
            j.text(foldTurkish(d.caption2));
        j.control(esc::mode(modes.after));
        if (m == 5)
            j.control(esc::mode(0x0C));
    }
    if (m == 7)
        j.empty(2);
}

void Continuous::head()
{
    // Models 1 and 9 print hall and table without the P.O.S. label and switch print mode after the
    // blank line. The other models keep the current mode.
    const bool posLine = !isOneOf({1, 9});
    j.text(posLine ? QString(u"P.O.S. : "_s + d.hall + u" Masa: "_s + d.table)
                   : QString(d.hall + u"   "_s + d.table));
    j.empty();
    if (!posLine)
        j.control(esc::mode(0x0E));
    if (d.adisyonyaz)
        j.text((english() ? u"Invoice No: "_s : u"Adisyon: "_s) + d.checkNumber);

    // Only models 1 and 9 show the arrival time. Model 3 puts one space between date and time, the
    // others three.
    if (m == 1)
        j.text(u"Tarih  : "_s + arrivalAndNow(d));
    else if (m == 9)
        j.text(u"Date  : "_s + arrivalAndNow(d));
    else if (m == 3)
        j.text(u"Tarih  : "_s + dateText(d.now) + u" "_s + timeText(d.now));
    else
        j.text(u"Tarih  : "_s + dateText(d.now) + u"   "_s + timeText(d.now));

    if (m == 9) {
        j.text(u"Waiter : "_s + foldTurkish(d.waiter));
        // Model 9 takes the table from d.Masa. The other models use d.table, and only in the
        // P.O.S. line.
        j.text(u"Table : "_s + foldTurkish(d.Masa));
    } else if (isOneOf({5, 7, 8})) {
        // Models 5, 7 and 8 also show the pax count on the waiter line.
        j.text(u"Garson : "_s + foldTurkish(d.waiter) + u" Kuver: "_s + numfmt::asStored(d.pax));
    } else {
        j.text(u"Garson : "_s + foldTurkish(d.waiter));
    }

    if (d.customer) {
        j.text((english() ? u"Customer: "_s : u"Cari Hesap: "_s) + foldTurkish(d.customer->HESADI));
        if (d.cariadres) {
            // The phone number is printed under the address label.
            j.text((english() ? u"Adress: "_s : u"Adres: "_s) + d.customer->Telefon);
            const QString& adres = d.customer->Adres;
            // The address is cut into 33-character pieces, at most eight lines, so only the first
            // 264 characters appear. For example, 70 characters give the pieces 0–32, 33–65 and
            // 66–69, which is three lines.
            for (qsizetype at = 0, n = 0; at < adres.size() && n < 8; at += 33, ++n)
                j.text(u"+ "_s + foldTurkish(adres.mid(at, 33)));
        }
    }
}

void Continuous::items()
{
    if (m == 1)
        j.text(dashes);
    // Models 7, 8 and 9 keep this 42-column rule.
    QString rule = sep42;
    switch (m) {
    case 1:
        j.text(columnHeader(u"URUN ADI          ADET B.FIYAT"_s, u"TUTAR"_s));
        rule = dashes;
        break;
    case 9: j.text(columnHeader(u"ITEM              PIECE"_s, u"AMOUNT"_s)); break;
    case 6:
        j.text(columnHeader(u"URUN ADI                   ADET"_s, u"           TUTAR"_s));
        rule = sep48;
        break;
    case 3:
    case 5:
        j.text(columnHeader(u"URUN ADI              ADET"_s, u"TUTAR"_s));
        rule = sep40;
        break;
    default: j.text(columnHeader(u"URUN ADI              ADET"_s, u"TUTAR"_s)); break;
    }
    j.text(rule);
    for (const CheckItem& it : d.items) {
        if (m == 1) {
            // Model 1 alone prints the unit price. The quantity is not padded to a width, so its
            // text length shifts the price and amount columns.
            j.text(foldTurkish(it.ReceteAdi.left(20)).leftJustified(21)
                   + numfmt::grouped2(it.Miktar) + u" "_s + right(numfmt::grouped2(it.bfiyat), 6)
                   + right(numfmt::grouped2(it.Tutar), 9));
            continue;
        }
        // Row width is nameWidth + 1 + 3 + amountWidth. That gives 42 for models 7 and 9, 41 for
        // model 8, 40 for models 3 and 5, and 47 for model 6.
        const int nameWidth = m == 6 ? 25 : m == 8 ? 19 : 20;
        const int amountWidth = isOneOf({3, 5}) ? 16 : 18;
        j.text(foldTurkish(it.ReceteAdi.left(nameWidth)).leftJustified(nameWidth + 1)
               + right(numfmt::asStored(it.Miktar), 3)
               + right(numfmt::grouped2(it.Tutar), amountWidth));
    }
    j.text(rule);
}

void Continuous::totals()
{
    // Uses the same rule as the item block of each model.
    const QString rule = m == 1 ? dashes : isOneOf({3, 5}) ? sep40 : m == 6 ? sep48 : sep42;
    // Right-aligned width of most amounts in the totals. For example, model 9 prints "  VAT Excl.
    // :  " (19 characters) plus 22 columns.
    const int width = m == 9 ? 22 : isOneOf({3, 5, 6}) ? 20 : 18;
    // Models 1 and 9 print the manual discount and manual service lines, show service only when
    // servisgoster is set, and print the pax count on the cover line.
    const bool reads = isOneOf({1, 9});

    // Shown only when the two differ, and the amount printed is d.total.
    if (d.subtotal != d.total) {
        j.text((english() ? u"  VAT Excl.     :  "_s : u"  Ara Toplam     :  "_s)
               + right(numfmt::grouped2(d.total), width));
        j.text(m == 6 ? sep40 : rule);
    }
    if (d.indtotal > 0) {
        // Model 3 formats the discount with groupedUpTo2. Model 6 widens its amount to 24 columns.
        const QString amount = m == 3 ? numfmt::groupedUpTo2(d.indtotal)
                                      : numfmt::grouped2(d.indtotal);
        const QString label = m == 1 ? u"  Indirim %  "_s
                              : english() ? u"  Discount %"_s
                                          : u"  Indirim %"_s;
        j.text(label + right(numfmt::plain2(d.indpercent), 5) + u" :  "_s
               + right(amount, m == 6 ? 24 : width));
        j.text(rule);
    }
    if (reads && d.manindyuz > 0) {
        j.text((english() ? u"  Discount "_s : u"  Indirim TL  "_s)
               + right(numfmt::plain2(d.manindyuz), 5) + u" :  "_s
               + right(numfmt::grouped2(d.manindyuz), width));
        j.text(rule);
    }
    // Models other than 1 and 9 print the service line whenever servpercent is positive. Models 1
    // and 9 also need servisgoster.
    if ((!reads || d.servisgoster) && d.servpercent > 0) {
        if (m == 1) {
            j.text(u"  Servis %  "_s + right(numfmt::plain2(d.servpercent), 5) + u" :  "_s
                   + right(numfmt::asStored(shortest(d.total / 100 * d.servpercent)), 18));
            j.text(rule);
        } else if (m == 9) {
            // Model 9 prints the percentage itself under this label.
            j.text(u"VAT + NHIL %        : "_s + u" "_s
                   + right(numfmt::asStored(d.servpercent), 22));
            j.text(rule);
        } else {
            j.text(u"  Servis %       : "_s + u" "_s + right(numfmt::asStored(d.servpercent), width));
            // Models 3, 5 and 6 close with the 42-column rule instead of their own.
            j.text(isOneOf({3, 5, 6}) ? sep42 : rule);
        }
    }
    if (m == 1 && d.servisgoster && d.manser > 0) {
        j.text(u"  Servis TL  "_s + right(numfmt::plain2(d.manser), 5) + u" :  "_s
               + right(numfmt::grouped2(d.manser), 18));
        j.text(rule);
    }
    // Models 1 and 9 print pax and amount, models 5 and 6 print the amount only, and models 3, 7
    // and 8 print no cover line at all.
    if (d.kuv_tut > 0) {
        if (reads) {
            j.text((english() ? u"Tourism Levy 1%  :"_s : u"  Kuver  :"_s)
                   + right(numfmt::upTo2(d.pax), 5) + u" :  "_s
                   + right(numfmt::grouped2(d.kuv_tut), width));
            j.text(rule);
        } else if (isOneOf({5, 6})) {
            j.text(u"  Kuver        : "_s + u" "_s + right(numfmt::groupedUpTo2(d.kuv_tut), 20));
            j.text(sep42);
        }
    }

    // The grand total in a larger print mode.
    const QString grand = numfmt::grouped2(d.subtotal);
    // right() does not truncate, so with width 6 a longer total simply extends the line.
    if (isOneOf({7, 8})) {
        j.control(esc::mode(0x14));
        j.text(u"GENEL TOPLAM  : "_s + right(grand, 6));
        j.control(esc::mode(0x0A));
        if (m == 7)
            j.empty(2);
    } else if (isOneOf({3, 5})) {
        j.control(esc::mode(0x14));
        j.text(u" GENEL   TOPLAM  : "_s + right(grand, 10));
        j.control(esc::mode(0x0A));
    } else {
        j.control(esc::mode(m == 6 ? 0x18 : 0x14));
        j.text((english() ? u"   TOTAL GHC : "_s : u"   GENEL   TOPLAM  : "_s) + right(grand, 18));
        j.control(esc::mode(0x0E));
    }
}

// Prints nothing when DVZ is unset or the model is 5. The currencies are tried in the fixed order
// Eur, Usd, Gbp.
void Continuous::currencies()
{
    if (!d.DVZ || m == 5)
        return;
    // The 20, 18 or 22 columns follow the 40 and 42-column models.
    const int width = isOneOf({1}) ? 20 : isOneOf({7, 8}) ? 18 : 22;
    for (const QString& code : {u"Eur"_s, u"Usd"_s, u"Gbp"_s}) {
        for (const CheckRate& r : d.rates) {
            // The code is matched case-insensitively after trimming. Rates with a zero tlsat are
            // skipped, so no division by zero happens.
            if (r.kisa.trimmed().compare(code, Qt::CaseInsensitive) != 0 || r.tlsat == 0)
                continue;
            j.text(u"  "_s + code + u"       : "_s + u" "_s
                   + right(numfmt::groupedUpTo2(d.subtotal / r.tlsat), width));
            if (m == 3)
                j.text(sep42);
            // Only the first matching rate for each currency is used, so duplicate rates are
            // ignored.
            break;
        }
    }
}

void Continuous::ending()
{
    const bool reads = isOneOf({1, 9});
    // Tax group totals appear only on models 1 and 9, and only when malifis is set.
    if (reads && d.malifis) {
        j.empty();
        for (const CheckTaxGroup& g : d.taxGroups)
            j.text(g.fatura + u" = "_s + numfmt::asStored(g.NETFIYAT));
    }
    // Model 7 prints no thanks. Model 8's line is indented one space less than the others.
    if (m == 9)
        j.text(u"             THANK YOU"_s);
    else if (m == 8)
        j.text(u"            Tesekkur Ederiz"_s);
    else if (m != 7)
        j.text(u"             Tesekkur Ederiz"_s);
    if (m == 8 && !d.caption3.isEmpty())
        j.text(foldTurkish(d.caption3));
    // The table hand-over block appears only on models 1 and 9, and only when handOverTable holds
    // a value.
    if (reads && d.handOverTable) {
        j.empty();
        j.text(u"GENIUS MASA TRANSFER"_s);
        j.empty();
        j.text(u"MASA  :"_s + *d.handOverTable);
        j.empty();
    }

    // Each model ends with its own feed. Where there is a cut, the order is always the mode reset,
    // then lone, then the partial cut.
    switch (m) {
    case 8: return; // no feed, no cut
    case 7:
        // Five lines holding a single space each, rather than empty lines.
        for (int i = 0; i < 5; ++i)
            j.text(u" "_s);
        j.control(esc::modeNoParameter());
        j.control(esc::lone());
        j.control(esc::partialCut());
        return;
    case 6:
        j.empty(2);
        j.control(esc::reverseFeedNoParameter());
        j.control(esc::modeNoParameter());
        j.control(esc::lone());
        j.control(esc::partialCut());
        j.empty(2);
        return;
    case 3:
    case 5:
        j.empty(4);
        j.control(esc::reverseFeedNoParameter());
        j.control(esc::modeNoParameter());
        j.control(esc::lone());
        j.control(esc::partialCut());
        if (m == 3)
            j.control(esc::feed(0x33));
        j.empty();
        return;
    default:
        j.empty(2);
        j.control(esc::modeNoParameter());
        j.control(esc::lone());
        j.control(esc::partialCut());
        j.empty(2);
    }
}

// The sections run in page order. Because j is never cleared, a second call would append every
// section again.
PrintJob Continuous::build()
{
    captions();
    head();
    items();
    totals();
    currencies();
    ending();
    return j;
}

} // namespace

// checkLayout sends models 1, 3, 5, 6, 7, 8 and 9 here. Any other number falls into each switch's
// default branch.
PrintJob continuousCheck(int model, const CheckDocument& doc)
{
    return Continuous(model, doc).build();
}

} // namespace ostrima
