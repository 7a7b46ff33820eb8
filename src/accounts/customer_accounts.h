#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace ostrima {

struct Terminal;

// A customer card (`Q_Customer`) as the card screens show and edit it. `id` 0 is a new card.
struct CustomerCard {
    qint64 id = 0; // CARIHESAP_ID
    QString HESNO, muhasebekodu, HESADI, Grup, Telefon, Fax, Verda, Verno, mail, Adres;
    bool aktif = false;
    double maas = 0;
    QString borclandirma; // "B", "A" or empty
    QDate bastar;
    double Borc = 0, Alacak = 0, Bakiye = 0;
    // "Pos Sistemi"
    double ustlimit = -1, usedkredi = 0, garson_maxodenmez = -1, garson_maxodenmez1 = 0;
    bool fandbind = false;
    double ice = 0, yiye = 0, auto_ind = 0;
};

// An occupied room of the hotel (`Q_Pda_Rack`).
struct Room {
    QString odano, musteriadi, pansiyon, uyruk;
    int rezno = 0;
};

// A bank account of a card (`Q_Customer_banka`). `id` 0 is a new row.
struct BankDetail {
    qint64 id = 0;
    QString HESNO, banka, sube, il, hesapkodu, iban, ack;
};

// What "Yeni Müşteri Kaydı" takes.
struct NewCustomer {
    QString kod; // "Hesap Kodu", not stored
    QString unv, tel, fax, ad1, verd, vno;
    QString grp = QStringLiteral("MUSTERI");
    bool chk1 = false; // "Cari Kodu": the phone becomes the accounting code too
};

// Named rows for a list or a printout: the columns and the values of each row in that order.
struct DataSet {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;
    int column(const QString& name) const;
};

// Customer accounts: the cards, their bank details, the search of the selection screen, the
// rooms, the refresh of the stored totals, the monthly posting and the account's movements.
// Each change is one transaction; refusals are UserError in the system's words.
class CustomerAccounts {
public:
    explicit CustomerAccounts(const Terminal& terminal);

    // --- the selection screen ---
    // Cards offered for selection (not the halls' own accounts, group "Kasa").
    QList<CustomerCard> cards();
    // Names that begin with `prefix` (all groups, as the name box lists them), and cards
    // whose accounting code begins with `prefix`. "%", "_" and quotes are what they say.
    QList<CustomerCard> searchByName(const QString& prefix);
    QList<CustomerCard> searchByCode(const QString& prefix);
    QList<Room> rooms();
    // "&Seç" on a card: its name for the account field, or the refusal of a card kept by the
    // wristband system.
    QString select(qint64 cardId);

    // --- cards ---
    std::optional<CustomerCard> card(qint64 id);
    // Every card, the halls' own accounts included (the card screen).
    QList<CustomerCard> allCards();
    QStringList groups();
    // "Ekle" on "Yeni Müşteri Kaydı"; returns the new card's account number.
    QString addCustomer(const NewCustomer& c);
    // A card saved on "Cari Kartlar" (a new one when `id` is 0); returns its key.
    qint64 saveCard(const CustomerCard& c);
    // A card removed, refused while movements or an open check use it.
    void deleteCard(qint64 id);
    QList<BankDetail> bankDetails(const QString& hesno);
    qint64 saveBankDetail(const BankDetail& b);
    void deleteBankDetail(qint64 id);

    // --- totals and postings ---
    // "B/A Güncelle": every card's Borc, Alacak and Bakiye from its movements (0 when it has
    // none). Returns the number of cards.
    int refreshTotals();
    // The selection screen's question before it: "Borç Alacak Güncelleme Yapılsın mı?".
    bool confirmRefreshTotals();
    // "Aylık Borçlandırma" after its question; false when the person said no. Replaces this
    // month's postings of this year; `posted` gets the number of movements written.
    bool monthlyPosting(int* posted = nullptr);
    // The month's name as the posting writes it into `Islem`.
    static QString monthName(const QDate& day);

    // --- the transactions screen and printouts ---
    // The prompt of "Cari Işlem" (a code with the accounts right); false when cancelled.
    bool authorise();
    DataSet movements(const QString& hesno);   // "Genel"; also the data set of "Borc/Bakiye Yaz"
    DataSet months(const QString& hesno);      // "Ay"
    DataSet years(const QString& hesno);       // "Toplam"
    DataSet cardList();                        // the card list's "Yazdır"
    DataSet balances();                        // the chart: Borc, Alacak, Bakiye per card

private:
    const Terminal& m_t;
};

// Putting the current table on an account and taking it off ("Cari Seç", "Cari Iptal"), with
// the recalculation of the check's totals.
class TableAccount {
public:
    explicit TableAccount(const Terminal& terminal);
    // Refuses unless a table with lines is selected whose payment screen no other terminal has
    // open (before the selection screen opens).
    void requireTable();
    // The table goes on the account (a card's name or an occupied room's number).
    void choose(const QString& account);
    // The account comes off the table, and with it only its automatic discount.
    void remove();

private:
    const Terminal& m_t;
};

} // namespace ostrima
