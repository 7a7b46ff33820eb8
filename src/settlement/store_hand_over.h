#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/terminal.h"
#include "printing/check_document.h"
#include "settlement/closing.h"

namespace ostrima {

class Db;
class Transaction;

// The discount shares of a check's lines, given in the order of their amounts, largest
// first: each line takes what is left of `discount` up to its own amount; a check of one line
// takes the whole discount; a line of amount 0 (or less) takes nothing.
std::vector<double> discountShares(const std::vector<double>& lineTotals, double discount);

// The store table number the hand-over gives a check. `masa` is the setting of `Q_IBM_ENT`:
// empty or "99" uses the restaurant's table number (none when the table's code is not a
// whole number); any other number is a rolling counter whose next value (1 to 31) is
// returned with `counted` set.
struct StoreTableNumber {
    std::optional<int> number;
    bool counted = false;
};
StoreTableNumber nextStoreTableNumber(const QString& masa, const QString& tableCode);

// The hand-over to the store back-office database named by `Q_IBM_ENT` (Genius3): the
// check's header into CHECK_HEADER, its lines into CHECK_LINE, the store table number by the
// setting's rule and, with the rolling counter, the check printed with the store's table
// number on the hall's receipt printer through the first check layout.
//
// The store's writes and the closing succeed or fail together: where both databases are
// PostgreSQL and the store server allows prepared transactions, the store's transaction is
// prepared before the closing commits and committed (or rolled back) after it; a prepared
// transaction left by a terminal that stopped in between is settled by the next hand-over
// from the closing's own fate. Otherwise the store's rows are committed right before the
// closing and removed again when the closing's COMMIT fails.
class StoreDatabaseHandOver : public StoreHandOver {
public:
    explicit StoreDatabaseHandOver(const Terminal& terminal);
    ~StoreDatabaseHandOver() override;

    void connect(Db& site) override;
    void handOver(Db& site, const HandOverCheck& check) override;
    void beforeCommit(Db& site) override;
    QStringList afterCommit(Outcome outcome) override;
    void abandon() override;
    QStringList printAfterCommit() override;

    // Whether this terminal commits the store's writes together with the closing's (known
    // once connected).
    bool twoPhase() const { return m_twoPhase; }

private:
    void settleInDoubt(Db& site);
    void undo();

    Terminal m_t;
    std::unique_ptr<Db> m_store;
    std::unique_ptr<Transaction> m_tx;
    bool m_twoPhase = false;
    QString m_sitePrefix; // the start of this site's prepared-transaction names
    QString m_gid;
    std::vector<double> m_written; // check numbers whose rows this closing wrote
    std::optional<CheckDocument> m_printout;
    QString m_printerPort;
};

} // namespace ostrima
