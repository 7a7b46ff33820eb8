// The quick-close screen driven by object name: its cards, a touch that closes the table,
// and the checks before it opens.
#include <QApplication>
#include <QPushButton>

#include "settlement/closing_fixture.h"
#include "settlement/hizlihesap_frm.h"
#include "settlement/quick_close.h"
#include "support/gui_support.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class QuickCloseScreenTest : public ClosingTest {};

TEST_F(QuickCloseScreenTest, ACardClosesTheTable)
{
    openTable(s("9"), {{"IZG001", "Adana Kebap", 1, 190}}, {}, 700);
    QuickClose model(terminal());
    ASSERT_TRUE(model.mayOpenScreen());
    hizlihesap_frm screen(m_ui);
    QStringList cards;
    whenModal([&] {
        for (QPushButton* b : screen.findChildren<QPushButton*>())
            if (b->objectName().startsWith(s("kart_")))
                cards << b->text();
        screenshot(screen, s("hizlihesap_frm.png"));
        tap(screen, s("kart_KART"));
    });
    EXPECT_TRUE(screen.run(model));
    EXPECT_EQ(cards, (QStringList{s("NAKIT"), s("KART")}));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'KART' AND "
                      "Alacak = 190")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
}

TEST_F(QuickCloseScreenTest, NoTableOrNoCodeNoScreen)
{
    QuickClose model(terminal());
    m_session.masano.clear();
    EXPECT_FALSE(model.mayOpenScreen());
    EXPECT_EQ(model.refusal(), s("Masa Seçiniz !"));

    // "Tahsilatları Şifrele": the payment code is asked; cancelled, nothing opens.
    insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("T1")}, {s("sifreliodeme"), true}});
    openTable(s("9"), {{"IZG001", "Adana Kebap", 1, 190}}, {}, 700);
    m_ui.promptResults = {s("0")};
    EXPECT_FALSE(model.mayOpenScreen());
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{modeNumber(PromptMode::Payment)}));
    // The one-touch button asks the same code; given, it closes; a hall with `aqua` not.
    m_ui.promptResults = {s("1111")};
    m_db->exec(s("UPDATE Q_Admin SET aqua = :t"), {{s("t"), true}});
    EXPECT_FALSE(model.oneTouch(s("NAKIT")).has_value());
    m_db->exec(s("UPDATE Q_Admin SET aqua = :f"), {{s("f"), false}});
    m_ui.promptResults = {s("1111")};
    const std::optional<CloseResult> r = model.oneTouch(s("NAKIT"));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->closed);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 1);
}

} // namespace
