#pragma once

#include <QString>

namespace ostrima {

class Db;

// The site's master code (`MASTERKOD` of `Q_SETUP`): typed at the third Enter of the main
// screen it opens the terminal settings, and it opens every administration screen of a site
// that has no user yet. Each site has its own, given at `ostrimactl init`; the program holds
// none.

// Empty while the site has none.
QString siteMasterCode(Db& db);
// Whether `code` is the site's master code; never for an empty code or a site without one.
bool isSiteMasterCode(Db& db, const QString& code);
// Gives the site a new random code of ten digits when it has none and returns it; returns an
// empty text when the site has one already (it is printed once, when made).
QString ensureSiteMasterCode(Db& db);
// Replaces the code. Throws UserError unless it is 6 to 15 digits.
void setSiteMasterCode(Db& db, const QString& code);

} // namespace ostrima
