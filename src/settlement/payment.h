#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/terminal.h"
#include "settlement/closing.h"

namespace ostrima {

// The text of one amount field of the payment screen as its keypad builds it: the entry
// buffer of the selected tender row, or the amount received. Keys are "0"-"9", "00", ".",
// "Sil" (back to "0") and "<" (the last character off).
class AmountEntry {
public:
    static constexpr int kMaxLength = 15;

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text.isEmpty() ? QStringLiteral("0") : text; }
    // Applies `key`; what was refused, in words, or an empty text when the key was taken.
    QString press(const QString& key);
    // The number the text stands for ("12." is 12).
    double value() const;

private:
    QString m_text = QStringLiteral("0");
};

// What the payment screen shows.
struct PaymentView {
    QString hall, table;
    double due = 0; // "G.Toplam"
    std::vector<TenderRow> rows;
    int current = 0;
    enum class Target { None, Row, Received } target = Target::None;
    QString entry;    // the entry buffer
    QString received; // "0" when nothing was typed
    std::optional<double> change; // "Para Üstü": received − due, once something was received
    bool roomCharge = false; // "Oda Kredi" shown
    bool storeTenderOff = false; // the store back-office could not be reached
};

// The payment screen ("Hesap", `hesap_frm`) without its widgets: the tender rows of the
// current table, the keypad and its targets, the amount received and the change, and the
// ways out: "Hesap Al", "Seç Kapat", "Oda Kredi", "Kapat". The touch screen and the scripted
// terminal both drive it, so they refuse alike.
//
// Opening claims the table for this terminal (see kPaymentClaimSeconds): a second terminal is
// told which terminal has it; a claim left by a terminal that stopped expires, or is taken
// over with a code holding the payment right. Every write of a tender row checks the claim
// in its transaction, so two terminals never delete or overwrite each other's rows.
class Payment {
public:
    Payment(const Terminal& terminal, const QString& siteDir);

    // "Hesap" on the main screen: the code where the terminal asks for it, the hall's rule,
    // the claim, the store check, then the tender rows built anew. False when the screen is
    // not to open; refusal() says why (empty when a prompt or question was cancelled).
    bool open();
    bool isOpen() const { return m_open; }
    const QString& refusal() const { return m_refusal; }
    // Said once the screen is open: the store tender is off, the store being unreachable.
    const QString& notice() const { return m_notice; }

    PaymentView view() const;

    // A touch on a grid row (by position or by payment type): the keypad writes into it.
    void selectRow(int row);
    void selectRow(const QString& odeme);
    // A touch on the amount received.
    void selectReceived();
    // A keypad key; the refusal in words, or an empty text.
    QString press(const QString& key);
    // The amount typed straight into the grid's cell.
    void setRowAmount(int row, const QString& text);
    // "Tümü": the amount due into the current row.
    void tumu();
    // "Kalan": the amount due less what the other rows hold, into the current row.
    void kalan();
    // The amount received, typed whole (as the script gives it).
    void setReceived(const QString& text);

    // "Hesap Al": the paid close; the screen closes when the bill is closed.
    CloseResult hesapAl();
    // "Seç Kapat": the amount due into the current row, then "Hesap Al".
    CloseResult secKapat();
    // "Oda Kredi": the bill to the hotel room chosen as the check's account.
    CloseResult odaKredi();
    // "Ikram" / "Ödenmez": the bill closed as complimentary or unpaid (BillClosing::freeClose);
    // the tender rows are not looked at.
    CloseResult ikram();
    CloseResult odenmez();
    // "Kapat": the tender rows go, the claim is given up, the screen closes.
    void kapat();
    // The screen's timer: the claim stays this terminal's while the screen is open.
    void keepClaim();

    // For tests: the claim's length is fixed; the clock decides.
    static int claimSeconds() { return kPaymentClaimSeconds; }

private:
    bool claim();
    void rebuildRows();
    void requireOpen() const;
    // Inside a transaction: the claim is still this terminal's; refreshed.
    void holdClaim();
    void writeCurrent();
    void reload();
    void closed(const CloseResult& r);

    Terminal m_t;
    QString m_siteDir;
    bool m_open = false;
    QString m_refusal, m_notice;
    QString m_hall, m_table;
    double m_due = 0;
    std::vector<TenderRow> m_rows;
    int m_current = 0;
    PaymentView::Target m_target = PaymentView::Target::None;
    AmountEntry m_entry, m_received;
    bool m_roomCharge = false;
    bool m_storeOff = false;
};

} // namespace ostrima
