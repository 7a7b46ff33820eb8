#include "data/db.h"
#include "demo/demo_restaurant.h"
#include "settings/terminal_settings.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class SettingsReadTest : public SiteDbTest {};

TEST_F(SettingsReadTest, TerminalAndHallRowsAreReadFresh)
{
    EXPECT_FALSE(TerminalSettings::read(*m_db, QStringLiteral("T1")).found);
    loadDemoRestaurant(*m_db, m_database->siteDir(), QStringLiteral("T1"));
    const TerminalSettings t = TerminalSettings::read(*m_db, QStringLiteral("T1"));
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.dpos, QStringLiteral("SALON"));
    EXPECT_EQ(TerminalSettings::wholeCount(t.kolon), 6);
    EXPECT_FALSE(TerminalSettings::read(*m_db, QStringLiteral("T2")).found);
    EXPECT_TRUE(TerminalSettings::readFirstRow(*m_db).found);

    const HallSettings bahce = HallSettings::read(*m_db, QStringLiteral("bahçe"));
    EXPECT_TRUE(bahce.found);
    EXPECT_TRUE(bahce.kuversor);
    EXPECT_GT(bahce.kuverfiyat, 0);
    EXPECT_EQ(HallSettings::mapHalls(*m_db),
              (QStringList{QStringLiteral("BAHÇE"), QStringLiteral("OTEL"), QStringLiteral("SALON"),
                           QStringLiteral("TERAS")}));

    // A change made on another terminal shows at the next read.
    m_db->exec(QStringLiteral("UPDATE q_admin_c SET kolon = 0 WHERE clnum = 'T1'"));
    EXPECT_FALSE(TerminalSettings::wholeCount(TerminalSettings::read(*m_db, QStringLiteral("T1")).kolon));
}

// An operation reads a settings row once; the next operation reads it again, so a change
// made meanwhile on another terminal counts from then on. A change the operation makes itself
// counts at once.
TEST_F(SettingsReadTest, SettingsRowsAreReadOncePerOperation)
{
    const QString client = QStringLiteral("T1");
    const QString hall = QStringLiteral("SALON");
    loadDemoRestaurant(*m_db, m_database->siteDir(), client);
    std::unique_ptr<Db> other = m_database->open();
    auto columnsNow = [&] { return TerminalSettings::read(*m_db, client).kolon; };
    auto sureNow = [&] { return HallSettings::read(*m_db, hall).sure; };
    auto setColumns = [&](Db& db, int n) {
        db.exec(QStringLiteral("UPDATE q_admin_c SET kolon = :k WHERE clnum = :c"),
                {{QStringLiteral("k"), n}, {QStringLiteral("c"), client}});
    };
    auto setSure = [&](Db& db, int n) {
        db.exec(QStringLiteral("UPDATE Q_Admin SET sure = :s WHERE hall_name = :h"),
                {{QStringLiteral("s"), n}, {QStringLiteral("h"), hall}});
    };
    setColumns(*other, 6);
    setSure(*other, 30);
    {
        OperationScope operation(*m_db);
        m_db->resetStatementCount();
        EXPECT_EQ(columnsNow(), 6);
        EXPECT_EQ(sureNow(), 30);
        EXPECT_TRUE(TerminalSettings::readFirstRow(*m_db).found);
        const qint64 firstReads = m_db->statementCount();
        EXPECT_EQ(firstReads, 3);
        {
            OperationScope nested(*m_db); // a nested scope joins the operation
            EXPECT_EQ(columnsNow(), 6);
            EXPECT_EQ(sureNow(), 30);
            EXPECT_TRUE(TerminalSettings::readFirstRow(*m_db).found);
        }
        EXPECT_EQ(m_db->statementCount(), firstReads);

        // Another terminal's change waits for the next operation ...
        setColumns(*other, 8);
        setSure(*other, 45);
        EXPECT_EQ(columnsNow(), 6);
        EXPECT_EQ(sureNow(), 30);
        // ... the operation's own change counts at once, also one held for the commit.
        Transaction tx(*m_db);
        m_db->write(QStringLiteral("UPDATE q_admin_c SET kolon = :k WHERE clnum = :c"),
                    {{QStringLiteral("k"), 7}, {QStringLiteral("c"), client}});
        EXPECT_EQ(columnsNow(), 7);
        setSure(*m_db, 50);
        EXPECT_EQ(sureNow(), 50);
        tx.commit();
    }
    setColumns(*other, 9);
    {
        OperationScope operation(*m_db);
        EXPECT_EQ(columnsNow(), 9);
        EXPECT_EQ(sureNow(), 50);
    }
    // Outside an operation every read goes to the database.
    m_db->resetStatementCount();
    EXPECT_EQ(columnsNow(), 9);
    setColumns(*other, 5);
    EXPECT_EQ(columnsNow(), 5);
    EXPECT_EQ(m_db->statementCount(), 2);
}

} // namespace
