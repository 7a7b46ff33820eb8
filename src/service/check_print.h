#pragma once

#include <QString>

#include "core/terminal.h"

namespace ostrima {

class OrderSender;

// What one "Adisyon" came to.
struct CheckPrintResult {
    bool done = false;    // a table was selected and the check was numbered
    bool printed = false; // the hall's printer took the check; the check is marked printed
    bool markedOnly = false; // "Yazdırma" was ticked: numbered and marked, nothing printed
    QString number;       // the check's number
    QString failed;       // the message naming the printer that could not be written
};

// "Adisyon" (`btnFisClick`) on the current table: the timed games are brought up to date
// (and the table sent), the check is numbered the first time (one placeholder row in the
// register, the number taken under the counter lock) and logged ("Adisyon Yaz"), then
// printed on the hall's printer model, or with "Yazdırma" ticked only marked printed.
// The number and the audit row are committed before the printer is written, so a refused
// or failed print keeps them; the check is marked printed only once the printer took it.
// Refusals throw UserError in the system's words: no printer model for the hall, a model
// the system does not know, orders still waiting to be sent, a timed product without a
// step. A printer that cannot be written is told through the Interaction and returned.
class CheckPrinter {
public:
    CheckPrinter(const Terminal& terminal, OrderSender& sender);

    CheckPrintResult print();

private:
    // The number of the check (given now when it has none) and its audit row.
    QString numberAndLog();
    void markPrinted();
    // The mark after the number was given (and the paper printed): a failure then says what
    // was kept, not that nothing was.
    void markPrintedAfter(const QString& number, bool paperPrinted);

    Terminal m_t;
    OrderSender& m_sender;
};

// The message of a check, official form or fiscal print its printer did not take, in the
// words of the kitchen tickets.
QString checkPrinterFailure(const QString& printer, const QString& output, const QString& reason);

} // namespace ostrima
