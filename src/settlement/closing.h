#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/terminal.h"
#include "printing/closing_receipt.h"

namespace ostrima {

class Db;

// One tender row of the payment screen (`Q_sanal`): a payment type and what was entered.
struct TenderRow {
    QString odeme;
    std::optional<double> tutar; // never entered: none
    // Whether the row takes part in the closing: an amount set and not 0.
    bool takesPart() const { return tutar && *tutar != 0; }
    bool operator==(const TenderRow&) const = default;
};

// The payment screen's claim on a table: the terminal that has the screen open for it, kept
// on the table's header (`hesapterm`, `hesapzaman`, refreshed by every action of the screen
// and by its timer). A claim older than this is a dead terminal's and may be taken.
inline constexpr int kPaymentClaimSeconds = 300;
// The terminal whose live claim keeps `me` off the table, or an empty text.
QString claimHolderOtherThan(const QString& holder, const QDateTime& at, const QString& me,
                             const QDateTime& now);
// The refusal of a closing or a tender while another terminal has the payment screen open.
QString claimedByText(const QString& holder);

// The note screen of the complimentary and unpaid closings (`odenmez_detay_frm`), asked
// through Interaction::inputText with this caption.
inline constexpr const char16_t* kFreeClosingNoteCaption = u"Ödenmez + İkram Detay";
// The longest note: the account movement's `Detay` holds the kind, two blanks and the note.
inline constexpr int kFreeClosingNoteLength = 41;
// The two closings without payment, as the journals name them.
inline constexpr const char16_t* kIkram = u"IKRAM";
inline constexpr const char16_t* kOdenmez = u"ODENMEZ";
// The refusal of an allowance that does not cover the amount due.
inline constexpr const char16_t* kFreeAllowanceRefusal =
    u"Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız";

// What a closing came to. A refusal throws UserError and writes nothing.
struct CloseResult {
    bool closed = false;
    QString checkNumber;
    QString paymentText; // the payment types as the closing receipt names them
    bool receiptPrinted = false;
    bool fiscalPrinted = false;
    // Printers that did not take the closing receipt or the fiscal print; the close stands.
    QStringList printFailures;
};

// The check as a store-system tender hands it over: the current table's, with the amount
// of the store tender (what the store's till is to collect).
struct HandOverCheck {
    QString hall;
    QString table;
    QString checkNumber;
    double amount = 0;
};

// The hand-over of a check paid with a store-system tender ("GENIUS") to the store's
// back-office database, in step with the closing's own transaction: the store holds the check
// exactly when the closing stands.
class StoreHandOver {
public:
    enum class Outcome { Committed, Failed, Unknown };
    virtual ~StoreHandOver() = default;
    // Before the closing's transaction: the store database is reached, or the closing is
    // refused ("IBM Sunucu Baglantı Hatası") with nothing written.
    virtual void connect(Db& site) = 0;
    // Inside the closing's transaction: the check's rows are written in the store's own
    // transaction, not yet committed.
    virtual void handOver(Db& site, const HandOverCheck& check) = 0;
    // Right before the closing commits: the store's rows are made to last (prepared, or
    // committed where the two databases cannot commit together).
    virtual void beforeCommit(Db& site) = 0;
    // After the closing's COMMIT, with what became of it: the store's part follows it.
    // Returns what the cashier must be told.
    virtual QStringList afterCommit(Outcome outcome) = 0;
    // The closing stopped before its COMMIT: the store's transaction is rolled back.
    virtual void abandon() = 0;
    // After the closing: printouts the hand-over asked for; the failures to report.
    virtual QStringList printAfterCommit() { return {}; }
};
// The closings of the current table (the main screen's hall and table): the paid close
// from its tender rows ("Hesap Al") and the quick close with one payment type.
//
// A closing is one transaction under the table's closing lock: two terminals closing one
// table at the same moment give one closing, the other is refused ("Bu masanın hesabı
// kapatılmış"). Every refusal comes before anything is written or printed. The closing
// receipt and the fiscal closing print are printed after the commit; a printer that does
// not take them is reported and the closing stands.
class BillClosing {
public:
    // `handOver`: the store hand-over to use; by default the store database named by
    // `Q_IBM_ENT`, opened when a closing needs it.
    explicit BillClosing(const Terminal& terminal, StoreHandOver* handOver = nullptr);
    ~BillClosing();
    BillClosing(BillClosing&&) noexcept;

    // The current table's tender rows in the order the payment screen lists them.
    std::vector<TenderRow> tenders();
    // Enters `amountText` on the tender row of `odeme` (a payment type of `Q_odemetipi`);
    // an empty text clears the row's amount.
    void setTender(const QString& odeme, const QString& amountText);

    // "Hesap Al": the paid close from the tender rows.
    CloseResult paidClose();
    // The quick close: the whole amount due under payment type `odeme`.
    CloseResult quickClose(const QString& odeme);
    // "Oda Kredi": the amount due charged to the hotel room named as the check's account,
    // on the room's folio; after its question, in one transaction.
    CloseResult roomCharge();

    // The quick-close screen's payment-type cards.
    QStringList quickCloseCards();

    // "Ikram" / "Ödenmez" (`kind` "IKRAM" or "ODENMEZ"): the table closed without payment.
    // The checks come first (the hall's `odenmezcari` wants an account, its `odenmez_ikram`
    // a code with the transfer right, a named account's allowance must cover the amount
    // due), then the note is asked (kFreeClosingNoteCaption); then one transaction under the
    // table's closing lock: the allowance checked and raised in one statement (two terminals
    // cannot take an account past it together), account movements and register rows of
    // amount 0, no cash journal row, the audit row, the stock posted under `kind`, the table
    // cleared. The closing receipt and the fiscal print follow the commit. An allowance that
    // does not cover it is told in the "D I K K A T" dialog and nothing is written (not
    // closed); a cancelled note writes nothing.
    CloseResult freeClose(const QString& kind);

private:
    struct Header;
    struct Account;
    Header readHeader();
    void requireNoForeignClaim(const Header& h);
    Account readAccount(const QString& name);
    QString ensureCheckNumber(Header& h);
    // One account movement of this check (`Q_Customer_details`).
    void customerRow(const Header& h, const QString& hesno, const QString& hesadi,
                     const QString& grup, const QString& odeme, const QString& detay,
                     double borc, double alacak);
    // The register row of this check as it closes (`Q_adisyon`): how, to whom, for what.
    void closeRegisterRow(const Header& h, const QString& islem, const QString& cari,
                          double tutar, const QVariant& servis);
    void postCustomerRows(const Header& h, const Account& a, const QString& odeme,
                          double amount, const QString& detay, bool credit);
    void clear(bool quick, bool masaac);
    ClosingReceiptDocument readReceipt(const Header& h, const QString& paymentText);
    void printAfterCommit(CloseResult& result, const ClosingReceiptDocument* receipt,
                          bool fiscal);

    StoreHandOver& handOver();

    Terminal m_t;
    StoreHandOver* m_handOver;
    std::unique_ptr<StoreHandOver> m_ownHandOver;
};

// `stok_yaz`: the table's lines posted to the stock journal under movement type `islem`
// ("Satış", "GENIUS", "IKRAM", "ODENMEZ"): per line its product, per recipe row its
// ingredient and, where the recipe wastes, a "Zayi" row. Three statements whatever the
// number of lines. `quick`: the quick close's rows carry no branch approval flag and no
// note; `note` is the unpaid/complimentary detail appended to the product rows' note.
struct StockPosting {
    QString hall, table, checkNumber;
    QString islem;
    QString hesno, hesadi, hesgrup;
    double indpercent = 0;
    QString note;
    bool quick = false;
};
void stok_yaz(Db& db, const Clock& clock, const StockPosting& posting);

// Part of a table's line that leaves it with a split payment: `quantity` portions worth
// `amount` at cost `cost`; `waste`: the line leaves whole, so its recipe's waste goes too
// (waste is counted once per line, whatever its portions).
struct StockPart {
    qint64 QD_ID = 0;
    double quantity = 0, amount = 0, cost = 0;
    bool waste = false;
};
// `stok_yaz` over the parts a split payment takes (the lines still on the table): the product
// rows with the parts' quantities, amounts and costs, the ingredients for the portions taken,
// the waste of lines taken whole. Three statements whatever the number of parts.
void stok_yaz_parts(Db& db, const Clock& clock, const StockPosting& posting,
                    const std::vector<StockPart>& parts);

} // namespace ostrima
