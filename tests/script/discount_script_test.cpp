/*
 * Runs the demo site's scripted terminal on one table that already has an order, with discount,
 * service, cover, price and rounding commands added after it. Each case checks four things: the
 * exit code, a line in stdout or stderr, one value in the last check's adjustments, and whether
 * the header row still agrees with its detail lines. A second test switches off two settings of
 * client T1 in q_admin_c. It expects the commands tied to those settings to fail, while the guests
 * command still succeeds.
 */
#include <QJsonObject>

#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

using DiscountScriptTest = DemoScriptTest;

// Table B1 of BAHÇE (2 guests at 25, discounts asking a code, price changes asking a code)
// with a soup and an ayran, sent.
const QString kOrdered = QStringLiteral(
    "login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\n"
    "product Ezogelin Çorbası\nadd\ngroup SOĞUK İÇECEKLER\ndblproduct Ayran\nsend\n");

// The script's discount, service, cover and price commands refuse what the screen refuses
// and write what it writes; the header equals its lines after each.
TEST_F(DiscountScriptTest, AdjustmentsAsTheScreenMakesThem)
{
    // One scripted attempt. Its script is appended to kOrdered, so it runs in the same session
    // right after the order is sent.
    struct Case {
        const char* name;
        const char* script; // after the order
        bool ok;            // the run's exit code is 0
        const char* says;   // a line of the output (or of the errors)
        const char* column; // an adjustment of `check` ...
        double value;       // ... and its value
    };
    const Case cases[] = {
        {"10 % with a cashier's code", "prompt 1111\nindirim 10\ncheck\n", true,
         "discount: 10 %", "indpercent", 10},
        {"a code without the discount right", "prompt 4444\nindirim 10\n", false,
         "prompt: Master Password -> refused", nullptr, 0},
        {"100 % is refused by the keypad", "prompt 1111\nindirim 100\n", false,
         "Oran  100 ve 100 den Büyük Olamaz", nullptr, 0},
        {"closing the keypad keeps the discount",
         "prompt 1111\nindirim 10\nprompt 1111\nindirim close\ncheck\n", true, "not changed",
         "indpercent", 10},
        {"closing the code prompt keeps the discount",
         "prompt 1111\nindirim 10\nprompt cancel\nindirim 20\ncheck\n", true, "not changed",
         "indpercent", 10},
        {"0 removes the discount", "prompt 1111\nindtutar 5\nprompt 1111\nindirim 0\ncheck\n",
         true, "discount removed", "manindyuz", 0},
        {"an amount at the amount due is refused", "prompt 1111\nindtutar 100000\n", false,
         "Indirim Tutarı Hatalı", nullptr, 0},
        {"service without a code in this hall", "servis 10\ncheck\n", true, "service: 10 %",
         "servpercent", 10},
        {"service amount", "servistutar 15\ncheck\n", true, "service amount: 15", "manser",
         15},
        {"four guests at 25", "kisisayisi 4\ncheck\n", true, "guests: 4, cover 100", "kuv_tut",
         100},
        {"the guests prompt closed keeps the cover", "prompt cancel\nkisisayisi\ncheck\n", true,
         "not changed", "kuv_tut", 50},
        {"the table's cover price", "kisifiyati 10\ncheck\n", true, "cover price: 10, cover 20",
         "harici_kuv_tut", 10},
        {"a price change with its code", "prompt 1111 99\nfiyat Ayran\ncheck\n", true,
         "price: Ayran 99", nullptr, 0},
        {"yuvarla", "yuvarla on\n", true, "yuvarla: on", nullptr, 0},
    };
    // Each case starts from a fresh fixture, so a discount left by one case never shows up in the
    // next case's header check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown comes before SetUp because SetUp builds the database again. Without the reset,
        // cases like "0 removes the discount" would start with the earlier 10 % already on the
        // table.
        TearDown();
        SetUp();
        const ScriptRun r = run(kOrdered + QString::fromUtf8(c.script));
        // Only zero versus non-zero is compared. A refused case passes with any failing exit code.
        EXPECT_EQ(r.rc == 0, c.ok) << r.out.toStdString() << r.err.toStdString();
        // Refusal messages may go to stderr, so `says` is looked for in both streams.
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.says))
                    || r.err.contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
        // A null column skips the adjustment check, as in the price change and yuvarla cases.
        if (c.column) {
            const QJsonObject adj = lastCheck(r.out).value(QStringLiteral("adjustments")).toObject();
            // Worked case: after "indtutar 5" and then "indirim 0", manindyuz must read 0. Setting
            // a zero percentage also clears the amount discount.
            EXPECT_DOUBLE_EQ(adj.value(QString::fromUtf8(c.column)).toDouble(), c.value)
                << r.out.toStdString();
        }
        // The header equals its lines under the recalculation rule.
        Query h = m_db->exec(QStringLiteral(
            "SELECT total, subtotal, indpercent, manindyuz, manser, kuv_tut, servpercent, "
            "(SELECT SUM(d.total) FROM Q_master_detay d WHERE d.masa = 'B1') AS lines "
            "FROM Q_master_table WHERE Masa = 'B1'"));
        // ASSERT inside the loop ends the whole test, not just this case, if table B1 has no
        // header row.
        ASSERT_TRUE(h.next());
        const double total = h.number(QStringLiteral("total"));
        EXPECT_NEAR(total, h.number(QStringLiteral("lines")), 1e-6);
        // Worked example with total 100, indpercent 10, manindyuz 0, manser 0, kuv_tut 50 and
        // servpercent 0: 100 - 10 - 0 + 0 + 50 + 0 = 140 must equal subtotal.
        EXPECT_NEAR(h.number(QStringLiteral("subtotal")),
                    total - total / 100 * h.number(QStringLiteral("indpercent"))
                        - h.number(QStringLiteral("manindyuz")) + h.number(QStringLiteral("manser"))
                        + h.number(QStringLiteral("kuv_tut"))
                        + total / 100 * h.number(QStringLiteral("servpercent")),
                    1e-6);
    }
    // Each case resets the database, so only the last case ("yuvarla on") is left to check here.
    // Its setting must be stored as "1".
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT yuvarla FROM Q_SETUP")).toString(),
              QStringLiteral("1"));
}

// A terminal whose settings hide the discount and service buttons refuses the commands; the
// cover stays reachable through its field.
TEST_F(DiscountScriptTest, HiddenButtonsRefuseTheirCommands)
{
    ASSERT_EQ(run(kOrdered).rc, 0);
    // Both flags bind the one parameter f. Hiding these buttons only applies to client T1, the
    // terminal that `run` scripts.
    m_db->exec(QStringLiteral("UPDATE q_admin_c SET ind = :f, mixedmod = :f WHERE clnum = 'T1'"),
               {{QStringLiteral("f"), false}});
    const QString onB1 = QStringLiteral("login 1111\nhall BAHÇE\ntable B1\n");
    // Each command runs in its own session on the table the base order left open.
    for (const char* command : {"indirim 10", "indtutar 5", "servis 10", "servistutar 5",
                                "fiyat 1"}) {
        SCOPED_TRACE(command);
        const ScriptRun r = run(onB1 + QString::fromUtf8(command) + QStringLiteral("\n"));
        // Here the exit code must be exactly 1, not just non-zero.
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("does not show"))) << r.err.toStdString();
    }
    // The guests command is still reachable; 3 guests at 25 give a cover of 75.
    const ScriptRun r = run(onB1 + QStringLiteral("kisisayisi 3\n"));
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("guests: 3, cover 75"))) << r.out.toStdString();
}

} // namespace
