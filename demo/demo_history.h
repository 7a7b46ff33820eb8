#pragma once

#include <functional>

#include <QDate>
#include <QString>

namespace ostrima {

class Db;

struct HistoryOptions {
    int days = 1;
    QDate lastDay;          // the last business day; the first is `days` - 1 before it
    int checksPerDay = 1400;
    unsigned seed = 20261213;
};

struct HistoryResult {
    qint64 checks = 0;
    qint64 rows = 0; // journal rows written
};

// Closed checks of busy days on the demo restaurant, written as the paid close writes them
// (the register `Q_adisyon`, the cash journal, the account movements with the hall's own
// account, the stock journal from the recipes with their waste, the "HESAP ODEME" audit rows),
// with cash collections from account holders and expenses at the desks. Checks close from
// late morning to after midnight (a check closed after midnight carries the calendar day of
// its close, as a real close does), in every hall, by every waiter and cashier, paid in cash,
// by card, meal voucher, foreign currency, split, or on an account. Each day is one
// transaction of multi-row inserts through prepared statements. Refuses (UserError) a site
// without the demo's halls or one that already has closed checks in the period. `progress`
// hears about each day written.
HistoryResult makeHistory(Db& db, const HistoryOptions& options,
                          const std::function<void(const QDate&, qint64 checks)>& progress = {});

} // namespace ostrima
