#pragma once

#include <QString>

#include "core/terminal.h"

namespace ostrima {

// What "Ürün Ikram" came to.
struct LineComplimentaryOutcome {
    bool made = false;  // the line is complimentary now
    QString name;       // the line's name before
    double amount = 0;  // taken off the table's amount
};

// "Ürün Ikram" on the main screen: the line selected on the check panel given on the house
// while the rest of the check is paid. A code with the complimentary right first; then, in one
// transaction that holds the table's header (no payment screen open on it elsewhere), the
// check-line writer makes the line complimentary and the totals are recalculated. A line made
// complimentary before, or worth more than the table's amount due, is refused and nothing is
// written; a closed prompt writes nothing.
class LineComplimentary {
public:
    explicit LineComplimentary(const Terminal& terminal);

    // `QD_ID`: the selected line (0: none).
    LineComplimentaryOutcome urunIkram(qint64 QD_ID);
    // The write after the prompt.
    LineComplimentaryOutcome write(qint64 QD_ID);

private:
    Terminal m_t;
};

} // namespace ostrima
