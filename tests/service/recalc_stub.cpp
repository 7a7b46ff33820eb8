// Stands in for the totals recalculation until it is part of the core; sending only needs
// it to be callable.
#include "settlement/recalc.h"

namespace ostrima {
void servis_auto(Db&, const QString&, const QString&) {}
void servis_auto2(Db&, const QString&, const QString&) {}
} // namespace ostrima
