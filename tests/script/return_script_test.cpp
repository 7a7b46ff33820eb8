#include <QJsonArray>

#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

using ReturnScriptTest = DemoScriptTest;

// Table B1 of BAHÇE (which asks for a return code) with a soup and an ayran, sent.
const QString kOrdered = QStringLiteral(
    "login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\n"
    "product Ezogelin Çorbası\nadd\ngroup SOĞUK İÇECEKLER\ndblproduct Ayran\n");

// "iade" through the script refuses what the screen refuses and returns what it returns;
// the header equals its lines after each.
TEST_F(ReturnScriptTest, ReturnsAsTheScreenDoes)
{
    struct Case {
        const char* name;
        const char* script; // after the order
        bool ok;            // the run's exit code is 0
        const char* says;   // a line of the output
        int returns;        // returned lines waiting for the fiscal form
    };
    const Case cases[] = {
        {"a sent soup with a note", "send\nprompt 1111 1\ntext soğuk geldi\nanswer Hayır\n"
                                    "iade Ezogelin Çorbası\ncheck\n",
         true, "returned: Ezogelin Çorbası x 1", 1},
        {"a code without the return right", "send\nprompt 2222\niade 1\n", false,
         "prompt: Master Password -> refused", 0},
        {"an unsent line", "hold\nanswer 1\niade Ayran\ncheck\n", true, "not returned", 0},
        {"the whole table, cancelled",
         "send\nprompt 1111 1\ntext\nanswer Hayır\niade 1\nprompt 1111 1\ntext\n"
         "answer Hayır\nanswer Evet\niade 1\ncheck\n",
         true, "table cancelled", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const ScriptRun r = run(kOrdered + QString::fromUtf8(c.script));
        EXPECT_EQ(r.rc == 0, c.ok) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.says)) || r.err.contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
        // Once sent (and so recalculated) the header's total is the line sum; the adds
        // alone count the cover in it too.
        const double lines = m_db->scalar(QStringLiteral(
            "SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE masa = 'B1'")).toDouble();
        if (QString::fromUtf8(c.script).startsWith(QStringLiteral("send")))
            EXPECT_NEAR(m_db->scalar(QStringLiteral(
                        "SELECT total FROM Q_master_table WHERE Masa = 'B1'")).toDouble(),
                    lines, 1e-6);
        if (c.ok)
            EXPECT_EQ(lastCheck(r.out).value(QStringLiteral("returns")).toArray().size(),
                      c.returns);
    }
}

} // namespace
