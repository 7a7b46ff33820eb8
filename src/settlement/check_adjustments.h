#pragma once

#include <QString>

#include "core/terminal.h"

namespace ostrima {

class Db;
enum class AmountMode : int;

// What a discount, service, cover or price operation came to.
struct AdjustmentResult {
    enum class Kind {
        Stopped,    // nothing written: no table or no line, a prompt or the keypad closed,
                    // the function off in the hall, the value unchanged or refused
        Set,        // the value was written
        Removed,    // 0 entered: the discounts are gone
    };
    Kind kind = Kind::Stopped;
    double value = 0;  // what was entered (percentage, amount, guests, price)
    double amount = 0; // the money it came to (rounded discount, cover, price difference)
    bool changed() const { return kind != Kind::Stopped; }
};

// The adjustments of a table's check as the panel and the script show them.
struct CheckAdjustmentView {
    double indpercent = 0, manindyuz = 0, indtotal = 0; // discount: %, amount, in money
    double servpercent = 0, manser = 0, service = 0;    // service: %, amount, in money
    double kuv_tut = 0, pax = 0, harici_kuv_tut = 0;    // cover, guests, own cover price
    QString authorisedBy; // who gave the discount (`Q_disc_mdy`), empty when nobody did
};
CheckAdjustmentView checkAdjustments(Db& db, const QString& hall, const QString& table);

// The main screen's functions of this kind, by what they set.
enum class Adjustment {
    DiscountPercent, // "Indirim", "indirim %"
    DiscountAmount,  // "Ind. Tutar", "ind Tutar"
    ServicePercent,  // "Servis", "Servis %"
    ServiceAmount,   // "Servis Tutarı", "S.Tutar"
    Guests,          // the guests field, "Kişi Sayısı"
    CoverPrice,      // the cover field, "Kişi Fiyatı"
    Price,           // "Fiyat Değiştir"
};

// The main screen's discount, service, cover and price buttons on the current table: the
// authorisation prompt where the hall asks for a code, the amount keypad or the prompt for
// the value, then the write in one transaction. A closed prompt or keypad writes nothing (an
// existing discount, service or cover stays); 0 entered on the discount keypad removes the
// discounts. Each write changes the header by statements on the row as it is then (never by
// amounts read before), the table's send lock held, and ends with the recalculation, so a
// line another terminal adds meanwhile stays counted and the header equals its lines. The
// discount, service and price writes mark the check to be printed again (`adisyaz` 0), as
// do the cover writes when the cover charge changes.
class CheckAdjustments {
public:
    explicit CheckAdjustments(const Terminal& terminal);

    // The function `which` (`QD_ID`: the selected line, for the price).
    AdjustmentResult run(Adjustment which, qint64 QD_ID = 0);

    // "Indirim" / "indirim %": percentage (keypad mode 11; `ask_disc`: a code with `ind`).
    AdjustmentResult indirimYuzde();
    // "Ind. Tutar" / "ind Tutar": amount (keypad mode 10, below the amount due).
    AdjustmentResult indirimTutar();
    // "Servis" / "Servis %": service percentage (mode 13; `ask_ser`: a code with `servis`).
    AdjustmentResult servisYuzde();
    // "Servis Tutarı" / "S.Tutar": manual service amount (mode 12).
    AdjustmentResult servisTutar();
    // A touch on the guests (`kuv_ed`) / "Kişi Sayısı": the number of guests (prompt 200);
    // the cover is the hall's cover price (`kuverfiyat`), else the table's own, per guest.
    AdjustmentResult kisiSayisi();
    // A touch on the cover (`ktp`) / "Kişi Fiyatı": the table's own cover price (prompt
    // 9991); the cover becomes guests × price.
    AdjustmentResult kisiFiyati();
    // "Fiyat Değiştir" on the line `QD_ID` of the current table (0: none selected), where the
    // hall allows it (`fiyat_degisim`; `fiyat_degisim_askpwd`: a code with `fdegis`).
    AdjustmentResult fiyatDegistir(qint64 QD_ID);
    // The "Yuvarla" check box: `yuvarla` of `Q_SETUP`.
    void setYuvarla(bool ticked);

    // The writes behind the buttons, each one transaction (the flows above end in them).
    // Discount: mode 11 a percentage, mode 10 an amount; 0 removes every discount. `by` is
    // who gave it. Stopped when an amount is no longer below the amount due.
    AdjustmentResult writeDiscount(AmountMode mode, double value, const QString& by);
    // Service: mode 13 a percentage, mode 12 an amount.
    AdjustmentResult writeService(AmountMode mode, double value);
    AdjustmentResult writeGuests(double guests);
    AdjustmentResult writeCoverPrice(double price);
    // The line's unit price; Stopped when the line is gone, its amount unchanged or the
    // table's total or amount due would come to 0 or less.
    AdjustmentResult writePrice(qint64 QD_ID, double unitPrice);

private:
    bool tableHasLines();
    Terminal m_t;
};

} // namespace ostrima
