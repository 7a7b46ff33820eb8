/*
 * Builds the paper documents for table orders as PrintJobs: the department order ticket, the
 * cancellation ticket, the terminal's food copy and the fire ticket for one held line. Each
 * builder writes mode control lines, a heading from TicketHeader, rows from the TicketLines and a
 * closing run of feeds and a partial cut, then returns the job unprinted. Halls, waiters and the
 * ReceteAdi of ticket rows go through foldTurkish; table text does not.
 */
#include "printing/order_tickets.h"

#include "core/number_format.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

QString dateText(const QDateTime& at) { return at.date().toString(u"dd.MM.yyyy"_s); }
QString timeText(const QDateTime& at) { return at.time().toString(u"hh:mm:ss"_s); }
QString quantity(double adet) { return numfmt::asStored(adet); }

// The first `width` characters of a folded name, filled up with dots to `width`.
QString dotted(const QString& name, int width, int maxDots)
{
    QString out = foldTurkish(name.left(width));
    // With width 32 and the ASCII name "Adana Kebap", 11 characters, dots = min(21, 32) = 21,
    // giving 32 characters; a 40-character name is cut to 32 and gets no dots.
    const int dots = std::min<int>(width - int(out.size()), maxDots);
    return out + QString(std::max(dots, 0), u'.');
}

} // namespace

void addFeaturePieces(PrintJob& job, const QString& ozellik)
{
    // Each pass takes the next 33 characters: a 70-character text prints 33, 33 and 4 after "+ ",
    // and an empty one prints nothing.
    for (qsizetype at = 0; at < ozellik.size(); at += 33)
        job.text(u"+ "_s + foldTurkish(ozellik.mid(at, 33)));
}

PrintJob orderTicket(const TicketHeader& h, const std::vector<TicketLine>& lines)
{
    PrintJob job;
    job.control(esc::mode(0x1E));
    job.text(u"P.O.S.:  "_s + foldTurkish(h.hall) + u"     "_s + h.table + u"  Pax:"_s
             + quantity(h.pax));
    job.text(u" "_s + foldTurkish(h.waiter) + u"   "_s + dateText(h.at) + u"  "_s
             + timeText(h.at));
    job.control(esc::mode(0x12));
    job.empty();
    for (const TicketLine& l : lines) {
        job.text(quantity(l.adet) + u" X "_s + foldTurkish(l.ReceteAdi.left(35)));
        addFeaturePieces(job, l.ozellik);
        job.text(QString(41, u'-'));
    }
    job.empty(7);
    job.control(esc::modeNoParameter());
    job.control(esc::lone());
    job.control(esc::partialCut());
    job.control(esc::beeper());
    job.empty(5);
    return job;
}

PrintJob cancellationTicket(const TicketHeader& h, const std::vector<TicketLine>& lines)
{
    PrintJob job;
    job.control(esc::mode(0x10));
    job.text(u"       I A D E / CANCEL   "_s);
    job.control(esc::mode(0x10));
    job.text(u"P.O.S.:"_s + foldTurkish(h.hall) + u"   "_s + dateText(h.at) + u"  "_s
             + timeText(h.at));
    job.text(u"  "_s + foldTurkish(h.waiter) + u"   "_s + h.table);
    job.empty();
    for (const TicketLine& l : lines)
        job.text(dotted(l.ReceteAdi, 32, 32) + u" "_s + quantity(l.adet).rightJustified(4));
    job.empty(2);
    job.control(esc::reverseFeedNoParameter());
    job.control(esc::modeNoParameter());
    job.control(esc::lone());
    job.control(esc::partialCut());
    return job;
}

PrintJob foodCopy(const TicketHeader& h, qint64 firstQueueId,
                  const std::vector<TicketLine>& lines)
{
    PrintJob job;
    job.control(esc::mode(0x10));
    job.text(u"Garson: "_s + foldTurkish(h.waiter) + u"    Masa:"_s + h.table + u" pax"_s
             + quantity(h.pax));
    job.control(esc::mode(0x0E));
    job.text(u"Sira  :"_s + QString::number(firstQueueId) + u"  P.O.S.:"_s
             + foldTurkish(h.hall));
    job.text(u"Tarih Saat:"_s + dateText(h.at) + u" / "_s + timeText(h.at));
    // 8 letters, 16 spaces and ADET right-justified to 16 end at column 40, the right edge of the
    // 35 + 1 + 4 item rows below.
    job.text(u"URUN ADI"_s + QString(15, u' ') + u" "_s + u"ADET"_s.rightJustified(16));
    job.text(u"---------------------------       ----"_s);
    for (const TicketLine& l : lines) {
        job.text(dotted(l.ReceteAdi, 35, 34) + u" "_s + quantity(l.adet).rightJustified(4));
        addFeaturePieces(job, l.ozellik);
    }
    job.empty(3);
    job.control(esc::modeNoParameter());
    job.control(esc::lone());
    job.control(esc::partialCut());
    job.control(esc::beeper());
    job.empty(2);
    // The two drawer pulses follow the cut and the trailing feeds.
    job.control(esc::drawerKick('0'));
    job.control(esc::drawerKick('1'));
    return job;
}

PrintJob fireTicket(const QString& hall, const QString& Masa, const QString& MADI, double adet)
{
    PrintJob job;
    job.control(esc::mode(0x10));
    job.text(u"----MARS----"_s);
    job.text(u"POS :"_s + foldTurkish(hall) + u"  Masa: "_s + Masa);
    job.control(esc::mode(0x0E));
    job.text(MADI + u"    Adet:.."_s + quantity(adet));
    job.empty(2);
    job.control(esc::reverseFeedNoParameter());
    job.control(esc::modeNoParameter());
    job.control(esc::lone());
    job.control(esc::partialCut());
    job.text(u"-------------"_s);
    job.empty(3);
    return job;
}

} // namespace ostrima
