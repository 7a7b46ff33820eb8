/*
 * Builds the closing receipt as one print job with a fixed layout and no model choice, reading
 * everything from a ClosingReceiptDocument that the caller has already filled. The order is: the
 * optional captions in a print mode, then the head and customer lines, then the item rows between
 * separators, then the totals that apply, each followed by the separator, then the grand total in
 * a print mode, then the payment text, and finally the feed and partial cut. The column helpers
 * come from checkfmt.
 */
#include "printing/closing_receipt.h"

#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;
using checkfmt::right;

namespace {

// The same text as checkfmt::sep42.
const QString kSeparator = u"-------------------   ----          ------"_s;

} // namespace

PrintJob closingReceipt(const ClosingReceiptDocument& d)
{
    PrintJob j;
    if (!d.caption1.isEmpty()) {
        j.control(esc::mode(0x18));
        j.text(foldTurkish(d.caption1));
        if (!d.caption2.isEmpty())
            j.text(foldTurkish(d.caption2));
        j.control(esc::mode(0x0E));
    }
    j.text(u"Tarih   : "_s + checkfmt::dateText(d.now) + u"   "_s + checkfmt::timeText(d.now));
    j.text(u"P.O.S   : "_s + d.hall + u" Masa: "_s + d.table + u"  "_s + d.masaadi
           + u" Kuver: "_s + numfmt::asStored(d.pax));
    j.text(u"Garson  : "_s + foldTurkish(d.waiter));
    if (d.adisyonyaz)
        j.text(u"Adisyon Nosu :  "_s + d.checkNumber);
    if (d.customer) {
        j.text(u"Cari Hesap: "_s + foldTurkish(d.customer->HESADI));
        if (d.cariadres) {
            j.text(u"Adres: "_s + d.customer->Telefon);
            const QString& adres = d.customer->Adres;
            // Cuts the address into 33-character lines, at most eight, as the check does.
            for (qsizetype at = 0, n = 0; at < adres.size() && n < 8; at += 33, ++n)
                j.text(u"+ "_s + foldTurkish(adres.mid(at, 33)));
        }
    }
    j.text(u"URUN ADI              ADET"_s.leftJustified(31) + u" "_s + right(u"TUTAR"_s, 8));
    j.text(kSeparator);
    for (const CheckItem& it : d.items) {
        // The row is 21 + 3 + 16 = 40 columns.
        j.text(foldTurkish(it.ReceteAdi.left(20)).leftJustified(21)
               + right(numfmt::asStored(it.Miktar), 3) + right(numfmt::grouped2(it.Tutar), 16));
    }
    j.text(kSeparator);

    if (d.subtotal != d.total) {
        j.text(u"  Ara Toplam     :  "_s + right(numfmt::grouped2(d.total), 22));
        j.text(kSeparator);
    }
    // The percentage, not the amount, decides whether the discount line appears.
    if (d.indpercent > 0) {
        j.text(u"  Indirim %"_s + right(numfmt::plain2(d.indpercent), 5) + u" :  "_s
               + right(numfmt::grouped2(d.indtotal), 22));
        j.text(kSeparator);
    }
    if (d.manindyuz > 0) {
        j.text(u"  Indirim "_s + right(numfmt::plain2(d.manindyuz), 5) + u" :  "_s
               + right(numfmt::grouped2(d.manindyuz), 22));
        j.text(kSeparator);
    }
    if (d.servpercent > 0) {
        j.text(u"  Servis %       : "_s + u" "_s + right(numfmt::asStored(d.servpercent), 22));
        j.text(kSeparator);
    }
    if (d.manser > 0) {
        j.text(u"  Servis     : "_s + u" "_s + right(numfmt::grouped2(d.manser), 22));
        j.text(kSeparator);
    }
    if (d.kuv_tut > 0) {
        j.text(u"  Kuver  :"_s + right(numfmt::upTo2(d.pax), 5) + u" :  "_s
               + right(numfmt::grouped2(d.kuv_tut), 22));
        j.text(kSeparator);
    }
    j.control(esc::mode(0x14));
    j.text(u"   GENEL   TOPLAM  : "_s + right(numfmt::grouped2(d.subtotal), 18));
    j.control(esc::mode(0x0E));
    j.empty();
    // Comes after the grand total, in the mode that follows it.
    j.text(u"Odeme Tipi:..."_s + d.paymentText);
    j.empty(2);
    j.control(esc::modeNoParameter());
    j.control(esc::lone());
    j.control(esc::partialCut());
    j.empty(2);
    return j;
}

} // namespace ostrima
