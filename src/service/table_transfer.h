#pragma once

#include <optional>

#include <QString>

#include "core/terminal.h"
#include "service/check_lines.h"

namespace ostrima {


// What the touch on a receiving table came to.
struct TransferOutcome {
    enum class Kind {
        None,       // no transfer was under way
        Stopped,    // refused, cancelled or nothing to move (told where there was a reason)
        TableMoved, // "Masa Transfer": the whole check went
        ItemMoved,  // "Ürün Transfer": part or all of a line went
    };
    Kind kind = Kind::None;
    QString fromHall, fromTable; // the source
    TableMoveResult table;
    ItemMoveResult item;
    bool moved() const { return kind == Kind::TableMoved || kind == Kind::ItemMoved; }
};

// "Masa Transfer" and "Ürün Transfer": the buttons mark the source on the session (after the
// transfer code where the hall asks for one), the next touch on the map completes the move to
// the touched table, which is then the current table. The questions, the waiter's code for a
// free receiving table and the quantity (the amount keypad in its transfer mode) are asked
// before anything is locked; the move itself is one transaction of the check-line writer.
class TableTransfer {
public:
    explicit TableTransfer(const Terminal& terminal);

    // "Masa Transfer" on the current table: false when nothing was marked (no table, no
    // lines, a prepaid hall, the code prompt cancelled).
    bool markTable();
    // "Ürün Transfer" on the line `QD_ID` of the current table (0: none selected).
    bool markItem(qint64 QD_ID);
    // Whether a transfer waits for its receiving table.
    bool pending() const;
    void clearMarks();
    // The touch on the receiving table: the session's current hall and table.
    TransferOutcome complete();

    // The quantity of a line of `adet` to move, from the amount keypad in its transfer mode
    // (it refuses 0 or less and more than the line holds); empty when it was closed.
    std::optional<double> askQuantity(double adet);

private:
    bool markAllowed(bool askCode);
    TransferOutcome moveTable();
    TransferOutcome moveItem();

    Terminal m_t;
};

} // namespace ostrima
