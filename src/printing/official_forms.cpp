#include "printing/official_forms.h"

#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;
using namespace checkfmt;

PrintJob officialCheck(const CheckDocument& d)
{
    PrintJob j;
    // Each box in use starts the count one line lower.
    int counter = 6 - d.boxesInUse;
    j.empty(2);
    j.control(esc::mode(0x08));
    j.text(u"P.O.S. : "_s + d.hall + u" "_s + d.table);
    j.empty();
    j.text(dateText(d.now) + u"   "_s + timeText(d.now));
    j.text(u"Garson : "_s + foldTurkish(d.waiter) + u"Kuver: "_s + numfmt::asStored(d.pax));
    if (d.customer)
        j.text(u"Cari Hesap: "_s + foldTurkish(d.customer->HESADI));
    for (const CheckItem& it : d.items) {
        j.text(sheetItem(it.ReceteAdi, it.Miktar, it.Tutar));
        ++counter;
    }
    // Unlike sheetCheck, there is no subtotal before the marker. The second form's head counts as
    // 13 lines.
    if (counter >= 25) {
        j.text(pageBreakMarker());
        j.empty(2);
        j.text(dateText(d.now) + u"  / "_s + timeText(d.now));
        j.text(u"Kasiyer :"_s + foldTurkish(d.user));
        j.text(u"Garson :"_s + foldTurkish(d.waiter) + u"P.O.S:"_s + d.hall);
        j.text(u"Masa:"_s + d.table + u"--"_s + d.masaadi);
        j.empty();
        j.text(sep35);
        counter = 13;
    }
    j.empty(std::max(0, 25 - counter));
    if (d.subtotal != d.total) {
        j.text(u"Ara  Toplam:  "_s + right(numfmt::grouped2(d.total), 14));
        j.text(sep35);
    }
    if (d.indtotal > 0) {
        j.text(u"Indirim %"_s + right(numfmt::plain2(d.indpercent), 5) + u" :  "_s
               + right(numfmt::grouped2(d.indtotal), 14));
        j.text(sep35);
    }
    if (d.servpercent > 0) {
        j.text(u"Servis % : "_s + u" "_s + right(numfmt::asStored(d.servpercent), 14));
        j.text(sep42);
    }
    j.control(esc::mode(0x0A));
    j.text(u"   GENEL   TOPLAM  : "_s + right(numfmt::grouped2(d.subtotal), 20));
    j.control(esc::mode(0x08));
    j.control(esc::reverseFeed(0x35));
    j.control(esc::lone());
    j.empty();
    return j;
}

PrintJob fiscalContinuation(const CheckDocument& d, const FiscalPass& pass)
{
    PrintJob j;
    const QString indent(10, u' ');
    j.empty(4);
    // Five blank lines step over a head block already printed. Otherwise three blank lines are
    // followed by the head block itself.
    if (pass.headPrinted) {
        j.empty(5);
    } else {
        j.empty(3);
        j.text(indent + dateText(d.now) + u"   "_s + d.gelissaat);
        j.text(indent + d.hall + u"   "_s + d.table);
        j.text(indent + foldTurkish(d.waiter) + u" Kvr  "_s + numfmt::asStored(d.pax));
        j.text(indent + foldTurkish(d.user));
        if (!d.HESADI.isEmpty())
            j.text(u"Cari Hesap:"_s + foldTurkish(d.HESADI));
    }
    j.empty(2);
    // Steps over the lines already on the form plus one. For example, with 3 printed lines, 4
    // empty lines come before the new rows.
    j.empty(pass.printedLines + 1);
    for (const FormLine& l : pass.lines)
        j.text(sheetItem(l.ReceteAdi, l.adet, l.total));
    j.empty(pass.printedReturns + 1);
    for (const FormLine& l : pass.returns) {
        // "IADE-" plus at most 14 characters of the name fills the 19-character name column of
        // sheetItem.
        j.text(QString(u"IADE-"_s + foldTurkish(l.ReceteAdi.left(14))).leftJustified(19) + u" "_s
               + right(numfmt::asStored(l.adet), 4) + right(numfmt::grouped2(l.total), 10));
    }
    // Totals print only once the check has been printed.
    if (pass.withTotals) {
        if (d.subtotal != d.total) {
            j.text(u"  Ara Toplam  :  "_s + right(numfmt::grouped2(d.total), 14));
            j.text(sep35);
        }
        if (d.indtotal > 0) {
            j.text(u"  Indirim %"_s + right(numfmt::plain2(d.indpercent), 5) + u" :  "_s
                   + right(numfmt::grouped2(d.indtotal), 14));
            j.text(sep35);
        }
        if (d.servpercent > 0) {
            j.text(u"  Servis %    : "_s + u" "_s + right(numfmt::asStored(d.servpercent), 14));
            j.text(sep35);
        }
        j.control(esc::mode(0x11));
        j.text(u"GENEL   TOPLAM : "_s + right(numfmt::grouped2(d.subtotal), 20));
        j.control(esc::mode(0x0E));
        j.control(esc::mode(0x08));
        j.text(u"Kdv Dahildir."_s);
        j.control(esc::reverseFeed(0x35));
        j.control(esc::lone());
    }
    // This pair is sent on every pass, so a pass with totals sends it twice.
    j.control(esc::reverseFeed(0x35));
    j.control(esc::lone());
    return j;
}

PrintJob fiscalClosing(const QString& paymentText, const QDateTime& now)
{
    PrintJob j;
    j.empty(3);
    j.text(u"Odeme:..."_s + paymentText);
    j.text(u"Kapanis Saati: "_s + timeText(now));
    j.control(esc::reverseFeed(0x35));
    j.control(esc::lone());
    return j;
}

} // namespace ostrima
