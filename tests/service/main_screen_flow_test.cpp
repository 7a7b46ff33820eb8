/*
 * Runs the main screen model over the demo restaurant without a widget. Prompts go through a
 * handler that feeds each one its queued entries via AuthPrompt's rules, and screens go to a
 * RecordingNavigator that logs every call. The table-driven test resets every table and the
 * session before each case, applies the case's arrangement, then checks four things: the touch's
 * outcome, the exact list of navigator calls, the session's table and waiter, and that every
 * queued prompt and answer was used. SetUp builds the model last and only then hands it to the
 * navigator, because the new-table screen creates its table through the model.
 */
#include <deque>
#include <functional>

#include "auth/auth_prompt.h"
#include "data/master_code.h"
#include "demo/demo_restaurant.h"
#include "service/hall_map.h"
#include "service/main_screen.h"
#include "service/order_send.h"
#include "service_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Records what the model hands over to a screen. The new-table screen creates the table it
// is given, as the real one does; an empty code closes it.
class RecordingNavigator : public MainScreenNavigator {
public:
    // The session is held by reference, so openOrderScreen reports the table the model has put
    // into the session when it opens the screen, not the one at construction.
    explicit RecordingNavigator(const Session& session) : m_session(session) {}

    // One entry per navigator call, in order. The cases compare the whole list, so an extra or a
    // missing "refresh" fails a case as surely as a wrong screen does.
    QStringList calls;
    // The code the new-table screen hands back; an empty code means the screen was closed without
    // a table.
    QString newTableCode;
    // Set by SetUp once the MainScreen exists. openNewTableScreen dereferences it, so it must be
    // set before any flow can reach that screen.
    MainScreen* model = nullptr;

    void showCheck(const CheckView& view) override
    {
        // A view without a table logs "cleared"; otherwise it logs the line count, so the two
        // lines openTable adds log "check 2 lines".
        calls << (view.hasTable ? QStringLiteral("check %1 lines").arg(view.lines.size())
                                : QStringLiteral("cleared"));
    }
    void refresh() override { calls << QStringLiteral("refresh"); }
    void openOrderScreen() override
    {
        // The table number is trimmed before logging, so a padded masano still logs as "order 5".
        calls << QStringLiteral("order ") + m_session.masano.trimmed();
    }
    // Creates the table as the real screen does, so the model then finds it in the map and goes on
    // to the order screen with it.
    QString openNewTableScreen() override
    {
        calls << QStringLiteral("newtable");
        // Both an unset code and a refused creation return an empty code, so the model sees either
        // one exactly as a closed screen.
        if (newTableCode.isEmpty() || !model->tables().createAdHocTable(newTableCode))
            return {};
        return newTableCode;
    }
    // The sender is not touched; only the fact that the screen opened is logged.
    void openFireScreen(OrderSender&) override { calls << QStringLiteral("fire"); }

private:
    const Session& m_session;
};

// Turns each TableClick into the words the cases use, so a failing EXPECT_EQ prints the outcome by
// name; a value outside the listed ones yields an empty string.
QString outcome(TableClick c)
{
    switch (c) {
    case TableClick::Nothing: return QStringLiteral("nothing");
    case TableClick::NewTableRequested: return QStringLiteral("new table requested");
    case TableClick::TransferRequested: return QStringLiteral("transfer requested");
    case TableClick::Blocked: return QStringLiteral("blocked");
    case TableClick::ShowCheck: return QStringLiteral("show check");
    case TableClick::OpenOrderScreen: return QStringLiteral("order screen");
    case TableClick::Cancelled: return QStringLiteral("cancelled");
    case TableClick::NotAllowed: return QStringLiteral("not allowed");
    }
    return {};
}

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// The main screen's flows on the demo restaurant, without a widget: the prompts are the real
// prompt's rules typed key by key, the screens are a recording navigator.
class MainScreenFlowTest : public ServiceTest {
public: // the cases below reach the fixture through a reference
    // Order matters here: the demo data and session fields come first, then the prompt handler,
    // then the Terminal and MainScreen built from them, and the navigator's model pointer last.
    void SetUp() override
    {
        ServiceTest::SetUp();
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
        m_session.lblpcadi = s("T1");
        m_session.cash_ed = s("Ayşe");
        m_session.tarih = m_clock.today();
        // Each prompt takes the front list of entries and runs the real AuthPrompt over it in the
        // mode asked. A prompt with nothing queued fails the test and returns "0" rather than
        // blocking.
        m_ui.promptHandler = [this](int mode) {
            if (m_prompts.empty()) {
                ADD_FAILURE() << "unscripted prompt in mode " << mode;
                return s("0");
            }
            const QStringList entries = m_prompts.front();
            m_prompts.pop_front();
            // A new AuthPrompt is built per prompt, so no state carries from one prompt into the
            // next.
            AuthPrompt prompt(*m_db, m_session);
            return prompt.runScripted(static_cast<PromptMode>(mode), entries);
        };
        m_terminal = std::make_unique<Terminal>(terminal());
        m_model = std::make_unique<MainScreen>(*m_terminal, m_database->siteDir(), m_navigator);
        m_navigator.model = m_model.get();
    }

    // The text of the map cell of `code`; the dashed new-table cell for an empty code.
    QString cellText(const QString& code)
    {
        // The model clicks cells by their text, so this finds the text: an empty code picks the
        // dashed new-table cell, any other code picks the ordinary cell whose trimmed code
        // matches.
        for (const MapCell& c : m_model->map().cells) {
            if (code.isEmpty() ? c.newTableCell : (!c.newTableCell && c.code.trimmed() == code))
                return c.text;
        }
        // Records the miss and returns an empty text, which then reaches the click the case makes.
        ADD_FAILURE() << "no cell " << code.toStdString();
        return {};
    }

    // Lines on a table, as another terminal left them.
    void openTable(const QString& hall, const QString& masa)
    {
        // A waiter and an amount mark the table as occupied, and the two lines give the shown
        // check its "check 2 lines".
        m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', subtotal = 88, total = 88 "
                     "WHERE hall_name = :h AND Masa = :m"),
                   {{s("h"), hall}, {s("m"), masa}});
        addLine(hall, masa, s("Ayran"), 2);
        addLine(hall, masa, s("Kola"), 1);
    }

    using SiteDbTest::m_db;
    std::deque<QStringList> m_prompts; // entries typed per prompt; an empty list cancels
    // Built from the base fixture's session, which already exists when this member is initialised.
    RecordingNavigator m_navigator{m_session};
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<MainScreen> m_model;
};

TEST_F(MainScreenFlowTest, TouchesOnTheMapAndTheButtons)
{
    using Test = MainScreenFlowTest;
    // prompts and answers are consumed by the prompt handler and the fixture's interaction,
    // newTableCode feeds the recording screen, and masanoAfter and waiterAfter are compared with
    // the trimmed session table and the session waiter after the touch.
    struct Case {
        const char* name;
        const char* hall;
        const char* selected;                  // the table selected before the touch
        std::function<void(Test&)> arrange;    // what other terminals left
        std::function<QString(Test&)> touch;
        std::deque<QStringList> prompts;
        std::deque<int> answers;
        const char* newTableCode;
        QString outcome;
        QStringList calls;
        const char* masanoAfter;
        const char* waiterAfter;
    };
    // The code is captured now and looked up at touch time, when the map reflects the case's
    // arrangement.
    auto click = [](const char* code) {
        return [code](Test& t) {
            return outcome(t.m_model->gridClickCell(t.cellText(QString::fromUtf8(code))));
        };
    };
    const auto dblClick = [](Test& t) { return outcome(t.m_model->gridDblClickCell()); };
    const auto newTable = [](Test& t) { return outcome(t.m_model->newTable()); };
    const auto ekle = [](Test& t) { return yesNo(t.m_model->ekle()); };
    const auto fire = [](Test& t) { return yesNo(t.m_model->fire()); };
    const auto none = [](Test&) {};

    // In these cases, entry "3333" at a waiter prompt leaves waiter "Ali" and "4444" leaves
    // "Zeynep". A case lists one entry list per prompt it expects, and an empty list cancels that
    // prompt.
    const Case cases[] = {
        {"a free table asks its waiter and opens the order screen", "SALON", "", none,
         click("5"), {{s("3333")}}, {}, "", s("order screen"),
         {s("cleared"), s("order 5"), s("refresh")}, "5", "Ali"},
        {"a cancelled waiter prompt leaves no table", "SALON", "", none, click("5"), {{}}, {},
         "", s("cancelled"), {s("cleared"), s("refresh")}, "", ""},
        {"a wrong waiter code is refused until cancelled", "SALON", "", none, click("5"),
         {{s("9999")}}, {}, "", s("cancelled"), {s("cleared"), s("refresh")}, "", ""},
        {"the garden asks the guests too", "BAHÇE", "", none, click("B3"),
         {{s("3333"), s("4")}}, {}, "", s("order screen"),
         {s("cleared"), s("order B3"), s("refresh")}, "B3", "Ali"},
        {"a blocked table says so", "SALON", "",
         [](Test& t) {
             // Marking the table's waiter as BLOKE makes the click answer "blocked"; the case then
             // expects table 7 selected with no waiter.
             t.m_db->exec(s("UPDATE Q_master_table SET waiter = 'BLOKE' WHERE Masa = '7'"));
         },
         click("7"), {}, {100}, "", s("blocked"), {s("cleared"), s("refresh")}, "7", ""},
        {"a table with lines shows its check without a map rebuild", "SALON", "",
         [](Test& t) { t.openTable(s("SALON"), s("8")); }, click("8"), {}, {}, "",
         s("show check"), {s("cleared"), s("check 2 lines")}, "8", ""},
        {"the dashed cell creates a table", "TERAS", "", none, click(""), {{s("4444")}}, {},
         "K7", s("new table requested"),
         {s("cleared"), s("newtable"), s("order K7"), s("refresh")}, "K7", "Zeynep"},
        {"Yeni Masa opens the created table", "TERAS", "", none, newTable, {{s("4444")}}, {},
         "K8", s("order screen"), {s("newtable"), s("order K8"), s("refresh")}, "K8",
         "Zeynep"},
        {"Yeni Masa closed without a table", "TERAS", "", none, newTable, {}, {}, "",
         s("cancelled"), {s("newtable"), s("refresh")}, "", ""},
        {"Yeni Masa's waiter prompt cancelled", "TERAS", "", none, newTable, {{}}, {}, "K9",
         s("cancelled"), {s("newtable"), s("refresh")}, "", ""},
        {"Yeni Masa in a hall that creates no tables", "SALON", "", none, newTable, {}, {100},
         "K1", s("not allowed"), {s("refresh")}, "", ""},
        {"a double click asks the waiter where the hall wants it", "SALON", "5", none,
         dblClick, {{s("3333")}}, {}, "", s("order screen"), {s("order 5"), s("refresh")},
         "5", "Ali"},
        {"a double click on a printed check answered no", "SALON", "5",
         [](Test& t) {
             // Sets the printed-check flag on table 5, so the double click asks a question as well
             // as the waiter prompt; the one queued answer makes the outcome "cancelled".
             t.m_db->exec(s("UPDATE Q_master_table SET adisyaz = :p WHERE Masa = '5'"),
                          {{s("p"), true}});
         },
         dblClick, {{s("3333")}}, {101}, "", s("cancelled"), {s("refresh")}, "5", "Ali"},
        {"Ekle without a table does nothing", "SALON", "", none, ekle, {}, {}, "", s("no"),
         {}, "", ""},
        {"Ekle on a table asks the waiter and opens the order screen", "SALON", "8",
         [](Test& t) { t.openTable(s("SALON"), s("8")); }, ekle, {{s("3333")}}, {}, "",
         s("yes"), {s("order 8"), s("refresh")}, "8", "Ali"},
        {"Marş where the hall holds lines", "SALON", "5", none, fire, {}, {}, "", s("yes"),
         {s("fire"), s("refresh")}, "5", ""},
        {"no Marş where the hall holds none", "TERAS", "K1", none, fire, {}, {}, "", s("no"),
         {}, "K1", ""},
        {"no Marş without a table", "SALON", "", none, fire, {}, {}, "", s("no"), {}, "", ""},
    };
    // Cases share one database and session, so every case first empties all lines and frees every
    // table before applying its own arrangement.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("UPDATE Q_master_table SET waiter = '', adisyaz = :f, subtotal = 0, "
                     "total = 0"),
                   {{s("f"), false}});
        // A case with an empty selected table leaves masano empty, which is how "no table" is
        // expressed.
        m_session.pos_ed = s(c.hall);
        m_session.masano = s(c.selected);
        m_session.waiter.clear();
        c.arrange(*this);
        // Copied because the prompt handler pops entries from the front as prompts arrive.
        m_prompts = c.prompts;
        m_ui.answers = c.answers;
        m_navigator.calls.clear();
        m_navigator.newTableCode = s(c.newTableCode);

        EXPECT_EQ(c.touch(*this), c.outcome);
        EXPECT_EQ(m_navigator.calls, c.calls);
        EXPECT_EQ(m_session.masano.trimmed(), s(c.masanoAfter));
        EXPECT_EQ(m_session.waiter, s(c.waiterAfter));
        // These three checks catch a flow that asked fewer questions than queued, or told the user
        // something the case did not expect.
        EXPECT_TRUE(m_prompts.empty()) << "prompts left";
        EXPECT_TRUE(m_ui.answers.empty()) << "answers left";
        EXPECT_TRUE(m_ui.told.isEmpty()) << m_ui.told.join(u'|').toStdString();
    }
}

// What a free table's prompts write, and what a shown check leaves for the functions that
// read the session.
TEST_F(MainScreenFlowTest, CoverGuestsAndTheShownCheck)
{
    // The garden asks for the guests after the waiter, so two entries go to one prompt.
    m_session.pos_ed = s("BAHÇE");
    m_prompts = {{s("3333"), s("4")}};
    ASSERT_EQ(m_model->gridClickCell(cellText(s("B3"))), TableClick::OpenOrderScreen);
    // The expected figures are kuv_tut of 100 and pax of 4 on the B3 header, both written by the
    // click itself.
    EXPECT_EQ(header(s("BAHÇE"), s("B3"), s("kuv_tut")).toDouble(), 100.0);
    EXPECT_EQ(header(s("BAHÇE"), s("B3"), s("pax")).toDouble(), 4.0);

    m_session.pos_ed = s("SALON");
    openTable(s("SALON"), s("8"));
    // Gives the shown check a number and a name, so that the session fields copied from the check
    // hold something non-empty to compare.
    m_db->exec(s("UPDATE Q_master_table SET Adsno = 41, HESADI = 'Ahmet Bey' WHERE "
                 "hall_name = 'SALON' AND Masa = '8'"));
    ASSERT_EQ(m_model->gridClickCell(cellText(s("8"))), TableClick::ShowCheck);
    const CheckView shown = m_model->tableCheck();
    EXPECT_EQ(m_session.adi_ed, shown.field(s("adi_ed")));
    EXPECT_EQ(m_session.cari_ed, shown.field(s("cari_ed")));
    EXPECT_FALSE(m_session.adi_ed.isEmpty());

    // A click on a free table clears them.
    m_prompts = {{}};
    // The empty entry list cancels the waiter prompt; the check fields are expected to be cleared
    // even so.
    m_model->gridClickCell(cellText(s("5")));
    EXPECT_TRUE(m_session.adi_ed.isEmpty());
}

// "Kilit" takes only a cashier's code and cannot be cancelled; the hall list's choice; the
// third Enter's master code.
TEST_F(MainScreenFlowTest, LockHallAndMasterCode)
{
    // "4444" gave waiter Zeynep in the cases above. The lock consumes both entries and ends with
    // cashier Mehmet, and it logs only one refresh.
    m_prompts = {{s("4444"), s("2222")}};
    m_model->lock();
    EXPECT_EQ(m_session.cash_ed, s("Mehmet"));
    EXPECT_EQ(m_navigator.calls, QStringList{s("refresh")});

    m_session.masano = s("5");
    // Choosing a hall also clears the selected table, as the next check shows.
    EXPECT_TRUE(m_model->selectHall(s("TERAS")));
    EXPECT_EQ(m_session.pos_ed, s("TERAS"));
    EXPECT_TRUE(m_session.masano.isEmpty());

    // Only the third Enter in a row returns true.
    EXPECT_FALSE(m_model->enterPressed());
    EXPECT_FALSE(m_model->enterPressed());
    ASSERT_TRUE(m_model->enterPressed());
    setSiteMasterCode(*m_db, s("6021350842"));
    // The comparison is exact, so one trailing space is enough to refuse the code.
    m_prompts = {{s("6021350842 ")}}; // not the code
    m_model->askMasterCode();
    EXPECT_FALSE(m_model->masterCodeGiven());
    m_prompts = {{s("6021350842")}};
    m_model->askMasterCode();
    EXPECT_TRUE(m_model->masterCodeGiven());
    // Once the code has been given, further Enters never return true again.
    EXPECT_FALSE(m_model->enterPressed()); // never again
    EXPECT_TRUE(m_prompts.empty());
}

// The start of the day: the hall list, the layout and what a terminal without a settings
// row shows.
TEST_F(MainScreenFlowTest, SettingsDecideWhatShows)
{
    // Reads the terminal's settings row, which decides both the hall list and which buttons show.
    m_model->readSettings();
    EXPECT_EQ(m_model->halls(), (QStringList{s("BAHÇE"), s("OTEL"), s("SALON"), s("TERAS")}));
    EXPECT_TRUE(m_model->shows(s("btnYeniMasa")));
    EXPECT_FALSE(m_model->shows(s("btnSelf"))); // no "self" program in the site
    EXPECT_TRUE(m_model->shows(s("btnIade")));           // the terminal allows returns
    EXPECT_TRUE(m_model->shows(s("btnUrunTransfer")));   // the terminal allows transfers
    EXPECT_TRUE(m_model->shows(s("btnMasaTransfer")));
    EXPECT_TRUE(m_model->shows(s("btnUrunIkram")));      // the terminal gives lines on the house
    m_session.pos_ed = s("SALON");
    EXPECT_TRUE(m_model->map().problem.isEmpty());

    // Without a settings row for the terminal, new tables are not offered, but the lock button
    // still shows, and the map's problem text names the terminal T1.
    m_db->exec(s("DELETE FROM q_admin_c"));
    m_model->readSettings();
    EXPECT_FALSE(m_model->shows(s("btnYeniMasa")));
    EXPECT_TRUE(m_model->shows(s("btnKilit")));
    EXPECT_TRUE(m_model->map().problem.contains(s("T1")));
}

} // namespace
