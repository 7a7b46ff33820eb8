/*
 * Tests the order screen's check panel and the check view read back from the database, for table 5
 * of hall SALON. Each test sets rows through the fixture, drives `CheckPanel` or
 * `showCheck`/`refreshCheck`, and then reads buttons, header values, queue and audit rows, and the
 * dialogs and prompts the fixture's interaction recorded. Scripted answers and prompt results are
 * listed in the order the panel calls are expected to ask for them.
 */
#include <QFileInfo>

#include "order_fixture.h"
#include "core/terminal.h"
#include "printing/print_job.h"
#include "service/check_panel_model.h"
#include "service/order_send.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class CheckPanelTest : public OrderTest {
protected:
    // Builds a new panel over the fixture terminal on every call, so each call sees the database
    // and session as they are at that moment.
    CheckPanel panel() { return CheckPanel(terminal()); }
};

TEST_F(CheckPanelTest, ButtonsFollowSendingAndPrinting)
{
    pick(s("Kebap"));
    ASSERT_TRUE(m_entry->add());
    struct Case {
        const char* state;
        bool gonder, adisyon, hesap;
    };
    const Case cases[] = {{"unsent line", true, false, false},
                          {"sent", false, true, false},
                          {"printed", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The cases build on each other: emptying the queue stands for the line having been sent,
        // and it stays empty into the "printed" case, which only adds the printed mark on top.
        if (s(c.state) == s("sent"))
            m_db->exec(s("DELETE FROM Q_master_delete"));
        if (s(c.state) == s("printed"))
            m_db->exec(s("UPDATE Q_master_table SET adisyaz = :t"), {{s("t"), true}});
        const CheckView shown = showCheck(*m_db, s("SALON"), s("5"));
        EXPECT_EQ(shown.buttons.btnGonder, c.gonder);
        EXPECT_EQ(shown.buttons.btnAdisyon, c.adisyon);
        // On show, splitting the check is offered exactly when the check button is. A refresh
        // leaves it unset (checked below).
        EXPECT_EQ(shown.buttons.btnHesapBolme, std::optional<bool>(c.adisyon));
        EXPECT_EQ(shown.buttons.btnHesap, c.hesap);
        EXPECT_EQ(shown.buttons.btnHizliHesap, c.hesap);
        const CheckView refreshed = refreshCheck(*m_db, s("SALON"), s("5"));
        EXPECT_EQ(refreshed.buttons.btnGonder, c.gonder);
        EXPECT_FALSE(refreshed.buttons.btnHesapBolme.has_value());
    }
    // After the loop the check is sent and printed. The single 15.00 line shows with a comma
    // decimal, and a view with no table number gives a total of "0".
    const CheckView v = refreshCheck(*m_db, s("SALON"), s("5"));
    ASSERT_EQ(v.lines.size(), 1);
    ASSERT_EQ(v.sums.size(), 1);
    EXPECT_EQ(v.field(s("garson")), s("Ali"));
    EXPECT_EQ(v.field(s("toplam_ed")), s("15,00"));
    EXPECT_EQ(refreshCheck(*m_db, s("SALON"), s("")).field(s("toplam_ed")), s("0"));
}

TEST_F(CheckPanelTest, FavouriteIsAddedWithTheCoverChargeAndSentAtOnce)
{
    // The cover of 20 plus the 15.00 Kebap line gives the subtotal of 35 expected below.
    m_db->exec(s("UPDATE Q_master_table SET kuv_tut = 20, waiter = 'Veli'"));
    m_db->exec(s("UPDATE Q_ITEMS SET ENHIT = :t"), {{s("t"), true}});
    // Routing MUTFAK to `mutfak.prn` lets the favourite be sent at once. The queue ends empty, and
    // the kitchen slip lands in that file under the site directory.
    insertRow(*m_db, s("Q_Admin_Details"), {{s("hall_name"), s("SALON")},
                                           {s("DEPARTMENT"), s("MUTFAK")},
                                           {s("PRNT_PATH"), s("mutfak.prn")}});
    const QList<Favourite> favourites = panel().favourites();
    ASSERT_EQ(favourites.size(), 1);
    const Printer printer(m_database->siteDir());
    OrderSender sender(Terminal{*m_db, m_session, m_ui, m_clock, printer});
    panel().favouriteAdd(favourites[0], sender);
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 35);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE garson = 'Veli' AND sebep = 'Ekle'")),
              1);
    EXPECT_GT(QFileInfo(m_database->siteDir() + s("/mutfak.prn")).size(), 0);
}

TEST_F(CheckPanelTest, WaiterChangeNeedsAWaitersCode)
{
    addUser(s("Veli"), s("77"));
    addUser(s("Kasa"), s("88"), s("Kasiyer"));
    // The three prompts answer a code nobody has, then the cashier's code, then Veli's. Only the
    // waiter's code changes the table's waiter, and every prompt uses mode 9993.
    m_ui.promptResults = {s("0"), s("88"), s("77")};
    EXPECT_FALSE(panel().garsonDegistir());
    EXPECT_FALSE(panel().garsonDegistir());
    EXPECT_TRUE(panel().garsonDegistir());
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{9993, 9993, 9993}));
    EXPECT_EQ(header(s("SALON"), s("5"), s("waiter")).toString(), s("Veli"));
}

TEST_F(CheckPanelTest, EkleAsksOnPrintedCheckAndForTheWaiter)
{
    m_db->exec(s("UPDATE Q_master_table SET adisyaz = :t"), {{s("t"), true}});
    m_db->exec(s("UPDATE Q_Admin SET ask_waiter_pwd = :t"), {{s("t"), true}});
    // Answer 101 declines the first printed-check question, so the first `ekle` stops there. The
    // second `ekle` accepts the question and fails on the waiter code "0". The third accepts it
    // and gives "77", so there are two 9992 prompts in all.
    m_ui.answers = {101, 100, 100};
    m_ui.promptResults = {s("0"), s("77")};
    EXPECT_FALSE(panel().ekle());
    EXPECT_FALSE(panel().ekle());
    EXPECT_TRUE(panel().ekle(s("Adana Kebap")));
    EXPECT_EQ(m_ui.asked.at(0).buttons, (QStringList{s("Evet"), s("Hayır")}));
    EXPECT_EQ(m_ui.asked.at(0).content, m_session.masano);
    // The question shows the table number, or the product name when one is passed.
    EXPECT_EQ(m_ui.asked.at(2).content, s("Adana Kebap"));
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{9992, 9992}));
}

} // namespace
