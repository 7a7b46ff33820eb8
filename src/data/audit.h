#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariant>

namespace ostrima {

class Clock;
class Db;
struct Session;

// What an operation tells the audit log; anything it leaves out is written empty.
struct AuditEntry {
    QString sebep;               // the operation
    QString urunAdi;             // subject
    std::optional<double> adet;  // quantity
    QString deta;                // details
};

// The common audit routine: one `Q_bugs` row from the entry and the main screen's context
// (business date set to today, acting user, current hall and table with the header's total
// and check number, transfer columns only for "U.Trans" and "H.Trans").
void gunluk(Db& db, Session& session, const Clock& clock, const AuditEntry& entry);

// A row about one line the operation has just written gives these itself: who ordered it,
// the business date, the line's amount and the check number shown. The header is not read
// and the business date is left as it is.
struct AuditLineContext {
    QString person;   // `garson` and `username`
    QDate gun;
    double total = 0;
    QVariant adisyon; // NULL when the check has no number yet
    QString username = {}; // `username` when it is not `person` (a return: the cashier)
    std::optional<double> servis = {}; // `servis` (a discount: the amount due before it, plus it)
};
void gunluk(Db& db, Session& session, const Clock& clock, const AuditEntry& entry,
            const AuditLineContext& line);

} // namespace ostrima
