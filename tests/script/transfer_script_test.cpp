// Transfers through the scripted terminal on the demo restaurant: a table merged into another
// and a drink moved back as a new user does it, and two terminals on PostgreSQL, one adding
// to a table while the other moves it away and moves lines back.
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "data/db.h"
#include "settlement/recalc.h"
#include "support/demo_script_test.h"
#include "support/fake_printer.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class TransferScriptTest : public DemoScriptTest {
protected:
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    double lineSum(const QString& table)
    {
        return m_db
            ->scalar(u"SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE "
                     "hall_name = 'BAHÇE' AND masa = :m"_s,
                     {{u"m"_s, table}})
            .toDouble();
    }
    double headerValue(const QString& table, const QString& column)
    {
        return m_db
            ->scalar(u"SELECT %1 FROM Q_master_table WHERE hall_name = 'BAHÇE' AND Masa = :m"_s
                         .arg(column),
                     {{u"m"_s, table}})
            .toDouble();
    }
    // The header is what the recalculation makes of the lines.
    void expectHeaderHoldsLines(const QString& table)
    {
        SCOPED_TRACE(table.toStdString());
        const double total = headerValue(table, u"total"_s),
                     due = headerValue(table, u"subtotal"_s);
        servis_auto(*m_db, u"BAHÇE"_s, table);
        EXPECT_NEAR(headerValue(table, u"total"_s), total, 1e-6);
        EXPECT_NEAR(headerValue(table, u"subtotal"_s), due, 1e-6);
        if (count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"_s, {{u"m"_s, table}})) {
            EXPECT_NEAR(total, lineSum(table), 1e-6);
        }
    }
};

// B1 (two guests) with a soup and two ayrans, sent; B2 (one guest) with a kebab, sent.
const QString kTwoTables = uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group SOĞUK İÇECEKLER
product Ayran
qty 2
add
send
prompt 4444 1
table B2
group IZGARALAR
dblproduct Kuzu Şiş
send
)"_s;

TEST_F(TransferScriptTest, MergeAndMoveADrinkBack)
{
    struct Case {
        const char* name;
        const char* script; // after the two tables
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {"B1 merged into B2", "table B1\nmasatransfer\ntable B2\ncheck\n", true,
         "table moved: B1 (BAHÇE), 2 lines, 273,00, merged"},
        {"B1 merged, one ayran back",
         "table B1\nmasatransfer\ntable B2\nuruntransfer Ayran\nkeypad 1\nprompt 3333\n"
         "table B1\ncheck\n",
         true, "from B2 (BAHÇE), 1 left"},
        {"B2's only line to B1: B2 is free",
         "table B2\nuruntransfer Kuzu Şiş\ntable B1\n", true,
         "from B2 (BAHÇE), source free"},
        {"too many refused by the keypad", "table B1\nuruntransfer Ayran\nkeypad 3\ntable B2\n",
         false, "Miktar Çok Fazla Girildi"},
        {"the keypad closed", "table B1\nuruntransfer Ayran\nkeypad cancel\ntable B2\n", true,
         "transfer not done"},
        {"no keypad entry queued", "table B1\nuruntransfer Ayran\ntable B2\n", false,
         "unanswered keypad"},
        {"the same table", "table B1\nmasatransfer\ntable B1\n", true, "transfer not done"},
        {"the mark shown by check", "table B1\nmasatransfer\ncheck\n", true,
         "\"edtsalon\":\"BAHÇE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const ScriptRun r = run(kTwoTables + QString::fromUtf8(c.script));
        EXPECT_EQ(r.rc == 0, c.ok) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.says)) ||
                    r.err.contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
        // Soup, ayrans and kebab are all still there, each once.
        EXPECT_NEAR(m_db->scalar(u"SELECT SUM(adet) FROM Q_master_detay"_s).toDouble(), 4, 1e-9);
        expectHeaderHoldsLines(u"B1"_s);
        expectHeaderHoldsLines(u"B2"_s);
    }
}

// One terminal adds ayrans to B1 (each added and sent at once) while another moves B1 into
// B2 and an ayran back, twenty rounds: no line lost or counted twice, every ayran printed
// once, nothing left waiting.
TEST_F(TransferScriptTest, MovingATableWhileAnotherTerminalAddsToIt)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    FakePrinter printer;
    m_db->exec(u"UPDATE Q_Admin_Details SET PRNT_PATH = :p WHERE hall_name = 'BAHÇE'"_s,
               {{u"p"_s, printer.output()}});
    m_db->exec(u"UPDATE q_admin_c SET abiyer = ''"_s); // no food copy: one ticket per line
    ASSERT_EQ(run(kTwoTables).rc, 0);
    const qint64 before = count(u"SELECT COUNT(*) FROM Q_master_detay"_s);

    constexpr int kRounds = 20;
    QString adder = u"onerror continue\nlogin 1111\nhall BAHÇE\ntable B1\n"_s;
    QString mover = u"onerror continue\nlogin 1111\nhall BAHÇE\n"_s;
    // The adder adds three times as often, so it keeps adding while the mover works.
    constexpr int kAdds = 3 * kRounds;
    for (int i = 0; i < kAdds; ++i)
        adder += u"favourite Ayran\n"_s;
    for (int i = 0; i < kRounds; ++i) {
        // Back to B1 when it stands free takes a waiter's code; an unused one waits for
        // the next time (each is the same code).
        mover += u"table B1\nmasatransfer\ntable B2\nsend\nuruntransfer 1\nprompt 3333\n"
                 "table B1\nsend\n"_s;
    }
    QProcess terminals[2];
    const QString* scripts[2] = {&adder, &mover};
    for (QProcess& p : terminals) {
        p.start(QStringLiteral(OSTRIMA_CTL),
                {u"session"_s, u"--site"_s, site(), u"--client"_s, u"T1"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    // The mover starts once the adder has B1 selected (selecting it while it stands free
    // would open it), then both run at once.
    QString outputs[2];
    terminals[0].write(scripts[0]->toUtf8());
    terminals[0].closeWriteChannel();
    const QDeadlineTimer selected(60000);
    while (!outputs[0].contains(u"check shown"_s) && !selected.hasExpired()
           && terminals[0].state() == QProcess::Running) {
        terminals[0].waitForReadyRead(50);
        outputs[0] += QString::fromUtf8(terminals[0].readAllStandardOutput());
    }
    ASSERT_TRUE(outputs[0].contains(u"check shown"_s)) << outputs[0].toStdString();
    terminals[1].write(scripts[1]->toUtf8());
    terminals[1].closeWriteChannel();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(terminals[i].waitForFinished(300000));
        outputs[i] += QString::fromUtf8(terminals[i].readAllStandardOutput());
    }
    for (QProcess& p : terminals) {
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        EXPECT_FALSE(errors.contains(u"deadlock"_s)) << errors.toStdString();
    }
    const int added = int(outputs[0].count(u"favourite: Ayran"_s));
    EXPECT_EQ(added, kAdds) << outputs[0].toStdString();
    EXPECT_GE(outputs[1].count(u"table moved:"_s), kRounds / 2) << outputs[1].toStdString();
    EXPECT_GE(outputs[1].count(u"item moved:"_s), kRounds / 2) << outputs[1].toStdString();

    // What the adder may have left waiting (moved away between its add and its send).
    ASSERT_EQ(run(u"login 1111\nhall BAHÇE\ntable B1\nsend\ntable B2\nsend\n"_s).rc, 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay"_s), before + kAdds);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_delete"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE yaz = :n"_s, {{u"n"_s, false}}),
              0);
    expectHeaderHoldsLines(u"B1"_s);
    expectHeaderHoldsLines(u"B2"_s);
    // Every ayran line was printed once: the two of the first order (one ticket line) and
    // one for each add, under the table its queue row was on when it was sent.
    const QString tickets = QString::fromLatin1(printer.received());
    EXPECT_EQ(tickets.count(u"Ayran"_s), 1 + kAdds) << tickets.toStdString();
}

} // namespace
