/*
 * Drives the terminal's real Qt screens against the demo restaurant database, from opening a table
 * to the printer slips. SetUp logs in with 1111 and selects the BAHÇE hall on the main menu.
 * openB3 answers the waiter and guest prompts and runs a test body on the order screen once it is
 * the active modal window. whenShown queues that work on a timer before the click that opens a
 * screen, since a modal screen holds control until it closes. After the body returns, tests check
 * the printer files under the site directory, database rows and the main screen's widgets. The
 * clock is fixed at one moment.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "auth/login_frm.h"
#include "core/number_format.h"
#include "core/session.h"
#include "auth/sifresor_frm.h"
#include "demo/demo_restaurant.h"
#include "service/anamenu_frm.h"
#include "service/ekle_frm.h"
#include "service/mars_frm.h"
#include "service/oz_ekle_frm.h"
#include "support/gui_support.h"
#include "support/test_database.h"
#include "service/hall_map_view.h"
#include "ui/screen_keyboard.h"
#include "ui/style.h"
#include "app/terminal_screens.h"
#include "ui/tile_grid.h"
#include "ui/widget_interaction.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Runs `action` once `screen` is the modal window a person would be looking at.
void whenShown(QWidget& screen, std::function<void()> action)
{
    // The timer has no parent and is freed with deleteLater once it fires for the right screen.
    // Until then it keeps polling every 10 ms.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &screen, action] {
        // Any other modal window, such as a prompt shown first, is skipped; the check repeats on
        // the next tick.
        if (QApplication::activeModalWidget() != &screen)
            return;
        // The timer stops before action runs, so an event loop started inside action cannot run
        // this handler a second time.
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// Returns the tile in the named TileGrid whose text matches exactly, or null when the grid or the
// tile is absent.
TileButton* tileNamed(QWidget& screen, const char* grid, const QString& text)
{
    auto* tiles = screen.findChild<TileGrid*>(s(grid));
    if (!tiles)
        return nullptr;
    for (int i = 0; i < tiles->count(); ++i) {
        if (tiles->tile(i)->text() == text)
            return tiles->tile(i);
    }
    return nullptr;
}

// Returns the first row whose column 0 text matches, or -1. Rows with no item in column 0 are
// skipped.
int rowNamed(QTableWidget* grid, const QString& text)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 0) && grid->item(r, 0)->text() == text)
            return r;
    }
    return -1;
}

QByteArray fileText(const QString& path)
{
    QFile f(path);
    // A missing or unreadable printer file yields an empty array, so content checks fail instead
    // of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A waiter's order on the demo restaurant through the real screens: the garden's table B3
// opened for four guests at 25 each, the order taken on the order screen.
class OrderScreenTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        applyTouchStyle(*qApp);
        // The demo data and the session both name terminal T1, so the screens work on one
        // terminal's rows.
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
        m_session.lblpcadi = s("T1");
        m_screens = std::make_unique<TerminalScreens>(*m_db, m_session, m_ui, m_clock,
                                                      m_database->siteDir(), s("T1"));
        login_frm& login = m_screens->login();
        login.show();
        // Password 1111 is typed and confirmed before the main menu is shown.
        typeOn(login, s("1111"));
        tap(login, s("btnGiris"));
        anamenu_frm& main = m_screens->anamenu();
        main.resize(1024, 768);
        main.show();
        main.FormShow();
        // Every test starts on the garden hall's table map, which is where openB3 looks for B3.
        main.lstPosClick(s("BAHÇE"));
    }
    void TearDown() override
    {
        // TerminalScreens holds a reference to the database, so it is released before the base
        // fixture's teardown runs.
        m_screens.reset();
        SiteDbTest::TearDown();
    }

    // Opens table B3 (waiter Ali, four guests); `order` runs on the order screen.
    void openB3(std::function<void(ekle_frm&)> order)
    {
        anamenu_frm& main = m_screens->anamenu();
        // Registered before the click so the prompt is answered once it appears: 3333 names the
        // waiter, then 4 the guests. btnSil clears the field before each entry, and btnGiris is
        // tapped only if typing has not already closed the prompt.
        whenModal([this] {
            sifresor_frm& prompt = m_screens->sifresor();
            for (const QString& entry : {s("3333"), s("4")}) {
                tap(prompt, s("btnSil"));
                typeOn(prompt, entry);
                if (prompt.isVisible())
                    tap(prompt, s("btnGiris"));
            }
        });
        ekle_frm& screen = m_screens->ekle();
        bool ran = false;
        // ran records that the body actually executed. Without it, a screen that never opened
        // would pass silently.
        whenShown(screen, [&] {
            ran = true;
            order(screen);
            if (screen.isVisible()) // a failed expectation must not leave the screen up
                screen.reject();
        });
        // The cell is matched on its trimmed code and clicked by its display text. The click
        // returns only after the prompt and the order screen have closed.
        for (const MapCell& c : main.grid()->map().cells) {
            if (c.code.trimmed() == s("B3"))
                main.gridClickCell(c.text);
        }
        // An ASSERT here returns only from openB3; the calling test keeps running afterwards.
        ASSERT_TRUE(ran) << "the order screen did not open";
    }

    QString queueText() const
    {
        // Reads the feature text stored with B3's waiting line.
        return m_db->scalar(s("SELECT ozellik FROM Q_master_delete WHERE hall_name = 'BAHÇE' "
                              "AND masa = 'B3'")).toString();
    }

    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(19, 30))};
    Session m_session;
    WidgetInteraction m_ui;
    std::unique_ptr<TerminalScreens> m_screens;
};

TEST_F(OrderScreenTest, OrderTakenOnTheScreenGoesToKitchenAndBar)
{
    openB3([this](ekle_frm& screen) {
        EXPECT_TRUE(screen.windowTitle().contains(s("B3")));
        // The group tile fills grdUrun with that group's products. The soup's tile click followed
        // by keypad 2 makes 2 the quantity shown on pnlSonuc.
        tileNamed(screen, "grdGrup", s("ÇORBALAR"))->click();
        TileButton* soup = tileNamed(screen, "grdUrun", s("Ezogelin Çorbası"));
        ASSERT_NE(soup, nullptr);
        soup->click();
        typeOn(*screen.findChild<QWidget*>(s("keypad")), s("2"));
        EXPECT_EQ(screen.findChild<QPushButton*>(s("pnlSonuc"))->text(), s("2"));
        // porsiyonD selects the D portion, which shows up as a suffix in the line name, Ezogelin
        // Çorbası D.
        tap(screen, s("porsiyonD"));
        auto* features = screen.findChild<QTableWidget*>(s("grdExtra"));
        const int pulBiber = rowNamed(features, s("Pul Biberli"));
        ASSERT_GE(pulBiber, 0);
        // Column 2 of the features grid holds the check box; the click reaches it as an emitted
        // signal.
        emit features->cellClicked(pulBiber, 2);
        EXPECT_EQ(features->item(pulBiber, 2)->checkState(), Qt::Checked);
        tap(screen, s("btnBtnEkle"));
        // After an add: quantity and portion back to their start.
        EXPECT_EQ(screen.findChild<QPushButton*>(s("pnlSonuc"))->text(), s("0"));
        EXPECT_TRUE(screen.findChild<QPushButton*>(s("porsiyonT"))->isChecked());

        tileNamed(screen, "grdGrup", s("SOĞUK İÇECEKLER"))->click();
        // A double click adds Ayran straight away with quantity 1, which is what the bar slip
        // later shows.
        emit tileNamed(screen, "grdUrun", s("Ayran"))->doubleClicked();
        auto* recent = screen.findChild<QTableWidget*>(s("grdSon"));
        ASSERT_EQ(recent->rowCount(), 2);
        EXPECT_EQ(recent->item(0, 0)->text(), s("Ezogelin Çorbası D"));
        EXPECT_TRUE(recent->item(0, 1)->text().contains(s("Pul Biberli")));
        tileNamed(screen, "grdGrup", s("ÇORBALAR"))->click();
        screenshot(screen, s("ekle_frm.png"));
        // btn4 sends the order and closes the screen, letting openB3 return.
        tap(screen, s("btn4"));
    });

    const QDir printers(QDir(m_database->siteDir()).filePath(s("printers")));
    const QByteArray kitchen = fileText(printers.filePath(s("mutfak.prn")));
    const QByteArray bar = fileText(printers.filePath(s("bar.prn")));
    // Each printer gets exactly one slip, counted by its P.O.S.: header. The kitchen slip spells
    // the soup without Turkish letters, as Corbasi.
    EXPECT_EQ(kitchen.count("P.O.S.:"), 1) << kitchen.constData();
    EXPECT_TRUE(kitchen.contains("2 X Ezogelin Corbasi D"));
    EXPECT_TRUE(kitchen.contains("Pul Biberli"));
    EXPECT_EQ(bar.count("P.O.S.:"), 1) << bar.constData();
    EXPECT_TRUE(bar.contains("1 X Ayran"));

    anamenu_frm& main = m_screens->anamenu();
    // The main screen says what went where, for a moment.
    const QString notice = main.notice();
    EXPECT_TRUE(notice.startsWith(s("Masa B3 (BAHÇE) gönderildi: "))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(s("MUTFAK")) && notice.contains(s("BAR"))) << notice.toStdString();
    auto* lines = main.findChild<QTableWidget*>(s("grdDetay"));
    ASSERT_EQ(lines->rowCount(), 2);
    // Every sent line is painted pure green in column 0.
    for (int r = 0; r < lines->rowCount(); ++r)
        EXPECT_EQ(lines->item(r, 0)->background().color(), QColor(0x00, 0xff, 0x00));
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btnAdisyon"))->isEnabled());
    // Once the order is sent, the check can be printed and there is nothing left to send.
    EXPECT_FALSE(main.findChild<QPushButton*>(s("btnGonder"))->isEnabled());
    // The cover is 4 guests × 25 = 100. It is added to the table once, not per line, so the
    // subtotal is the line sum + 100.
    const double subtotal = m_db->scalar(s("SELECT subtotal FROM Q_master_table WHERE "
                                           "hall_name = 'BAHÇE' AND Masa = 'B3'")).toDouble();
    const double lineSum = m_db->scalar(s("SELECT SUM(total) FROM Q_master_detay WHERE "
                                          "hall_name = 'BAHÇE' AND masa = 'B3'")).toDouble();
    EXPECT_DOUBLE_EQ(subtotal, lineSum + 100.0); // the cover of four guests, once
    EXPECT_EQ(main.findChild<QLineEdit*>(s("toplam_ed"))->text(), numfmt::grouped2(subtotal));
    // The main screen must fit the 1024-pixel width set in SetUp.
    EXPECT_LE(main.minimumSizeHint().width(), 1024);
    screenshot(main, s("main_check.png"));
    // Index 1 of navBar is the tab captured as the favourites screenshot.
    main.findChild<QTabWidget*>(s("navBar"))->setCurrentIndex(1);
    screenshot(main, s("main_favourites.png"));
}

// Taking back on the recent list: a double touch removes a waiting line whole, "Seçili Ürünü
// Sil" one of a row of one; the screen shows what is left and the header follows.
TEST_F(OrderScreenTest, WaitingLinesAreTakenBackOnTheRecentList)
{
    openB3([this](ekle_frm& screen) {
        tileNamed(screen, "grdGrup", s("SOĞUK İÇECEKLER"))->click();
        emit tileNamed(screen, "grdUrun", s("Ayran"))->doubleClicked();
        tileNamed(screen, "grdGrup", s("ÇORBALAR"))->click();
        emit tileNamed(screen, "grdUrun", s("Ezogelin Çorbası"))->doubleClicked();
        emit tileNamed(screen, "grdUrun", s("Ezogelin Çorbası"))->doubleClicked();
        auto* recent = screen.findChild<QTableWidget*>(s("grdSon"));
        ASSERT_EQ(recent->rowCount(), 3);
        EXPECT_TRUE(screen.findChild<QPushButton*>(s("btn2"))->isVisible());
        auto* sil = screen.findChild<QPushButton*>(s("AdvSmoothToggleButton1"));
        ASSERT_NE(sil, nullptr);
        EXPECT_TRUE(sil->isVisible());
        // The remove button must be at least one touch target tall.
        EXPECT_GE(sil->height(), touch::targetSize);
        emit recent->cellDoubleClicked(0, 0); // the ayran, whole
        ASSERT_EQ(recent->rowCount(), 2);
        EXPECT_EQ(recent->item(0, 0)->text(), s("Ezogelin Çorbası"));
        // Row 1 is a single soup, so removing it asks no confirmation.
        recent->setCurrentCell(1, 0);
        tap(screen, s("AdvSmoothToggleButton1")); // a row of one: no question
        ASSERT_EQ(recent->rowCount(), 1);
        screenshot(screen, s("ekle_removed.png"));
        // btn6 holds the remaining soup in the queue instead of sending it.
        tap(screen, s("btn6"));
    });
    // Three lines were added and two removed, which leaves one line on the check and one queued
    // row. Both removals are logged in Q_bugs with reason Silme.
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = 'B3'")).toInt(), 1);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_master_delete WHERE masa = 'B3'")).toInt(), 1);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Silme'")).toInt(), 2);
    const double total = m_db->scalar(s("SELECT total FROM Q_master_table WHERE "
                                        "hall_name = 'BAHÇE' AND Masa = 'B3'")).toDouble();
    const double lineSum = m_db->scalar(s("SELECT SUM(total) FROM Q_master_detay WHERE "
                                          "hall_name = 'BAHÇE' AND masa = 'B3'")).toDouble();
    // The header total follows the remaining lines exactly.
    EXPECT_DOUBLE_EQ(total, lineSum);
}

// A line held with "Marş" on the order screen is fired from the check: a double tap on a
// line opens the fire screen in a hall that holds lines.
TEST_F(OrderScreenTest, HeldLineIsFiredFromTheCheck)
{
    openB3([](ekle_frm& screen) {
        tileNamed(screen, "grdGrup", s("IZGARALAR"))->click();
        tileNamed(screen, "grdUrun", s("Izgara Köfte"))->click();
        // btn1 holds the grill line with Marş, so btn4 sends it without firing.
        tap(screen, s("btn1"));
        tap(screen, s("btn4"));
    });
    anamenu_frm& main = m_screens->anamenu();
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btnMars"))->isVisible());
    const QString grill = QDir(m_database->siteDir()).filePath(s("printers/izgara.prn"));
    // No MARS marker is on the grill slip yet; firing from the main screen is what adds it.
    EXPECT_FALSE(fileText(grill).contains("----MARS----"));
    mars_frm& mars = m_screens->mars();
    bool shown = false;
    whenShown(mars, [&] {
        shown = true;
        auto* list = mars.findChild<QTableWidget*>(s("grdMars"));
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 0)->text(), s("Izgara Köfte"));
        tap(mars, s("btnMars"));
        if (mars.isVisible())
            mars.reject();
    });
    // The double tap opens the fire screen modally, and whenShown fires the single held line
    // there.
    main.detayDblClick();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fileText(grill).contains("----MARS----"));
}

TEST_F(OrderScreenTest, FeaturesTypedOnTheScreenKeyboard)
{
    openB3([this](ekle_frm& screen) {
        oz_ekle_frm& features = m_screens->ozEkle();
        whenShown(features, [&] {
            EXPECT_EQ(features.windowTitle(), s("Ürün Özellikleri"));
            // One touch picks the card; the second touch of a double touch adds nothing.
            TileButton* card = tileNamed(features, "lstOrtak", s("Soğansız"));
            card->click();
            emit card->doubleClicked();
            auto* text = features.findChild<QLineEdit*>(s("edtOzellik"));
            EXPECT_EQ(text->text(), s(" - Soğansız - "));
            // A mouse press on the text field, not a click signal, opens the screen keyboard.
            // processEvents lets the keyboard appear before the check.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), text->mapToGlobal(QPointF(4, 4)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text, &press);
            QApplication::processEvents();
            ScreenKeyboard* keyboard = features.keyboard();
            ASSERT_TRUE(keyboard->isVisible());
            EXPECT_EQ(keyboard->windowTitle(), s("Ekran Klavyesi"));
            // Turkish capitals, including dotted İ and dotless I, must come through the keyboard
            // unchanged.
            typeOn(*keyboard, s("İYİ"));
            tap(*keyboard, s("keySpace"));
            typeOn(*keyboard, s("ÇĞÖŞÜI"));
            EXPECT_EQ(text->text(), s(" - Soğansız - İYİ ÇĞÖŞÜI"));
            screenshot(features, s("oz_ekle_frm.png"));
            screenshot(*keyboard, s("ekran_klavyesi.png"));
            tap(features, s("btnTamam"));
            // Confirming the dialog also closes its keyboard.
            EXPECT_FALSE(keyboard->isVisible());
        });
        tileNamed(screen, "grdGrup", s("IZGARALAR"))->click();
        tileNamed(screen, "grdUrun", s("Izgara Köfte"))->click();
        tap(screen, s("btn3")); // "E&xtra": the features dialog, then the add
        EXPECT_FALSE(features.isVisible());
        tap(screen, s("btn6")); // "Beklet": the line waits in the queue
    });
    // The held line keeps exactly the feature text typed in the dialog.
    EXPECT_EQ(queueText(), s(" - Soğansız - İYİ ÇĞÖŞÜI"));
    anamenu_frm& main = m_screens->anamenu();
    auto* lines = main.findChild<QTableWidget*>(s("grdDetay"));
    ASSERT_EQ(lines->rowCount(), 1);
    // A held line is not painted green, and it can be sent but not yet printed.
    EXPECT_NE(lines->item(0, 0)->background().color(), QColor(0x00, 0xff, 0x00));
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btnGonder"))->isEnabled());
    EXPECT_FALSE(main.findChild<QPushButton*>(s("btnAdisyon"))->isEnabled());
}

} // namespace
