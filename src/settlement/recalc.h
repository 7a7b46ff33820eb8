#pragma once

#include <QString>

namespace ostrima {

class Db;

// Check totals recalculation: brings the header of a table's open check (`total`,
// `subtotal`, `servpercent`, `indtotal`) in line with its lines and adjustments (service,
// automatic service above the hall's quota, customer and item discounts, cover). Runs inside
// the caller's transaction, or one of its own. Only the header row is written.
void servis_auto(Db& db, const QString& hall, const QString& table);

// The same for the source table of an item transfer, whose header the transfer has already
// lowered: the line sum is not written back first.
void servis_auto2(Db& db, const QString& hall, const QString& table);

} // namespace ostrima
