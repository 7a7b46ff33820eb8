#pragma once

#include <QString>
#include <QStringList>

namespace ostrima {

class Db;
struct Schema;

// Daily sums of the stock journal `Q_Items_mov`: one row per date and per what the day-end
// reports group by (item, group, store, movement kind, waiter, VAT rate), with the summed
// quantities and amounts. Triggers on the journal keep them right whoever writes, so a report
// over a long period reads the sums for the dates inside it and the journal only for its first
// and last date (the business night runs past midnight, so those are cut by the moment).
//
// Text keys are kept as '' with a bit in `bosalan` when the journal row held NULL (Islem 1,
// Grup 2, department 4, StokKodu 8, StokAdi 16, ack 32), so NULL and '' stay apart as in a
// GROUP BY over the journal itself. `Q_Items_mov_satir` is the journal row by row in the same
// columns (with `zaman`), for the first and last date.
inline constexpr const char* kItemSumsTable = "Q_Items_mov_gun";
inline constexpr const char* kItemRowsView = "Q_Items_mov_satir";

// The table and the row view, declared with the schema.
void addItemSums(Schema& schema);

// The unique key of the sums and the triggers that keep them; written anew with the views.
void writeItemSumTriggers(Db& db);

// Computes the sums afresh from the whole journal (the upgrade of a site that has one).
void fillItemSums(Db& db);

// The columns both the sums and the row view carry, for a UNION ALL of the two: the keys
// (a row of the sums per date and keys) and the measures.
QStringList itemSumKeys();
QStringList itemSumMeasures();
QString itemSumColumns();

} // namespace ostrima
