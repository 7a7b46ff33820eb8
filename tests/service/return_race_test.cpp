#include <csignal>

#include <QDeadlineTimer>
#include <QProcess>

#include "return_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class ReturnRaceTest : public ReturnTest {
protected:
    void start(QProcess& p, const char* program)
    {
        p.setWorkingDirectory(m_database->siteDir());
        p.start(QString::fromUtf8(program), {m_database->siteDir()});
        ASSERT_TRUE(p.waitForStarted());
    }

    // The next answer line of a worker.
    static QByteArray answer(QProcess& p)
    {
        const QDeadlineTimer deadline(30000);
        while (!p.canReadLine() && !deadline.hasExpired())
            p.waitForReadyRead(100);
        return p.readLine().trimmed();
    }

    static void stop(QProcess& p)
    {
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(20000);
    }
};

// Two terminals return the same line at the same moment while a third adds lines to the
// table: each line is returned once, and the header equals the lines in the end.
TEST_F(ReturnRaceTest, SameLineReturnedOnceWhileAnotherTerminalAdds)
{
    addLine(s("Pide"), s("101"), 20, 1);
    QProcess a, b, adder;
    start(a, OSTRIMA_RETURN_WORKER);
    start(b, OSTRIMA_RETURN_WORKER);
    start(adder, OSTRIMA_ADD_WORKER);
    constexpr int kRounds = 20;
    int returned = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const qint64 id = addLine(s("Kebap"), s("100"), 15, 1);
        const QByteArray key = QByteArray::number(id) + '\n';
        a.write(key);
        b.write(key);
        a.waitForBytesWritten(1000);
        b.waitForBytesWritten(1000);
        const QByteArray fromA = answer(a);
        const QByteArray fromB = answer(b);
        ASSERT_FALSE(fromA.isEmpty()) << a.readAllStandardError().toStdString();
        ASSERT_FALSE(fromB.isEmpty()) << b.readAllStandardError().toStdString();
        EXPECT_EQ((fromA == "returned") + (fromB == "returned"), 1)
            << fromA.toStdString() << " / " << fromB.toStdString();
        returned += (fromA == "returned") + (fromB == "returned");
    }
    stop(adder);
    stop(a);
    stop(b);
    EXPECT_EQ(returned, kRounds);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay_MA")), kRounds);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Iade'")), kRounds);
    // Every line the adder wrote is on the check and in the header; the returned ones are not.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")),
              count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ekle'")) - kRounds);
    expectHeaderEqualsLines();
}

} // namespace
