// The check on the single-sheet models 2 and 4, the choice of a model's layout, and the
// pieces the layouts share.
#include "printing/check_document.h"

#include "core/interaction.h"
#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;

PrintJob continuousCheck(int model, const CheckDocument& doc); // check_layouts.cpp

namespace checkfmt {

// The item row is 34 columns: 19 for the name, 1 space, 4 for quantity and 10 for amount. This
// rule is 35 columns.
const QString sep35 = u"------------------- ---- ----------"_s;
const QString sep42 = u"-------------------   ----          ------"_s;

// Qt's rightJustified does not truncate by default, so text longer than width comes back unchanged
// and widens the line.
QString right(const QString& text, int width) { return text.rightJustified(width, u' '); }
// Day.month.year, followed by 24-hour time with seconds.
QString dateText(const QDateTime& at) { return at.date().toString(u"dd.MM.yyyy"_s); }
QString timeText(const QDateTime& at) { return at.time().toString(u"hh:mm:ss"_s); }

// For example, a 25-character name is cut to 19, then a space, the quantity right-aligned in 4 and
// the amount in 10 follow.
QString sheetItem(const QString& name, double quantity, double amount)
{
    return foldTurkish(name.left(19)).leftJustified(19) + u" "_s
        + right(numfmt::asStored(quantity), 4) + right(numfmt::grouped2(amount), 10);
}

} // namespace checkfmt

using namespace checkfmt;

namespace {

// 0.2592 seconds: what the slow printers need after a line.
constexpr int kLinePauseMs = 259;

QString sheetHeader()
{
    // "TUTAR" is longer than 4 and is kept whole, giving 22 + 7 + 1 + 5 = 35 columns.
    return u"URUN ADI          ADET"_s + QString(7, u' ') + u" "_s + right(u"TUTAR"_s, 4);
}

// Models 2 (`starsp298`) and 4 (`epsonyazici`): the sheet holds a fixed number of lines, so
// the lines are counted, the totals start at a fixed line, and items that do not fit on the
// sheet continue on a second one after the page-break marker.
PrintJob sheetCheck(int model, const CheckDocument& d)
{
    const bool star = model == 2;
    // Counts the lines used so far toward the fixed totals line. Each box in use moves the start
    // down by one.
    int counter = 6 - d.boxesInUse;
    PrintJob j;

    const QString dateLine = u"Tarih  : "_s + dateText(d.now) + u"   "_s + timeText(d.now);
    const QString waiterLine =
        u"Garson : "_s + foldTurkish(d.waiter) + u" Kuver: "_s + numfmt::asStored(d.pax);
    if (star) {
        j.empty(4);
        j.control(esc::mode(0x0A));
    } else {
        j.empty(5);
    }
    j.text(u"P.O.S. : "_s + d.hall + u" Masa: "_s + d.table);
    j.empty();
    if (!star && d.adisyonyaz)
        j.text(u"Adisyon: "_s + d.checkNumber);
    j.text(dateLine);
    j.text(waiterLine);
    if (d.customer)
        j.text(u"Cari Hesap: "_s + foldTurkish(d.customer->HESADI));
    j.text(sheetHeader());
    if (star)
        j.empty(5);
    else
        j.text(sep35);

    double printed = 0;
    for (const CheckItem& it : d.items) {
        j.text(sheetItem(it.ReceteAdi, it.Miktar, it.Tutar));
        printed += it.Tutar;
        ++counter;
    }

    // Model 2 overflows at 22 counted lines, model 4 at 19. The sheet subtotal sums every item,
    // since the marker comes after all of them.
    if (counter >= (star ? 22 : 19)) {
        j.text(sep35);
        j.text((star ? u"   Sayfa Toplam  : "_s : u"   Ara Toplam  : "_s)
               + right(numfmt::grouped2(printed), 12));
        j.text(pageBreakMarker());
        if (star) {
            j.empty(4);
            j.text(u"Tarih/Saat   : "_s + dateText(d.now) + u"  / "_s + timeText(d.now));
            j.text(u"Kasiyer : "_s + foldTurkish(d.user));
            j.text(u"Garson  : "_s + foldTurkish(d.waiter) + u"P.O.S:"_s + d.hall);
            j.text(u"Masa:"_s + d.table + u"--"_s + d.masaadi);
        } else {
            j.empty(6);
            j.text(u"Tarih/Saat   : "_s + dateText(d.now) + u"/"_s + timeText(d.now));
            j.text(u"Kasiyer Ismi : "_s + foldTurkish(d.user));
        }
        j.empty();
        j.text(sheetHeader());
        j.text(sep35);
        // The second sheet's head counts as 13 lines.
        counter = 13;
    }
    j.empty(std::max(0, (star ? 25 : 21) - counter));

    // Only model 2 prints the Toplam line.
    if (star) {
        j.text(u"  Toplam        :  "_s + right(numfmt::grouped2(d.total), 14));
        j.text(sep35);
    }
    if (d.indtotal > 0) {
        j.text(u"  Indirim %"_s + right(numfmt::plain2(d.indpercent), 5) + u" :  "_s
               + right(numfmt::grouped2(d.indtotal), 14));
        j.text(sep35);
    }
    if (d.servpercent > 0) {
        j.text(u"  Servis %       : "_s + u" "_s + right(numfmt::asStored(d.servpercent), 14));
        j.text(sep42);
    }
    j.control(esc::mode(0x11));
    j.text(u"   GENEL   TOPLAM  : "_s + right(numfmt::grouped2(d.subtotal), 20));
    j.control(esc::mode(0x0E));
    if (star)
        j.text(u"             Tesekkur Ederiz"_s);
    j.control(esc::reverseFeed(0x35));
    j.control(esc::lone());
    if (star)
        j.empty();
    return j;
}

} // namespace

// The line the printer pacing watches for to stop between sheets.
QString pageBreakMarker() { return u"0x030"_s; }

QString newSheetQuestion() { return u" ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ "_s; }

// The lambda captures ui by reference, so the pacing must not outlive ui. Each line is followed by
// the 259 ms pause.
Printer::Pacing sheetPacing(Interaction& ui)
{
    Printer::Pacing p;
    p.pauseAfterLineMs = kLinePauseMs;
    p.marker = pageBreakMarker();
    p.atMarker = [&ui] {
        TaskDialog dialog;
        dialog.instruction = newSheetQuestion();
        dialog.buttons = {u"Tamam"_s};
        ui.ask(dialog);
    };
    return p;
}

const std::vector<CheckModel>& checkModels()
{
    // Built once on the first call, then shared. Each entry holds the model number, its name and a
    // description.
    static const std::vector<CheckModel> models = {
        {1, u"samsung350termal"_s, u"sürekli kağıt, 40 kolon"_s},
        {2, u"starsp298"_s, u"tek yaprak, 35 kolon"_s},
        {3, u"samsung275CG"_s, u"sürekli kağıt, 40 kolon"_s},
        {4, u"epsonyazici"_s, u"tek yaprak, 35 kolon"_s},
        {5, u"epsonM225A"_s, u"sürekli kağıt, 40 kolon"_s},
        {6, u"SAMSUNGSRP372"_s, u"sürekli kağıt, 48 kolon"_s},
        {7, u"samsungstp103"_s, u"sürekli kağıt, 42 kolon"_s},
        {8, u"starSP200"_s, u"sürekli kağıt, 42 kolon, kesmesiz"_s},
        {9, u"samsung350termal1"_s, u"sürekli kağıt, 42 kolon, İngilizce"_s},
    };
    return models;
}

std::optional<CheckPrint> checkLayout(int which_prnt, const CheckDocument& doc)
{
    CheckPrint out;
    // An unknown model number gives no layout at all.
    switch (which_prnt) {
    case 1: out.workFile = u"c350.txt"_s; break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: out.workFile = u"koradisyon.txt"_s; break;
    case 4: out.workFile = u"epson.txt"_s; break;
    case 9: out.workFile = u"c3501.txt"_s; break;
    default: return std::nullopt;
    }
    if (which_prnt == 2 || which_prnt == 4) {
        out.job = sheetCheck(which_prnt, doc);
        // The pacing sets a pause and the marker but no atMarker action; sheetPacing builds the
        // pacing that asks for paper.
        out.pacing.pauseAfterLineMs = kLinePauseMs;
        out.pacing.marker = pageBreakMarker();
    } else {
        out.job = continuousCheck(which_prnt, doc);
        // Model 7 waits before sending and before closing.
        if (which_prnt == 7)
            out.pacing.pauseBeforeMs = out.pacing.pauseBeforeCloseMs = kLinePauseMs;
    }
    return out;
}

} // namespace ostrima
