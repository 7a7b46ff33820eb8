// Closing the bill as a new user tries it on the demo restaurant through the scripted
// terminal: quick close by card and by the one-touch button, the paid close from tender rows,
// and two terminals quick-closing the same tables at once.
#include <csignal>
#include <random>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTextStream>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/store_database.h"
#include "demo/demo_restaurant.h"
#include "script/scripted_terminal.h"
#include "support/demo_script_test.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class ClosingScriptTest : public DemoScriptTest {
protected:
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }

    double dueOf(const QString& table)
    {
        return m_db->scalar(u"SELECT subtotal FROM Q_master_table WHERE hall_name = :h AND "
                            "Masa = :m"_s,
                            {{u"h"_s, u"BAHÇE"_s}, {u"m"_s, table}})
            .toDouble();
    }

    // A site that hands checks over offers the store tender on the payment screen.
    void offerStoreTender()
    {
        m_db->exec(u"UPDATE Q_odemetipi SET POS = :t WHERE odemetipi = 'GENIUS'"_s,
                   {{u"t"_s, true}});
    }
    // `closedTables`: per table, whether it ended closed.
    void killWhileClosing(const QString& closeTable, const QString& prefix = u"Z"_s,
                          const QString& tender = u"NAKIT"_s,
                          std::vector<bool>* closedTables = nullptr);
};

// Soup (three ingredients), lamb skewers (a wasting recipe) and ayran, for two guests of
// BAHÇE (cover 25 each).
const QString kOrder = uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group IZGARALAR
product Kuzu Şiş
add
group SOĞUK İÇECEKLER
dblproduct Ayran
send
)"_s;

TEST_F(ClosingScriptTest, QuickCloseInCashWritesEveryJournalAndFreesTheTable)
{
    // Not printed yet: the panel does not offer "Hızlı Hesap", nor does the script.
    ScriptRun r = run(kOrder + u"quickclose NAKIT\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.err.contains(u"not enabled until the check is printed"_s)) << qPrintable(r.err);

    r = run(u"login 1111\nhall BAHÇE\ntable B1\nadisyon\n"_s);
    const double due = dueOf(u"B1"_s);
    ASSERT_GT(due, 0);
    const Params amount = {{u"a"_s, due}};
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nquickclose NAKIT\ncheck\ncheck B1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT, receipt printed"_s)) << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool()) << qPrintable(r.out);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1 AND islem = 'NAKIT' AND "
                    "tutar = :a AND pax = 2 AND kuver = 50"_s,
                    amount),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Alacak = :a AND ADEGIS = 1"_s,
                    amount),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE Borc = :a AND Salon = :h"_s,
                    {{u"a"_s, due}, {u"h"_s, u"BAHÇE"_s}}),
              1);
    // Three products, their seven ingredients and the lamb's waste.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = 1 AND urun = :t"_s,
                    {{u"t"_s, true}}),
              3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = 1 AND Islem = 'Satış' AND "
                    "urun = :f"_s,
                    {{u"f"_s, false}}),
              6);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = 1 AND Islem = 'Zayi'"_s), 1);
    const QByteArray receipt = printed(u"adisyon-bahce.prn"_s);
    EXPECT_TRUE(receipt.contains("Odeme Tipi:...NAKIT\r\n")) << receipt.constData();
    EXPECT_TRUE(receipt.contains("   GENEL   TOPLAM  : ")) << receipt.constData();
    EXPECT_TRUE(QFile::exists(QDir(site()).filePath(u"cghsk.txt"_s)));

    // Another terminal's map shows the table free.
    r = run(u"login 2222\nhall BAHÇE\ncheck B1\n"_s);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool()) << qPrintable(r.out);
}

TEST_F(ClosingScriptTest, PaidCloseFromTenderRows)
{
    ScriptRun r = run(kOrder + u"adisyon\n"_s);
    const double card = dueOf(u"B1"_s) - 500;
    ASSERT_GT(card, 20);
    const QString cardText = QString::number(card, 'g', 15);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 500\ntender \"KREDİ KARTI\" "_s
            + QString::number(card - 10, 'g', 15) + u"\nclose\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.err.contains(u"Toplamları Kontrol Ediniz"_s)) << qPrintable(r.err);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);

    // Opening the screen again builds its rows anew.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 500\ntender \"KREDİ KARTI\" "_s
            + QString::number(card - 10, 'g', 15) + u"\ntender KREDI 10\nclose\n"_s);
    EXPECT_TRUE(r.err.contains(u"Günlük Müşteri Borcu Krediye Kaldırılamaz"_s))
        << qPrintable(r.err);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 500\ntender KREDI 0\ntender \"KREDİ KARTI\" "_s
            + cardText + u"\nclose\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT 500 KREDİ KARTI "_s + cardText))
        << qPrintable(r.out);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1 AND islem IS NOT NULL"_s),
              2);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool());
}

TEST_F(ClosingScriptTest, OneTouchButtonClosesInItsPaymentType)
{
    const ScriptRun r = run(kOrder + u"adisyon\nonetouch\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT"_s)) << qPrintable(r.out);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'NAKIT'"_s), 1);
    // With no table current, nothing is closed.
    const ScriptRun again = run(u"login 1111\nhall BAHÇE\nonetouch\n"_s);
    EXPECT_EQ(again.rc, ScriptedTerminal::kFailed);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 1);
}

// A store tender through the ordinary commands on a terminal that hands checks over: the
// check goes to the store's stand-in database beside the site, under the rolling table
// number, which the check printed on the hall's printer names; the store collects only its
// own tender. A table whose code is no number cannot go over without the counter.
TEST_F(ClosingScriptTest, StoreTenderHandsTheCheckOver)
{
    m_db->exec(u"UPDATE q_admin_c SET ibmaktar = :t"_s, {{u"t"_s, true}});
    offerStoreTender();
    insertRow(*m_db, u"Q_IBM_ENT"_s,
              {{u"FK_POS"_s, 4}, {u"FK_USER"_s, 9}, {u"FK_IP_NUM"_s, u""_s},
               {u"masa"_s, u"31"_s}});
    ScriptRun r = run(u"login 1111\nhall SALON\nprompt 3333\ntable 5\ngroup ÇORBALAR\n"
                      "product Ezogelin Çorbası\nadd\nsend\nadisyon\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const double due = m_db->scalar(u"SELECT subtotal FROM Q_master_table WHERE hall_name = "
                                    "'SALON' AND Masa = '5'"_s)
                           .toDouble();
    ASSERT_GT(due, 20);
    const QString store = QString::number(due - 20, 'g', 15);
    r = run(u"login 1111\nhall SALON\ntable 5\nhesap\ntender NAKIT 20\ntender GENIUS "_s + store
            + u"\nclose\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT 20 GENIUS "_s + store)) << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool());
    EXPECT_EQ(m_db->scalar(u"SELECT masa FROM Q_IBM_ENT"_s).toString(), u"1"_s);
    {
        auto genius = openStoreDatabase(*m_db, site());
        Query h = genius->exec(u"SELECT TABLE_NUM, FK_POS, GROSS_TOTAL, DISCOUNT_PERCENT FROM "
                               "CHECK_HEADER WHERE ID = 1"_s);
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.whole(u"TABLE_NUM"_s), 1);
        EXPECT_EQ(h.whole(u"FK_POS"_s), 4);
        EXPECT_DOUBLE_EQ(h.number(u"GROSS_TOTAL"_s), due - 20);
        EXPECT_DOUBLE_EQ(h.number(u"DISCOUNT_PERCENT"_s), 20);
        EXPECT_EQ(genius->scalar(u"SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = 1"_s)
                      .toInt(),
                  1);
    }
    const QByteArray printedCheck = printed(u"adisyon-salon.prn"_s);
    EXPECT_TRUE(printedCheck.contains("GENIUS MASA TRANSFER\r\n")) << printedCheck.constData();
    EXPECT_TRUE(printedCheck.contains("MASA  :1\r\n")) << printedCheck.constData();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = 1 AND urun = :t AND "
                    "Islem = 'GENIUS'"_s,
                    {{u"t"_s, true}}),
              1);

    m_db->exec(u"UPDATE Q_IBM_ENT SET masa = '99'"_s);
    r = run(kOrder + u"adisyon\n"_s);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender GENIUS "_s
            + QString::number(dueOf(u"B1"_s), 'g', 15) + u"\nclose\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.err.contains(u"masa numarası sayı değil"_s)) << qPrintable(r.err);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h"_s,
                    {{u"h"_s, u"BAHÇE"_s}}),
              3);
}

// Two terminals quick-closing the same twenty tables at the same moment: each table is
// closed once, with one set of journals.
TEST_F(ClosingScriptTest, TwoTerminalsQuickClosingOneTableCloseItOnce)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    constexpr int kRounds = 20;
    QString script = u"onerror continue\nlogin 1111\nhall SALON\n"_s;
    for (int i = 1; i <= kRounds; ++i) {
        const QString table = u"Q%1"_s.arg(i);
        insertRow(*m_db, u"Q_master_table"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, table}, {u"sira"_s, 100 + i},
                   {u"waiter"_s, u"Ali"_s}, {u"total"_s, 40.0}, {u"subtotal"_s, 40.0},
                   {u"adisyaz"_s, true}, {u"Adsno"_s, double(500 + i)}, {u"HESADI"_s, u""_s},
                   {u"masaadi"_s, u"Masa"_s}});
        insertRow(*m_db, u"Q_adisyon"_s, {{u"adisyon"_s, double(500 + i)}});
        insertRow(*m_db, u"Q_master_detay"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, table}, {u"ReceteKodu"_s, u"SGK001"_s},
                   {u"ReceteAdi"_s, u"Ayran"_s}, {u"adet"_s, 1.0}, {u"total"_s, 40.0},
                   {u"yaz"_s, true}});
        script += u"table %1\nquickclose NAKIT\n"_s.arg(table);
    }
    QProcess terminals[2];
    for (QProcess& p : terminals) {
        p.start(QStringLiteral(OSTRIMA_CTL),
                {u"session"_s, u"--site"_s, site(), u"--client"_s, u"T1"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    for (QProcess& p : terminals) {
        p.write(script.toUtf8());
        p.closeWriteChannel();
    }
    int closes = 0;
    for (QProcess& p : terminals) {
        ASSERT_TRUE(p.waitForFinished(300000));
        closes += QString::fromUtf8(p.readAllStandardOutput()).count(u"closed: check"_s);
    }
    EXPECT_EQ(closes, kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ADEGIS) FROM Q_kasa_detay"_s), kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details"_s), kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE urun = :t"_s, {{u"t"_s, true}}),
              kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon > 500 AND islem = 'NAKIT'"_s),
              kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON'"_s), 0);
}

// A terminal killed at random points while it closes table after table (`closeTable`: the
// commands that close table %1; the tables' codes start with `prefix`): every table is either
// still open with its lines and no journals, or closed with all of its journals in `tender`.
void ClosingScriptTest::killWhileClosing(const QString& closeTable, const QString& prefix,
                                         const QString& tender, std::vector<bool>* closedTables)
{
    constexpr int kTables = 400;
    constexpr int kKills = 60;
    for (int i = 1; i <= kTables; ++i) {
        const QString table = prefix + QString::number(i);
        insertRow(*m_db, u"Q_master_table"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, table}, {u"sira"_s, 200 + i},
                   {u"waiter"_s, u"Ali"_s}, {u"total"_s, 160.0}, {u"subtotal"_s, 160.0},
                   {u"adisyaz"_s, true}, {u"Adsno"_s, double(1000 + i)}, {u"HESADI"_s, u""_s},
                   {u"masaadi"_s, u"Masa"_s}});
        insertRow(*m_db, u"Q_adisyon"_s, {{u"adisyon"_s, double(1000 + i)}});
        for (const auto& [kodu, adi, total] :
             {std::tuple{u"SGK001"_s, u"Ayran"_s, 40.0},
              std::tuple{u"CRB002"_s, u"Ezogelin Çorbası"_s, 120.0}})
            insertRow(*m_db, u"Q_master_detay"_s,
                      {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, table}, {u"ReceteKodu"_s, kodu},
                       {u"ReceteAdi"_s, adi}, {u"adet"_s, 1.0}, {u"total"_s, total},
                       {u"yaz"_s, true}});
    }
    auto openTables = [&] {
        QStringList open;
        Query q = m_db->exec(u"SELECT t.Masa FROM Q_master_table t WHERE t.sira > 200 AND "
                             "EXISTS (SELECT 1 FROM Q_master_detay d WHERE d.hall_name = "
                             "t.hall_name AND d.masa = t.Masa) ORDER BY t.sira"_s);
        while (q.next())
            open << q.text(u"Masa"_s);
        return open;
    };
    std::mt19937 random(12);
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        const QStringList open = openTables();
        if (open.isEmpty())
            break;
        QString script = u"login 1111\nhall SALON\n"_s;
        for (const QString& table : open)
            script += closeTable.arg(table);
        QProcess worker;
        worker.start(QStringLiteral(OSTRIMA_CTL),
                     {u"session"_s, u"--site"_s, site(), u"--client"_s, u"T1"_s});
        ASSERT_TRUE(worker.waitForStarted());
        worker.write(script.toUtf8());
        worker.closeWriteChannel();
        // Once it closes tables, let it run on into one of the next closes and kill it there.
        QByteArray out;
        while (!out.contains("closed: check") && worker.waitForReadyRead(20000))
            out += worker.readAllStandardOutput();
        QThread::usleep(std::uniform_int_distribution<int>(0, 12000)(random));
        // A terminal that already ended has no process id: kill(0) would end the whole
        // process group of the test run.
        if (worker.state() == QProcess::Running && worker.processId() > 0) {
            ++kills;
            ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        }
        // A terminal that closed every table it was given has ended by itself.
        if (worker.state() != QProcess::NotRunning)
            ASSERT_TRUE(worker.waitForFinished(20000));
    }
    EXPECT_GE(kills, 50);
    int closed = 0;
    for (int i = 1; i <= kTables; ++i) {
        SCOPED_TRACE(i);
        const Params key = {{u"m"_s, QString(prefix + QString::number(i))}, {u"n"_s, double(1000 + i)},
                            {u"t"_s, true}, {u"f"_s, false}, {u"o"_s, tender}};
        const qint64 lines =
            count(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = 'SALON' AND masa = :m"_s,
                  key);
        const qint64 cash = count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = :n"_s, key);
        const qint64 accounts =
            count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE ads = :n"_s, key);
        const qint64 products =
            count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :t"_s, key);
        const qint64 ingredients =
            count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :f"_s, key);
        const qint64 paid =
            count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = :n AND islem = :o"_s, key);
        if (closedTables)
            closedTables->push_back(lines != 2);
        if (lines == 2) {
            EXPECT_EQ(cash + accounts + products + ingredients + paid, 0);
        } else {
            ++closed;
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(cash, 1);
            EXPECT_EQ(accounts, 1);
            EXPECT_EQ(products, 2);
            EXPECT_EQ(ingredients, 3);
            EXPECT_EQ(paid, 1);
        }
    }
    EXPECT_GE(closed, kills);
}

TEST_F(ClosingScriptTest, KilledTerminalLeavesTablesOpenOrWhollyClosed)
{
    killWhileClosing(u"table %1\nquickclose NAKIT\n"_s);
}

// The same for the paid close from tender rows: a tender row entered and the table not closed
// leaves it open.
TEST_F(ClosingScriptTest, KilledPaidCloseLeavesTablesOpenOrWhollyClosed)
{
    killWhileClosing(u"table %1\nhesap\ntender NAKIT 160\nclose\n"_s);
}

// The same with the store tender on a terminal that hands checks over, the store a second
// PostgreSQL database committing in two phases with the site: once the hand-overs left
// prepared by killed terminals are settled (by the next hand-over), the store holds exactly
// the checks the restaurant closed.
TEST_F(ClosingScriptTest, KilledStoreCloseLeavesTheStoreAsTheRestaurant)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "two-phase commit needs both databases on PostgreSQL";
    pgAdmin(u"DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'GENIUS3') "
            "THEN CREATE ROLE \"GENIUS3\" LOGIN SUPERUSER; END IF; END $$"_s);
    TestDatabase storeDb(u"store"_s);
    m_db->exec(u"UPDATE q_admin_c SET ibmaktar = :t"_s, {{u"t"_s, true}});
    offerStoreTender();
    insertRow(*m_db, u"Q_IBM_ENT"_s,
              {{u"FK_POS"_s, 1}, {u"FK_USER"_s, 1}, {u"FK_IP_NUM"_s, storeDb.ayarIniServer()},
               {u"FK_DATABASE"_s, storeDb.settings().database}, {u"masa"_s, u"99"_s}});
    auto store = openStoreDatabase(*m_db, site());
    createOrExtend(*store, storeSchema());

    std::vector<bool> closed;
    killWhileClosing(u"table %1\nhesap\ntender GENIUS 160\nclose\n"_s, u"9"_s, u"GENIUS"_s, &closed);

    // One more hand-over settles what the killed terminals left prepared, once the server has
    // seen their sessions end with their sockets.
    QThread::msleep(1000);
    insertRow(*m_db, u"Q_master_table"_s,
              {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, u"8888"_s}, {u"sira"_s, 900},
               {u"waiter"_s, u"Ali"_s}, {u"total"_s, 40.0}, {u"subtotal"_s, 40.0},
               {u"adisyaz"_s, true}, {u"Adsno"_s, 8888.0}, {u"HESADI"_s, u""_s},
               {u"masaadi"_s, u"Masa"_s}});
    insertRow(*m_db, u"Q_master_detay"_s,
              {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, u"8888"_s}, {u"ReceteKodu"_s, u"SGK001"_s},
               {u"ReceteAdi"_s, u"Ayran"_s}, {u"adet"_s, 1.0}, {u"total"_s, 40.0},
               {u"yaz"_s, true}});
    const ScriptRun r = run(u"login 1111\nhall SALON\ntable 8888\nhesap\ntender GENIUS 40\nclose\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(store->scalar(u"SELECT COUNT(*) FROM pg_prepared_xacts WHERE database = "
                            "current_database()"_s)
                  .toInt(),
              0);
    for (size_t i = 0; i < closed.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Params id = {{u"id"_s, double(1000 + i + 1)}};
        EXPECT_EQ(store->scalar(u"SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = :id"_s, id).toInt(),
                  closed[i] ? 1 : 0);
        EXPECT_EQ(store->scalar(u"SELECT COUNT(*) FROM CHECK_LINE WHERE FK_CHECK_HEADER = :id"_s,
                                id)
                      .toInt(),
                  closed[i] ? 2 : 0);
    }
    store.reset();
}

// Two terminals charging one account at the same moment, ten checks each of 10 on credit,
// against a limit of 100: the account takes exactly ten, never more than its limit.
TEST_F(ClosingScriptTest, TwoTerminalsCannotTakeAnAccountPastItsLimit)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    insertRow(*m_db, u"Q_Customer"_s,
              {{u"HESNO"_s, u"LT01"_s}, {u"HESADI"_s, u"Limit Test"_s}, {u"Grup"_s, u"Müşteri"_s},
               {u"ustlimit"_s, 100.0}, {u"usedkredi"_s, 0.0}});
    QString scripts[2];
    for (int t = 0; t < 2; ++t) {
        scripts[t] = u"onerror continue\nlogin 1111\nhall SALON\n"_s;
        for (int i = 1; i <= 10; ++i) {
            const QString table = u"L%1%2"_s.arg(t).arg(i);
            const double number = 700 + 20 * t + i;
            insertRow(*m_db, u"Q_master_table"_s,
                      {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, table}, {u"sira"_s, 300 + 20 * t + i},
                       {u"waiter"_s, u"Ali"_s}, {u"total"_s, 10.0}, {u"subtotal"_s, 10.0},
                       {u"adisyaz"_s, true}, {u"Adsno"_s, number},
                       {u"HESADI"_s, u"Limit Test"_s}, {u"masaadi"_s, u"Masa"_s}});
            insertRow(*m_db, u"Q_adisyon"_s, {{u"adisyon"_s, number}});
            insertRow(*m_db, u"Q_master_detay"_s,
                      {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, table},
                       {u"ReceteKodu"_s, u"SCK001"_s}, {u"ReceteAdi"_s, u"Çay"_s},
                       {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"yaz"_s, true}});
        }
    }
    // Half of the demand fits: the first ten checks of either terminal that reach the account.
    for (int t = 0; t < 2; ++t)
        for (int i = 1; i <= 10; ++i)
            scripts[t] += u"table L%1%2\nhesap\ntender KREDI 10\nanswer 1\nclose\nkapat\n"_s.arg(t).arg(i);
    QProcess terminals[2];
    for (QProcess& p : terminals) {
        p.start(QStringLiteral(OSTRIMA_CTL),
                {u"session"_s, u"--site"_s, site(), u"--client"_s, u"T1"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    for (int t = 0; t < 2; ++t) {
        terminals[t].write(scripts[t].toUtf8());
        terminals[t].closeWriteChannel();
    }
    int closes = 0;
    for (QProcess& p : terminals) {
        ASSERT_TRUE(p.waitForFinished(300000));
        closes += QString::fromUtf8(p.readAllStandardOutput()).count(u"closed: check"_s);
    }
    EXPECT_EQ(closes, 10);
    EXPECT_DOUBLE_EQ(m_db->scalar(u"SELECT usedkredi FROM Q_Customer WHERE HESNO = 'LT01'"_s)
                         .toDouble(),
                     100);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO = 'LT01' AND "
                    "Q_odemetipi = 'KREDI'"_s),
              10);
}

} // namespace
