#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/terminal.h"

namespace ostrima {

// A line of the table as the split screen's left grid lists it.
struct SplitTableLine {
    qint64 QD_ID = 0;
    QString ReceteAdi, ozellik;
    double adet = 0, total = 0;
};

// A row of the partial bill: a table line, or part of it, moved onto it. Kept in memory only;
// nothing is written before the payment.
struct SplitRow {
    qint64 id = 0; // the line's `QD_ID`
    QString urun;
    double adet = 0;   // quantity moved
    double toplam = 0; // the line's amount when moved whole, else unit price x quantity
    double fiyat = 0;  // unit price
    double mal = 0;    // the cost of the quantity moved
    QString kodu, department;
    // The line when it was moved: the payment checks it is still so.
    double lineAdet = 0, lineTotal = 0;
};

// What a split payment wrote.
struct SplitPayment {
    QString checkNumber; // the partial bill's own number
    double amount = 0;   // paid: the partial sum less the discount
    double discount = 0;
    bool tableCleared = false; // the payment took the last of the table
    bool printed = false;
    QStringList printFailures; // the payment stands; the printout did not print
};

// The split bill ("Hesap Bölme", `hesapbol_frm`) without its widgets: the partial bill built
// from the current table's lines, its discount and payment type, and the payment of it. The
// screen and the scripted terminal both work through it, so both refuse alike.
//
// The payment is one transaction under the table's close and send locks: the partial bill is
// checked against the table as it stands (a line another terminal changed or removed
// meanwhile stops it, with nothing written), the partial bill is booked under a check number
// of its own (register, cash journal, the hall's cash account, audit row, stock rows), and
// the table loses what was paid and is recalculated. The printout follows the commit; a
// printer that fails is reported and the payment stands.
class SplitBill {
public:
    explicit SplitBill(const Terminal& terminal);

    // "Hesap Bölme" on the main screen: a selected table with sent lines, the payment code
    // where the terminal asks for it, not in a hall with `aqua`. False when the screen is not
    // to open; refusal() says why (told already where the screen tells it).
    bool open();
    const QString& refusal() const { return m_refusal; }
    // The screen shown or closed: the partial bill emptied, no discount.
    void reset();

    // The left grid: the current table's lines.
    QList<SplitTableLine> tableLines();
    // The partial bill.
    const std::vector<SplitRow>& rows() const { return m_rows; }

    // The payment-type cards: the payment types of the payment screen without account credit,
    // room credit and the store-system hand-over.
    QStringList paymentTypes();
    // A card touched; kept from one use of the screen to the next.
    void setPaymentType(const QString& odemetipi);
    const QString& paymentType() const { return m_paymentType; }

    // "Aktar" on a table line: a line of one moves whole, a larger one asks how many
    // ("iade Miktarı" prompt). What became of it; refusals are told.
    enum class Move { Added, AlreadyAdded, Cancelled, TooMuch, Gone };
    Move move(qint64 QD_ID);
    // "Aktar" on a partial row (0 the first): it leaves the partial bill.
    void remove(int row);

    // "Indirim Tutarı": an "Admin" code where the hall asks for it, then the amount keypad;
    // an amount above the partial sum is refused. True when the discount was given.
    bool discount();

    double partialSum() const;
    double discountAmount() const { return m_discounted ? m_discount : 0; }
    bool discounted() const { return m_discounted; }
    // What "Hesap Al" takes: the partial sum less the discount (`para`).
    double partialTotal() const;

    // "Hesap Al". Throws UserError with nothing written when it cannot be taken.
    SplitPayment pay();

private:
    Terminal m_t;
    std::vector<SplitRow> m_rows;
    double m_discount = 0;
    bool m_discounted = false;
    QString m_paymentType;
    QString m_refusal;
};

} // namespace ostrima
