#include <csignal>

#include <QProcess>

#include "order_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class AddCrashTest : public OrderTest {};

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
        ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        ASSERT_TRUE(worker.waitForFinished(20000));
    }

    const int lines = count(s("SELECT COUNT(*) FROM Q_master_detay"));
    EXPECT_GE(lines, 15);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), lines);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ekle'")), lines);
    // Every queue row has its line under the same number, and no number was used twice.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete q JOIN Q_master_detay d "
                      "ON d.sil = q.sil")),
              lines);
    EXPECT_EQ(count(s("SELECT COUNT(DISTINCT sil) FROM Q_master_detay")), lines);
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 15.0 * lines);
}

} // namespace
