/*
 * Exercises the journal writers on one database: the audit routine `gunluk`, which fills `Q_bugs`
 * from the session, the table header and a fixed clock; `postCashWithCustomer` and
 * `removeCashWithCustomer`, which write or remove a cash row together with its linked account row;
 * and the report view `Q_kasa_sorgu`. The fixture lays down one table header (SALON 7, total
 * 245.5, check 1042) for the audit rows to copy, and sets a session seated at that table.
 * `cashRow` and `customerRow` build the two halves of a cash movement. Neither of them holds the
 * link column, which appears only after posting.
 */
#include "core/clock.h"
#include "core/session.h"
#include "cashdesk/cash_movement.h"
#include "data/audit.h"
#include "data/row_writer.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class JournalTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        // This is the header the audit rows take their total and check number from.
        insertRow(*m_db, QStringLiteral("Q_master_table"),
                  {{QStringLiteral("hall_name"), QStringLiteral("SALON")},
                   {QStringLiteral("Masa"), QStringLiteral("7")},
                   {QStringLiteral("total"), 245.5},
                   {QStringLiteral("Adsno"), 1042.0}});
        m_session.pos_ed = QStringLiteral("SALON");
        m_session.masano = QStringLiteral("7");
        m_session.cash_ed = QStringLiteral("Ayşe");
        // The date starts on the 1st so that the last check in the audit test can show that
        // `gunluk` moves it to the clock's day, the 11th.
        m_session.tarih = QDate(2026, 12, 1);
    }

    // A fixed clock makes `GUN` and `ZAMAN` in the audit row exact values.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(21, 5, 9))};
    Session m_session;
};

// One audit scenario. `islemyapan` is the authoriser placed in the session, `person` is who must
// appear in `garson` and `username`, and the two flags say whether the transfer columns must carry
// the table.
struct AuditCase {
    const char* name;
    QString islemyapan;
    QString sebep;
    QString person;
    bool itemTrans;
    bool billTrans;
};

// An empty authoriser, or the marker "1", writes the desk person "Ayşe"; a named authoriser is
// written in their place. "U.Trans" fills `item_trans` and "H.Trans" fills `bill_trans`.
const AuditCase kAuditCases[] = {
    {"no_authoriser", QString(), QStringLiteral("Ekle"), QStringLiteral("Ayşe"), false, false},
    {"marker_one_means_none", QStringLiteral("1"), QStringLiteral("Iade"),
     QStringLiteral("Ayşe"), false, false},
    {"authoriser_named", QStringLiteral("Mehmet"), QStringLiteral("Servis"),
     QStringLiteral("Mehmet"), false, false},
    {"item_transfer", QString(), QStringLiteral("U.Trans"), QStringLiteral("Ayşe"), true, false},
    {"table_transfer", QStringLiteral("Mehmet"), QStringLiteral("H.Trans"),
     QStringLiteral("Mehmet"), false, true},
};

// The audit routine: who is written, the transfer columns only for the two transfers, the
// header's total and check number, and nothing carried over from an earlier call.
TEST_F(JournalTest, AuditRowFollowsTheRules)
{
    for (const auto& c : kAuditCases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case, so the two rows read back are this case's own.
        m_db->exec(QStringLiteral("DELETE FROM Q_bugs"));
        m_session.islemyapan = c.islemyapan;
        gunluk(*m_db, m_session, m_clock, AuditEntry{c.sebep, QStringLiteral("Adana Kebap"), 2, {}});
        // A second call that gives only the operation name: everything else empty.
        gunluk(*m_db, m_session, m_clock, AuditEntry{c.sebep, {}, {}, {}});

        // Ordering by `S_ID` makes the first row the first call and the second row the bare call.
        Query q = m_db->exec(QStringLiteral("SELECT * FROM Q_bugs ORDER BY S_ID"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(QStringLiteral("garson")), c.person);
        EXPECT_EQ(q.text(QStringLiteral("username")), c.person);
        EXPECT_EQ(q.date(QStringLiteral("GUN")), QDate(2026, 12, 11));
        EXPECT_EQ(q.text(QStringLiteral("ZAMAN")), QStringLiteral("21:05:09"));
        EXPECT_EQ(q.text(QStringLiteral("URUN_ADI")), QStringLiteral("Adana Kebap"));
        EXPECT_EQ(q.number(QStringLiteral("ADET")), 2);
        EXPECT_EQ(q.number(QStringLiteral("total")), 245.5);
        EXPECT_EQ(q.number(QStringLiteral("adisyon")), 1042);
        // The table is written as its hall and number joined by two spaces.
        EXPECT_EQ(q.text(QStringLiteral("item_trans")),
                  c.itemTrans ? QStringLiteral("SALON  7") : QString());
        EXPECT_EQ(q.text(QStringLiteral("bill_trans")),
                  c.billTrans ? QStringLiteral("SALON  7") : QString());
        EXPECT_TRUE(q.value(QStringLiteral("indirim")).isNull());
        EXPECT_TRUE(q.value(QStringLiteral("servis")).isNull());

        // The bare call's row must hold no product, count or detail, which proves nothing was kept
        // from the first call.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(QStringLiteral("URUN_ADI")), QString());
        EXPECT_TRUE(q.value(QStringLiteral("ADET")).isNull());
        EXPECT_EQ(q.text(QStringLiteral("deta")), QString());
    }
    EXPECT_EQ(m_session.tarih, QDate(2026, 12, 11)); // the routine moves the date to today
}

// Column order matters: index 2 is `Saat`, which the view test overwrites by position. With 150 in
// `Alacak`, the row is a collection.
Row cashRow(const QString& customer)
{
    return {{QStringLiteral("HESADI"), QStringLiteral("Ayşe")},
            {QStringLiteral("Tarih"), QDate(2026, 12, 11)},
            {QStringLiteral("Saat"), QStringLiteral("21:05:09")},
            {QStringLiteral("Detay"), QStringLiteral("Kasa Tahsilat")},
            {QStringLiteral("Q_odemetipi"), QStringLiteral("NAKIT")},
            {QStringLiteral("Borc"), 0.0},
            {QStringLiteral("Alacak"), 150.0},
            {QStringLiteral("AADI"), customer}};
}

// `HESADI` repeats the customer name the cash row has in `AADI`, so a joined pair can be checked
// by name.
Row customerRow(const QString& customer)
{
    return {{QStringLiteral("HESADI"), customer},
            {QStringLiteral("Tarih"), QDate(2026, 12, 11)},
            {QStringLiteral("Alacak"), 150.0},
            {QStringLiteral("Borc"), 0.0}};
}

// Two terminals post at the same time: each customer row points at its own cash row.
TEST_F(JournalTest, CashMovementLinksTheKeyOfItsOwnRow)
{
    // A second connection stands for another terminal posting at the same time.
    auto other = m_database->open();
    for (int i = 0; i < 5; ++i) {
        const QString a = QStringLiteral("Müşteri A%1").arg(i);
        const QString b = QStringLiteral("Müşteri B%1").arg(i);
        const qint64 ka = postCashWithCustomer(*m_db, cashRow(a), customerRow(a));
        // An unrelated cash row slips in from the other terminal between postings. A link taken
        // from the table's newest row instead of the post's own key would then pair names wrongly.
        insertRow(*other, QStringLiteral("Q_kasa_detay"), cashRow(QStringLiteral("araya giren")));
        const qint64 kb = postCashWithCustomer(*other, cashRow(b), customerRow(b));
        EXPECT_NE(ka, kb);
    }
    Query q = m_db->exec(QStringLiteral(
        "SELECT c.HESADI AS who, k.AADI AS cashFor FROM Q_Customer_details c JOIN Q_kasa_detay k "
        "ON k.KAYIT_NO = c.CARIHESAP_ID"));
    int pairs = 0;
    while (q.next()) {
        EXPECT_EQ(q.text(QStringLiteral("who")), q.text(QStringLiteral("cashFor")));
        ++pairs;
    }
    // 5 rounds with 2 postings each give 10 linked pairs.
    EXPECT_EQ(pairs, 10);
}

TEST_F(JournalTest, CashMovementIsBothRowsOrNeither)
{
    Row broken = customerRow(QStringLiteral("Müşteri"));
    // A 51-character `HESNO` makes the account row fail, and the cash row written before it must
    // not remain.
    broken.emplace_back(QStringLiteral("HESNO"), QString(51, QLatin1Char('9'))); // too long
    EXPECT_THROW(postCashWithCustomer(*m_db, cashRow(QStringLiteral("Müşteri")), broken), DbError);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_kasa_detay")).toInt(), 0);

    const qint64 k = postCashWithCustomer(*m_db, cashRow(QStringLiteral("Müşteri")),
                                          customerRow(QStringLiteral("Müşteri")));
    removeCashWithCustomer(*m_db, k);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_kasa_detay")).toInt(), 0);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Customer_details")).toInt(), 0);
}

// The report views put date and time together in `zaman`, so a range up to 23:59:00 of a day
// holds that day's rows up to that minute.
TEST_F(JournalTest, ViewsFilterByDateAndTime)
{
    // 23:59:30 falls after the range's end at 23:59:00, so 3 of the 4 rows are counted.
    for (const auto& saat : {QStringLiteral("00:00:00"), QStringLiteral("12:30:00"),
                             QStringLiteral("23:59:00"), QStringLiteral("23:59:30")}) {
        Row r = cashRow(QStringLiteral("x"));
        r[2].second = saat;
        insertRow(*m_db, QStringLiteral("Q_kasa_detay"), r);
    }
    const int n = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_kasa_sorgu WHERE zaman "
                                              "BETWEEN :Bastar AND :BitTar"),
                               {{QStringLiteral("Bastar"), QDateTime(QDate(2026, 12, 11), QTime(0, 0))},
                                {QStringLiteral("BitTar"), QDateTime(QDate(2026, 12, 11), QTime(23, 59))}})
                      .toInt();
    EXPECT_EQ(n, 3);
}

} // namespace
