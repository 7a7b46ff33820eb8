#pragma once

#include <QByteArray>
#include <QString>

namespace ostrima {

class Db;

// The master data of a site as one readable JSON file: halls and their settings, permanent
// tables, departments, menu and printer routing, groups, categories, products with their
// features and recipes, shared features, payment types, expense places, users and cash desks,
// service staff, terminals, timed games, currencies and scale codes. Rows carry their columns by name,
// without their row numbers, in a fixed order, so the same data always gives the same file:
// a site's menu can be kept under version control, and a file imported into a new site
// exports as the same file. The file holds the users' codes; the site's master code, its
// counters, open checks and journals are not part of it.

// The file's text.
QByteArray exportMasterData(Db& db);

// Loads a file into a site that has no master data yet (no hall, group, product, user or
// terminal row), in one transaction. Every table, column and value is checked first (known
// names, value types, text widths, no control characters); a refused file changes nothing
// and the UserError says where it is wrong. Returns the number of rows loaded.
int importMasterData(Db& db, const QByteArray& file);

} // namespace ostrima
