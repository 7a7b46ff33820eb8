// The cash screens driven by object name on the demo restaurant: an expense from its tile
// and the keyboard (refused at 0 with nothing written), a collection entered on "Kasa Işlem"
// with its account row, and the list's expense page storing a row of the chosen desk.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "cashdesk/harcama_frm.h"
#include "cashdesk/kasagiris_frm.h"
#include "cashdesk/kasaislem_frm.h"
#include "demo/demo_restaurant.h"
#include "service/service_fixture.h"
#include "support/gui_support.h"
#include "ui/tile_grid.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Every test starts from the demo restaurant for terminal "T1", with "Ayşe" as the session's desk
// person, laid on top of the base service set-up.
class CashScreensTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
        m_session.cash_ed = s("Ayşe");
    }
    // Reads the single value of a query as a 64-bit count, used to check how many journal rows a
    // save left.
    qint64 count(const char* sql) { return m_db->scalar(s(sql)).toLongLong(); }
};

TEST_F(CashScreensTest, ExpenseFromTheTileAndTheKeyboard)
{
    harcama_frm screen(terminal());
    screen.prepare();
    auto* tiles = screen.findChild<TileGrid*>(s("tlMasrafYeri"));
    ASSERT_TRUE(tiles);
    // Finds the Market tile by its text rather than by position, so the order of the demo's
    // expense places does not matter; if there is no such tile, -1 stays and the assertion stops
    // the test.
    int market = -1;
    for (int i = 0; i < tiles->count(); ++i)
        if (tiles->tile(i)->text() == s("Market"))
            market = i;
    ASSERT_GE(market, 0);
    tiles->tile(market)->click();
    EXPECT_EQ(screen.findChild<QLineEdit*>(s("edtMasrafYeri"))->text(), s("Market"));

    auto* tutar = screen.findChild<QLineEdit*>(s("edtTutar"));
    // An amount of 0 must be refused with a message to the user, and `Q_kasa_detay` must stay
    // empty.
    tutar->setText(s("0"));
    tap(screen, s("btnKaydet"));
    ASSERT_FALSE(m_ui.told.isEmpty());
    EXPECT_EQ(m_ui.told.last(), s("Tutar Sıfır ve Boş Olamaz"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_kasa_detay"), 0);

    // The amount takes digits and one point only, key by key.
    tutar->clear();
    // The keys are "1", "2", "a", "5", ".", "5", "." and the field keeps only "125.5": the letter
    // and the second point are dropped.
    for (const QChar key : s("12a5.5.")) // one key at a time, as the keyboard types
        tutar->insert(QString(key));
    EXPECT_EQ(tutar->text(), s("125.5"));
    tap(screen, s("btnKaydet"));
    // The expense lands on the debit side (`Borc`), with the tile's place in `AADI` and the fixed
    // detail "POS ODEME".
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_kasa_detay WHERE CARIHESAP_ID = 1 AND "
                    "AADI = 'Market' AND Detay = 'POS ODEME' AND Borc = 125.5"),
              1);
    // A successful save empties the amount field and adds the new row to the screen's expense
    // grid.
    EXPECT_TRUE(tutar->text().isEmpty());
    EXPECT_EQ(screen.findChild<QTableWidget*>(s("grdMasraflar"))->rowCount(), 1);
    screenshot(screen, s("harcama_frm.png"));
}

TEST_F(CashScreensTest, CollectionOnTheEntryScreen)
{
    kasagiris_frm screen(terminal());
    screen.openNew();
    auto* kasa = screen.findChild<QComboBox*>(s("cmbKasa"));
    auto* cari = screen.findChild<QComboBox*>(s("cmbCari"));
    // Each account entry carries a string list whose first item is the name, so the account is
    // chosen by that name and not by its index.
    kasa->setCurrentIndex(kasa->findText(s("Ayşe")));
    for (int i = 0; i < cari->count(); ++i)
        if (cari->itemData(i).toStringList().value(0) == s("Selin Kaya"))
            cari->setCurrentIndex(i);
    screen.findChild<QLineEdit*>(s("edtTutar"))->setText(s("300"));
    tap(screen, s("btnKaydet"));
    // With neither collection nor payment chosen, the save is refused and nothing is written.
    EXPECT_EQ(m_ui.told.last(), s("Tahsilat yada Tediye Seçilmedi"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_kasa_detay"), 0);

    screen.findChild<QRadioButton*>(s("rbTahsilat"))->setChecked(true);
    tap(screen, s("btnKaydet"));
    // The account row's `CARIHESAP_ID` holds the cash row's key `KAYIT_NO`, and both sides carry
    // 300 as credit (`Alacak`).
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_kasa_detay k JOIN Q_Customer_details c ON "
                    "c.CARIHESAP_ID = k.KAYIT_NO WHERE k.Alacak = 300 AND c.Alacak = 300 AND "
                    "c.HESNO = 'C0005'"),
              1);
    // A new movement follows: the amount is "0" and no button is set.
    EXPECT_EQ(screen.findChild<QLineEdit*>(s("edtTutar"))->text(), s("0"));
    // A key of 0 shows the screen has moved on to a new, unsaved movement.
    EXPECT_EQ(screen.recordKey(), 0);
}

TEST_F(CashScreensTest, ListStoresAnExpenseOfTheChosenDesk)
{
    kasaislem_frm screen(terminal());
    screen.refresh();
    auto* kasalar = screen.findChild<QTableWidget*>(s("grdKasalar"));
    ASSERT_EQ(kasalar->rowCount(), 2);
    // The demo has two desks in no fixed order, so Mehmet's row is found by its text.
    int mehmet = kasalar->item(0, 0)->text() == s("Mehmet") ? 0 : 1;
    // Emitting the grid's signal directly stands for a click; the screen then takes the desk's
    // name as its window title.
    emit kasalar->cellClicked(mehmet, 0);
    EXPECT_EQ(screen.windowTitle(), s("Mehmet"));
    screen.findChild<QComboBox*>(s("cmbMasrafYeri"))->setCurrentText(s("Kira"));
    auto* odeme = screen.findChild<QComboBox*>(s("cmbMasrafOdeme"));
    odeme->setCurrentIndex(odeme->findText(s("NAKIT")));
    screen.findChild<QLineEdit*>(s("edtMasrafTutar"))->setText(s("5000"));
    tap(screen, s("btnMasrafKaydet"));
    // The row is stored under the chosen desk, Mehmet, rather than the session's "Ayşe", with
    // `CARIHESAP_ID` set to 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Q_kasa_detay WHERE HESADI = 'Mehmet' AND "
                    "CARIHESAP_ID = 0 AND AADI = 'Kira' AND Borc = 5000"),
              1);
    screenshot(screen, s("kasaislem_frm.png"));
}

} // namespace
