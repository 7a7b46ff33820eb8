// The split-bill screen driven by object name: a line moved, the card chosen, "Hesap Al", the
// table's lines and the partial bill shown anew.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "settlement/closing_fixture.h"
#include "settlement/hesapbol_frm.h"
#include "settlement/split_bill.h"
#include "support/gui_support.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Uses ClosingTest unchanged.
class SplitScreenTest : public ClosingTest {};

// whenModal runs its steps while screen.run shows the screen. Selecting the kebab row and tapping
// "solaat" moves it, and "para" shows 380,00. After "btnHesapAl" the table grid keeps only the
// ayran row, the partial bill is empty, "para" reads 0,00, and one NAKIT cash row of 380 is booked
// under 700. Only the NAKIT and KART cards are offered.
TEST_F(SplitScreenTest, MoveAndPayOneLine)
{
    openTable(s("9"), {{"IZG001", "Adana Kebap", 1, 380}, {"ICK001", "Ayran", 2, 80}}, {}, 700);
    SplitBill model(terminal());
    ASSERT_TRUE(model.open());
    hesapbol_frm screen(m_ui);
    QStringList cards;
    QString para, paid;
    int tableRowsAfter = -1, billRowsAfter = -1;
    whenModal([&] {
        for (QPushButton* b : screen.findChildren<QPushButton*>())
            if (b->objectName().startsWith(s("kart_")))
                cards << b->text();
        auto* lines = screen.findChild<QTableWidget*>(s("dbgrdMasa"));
        lines->selectRow(0);
        tap(screen, s("solaat"));
        para = screen.findChild<QLineEdit*>(s("para"))->text();
        tap(screen, s("kart_NAKIT"));
        screenshot(screen, s("hesapbol_frm.png"));
        tap(screen, s("btnHesapAl"));
        tableRowsAfter = lines->rowCount();
        billRowsAfter = screen.findChild<QTableWidget*>(s("dbgrdBolum"))->rowCount();
        paid = screen.findChild<QLineEdit*>(s("para"))->text();
        tap(screen, s("btnKapat"));
    });
    screen.run(model);
    EXPECT_EQ(cards, (QStringList{s("NAKIT"), s("KART")}));
    EXPECT_EQ(para, s("380,00"));
    EXPECT_EQ(paid, s("0,00"));
    EXPECT_EQ(tableRowsAfter, 1);
    EXPECT_EQ(billRowsAfter, 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'NAKIT' AND "
                      "Alacak = 380 AND ADEGIS = 700")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 1);
}

} // namespace
