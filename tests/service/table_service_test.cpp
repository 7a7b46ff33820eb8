/*
 * Tests how TableService answers clicks and double clicks on the hall map, creates ad hoc tables
 * and selects halls, all driven through a scripted interaction that supplies prompt results and
 * button answers and records what was asked. Each test builds halls, a terminal row and tables in
 * the fixture database. It then sets the session fields the service reads: hall, terminal,
 * transfer mark and selected table. Finally it checks the returned TableClick, the prompt modes
 * asked and the table header afterwards. The session starts in hall SALON on terminal T1, with a
 * user Ali whose code is 3333.
 */
#include "data/row_writer.h"
#include "service/hall_map.h"
#include "service/table_service.h"
#include "service_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class TableServiceTest : public ServiceTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the session fields are set, so the values set here are the
        // ones every test starts from.
        ServiceTest::SetUp();
        m_session.pos_ed = s("SALON");
        m_session.lblpcadi = s("T1");
        // Ali's code 3333 is what the scripted prompts give, so a fixed terminal code of "3333"
        // leaves Ali as the session's waiter.
        addUser(s("Ali"), s("3333"));
    }
    // The row is keyed by "T1", the session's terminal; an empty garsonkodu means the terminal has
    // no fixed waiter code.
    void addTerminal(const QString& garsonkodu)
    {
        insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("T1")}, {s("garsonkodu"), garsonkodu}});
    }
    TableService service() { return TableService(terminal()); }
    // Builds the hall map for the session's hall at the clock's current time and returns the text
    // of the cell whose code matches; an empty QString when no cell does. Clicks are given this
    // text, not the bare code.
    QString cellText(const QString& masa)
    {
        for (const MapCell& c : buildHallMap(*m_db, m_session.pos_ed, 6, m_clock.now()).cells) {
            if (c.code == masa)
                return c.text;
        }
        return {};
    }
};

// Every case gets its own table code ("1", "2", ...) so earlier cases' headers cannot be read by
// mistake. With guests asked, a prompt in mode 100 answered "4" gives pax 4 and kuv_tut 4 × 15 =
// 60. Answered "3333" (a waiter code) it gives pax 1 and kuv_tut 15. With a fixed code the prompt
// comes in mode 200, and "3" gives 45.
TEST_F(TableServiceTest, ClickOnATableInEveryState)
{
    struct Case {
        const char* name;
        bool kuversor;
        const char* fixedCode;   // terminal's `garsonkodu`
        const char* waiter;      // header's waiter; lines when not empty
        bool transfer;
        // Checked for exact equality, so an empty vector means no prompt may be shown at all.
        std::vector<int> modes;  // prompts expected
        const char* promptResult;
        TableClick result;
        // 0 and 0 where the click must leave the header untouched.
        double kuvTut, pax;      // header afterwards
    };
    const Case cases[] = {
        {"guests asked", true, "", "", false, {100}, "4", TableClick::OpenOrderScreen, 60, 4},
        {"no guests", false, "", "", false, {100}, "3333", TableClick::OpenOrderScreen, 15, 1},
        {"waiter cancelled", true, "", "", false, {100}, "0", TableClick::Cancelled, 0, 0},
        {"fixed code, guests", true, "3333", "", false, {200}, "3", TableClick::OpenOrderScreen,
         45, 3},
        {"fixed code, no guests", false, "3333", "", false, {}, "", TableClick::OpenOrderScreen,
         15, 1},
        {"open check", true, "", "Ali", false, {}, "", TableClick::ShowCheck, 0, 0},
        {"blocked", true, "", "BLOKE", false, {}, "", TableClick::Blocked, 0, 0},
        {"transfer", true, "", "", true, {}, "", TableClick::TransferRequested, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round so the next addHall and addTerminal do not sit beside the previous
        // case's settings.
        m_db->exec(s("DELETE FROM Q_Admin"));
        m_db->exec(s("DELETE FROM q_admin_c"));
        addHall(s("SALON"), {{s("kuversor"), c.kuversor}, {s("kuverfiyat"), 15.0}});
        addTerminal(s(c.fixedCode));
        const QString masa = QString::number(++n);
        addTable(s("SALON"), masa, n,
                 {{s("waiter"), s(c.waiter)}, {s("kuv_tut"), 0.0}, {s("pax"), 0.0}});
        // A non-empty waiter also gets a line, so the table holds an open check.
        if (*c.waiter)
            addLine(s("SALON"), masa, s("Çay"), 1);
        // A non-empty mark ("9") makes the click a transfer request instead of opening the table.
        m_session.edtmasa = c.transfer ? s("9") : s("");
        // Cleared so the fixed-code check below sees only what this click set.
        m_session.waiter.clear();
        // Fresh per case, so promptedModes and asked hold only this click's prompts and questions.
        m_ui = ScriptedInteraction();
        if (*c.promptResult)
            m_ui.promptResults.push_back(s(c.promptResult));
        // The blocked message is dismissed with button 100.
        if (c.result == TableClick::Blocked)
            m_ui.answers.push_back(100);

        EXPECT_EQ(service().gridClickCell(cellText(masa)), c.result);
        EXPECT_EQ(m_ui.promptedModes, c.modes);
        EXPECT_EQ(header(s("SALON"), masa, s("kuv_tut")).toDouble(), c.kuvTut);
        EXPECT_EQ(header(s("SALON"), masa, s("pax")).toDouble(), c.pax);
        if (c.result == TableClick::Blocked) {
            ASSERT_EQ(m_ui.asked.size(), 1u);
            EXPECT_EQ(m_ui.asked[0].instruction, s("Blokeli Masa"));
            EXPECT_EQ(m_ui.asked[0].expandedText, s("Blokeli Masa"));
        }
        if (*c.fixedCode) {
            EXPECT_EQ(m_session.waiter, s("Ali"));
        }
        // masano stays empty only on a cancelled click; every other outcome selects the table.
        EXPECT_EQ(m_session.masano.isEmpty(), c.result == TableClick::Cancelled);
    }
    m_session.edtmasa.clear();
    // With no transfer mark, a click on an empty cell asks for a new table.
    EXPECT_EQ(service().gridClickCell(QString()), TableClick::NewTableRequested);
}

// The cell of table "7" selects "7    "; the database still finds table 7 by that code.
TEST_F(TableServiceTest, AShortCodeKeepsItsBlanksAndIsStillFound)
{
    addHall(s("SALON"));
    addTerminal(s(""));
    addTable(s("SALON"), s("7"), 1);
    m_ui.promptResults = {s("3333")};
    EXPECT_EQ(service().gridClickCell(cellText(s("7"))), TableClick::OpenOrderScreen);
    // The selected code keeps the cell's padding to five characters.
    EXPECT_EQ(m_session.masano, s("7    "));
    EXPECT_EQ(header(s("SALON"), s("7"), s("pax")).toDouble(), 1.0);

    addLine(s("SALON"), s("7"), s("Çay"), 1);
    // Once the table has a line, the same cell shows its check instead.
    EXPECT_EQ(service().gridClickCell(cellText(s("7"))), TableClick::ShowCheck);
}

// The double click acts on the session's selected table, not on a cell.
TEST_F(TableServiceTest, DoubleClickAddsToTheSelectedTable)
{
    struct Case {
        const char* name;
        bool askWaiter;
        const char* waiter;
        bool printed;
        const char* prompt;
        int answer; // to the printed-check question
        TableClick result;
    };
    // A printed check asks Evet or Hayır: answer 100 goes on and 101 stops. With ask_waiter_pwd,
    // "3333" passes and "0" cancels. A blocked table is refused without the waiter prompt.
    const Case cases[] = {
        {"open", false, "Ali", false, nullptr, 0, TableClick::OpenOrderScreen},
        {"waiter asked", true, "Ali", false, "3333", 0, TableClick::OpenOrderScreen},
        {"waiter cancelled", true, "Ali", false, "0", 0, TableClick::Cancelled},
        {"printed, go on", false, "Ali", true, nullptr, 100, TableClick::OpenOrderScreen},
        {"printed, stop", false, "Ali", true, nullptr, 101, TableClick::Cancelled},
        {"blocked", true, "BLOKE", false, nullptr, 100, TableClick::Blocked},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(s("DELETE FROM Q_Admin"));
        addHall(s("SALON"), {{s("ask_waiter_pwd"), c.askWaiter}});
        const QString masa = QString::number(++n);
        addTable(s("SALON"), masa, n, {{s("waiter"), s(c.waiter)}, {s("adisyaz"), c.printed}});
        m_session.masano = masa;
        m_ui = ScriptedInteraction();
        if (c.prompt)
            m_ui.promptResults.push_back(s(c.prompt));
        if (c.answer)
            m_ui.answers.push_back(c.answer);
        EXPECT_EQ(service().gridDblClickCell(), c.result);
        // Every scripted answer and prompt must be used, so a case cannot pass by asking less than
        // expected.
        EXPECT_TRUE(m_ui.answers.empty() && m_ui.promptResults.empty());
        if (c.printed) {
            ASSERT_EQ(m_ui.asked.size(), 1u);
            EXPECT_EQ(m_ui.asked[0].buttons, QStringList({s("Evet"), s("Hayır")}));
        }
    }
    m_session.masano.clear();
    // With no selected table the double click does nothing.
    EXPECT_EQ(service().gridDblClickCell(), TableClick::Nothing);
}

TEST_F(TableServiceTest, AdHocTablesAreCreatedOnceAfterTheLastOne)
{
    addHall(s("SALON"), {{s("masaac"), true}});
    addHall(s("BAHÇE"));
    addHall(s("TERAS"), {{s("masaac"), true}});
    // The highest sira in SALON is 7, so the next ad hoc table gets 8.
    addTable(s("SALON"), s("12"), 3);
    addTable(s("SALON"), s("B4"), 7);
    auto tables = [&](const QString& hall) {
        return m_db->scalar(s("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h"),
                            {{s("h"), hall}}).toInt();
    };

    // Dismisses the "disabled" message; BAHÇE lacks masaac.
    m_ui.answers = {100};
    EXPECT_FALSE(service().canCreateTables(s("BAHÇE")));
    EXPECT_EQ(m_ui.asked.back().instruction, s("Masa Açma Sistemi Devre Dışı Bırakılmış"));
    EXPECT_TRUE(service().canCreateTables(s("SALON")));

    // Taken codes, spelled as the key rule still matches them, no code at all, and a code
    // longer than a table code.
    for (const char* code : {"12", "12 ", "b4", "", "0", "ABCDEF"}) {
        SCOPED_TRACE(code);
        m_ui.answers = {100};
        EXPECT_FALSE(service().createAdHocTable(s(code)));
        EXPECT_EQ(m_ui.asked.back().buttons, QStringList{s("Yeni Masa Nosu Gir")});
    }
    // asked accumulates: entry 0 is BAHÇE's refusal and entry 1 the first code tried, "12"; the
    // SALON check in between asks nothing.
    EXPECT_EQ(m_ui.asked[1].instruction, s("Masa Kodu Zaten Kullanılıyor"));
    EXPECT_EQ(tables(s("SALON")), 2);
    // A control character is refused in words (a NUL would break PostgreSQL's statement).
    for (const QString& code : {QString(s("1") + QChar(0)), s("1\x1b")}) {
        try {
            service().createAdHocTable(code);
            ADD_FAILURE() << "created";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().startsWith(s("Masa Kodu kontrol karakteri"))) << qPrintable(e.text());
        }
    }
    EXPECT_EQ(tables(s("SALON")), 2);

    EXPECT_TRUE(service().createAdHocTable(s("13")));
    EXPECT_EQ(header(s("SALON"), s("13"), s("sira")).toInt(), 8);
    EXPECT_EQ(header(s("SALON"), s("13"), s("subtotal")).toDouble(), 0.0);
    m_session.pos_ed = s("TERAS");
    // The same code is free in another hall; TERAS has no tables yet, so its sira is 1.
    EXPECT_TRUE(service().createAdHocTable(s("13")));
    EXPECT_EQ(header(s("TERAS"), s("13"), s("sira")).toInt(), 1);

    // The first call takes "0" and cancels; the second takes "3333" and opens. Both prompt in mode
    // 100.
    m_ui.promptResults = {s("0"), s("3333")};
    EXPECT_EQ(service().openNewTable(s("13")), TableClick::Cancelled);
    EXPECT_TRUE(m_session.masano.isEmpty());
    EXPECT_EQ(service().openNewTable(s("13")), TableClick::OpenOrderScreen);
    EXPECT_EQ(m_session.masano, s("13"));
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{100, 100}));

    // Four Q_adisyon rows are inserted with masa "5", "", "12" and "5".
    for (const char* masa : {"5", "", "12", "5"})
        insertRow(*m_db, s("Q_adisyon"), {{s("adisyon"), 1.0}, {s("masa"), s(masa)}});
    // The duplicate "5" and the empty code are dropped, and the list is in string order, so "12"
    // comes before "5".
    EXPECT_EQ(service().usedTableCodes(), QStringList({s("12"), s("5")}));
}

// VIP has password "77"; hall prompts use mode 998.
TEST_F(TableServiceTest, HallPasswordGuardsTheHall)
{
    addHall(s("SALON"));
    addHall(s("VIP"), {{s("hall_pwd"), s("77")}});
    m_session.masano = s("3");

    m_ui.promptResults = {s("0"), s("77")};
    EXPECT_FALSE(service().selectHall(s("VIP")));
    // A refused password leaves no hall selected, not the SALON chosen in SetUp.
    EXPECT_TRUE(m_session.pos_ed.isEmpty());
    EXPECT_TRUE(service().selectHall(s("VIP")));
    EXPECT_EQ(m_session.pos_ed, s("VIP"));
    EXPECT_TRUE(service().selectHall(s("SALON")));
    EXPECT_EQ(m_session.pos_ed, s("SALON"));
    EXPECT_TRUE(m_session.masano.isEmpty());
    // Only two prompts: SALON has no password and asks none.
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{998, 998}));
}

} // namespace
