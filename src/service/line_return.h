#pragma once

#include <QList>
#include <QString>

#include "core/terminal.h"
#include "service/check_lines.h"
#include "service/order_send.h"

namespace ostrima {

// What "iade" came to.
struct ReturnOutcome {
    enum class Kind {
        Stopped,        // nothing done: no table, a prompt closed, a refusal told
        Returned,       // the quantity was taken back
        TableCancelled, // ... and the emptied table was cancelled
    };
    Kind kind = Kind::Stopped;
    LineReturnResult line;
    double quantity = 0;
    bool waste = false;
    SendResult sent; // the send that printed the cancellation ticket
    bool returned() const { return kind != Kind::Stopped; }
};

// A returned line of the open check, waiting for the fiscal form (`Q_master_detay_MA`).
struct ReturnedLine {
    QString ReceteAdi;
    double adet = 0, total = 0;
    bool ma_yaz = false; // printed on the fiscal form
};
QList<ReturnedLine> returnedLines(Db& db, const QString& hall, const QString& table);

// "iade" on a line of the current table: the checks, the quantity (the authorisation prompt
// where the hall asks for a code, else the quantity prompt when more than one is on the
// line), the note and the waste question where the terminal asks them; then the return in
// one transaction through the check-line writer, the send (the cancellation ticket; at
// once as well where the hall sends automatically) and, when the table is left at 0 without
// a check number, the offer to cancel it. Dialogs are never open while rows are locked.
class LineReturn {
public:
    LineReturn(const Terminal& terminal, OrderSender& sender);
    // `QD_ID`: the line selected on the check panel (0: none).
    ReturnOutcome iade(qint64 QD_ID);

private:
    void tellTooMuch();
    Terminal m_t;
    OrderSender& m_sender;
};

} // namespace ostrima
