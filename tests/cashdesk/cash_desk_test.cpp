// The cash desk on the demo restaurant: collections and payments of accounts with their
// account rows, an edit and a deletion with its audit row, expenses from "Harcama Giriş" and
// the list's grid, the refusals (nothing written), the lists, and the same flows through the
// scripted terminal.
#include <gtest/gtest.h>

#include "cashdesk/cash_desk.h"
#include "core/errors.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "support/demo_script_test.h"
#include "support/scripted_interaction.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

// Movements name their account by this display name, and the rows written carry C0001 as its
// number in AHESAP and HESNO.
const QString kEge = u"Ege Lojistik Ltd. Şti."_s; // C0001
// The session also runs as this cashier, so the tests' movements use the session's own desk.
const QString kAyse = u"Ayşe"_s;                  // a cashier's desk

// The journals' sums the cash desk must keep in step.
struct Ledger {
    // These are the row counts of the cash journal, the account journal and the audit table. A
    // refused call must leave all of them and every sum below unchanged, which the defaulted
    // operator== checks in one comparison.
    qint64 cashRows = 0, customerRows = 0, auditRows = 0;
    double deskBalance = 0;      // Ayşe's desk: SUM(Alacak) - SUM(Borc)
    double accountBalance = 0;   // C0001: SUM(Borc) - SUM(Alacak)
    // pairedCash and pairedAccount stay equal only while every paired cash row has an account row
    // with the same net amount; the save, edit and script tests check this.
    double pairedCash = 0;       // cash rows that have an account row: Alacak - Borc
    double pairedAccount = 0;    // account rows made at the desk: Alacak - Borc
    bool operator==(const Ledger&) const = default;
};

class CashDeskTest : public DemoScriptTest {
protected:
    // The session's cashier and terminal are set before any desk is built, since terminal() passes
    // this session to each desk.
    void SetUp() override
    {
        DemoScriptTest::SetUp();
        m_session.cash_ed = kAyse;
        m_session.lblpcadi = u"T1"_s;
        m_printer = std::make_unique<Printer>(site());
    }

    // Builds a Terminal over the fixture's database, session, scripted answers, clock and printer.
    // Each test builds its desk from it, so the desk sees what SetUp put in the session.
    Terminal terminal() { return Terminal{*m_db, m_session, m_ui, m_clock, *m_printer}; }

    // Reads a single value as a double; the ledger queries use COALESCE so an empty selection
    // gives 0 rather than null.
    double num(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }

    // deskBalance and accountBalance use opposite signs, so a collection of 100 raises the desk by
    // 100 and lowers what the account owes by 100.
    Ledger ledger()
    {
        Ledger l;
        l.cashRows = m_db->scalar(u"SELECT COUNT(*) FROM Q_kasa_detay"_s).toLongLong();
        l.customerRows = m_db->scalar(u"SELECT COUNT(*) FROM Q_Customer_details"_s).toLongLong();
        l.auditRows = m_db->scalar(u"SELECT COUNT(*) FROM Q_bugs"_s).toLongLong();
        l.deskBalance = num(u"SELECT COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) "
                            "FROM Q_kasa_detay WHERE HESADI = :k"_s,
                            {{u"k"_s, kAyse}});
        l.accountBalance = num(u"SELECT COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) "
                               "FROM Q_Customer_details WHERE HESNO = 'C0001'"_s);
        // A cash row counts as paired when some account row has its KAYIT_NO in CARIHESAP_ID.
        l.pairedCash = num(u"SELECT COALESCE(SUM(k.Alacak - k.Borc), 0) FROM Q_kasa_detay k "
                           "WHERE EXISTS (SELECT 1 FROM Q_Customer_details c "
                           "WHERE c.CARIHESAP_ID = k.KAYIT_NO)"_s);
        l.pairedAccount = num(u"SELECT COALESCE(SUM(Alacak - Borc), 0) FROM Q_Customer_details "
                              "WHERE CARIHESAP_ID IS NOT NULL"_s);
        return l;
    }

    // Builds a valid cash movement from the cashier's desk to the account; each refusal case below
    // changes one field of it.
    CashMovement movement(CashMovement::Kind kind, const QString& amount)
    {
        CashMovement m;
        m.kind = kind;
        m.kasa = kAyse;
        m.hesadi = kEge;
        m.odemetipi = u"NAKIT"_s;
        m.tutar = amount;
        m.detay = u"Fatura 17"_s;
        return m;
    }

    // Runs f and returns the text of the UserError it throws, or empty text if it returns
    // normally; any other exception leaves the helper and fails the test.
    template <typename F>
    static QString refusal(F f)
    {
        try {
            f();
        } catch (const UserError& e) {
            return e.text();
        }
        return {};
    }

    Session m_session;
    ScriptedInteraction m_ui;
    std::unique_ptr<Printer> m_printer;
};

TEST_F(CashDeskTest, CollectionAndPaymentWriteBalancedPairs)
{
    CashDesk desk(terminal());
    const Ledger before = ledger();
    const qint64 in = desk.save(movement(CashMovement::Kind::Tahsilat, u"100"_s));
    // The amount is text; "40,50" with a comma must be stored as 40.5.
    const qint64 out = desk.save(movement(CashMovement::Kind::Tediye, u"40,50"_s));

    Query q = m_db->exec(u"SELECT KAYIT_NO, HESADI, Borc, Alacak, AHESAP, AADI, AGRUP, Detay, "
                         "Q_odemetipi, Saat, Tarih, CARIHESAP_ID FROM Q_kasa_detay "
                         "WHERE KAYIT_NO IN (:a, :b) ORDER BY KAYIT_NO"_s,
                         {{u"a"_s, in}, {u"b"_s, out}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"HESADI"_s), kAyse);
    EXPECT_DOUBLE_EQ(q.number(u"Alacak"_s), 100);
    EXPECT_DOUBLE_EQ(q.number(u"Borc"_s), 0);
    EXPECT_EQ(q.text(u"AHESAP"_s), u"C0001"_s);
    EXPECT_EQ(q.text(u"AADI"_s), kEge);
    // The time and day come from the fixture's clock, not the machine's.
    EXPECT_EQ(q.text(u"Saat"_s), u"19:30:00"_s);
    EXPECT_EQ(q.date(u"Tarih"_s), QDate(2026, 12, 11));
    EXPECT_TRUE(q.value(u"CARIHESAP_ID"_s).isNull()); // not an expense
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(u"Borc"_s), 40.5);
    EXPECT_DOUBLE_EQ(q.number(u"Alacak"_s), 0);

    // Each collection or payment adds one account row whose CARIHESAP_ID points back at the cash
    // row's KAYIT_NO, with the desk and the kind in its Detay.
    Query c = m_db->exec(u"SELECT CARIHESAP_ID, HESNO, Detay, Borc, Alacak FROM "
                         "Q_Customer_details WHERE CARIHESAP_ID IS NOT NULL ORDER BY KAYIT_NO"_s);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(u"CARIHESAP_ID"_s).toLongLong(), in);
    EXPECT_EQ(c.text(u"Detay"_s), u"Ayşe  Kasa Tahsilat"_s);
    EXPECT_DOUBLE_EQ(c.number(u"Alacak"_s), 100);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(u"CARIHESAP_ID"_s).toLongLong(), out);
    EXPECT_EQ(c.text(u"Detay"_s), u"Ayşe  Kasa Tediye"_s);
    EXPECT_DOUBLE_EQ(c.number(u"Borc"_s), 40.5);
    EXPECT_FALSE(c.next());

    const Ledger after = ledger();
    EXPECT_EQ(after.cashRows, before.cashRows + 2);
    EXPECT_EQ(after.customerRows, before.customerRows + 2);
    // Money in at the desk is what the account owes less; both journals move by 59.50.
    EXPECT_DOUBLE_EQ(after.deskBalance - before.deskBalance, 59.5);
    EXPECT_DOUBLE_EQ(after.accountBalance - before.accountBalance, -59.5);
    // Both saves keep the two journals paired: 100 - 40.5 on each side.
    EXPECT_DOUBLE_EQ(after.pairedCash, after.pairedAccount);
}

TEST_F(CashDeskTest, EditReplacesThePairAndDeleteLeavesItsAuditRow)
{
    CashDesk desk(terminal());
    const Ledger start = ledger();
    const qint64 k = desk.save(movement(CashMovement::Kind::Tahsilat, u"100"_s));

    std::optional<CashMovement> m = desk.movement(k);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, CashMovement::Kind::Tahsilat);
    EXPECT_EQ(m->hesno, u"C0001"_s);
    m->tutar = u"120"_s;
    // Saving a loaded movement writes a new pair under a new KAYIT_NO and drops the old pair, so
    // the old number no longer loads.
    const qint64 edited = desk.save(*m);
    EXPECT_NE(edited, k);
    EXPECT_FALSE(desk.movement(k));
    // Only the edited collection is left for the day, and the balances moved by 120, not 220.
    EXPECT_EQ(desk.tahsilatlar(kAyse, QDate(2026, 12, 11)).rows.size(), 1);
    Ledger l = ledger();
    EXPECT_EQ(l.cashRows, start.cashRows + 1);
    EXPECT_DOUBLE_EQ(l.deskBalance - start.deskBalance, 120);
    EXPECT_DOUBLE_EQ(l.accountBalance - start.accountBalance, -120);
    EXPECT_DOUBLE_EQ(l.pairedCash, l.pairedAccount);

    // "Hayır" keeps it.
    m_ui.answers = {101};
    // With the declining answer queued, remove returns false and the ledger still equals the
    // snapshot taken just before.
    EXPECT_FALSE(desk.remove(edited));
    EXPECT_EQ(ledger(), l);

    // Moving the clock past midnight shows that the audit row takes its day from the movement and
    // its time from the clock.
    m_clock.set(QDateTime(QDate(2026, 12, 12), QTime(1, 15, 0)));
    // The accepting answer lets the removal go ahead; the question asked is checked below.
    m_ui.answers = {100};
    EXPECT_TRUE(desk.remove(edited));
    EXPECT_EQ(m_ui.asked.back().instruction, u"Seçili Kasa Hareketi Silinsinmi ?"_s);
    l = ledger();
    EXPECT_EQ(l.cashRows, start.cashRows);
    EXPECT_EQ(l.customerRows, start.customerRows);
    EXPECT_DOUBLE_EQ(l.deskBalance, start.deskBalance);
    EXPECT_DOUBLE_EQ(l.accountBalance, start.accountBalance);
    // Removal deletes both rows of the pair, so counts and balances are back to the start, yet
    // exactly one audit row is added.
    EXPECT_EQ(l.auditRows, start.auditRows + 1);
    Query b = m_db->exec(u"SELECT GUN, ZAMAN, sebep, username, total, URUN_ADI FROM Q_bugs "
                         "ORDER BY S_ID DESC"_s);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.text(u"sebep"_s), u"Ayşe DAN Silindi"_s);
    // The audit row names the account and the kind, with two spaces between them, and records the
    // edited amount of 120.
    EXPECT_EQ(b.text(u"URUN_ADI"_s), kEge + u"  Tahsilat"_s);
    EXPECT_EQ(b.text(u"username"_s), kAyse);
    EXPECT_DOUBLE_EQ(b.number(u"total"_s), 120);
    EXPECT_EQ(b.date(u"GUN"_s), QDate(2026, 12, 11)); // the movement's day
    EXPECT_EQ(b.text(u"ZAMAN"_s), u"01:15:00"_s);
}

// An edit whose new pair cannot be written leaves the old pair as it was.
TEST_F(CashDeskTest, FailedEditKeepsTheOldPair)
{
    CashDesk desk(terminal());
    const qint64 k = desk.save(movement(CashMovement::Kind::Tahsilat, u"100"_s));
    const Ledger before = ledger();
    std::optional<CashMovement> m = desk.movement(k);
    ASSERT_TRUE(m);
    m->tutar = u"150"_s;
    m->saat = u"25:61:00"_s; // refused only once the old pair is gone inside the operation
    // The refusal must undo the removal of the old pair as well, so the snapshot and the old
    // movement both survive.
    EXPECT_FALSE(refusal([&] { desk.save(*m); }).isEmpty());
    EXPECT_EQ(ledger(), before);
    EXPECT_TRUE(desk.movement(k));
}

TEST_F(CashDeskTest, BadInputIsRefusedAndChangesNothing)
{
    CashDesk desk(terminal());
    // A valid movement saved first, which must survive every refusal below.
    const qint64 kept = desk.save(movement(CashMovement::Kind::Tahsilat, u"10"_s));
    // A check payment of the same desk: not a movement this screen may change.
    const qint64 checkPayment = insertRow(*m_db, u"Q_kasa_detay"_s,
                                          {{u"HESADI"_s, kAyse},
                                           {u"Tarih"_s, QDate(2026, 12, 11)},
                                           {u"Detay"_s, u"5.Adisyon"_s},
                                           {u"Q_odemetipi"_s, u"NAKIT"_s},
                                           {u"Alacak"_s, 80.0},
                                           {u"AADI"_s, u"BAHÇE"_s},
                                           {u"ADEGIS"_s, 5.0}},
                                          u"KAYIT_NO"_s);
    // Taken after both inserts; every refused case below must leave exactly this.
    const Ledger before = ledger();
    using K = CashMovement::Kind;
    // Each case starts from a fresh valid movement and breaks one thing, checked against part of
    // the refusal text.
    struct Case {
        const char* name;
        std::function<void(CashMovement&)> change;
        const char* message; // a part of it
    };
    const std::vector<Case> cases = {
        {"no desk", [](CashMovement& m) { m.kasa.clear(); }, "Gerekli Alanları Boş"},
        {"no account", [](CashMovement& m) { m.hesadi = u"  "_s; }, "Gerekli Alanları Boş"},
        {"no amount", [](CashMovement& m) { m.tutar.clear(); }, "Gerekli Alanları Boş"},
        {"neither button", [](CashMovement& m) { m.kind = K::None; }, "Tahsilat yada Tediye"},
        {"not a number", [](CashMovement& m) { m.tutar = u"12a"_s; }, "Tutar sayı olmalıdır"},
        {"negative", [](CashMovement& m) { m.tutar = u"-5"_s; }, "eksi olamaz"},
        {"unknown desk", [](CashMovement& m) { m.kasa = u"Yok"_s; }, "Kasa bulunamadı"},
        {"unknown account", [](CashMovement& m) { m.hesadi = u"Yok A.Ş."_s; },
         "Cari hesap bulunamadı"},
        {"unknown type", [](CashMovement& m) { m.odemetipi = u"ÇEK"_s; },
         "Ödeme tipi bulunamadı"},
        {"bad time", [](CashMovement& m) { m.saat = u"7 buçuk"_s; }, "Saat geçersiz"},
        {"a check payment edited",
         [&](CashMovement& m) { m.kayitNo = checkPayment; }, "Kasa hareketi bulunamadı"},
        {"a movement gone", [](CashMovement& m) { m.kayitNo = 999999; },
         "Kasa hareketi bulunamadı"},
    };
    for (const Case& c : cases) {
        CashMovement m = movement(K::Tahsilat, u"25"_s);
        c.change(m);
        // A refusal is a thrown UserError, so an empty text here means the save went through and
        // the case fails.
        const QString told = refusal([&] { desk.save(m); });
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.message))) << c.name << ": " << qPrintable(told);
        EXPECT_EQ(ledger(), before) << c.name;
    }
    // Removing the check payment is refused the same way editing it was.
    EXPECT_TRUE(refusal([&] { desk.remove(checkPayment); }).contains(u"bulunamadı"_s));

    // addExpense takes a place, an amount and a note. Zero in any written form and an empty amount
    // share one message, an empty place with an amount gets its own, and an empty place and amount
    // together get a third.
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> expenses = {
        {"nothing", "", "", "Eksiksiz Bilgi Girişi Yapınız"},
        {"zero", "Market", "0", "Tutar Sıfır ve Boş Olamaz"},
        {"zero with decimals", "Market", "0.00", "Tutar Sıfır ve Boş Olamaz"},
        {"no amount", "Market", "", "Tutar Sıfır ve Boş Olamaz"},
        {"no place", "", "15", "Masraf Yeri Seçiniz"},
        {"unknown place", "Kumarhane", "15", "Masraf yeri bulunamadı"},
        {"not a number", "Market", "1O", "Tutar sayı olmalıdır"},
    };
    for (const auto& [name, place, amount, message] : expenses) {
        const QString told = refusal([&] {
            desk.addExpense(QString::fromUtf8(place), QString::fromUtf8(amount), QString());
        });
        EXPECT_TRUE(told.contains(QString::fromUtf8(message))) << name << ": " << qPrintable(told);
        EXPECT_EQ(ledger(), before) << name;
    }
    // The movement saved at the start is still there after all the refusals.
    EXPECT_TRUE(desk.movement(kept));
}

TEST_F(CashDeskTest, ExpensesFromTheEntryScreenAndTheGrid)
{
    CashDesk desk(terminal());
    const Ledger before = ledger();
    // With an empty note the expense's Detay becomes "POS ODEME"; a given note such as "Domates"
    // is kept.
    desk.addExpense(u"Market"_s, u"250.75"_s, QString());
    desk.addExpense(u"Manav"_s, u"30"_s, u"Domates"_s);
    Query q = m_db->exec(u"SELECT CARIHESAP_ID, HESADI, Detay, Q_odemetipi, Borc, Alacak, AADI "
                         "FROM Q_kasa_detay WHERE CARIHESAP_ID IS NOT NULL ORDER BY KAYIT_NO"_s);
    ASSERT_TRUE(q.next());
    // CARIHESAP_ID holds 1 for expenses entered here, 0 for grid rows and null for collections and
    // payments, as the tests check.
    EXPECT_EQ(q.value(u"CARIHESAP_ID"_s).toLongLong(), 1);
    EXPECT_EQ(q.text(u"HESADI"_s), kAyse);
    EXPECT_EQ(q.text(u"Detay"_s), u"POS ODEME"_s);
    EXPECT_EQ(q.text(u"Q_odemetipi"_s), u"NAKIT"_s);
    EXPECT_DOUBLE_EQ(q.number(u"Borc"_s), 250.75);
    EXPECT_EQ(q.text(u"AADI"_s), u"Market"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Detay"_s), u"Domates"_s);
    EXPECT_EQ(desk.todaysExpenses().rows.size(), 2);
    EXPECT_EQ(ledger().customerRows, before.customerRows); // an expense has no account row

    // A desk with only expenses is in the red on "Kasalar Genel Durum".
    const DataSet g = desk.genelDurum();
    bool seen = false;
    for (const QVariantList& r : g.rows) {
        // Each row holds desk, payment type, then the balance at index 4: 0 - (250.75 + 30) =
        // -280.75.
        if (r[0].toString() == kAyse && r[1].toString() == u"NAKIT"_s) {
            seen = true;
            EXPECT_DOUBLE_EQ(r[4].toDouble(), -280.75);
        }
    }
    EXPECT_TRUE(seen);

    // The grid: a row of Mehmet's desk, changed and deleted, each with its audit row.
    ExpenseRow row{0, QDate(), u"Ampul"_s, u"Bakım-Onarım"_s, u"KREDİ KARTI"_s, u"45"_s};
    const qint64 k = desk.saveExpenseRow(u"Mehmet"_s, row);
    EXPECT_EQ(m_db->scalar(u"SELECT CARIHESAP_ID FROM Q_kasa_detay WHERE KAYIT_NO = :k"_s,
                           {{u"k"_s, k}}).toLongLong(), 0);
    EXPECT_EQ(desk.masraflar(u"Mehmet"_s, QDate(2026, 12, 11)).rows.size(), 1);
    EXPECT_EQ(desk.masraflar(u"Mehmet"_s, QDate(2026, 12, 10)).rows.size(), 0);
    const qint64 audits = ledger().auditRows;
    // Setting the row's KAYIT_NO turns the next save into a change of that row, which writes an
    // audit row.
    row.kayitNo = k;
    row.tutar = u"55"_s;
    desk.saveExpenseRow(u"Mehmet"_s, row);
    EXPECT_DOUBLE_EQ(num(u"SELECT Borc FROM Q_kasa_detay WHERE KAYIT_NO = :k"_s, {{u"k"_s, k}}), 55);
    EXPECT_EQ(ledger().auditRows, audits + 1);
    // A row without a place is not stored.
    EXPECT_FALSE(refusal([&] {
                     desk.saveExpenseRow(u"Mehmet"_s, {0, QDate(), u"x"_s, u""_s, u"NAKIT"_s,
                                                       u"5"_s});
                 }).isEmpty());
    m_ui.answers = {100};
    // Removing a grid row also asks first, and its audit row names the row's desk rather than the
    // session's cashier.
    EXPECT_TRUE(desk.removeExpenseRow(k));
    EXPECT_EQ(ledger().auditRows, audits + 2);
    EXPECT_EQ(m_db->scalar(u"SELECT sebep FROM Q_bugs ORDER BY S_ID DESC"_s).toString(),
              u"Mehmet DAN Silindi"_s);
    // nullopt lists every day, so nothing is left for Mehmet's desk.
    EXPECT_EQ(desk.masraflar(u"Mehmet"_s, std::nullopt).rows.size(), 0);
}

TEST_F(CashDeskTest, ListsFollowTheDeskAndTheDay)
{
    CashDesk desk(terminal());
    desk.save(movement(CashMovement::Kind::Tahsilat, u"100"_s));
    CashMovement other = movement(CashMovement::Kind::Tahsilat, u"7"_s);
    other.kasa = u"Mehmet"_s;
    desk.save(other);
    CashMovement earlier = movement(CashMovement::Kind::Tediye, u"3"_s);
    // Put on an earlier day so the day-filtered lists skip it and the all-days lists count it.
    earlier.tarih = QDate(2026, 12, 1);
    desk.save(earlier);

    const QDate today(2026, 12, 11);
    EXPECT_EQ(desk.tahsilatlar(kAyse, today).rows.size(), 1);
    EXPECT_EQ(desk.tahsilatlar(u"Mehmet"_s, today).rows.size(), 1);
    EXPECT_EQ(desk.tediyeler(kAyse, today).rows.size(), 0);
    EXPECT_EQ(desk.tediyeler(kAyse, std::nullopt).rows.size(), 1); // "Tümü"
    // kasaSorgu is filtered by day only, so both desks' collections count today and the earlier
    // payment makes three over all days.
    EXPECT_EQ(desk.kasaSorgu(today).rows.size(), 2);
    EXPECT_EQ(desk.kasaSorgu(std::nullopt).rows.size(), 3);
    // tarihler gives two rows, one for each day the movements use, and gunlukDurum gives two rows
    // for today.
    EXPECT_EQ(desk.tarihler().rows.size(), 2);
    EXPECT_EQ(desk.gunlukDurum(today).rows.size(), 2);
}

TEST_F(CashDeskTest, ScriptedCollectionPaymentEditDeleteAndExpense)
{
    const Ledger before = ledger();
    // Each run logs in as the cashier, and each "prompt" line answers the code prompt before the
    // action after it.
    ScriptRun r = run(u"login 1111\n"
                      "prompt 1111\ntahsilat Ayşe; Ege Lojistik Ltd. Şti.; NAKIT; 100; Fatura 17\n"
                      "prompt 1111\ntediye Mehmet; Ege Lojistik Ltd. Şti.; NAKIT; 30\n"
                      "masraf Market; 12,50\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"tahsilat: KAYIT_NO "_s)) << qPrintable(r.out);
    const qint64 k = m_db->scalar(u"SELECT MIN(KAYIT_NO) FROM Q_kasa_detay"_s).toLongLong();
    Ledger l = ledger();
    // Ayşe's desk takes in 100 and pays out the 12.50 expense; the payment of 30 goes through
    // Mehmet's desk, so only the account sees it.
    EXPECT_DOUBLE_EQ(l.deskBalance - before.deskBalance, 100 - 12.5);
    EXPECT_DOUBLE_EQ(l.accountBalance - before.accountBalance, -100 + 30);
    EXPECT_DOUBLE_EQ(l.pairedCash, l.pairedAccount);

    r = run(u"login 1111\nprompt 1111\nkasaduzelt %1; tahsilat; Ayşe; Ege Lojistik Ltd. Şti.; "
            "NAKIT; 120\nprompt 1111\nkasadurum\n"_s.arg(k));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The printed amounts may use a point or a comma, so both forms are accepted; the balance is
    // 120 - 12.50 = 107.50.
    EXPECT_TRUE(r.out.contains(u"desk Ayşe | NAKIT | Borc 12.50 | Alacak 120.00 | Bakiye 107.50"_s)
                || r.out.contains(u"desk Ayşe | NAKIT | Borc 12,50 | Alacak 120,00 | Bakiye 107,50"_s))
        << qPrintable(r.out);
    l = ledger();
    EXPECT_DOUBLE_EQ(l.accountBalance - before.accountBalance, -120 + 30);

    // The expense carries CARIHESAP_ID 1 and the payment is older, so the newest cash row with it
    // null is the edited collection.
    const qint64 edited = m_db->scalar(u"SELECT MAX(KAYIT_NO) FROM Q_kasa_detay WHERE "
                                       "CARIHESAP_ID IS NULL"_s).toLongLong();
    r = run(u"login 1111\nprompt 1111\nanswer Evet\nkasasil %1\n"_s.arg(edited));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    l = ledger();
    // With the collection gone, only the payment of 30 is left on the account.
    EXPECT_DOUBLE_EQ(l.accountBalance - before.accountBalance, 30);
    EXPECT_EQ(m_db->scalar(u"SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ayşe DAN Silindi'"_s)
                  .toLongLong(),
              1);

    // The screen's refusals, word for word, and nothing written.
    const Ledger kept = ledger();
    // "ikisi" is neither kind, and a cancelled prompt stops the action before it writes anything.
    for (const auto& [line, message] : std::vector<std::pair<QString, QString>>{
             {u"prompt 1111\ntahsilat Ayşe; ; NAKIT; 10"_s, u"Gerekli Alanları Boş"_s},
             {u"prompt 1111\nkasaduzelt %1; ikisi; Ayşe; Ege Lojistik Ltd. Şti.; NAKIT; 5"_s.arg(k),
              u"Kasa hareketi bulunamadı"_s},
             {u"masraf Market; 0"_s, u"Tutar Sıfır ve Boş Olamaz"_s},
             {u"masraf ; 9"_s, u"Masraf Yeri Seçiniz"_s},
             {u"prompt cancel\ntahsilat Ayşe; Ege Lojistik Ltd. Şti.; NAKIT; 10"_s,
              u"prompt cancelled"_s},
         }) {
        r = run(u"login 1111\n"_s + line + u"\n"_s);
        // Each refusal must end the run with a failing code, put its message on the error stream
        // and leave the ledger as it was.
        EXPECT_NE(r.rc, ScriptedTerminal::kOk) << qPrintable(line);
        EXPECT_TRUE(r.err.contains(message)) << qPrintable(line + u" -> "_s + r.err);
        EXPECT_EQ(ledger(), kept) << qPrintable(line);
    }
}

} // namespace
