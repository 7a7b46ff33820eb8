// The hand-over of checks paid with the store tender ("GENIUS") to the store's back-office
// database: the stand-in file beside the site, or a second PostgreSQL database on the test
// server, where the two commit in two phases.
#include <QFile>

#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/store_database.h"
#include "settlement/closing_fixture.h"
#include "settlement/store_hand_over.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Adds a store database beside the restaurant one. m_store is the connection opened from the
// Q_IBM_ENT settings. m_storeDb is a second test database, created only when the Server store is
// used.
class StoreHandOverTest : public ClosingTest {
protected:
    enum class Store { StandIn, Server };

    void SetUp() override
    {
        // TANIMI is "40" plus the code's last character, so GN1 gets "401". BARKOD is "869" plus
        // the code. BIRIM is 1 for counted products and 1000 for the weighed one.
        ClosingTest::SetUp();
        // Products as the store's cards bring them: counted in pieces (1) or weighed.
        for (const auto& [kodu, adi, birim] :
             {std::tuple{"GN1", "Simit", "1"}, std::tuple{"GN2", "Peynir", "1000"},
              std::tuple{"GN3", "Çay", "1"}}) {
            insertRow(*m_db, s("Q_ITEMS"),
                      {{s("KODU"), s(kodu)}, {s("ADI"), s(adi)}, {s("GRUP"), s("EXTRA")},
                       {s("SFIYAT"), 10.0}, {s("KDV"), 8.0}, {s("BIRIM"), s(birim)},
                       {s("KALITE"), s("2")}, {s("TANIMI"), s("40%1").arg(s(kodu).right(1))},
                       {s("BARKOD"), s("869%1").arg(s(kodu))}});
        }
        // The hand-over is switched on with ibmaktar. The one Q_IBM_ENT row gives POS 3, user 7,
        // no server, no database and the counter value "99".
        insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("T1")}, {s("ibmaktar"), true}});
        insertRow(*m_db, s("Q_IBM_ENT"), {{s("FK_POS"), 3}, {s("FK_USER"), 7},
                                          {s("FK_IP_NUM"), s("")}, {s("FK_DATABASE"), s("")},
                                          {s("masa"), s("99")}});
        // Every test starts on the StandIn store.
        useStore(Store::StandIn);
    }

    // The store connection is released before the store test database, and both before the base
    // teardown.
    void TearDown() override
    {
        m_store.reset();
        m_storeDb.reset();
        ClosingTest::TearDown();
    }

    // Points Q_IBM_ENT at the store and opens it for the test's own reading.
    void useStore(Store kind)
    {
        // The previous store connection is dropped first. For Server, the GENIUS3 login role is
        // created if missing, and the store test database is created once and reused on later
        // calls. For StandIn, server and database stay empty.
        m_store.reset();
        QString server, database;
        if (kind == Store::Server) {
            pgAdmin(s("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                      "'GENIUS3') THEN CREATE ROLE \"GENIUS3\" LOGIN SUPERUSER; END IF; END $$"));
            if (!m_storeDb)
                m_storeDb = std::make_unique<TestDatabase>(s("store"));
            server = m_storeDb->ayarIniServer();
            database = m_storeDb->settings().database;
        }
        m_db->exec(s("UPDATE Q_IBM_ENT SET FK_IP_NUM = :s, FK_DATABASE = :d"),
                   {{s("s"), server}, {s("d"), database}});
        // Opens the store from the settings just written, then creates or extends its schema so
        // the tests can read CHECK_HEADER and CHECK_LINE.
        m_store = openStoreDatabase(*m_db, m_database->siteDir());
        createOrExtend(*m_store, storeSchema());
    }

    // The Server store is available only when the tests run on PostgreSQL.
    bool serverStore() const { return testBackend() == Backend::PostgreSQL; }

    void setMasa(const QString& masa)
    {
        // Sets the Q_IBM_ENT masa setting, which the cases use as the table counter.
        m_db->exec(s("UPDATE Q_IBM_ENT SET masa = :m"), {{s("m"), masa}});
    }

    // Tenders set and the paid close run; the refusal's text, empty when it closed.
    QString close(const std::vector<std::pair<const char*, const char*>>& tenders,
                  StoreHandOver* handOver = nullptr)
    {
        // Sets each tender and runs paidClose. Errors of type Error are caught and their text is
        // returned; an empty string means the closing went through.
        BillClosing closing(terminal(), handOver);
        for (const auto& [type, amount] : tenders)
            closing.setTender(s(type), s(amount));
        try {
            closing.paidClose();
        } catch (const Error& e) {
            return e.text();
        }
        return {};
    }

    qint64 storeCount(const QString& sql, const Params& p = {})
    {
        // Runs a scalar query on the store and returns it as an integer.
        return m_store->scalar(sql, p).toLongLong();
    }

    std::unique_ptr<TestDatabase> m_storeDb;
    std::unique_ptr<Db> m_store;
};

// One table line of a case: product code, quantity and line total.
struct Line {
    const char* kodu;
    double adet;
    double total;
};

// One hand-over case: the counter before, the table, the lines, the discount and tenders, then the
// expected store table number, counter after, discount shares, gross total, discount and whether
// the transfer slip prints.
struct HandOverCase {
    const char* name;
    const char* masa;  // the Q_IBM_ENT setting
    const char* table; // the restaurant's table
    std::vector<Line> lines;
    double indtotal;
    std::vector<std::pair<const char*, const char*>> tenders;
    // Expected.
    int tableNum;
    const char* masaAfter;
    std::vector<double> shares; // by line, in the order given above
    double grossTotal;
    double discount;
    bool printout = false;
};

// The table-number rule with its counter, the discount spread, units, and a store tender
// beside another tender.
TEST_F(StoreHandOverTest, CasesOfTheHandOver)
{
    // A counter of "99" or "" sends the restaurant's table number and stays unchanged. Another
    // counter is raised by one, with 31 wrapping to 1, and the slip is printed. Discount spreads
    // largest line first: 30 off 80 and 40 all goes on the 80. With cash 50 and GENIUS 70 on 120,
    // the store sees gross 70 and 50 as discount.
    const std::vector<HandOverCase> cases = {
        {"99: the restaurant's table number, the counter untouched", "99", "12",
         {{"GN1", 1, 40}}, 0, {{"GENIUS", "40"}}, 12, "99", {0}, 40, 0},
        {"empty: the restaurant's table number", "", "14", {{"GN1", 1, 40}}, 0,
         {{"GENIUS", "40"}}, 14, "", {0}, 40, 0},
        {"31 turns over to 1", "31", "A1", {{"GN1", 1, 40}}, 0, {{"GENIUS", "40"}}, 1, "1", {0},
         40, 0, true},
        {"5 gives 6", "5", "A2", {{"GN1", 1, 40}}, 0, {{"GENIUS", "40"}}, 6, "6", {0}, 40, 0,
         true},
        {"80 and 40 with 30 off: 30 and 0", "99", "21", {{"GN1", 1, 80}, {"GN3", 1, 40}}, 30,
         {{"GENIUS", "90"}}, 21, "99", {30, 0}, 90, 30},
        {"80 and 40 with 100 off: 80 and 20", "99", "22", {{"GN3", 1, 40}, {"GN1", 1, 80}}, 100,
         {{"GENIUS", "20"}}, 22, "99", {20, 80}, 20, 100},
        {"three of 50 with 120 off: 50, 50, 20", "99", "23",
         {{"GN1", 1, 50}, {"GN1", 1, 50}, {"GN3", 1, 50}}, 120, {{"GENIUS", "30"}}, 23, "99",
         {50, 50, 20}, 30, 120},
        {"one line takes the whole discount", "99", "24", {{"GN1", 2, 60}}, 15,
         {{"GENIUS", "45"}}, 24, "99", {15}, 45, 15},
        {"a complimentary line of 0 takes no share", "99", "25",
         {{"GN1", 1, 100}, {"GN3", 1, 0}}, 10, {{"GENIUS", "90"}}, 25, "99", {10, 0}, 90, 10},
        {"paid partly in cash: the store collects its tender only", "99", "26",
         {{"GN1", 1, 80}, {"GN3", 1, 40}}, 0, {{"NAKIT", "50"}, {"GENIUS", "70"}}, 26, "99",
         {50, 0}, 70, 50},
        {"cash and discount both come off the lines", "99", "27",
         {{"GN1", 1, 80}, {"GN3", 1, 40}}, 20, {{"NAKIT", "30"}, {"GENIUS", "70"}}, 27, "99",
         {50, 0}, 70, 50},
    };
    // n gives each case its own check number, 3000 + n.
    int n = 0;
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        setMasa(s(c.masa));
        std::vector<LineSpec> lines;
        double total = 0;
        for (const Line& l : c.lines) {
            // The product code also serves as the line's name.
            lines.push_back({l.kodu, l.kodu, l.adet, l.total});
            total += l.total;
        }
        const double adsno = 3000 + n;
        // The header's discount and subtotal are set so the subtotal equals the lines' sum less
        // the discount.
        openTable(s(c.table), lines, {{s("indtotal"), c.indtotal}, {s("subtotal"), total - c.indtotal}},
                  adsno);
        // The slip file is removed first, so only this case's printout is read afterwards.
        QFile::remove(m_database->siteDir() + s("/printers/adisyon.prn"));
        const QString error = close(c.tenders);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();

        const Params id = {{s("id"), adsno}};
        // POS and user come from Q_IBM_ENT (3 and 7) and appear as opening, closing and current
        // user. BILL_NUMBER is 0.
        Query h = m_store->exec(s("SELECT TABLE_NUM, FK_POS, FK_USER, FK_OPENING_USER, "
                                  "FK_CLOSING_USER, GROSS_TOTAL, DISCOUNT_PERCENT, BILL_NUMBER "
                                  "FROM CHECK_HEADER WHERE ID = :id"),
                                id);
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.whole(s("TABLE_NUM")), c.tableNum);
        EXPECT_EQ(h.whole(s("FK_POS")), 3);
        EXPECT_EQ(h.whole(s("FK_USER")), 7);
        EXPECT_EQ(h.whole(s("FK_OPENING_USER")), 7);
        EXPECT_EQ(h.whole(s("FK_CLOSING_USER")), 7);
        EXPECT_DOUBLE_EQ(h.number(s("GROSS_TOTAL")), c.grossTotal);
        EXPECT_DOUBLE_EQ(h.number(s("DISCOUNT_PERCENT")), c.discount);
        EXPECT_EQ(h.whole(s("BILL_NUMBER")), 0);
        EXPECT_EQ(m_db->scalar(s("SELECT masa FROM Q_IBM_ENT")).toString(), s(c.masaAfter));

        // Lines by their restaurant line number, in the order they were ordered.
        Query q = m_store->exec(s("SELECT ID, LINE_NO, DISCOUNT_TOTAL, STOCK_CODE FROM CHECK_LINE "
                                  "WHERE FK_CHECK_HEADER = :id ORDER BY LINE_NO"),
                                id);
        std::vector<double> shares;
        while (q.next()) {
            // Each store line's ID equals its restaurant line number.
            EXPECT_EQ(q.value(s("ID")).toLongLong(), q.value(s("LINE_NO")).toLongLong());
            shares.push_back(q.number(s("DISCOUNT_TOTAL")));
        }
        EXPECT_EQ(shares, c.shares);

        // A missing slip file reads as empty.
        const QByteArray printed = [&] {
            QFile f(m_database->siteDir() + s("/printers/adisyon.prn"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (c.printout) {
            EXPECT_TRUE(printed.contains("GENIUS MASA TRANSFER\r\n")) << printed.constData();
            const QByteArray masaLine =
                QByteArray("MASA  :").append(QByteArray::number(c.tableNum)).append("\r\n");
            EXPECT_TRUE(printed.contains(masaLine))
                << printed.constData();
        } else {
            EXPECT_FALSE(printed.contains("GENIUS MASA TRANSFER"));
        }
        // The closing stands with its store tender.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = :n AND "
                          "Q_odemetipi = 'GENIUS'"),
                        {{s("n"), adsno}}),
                  1);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h AND "
                          "masa = :m"),
                        {{s("h"), hall}, {s("m"), s(c.table)}}),
                  0);
    }
}

// Units and multipliers, and the line's product fields.
TEST_F(StoreHandOverTest, LinesCarryUnitsAndProductFields)
{
    // GN2 is weighed (BIRIM 1000), so 2 portions become AMOUNT 2000 with MULDIV "1000". For GN1,
    // UNIT_PRICE and ORG_UNIT_PRICE both come out at 10, and VAT, department, stock card and
    // barcode follow its Q_ITEMS row from SetUp.
    openTable(s("12"), {{"GN1", "Simit", 2, 20}, {"GN2", "Peynir", 2, 300}}, {}, 4100);
    ASSERT_EQ(close({{"GENIUS", "320"}}), QString());
    Query q = m_store->exec(s("SELECT STOCK_CODE, DESCRIPTION, AMOUNT, MULDIV, UNIT_PRICE, "
                              "ORG_UNIT_PRICE, VAT_PERCENT, FK_DEPARTMENT_VAT, FK_STOCK_CARD, "
                              "BARCODE, FK_UNIT, UPDATESEQ FROM CHECK_LINE "
                              "WHERE FK_CHECK_HEADER = 4100 ORDER BY STOCK_CODE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(s("STOCK_CODE")), s("GN1"));
    EXPECT_EQ(q.text(s("DESCRIPTION")), s("Simit"));
    EXPECT_DOUBLE_EQ(q.number(s("AMOUNT")), 2);
    EXPECT_EQ(q.text(s("MULDIV")), s("1"));
    EXPECT_DOUBLE_EQ(q.number(s("UNIT_PRICE")), 10);
    EXPECT_DOUBLE_EQ(q.number(s("ORG_UNIT_PRICE")), 10);
    EXPECT_DOUBLE_EQ(q.number(s("VAT_PERCENT")), 8);
    EXPECT_EQ(q.text(s("FK_DEPARTMENT_VAT")), s("2"));
    EXPECT_EQ(q.text(s("FK_STOCK_CARD")), s("401"));
    EXPECT_EQ(q.text(s("BARCODE")), s("869GN1"));
    EXPECT_EQ(q.whole(s("FK_UNIT")), 1);
    EXPECT_EQ(q.whole(s("UPDATESEQ")), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(s("STOCK_CODE")), s("GN2"));
    EXPECT_DOUBLE_EQ(q.number(s("AMOUNT")), 2000);
    EXPECT_EQ(q.text(s("MULDIV")), s("1000"));
    EXPECT_FALSE(q.next());
}

// A hand-over replaces the earlier hand-over of its own check only: another check of the same
// store table stays whole.
TEST_F(StoreHandOverTest, HandingOverAgainReplacesOnlyTheSameCheck)
{
    // Check 777 is a different check on store table 12. Check 4200 has an old line "eski". Closing
    // check 4200 must leave 777 untouched and replace 4200's lines with its own two.
    insertRow(*m_store, s("CHECK_HEADER"), {{s("ID"), 777}, {s("TABLE_NUM"), 12}});
    insertRow(*m_store, s("CHECK_LINE"),
              {{s("ID"), 1}, {s("FK_CHECK_HEADER"), 777}, {s("DESCRIPTION"), s("başka")}});
    // A hand-over of this check that its closing did not keep.
    insertRow(*m_store, s("CHECK_HEADER"), {{s("ID"), 4200}, {s("TABLE_NUM"), 12}});
    insertRow(*m_store, s("CHECK_LINE"),
              {{s("ID"), 2}, {s("FK_CHECK_HEADER"), 4200}, {s("DESCRIPTION"), s("eski")}});

    openTable(s("12"), {{"GN1", "Simit", 1, 20}, {"GN3", "Çay", 1, 15}}, {}, 4200);
    ASSERT_EQ(close({{"GENIUS", "35"}}), QString());
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = 777")), 1);
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = 777")), 1);
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = 4200")), 1);
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = 4200")), 2);
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_LINE WHERE DESCRIPTION = 'eski'")), 0);
}

// A store that cannot be reached refuses the closing with its message; nothing is written on
// either side and the counter keeps its value.
TEST_F(StoreHandOverTest, UnreachableStoreRefusesTheClosing)
{
    setMasa(s("5"));
    // The store server is set to an address the test expects to be unreachable. The closing is
    // refused with the connection message, nothing is booked on either side, and the counter keeps
    // "5".
    m_db->exec(s("UPDATE Q_IBM_ENT SET FK_IP_NUM = '127.0.0.1:1'"));
    openTable(s("12"), {{"GN1", "Simit", 1, 20}}, {}, 4300);
    const QString error = close({{"GENIUS", "20"}});
    EXPECT_TRUE(error.startsWith(s("IBM Sunucu Baglantı Hatası"))) << error.toStdString();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = '12'")), 1);
    EXPECT_EQ(m_db->scalar(s("SELECT masa FROM Q_IBM_ENT")).toString(), s("5"));
    EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER")), 0);
    // Without a store tender the terminal closes as ever.
    EXPECT_EQ(close({{"GENIUS", "0"}, {"NAKIT", "20"}}), QString());
}

// The closing's COMMIT fails after the store took the check: the store's rows go too, on the
// stand-in (removed again) and on a store server (its prepared transaction rolled back). The
// next attempt hands the check over once.
TEST_F(StoreHandOverTest, FailedLocalCommitTakesTheStoreRowsBack)
{
    // The StandIn store is always tried, and the Server store only on PostgreSQL.
    std::vector<Store> stores = {Store::StandIn};
    if (serverStore())
        stores.push_back(Store::Server);
    double adsno = 4400;
    for (Store kind : stores) {
        SCOPED_TRACE(kind == Store::StandIn ? "stand-in" : "server");
        useStore(kind);
        // The table name is taken before adsno is raised: 4400 % 100 + 10 gives "10" with check
        // 4401, and the next pass gives "11" with check 4402.
        const QString table = s("%1").arg(int(adsno) % 100 + 10);
        openTable(table, {{"GN1", "Simit", 1, 20}, {"GN3", "Çay", 2, 30}}, {}, ++adsno);
        BillClosing closing(terminal());
        closing.setTender(s("GENIUS"), s("50"));
        bool failCommit = true;
        // While failCommit is set, the hook throws "disk dolu" on calls with executed false;
        // otherwise it returns false.
        m_db->setCommitHook([&](Db&, bool executed) {
            if (!executed && failCommit)
                throw DbError(s("disk dolu"));
            return false;
        });
        // After the failed commit, the store has neither header nor lines for the check, the
        // server has no prepared transaction left, no cash row is booked, and both table lines
        // remain.
        EXPECT_THROW(closing.paidClose(), DbError);
        failCommit = false;
        const Params id = {{s("id"), adsno}};
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = :id"), id), 0);
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = :id"), id),
                  0);
        if (kind == Store::Server) {
            EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = current_database()")), 0);
        }
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = :id"), id), 0);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"),
                        {{s("m"), table}}),
                  2);

        // The session is pointed at the table again, and a closing with no tenders goes through.
        // The store then holds the check exactly once with its 2 lines.
        m_session.masano = table;
        EXPECT_EQ(close({}), QString());
        m_db->setCommitHook({});
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = :id"), id), 1);
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = :id"), id),
                  2);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = :id"), id), 1);
    }
}

// A terminal that stopped between preparing the store's transaction and finishing it: the next
// hand-over finishes it as the closing ended, committed or not.
TEST_F(StoreHandOverTest, PreparedHandOverLeftBehindFollowsTheClosing)
{
    // Two-phase hand-over needs PostgreSQL on both sides.
    if (!serverStore())
        GTEST_SKIP() << "two-phase commit needs both databases on PostgreSQL";
    useStore(Store::Server);
    // One pass leaves the local closing committed and one leaves it uncommitted.
    for (bool closingStood : {true, false}) {
        SCOPED_TRACE(closingStood ? "closing committed" : "closing rolled back");
        const double adsno = closingStood ? 4501 : 4502;
        const QString table = closingStood ? s("31") : s("32");
        openTable(table, {{"GN1", "Simit", 1, 20}}, {}, adsno);
        {
            // Simulates a terminal that stops partway. The hand-over is connected in two-phase
            // mode, the local transaction changes pax and hands the check over, and beforeCommit
            // prepares the store side. The local transaction is committed only in the first pass.
            // Both objects then leave scope without the store side being finished.
            StoreDatabaseHandOver stopped(terminal());
            stopped.connect(*m_db);
            ASSERT_TRUE(stopped.twoPhase());
            Transaction tx(*m_db);
            m_db->exec(s("UPDATE Q_master_table SET pax = 9 WHERE Masa = :m"), {{s("m"), table}});
            stopped.handOver(*m_db, {hall, table, QString::number(adsno), 20});
            stopped.beforeCommit(*m_db);
            if (closingStood)
                tx.commit();
            // ... and the terminal stops here, before the store's part is finished.
        }
        // One prepared transaction is left on the store.
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = current_database()")), 1);
        // Another closing's hand-over settles it.
        openTable(closingStood ? s("33") : s("34"), {{"GN1", "Simit", 1, 20}}, {}, adsno + 100);
        ASSERT_EQ(close({{"GENIUS", "20"}}), QString());
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = current_database()")), 0);
        EXPECT_EQ(storeCount(s("SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = :id"),
                             {{s("id"), adsno}}),
                  closingStood ? 1 : 0);
    }
}

// Shares go to the largest lines first, each up to its total. A single line takes the whole
// discount even above its total (40 gets 50). A line of 0, alone or not, gets 0, and a negative
// line gets nothing. 0.1 and 0.2 against 0.3 come out exactly.
TEST(DiscountShares, SpreadOverTheLinesLargestFirst)
{
    struct Case {
        std::vector<double> totals;
        double discount;
        std::vector<double> shares;
    } cases[] = {
        {{80, 40}, 30, {30, 0}},
        {{80, 40}, 100, {80, 20}},
        {{50, 50, 50}, 120, {50, 50, 20}},
        {{40}, 50, {50}},
        {{100, 0}, 10, {10, 0}},
        {{0}, 10, {0}},
        {{60, -20}, 70, {60, 0}},
        {{0.1, 0.2}, 0.3, {0.1, 0.2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(discountShares(c.totals, c.discount), c.shares);
}

} // namespace
