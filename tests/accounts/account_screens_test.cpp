// "Müşteri Seçimi" driven by object name: a card found by its name puts the table on the
// account and its discount lowers the amount due, "Cari Iptal" takes it off, a wristband card
// is refused and "&Kapat" changes nothing.
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "accounts/carisec_frm.h"
#include "service/service_fixture.h"
#include "support/gui_support.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class AccountScreensTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        addHall(s("SALON"), {{s("auto_cust_ind"), true}});
        addTable(s("SALON"), s("3"), 1, {{s("manindyuz"), 5.0}});
        insertRow(*m_db, s("Q_master_detay"),
                  {{s("hall_name"), s("SALON")}, {s("masa"), s("3")}, {s("ReceteAdi"), s("Kebap")},
                   {s("adet"), 1.0}, {s("total"), 200.0}});
        for (const auto& [no, name, discount] :
             {std::tuple{"C1", "İndirimli Firma", 10.0}, std::tuple{"W1", "Bileklikli", 0.0}})
            insertRow(*m_db, s("Q_Customer"),
                      {{s("HESNO"), s(no)}, {s("HESADI"), s(name)}, {s("Grup"), s("Firma")},
                       {s("auto_ind"), discount}, {s("ustlimit"), -1.0}});
        insertRow(*m_db, s("A_Pool"), {{s("C_ID"), s("W1")}});
        m_session.pos_ed = s("SALON");
        m_session.masano = s("3");
    }

    double due() { return header(s("SALON"), s("3"), s("subtotal")).toDouble(); }
};

TEST_F(AccountScreensTest, ChooseAndRemoveTheTablesAccount)
{
    const Terminal t = terminal();
    carisec_frm screen(t);
    whenModal([&] {
        screen.nameBox()->setText(s("İndir"));
        screenshot(screen, s("carisec_frm.png"));
        tap(screen, s("btnSec"));
    });
    EXPECT_TRUE(screen.runForTable());
    EXPECT_EQ(m_session.cari_ed, s("İndirimli Firma"));
    EXPECT_EQ(header(s("SALON"), s("3"), s("HESADI")).toString(), s("İndirimli Firma"));
    EXPECT_DOUBLE_EQ(due(), 200 - 20 - 5);

    whenModal([&] { tap(screen, s("btnCariIptal")); });
    EXPECT_TRUE(screen.runForTable());
    EXPECT_EQ(m_session.cari_ed, QString());
    EXPECT_DOUBLE_EQ(due(), 200 - 5); // the discount typed by hand stays

    whenModal([&] {
        screen.nameBox()->setText(s("Bilek"));
        tap(screen, s("btnSec"));
        EXPECT_TRUE(screen.isVisible()); // refused: the screen stays
        tap(screen, s("btnKapat"));
    });
    EXPECT_FALSE(screen.runForTable());
    ASSERT_FALSE(m_ui.told.isEmpty());
    EXPECT_EQ(m_ui.told.last(), s("Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"));
    EXPECT_EQ(header(s("SALON"), s("3"), s("HESADI")).toString(), QString());
}

} // namespace
