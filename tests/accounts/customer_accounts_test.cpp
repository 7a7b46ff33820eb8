// Customer accounts: new cards, the card screen's rules, the search, the table's account with
// its automatic discount, the totals refresh and the monthly posting.
#include <functional>

#include <gtest/gtest.h>

#include "accounts/customer_accounts.h"
#include "core/errors.h"
#include "service/service_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class AccountsTest : public ServiceTest {
protected:
    // A single-value query read as an integer, for the row counts below.
    qint64 count(const char* sql, const Params& p = {})
    {
        return m_db->scalar(s(sql), p).toLongLong();
    }

    // Inserts a card with no credit limit (-1), zero discount and zero used credit, merged with
    // `fields`, and returns its CARIHESAP_ID for card() and deleteCard().
    qint64 addCard(const QString& hesno, const QString& name, const Row& fields = {})
    {
        return insertRow(*m_db, s("Q_Customer"),
                         merged({{s("HESNO"), hesno},
                                 {s("HESADI"), name},
                                 {s("Grup"), s("Müşteri")},
                                 {s("ustlimit"), -1.0},
                                 {s("usedkredi"), 0.0},
                                 {s("auto_ind"), 0.0},
                                 {s("muhasebekodu"), s("")}},
                                fields),
                         s("CARIHESAP_ID"));
    }

    void addMovement(const QString& hesno, double borc, double alacak, const Row& fields = {})
    {
        // A KREDI movement whose HESADI is the account number; `fields` changes its date or its
        // type.
        insertRow(*m_db, s("Q_Customer_details"),
                  merged({{s("HESNO"), hesno},
                          {s("HESADI"), hesno},
                          {s("Tarih"), QDate(2026, 11, 3)},
                          {s("Q_odemetipi"), s("KREDI")},
                          {s("Borc"), borc},
                          {s("Alacak"), alacak}},
                         fields));
    }

    // The refusal an operation gives, or "" when it went through.
    template <typename F>
    static QString refusal(F f)
    {
        // Only a UserError counts as a refusal; any other exception fails the test.
        try {
            f();
        } catch (const UserError& e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(AccountsTest, NewCustomerTakesItsPhoneAsAccountNumberAndRefusesDuplicates)
{
    // The card whose phone number the duplicate cases below reuse.
    addCard(s("0532 111 22 33"), s("Eski Müşteri"));
    struct Case {
        const char* name;
        NewCustomer in;
        const char* refusedWith; // part of the message, or "" when stored
        const char* hesno;       // stored account number
        const char* muhasebekodu;
    };
    // The number with a trailing blank is refused like the exact one, so numbers compare without
    // trailing blanks; 41 x's exceed the 40-character field.
    const std::vector<Case> cases = {
        {"phone is the account number", {.unv = s("Ayla Demir"), .tel = s("0555 000 11 22")}, "",
         "0555 000 11 22", ""},
        {"no phone: the name is number and phone", {.unv = s("Burak Can")}, "", "Burak Can", ""},
        {"ticked Cari Kodu: the phone is the code too",
         {.unv = s("Cem Ak"), .tel = s("0555 999"), .chk1 = true}, "", "0555 999", "0555 999"},
        {"quotes and pattern characters are stored as typed",
         {.unv = s("O'Neil %_ \"Bar\""), .tel = s("0212 1")}, "", "0212 1", ""},
        {"a number another card has", {.unv = s("Yeni Kişi"), .tel = s("0532 111 22 33")},
         "başka bir cari kartta kayıtlı", nullptr, nullptr},
        {"the same number with other blanks at its end",
         {.unv = s("Yeni Kişi 2"), .tel = s("0532 111 22 33 ")}, "başka bir cari kartta",
         nullptr, nullptr},
        {"a name another card has", {.unv = s("Eski Müşteri"), .tel = s("0500")},
         "Bu isimde bir cari kart zaten var", nullptr, nullptr},
        {"an empty name", {.unv = s("  "), .tel = s("0501")}, "Müsteri Adı Boş Olamaz", nullptr,
         nullptr},
        {"a name longer than the field", {.unv = QString(41, u'x'), .tel = s("0502")}, "40",
         nullptr, nullptr},
        {"a control character", {.unv = s("A\x1b" "B"), .tel = s("0503")}, "kontrol",
         nullptr, nullptr},
    };
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted first so that a refusal can be shown to store nothing.
        const qint64 before = count("SELECT COUNT(*) FROM Q_Customer");
        const QString why = refusal([&] { accounts.addCustomer(c.in); });
        // An empty refusedWith means the customer must be stored.
        if (*c.refusedWith) {
            EXPECT_TRUE(why.contains(s(c.refusedWith))) << why.toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer"), before);
            continue;
        }
        ASSERT_EQ(why, QString());
        // Found by the trimmed name; the phone, or the name when no phone was given, is both the
        // account number and the phone.
        Query q = m_db->exec(s("SELECT HESNO, Telefon, muhasebekodu, ustlimit FROM Q_Customer "
                               "WHERE HESADI = :a"),
                             {{s("a"), c.in.unv.trimmed()}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(s("HESNO")), s(c.hesno));
        EXPECT_EQ(q.text(s("Telefon")), s(c.hesno));
        EXPECT_EQ(q.text(s("muhasebekodu")), s(c.muhasebekodu));
        // A new customer gets no credit limit, stored as -1.
        EXPECT_EQ(q.number(s("ustlimit")), -1);
    }
}

TEST_F(AccountsTest, CardScreenRules)
{
    // The card the duplicate-number case collides with; that case types "c9" in small letters, so
    // numbers compare without regard to case.
    const qint64 other = addCard(s("C9"), s("Diğer"));
    (void)other;
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    CustomerCard base;
    base.HESNO = s("C1");
    base.HESADI = s("Kart Bir");
    base.Grup = s("Firma");
    struct Case {
        const char* name;
        std::function<void(CustomerCard&)> edit;
        const char* refusedWith;
    };
    const std::vector<Case> cases = {
        {"limit 0 is stored as no limit", [](CustomerCard& c) { c.ustlimit = 0; }, ""},
        {"empty name", [](CustomerCard& c) { c.HESADI.clear(); }, "Hesap Adı Boş Olamaz !!!"},
        {"empty group", [](CustomerCard& c) { c.Grup = s(" "); }, "Cari Grubu Boş Olamaz !!!"},
        {"number of another card",
         [](CustomerCard& c) {
             c.HESNO = s("c9");
             c.HESADI = s("Başka Kart");
         },
         "başka bir cari kartta"},
        {"posting mark other than B or A", [](CustomerCard& c) { c.borclandirma = s("X"); },
         "B/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy of base, so the edits do not add up.
        CustomerCard card = base;
        c.edit(card);
        const QString why = refusal([&] { accounts.saveCard(card); });
        if (*c.refusedWith) {
            EXPECT_TRUE(why.contains(s(c.refusedWith))) << why.toStdString();
            continue;
        }
        ASSERT_EQ(why, QString());
        // A limit of 0 on save is read back as -1, no limit.
        EXPECT_EQ(m_db->scalar(s("SELECT ustlimit FROM Q_Customer WHERE HESNO = 'C1'")).toDouble(),
                  -1);
    }
    // The refused saves stored nothing: only C9 and the one accepted C1 exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer"), 2);

    // A card with movements keeps its number: the movements are found by it.
    const qint64 id = m_db->scalar(s("SELECT CARIHESAP_ID FROM Q_Customer WHERE HESNO = 'C1'"))
                          .toLongLong();
    // A single movement is enough to lock the account number.
    addMovement(s("C1"), 10, 0);
    CustomerCard moved = *accounts.card(id);
    moved.HESNO = s("C2");
    EXPECT_TRUE(refusal([&] { accounts.saveCard(moved); }).contains(s("değiştirilemez")));
    moved.HESNO = s("C1");
    moved.Telefon = s("0222");
    // Other fields of such a card can still change.
    EXPECT_EQ(refusal([&] { accounts.saveCard(moved); }), QString());
    EXPECT_EQ(accounts.card(id)->Telefon, s("0222"));
}

TEST_F(AccountsTest, DeletingACardLooksAtItsMovementsNotTheStoredBalance)
{
    addHall(s("SALON"));
    // Table 4 is open on the account "Açık Masa"; the third case gives its card that name.
    addTable(s("SALON"), s("4"), 1, {{s("HESADI"), s("Açık Masa")}});
    struct Case {
        const char* name;
        Row card;
        bool movements;
        const char* refusedWith;
    };
    // Movements of 50 debit and 50 credit net to zero yet still block deletion, while a stored
    // balance of 120 without movements does not.
    const std::vector<Case> cases = {
        {"stale balance 0 but movements", {{s("Bakiye"), 0.0}}, true, "Bulundu Silemezsiniz"},
        {"stale balance but no movements", {{s("Bakiye"), 120.0}}, false, ""},
        {"on an open table", {{s("HESADI"), s("Açık Masa")}}, false, "açık bir masada"},
    };
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // D1, D2, D3: a fresh account per case.
        const QString hesno = s("D") + QString::number(++n);
        const qint64 id = addCard(hesno, s("Kart ") + hesno, c.card);
        // A bank row for each card: a deletion must take it too, and a refusal must leave it.
        insertRow(*m_db, s("Q_Customer_banka"), {{s("HESNO"), hesno}, {s("banka"), s("Banka")}});
        if (c.movements)
            addMovement(hesno, 50, 50);
        const QString why = refusal([&] { accounts.deleteCard(id); });
        const qint64 cards =
            count("SELECT COUNT(*) FROM Q_Customer WHERE CARIHESAP_ID = :i", {{s("i"), id}});
        const qint64 bank =
            count("SELECT COUNT(*) FROM Q_Customer_banka WHERE HESNO = :n", {{s("n"), hesno}});
        if (*c.refusedWith) {
            EXPECT_TRUE(why.contains(s(c.refusedWith))) << why.toStdString();
            EXPECT_EQ(cards, 1);
            EXPECT_EQ(bank, 1);
        } else {
            EXPECT_EQ(why, QString());
            EXPECT_EQ(cards, 0);
            EXPECT_EQ(bank, 0);
        }
    }
}

TEST_F(AccountsTest, SearchFindsWhatIsTyped)
{
    // Names and codes holding the LIKE wildcards % and _, beside near misses such as AxB, show
    // that a typed wildcard matches only itself.
    addCard(s("1"), s("AB Ltd"), {{s("muhasebekodu"), s("120.01")}});
    addCard(s("2"), s("ABC Market"), {{s("muhasebekodu"), s("120_02")}});
    addCard(s("3"), s("AB Kasa"), {{s("Grup"), s("Kasa")}});
    addCard(s("4"), s("A%B"), {{s("muhasebekodu"), s("1%")}});
    addCard(s("5"), s("A_B"));
    addCard(s("6"), s("AxB"));
    addCard(s("7"), s("O'Reilly"));
    addCard(s("8"), s("Zeki!"));
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    auto names = [](const QList<CustomerCard>& cards) {
        QStringList n;
        for (const CustomerCard& c : cards)
            n << c.HESADI;
        n.sort();
        return n.join(u'|');
    };
    struct Case {
        const char* typed;
        bool byCode;
        const char* found;
    };
    // AB Kasa is in the Kasa group yet is found by name; "ab" shows that the search ignores case.
    const std::vector<Case> cases = {
        {"AB", false, "AB Kasa|AB Ltd|ABC Market"}, // halls' own accounts too
        {"ab", false, "AB Kasa|AB Ltd|ABC Market"},
        {"A%", false, "A%B"},
        {"A_", false, "A_B"},
        {"O'", false, "O'Reilly"},
        {"Zeki!", false, "Zeki!"},
        {"%", false, ""}, // not every card
        {"120.", true, "AB Ltd"},
        {"120_", true, "ABC Market"},
        {"1%", true, "A%B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString found = names(c.byCode ? accounts.searchByCode(s(c.typed))
                                             : accounts.searchByName(s(c.typed)));
        EXPECT_EQ(found, s(c.found));
    }
    // cards() leaves out the Kasa-group card: 8 cards, 7 listed.
    EXPECT_FALSE(names(accounts.cards()).contains(s("AB Kasa")));
    EXPECT_EQ(accounts.cards().size(), 7);
}

// The account's automatic discount comes with "Cari Seç" and goes with "Cari Iptal"; a
// discount or service set by hand stays throughout.
TEST_F(AccountsTest, AccountDiscountComesAndGoesManualAdjustmentsStay)
{
    // The only card with an automatic discount: 10%.
    addCard(s("C10"), s("İndirimli"), {{s("auto_ind"), 10.0}});
    addCard(s("C11"), s("İndirimsiz"));
    // A room, which the last case puts on the table in place of a card.
    insertRow(*m_db, s("Q_Pda_Rack"), {{s("odano"), s("101")}, {s("musteriadi"), s("Ahmet")}});
    struct Case {
        const char* name;
        Row header;
        const char* account;
        double before, onAccount;
    };
    // Each table holds one line of 200. With 5 off by hand: 195, then 200 - 20 - 5 = 175 on the
    // account. A 10% service is taken on the 200: 200 - 5 + 20 = 215, then 195. The table's 5%
    // (190) gives way to the account's 10% (180) and returns afterwards; a manual service of 7
    // gives 207, then 187.
    const std::vector<Case> cases = {
        {"discount by amount stays", {{s("manindyuz"), 5.0}}, "İndirimli", 195, 175},
        {"service stays", {{s("manindyuz"), 5.0}, {s("servpercent"), 10.0}}, "İndirimli", 215,
         195},
        {"table percentage comes back", {{s("indpercent"), 5.0}}, "İndirimli", 190, 180},
        {"manual service amount stays", {{s("manser"), 7.0}}, "İndirimli", 207, 187},
        {"account without discount", {{s("indpercent"), 5.0}}, "İndirimsiz", 190, 190},
        {"a room", {}, "101", 200, 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hall per case with the automatic account discount switched on, so no case sees
        // another's table.
        const QString hall = s("SALON") + QString::number(++n);
        addHall(hall, {{s("auto_cust_ind"), true}});
        addTable(hall, s("1"), 1, c.header);
        insertRow(*m_db, s("Q_master_detay"),
                  {{s("hall_name"), hall}, {s("masa"), s("1")}, {s("ReceteAdi"), s("Kebap")},
                   {s("adet"), 1.0}, {s("total"), 200.0}});
        m_session.pos_ed = hall;
        m_session.masano = s("1");
        const Terminal t = terminal();
        {
            TableAccount account(t);
            // Removing first makes the starting subtotal a computed one.
            account.remove(); // recalculates a table without an account
            EXPECT_NEAR(header(hall, s("1"), s("subtotal")).toDouble(), c.before, 1e-9);
            account.choose(s(c.account));
            EXPECT_EQ(header(hall, s("1"), s("HESADI")).toString(), s(c.account));
            EXPECT_EQ(m_session.cari_ed, s(c.account));
            EXPECT_NEAR(header(hall, s("1"), s("subtotal")).toDouble(), c.onAccount, 1e-9);
            account.remove();
            EXPECT_EQ(header(hall, s("1"), s("HESADI")).toString(), QString());
            EXPECT_EQ(m_session.cari_ed, QString());
            EXPECT_NEAR(header(hall, s("1"), s("subtotal")).toDouble(), c.before, 1e-9);
        }
        // After the account has come and gone, each hand-set header field still holds its value.
        for (const auto& [column, value] : c.header)
            EXPECT_DOUBLE_EQ(header(hall, s("1"), column).toDouble(), value.toDouble())
                << column.toStdString();
    }
}

TEST_F(AccountsTest, TableAccountRefusals)
{
    addHall(s("SALON"));
    addTable(s("SALON"), s("1"), 1);
    // Table 1 has no lines and table 2 has one, the ground the refusals below need.
    addTable(s("SALON"), s("2"), 2);
    insertRow(*m_db, s("Q_master_detay"),
              {{s("hall_name"), s("SALON")}, {s("masa"), s("2")}, {s("ReceteAdi"), s("Çay")},
               {s("adet"), 1.0}, {s("total"), 20.0}});
    addCard(s("W1"), s("Bileklikli"));
    // W1, listed in A_Pool, is the wristband account that must be refused.
    insertRow(*m_db, s("A_Pool"), {{s("C_ID"), s("W1")}});
    addCard(s("C1"), s("Normal"));
    struct Case {
        const char* name;
        const char* table;
        const char* account;
        const char* refusedWith;
    };
    const std::vector<Case> cases = {
        {"no table selected", "", "Normal", "Masa Seçiniz"},
        {"a table without lines", "1", "Normal", "sipariş yok"},
        {"a wristband account", "2", "Bileklikli", "Bileklik Sistemine Kayıtlı"},
        {"neither card nor room", "2", "Yok Böyle", "bulunamadı"},
        {"an empty name", "2", " ", "Cari Seçiniz"},
    };
    const Terminal t = terminal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_session.pos_ed = s("SALON");
        m_session.masano = s(c.table);
        m_session.cari_ed.clear();
        // Each case starts on SALON with the given table and no account in the session.
        const QString why = refusal([&] { TableAccount(t).choose(s(c.account)); });
        EXPECT_TRUE(why.contains(s(c.refusedWith))) << why.toStdString();
        // No refusal may leave an account on any table or in the session.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_master_table WHERE HESADI <> ''"), 0);
        EXPECT_EQ(m_session.cari_ed, QString());
    }
    CustomerAccounts accounts(t);
    const qint64 w = m_db->scalar(s("SELECT CARIHESAP_ID FROM Q_Customer WHERE HESNO = 'W1'"))
                         .toLongLong();
    // Selecting the wristband card by its id is refused as well.
    EXPECT_TRUE(refusal([&] { accounts.select(w); }).contains(s("Bileklik")));
}

TEST_F(AccountsTest, TotalsRefreshSetsEveryCardFromItsMovements)
{
    // Stored totals of 999 that the refresh must overwrite.
    addCard(s("A1"), s("Hareketli"), {{s("Borc"), 999.0}, {s("Bakiye"), 999.0}});
    addCard(s("A2"), s("Hareketsiz"), {{s("Borc"), 50.0}, {s("Alacak"), 20.0}, {s("Bakiye"), 30.0}});
    addMovement(s("A1"), 100, 0);
    // Matched to A1 despite its case and trailing blank: A1 ends with debit 100 + 20 = 120, credit
    // 30 and balance 90.
    addMovement(s("a1 "), 20, 30); // the same account as keys compare
    addMovement(s("X9"), 70, 0);   // a movement without a card
    const Terminal t = terminal();
    // Returns 2 for the two cards; the X9 movement, which has no card, adds none.
    EXPECT_EQ(CustomerAccounts(t).refreshTotals(), 2);
    struct Expect {
        const char* hesno;
        double borc, alacak, bakiye;
    };
    // A2 has no movements, so its stored 50/20/30 drop to zero.
    for (const Expect& e : {Expect{"A1", 120, 30, 90}, Expect{"A2", 0, 0, 0}}) {
        SCOPED_TRACE(e.hesno);
        Query q = m_db->exec(s("SELECT Borc, Alacak, Bakiye FROM Q_Customer WHERE HESNO = :n"),
                             {{s("n"), s(e.hesno)}});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.number(s("Borc")), e.borc);
        EXPECT_DOUBLE_EQ(q.number(s("Alacak")), e.alacak);
        EXPECT_DOUBLE_EQ(q.number(s("Bakiye")), e.bakiye);
    }
}

TEST_F(AccountsTest, MonthlyPostingReplacesThisMonthOfThisYearOnly)
{
    // Only active cards marked B (debit) or A (credit) are posted: M3 has no mark and M4 is
    // inactive.
    addCard(s("M1"), s("Borçlu"), {{s("aktif"), true}, {s("maas"), 1500.0}, {s("borclandirma"), s("B")}});
    addCard(s("M2"), s("Alacaklı"), {{s("aktif"), true}, {s("maas"), 250.0}, {s("borclandirma"), s("A")}});
    addCard(s("M3"), s("İşaretsiz"), {{s("aktif"), true}, {s("maas"), 99.0}, {s("borclandirma"), s("")}});
    addCard(s("M4"), s("Pasif"), {{s("aktif"), false}, {s("maas"), 77.0}, {s("borclandirma"), s("B")}});
    // Last December's posting and a sale of this month on the same account stay.
    addMovement(s("M1"), 1400, 0, {{s("Tarih"), QDate(2025, 12, 11)}, {s("Islem"), s("Aralık")},
                                   {s("Q_odemetipi"), s("Borc")}});
    // A sale of 80 on M1 in the posting's month, which the posting must leave alone.
    addMovement(s("M1"), 80, 0, {{s("Tarih"), QDate(2026, 12, 2)}, {s("ads"), 17.0}});
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    // The posting is named after its month; Aralık is the name the expectations below use.
    ASSERT_EQ(CustomerAccounts::monthName(QDate(2026, 12, 11)), s("Aralık"));

    // 101 declines the question: nothing is posted and only the two earlier movements remain.
    m_ui.answers = {101}; // "Hayır"
    EXPECT_FALSE(accounts.monthlyPosting());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details"), 2);

    // Run twice: the second run replaces the first run's rows, so the count stays 4.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        m_ui.answers = {100};
        int posted = -1;
        ASSERT_TRUE(accounts.monthlyPosting(&posted));
        // M1 and M2 are posted.
        EXPECT_EQ(posted, 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details"), 4);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO = 'M1' AND "
                        "Borc = 1500 AND Alacak = 0 AND Q_odemetipi = 'Borc' AND "
                        "Detay = 'Aralık..Borclandırma' AND Islem = 'Aralık' AND Saat = '12:00:00'"),
                  1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO = 'M2' AND "
                        "Borc = 0 AND Alacak = 250 AND Q_odemetipi = 'Alacak' AND "
                        "Detay = 'Aralık..Alacaklandırma'"),
                  1);
        // The earlier year's posting and the month's sale both survive.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details WHERE Borc = 1400"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Q_Customer_details WHERE Borc = 80"), 1);
    }
}

TEST_F(AccountsTest, DataSetsOfTheTransactionsScreen)
{
    addCard(s("R1"), s("Rapor"));
    addMovement(s("R1"), 100, 0, {{s("Tarih"), QDate(2025, 5, 1)}});
    addMovement(s("R1"), 40, 25, {{s("Tarih"), QDate(2026, 5, 1)}});
    addMovement(s("R1"), 500, 0, {{s("Tarih"), QDate(2026, 5, 2)}, {s("Q_odemetipi"), s("IKRAM")}});
    const Terminal t = terminal();
    CustomerAccounts accounts(t);
    // All three movements, the IKRAM one included.
    const DataSet all = accounts.movements(s("R1"));
    EXPECT_EQ(all.name, s("cariislemdetay"));
    EXPECT_EQ(all.rows.size(), 3);
    // Each column the transactions screen reads must be present.
    for (const char* column : {"CARIHESAP_ID", "HESNO", "HESADI", "DOVIZ_ID", "Grup", "Saat",
                               "Tarih", "ads", "Detay", "Islem", "Q_odemetipi", "Borc", "Alacak",
                               "Garson", "Salon", "Pax", "indirim"})
        EXPECT_GE(all.column(s(column)), 0) << column;
    const DataSet years = accounts.years(s("R1"));
    // One row per year with movements: two years.
    ASSERT_EQ(years.rows.size(), 2);
    const int bakiye = years.column(s("Bakiye"));
    EXPECT_DOUBLE_EQ(years.rows[0][bakiye].toDouble(), 100);
    // 40 - 25 = 15: the 500 IKRAM movement does not count toward the year's balance.
    EXPECT_DOUBLE_EQ(years.rows[1][bakiye].toDouble(), 15); // the complimentary row left out
    // One card, one row.
    EXPECT_EQ(accounts.cardList().rows.size(), 1);
}

} // namespace
