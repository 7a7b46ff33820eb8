/*
 * Exercises the Db connection's operation handling. Nested Transaction scopes join the outermost
 * one, and any scope left without commit dooms it. Writes sent through write() may be held until
 * the next statement or the COMMIT, but must store exactly what exec() stores and must fail the
 * whole operation if they fail. On PostgreSQL, a dropped connection is reopened for the next read
 * or operation, a write is not silently resent, and a commit whose answer is lost is looked up
 * afterwards. Reads queued by ReadAhead or ReadWithCommit travel with another request and are
 * dropped when a write or a transaction boundary could make them stale.
 */
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/row_writer.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class TransactionTest : public SiteDbTest {
protected:
    // Counts through the tested connection, so inside an open transaction it also sees that
    // transaction's uncommitted rows.
    int departments()
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department")).toInt();
    }
    void addDepartment(const QString& name)
    {
        insertRow(*m_db, QStringLiteral("Q_Department"), {{QStringLiteral("DEPARTMENT"), name}});
    }
};

// A statement failing part-way through an operation leaves nothing of the operation behind.
TEST_F(TransactionTest, FailureRollsBackTheWholeOperation)
{
    try {
        Transaction tx(*m_db);
        addDepartment(QStringLiteral("MUTFAK"));
        addDepartment(QStringLiteral("BAR"));
        // The unknown column makes this statement throw. The Transaction is then destroyed without
        // commit, so the commit below never runs.
        m_db->exec(QStringLiteral("INSERT INTO Q_Department (no_such_column) VALUES (1)"));
        tx.commit();
        FAIL() << "the failing statement did not throw";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    // Zero proves the rollback also removed the two inserts that had already succeeded before the
    // failing statement.
    EXPECT_EQ(departments(), 0);
    // The destructor must end the transaction, not leave the connection inside an aborted one;
    // otherwise the next operation below could not begin.
    EXPECT_FALSE(m_db->inTransaction());

    // The connection is usable afterwards and a good operation commits.
    Transaction tx(*m_db);
    addDepartment(QStringLiteral("MUTFAK"));
    tx.commit();
    EXPECT_EQ(departments(), 1);
}

TEST_F(TransactionTest, NestedFailureDoomsTheOuterOperation)
{
    Transaction outer(*m_db);
    addDepartment(QStringLiteral("MUTFAK"));
    {
        // A second Transaction on the same Db joins the outer one instead of opening its own.
        Transaction inner(*m_db);
        addDepartment(QStringLiteral("BAR"));
        // left without commit, as when an exception passes through
    }
    // The inner scope ended without commit, so the outer commit refuses and throws. Even MUTFAK,
    // written directly by the outer scope, is discarded.
    EXPECT_THROW(outer.commit(), DbError);
    EXPECT_EQ(departments(), 0);
}

TEST_F(TransactionTest, NestedCommitsJoinTheOuterOne)
{
    {
        Transaction outer(*m_db);
        {
            Transaction inner(*m_db);
            addDepartment(QStringLiteral("BAR"));
            // An inner commit only marks its part as finished; nothing is stored until the
            // outermost scope commits.
            inner.commit();
        }
        addDepartment(QStringLiteral("MUTFAK"));
        // destroyed without commit: everything goes
    }
    // Zero because the outer scope never committed, even though the inner one did.
    EXPECT_EQ(departments(), 0);
}

// Writes whose result nobody reads may wait for the operation's next statement or its
// COMMIT; what they store must be exactly what a statement run at once stores.
TEST_F(TransactionTest, HeldWritesStoreWhatDirectWritesStore)
{
    // The probe table has one column per value type a held write must bind the same way exec()
    // does: text, integer, double, boolean, date and timestamp. It also has a short varchar column
    // to tell null from empty text.
    m_db->execScript(QStringLiteral(
        "CREATE TABLE held_probe (k integer, t varchar(40), i integer, f double precision, "
        "b boolean, d date, ts timestamp, n varchar(10))"));
    const QString insert = QStringLiteral(
        "INSERT INTO held_probe (k, t, i, f, b, d, ts, n) VALUES (:k, :t, :i, :f, :b, :d, :ts, "
        ":n)");
    struct Case {
        const char* name;
        QVariant t, i, f, b, d, ts, n;
    };
    const QDateTime at(QDate(2026, 12, 13), QTime(1, 59, 30, 250));
    // The second case's text contains a quote, a colon-prefixed name, a cast operator and a
    // comment marker, so the held path must bind it as data. The third case gives the integer
    // column 2.5 and passes null strings.
    const Case cases[] = {
        {"plain", QStringLiteral("Ezogelin Çorbası"), 3, 120.0, true, QDate(2026, 12, 13), at,
         QVariant()},
        {"text that looks like SQL", QStringLiteral("it's :k ::int -- x"), 0, 0.1, false,
         QDate(2026, 1, 1), at.addDays(-400), QStringLiteral("")},
        {"fractions and big amounts", QString(), 2.5, 1e6 + 0.25, true, QVariant(), QVariant(),
         QString()},
        {"negative and tiny", QStringLiteral("İade"), -7, -1.5e-7, false, QDate(2000, 2, 29),
         at.addSecs(-3600), QStringLiteral("a")},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Params values = {{QStringLiteral("t"), c.t},  {QStringLiteral("i"), c.i},
                               {QStringLiteral("f"), c.f},  {QStringLiteral("b"), c.b},
                               {QStringLiteral("d"), c.d},  {QStringLiteral("ts"), c.ts},
                               {QStringLiteral("n"), c.n}};
        // Each case takes two fresh keys (1 and 2, then 3 and 4, and so on), so its direct row and
        // its held row can be read back separately.
        const int direct = ++k;
        const int held = ++k;
        {
            Transaction tx(*m_db);
            Params p = values;
            p.emplace_back(QStringLiteral("k"), direct);
            m_db->exec(insert, p);
            // The key was appended last, so only it changes. The held write binds exactly the same
            // values as the direct one.
            p.back().second = held;
            m_db->write(insert, p);
            // A read inside the operation sees the held write.
            EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM held_probe WHERE k = :k"),
                                   {{QStringLiteral("k"), held}})
                          .toInt(),
                      1);
            tx.commit();
        }
        // Renders the seven columns as text joined by '|', marking null as NULL, so a null and an
        // empty string do not compare equal.
        auto row = [&](int key) {
            Query q = m_db->exec(QStringLiteral("SELECT t, i, f, b, d, ts, n FROM held_probe "
                                                "WHERE k = :k"),
                                 {{QStringLiteral("k"), key}});
            EXPECT_TRUE(q.next());
            QStringList out;
            for (int col = 0; col < 7; ++col) {
                const QVariant v = q.value(col);
                out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            return out.join(QLatin1Char('|'));
        };
        // Comparing with the direct row rather than with literals pins down whatever each backend
        // stores for a statement run at once.
        EXPECT_EQ(row(held), row(direct));
    }
}

// A held write that fails fails its operation whole, at the latest at its COMMIT, and the
// connection carries on with the next operation.
TEST_F(TransactionTest, FailedHeldWriteRollsBackTheOperation)
{
    try {
        Transaction tx(*m_db);
        addDepartment(QStringLiteral("MUTFAK"));
        // Because the write may be held, its error can surface at the next addDepartment or only
        // at commit; either way the catch below must be reached.
        m_db->write(QStringLiteral("INSERT INTO Q_Department (no_such_column) VALUES (:v)"),
                    {{QStringLiteral("v"), 1}});
        addDepartment(QStringLiteral("BAR"));
        tx.commit();
        FAIL() << "the failing write did not fail its operation";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    // Neither MUTFAK nor BAR remains, although BAR was written after the failing write was queued.
    EXPECT_EQ(departments(), 0);
    EXPECT_FALSE(m_db->inTransaction());
    Transaction tx(*m_db);
    addDepartment(QStringLiteral("MUTFAK"));
    addDepartment(QStringLiteral("BAR"));
    tx.commit();
    EXPECT_EQ(departments(), 2);
}

} // namespace

namespace {

class ReconnectTest : public SiteDbTest {
protected:
    // What a server restart or a dropped link does to this terminal's connection.
    void dropConnection()
    {
        // pg_backend_pid names the server process serving this connection; terminating it cuts
        // exactly this terminal's link.
        const qint64 pid = m_db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        pgAdmin(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    }
};

// The terminal carries on after its connection broke: the next read connects again, the
// next operation begins on a new connection; a write is never repeated behind its back.
TEST_F(ReconnectTest, ConnectionIsMadeAgainAfterItBroke)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no connection to lose";
    dropConnection();
    // The read after the drop succeeds, so the connection was opened again without the caller
    // doing anything.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_SETUP")).toInt(), 1);

    dropConnection();
    {
        // The transaction after a drop begins on a new connection and commits normally.
        Transaction tx(*m_db);
        insertRow(*m_db, QStringLiteral("Q_Department"),
                  {{QStringLiteral("DEPARTMENT"), QStringLiteral("MUTFAK")}});
        tx.commit();
    }

    dropConnection();
    // A write outside an operation on a dropped connection throws. The count of 1 below shows that
    // BAR was not stored by a silent retry.
    EXPECT_THROW(insertRow(*m_db, QStringLiteral("Q_Department"),
                           {{QStringLiteral("DEPARTMENT"), QStringLiteral("BAR")}}),
                 DbError);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department")).toInt(), 1);
}

} // namespace

namespace {

// A connection that is not open never lets a statement pass silently: inside an operation the
// operation fails in words and is rolled back; the next statement outside one connects again.
TEST_F(ReconnectTest, StatementOnAClosedConnectionFailsInWords)
{
    {
        Transaction tx(*m_db);
        insertRow(*m_db, QStringLiteral("Q_Department"),
                  {{QStringLiteral("DEPARTMENT"), QStringLiteral("MUTFAK")}});
        // Closing the handle under Db, not through it, leaves Db to notice on its own that the
        // connection is gone.
        m_db->handle().close();
        try {
            m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department"));
            ADD_FAILURE() << "a statement on a closed connection passed";
        } catch (const DbError& e) {
            // The error must begin with the program's fixed message for a missing connection, not
            // with some generic driver text.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Veritabanı bağlantısı yok")))
                << qPrintable(e.text());
        }
        // The failed read already doomed the operation, so its commit throws as well.
        EXPECT_THROW(tx.commit(), DbError);
    }
    // Outside an operation this read connects again, and zero shows the MUTFAK insert was rolled
    // back.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department")).toInt(), 0);
}

} // namespace

namespace {

// The link breaks while an operation commits: the terminal finds out on a new connection
// whether the operation was stored and says so truthfully, instead of guessing.
TEST_F(ReconnectTest, OutcomeOfABrokenCommitIsLookedUp)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "a local file's commit is not lost with a link";
    struct Case {
        const char* name;
        bool breakAfterCommit; // the server committed, its answer was lost
        int departmentsAfter;
        const char* told;
    };
    const Case cases[] = {
        {"answer lost", true, 1, "işlem kaydedildi"},
        {"commit never arrived", false, 0, "işlem kaydedilmedi"},
    };
    // The link is gone before the operation's held writes and COMMIT are sent together.
    {
        SCOPED_TRACE("held writes and commit sent on a dead link");
        const qint64 pid = m_db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // The hook receives whether the commit has executed yet. Killing the link at the
        // not-yet-executed call means the held insert and the COMMIT are sent to a dead
        // connection.
        m_db->setCommitHook([&](Db&, bool executed) {
            if (!executed)
                pgAdmin(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
            return false;
        });
        QString told;
        try {
            Transaction tx(*m_db);
            insertRow(*m_db, QStringLiteral("Q_Department"),
                      {{QStringLiteral("DEPARTMENT"), QStringLiteral("MUTFAK")}});
            tx.commit();
            // A commit that returns normally reports its outcome through takeNotice, and one that
            // throws reports it in the error, so told is filled on either path.
            told = m_db->takeNotice();
        } catch (const DbError& e) {
            told = e.text();
        }
        // The hook is cleared before the checks so the counting reads below run without it.
        m_db->setCommitHook({});
        EXPECT_TRUE(told.contains(QStringLiteral("kaydedilmedi"))) << qPrintable(told);
        EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department")).toInt(), 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(QStringLiteral("DELETE FROM Q_Department"));
        m_db->setCommitHook([&](Db& db, bool executed) {
            // The hook acts only at the matching moment: after execution for "answer lost", before
            // it for "commit never arrived".
            if (executed != c.breakAfterCommit)
                return false;
            const qint64 pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            pgAdmin(QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
            // Each case empties the table first, so departmentsAfter counts only this case's
            // insert.
            return executed;
        });
        QString told;
        try {
            Transaction tx(*m_db);
            insertRow(*m_db, QStringLiteral("Q_Department"),
                      {{QStringLiteral("DEPARTMENT"), QStringLiteral("MUTFAK")}});
            tx.commit();
            told = m_db->takeNotice();
        } catch (const DbError& e) {
            told = e.text();
        }
        m_db->setCommitHook({});
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << qPrintable(told);
        EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Department")).toInt(),
                  c.departmentsAfter);
        // A second takeNotice is empty, so the outcome is reported once and not again with a later
        // operation.
        EXPECT_TRUE(m_db->takeNotice().isEmpty());
    }
}

} // namespace

namespace {

// Rows read through libpq's pipeline come back with the value types and values the Qt
// driver gives for the same statement: every reader was written against the driver's.
TEST_F(ReconnectTest, ReadsComeBackAsTheDriverGivesThem)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "the pipeline serves the server only";
    struct Case {
        const char* sql;
        QVariant param;
    };
    const Case cases[] = {
        {"SELECT CAST(:v AS integer)", 5},
        {"SELECT CAST(:v AS bigint)", qlonglong(9000000000LL)},
        {"SELECT CAST(:v AS smallint)", -3},
        {"SELECT CAST(:v AS numeric(18,4))", 12.5},
        {"SELECT CAST(:v AS double precision)", 0.1},
        {"SELECT CAST(:v AS real)", 2.25},
        {"SELECT CAST(:v AS boolean)", true},
        {"SELECT CAST(:v AS boolean)", false},
        {"SELECT CAST(:v AS varchar(20))", QStringLiteral("Çorba İ ı")},
        {"SELECT CAST(:v AS date)", QDate(2026, 12, 13)},
        {"SELECT CAST(:v AS time)", QStringLiteral("10:38:53")},
        {"SELECT CAST(:v AS time)", QStringLiteral("10:38:53.123456")},
        {"SELECT CAST(:v AS timestamp)", QStringLiteral("2026-12-13 10:38:53")},
        {"SELECT CAST(:v AS timestamp)", QStringLiteral("2026-12-13 10:38:53.5")},
        {"SELECT CAST(:v AS timestamp)", QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3))},
        {"SELECT CAST(:v AS timestamptz)", QStringLiteral("2026-12-13 10:38:53+03")},
        {"SELECT CAST(:v AS bytea)", QByteArray("a\0b\xff", 4)},
        {"SELECT :v", 7},
        {"SELECT COUNT(*) + :v FROM (VALUES (1), (2)) AS t (x)", 1},
        {"SELECT CAST(NULL AS integer) WHERE :v = 1", 1},
        {"SELECT CAST(NULL AS numeric) WHERE :v = 1", 1},
        {"SELECT CAST(NULL AS timestamp) WHERE :v = 1", 1},
        {"SELECT CAST(NULL AS varchar(5)) WHERE :v = 1", 1},
        {"SELECT CAST(NULL AS boolean) WHERE :v = 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        SCOPED_TRACE(c.param.toString().toStdString());
        // The raw handle gives the Qt driver's own result for the same statement, which serves as
        // the reference.
        QSqlQuery driver(m_db->handle());
        ASSERT_TRUE(driver.prepare(QString::fromUtf8(c.sql)));
        driver.bindValue(QStringLiteral(":v"), c.param);
        ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
        ASSERT_TRUE(driver.next());
        const QVariant expected = driver.value(0);
        const QSqlRecord expectedRecord = driver.record();
        // finish releases the driver's result before the same connection runs Db's query.
        driver.finish();

        Query q = m_db->exec(QString::fromUtf8(c.sql), {{QStringLiteral("v"), c.param}});
        ASSERT_TRUE(q.next());
        const QVariant got = q.value(0);
        // The type is checked on its own, so a value that equals the driver's only after
        // conversion still fails.
        EXPECT_EQ(got.typeId(), expected.typeId());
        EXPECT_EQ(got.isNull(), expected.isNull());
        EXPECT_EQ(got, expected) << got.toString().toStdString() << " / "
                                 << expected.toString().toStdString();
        // QDateTime equality compares instants only, so the time spec is checked separately.
        if (got.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(got.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
        }
        // Readers also look up columns by type and name, so the record's field metadata must match
        // as well.
        EXPECT_EQ(q.record().field(0).metaType(), expectedRecord.field(0).metaType());
        EXPECT_EQ(q.record().fieldName(0), expectedRecord.fieldName(0));
    }
}

} // namespace

namespace {

// Reads sent ahead save round trips and never answer with rows older than the connection's
// own last write: a write, a failed commit or a transaction's start makes the read go again.
TEST_F(TransactionTest, ReadsSentAheadNeverAnswerWithOlderRows)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no round trips to save";
    const QString names = QStringLiteral("SELECT DEPARTMENT FROM Q_Department ORDER BY DEPARTMENT");
    auto read = [&] {
        QStringList out;
        Query q = m_db->exec(names);
        while (q.next())
            out << q.text(QStringLiteral("DEPARTMENT"));
        return out;
    };
    addDepartment(QStringLiteral("BAR"));
    {
        SCOPED_TRACE("read ahead with another read");
        // The queued read is sent together with the next request, the count below, so read() is
        // answered with no request of its own: one request in all.
        const ReadAhead ahead(*m_db, {{names, {}}});
        m_db->resetStatementCount();
        EXPECT_EQ(departments(), 1);
        EXPECT_EQ(read(), QStringList{QStringLiteral("BAR")});
        EXPECT_EQ(m_db->requestCount(), 1);
    }
    {
        SCOPED_TRACE("a write between drops what was read ahead");
        const ReadAhead ahead(*m_db, {{names, {}}});
        EXPECT_EQ(departments(), 1);
        // This write drops the read sent ahead, so read() queries again and sees MUTFAK.
        addDepartment(QStringLiteral("MUTFAK"));
        EXPECT_EQ(read(), (QStringList{QStringLiteral("BAR"), QStringLiteral("MUTFAK")}));
    }
    {
        SCOPED_TRACE("nothing read before a transaction answers inside it");
        // This read was sent with the count before the transaction began. Inside it, after the
        // delete, it must not answer, or BAR would still appear.
        const ReadAhead ahead(*m_db, {{names, {}}});
        EXPECT_EQ(departments(), 2);
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM Q_Department WHERE DEPARTMENT = 'BAR'"));
        EXPECT_EQ(read(), QStringList{QStringLiteral("MUTFAK")});
        tx.commit();
    }
    {
        SCOPED_TRACE("read with the commit");
        // ReadWithCommit sends its read together with the COMMIT, so read() afterwards needs no
        // request of its own.
        const ReadWithCommit after(*m_db, names, {});
        Transaction tx(*m_db);
        addDepartment(QStringLiteral("KASA"));
        m_db->resetStatementCount();
        tx.commit();
        EXPECT_EQ(read(), (QStringList{QStringLiteral("KASA"), QStringLiteral("MUTFAK")}));
        EXPECT_EQ(m_db->requestCount(), 2); // BEGIN with the write, then COMMIT with the read
    }
    {
        SCOPED_TRACE("a read ahead that ends after the commit leaves the commit's read");
        // The inner read ahead ends after the commit, so the read sent with the commit still
        // answers read() with zero requests.
        const ReadWithCommit after(*m_db, names, {});
        {
            const ReadAhead ahead(*m_db, {{QStringLiteral("SELECT COUNT(*) FROM Q_Department"),
                                           {}}});
            Transaction tx(*m_db);
            m_db->exec(QStringLiteral("DELETE FROM Q_Department WHERE DEPARTMENT = 'KASA'"));
            tx.commit();
        }
        m_db->resetStatementCount();
        EXPECT_EQ(read(), QStringList{QStringLiteral("MUTFAK")});
        EXPECT_EQ(m_db->requestCount(), 0);
        // Puts KASA back so the next block starts with KASA and MUTFAK.
        addDepartment(QStringLiteral("KASA"));
    }
    {
        SCOPED_TRACE("a failed commit reads again");
        // After the failed commit the read runs again, and shows no DEPO.
        const ReadWithCommit after(*m_db, names, {});
        try {
            Transaction tx(*m_db);
            addDepartment(QStringLiteral("DEPO"));
            m_db->write(QStringLiteral("INSERT INTO Q_Department (no_such_column) VALUES (1)"));
            tx.commit();
            ADD_FAILURE() << "the failing write did not fail its operation";
        } catch (const DbError&) {
        }
        EXPECT_EQ(read(), (QStringList{QStringLiteral("KASA"), QStringLiteral("MUTFAK")}));
    }
    {
        SCOPED_TRACE("inside a transaction a read ahead goes with the next statement, after it");
        Transaction tx(*m_db);
        // Inside a transaction, the read ahead goes out with the next statement and runs after it,
        // so it already sees the delete.
        const ReadAhead ahead(*m_db, {{names, {}}});
        m_db->resetStatementCount();
        m_db->exec(QStringLiteral("DELETE FROM Q_Department WHERE DEPARTMENT = 'KASA'"));
        EXPECT_EQ(read(), QStringList{QStringLiteral("MUTFAK")});
        EXPECT_EQ(m_db->requestCount(), 1); // BEGIN, the delete and the read together
        m_db->write(QStringLiteral("INSERT INTO Q_Department (DEPARTMENT) VALUES ('BAR')"));
        EXPECT_EQ(read(), (QStringList{QStringLiteral("BAR"), QStringLiteral("MUTFAK")}));
        tx.commit();
    }
}

} // namespace
