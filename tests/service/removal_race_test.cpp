#include <csignal>

#include <QDeadlineTimer>
#include <QProcess>

#include "return_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class RemovalRaceTest : public ReturnTest {
protected:
    void start(QProcess& p, const char* mode)
    {
        p.setWorkingDirectory(m_database->siteDir());
        p.start(QString::fromUtf8(OSTRIMA_REMOVAL_WORKER),
                {m_database->siteDir(), QString::fromLatin1(mode)});
        ASSERT_TRUE(p.waitForStarted());
    }

    static QByteArray answer(QProcess& p)
    {
        const QDeadlineTimer deadline(30000);
        while (!p.canReadLine() && !deadline.hasExpired())
            p.waitForReadyRead(100);
        return p.readLine().trimmed();
    }

    static void stop(QProcess& p)
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(20000) && p.processId() > 0)
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(5000);
    }
};

// One terminal sends the table while another takes back the unsent line at the same moment:
// each round the line is either printed or removed, never both and never neither, and the
// header equals the lines in the end.
TEST_F(RemovalRaceTest, AQueuedLineIsPrintedOrRemovedNeverBoth)
{
    addLine(s("Pide"), s("101"), 20, 1);
    QProcess sender, remover;
    start(sender, "send");
    start(remover, "remove");
    constexpr int kRounds = 20;
    int printed = 0, removed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        addLine(s("Kebap"), s("100"), 15, 1, false);
        const qint64 id = m_db->scalar(s("SELECT MAX(QT_ID) FROM Q_master_delete")).toLongLong();
        const QByteArray key = QByteArray::number(id) + '\n';
        sender.write(key);
        remover.write(key);
        sender.waitForBytesWritten(1000);
        remover.waitForBytesWritten(1000);
        const QByteArray sent = answer(sender);
        const QByteArray took = answer(remover);
        ASSERT_FALSE(sent.isEmpty()) << sender.readAllStandardError().toStdString();
        ASSERT_FALSE(took.isEmpty()) << remover.readAllStandardError().toStdString();
        EXPECT_EQ((sent == "printed") + (took == "removed"), 1)
            << sent.toStdString() << " / " << took.toStdString();
        printed += sent == "printed";
        removed += took == "removed";
        // Nothing of the round waits any more.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
    }
    stop(sender);
    stop(remover);
    EXPECT_EQ(printed + removed, kRounds);
    // The printed lines are on the check, sent; the removed ones are gone with their audit row.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '100'")), printed);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '100' "
                             "AND yaz = :y"),
                           {{s("y"), true}})
                  .toInt(),
              printed);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Silme'")), removed);
    expectHeaderEqualsLines();
}

} // namespace
