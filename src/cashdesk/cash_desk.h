#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "accounts/customer_accounts.h"
#include "core/terminal.h"

namespace ostrima {


// What the movement entry screen "Kasa Işlem" holds: a collection ("Tahsilat": money in
// from the account) or a payment ("Tediye": money out to it), new (`kayitNo` 0) or the cash
// row being edited.
struct CashMovement {
    enum class Kind { None, Tahsilat, Tediye };
    qint64 kayitNo = 0;  // 0: "yeni"
    QString kasa;        // desk (`KASAADI`)
    QString hesadi;      // account name
    QString odemetipi;   // payment type
    QDate tarih;         // invalid: today
    QString saat;        // "hh:mm:ss"; empty or "00:00:00": now
    QString tutar;       // as typed
    QString detay;
    Kind kind = Kind::None;
    // Read back from the journal (not entered).
    QString hesno, grup;
    double amount = 0;
};

// One account of the entry screen's pick list.
struct CashAccount {
    QString hesadi, grup, hesno;
};

// An expense row of the list's "Masraflar" grid. `kayitNo` 0 is a new row.
struct ExpenseRow {
    qint64 kayitNo = 0;
    QDate tarih;        // invalid: today
    QString detay;
    QString masrafYeri; // expense place (`AADI`)
    QString odemetipi;
    QString tutar;      // as typed
};

// The cash desk's own movements: collections and payments with their account counterpart,
// expenses, and the lists of "Kasa Işlemleri Listesi". Each change is one transaction with
// its audit row where it removes or changes money already booked; refusals are UserError in
// the system's words, and a refusal writes nothing.
class CashDesk {
public:
    explicit CashDesk(const Terminal& terminal);

    // "Kasa Işlemleri" on the main screen and "&Cari işlemler": a code with the accounts
    // right; false when the prompt was cancelled.
    bool authorise();

    // --- pick lists ---
    QStringList desks();                 // by name
    QList<CashAccount> accounts();       // by name
    QStringList paymentTypes();          // in their order
    QStringList expensePlaces();         // by name

    // --- the movement entry screen ---
    // "Kaydet": a new movement, or the edited one replaced by a new pair (one transaction:
    // the old pair goes only when the new one is written). Returns the new cash row's key.
    qint64 save(const CashMovement& m);
    // The movement of a cash row, for editing; none when the row is not a collection or
    // payment with its account counterpart (a check payment, a transfer, an expense).
    std::optional<CashMovement> movement(qint64 kayitNo);
    // Whether the row is half of a desk transfer (opened by the transfer screen instead).
    bool isTransfer(qint64 kayitNo);
    // "Sil": after "Seçili Kasa Hareketi Silinsinmi ?", the audit row and the pair go;
    // false when the person said no.
    bool remove(qint64 kayitNo);

    // --- "Harcama Giriş" ---
    // "Kaydet": an expense paid in cash out of the logged-in cashier's desk, today.
    qint64 addExpense(const QString& masrafYeri, const QString& tutar, const QString& detay);
    DataSet todaysExpenses(); // the cashier's expenses of today ("Masraflar Listesi")

    // --- the list's expense grid ---
    // A new or changed row of the desk `kasa`; a changed row writes its audit row.
    qint64 saveExpenseRow(const QString& kasa, const ExpenseRow& row);
    // After its question; false when the person said no. Writes its audit row.
    bool removeExpenseRow(qint64 kayitNo);

    // --- the lists; `day` none: every day ("Tümü") ---
    DataSet kasalar();
    DataSet tahsilatlar(const QString& kasa, std::optional<QDate> day);
    DataSet tediyeler(const QString& kasa, std::optional<QDate> day);
    DataSet masraflar(const QString& kasa, std::optional<QDate> day);
    DataSet genelDurum();                  // "Kasalar Genel Durum"
    DataSet gunlukDurum(const QDate& day); // "Günlük Durum"
    DataSet kasaSorgu(std::optional<QDate> day);
    DataSet tarihler();                    // "Tarih"

    // The amount as the screens take it: "1.234,50" or "1234.5"; refuses what is no number
    // and a negative amount.
    static double amountOf(const QString& text);

private:
    struct Stored;
    std::optional<Stored> stored(qint64 kayitNo);
    qint64 insertPair(const CashMovement& m, const CashAccount& a, double amount);
    DataSet movementList(const QString& name, const QString& where, const QString& kasa,
                         std::optional<QDate> day);

    Terminal m_t;
};

} // namespace ostrima
