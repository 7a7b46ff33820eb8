#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrima {

namespace sendq {
struct WaitingRow;
}

class Clock;
class Db;
class Interaction;
class Printer;
struct Session;
struct Terminal;
struct TicketHeader;

// What one send did, for the screens and the scripted terminal.
struct SendResult {
    QStringList printed;  // departments whose order or cancellation ticket went out
    QStringList failed;   // messages naming each printer that could not be written
    bool foodCopy = false;
    bool suppressed = false; // the printing switch was off: queue dropped, nothing printed
};

// The short notice a screen shows after a send, naming what went where ("Masa 5 (SALON)
// gönderildi: MUTFAK, BAR"); empty when nothing was printed or dropped.
QString sendNotice(const SendResult& result, const QString& hall, const QString& table);
// A line held back for firing (`Q_mars`).
struct HeldLine {
    qint64 MDY_ID = 0;
    QString Masa;
    QString MADI;
    double adet = 0;
};

// The notice after a fire ("Marş: Adana Kebap × 1 — Masa 5 (SALON)").
QString fireNotice(const HeldLine& line, const QString& hall);

// Sending the current table's waiting lines to production (`btnGonderClick`) and firing
// held lines (`mars_frm`). A queue row leaves the queue only together with the ticket that
// printed it: the tickets are written while the table is locked against other senders, and
// each department's rows are deleted once its output took the ticket, in the send's one
// transaction. An output that fails leaves that department's rows waiting and is reported
// through the Interaction, naming the printer; the other departments still print.
class OrderSender {
public:
    explicit OrderSender(const Terminal& terminal);

    // Sends the current hall and table (nothing when no table is selected): food copy,
    // order tickets, cancellation tickets; then the totals are recalculated (`servis_auto`).
    // Check lines are marked sent, except those whose queue row is still waiting. A
    // printer failure commits what did print; a database failure rolls the whole send
    // back, so a ticket may print twice but a line is never lost. With the printing switch
    // off (`Session::yazdirma` false) the queue is dropped and nothing is printed.
    SendResult send();

    // The fire screen's list: held lines of the current table.
    QList<HeldLine> heldLines();
    // "Marş" on a held line: its ticket to its department's printer, then the row goes.
    // Throws PrintError (the row stays) when the output fails.
    // The hall the sender works on (the current hall).
    QString hall() const;
    // False when there was nothing to fire (another terminal fired it meanwhile).
    bool fire(const HeldLine& line);

private:
    // Food copy, order and cancellation tickets of the table, inside the send's transaction.
    void printTickets(const QString& hall, const QString& table, SendResult& result);
    void printFoodCopy(const TicketHeader& header, const QString& output,
                       const std::vector<sendq::WaitingRow>& rows, SendResult& result);
    // Prints one department's ticket from its rows and adds their keys to `printed`, to be
    // deleted from the queue; false when the output failed.
    bool printDepartment(TicketHeader& header, const std::vector<sendq::WaitingRow>& rows,
                         QList<qint64>& printed, SendResult& result);

    Db& m_db;
    Session& m_session;
    Interaction& m_ui;
    const Clock& m_clock;
    const Printer& m_printer;
};

} // namespace ostrima
