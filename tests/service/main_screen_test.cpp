/*
 * Tests the service functions behind the main screen: dashboard figures, the window caption, staff
 * messages and the schema upgrade. Each runs on the service fixture's database, with tables, lines
 * and rows added by the fixture's helpers.
 */
#include "data/schema_upgrade.h"
#include "service/dashboard.h"
#include "service/main_caption.h"
#include "service/messages.h"
#include "service_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class MainScreenTest : public ServiceTest {};

TEST_F(MainScreenTest, DashboardFigures)
{
    // With no tables at all, every figure is zero and the read is not marked as failed.
    const Dashboard empty = readDashboard(*m_db);
    EXPECT_EQ(empty.occupancy, 0.0);
    EXPECT_TRUE(empty.bestSellers.empty());
    EXPECT_FALSE(empty.failed);

    addTable(s("SALON"), s("1"), 1, {{s("waiter"), s("Ali")}, {s("subtotal"), 100.0}});
    addTable(s("SALON"), s("2"), 2, {{s("waiter"), s("Ali")}, {s("subtotal"), 50.0}});
    addTable(s("SALON"), s("3"), 3);
    // B1 has an amount but a NULL waiter, so it counts towards the open amount and not towards
    // occupancy.
    addTable(s("BAHÇE"), s("B1"), 1, {{s("waiter"), QVariant()}, {s("subtotal"), 30.0}});
    for (const auto& [product, adet] : {std::pair{"Çay", 3.0}, {"Ayran", 4.0}, {"Kebap", 1.0},
                                        {"Çay", 2.0}, {"Su", 2.0}})
        addLine(s("SALON"), s("1"), s(product), adet);

    const Dashboard d = readDashboard(*m_db);
    // 100 + 50 + 30 gives 180, and the average divides it over the three tables with an amount:
    // 180 / 3 = 60.
    EXPECT_EQ(d.openAmount, 180.0);
    EXPECT_EQ(d.averageCheck, 60.0);
    EXPECT_EQ(d.occupancy, 50.0); // two of four tables have an amount and a waiter
    // Çay's two lines add up to 5. The list is cut at three, so Kebap with 1 is left out behind Su
    // with 2.
    ASSERT_EQ(d.bestSellers.size(), 3u);
    EXPECT_EQ(d.bestSellers[0].name, s("Çay"));
    EXPECT_EQ(d.bestSellers[0].quantity, 5.0);
    EXPECT_EQ(d.bestSellers[1].name, s("Ayran"));
    EXPECT_EQ(d.bestSellers[2].name, s("Su"));
    EXPECT_EQ(d.barCapacity, 11.0);
}

TEST_F(MainScreenTest, CaptionCountsTheOpenTablesOfTheCurrentHall)
{
    addTable(s("SALON"), s("1"), 1, {{s("waiter"), s("Ali")}, {s("subtotal"), 100.0}});
    // The hall is written "salon " with a trailing space, next to a negative amount, and the
    // caption's count is expected to be 2.
    addTable(s("salon "), s("2"), 2, {{s("waiter"), s("Ali")}, {s("subtotal"), -5.0}});
    addTable(s("SALON"), s("3"), 3);
    addTable(s("BAHÇE"), s("B1"), 1, {{s("waiter"), s("Ali")}, {s("subtotal"), 30.0}});
    m_session.pos_ed = s("SALON");
    m_session.cash_ed = s("Ayşe");
    EXPECT_EQ(mainCaption(*m_db, m_session, m_clock),
              s("ostrima POS  11 Aralık 2026 Cuma  14:05:09  Açık-Masa : 2   Cashier: Ayşe"));
}

TEST_F(MainScreenTest, MessagesAreShownOldestFirstAndDeletedOnce)
{
    // An empty mesaj table yields no message.
    EXPECT_FALSE(firstMessage(*m_db));
    for (const char* text : {"Mutfak <kapalı>", "Toplantı 17:00"})
        insertRow(*m_db, s("mesaj"), {{s("kime"), s("Herkes")}, {s("mesaj"), s(text)}});

    const std::optional<StaffMessage> first = firstMessage(*m_db);
    ASSERT_TRUE(first);
    // The text's angle brackets come out as entities, so message text cannot add markup to the
    // HTML.
    EXPECT_EQ(messageHtml(*first),
              s("<font size=\"24\"></font><font face=\"Tahoma\">   Mesaj:..  Herkes   "
                "Mutfak &lt;kapalı&gt;<b></b></font>"));
    // Two terminals delete the message they showed: the second one deletes nothing more.
    deleteMessage(*m_db, *first);
    // Deleting an already deleted message changes nothing and does not remove the next one.
    deleteMessage(*m_db, *first);
    EXPECT_EQ(firstMessage(*m_db)->mesaj, s("Toplantı 17:00"));
}

TEST_F(MainScreenTest, AnOlderDatabaseGetsTheMessageAndGameTables)
{
    // Dropping both tables and the version rows above 1 leaves the database looking like one at
    // schema version 1.
    m_db->execScript(s("DROP TABLE \"mesaj\""));
    m_db->execScript(s("DROP TABLE \"Q_oyun\""));
    m_db->exec(s("DELETE FROM Q_SCHEMA_VERSION WHERE version > 1"));

    // upgradeSchema is expected to return 1 here and leave the latest version installed.
    EXPECT_EQ(upgradeSchema(*m_db), 1);
    EXPECT_EQ(installedSchemaVersion(*m_db), latestSchemaVersion());
    EXPECT_FALSE(hasTimedGames(*m_db));
    // The recreated Q_oyun table accepts rows, and one game row is enough to make hasTimedGames
    // true.
    insertRow(*m_db, s("Q_oyun"), {{s("oyun"), s("Bilardo")}, {s("sure"), 60.0}});
    EXPECT_TRUE(hasTimedGames(*m_db));
    insertRow(*m_db, s("mesaj"), {{s("kime"), s("Ali")}, {s("mesaj"), s("Hoş geldin")}});
    EXPECT_EQ(firstMessage(*m_db)->kime, s("Ali"));
}

} // namespace
