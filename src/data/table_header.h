#pragma once

#include "data/row_writer.h"

namespace ostrima {

// The header columns of a free table as a closed check leaves it: amounts 0, no waiter, no
// account, not printed. A new table row starts from these, so later arithmetic on the
// amounts never meets NULL.
Row freeTableHeader();

class Db;

// The header of the table `key` names (`:h` its hall, `:m` its code) becomes a free table's;
// its place on the map, its name and its RNK stay. With `held` the update goes with the next
// statement (`Db::write`), for callers that need nothing from it before their commit.
void resetTableHeader(Db& db, const Params& key, bool held = false);

// Holds the header row of the table `key` names until the transaction ends: an add in
// progress on another terminal (which raises the header last) commits first, so the
// statements that follow read the table as it stands. A row lock on a server, which leaves
// no new version of the row behind; on SQLite the transaction holds the database already
// and the row is written unchanged. `held` as for resetTableHeader.
void holdTableHeader(Db& db, const Params& key, bool held = false);

} // namespace ostrima
