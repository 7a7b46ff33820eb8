#include "service/order_send.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/counters.h"
#include "data/db.h"
#include "printing/order_tickets.h"
#include "printing/print_job.h"
#include "service/order_send_queries.h"
#include "settings/terminal_settings.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;
using namespace sendq;

namespace {

QString departmentFailure(const QString& department, const QString& output,
                          const QString& reason, bool returns)
{
    return u"%1 yazıcısına yazılamadı (%2): %3. %4 bekliyor; yazıcıyı kontrol edip yeniden "
           "gönderin."_s
        .arg(department, output, reason, returns ? u"İadeler"_s : u"Siparişler"_s);
}

} // namespace

OrderSender::OrderSender(const Terminal& t)
    : m_db(t.db), m_session(t.session), m_ui(t.ui), m_clock(t.clock), m_printer(t.printer)
{
}

SendResult OrderSender::send()
{
    SendResult result;
    const QString hall = m_session.pos_ed;
    const QString table = m_session.masano;
    if (table.isEmpty())
        return result;

    // The whole send holds the table: a second terminal sending it at the same moment
    // waits, then finds the rows gone and prints nothing, not even a second food copy.
    // A printer that fails throws nothing, so its department's rows simply stay; a ticket
    // that went out has its rows deleted in the transaction that commits below.
    Transaction tx(m_db);
    // The tickets' reads (and the terminal's row they need) go with the lock, in one
    // request, and read after it is held.
    std::vector<std::pair<QString, Params>> ahead;
    if (m_session.yazdirma) {
        ahead = ticketReads(hall, table);
        ahead.push_back(TerminalSettings::readStatement(m_session.lblpcadi));
    }
    const ReadAhead reads(m_db, ahead);
    counters::serialiseTable(m_db, counters::WriterLock::TableSend, hall, table);
    if (m_session.yazdirma) {
        printTickets(hall, table, result);
    } else {
        // Printing switched off: the queue is dropped and the lines count as sent.
        dropQueue(m_db, hall, table);
        result.suppressed = true;
    }
    markSent(m_db, hall, table);
    servis_auto(m_db, hall, table);
    tx.commit();

    if (!result.failed.isEmpty())
        m_ui.tell(result.failed.join(u'\n'));
    return result;
}

void OrderSender::printTickets(const QString& hall, const QString& table, SendResult& result)
{
    TicketHeader header = readHeader(m_db, hall, table);
    header.at = m_clock.now();
    // The whole queue in one read; the rows of a ticket that went out leave it together.
    const std::vector<WaitingRow> rows = waitingRows(m_db, hall, table);
    QList<qint64> printed;

    const TerminalSettings terminal = TerminalSettings::read(m_db, m_session.lblpcadi);
    if (!terminal.abiyer.trimmed().isEmpty())
        printFoodCopy(header, terminal.abiyer, rows, result);

    bool unroutedReturns = false;
    for (size_t i = 0; i < rows.size();) {
        // One department's order lines, or its returned lines.
        size_t end = i + 1;
        while (end < rows.size() && rows[end].returned == rows[i].returned
               && rows[end].departmentNull == rows[i].departmentNull
               && rows[end].department == rows[i].department)
            ++end;
        const std::vector<WaitingRow> ticket(rows.begin() + qsizetype(i),
                                             rows.begin() + qsizetype(end));
        i = end;
        if (!ticket.front().output)
            unroutedReturns = unroutedReturns || ticket.front().returned;
        if (ticket.front().departmentNull || !ticket.front().output)
            continue; // no printer for the department here: its lines stay waiting
        if (printDepartment(header, ticket, printed, result)
            && !result.printed.contains(ticket.front().department))
            result.printed << ticket.front().department;
    }
    if (!printed.isEmpty())
        deleteQueueRows(m_db, printed);
    if (unroutedReturns)
        dropUnroutedReturns(m_db, hall, table);
}

void OrderSender::printFoodCopy(const TicketHeader& header, const QString& output,
                                const std::vector<WaitingRow>& rows, SendResult& result)
{
    // Waiting food lines on routed departments, in the order they were taken.
    std::vector<const WaitingRow*> food;
    for (const WaitingRow& r : rows) {
        if (r.food && !r.returned && r.output)
            food.push_back(&r);
    }
    if (food.empty())
        return;
    std::sort(food.begin(), food.end(),
              [](const WaitingRow* a, const WaitingRow* b) { return a->QT_ID < b->QT_ID; });
    std::vector<TicketLine> lines;
    for (const WaitingRow* r : food)
        lines.push_back(r->line);
    try {
        m_printer.print(foodCopy(header, food.front()->QT_ID, lines), u"abiyer.txt"_s, output);
        result.foodCopy = true;
    } catch (const PrintError& e) {
        // The copy is the terminal's own; the kitchen still gets its tickets.
        result.failed << u"Abiyer yazıcısına yazılamadı (%1): %2."_s.arg(output, e.reason());
    }
}

bool OrderSender::printDepartment(TicketHeader& header, const std::vector<WaitingRow>& rows,
                                  QList<qint64>& printed, SendResult& result)
{
    const WaitingRow& first = rows.front();
    const QString& department = first.department;
    const QString& output = *first.output;
    const bool returns = first.returned;
    std::vector<TicketLine> lines;
    QList<qint64> ids;
    for (const WaitingRow& r : rows) {
        lines.push_back(r.line);
        ids << r.QT_ID;
    }
    if (!returns && !first.waiter.isEmpty())
        header.waiter = first.waiter;
    try {
        if (returns)
            m_printer.print(cancellationTicket(header, lines), u"ade.txt"_s, output);
        else
            m_printer.print(orderTicket(header, lines), u"siparis.txt"_s, output);
    } catch (const PrintError& e) {
        result.failed << departmentFailure(department, output, e.reason(), returns);
        return false; // the rows wait for the next send
    }
    printed << ids;
    return true;
}

QList<HeldLine> OrderSender::heldLines()
{
    return sendq::heldLines(m_db, m_session.pos_ed, m_session.masano);
}

QString OrderSender::hall() const { return m_session.pos_ed; }

bool OrderSender::fire(const HeldLine& line)
{
    const QString hall = m_session.pos_ed;
    Transaction tx(m_db);
    counters::serialiseTable(m_db, counters::WriterLock::TableSend, hall, m_session.masano);
    // Another terminal may have fired it meanwhile.
    const std::optional<HeldLine> held = heldLine(m_db, line.MDY_ID);
    if (!held)
        return false;
    const QString output = fireRouting(m_db, hall, held->MADI);
    m_printer.print(fireTicket(hall, held->Masa, held->MADI, held->adet), u"marsla.txt"_s,
                    output);
    deleteHeldLine(m_db, held->MDY_ID);
    tx.commit();
    return true;
}

QString sendNotice(const SendResult& r, const QString& hall, const QString& table)
{
    const QString where = u"Masa "_s + table.trimmed() + u" ("_s + hall + u')';
    if (r.suppressed)
        return where + u": yazdırma kapalı, mutfağa fiş gitmedi"_s;
    if (r.printed.isEmpty())
        return {};
    QString text = where + u" gönderildi: "_s + r.printed.join(u", "_s);
    if (!r.failed.isEmpty())
        text += u" — bekleyen: "_s + QString::number(r.failed.size()) + u" yazıcı"_s;
    return text;
}

QString fireNotice(const HeldLine& line, const QString& hall)
{
    return u"Marş: "_s + line.MADI + u" × "_s + numfmt::groupedUpTo2(line.adet) + u" — Masa "_s +
           line.Masa.trimmed() + u" ("_s + hall + u')';
}

} // namespace ostrima
