#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "script/scripted_terminal.h"
#include "data/db.h"
#include "demo/demo_restaurant.h"
#include "printing/print_job.h"
#include "support/fake_printer.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// A soup, a double grill with two ticked features and a shared one from its features dialog,
// and a drink, on a garden table that asks for its waiter and guests (cover 25 a guest).
const char* kOrderScript = R"(# the garden table B1 for Ali, 2 guests
login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group IZGARALAR
features pick-shared Soğansız
product Adana Kebap
portion D
feature Acılı
feature "Ekstra Lavaş" 2
add
group SOĞUK İÇECEKLER
dblproduct Ayran
send
check
)";

struct ScriptRun {
    int rc = -1;
    QString out, err;
};

// Order tickets start with the hall line.
int tickets(const QByteArray& file) { return int(file.count("P.O.S.:")); }

QByteArray folded(const char* name) { return foldTurkish(s(name)).toLatin1(); }

class ScriptedTerminalTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        loadDemoRestaurant(*m_db, site(), s("T1"));
    }

    QString site() const { return m_database->siteDir(); }

    ScriptRun run(const QString& script, const QString& client = QStringLiteral("T1"))
    {
        ScriptRun r;
        QString in = script;
        QTextStream input(&in);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        ScriptedTerminal terminal(*m_db, site(), client, out, err, m_clock);
        r.rc = terminal.run(input);
        return r;
    }

    QByteArray printed(const QString& file) const
    {
        QFile f(QDir(site()).filePath(s("printers/") + file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The last line of JSON the script printed.
    static QJsonObject lastCheck(const QString& out)
    {
        const QStringList lines = out.split(u'\n');
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->startsWith(u'{'))
                return QJsonDocument::fromJson(it->toUtf8()).object();
        }
        return {};
    }

    FixedClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(19, 30, 0))};
};

TEST_F(ScriptedTerminalTest, TakesAnOrderAndSendsItToEachDepartmentOnce)
{
    const ScriptRun r = run(s(kOrderScript));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);

    const QByteArray kitchen = printed(s("mutfak.prn"));
    const QByteArray grill = printed(s("izgara.prn"));
    const QByteArray bar = printed(s("bar.prn"));
    EXPECT_EQ(tickets(kitchen), 1) << kitchen.constData();
    EXPECT_EQ(tickets(grill), 1) << grill.constData();
    EXPECT_EQ(tickets(bar), 1) << bar.constData();
    EXPECT_TRUE(kitchen.contains(folded("Ezogelin Çorbası")));
    EXPECT_FALSE(kitchen.contains(folded("Ayran")));
    EXPECT_TRUE(grill.contains(folded("Adana Kebap D")));
    // Feature texts print in pieces of 33 characters; these two fall into the first piece.
    for (const char* feature : {"Soğansız", "Acılı"})
        EXPECT_TRUE(grill.contains(folded(feature))) << feature;
    EXPECT_TRUE(bar.contains(folded("Ayran")));
    EXPECT_FALSE(bar.contains(folded("Adana")));

    const QJsonObject check = lastCheck(r.out);
    ASSERT_FALSE(check.isEmpty()) << qPrintable(r.out);
    const QJsonArray lines = check[u"lines"_s].toArray();
    QStringList names;
    double sum = 0;
    for (const QJsonValue& v : lines) {
        const QJsonObject line = v.toObject();
        names << line[u"ReceteAdi"_s].toString();
        sum += line[u"total"_s].toDouble();
        EXPECT_TRUE(line[u"yaz"_s].toBool()) << qPrintable(line[u"ReceteAdi"_s].toString());
    }
    EXPECT_TRUE(names.contains(s("Ezogelin Çorbası"))) << qPrintable(names.join(u'|'));
    EXPECT_TRUE(names.contains(s("Adana Kebap D"))) << qPrintable(names.join(u'|'));
    EXPECT_TRUE(names.contains(s("Ayran"))) << qPrintable(names.join(u'|'));
    EXPECT_FALSE(check[u"unsent"_s].toBool());
    EXPECT_TRUE(check[u"buttons"_s][u"btnAdisyon"_s].toBool());

    // After the send's recalculation `total` is the line sum and `subtotal` the amount due:
    // the cover for two guests counted once, no service or discount in the garden.
    const QJsonObject header = check[u"header"_s].toObject();
    EXPECT_DOUBLE_EQ(header[u"kuv_tut"_s].toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(header[u"total"_s].toDouble(), sum) << qPrintable(r.out);
    EXPECT_DOUBLE_EQ(header[u"subtotal"_s].toDouble(), sum + 50.0) << qPrintable(r.out);
}

// Feeds a script one line per read, calling `before(i)` just before line i is handed over.
class LineByLine : public QIODevice {
public:
    LineByLine(const QString& script, std::function<void(int)> before)
        : m_lines(script.split(u'\n', Qt::SkipEmptyParts)), m_before(std::move(before))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (m_pending.isEmpty()) {
            if (m_next >= m_lines.size())
                return -1;
            m_before(m_next);
            m_pending = (m_lines[m_next++] + u'\n').toUtf8();
        }
        const qint64 n = std::min<qint64>(max, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QStringList m_lines;
    std::function<void(int)> m_before;
    QByteArray m_pending;
    int m_next = 0;
};

// The server ends the terminal's session (restart, administrator) between commands: the next
// command connects again and does its work instead of showing the server's text.
TEST_F(ScriptedTerminalTest, CommandsCarryOnAfterTheServerEndedTheConnection)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no connection to lose";
    const QString script = s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\n"
                             "group ÇORBALAR\ndblproduct Ezogelin Çorbası\nsend\n");
    const QSet<int> broken{1, 3, 6}; // hall, table, send
    QList<qint64> ended;
    LineByLine device(script, [&](int line) {
        if (!broken.contains(line))
            return;
        const qint64 pid = m_db->scalar(s("SELECT pg_backend_pid()")).toLongLong();
        pgAdmin(s("SELECT pg_terminate_backend(%1)").arg(pid));
        ended.append(pid);
    });
    QTextStream input(&device);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    int rc = 0;
    {
        ScriptedTerminal terminal(*m_db, site(), s("T1"), outStream, errStream, m_clock);
        rc = terminal.run(input);
    }
    EXPECT_EQ(ended.size(), 3);
    EXPECT_EQ(rc, ScriptedTerminal::kOk) << qPrintable(out + err);
    EXPECT_FALSE(err.contains(u"FATAL"_s)) << qPrintable(err);
    EXPECT_TRUE(out.contains(u"sent: MUTFAK\n"_s)) << qPrintable(out);
    EXPECT_EQ(printed(s("mutfak.prn")).count(folded("Ezogelin Çorbası")), 1);
}

// A kitchen printer that cannot be written fails the send; its lines wait for the next send.
TEST_F(ScriptedTerminalTest, SendWithAFailingPrinterFailsAndKeepsItsLinesWaiting)
{
    const Params kitchen{{s("h"), s("BAHÇE")}, {s("d"), s("MUTFAK")}};
    const QString output = m_db->scalar(s("SELECT PRNT_PATH FROM Q_Admin_Details WHERE "
                                          "hall_name = :h AND DEPARTMENT = :d"),
                                        kitchen)
                               .toString();
    auto route = [&](const QString& path) {
        Params p = kitchen;
        p.emplace_back(s("p"), path);
        m_db->exec(s("UPDATE Q_Admin_Details SET PRNT_PATH = :p WHERE hall_name = :h AND "
                     "DEPARTMENT = :d"),
                   p);
    };
    route(s("printers")); // a directory: cannot be opened for writing
    const ScriptRun failed = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\n"
                                   "group ÇORBALAR\ndblproduct Ezogelin Çorbası\n"
                                   "group SOĞUK İÇECEKLER\ndblproduct Ayran\nsend\n"));
    EXPECT_EQ(failed.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(failed.err.startsWith(u"line 9: MUTFAK yazıcısına yazılamadı"_s))
        << qPrintable(failed.err);
    EXPECT_TRUE(failed.out.contains(u"tell: MUTFAK yazıcısına yazılamadı"_s))
        << qPrintable(failed.out);
    EXPECT_TRUE(printed(s("bar.prn")).contains(folded("Ayran")));
    EXPECT_TRUE(printed(s("mutfak.prn")).isEmpty());

    route(output);
    const ScriptRun again = run(s("login 1111\nhall BAHÇE\ntable B1\nsend\ncheck\n"));
    ASSERT_EQ(again.rc, ScriptedTerminal::kOk) << qPrintable(again.out + again.err);
    EXPECT_EQ(printed(s("mutfak.prn")).count(folded("Ezogelin Çorbası")), 1);
    EXPECT_TRUE(again.out.contains(u"sent: MUTFAK\n"_s)) << qPrintable(again.out);
    EXPECT_FALSE(lastCheck(again.out)[u"unsent"_s].toBool()) << qPrintable(again.out);
}

struct ErrorCase {
    const char* name;
    const char* script;
    int failedLine;
    const char* message;   // on stderr
    bool goesOn;           // the line after the failure ran
};

class ScriptErrorTest : public ScriptedTerminalTest,
                        public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrorTest, ReportsTheLineAndStopsUnlessToldToGoOn)
{
    const ErrorCase& c = GetParam();
    const ScriptRun r = run(s(c.script) + s("check\n"));
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.err.startsWith(u"line %1: "_s.arg(c.failedLine))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(s(c.message))) << qPrintable(r.err);
    EXPECT_EQ(r.out.contains(u"\"hasTable\""_s), c.goesOn) << qPrintable(r.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownProduct",
                  "login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\ngroup ÇORBALAR\n"
                  "product Kuzu Çorbası\nadd\n",
                  6, "no product tile \"Kuzu Çorbası\"", false},
        ErrorCase{"UnknownProductGoingOn",
                  "onerror continue\nlogin 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\n"
                  "group ÇORBALAR\nproduct Kuzu Çorbası\nhold\n",
                  7, "no product tile", true},
        ErrorCase{"WrongLoginCode", "login 4444\n", 1, "Kullanıcı Şifresi Hatalı", false},
        // Without a queued answer the free table's prompt is not typed into.
        ErrorCase{"UnansweredPrompt", "login 1111\nhall BAHÇE\ntable B3\n", 3,
                  "unanswered prompt", false},
        ErrorCase{"UnknownCommand", "onerror continue\nlogin 1111\nsell Ayran\n", 3,
                  "unknown command \"sell\"", true},
        // The row's screen decides where a command runs and whether it needs a cashier.
        ErrorCase{"NobodyLoggedIn", "table B1\n", 1, "table: nobody is logged in", false},
        ErrorCase{"OrderCommandOnTheMainScreen", "login 1111\ngroup ÇORBALAR\n", 2,
                  "group: the order screen is not open", false},
        ErrorCase{"MainCommandOnTheOrderScreen",
                  "onerror continue\nlogin 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\n"
                  "hall SALON\nhold\n",
                  6, "hall: the order screen is open", true},
        ErrorCase{"LoginOnTheOrderScreen",
                  "login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\nlogin 2222\n", 5,
                  "login: the order screen is open", false},
        // Argument errors carry the row's usage.
        ErrorCase{"MissingArgument", "login 1111\nhall\n", 2,
                  "hall needs an argument (usage: hall NAME)", false},
        ErrorCase{"ExtraArgument", "login 1111\ndbltable B1\n", 2,
                  "dbltable takes no argument (usage: dbltable)", false},
        ErrorCase{"WrongArgument", "onerror sometimes\n", 1,
                  "onerror takes continue or stop (usage: onerror continue|stop)", false},
        // A control character in an argument is refused before it reaches an operation.
        ErrorCase{"ControlCharacter", "login 1111\nhall BAH\x1b" "ÇE\n", 2,
                  "Komut satırı kontrol karakteri içeremez", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The script meets the rules of the screens: what a screen does not offer or refuses, the
// script refuses as a failed command; a refused code is never taken for a cancel.
struct RuleCase {
    const char* name;
    const char* script;
    int failedLine;      // 0 when the script succeeds
    const char* message; // on stderr when it fails
    const char* out;     // on stdout
    const char* notOut;  // never on stdout
};

class ScriptRuleTest : public ScriptedTerminalTest,
                       public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ScriptRuleTest, FollowsTheScreensRules)
{
    const RuleCase& c = GetParam();
    const ScriptRun r = run(s(c.script));
    if (c.failedLine == 0) {
        EXPECT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    } else {
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed) << qPrintable(r.out);
        EXPECT_TRUE(r.err.startsWith(u"line %1: "_s.arg(c.failedLine))) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(s(c.message))) << qPrintable(r.err);
    }
    EXPECT_TRUE(r.out.contains(s(c.out))) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(s(c.notOut))) << qPrintable(r.out);
}

// A terrace table with a soup held for firing; the terrace holds no lines for firing.
#define TERRACE_HELD "login 1111\nhall TERAS\nprompt 3333\nnewtable T1\ngroup ÇORBALAR\n" \
                     "product Ezogelin Çorbası\nmars\nsend\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRuleTest,
    ::testing::Values(
        // "Marş" is shown only in a hall that holds lines for firing (`ask_mrs`).
        RuleCase{"FireInAHallWithoutFiring", TERRACE_HELD "fire\n", 9,
                 "fire: the main screen has no \"Marş\" in the hall \"TERAS\"", "sent:",
                 "fired:"},
        RuleCase{"FireInAHallThatHoldsLines",
                 "login 1111\nhall SALON\nprompt 3333\ntable 5\ngroup ÇORBALAR\n"
                 "product Ezogelin Çorbası\nmars\nsend\nfire\n",
                 0, "", "fired: Ezogelin Çorbası", "tell:"},
        // The hall list leaves the takeaway hall out.
        RuleCase{"TakeawayHallIsNotInTheHallList", "login 1111\nhall PAKET\n", 2,
                 "no hall \"PAKET\" in the hall list", "logged in:", "hall: PAKET"},
        RuleCase{"HallOfTheListByKey", "login 1111\nhall bahçe\n", 0, "", "hall: BAHÇE",
                 "cancelled"},
        // A table code has at most five characters.
        RuleCase{"TableCodeOfSevenCharacters", "login 1111\nhall TERAS\nnewtable ABCDEFG\n", 3,
                 "the table \"ABCDEFG\" was not created", "ask: Masa Nosu Hatalı",
                 "order screen"},
        RuleCase{"TableCodeOfFiveCharacters",
                 "login 1111\nhall TERAS\nprompt 3333\nnewtable ABCDE\nhold\n", 0, "",
                 "Masa No:..ABCDE", "ask:"},
        // "Kilit" takes only a cashier's code and cannot be cancelled.
        RuleCase{"LockWithAWaitersCode", "login 1111\nlock 3333\n", 2,
                 "prompt \"Cashier\" refused the code typed", "prompt: Cashier -> refused",
                 "cashier:"},
        RuleCase{"LockCancelled", "login 1111\nprompt cancel\nlock\n", 3,
                 "prompt \"Cashier\" cannot be cancelled", "logged in:", "cashier:"},
        RuleCase{"LockWithACashiersCode", "login 1111\nlock 2222\n", 0, "", "cashier: Mehmet",
                 "refused"},
        // A refused waiter code with another entry queued is typed again, as a person would.
        RuleCase{"WaiterCodeRefused", "login 1111\nhall BAHÇE\nprompt 9999\ntable B5\n", 4,
                 "prompt \"Garson Kodu\" refused the code typed", "prompt: Garson Kodu -> refused",
                 "order screen"},
        RuleCase{"WaiterCodeRefusedThenRight",
                 "login 1111\nhall BAHÇE\nprompt 9999 3333 2\ntable B5\nhold\n", 0, "",
                 "order screen", "refused"},
        RuleCase{"GuestsRefused", "login 1111\nhall BAHÇE\nprompt 3333 0\ntable B5\n", 4,
                 "prompt \"Kuver\" refused \"0\"", "prompt: Garson Kodu -> refused",
                 "order screen"},
        RuleCase{"GuestsNotQueued", "login 1111\nhall BAHÇE\nprompt 3333\ntable B5\n", 4,
                 "prompt \"Garson Kodu\": no entry queued for \"Kuver\"", "hall: BAHÇE",
                 "order screen"},
        // The features list's quantity goes from 1 to 9 by taps.
        RuleCase{"FeatureQuantityBeyondTheTaps",
                 "login 1111\nhall SALON\nprompt 3333\ntable 5\ngroup IZGARALAR\n"
                 "product Adana Kebap\nfeature \"Ekstra Lavaş\" 12\n",
                 7, "the quantity is 1 to 9", "order screen", "added"},
        // Where the screen lets a prompt be closed, the script still cancels it.
        RuleCase{"WaiterPromptCancelled", "login 1111\nhall BAHÇE\nprompt cancel\ntable B5\n",
                 0, "", "prompt: Garson Kodu -> cancelled\ncancelled\n", "order screen"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef TERRACE_HELD

// The demo's floor terminal hides "Yeni Masa" and "Marş" (`mixedmod` off): the script cannot
// touch what that terminal's main screen does not show, while the cash desk can.
TEST_F(ScriptedTerminalTest, HiddenFunctionsAreRefusedOnTheTerminalThatHidesThem)
{
    const struct {
        const char* script;
        const char* hidden; // the control the floor terminal's screen does not show
    } cases[] = {
        {"login 1111\nhall TERAS\nprompt 3333\nnewtable T%1\nhold\n", "btnYeniMasa"},
        {"login 1111\nhall SALON\nprompt 3333\ntable %1\ngroup ÇORBALAR\n"
         "product Ezogelin Çorbası\nmars\nsend\nfire\n",
         "btnMars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden);
        // Each terminal works on a table of its own.
        const ScriptRun floor = run(s(c.script).arg(5), s("GARSON-1"));
        EXPECT_EQ(floor.rc, ScriptedTerminal::kFailed) << qPrintable(floor.out);
        EXPECT_TRUE(floor.err.contains(u"does not show %1"_s.arg(s(c.hidden))))
            << qPrintable(floor.err);
        const ScriptRun desk = run(s(c.script).arg(6), s("KASA-2"));
        EXPECT_EQ(desk.rc, ScriptedTerminal::kOk) << qPrintable(desk.out + desk.err);
    }
}

// Help needs nobody logged in and lists each command with its usage and screen.
TEST_F(ScriptedTerminalTest, HelpListsTheCommandsWithUsageAndScreen)
{
    const ScriptRun r = run(s("help\n"));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.err);
    QMap<QString, QString> rows;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        rows.insert(words.first(), line.simplified());
    }
    const std::pair<const char*, const char*> expected[] = {
        {"login", "login CODE start"},     {"hall", "hall NAME main"},
        {"fire", "fire [NAME] main"},      {"send", "send any"},
        {"portion", "portion T|D|1.5|A order"},
        {"prompt", "prompt CODE [CODE ...]|cancel none"},
        {"onerror", "onerror continue|stop none"}, {"help", "help none"}};
    for (const auto& [command, row] : expected)
        EXPECT_EQ(rows.value(s(command)), s(row)) << qPrintable(r.out);
}

TEST_F(ScriptedTerminalTest, UnansweredPromptWritesNothing)
{
    run(s("login 1111\nhall BAHÇE\ntable B3\n"));
    EXPECT_EQ(m_db->scalar(s("SELECT pax FROM Q_master_table WHERE hall_name = :h AND "
                             "Masa = :m"),
                           {{s("h"), s("BAHÇE")}, {s("m"), s("B3")}})
                  .toDouble(),
              0.0);
}

// The real program, fed from a here-document, on the site of the test database.
TEST_F(ScriptedTerminalTest, OstrimactlSessionRunsAScriptFromStandardInput)
{
    QProcess sh;
    sh.setProgram(s("/bin/sh"));
    sh.setArguments({s("-c"), s("\"$0\" session --site \"$1\" --client T1 <<'EOF'\n") +
                                  s(kOrderScript) + s("EOF\n"),
                     s(OSTRIMA_CTL), site()});
    sh.start();
    ASSERT_TRUE(sh.waitForFinished(120000));
    const QString out = QString::fromUtf8(sh.readAllStandardOutput());
    const QString err = QString::fromUtf8(sh.readAllStandardError());
    ASSERT_EQ(sh.exitCode(), 0) << qPrintable(out + err);
    EXPECT_TRUE(out.contains(u"prompt: "_s)) << qPrintable(out);
    EXPECT_EQ(tickets(printed(s("mutfak.prn"))), 1);
    EXPECT_EQ(tickets(printed(s("bar.prn"))), 1);
    const QJsonObject check = lastCheck(out);
    EXPECT_FALSE(check[u"unsent"_s].toBool()) << qPrintable(out);
    EXPECT_TRUE(check[u"buttons"_s][u"btnAdisyon"_s].toBool()) << qPrintable(out);
}

// Two terminals sending the same waiting table at once print each of its lines once. The
// garden's production printers are network printers here, so that every ticket either
// terminal prints is kept.
TEST_F(ScriptedTerminalTest, TwoTerminalsSendingOneTablePrintEachLineOnce)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    FakePrinter printer;
    m_db->exec(s("UPDATE Q_Admin_Details SET PRNT_PATH = :p WHERE hall_name = :h"),
               {{s("p"), printer.output()}, {s("h"), s("BAHÇE")}});
    const ScriptRun held = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B4\n"
                                 "group ÇORBALAR\ndblproduct Yayla Çorbası\ndblproduct Ezogelin "
                                 "Çorbası\ngroup SOĞUK İÇECEKLER\ndblproduct Kola\nhold\n"));
    ASSERT_EQ(held.rc, ScriptedTerminal::kOk) << qPrintable(held.out + held.err);

    QProcess terminals[2];
    for (QProcess& p : terminals) {
        p.start(s(OSTRIMA_CTL), {s("session"), s("--site"), site(), s("--client"), s("T1")});
        ASSERT_TRUE(p.waitForStarted());
    }
    for (QProcess& p : terminals) {
        p.write("login 1111\nhall BAHÇE\ntable B4\nsend\n");
        p.closeWriteChannel();
    }
    QString outputs;
    for (QProcess& p : terminals) {
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << qPrintable(out);
        outputs += out;
    }
    // Each ticket was confirmed by the printer before its terminal went on.
    const QByteArray tickets = printer.received();
    EXPECT_EQ(tickets.count(folded("Yayla Çorbası")), 1) << tickets.constData() << qPrintable(outputs);
    EXPECT_EQ(tickets.count(folded("Ezogelin Çorbası")), 1) << tickets.constData();
    EXPECT_EQ(tickets.count(folded("Kola")), 1) << tickets.constData();
}

} // namespace

// Every order-screen command says what it did in one line of its own.
TEST_F(ScriptedTerminalTest, OrderCommandsPrintTheirLine)
{
    const ScriptRun r = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\n"
                              "group IZGARALAR\nproduct adana kebap\nqty 2\nportion d\n"
                              "feature Acılı\nfeature \"Ekstra Lavaş\" 2\nadd\n"
                              "group SOĞUK İÇECEKLER\ndblproduct Ayran\nhold\n"));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    for (const char* expected :
         {"group: IZGARALAR", "product: Adana Kebap", "qty: 2", "portion: D",
          "feature: Acılı x1", "feature: Ekstra Lavaş x2", "group: SOĞUK İÇECEKLER",
          "dblproduct: Ayran", "added", "held"})
        EXPECT_TRUE(lines.contains(s(expected))) << expected << "\n" << qPrintable(r.out);
}

// Answers queued for an add that stopped ("Ürün Seçiniz ") are not kept for the next one.
TEST_F(ScriptedTerminalTest, StoppedAddDropsItsQueuedAnswers)
{
    const ScriptRun r = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\n"
                              "group IZGARALAR\nfeatures pick-shared Soğansız\nadd\n"
                              "product Adana Kebap\nadd\nhold\ncheck\n"));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"not added"_s)) << qPrintable(r.out);
    const QJsonArray lines = lastCheck(r.out)[u"lines"_s].toArray();
    ASSERT_FALSE(lines.isEmpty()) << qPrintable(r.out);
    for (const QJsonValue& v : lines)
        EXPECT_FALSE(v[u"ozellik"_s].toString().contains(s("Soğansız"))) << qPrintable(r.out);
}

// An over-long argument is refused at once, before anything of its line runs.
TEST_F(ScriptedTerminalTest, OverLongArgumentsAreRefusedAtOnce)
{
    struct Case {
        const char* name;
        QString line;
        const char* message;
        int failedLine = 6;
    };
    const QString megabyte(1 << 20, u'7');
    const Case cases[] = {
        {"code", u"code "_s + megabyte, "longer than 1000 characters"},
        {"prompt", u"prompt "_s + megabyte, "longer than 1000 characters"},
        {"waiter", u"waiter "_s + megabyte, "longer than 1000 characters"},
        {"promptEntry", u"prompt 3333 1234567890123456"_s, "at most 15 characters"},
        {"waiterCode", u"waiter 1234567890123456"_s, "at most 15 characters"},
        {"codeBox", u"prompt 3333 2\nekle\ncode "_s + QString(131, u'1'), "at most 130 characters",
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table stays selected on the main screen for `waiter`, whether it is still
        // free or not when the next case selects it.
        const ScriptRun r = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\nhold\n") +
                                c.line + u"\ncheck\n"_s);
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
        EXPECT_TRUE(r.err.startsWith(u"line %1: "_s.arg(c.failedLine)))
            << qPrintable(r.err.left(200));
        EXPECT_TRUE(r.err.contains(s(c.message))) << qPrintable(r.err.left(200));
        EXPECT_LT(r.err.size(), 300) << "the message repeats the argument";
    }
}
