#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDate>
#include <QList>
#include <QString>

#include "core/terminal.h"
#include "service/order_entry.h"

namespace ostrima {

// A feature line that goes with an order line: a ticked feature with a stock code.
struct FeatureLine {
    QString code; // the feature's stock code
    double quantity = 1;
};

// One line to be written to the current table's check, with everything that belongs to it.
// The product fields say what was ordered; the rest says what an add does besides writing
// the line and its queue row. Entry paths differ only in those fields: start from the
// path's own defaults (orderScreen(), favourite(), codeEntry()) and fill in the product.
struct CheckLineOrder {
    // What was ordered.
    QString code, name, group; // `name` without its portion mark
    double quantity = 1;
    double unitPrice = 0; // with features, before the portion and the first-line price
    double unitCost = 0;  // `MALIYET`
    Portion portion = Portion::T;
    QString ozellik; // features text
    QList<FeatureLine> featureLines;
    bool complimentary = false; // written at unit price 0, whatever the rules
    bool held = false;          // "Marş": a `Q_mars` row as well
    // Who ordered; empty: the table's waiter, else the current waiter (else the cashier).
    // A table never gets lines without a waiter: a header without one takes the line's.
    QString waiter;

    // Routing. Unset: the hall's department for the group and the group's category and
    // invoice class. The queue row always carries the group's position in the hall.
    std::optional<QString> category, department, fatura;

    // Rules of the add.
    bool firstLinePrice = true; // `Q_CONSTANT` prices the first line of an empty table
    bool coverCharge = true;    // `kuv_tut` comes with the first amount of the check
    bool stockCountdown = true; // the product's `BGNSAT` where the terminal counts it
    bool creditCheck = true;    // a prepaid hall refuses what its credit does not cover
    bool kitchenDisplay = true; // a `Q_Pda_screen` row for a "SCREEN" department
    bool audit = true;          // an "Ekle" row in the audit log

    // Header values an add writes besides the amounts; unset ones stay as they are.
    bool markAdditional = false;                               // `ILAVESIP`
    std::optional<QString> checkWaiter, secondWaiter, arrival; // `waiter`, `waipwd`, `gelissaat`
    std::optional<QDate> businessDate;                         // `today`

    // The order screen's add: every rule, every header value (the caller fills them in).
    static CheckLineOrder orderScreen();
    // A double touch on a favourite card: the line as ordered, no first-line price and no
    // header values but the amounts; the line is the table's waiter's.
    static CheckLineOrder favourite();
    // A quick-sale code or a weighed-item barcode: the quick-sale row's category and
    // department, no invoice class, no cover charge, no audit row, no first-line price;
    // the header gets the waiters.
    static CheckLineOrder codeEntry();
};

// The unit price the current hall charges for product `code`: the column its price level
// (`fiyattipi`) names (1 `SFIYAT`, 2 `sfiyat2`, 3 `sfiyat3`, 4 `sfiyat4`; 0 for any other).
double hallPrice(Db& db, const QString& hall, const QString& code);
// The price every entry path charges, as the order screen charges it: the hall's price; a
// price asked at sale (-1) is asked for (prompt "Ürün Fiyatı "); no price (0) is refused with
// the order screen's message. Empty when the add is to stop.
std::optional<double> salePrice(const Terminal& terminal, const QString& code);
// The order screen's message for a product without a price.
void tellNoPrice(Interaction& ui);

// What became of a line.
struct CheckLineResult {
    enum class Refusal { None, Stock, Credit };
    Refusal refusal = Refusal::None;
    qint64 sil = 0;    // line group number
    double unit = 0;   // unit price written
    double amount = 0; // line amount written
    bool written() const { return refusal == Refusal::None; }
};

// A return ("iade") of part or all of a sent line of the current table.
struct LineReturnOrder {
    qint64 QD_ID = 0;
    double quantity = 0;
    QString note;        // the return note, written after the amount before the return
    bool waste = false;  // book the returned goods as waste ("Zayi")
};

// What a return wrote.
struct LineReturnResult {
    // Gone: the line is no longer on the table; TooMuch: less of it is left than was asked
    // (another terminal returned from it meanwhile); Unsent: it still waits to be sent.
    enum class Refusal { None, Gone, TooMuch, Unsent };
    Refusal refusal = Refusal::None;
    QString name;          // the line's product
    double amount = 0;     // unit price x quantity, taken off the line and the header
    double remaining = 0;  // quantity left on the line (0: the line went)
    bool written() const { return refusal == Refusal::None; }
};

// Taking back all or part of a line that still waits to be sent: the kitchen-queue row
// `QT_ID` of the current table ("Son Eklenenler") and the check line of its group.
struct LineRemovalOrder {
    qint64 QT_ID = 0;
    double quantity = 0;
};

// What a removal wrote.
struct LineRemovalResult {
    // Gone: the row no longer waits (printed or removed on another terminal meanwhile);
    // TooMuch: less waits than was asked; Cancellation: the row is a return's cancellation
    // ticket, which the kitchen must get.
    enum class Refusal { None, Gone, TooMuch, Cancellation };
    Refusal refusal = Refusal::None;
    QString name;          // the queued product
    double amount = 0;     // unit price x quantity, taken off the line and the header
    double remaining = 0;  // quantity still waiting (0: the line group went)
    bool written() const { return refusal == Refusal::None; }
};

// Emptying a table by returns ("Masa Iptal--Iade").
enum class TableCancel { Cancelled, NotEmpty };

// --- transfers ---------------------------------------------------------------------------
// A whole check moved from table `fromTable` of `fromHall` to the current table ("Masa
// Transfer").
struct TableMoveOrder {
    QString fromHall, fromTable;
};

// What a whole-check move wrote.
struct TableMoveResult {
    // Empty: the source has no lines (moved or closed by another terminal meanwhile);
    // BothNumbered: both checks have a number; Claimed: another terminal has the payment
    // screen open on one of the tables (`claimedBy` names it).
    enum class Refusal { None, Empty, BothNumbered, Claimed };
    Refusal refusal = Refusal::None;
    QString claimedBy;
    int lines = 0;       // lines moved
    double amount = 0;   // the source's amount due before the move
    bool merged = false; // the receiving table was open
    bool written() const { return refusal == Refusal::None; }
};

// Part or all of a line moved from table `fromTable` of `fromHall` to the current table
// ("Ürün Transfer").
struct ItemMoveOrder {
    QString fromHall, fromTable;
    qint64 QD_ID = 0;
    double quantity = 0;
    // A free receiving table is opened for this waiter (name and code), unless another
    // terminal opened it meanwhile.
    QString waiter, waiterCode;
};

// What an item move wrote.
struct ItemMoveResult {
    // Gone: the line is no longer on the source; TooMuch: less of it is left than was asked;
    // OverTable: the line is worth more than the source's total; Claimed: another
    // terminal has the payment screen open on one of the tables.
    enum class Refusal { None, Gone, TooMuch, OverTable, Claimed };
    Refusal refusal = Refusal::None;
    QString claimedBy;
    QString name;
    double quantity = 0;   // moved
    double amount = 0;     // unit price x quantity (the whole line's amount when all moved)
    double remaining = 0;  // quantity left on the source line (0: the line went)
    bool sourceFreed = false; // the source held nothing more and became a free table
    bool written() const { return refusal == Refusal::None; }
};

// --- the split bill ---
// A table line, or part of it, on a partial bill, with the line as it was when it was moved:
// the payment goes ahead only while the line is still so.
struct SplitPart {
    qint64 QD_ID = 0;
    QString name;
    double quantity = 0; // moved
    double amount = 0;   // what the partial bill charges for it
    double lineAdet = 0, lineTotal = 0, unitPrice = 0;
};

// What a split payment takes off the table, checked under the table's locks.
struct SplitTake {
    struct Line {
        qint64 QD_ID = 0;
        double quantity = 0, amount = 0, cost = 0;
        bool whole = false; // the line leaves the table
    };
    QString refusal;          // why it cannot be taken (a line changed or gone); empty: none
    std::vector<Line> lines;  // the parts, and the feature lines of lines taken whole
    double amount = 0;        // what the lines lose
};

// Writes lines to the current table's check (`Session::pos_ed`, `masano`): the line, its
// feature lines, its queue row, the header's amounts (arithmetic in the statement, so adds
// from two terminals both count), the audit row through `gunluk`, the kitchen-display and
// held-line rows. One add is one transaction; `alsoInTransaction` runs inside it after the
// line is written (a recalculation, say). A refusal writes nothing and is told in the
// system's words once the transaction is over, so no dialog waits while rows are locked.
struct LinePriceOrder {
    qint64 QD_ID = 0;
    double unitPrice = 0;
    // The table's header as held by the caller.
    double tableTotal = 0;
    double tableSubtotal = 0;
    double Adsno = 0;
    QDate businessDate;
};

// "Ürün Ikram" on a line of the current table, inside the caller's transaction that holds
// the table's header (its amount due as read under that hold).
struct LineComplimentaryOrder {
    qint64 QD_ID = 0;
    double tableTotal = 0;
    double tableSubtotal = 0;
    double Adsno = 0;
    QDate businessDate;
};

struct LineComplimentaryResult {
    // Gone: the line is no longer on the table; Already: it was made complimentary before;
    // OverAmountDue: the line is worth more than the table's amount due.
    enum class Refusal { None, Gone, Already, OverAmountDue };
    Refusal refusal = Refusal::None;
    QString name;      // the line's name before
    double amount = 0; // taken off the header
    bool written() const { return refusal == Refusal::None; }
};

struct LinePriceResult {
    bool found = false;   // the line is on the table
    bool changed = false; // written
    double diff = 0;      // the line's new amount less its old one
};

// Frees a table that holds nothing, inside the caller's transaction, which holds the table
// (its send lock and its header row): no line, nothing waiting to be printed (a cancellation
// ticket keeps it open until sent), no tender, no returned line waiting for the fiscal form,
// no check number, no prepayment, not blocked by a handheld. Its held lines and discount
// mark go and the header becomes a free table's (guests and cover go: an empty table owes
// nothing). True when the table was freed. The one rule for every way a table's last line
// leaves it: removal, item transfer.
bool releaseTableHoldingNothing(Db& db, const QString& hall, const QString& table);

class CheckLineWriter {
public:
    explicit CheckLineWriter(const Terminal& terminal);
    CheckLineResult write(const CheckLineOrder& order,
                          const std::function<void()>& alsoInTransaction = {});
    const Terminal& terminal() const { return m_t; }

    // The return of a sent line, in one transaction under the table's send lock: the line
    // and the header lowered by arithmetic in the statements (a line another terminal adds
    // meanwhile stays counted), the cancellation ticket's queue row, the returned line for
    // the fiscal form (`Q_master_detay_MA`), the audit row "Iade" (the authoriser and the
    // cashier), the daily allowance given back, waste rows when asked, and the
    // recalculation. The line is read again under the lock, so two terminals returning the
    // same line at once return it once: the second is refused with what is left.
    LineReturnResult writeReturn(const LineReturnOrder& order);
    // Cancels the current table once returns emptied it and it has no check number: every
    // line still on it (zero-priced or feature lines) goes as a return would take it (a
    // cancellation ticket for a sent product line, its queue row for an unsent one, the
    // allowance given back, an audit row), then the returned lines, held lines and discount
    // marks go, the header becomes a free table's and "Masa Iptal--Iade" is logged. Checked
    // again under the lock: a table another terminal added to meanwhile stays.
    TableCancel cancelEmptiedTable();
    // The removal of an unsent line, in one transaction under the table's send lock, so a
    // queue row that a send is printing at that moment is either printed (the removal finds
    // it gone) or removed (the send never sees it), never both. The product line of the
    // group (not a feature line that shares its number) and the header are lowered by
    // arithmetic in the statements, the queue row with them; a group taken whole goes with
    // its feature lines and its held-line row. The daily allowance gets the quantity back,
    // the audit row "Silme" is written and the totals are recalculated.
    LineRemovalResult writeRemoval(const LineRemovalOrder& order);
    // Frees the current table once it holds nothing: no line, nothing waiting to be printed
    // (a cancellation ticket keeps it open until sent), no check number, no prepayment or
    // tender, no returned line waiting for the fiscal form, not blocked by a handheld. The
    // header becomes a free table's (guests and cover go: an empty table owes nothing),
    // its held lines and discount mark go. One transaction under the table's send lock,
    // checked again there, so a line another terminal adds meanwhile keeps the table open.
    // True when the table was freed.
    bool releaseEmptiedTable();

    // "Masa Transfer": the source's check merged into the current table in one transaction,
    // both tables held (send and close locks, then the header rows, in a fixed order). The
    // lines move with their queue rows (an unsent line's ticket prints under the table it
    // went to), held lines, returned lines waiting for the fiscal form, kitchen-display rows
    // and discount mark; the source becomes a free table. A free receiving table takes the
    // source's header; an open one keeps its waiter, account, arrival, discounts and service
    // and gains guests, cover and prepayment. "H.Trans" is logged and the receiving table
    // recalculated. A line another terminal adds to the source meanwhile either moves with
    // the rest or stays on the source, counted there.
    TableMoveResult writeTableMove(const TableMoveOrder& order);
    // "Ürün Transfer": `quantity` of a line of the source moved to the current table in one
    // transaction under the same locks: a whole line moves with its feature lines, queue row
    // and held-line row; a part is split off (cost in proportion, the queue row split as
    // well). Both headers change by arithmetic in the statements; "U.Trans" is logged, the
    // source recalculated with `servis_auto2`, the receiving table with `servis_auto`. A
    // source left holding nothing is freed in the same transaction
    // (releaseTableHoldingNothing).
    ItemMoveResult writeItemMove(const ItemMoveOrder& order);

    // A line's new unit price, inside the caller's transaction that holds the table's header
    // (its amounts as read under that hold in the order): the line and the header change by
    // the difference, in the statements, and "Fiyat Değişim" is logged with the old price and
    // the difference. An unchanged amount, or one that would bring the table's total or
    // amount due to 0 or below, writes nothing; a line no longer on the table is not found.
    LinePriceResult writePriceChange(const LinePriceOrder& order);
    // A line made complimentary: its name gets "IKRAM " before it, its unit price and amount
    // become 0, the header loses the amount by arithmetic in the statement and must print its
    // check again; "Ikram işlendi" is logged. A line made complimentary once is refused, as is
    // one worth more than the table's amount due.
    LineComplimentaryResult writeComplimentary(const LineComplimentaryOrder& order);

    // A split payment's parts checked against the current table as it stands, inside the
    // caller's transaction that holds the table (its close and send locks and its header): a
    // line gone, changed (quantity, price, amount) or still waiting to be sent refuses the
    // whole payment. A line taken whole brings its feature lines; the cost of a part is the
    // line's cost in proportion to the quantity taken.
    SplitTake checkSplit(const std::vector<SplitPart>& parts);
    // What checkSplit allowed leaves the table: lines taken whole go, parts are lowered, the
    // header loses their amount and its printed mark, and the totals are recalculated.
    void writeSplitTake(const SplitTake& take);

private:
    CheckLineResult writeLine(const CheckLineOrder& order);
    Terminal m_t;
};

} // namespace ostrima
