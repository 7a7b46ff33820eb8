/*
 * Prints a hall's check on its official printer and keeps the print marks in the database. Each
 * job reads the check with readCheckDocument, sends the formatted text to the hall's which_portad
 * output, and only after print returns does it open a transaction to set flags: adisyaz for the
 * whole check, ma_baslik for the head block, ma_yaz per sale and return line. A PrintError becomes
 * a message through tell and a false result, leaving every flag as it was, except in
 * mali_yazhesapkapat, which lets it propagate.
 */
#include "service/official_check.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "data/db.h"
#include "printing/official_forms.h"
#include "service/check_document_reader.h"
#include "service/check_print.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

Params key(const Session& s) { return {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}}; }

std::vector<FormLine> unprinted(Db& db, const Session& s, bool returns)
{
    // A line is not yet on the form when ma_yaz is NULL or false; returns come from
    // Q_master_detay_MA, sales from Q_master_detay, both with the key aliased to id and in key
    // order.
    Query q = db.exec(returns ? u"SELECT MD_ID AS id, ReceteAdi, adet, total FROM "
                                "Q_master_detay_MA WHERE (ma_yaz IS NULL OR ma_yaz = :n) AND "
                                "hall_name = :h AND masa = :m ORDER BY MD_ID"_s
                              : u"SELECT QD_ID AS id, ReceteAdi, adet, total FROM "
                                "Q_master_detay WHERE (ma_yaz IS NULL OR ma_yaz = :n) AND "
                                "hall_name = :h AND masa = :m ORDER BY QD_ID"_s,
                      {{u"n"_s, false}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    std::vector<FormLine> out;
    while (q.next()) {
        // Column 0 is the aliased key, the one markLines later binds.
        out.push_back({q.value(0).toLongLong(), q.text(u"ReceteAdi"_s), q.number(u"adet"_s),
                       q.number(u"total"_s)});
    }
    return out;
}

int printedCount(Db& db, const Session& s, bool returns)
{
    return db.scalar(returns ? u"SELECT COUNT(*) FROM Q_master_detay_MA WHERE ma_yaz = :y AND "
                               "hall_name = :h AND masa = :m"_s
                             : u"SELECT COUNT(*) FROM Q_master_detay WHERE ma_yaz = :y AND "
                               "hall_name = :h AND masa = :m"_s,
                     {{u"y"_s, true}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}})
        .toInt();
}

void markLines(Db& db, const QString& table, const QString& idColumn,
               const std::vector<FormLine>& lines)
{
    // One statement per pass; the keys are bound, never written into the statement.
    if (lines.empty())
        return;
    // Each line gets its own placeholder, so three lines give "IN (:k0, :k1, :k2)"; the early
    // return above avoids an empty "IN ()".
    QStringList marks;
    Params p = {{u"y"_s, true}};
    for (size_t i = 0; i < lines.size(); ++i) {
        marks << u":k%1"_s.arg(i);
        p.emplace_back(u"k%1"_s.arg(i), lines[i].id);
    }
    db.exec(u"UPDATE "_s + table + u" SET ma_yaz = :y WHERE "_s + idColumn + u" IN ("_s
                + marks.join(u", "_s) + u")"_s,
            p);
}

} // namespace

OfficialPrinter::OfficialPrinter(const Terminal& terminal) : m_t(terminal) {}

bool OfficialPrinter::tell(const QString& output, const QString& reason)
{
    // Always returns false, so a caller can report and leave in one statement.
    m_t.ui.tell(checkPrinterFailure(u"Resmi"_s, output, reason));
    return false;
}

bool OfficialPrinter::officialCheck()
{
    const Session& s = m_t.session;
    // A blank or whitespace-only table number prints nothing and returns false.
    if (s.masano.trimmed().isEmpty())
        return false;
    // Waiting orders stop the print with a UserError that reaches the caller; nothing is printed
    // or marked.
    if (ordersWaiting(m_t.db, s.pos_ed, s.masano))
        throw UserError(ordersWaitingText());
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    const CheckDocument doc = readCheckDocument(m_t.db, s, m_t.clock, hall);
    try {
        m_t.printer.print(ostrima::officialCheck(doc), u"mayaz.txt"_s, hall.which_portad,
                          sheetPacing(m_t.ui), m_t.clock);
    } catch (const PrintError& e) {
        return tell(hall.which_portad, e.reason());
    }
    // Reached only when print returned; a PrintError has already left through tell.
    Transaction tx(m_t.db);
    m_t.db.exec(u"UPDATE Q_master_table SET adisyaz = :y WHERE hall_name = :h AND Masa = :m"_s,
                {{u"y"_s, true}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    tx.commit();
    return true;
}

bool OfficialPrinter::fiscalContinuation()
{
    const Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        return false;
    if (ordersWaiting(m_t.db, s.pos_ed, s.masano))
        throw UserError(ordersWaitingText());
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    const CheckDocument doc = readCheckDocument(m_t.db, s, m_t.clock, hall);

    FiscalPass pass;
    {
        Query q = m_t.db.exec(u"SELECT ma_baslik, adisyaz FROM Q_master_table "
                              "WHERE hall_name = :h AND Masa = :m"_s,
                              key(s));
        // Without a row for the table, both flags keep the values FiscalPass starts with.
        if (q.next()) {
            pass.headPrinted = q.flag(u"ma_baslik"_s);
            pass.withTotals = q.flag(u"adisyaz"_s);
        }
    }
    // Counts and lines are read before printing; the marks written afterwards cover exactly these
    // keys, so a line added meanwhile stays unmarked.
    pass.printedLines = printedCount(m_t.db, s, false);
    pass.lines = unprinted(m_t.db, s, false);
    pass.printedReturns = printedCount(m_t.db, s, true);
    pass.returns = unprinted(m_t.db, s, true);

    Printer::Pacing pacing = sheetPacing(m_t.ui);
    try {
        m_t.printer.print(ostrima::fiscalContinuation(doc, pass), u"ma.txt"_s,
                          hall.which_portad, pacing, m_t.clock);
    } catch (const PrintError& e) {
        return tell(hall.which_portad, e.reason());
    }
    Transaction tx(m_t.db);
    // The head flag is written only on the pass that printed the head.
    if (!pass.headPrinted) {
        m_t.db.exec(u"UPDATE Q_master_table SET ma_baslik = :y WHERE hall_name = :h AND "
                    "Masa = :m"_s,
                    {{u"y"_s, true}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    }
    markLines(m_t.db, u"Q_master_detay"_s, u"QD_ID"_s, pass.lines);
    markLines(m_t.db, u"Q_master_detay_MA"_s, u"MD_ID"_s, pass.returns);
    tx.commit();
    return true;
}

void OfficialPrinter::mali_yazhesapkapat(const QString& paymentText)
{
    const HallSettings hall = HallSettings::read(m_t.db, m_t.session.pos_ed);
    // No catch: a PrintError goes to the caller, and this call passes no pacing or clock.
    m_t.printer.print(fiscalClosing(paymentText, m_t.clock.now()), u"ba.txt"_s,
                      hall.which_portad);
}

} // namespace ostrima
