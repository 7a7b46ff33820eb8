#pragma once

#include <QString>

namespace ostrima {

// The modes of the authorisation prompt, numbered as the system numbers them (the numbers
// are what `lang.ini`, the rights and the prompt screen know).
enum class PromptMode : int {
    WaiterAndGuests = 100, // a waiter's code, then the guests where the hall asks for them
    WaiterCode = 102,      // any user's code
    Guests = 200,          // the number of guests
    Discount = 300,        // a code with the discount right, then the discount keypad
    ServiceCharge = 400,   // a code with the service right, then the service keypad
    Transfer = 401,        // a code with the transfer right
    ProductPrice = 501,    // the price of an open-priced product
    Return = 600,          // a code with the return right, then the quantity (601)
    ReturnQuantity = 601,
    HallPassword = 998,    // the hall's own password
    Complimentary = 1111,  // a code with the complimentary right
    PriceChange = 1200,    // a code with the price-change right, then the new price (1201)
    NewPrice = 1201,
    Settings = 1903,       // a code with the management right
    SplitDiscount = 3001,  // an "Admin" code, then the amount keypad
    MasterCode = 3456,
    Payment = 4048,        // a code with the payment right
    ClosedChecks = 4447,   // an "Admin" or "Kasiyer" code
    Lock = 5000,           // a "Kasiyer" code; cannot be cancelled
    Accounts = 5858,       // a code with the accounts right
    Admin = 9990,          // an "Admin" code
    CoverPrice = 9991,
    Waiter = 9992,         // any user's code: the current waiter
    TableWaiter = 9993,    // a "Garson" code: the selected table's waiter
};

constexpr int modeNumber(PromptMode mode) { return static_cast<int>(mode); }

// The modes of the amount keypad (`indt_frm`), numbered as the system numbers them.
enum class AmountMode : int {
    DiscountAmount = 10,   // "indirim Tutarını Giriniz": below the amount due
    DiscountPercent = 11,  // "indirim Oranını Giriniz": below 100
    ServiceAmount = 12,    // "Servis Tutarını Giriniz"
    ServicePercent = 13,   // "Servis Oranı Giriniz"
    TransferQuantity = 14, // "Transfer Miktarını Giriniz": above 0, at most the line's quantity
    SplitDiscount = 15,    // "Indirim Tutarı": above 0
};

constexpr int modeNumber(AmountMode mode) { return static_cast<int>(mode); }

// What the amount keypad is opened with: its mode and the bound the mode checks against
// (mode 10: the amount due; mode 14: the line's quantity; otherwise unused).
struct AmountRequest {
    AmountMode mode = AmountMode::DiscountAmount;
    double limit = 0;
};

// What the prompt answered: the entry confirmed with OK, or cancelled.
class PromptResult {
public:
    static PromptResult cancelled() { return PromptResult(); }
    static PromptResult passed(const QString& entry) { return PromptResult(entry); }
    // The prompt screen's own answer, where "0" stands for cancelled.
    static PromptResult fromScreen(const QString& answer)
    {
        return answer == QLatin1String("0") ? cancelled() : passed(answer);
    }

    bool isCancelled() const { return m_cancelled; }
    // The confirmed entry; empty when cancelled.
    const QString& entry() const { return m_entry; }

private:
    PromptResult() = default;
    explicit PromptResult(const QString& entry) : m_cancelled(false), m_entry(entry) {}

    bool m_cancelled = true;
    QString m_entry;
};

} // namespace ostrima
