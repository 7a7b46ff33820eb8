/*
 * Builds the split-bill printout as one print job, in print order: optional hall captions between
 * two mode changes, a header with hall, table, date, waiter and guests, one fixed-width row per
 * item, the partial total in its own mode, the payment type, then closing control commands, a
 * partial cut and two empty lines.
 */
#include "printing/split_bill_print.h"

#include "core/number_format.h"
#include "printing/check_document.h"

namespace ostrima {

using namespace Qt::StringLiterals;
using checkfmt::right;

PrintJob splitBillPrintout(const SplitBillDocument& d)
{
    PrintJob j;
    // caption2 prints only under a non-empty caption1.
    if (!d.caption1.isEmpty()) {
        j.control(esc::mode(0x18));
        j.text(foldTurkish(d.caption1));
        if (!d.caption2.isEmpty())
            j.text(foldTurkish(d.caption2));
        j.control(esc::mode(0x0E));
    }
    j.text(u"P.O.S. : "_s + d.hall + u" Masa: "_s + d.table);
    j.empty();
    j.text(u"HESAP BOLME"_s);
    j.empty();
    j.text(u"Tarih  : "_s + checkfmt::dateText(d.now) + u"   "_s + checkfmt::timeText(d.now));
    j.text(u"Garson : "_s + foldTurkish(d.waiter) + u" Kuver: "_s + numfmt::asStored(d.pax));
    j.text(u"URUN ADI              ADET"_s.leftJustified(31) + u" "_s + right(u"TUTAR"_s, 8));
    j.text(u"-------------------   ----          ------"_s);
    // Each row is 21 + 3 + 18 = 42 characters: the name cut to 20 and padded, then quantity and
    // amount right-aligned.
    for (const SplitBillItem& it : d.items)
        j.text(foldTurkish(it.urun.left(20)).leftJustified(21) + right(numfmt::asStored(it.adet), 3)
               + right(numfmt::grouped2(it.toplam), 18));
    j.control(esc::mode(0x14));
    j.text(u"   GENEL   TOPLAM  : "_s + right(numfmt::grouped2(d.total), 18));
    j.control(esc::mode(0x0E));
    j.control(esc::mode(0x0E));
    j.empty();
    j.text(u"Odeme Tipi:..."_s + d.paymentType);
    j.empty();
    j.control(esc::reverseFeedNoParameter());
    j.control(esc::modeNoParameter());
    j.control(esc::lone());
    j.control(esc::partialCut());
    j.empty(2);
    return j;
}

} // namespace ostrima
