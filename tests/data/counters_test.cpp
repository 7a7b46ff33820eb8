#include <QProcess>
#include <QSet>

#include "data/counters.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class CountersTest : public SiteDbTest {};

TEST_F(CountersTest, NumbersFollowOneAnother)
{
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 2);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toInt(), 2);

    EXPECT_EQ(counters::reserveCheckNumber(*m_db), 1);
    EXPECT_EQ(counters::reserveCheckNumber(*m_db), 2);
    // The number-only row reserves the number.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 2 "
                                          "AND islem IS NULL"))
                  .toInt(),
              1);
}

TEST_F(CountersTest, NumberTakenInAFailedOperation)
{
    // SQLite takes the number inside the operation and a rollback gives it back. PostgreSQL
    // takes it apart from the operation, so that the operation does not hold the counter
    // until it commits: the number stays given (a gap), and is never given twice.
    const bool givenBack = testBackend() == Backend::SQLite;
    {
        Transaction tx(*m_db);
        EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
        EXPECT_EQ(counters::reserveCheckNumber(*m_db), 1);
    }
    EXPECT_EQ(counters::nextSilmeNo(*m_db), givenBack ? 1 : 2);
    EXPECT_EQ(counters::reserveCheckNumber(*m_db), givenBack ? 1 : 2);
    // The counter row shows the last number given either way.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toInt(),
              givenBack ? 1 : 2);
}

// While one terminal's operation is still open after taking a number, another terminal takes
// the next one at once instead of waiting for that operation to end.
TEST_F(CountersTest, AnOpenOperationDoesNotHoldTheCounter)
{
    if (testBackend() == Backend::SQLite)
        GTEST_SKIP() << "SQLite's write lock serialises the whole operation";
    Transaction holder(*m_db);
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
    EXPECT_EQ(counters::reserveCheckNumber(*m_db), 1);
    auto other = m_database->open();
    // A short wait stands for "would wait": the second terminal gives up instead of hanging.
    other->execScript(QStringLiteral("SET lock_timeout = '200ms'"));
    EXPECT_EQ(counters::nextSilmeNo(*other), 2);
    EXPECT_EQ(counters::reserveCheckNumber(*other), 2);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toInt(), 2);
}

// The line group number asked for as an operation begins comes with the operation's first
// request and is committed by itself: no round trip of its own, the row not held while the
// operation runs, never a number given twice. An operation that stops before taking it gives
// it back unless another terminal has taken one since (then it is a gap).
TEST_F(CountersTest, NumberRaisedWithTheOperationsFirstRequest)
{
    const bool onTheWay = testBackend() == Backend::PostgreSQL;
    auto other = m_database->open();
    if (onTheWay)
        other->execScript(QStringLiteral("SET lock_timeout = '200ms'"));
    const QString read = QStringLiteral("SELECT COUNT(*) FROM Q_master_detay");
    const qint64 counterRequests = onTheWay ? m_db->counterConnection().requestCount() : 0;
    {
        Transaction tx(*m_db);
        counters::raiseSilmeNoOnTheWay(*m_db);
        m_db->resetStatementCount();
        m_db->scalar(read);
        EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
        if (onTheWay) {
            EXPECT_EQ(m_db->requestCount(), 1); // the read's request carried the number
            EXPECT_EQ(m_db->counterConnection().requestCount(), counterRequests);
            EXPECT_EQ(counters::nextSilmeNo(*other), 2); // the row is not held
        }
        // Asked for once the transaction has reached the server: taken the usual way.
        counters::raiseSilmeNoOnTheWay(*m_db);
        EXPECT_EQ(counters::nextSilmeNo(*m_db), onTheWay ? 3 : 2);
        tx.commit();
    }
    const qint64 last = onTheWay ? 3 : 2;
    auto stopped = [&](bool anotherTakesOne) {
        {
            Transaction tx(*m_db);
            counters::raiseSilmeNoOnTheWay(*m_db);
            m_db->scalar(read);
            if (anotherTakesOne)
                counters::nextSilmeNo(*other);
        }
        counters::giveBackSilmeNo(*m_db);
    };
    stopped(false);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT SILME_NO FROM Q_SETUP")).toLongLong(), last);
    if (!onTheWay) // SQLite's write lock would keep the other terminal waiting
        return;
    stopped(true); // the number asked for stays a gap
    EXPECT_EQ(counters::nextSilmeNo(*m_db), last + 3);
}

// A counter connection the server dropped (a restart) is opened again by the next number.
TEST_F(CountersTest, DroppedCounterConnectionComesBack)
{
    if (testBackend() == Backend::SQLite)
        GTEST_SKIP() << "numbers are taken on the terminal's own connection";
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
    EXPECT_EQ(counters::reserveCheckNumber(*m_db), 1);
    for (int round = 2; round <= 3; ++round) {
        m_db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND "
                                  "pid <> pg_backend_pid()"));
        EXPECT_EQ(counters::nextSilmeNo(*m_db), round);
        EXPECT_EQ(counters::reserveCheckNumber(*m_db), round);
    }
}

// The counter row emptied by hand is made again, and numbering goes on from 1.
TEST_F(CountersTest, MissingCounterRowIsMadeAgain)
{
    m_db->exec(QStringLiteral("DELETE FROM Q_SETUP"));
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 1);
    EXPECT_EQ(counters::nextSilmeNo(*m_db), 2);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_SETUP")).toInt(), 1);
}

// Two terminals taking numbers at the same moment never get the same one.
TEST_F(CountersTest, TwoTerminalsNeverShareANumber)
{
    struct Run {
        const char* counter;
        int perTerminal;
    };
    for (const Run run : {Run{"silme", 1000}, Run{"check", 300}}) {
        SCOPED_TRACE(run.counter);
        QProcess a;
        QProcess b;
        const QStringList args = {QString::fromLatin1(run.counter),
                                  QString::number(run.perTerminal), m_database->siteDir()};
        a.start(QStringLiteral(OSTRIMA_COUNTER_WORKER), args);
        b.start(QStringLiteral(OSTRIMA_COUNTER_WORKER), args);
        ASSERT_TRUE(a.waitForFinished(600000));
        ASSERT_TRUE(b.waitForFinished(600000));
        ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        QSet<qint64> seen;
        int taken = 0;
        for (QProcess* p : {&a, &b}) {
            for (const auto& line : p->readAllStandardOutput().split('\n')) {
                if (line.isEmpty())
                    continue;
                seen.insert(line.toLongLong());
                ++taken;
            }
        }
        EXPECT_EQ(taken, 2 * run.perTerminal);
        EXPECT_EQ(seen.size(), 2 * run.perTerminal);
    }
}

// A terminal holding a table keeps a second writer of the same table (as keys compare it)
// waiting; a writer of another table goes ahead on PostgreSQL, while SQLite's write lock
// holds the whole database anyway.
TEST_F(CountersTest, TableLockHoldsThatTableOnly)
{
    const bool wholeDatabase = testBackend() == Backend::SQLite;
    struct Case {
        const char* hall;
        const char* table;
        bool waits;
    };
    const Case cases[] = {
        {"Salon", "12", true},
        {"SALON", "12 ", true},
        {"salon", " 12", true},
        {"Salon", "13", wholeDatabase},
        {"Bahçe", "12", wholeDatabase},
    };
    Transaction holder(*m_db);
    counters::serialiseTable(*m_db, counters::WriterLock::TableSend, QStringLiteral("Salon"),
                             QStringLiteral("12"));
    auto other = m_database->open();
    // A short wait stands for "would wait": the second writer gives up instead of hanging.
    other->execScript(wholeDatabase ? QStringLiteral("PRAGMA busy_timeout = 200")
                                    : QStringLiteral("SET lock_timeout = '200ms'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hall) + "/" + c.table);
        bool waited = false;
        try {
            Transaction tx(*other);
            counters::serialiseTable(*other, counters::WriterLock::TableSend,
                                     QString::fromUtf8(c.hall), QString::fromUtf8(c.table));
            tx.commit();
        } catch (const DbError&) {
            waited = true;
        }
        EXPECT_EQ(waited, c.waits);
    }
    // The lock is the table's for this kind of writer only.
    if (!wholeDatabase) {
        Transaction tx(*other);
        counters::serialiseTable(*other, counters::WriterLock::TableCreation,
                                 QStringLiteral("Salon"), QStringLiteral("12"));
        tx.commit();
    }
}

} // namespace
