#include <cmath>

#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

using WasteScriptTest = DemoScriptTest;

// Table B1 of BAHÇE with three soups added, waiting to be sent; the order screen stays open.
const QString kOrdered = QStringLiteral(
    "login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\n"
    "product Ezogelin Çorbası\nqty 3\nadd\n");

// The recent list's removal and "ZAYI" through the script refuse what the screen refuses and
// write what it writes; the header equals its lines once recalculated, and a table left
// without lines is free once the order screen is left.
TEST_F(WasteScriptTest, RemovalAndWasteAsTheScreenDoes)
{
    struct Case {
        const char* name;
        const char* script; // after the order
        bool ok;            // the run's exit code is 0
        const char* says;   // a line of the output or the errors
        double left;        // soups left on the check
        int wasteRows;
    };
    const Case cases[] = {
        {"the whole row", "recent\nremove 1\nhold\n", true, "removed", 0, 0},
        {"one of three", "prompt 1\nremovepart Ezogelin Çorbası\nhold\n", true, "removed", 2, 0},
        {"more than waits", "prompt 4\nremovepart 1\nhold\n", true, "not removed", 3, 0},
        {"no such row", "remove 2\n", false, "the recent list has no row 2", 3, 0},
        {"waste without a product", "zayi\nhold\n", true, "no waste booked", 3, 0},
        {"waste of two with an Admin code",
         "product Ezogelin Çorbası\nqty 2\nprompt 909090\nzayi\nhold\n", true, "waste booked", 3,
         1},
        {"waste with a cashier's code", "product Ezogelin Çorbası\nprompt 1111\nzayi\n", false,
         "refused", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const ScriptRun r = run(kOrdered + QString::fromUtf8(c.script));
        EXPECT_EQ(r.rc == 0, c.ok) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.says)) ||
                    r.err.contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
        EXPECT_DOUBLE_EQ(m_db->scalar(QStringLiteral(
                                          "SELECT COALESCE(SUM(adet), 0) FROM Q_master_detay "
                                          "WHERE masa = 'B1' AND ReceteAdi = 'Ezogelin Çorbası'"))
                             .toDouble(),
                         c.left);
        EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Items_zayi")).toInt(),
                  c.wasteRows);
        if (c.ok) {
            const double lines = m_db->scalar(QStringLiteral(
                "SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE masa = 'B1'"))
                                     .toDouble();
            const double total = m_db->scalar(QStringLiteral(
                "SELECT total FROM Q_master_table WHERE Masa = 'B1'")).toDouble();
            EXPECT_NEAR(total, lines, 1e-6);
            // Leaving the screen ("hold") frees the table its removals emptied, cover and all.
            const QString waiter = m_db->scalar(QStringLiteral(
                "SELECT waiter FROM Q_master_table WHERE Masa = 'B1'")).toString();
            const double cover = m_db->scalar(QStringLiteral(
                "SELECT kuv_tut FROM Q_master_table WHERE Masa = 'B1'")).toDouble();
            EXPECT_EQ(waiter.isEmpty(), c.left == 0) << waiter.toStdString();
            EXPECT_EQ(cover == 0, c.left == 0) << cover;
        }
    }
}

} // namespace
