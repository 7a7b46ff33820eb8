#pragma once

#include <optional>

#include <QString>

#include "printing/check_document.h"

namespace ostrima {

class Clock;
class Db;
struct HallSettings;
struct Session;

// The current table's check as the layouts print it, read in a fixed number of statements:
// the header, the hall's and the terminal's settings, the customer, the item groups, the
// tax groups and today's rates. `handOverTable` is the store's table number when the store
// hand-over asks for its block; it is printed only where the installation hands over.
CheckDocument readCheckDocument(Db& db, const Session& session, const Clock& clock,
                                const HallSettings& hall,
                                const std::optional<QString>& handOverTable = std::nullopt);

// Whether the table has order lines waiting to be sent to a department the hall prints to:
// a check is not printed before they have gone.
bool ordersWaiting(Db& db, const QString& hall, const QString& table);

// The message shown then.
QString ordersWaitingText();

} // namespace ostrima
