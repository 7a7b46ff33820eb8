#include <csignal>

#include <QDeadlineTimer>
#include <QProcess>

#include "order_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class AddCrashTest : public OrderTest {
protected:
    // Every line has its queue and audit rows under its own number, and the header holds the
    // amount of exactly the lines written.
    void expectWholeLines(int atLeast)
    {
        const int lines = count(s("SELECT COUNT(*) FROM Q_master_detay"));
        EXPECT_GE(lines, atLeast);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), lines);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ekle'")), lines);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete q JOIN Q_master_detay d "
                          "ON d.sil = q.sil")),
                  lines);
        EXPECT_EQ(count(s("SELECT COUNT(DISTINCT sil) FROM Q_master_detay")), lines);
        EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 15.0 * lines);
    }

    static void kill(QProcess& worker)
    {
        ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        ASSERT_TRUE(worker.waitForFinished(20000));
    }
};

// A terminal killed in the middle of an add leaves the whole line with its queue and audit
// rows, or nothing of it.
TEST_F(AddCrashTest, KilledTerminalLeavesWholeLinesOnly)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess worker;
        worker.start(QStringLiteral(OSTRIMA_ADD_WORKER), {m_database->siteDir()});
        ASSERT_TRUE(worker.waitForStarted());
        // Let it add a few lines, then kill it at some point of the next one.
        int added = 0;
        while (added < 5 + 7 * round && worker.waitForReadyRead(20000))
            added += worker.readAllStandardOutput().count('\n');
        ASSERT_GE(added, 5) << worker.readAllStandardError().toStdString();
        kill(worker);
    }
    expectWholeLines(15);
}

// Two terminals adding to one table at once: neither loses the other's amount.
TEST_F(AddCrashTest, TwoTerminalsAddingToOneTableLoseNothing)
{
    QProcess a;
    QProcess b;
    a.start(QStringLiteral(OSTRIMA_ADD_WORKER), {m_database->siteDir()});
    b.start(QStringLiteral(OSTRIMA_ADD_WORKER), {m_database->siteDir()});
    int addedA = 0;
    int addedB = 0;
    const QDeadlineTimer deadline(60000);
    while ((addedA < 30 || addedB < 30) && !deadline.hasExpired()) {
        // A process reads its output only while waited on: wait on both in turn.
        a.waitForReadyRead(50);
        b.waitForReadyRead(50);
        addedA += a.readAllStandardOutput().count('\n');
        addedB += b.readAllStandardOutput().count('\n');
    }
    kill(a);
    kill(b);
    ASSERT_GE(addedA, 30) << a.readAllStandardError().toStdString();
    ASSERT_GE(addedB, 30) << b.readAllStandardError().toStdString();
    expectWholeLines(60);
}

} // namespace
