#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "auth/login_frm.h"
#include "core/session.h"
#include "auth/sifresor_frm.h"
#include "demo/demo_restaurant.h"
#include "service/anamenu_frm.h"
#include "service/ekle_frm.h"
#include "service/hall_map.h"
#include "service/yenimasa_frm.h"
#include "support/gui_support.h"
#include "support/test_database.h"
#include "service/hall_map_view.h"
#include "ui/style.h"
#include "app/terminal_screens.h"
#include "ui/widget_interaction.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// A cashier's day on the demo restaurant, through the real screens: log in, open a table in
// the garden (which asks the guests), create a table on the terrace, lock the terminal.
class TerminalFlowTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        applyTouchStyle(*qApp);
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
        m_session.lblpcadi = s("T1");
        m_screens = std::make_unique<TerminalScreens>(*m_db, m_session, m_ui, m_clock,
                                                      m_database->siteDir(), s("T1"));
    }
    void TearDown() override
    {
        m_screens.reset();
        SiteDbTest::TearDown();
    }

    // The prompt opened by the next operation gets these entries, each followed by OK.
    void answerPrompt(QStringList entries)
    {
        whenModal([this, entries] {
            sifresor_frm& prompt = m_screens->sifresor();
            for (const QString& entry : entries) {
                tap(prompt, s("btnSil"));
                typeOn(prompt, entry);
                if (prompt.isVisible())
                    tap(prompt, s("btnGiris"));
            }
        });
    }

    // The order screen opened by the next operation is left with "Beklet", nothing ordered.
    void leaveOrderScreen()
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            ekle_frm& screen = m_screens->ekle();
            if (QApplication::activeModalWidget() != &screen)
                return;
            timer->stop();
            timer->deleteLater();
            tap(screen, s("btn6"));
        });
        timer->start();
    }

    const MapCell* cell(const QString& code)
    {
        for (const MapCell& c : m_screens->anamenu().grid()->map().cells) {
            if (c.code.trimmed() == code)
                return &c;
        }
        return nullptr;
    }

    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(19, 30))};
    Session m_session;
    WidgetInteraction m_ui;
    std::unique_ptr<TerminalScreens> m_screens;
};

TEST_F(TerminalFlowTest, CashierLogsInOpensTablesAndLocks)
{
    login_frm& login = m_screens->login();
    login.show();
    typeOn(login, s("3333")); // a waiter's code does not log in
    tap(login, s("btnGiris"));
    EXPECT_TRUE(login.isVisible());
    typeOn(login, s("1111"));
    tap(login, s("btnGiris"));
    ASSERT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(m_session.cash_ed, s("Ayşe"));

    anamenu_frm& main = m_screens->anamenu();
    main.resize(1280, 800);
    main.show();
    main.FormShow();
    EXPECT_EQ(main.findChild<QLineEdit*>(s("pos_ed"))->text(), s("SALON"));
    EXPECT_EQ(main.findChild<QLineEdit*>(s("cash_ed"))->text(), s("Ayşe"));
    EXPECT_EQ(main.findChild<QListWidget*>(s("lstPos"))->count(), 4);
    ASSERT_NE(cell(s("24")), nullptr);
    EXPECT_TRUE(main.refreshTimer()->isActive());
    screenshot(main, s("main_salon.png"));

    // The garden asks the number of guests with the waiter's code: 4 guests at 25.
    main.lstPosClick(s("BAHÇE"));
    answerPrompt({s("3333"), s("4")});
    leaveOrderScreen();
    main.gridClickCell(cell(s("B3"))->text);
    EXPECT_EQ(m_session.masano.trimmed(), s("B3"));
    EXPECT_EQ(m_session.waiter, s("Ali"));
    EXPECT_EQ(m_db->scalar(s("SELECT kuv_tut FROM Q_master_table WHERE hall_name = 'BAHÇE' AND "
                             "Masa = 'B3'")).toDouble(),
              100.0);
    EXPECT_EQ(m_db->scalar(s("SELECT pax FROM Q_master_table WHERE hall_name = 'BAHÇE' AND Masa = "
                             "'B3'")).toDouble(),
              4.0);

    // A table created by name on the terrace.
    main.lstPosClick(s("TERAS"));
    whenModal([this] {
        yenimasa_frm& screen = m_screens->yenimasa();
        typeOn(screen, s("K7"));
        screenshot(screen, s("yenimasa.png"));
        answerPrompt({s("4444")});
        tap(screen, s("btnYeniMasaAc"));
    });
    leaveOrderScreen();
    main.btnYeniMasaClick();
    ASSERT_NE(cell(s("K7")), nullptr);
    EXPECT_EQ(m_session.masano.trimmed(), s("K7"));
    EXPECT_EQ(m_session.waiter, s("Zeynep"));
    screenshot(main, s("main_teras.png"));

    // The lock takes only a cashier's code and cannot be closed.
    whenModal([this] {
        sifresor_frm& prompt = m_screens->sifresor();
        tap(prompt, s("btnIptal"));
        EXPECT_TRUE(prompt.isVisible());
        typeOn(prompt, s("4444"));
        tap(prompt, s("btnGiris"));
        EXPECT_TRUE(prompt.isVisible());
        typeOn(prompt, s("2222"));
        tap(prompt, s("btnGiris"));
    });
    main.btnKilitClick();
    EXPECT_EQ(m_session.cash_ed, s("Mehmet"));
    EXPECT_EQ(main.findChild<QLineEdit*>(s("cash_ed"))->text(), s("Mehmet"));

    // A refresh tick: dashboard, caption, map.
    main.refreshTick();
    EXPECT_TRUE(main.windowTitle().contains(s("Cashier: Mehmet")));
    auto* panel = main.findChild<QTabWidget*>(s("pcAdisyon"));
    panel->setCurrentWidget(panel->findChild<QWidget*>(s("syonet")));
    screenshot(main, s("main_yonetim.png"));
}

// Another terminal's order shows on this terminal's map at its next refresh.
// "Adisyon" on a sent table prints its check on the hall's printer; the map shows it
// printed. With "Yazdırma" ticked the next table is only numbered and marked.
TEST_F(TerminalFlowTest, AdisyonPrintsTheSelectedTablesCheck)
{
    for (const char* masa : {"7", "8"}) {
        m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', total = 85, subtotal = 85 "
                     "WHERE hall_name = 'SALON' AND Masa = :m"),
                   {{s("m"), s(masa)}});
        m_db->exec(s("INSERT INTO Q_master_detay (hall_name, masa, ReceteAdi, adet, bfiyat, "
                     "total, yaz, sip_time) VALUES ('SALON', :m, 'Künefe', 1, 85, 85, :y, "
                     "'19:00:00')"),
                   {{s("m"), s(masa)}, {s("y"), true}});
    }
    m_session.cash_ed = s("Ayşe");
    m_session.pos_ed = s("SALON");
    m_session.tarih = m_clock.today();
    anamenu_frm& main = m_screens->anamenu();
    main.resize(1024, 768);
    main.show();
    main.FormShow();

    ASSERT_NE(cell(s("7")), nullptr);
    // A copy: the click rebuilds the map the cell belongs to.
    const QString seven = cell(s("7"))->text;
    main.gridClickCell(seven);
    tap(main, s("btnAdisyon"));
    QFile printer(QDir(m_database->siteDir()).filePath(s("printers/adisyon-salon.prn")));
    ASSERT_TRUE(printer.open(QIODevice::ReadOnly));
    const QByteArray check = printer.readAll();
    EXPECT_TRUE(check.contains("Adisyon: 1\r\n")) << check.constData();
    EXPECT_TRUE(check.contains("Kunefe")) << check.constData();
    EXPECT_EQ(cell(s("7"))->icon, TableIcon::Printed);
    EXPECT_EQ(main.findChild<QLineEdit*>(s("adi_ed"))->text(), s("1"));
    screenshot(main, s("main_adisyon.png"));

    main.findChild<QCheckBox*>(s("yazdirma"))->setChecked(true);
    ASSERT_NE(cell(s("8")), nullptr);
    const QString eight = cell(s("8"))->text;
    main.gridClickCell(eight);
    tap(main, s("btnAdisyon"));
    EXPECT_EQ(cell(s("8"))->icon, TableIcon::Printed);
    EXPECT_EQ(m_db->scalar(s("SELECT Adsno FROM Q_master_table WHERE hall_name = 'SALON' AND "
                             "Masa = '8'")).toDouble(),
              2.0);
}

// The one-touch button and the quick-close screen on the main screen: each closes a printed
// check in one touch (and a card), and the map shows the table free.
TEST_F(TerminalFlowTest, OneTouchAndQuickCloseFreeTheTable)
{
    for (const char* masa : {"7", "8"}) {
        m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', total = 85, subtotal = 85, "
                     "adisyaz = :y, Adsno = :n WHERE hall_name = 'SALON' AND Masa = :m"),
                   {{s("m"), s(masa)}, {s("y"), true}, {s("n"), s(masa).toDouble() + 40}});
        m_db->exec(s("INSERT INTO Q_master_detay (hall_name, masa, ReceteAdi, adet, bfiyat, "
                     "total, yaz, sip_time) VALUES ('SALON', :m, 'Künefe', 1, 85, 85, :y, "
                     "'19:00:00')"),
                   {{s("m"), s(masa)}, {s("y"), true}});
    }
    m_session.cash_ed = s("Ayşe");
    m_session.pos_ed = s("SALON");
    m_session.tarih = m_clock.today();
    anamenu_frm& main = m_screens->anamenu();
    main.resize(1024, 768);
    main.show();
    main.FormShow();

    auto* oneTouch = main.findChild<QPushButton*>(s("btn1"));
    ASSERT_NE(oneTouch, nullptr);
    EXPECT_EQ(oneTouch->text(), s("NAKIT"));
    main.gridClickCell(QString(cell(s("7"))->text));
    ASSERT_TRUE(oneTouch->isEnabled());
    tap(main, s("btn1"));
    EXPECT_EQ(cell(s("7"))->icon, TableIcon::None);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = 47 AND "
                             "Q_odemetipi = 'NAKIT' AND Alacak = 85")).toInt(),
              1);

    main.gridClickCell(QString(cell(s("8"))->text));
    whenModal([this] {
        QWidget* screen = QApplication::activeModalWidget();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->objectName(), s("hizlihesap_frm"));
        screenshot(*screen, s("hizlihesap.png"));
        tap(*screen, s("kart_KREDİ KARTI"));
    });
    tap(main, s("btnHizliHesap"));
    EXPECT_EQ(cell(s("8"))->icon, TableIcon::None);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = 48 AND "
                             "Q_odemetipi = 'KREDİ KARTI'")).toInt(),
              1);
    screenshot(main, s("main_after_close.png"));
}

TEST_F(TerminalFlowTest, SecondTerminalSeesATableTurnOccupied)
{
    Session other;
    other.pos_ed = s("SALON");
    auto otherDb = m_database->open();
    const auto before = buildHallMap(*otherDb, s("SALON"), 6, m_clock.now());
    // What the first order line does to the header.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', subtotal = 180, total = 180 WHERE "
                 "hall_name = 'SALON' AND Masa = '5'"));
    const auto after = buildHallMap(*otherDb, s("SALON"), 6, m_clock.now());
    auto occupied = [](const HallMap& map) {
        for (const MapCell& c : map.cells)
            if (c.code == QLatin1String("5"))
                return c.occupied;
        return false;
    };
    EXPECT_FALSE(occupied(before));
    EXPECT_TRUE(occupied(after));
}

} // namespace

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Custom.ini" copied to "lang.ini" leaves every screen as it was: exporting again gives the
// same file.
TEST_F(TerminalFlowTest, CaptionExportAndImportChangeNothing)
{
    const QDir site(m_database->siteDir());
    m_screens->anamenu().btn20Click();
    const QByteArray first = readAll(site.filePath(s("Custom.ini")));
    ASSERT_FALSE(first.isEmpty());
    for (const char* section : {"[anamenu_frm]", "[sifresor_frm]", "[yenimasa_frm]", "[ekle_frm]",
                                "[oz_ekle_frm]", "[mars_frm]", "[hizlihesap_frm]",
                                "[login_frm]"})
        EXPECT_TRUE(first.contains(section)) << section;

    QFile::copy(site.filePath(s("Custom.ini")), site.filePath(s("lang.ini")));
    m_screens.reset();
    m_screens = std::make_unique<TerminalScreens>(*m_db, m_session, m_ui, m_clock,
                                                  m_database->siteDir(), s("T1"));
    m_screens->anamenu().btn20Click();
    EXPECT_EQ(readAll(site.filePath(s("Custom.ini"))), first);
}

} // namespace

namespace {

// A terminal nobody has set up still opens: the map says what to configure, the functions
// its settings would govern are hidden, and the lock and exit remain.
TEST_F(TerminalFlowTest, TerminalWithoutSettingsRowSaysWhatToConfigure)
{
    m_db->exec(s("DELETE FROM q_admin_c"));
    m_session.cash_ed = s("Ayşe");
    m_session.pos_ed = s("SALON");
    anamenu_frm& main = m_screens->anamenu();
    main.resize(1024, 768); // the smallest terminal screen we support
    main.show();
    main.FormShow();
    EXPECT_LE(main.minimumSizeHint().width(), 1024);
    screenshot(main, s("main_no_terminal_row.png"));
    EXPECT_FALSE(main.grid()->map().problem.isEmpty());
    EXPECT_TRUE(main.grid()->map().problem.contains(s("T1")));
    EXPECT_FALSE(main.findChild<QPushButton*>(s("btnYeniMasa"))->isVisible());
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btnKilit"))->isVisible());
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btn5"))->isVisible());
    ASSERT_NE(cell(s("1")), nullptr); // the tables are still there to work with
}

} // namespace
