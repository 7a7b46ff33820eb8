// The screens laid out for the terminal's screen: at each common size the main screen fills
// it, the order screen and the dialogs lie wholly on it, and no region grows with what it
// shows. A control that runs off the screen cannot be touched, so it fails here.
#include <functional>
#include <memory>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "accounts/carisec_frm.h"
#include "accounts/cariislemdetay_frm.h"
#include "accounts/caritanim_frm.h"
#include "accounts/yenimusteri_frm.h"
#include "admin/definition_panel.h"
#include "app/terminal_screens.h"
#include "auth/login_frm.h"
#include "auth/sifresor_frm.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/terminal.h"
#include "printing/print_job.h"
#include "data/row_writer.h"
#include "demo/demo_restaurant.h"
#include "service/anamenu_frm.h"
#include "service/ekle_frm.h"
#include "service/hall_map_view.h"
#include "service/oz_ekle_frm.h"
#include "support/gui_support.h"
#include "support/test_database.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/touch_entry.h"
#include "ui/widget_interaction.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Converts UTF-8 literals such as "BAHÇE" so they compare exactly with the names the screens use.
QString s(const char* text) { return QString::fromUtf8(text); }

// Whether `w` lies inside a scrolling list or grid (rows and tiles there may be scrolled out
// of view; the list itself is checked).
bool insideScrollArea(const QWidget* w, const QWidget* window)
{
    // The walk starts at the parent, so a scroll area itself is still checked while its rows and
    // tiles are skipped. It stops at `window` so ancestors outside the tested window are ignored.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// The visible controls of `window` that do not lie wholly on `area` or are cut by the region
// that holds them, by name and place, one a line.
std::string offScreen(QWidget* window, const QRect& area)
{
    QStringList out;
    // The window is prepended so that its own rectangle is checked against the area too.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Hidden and zero-sized widgets cannot be touched, so they are not reported.
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        // The window itself is never skipped, even when it sits inside a scroll area.
        if (w != window && insideScrollArea(w, window))
            continue;
        // Mapping to global coordinates puts the rectangle in the same space as `area`, which
        // starts at 0,0.
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Cut by its region counts as off the screen: the part cut off cannot be seen.
        const QWidget* p = w->parentWidget();
        // The widget's geometry is in its parent's coordinates, so it is compared with the
        // parent's own rect.
        const bool cut = w != window && p && !p->rect().contains(w->geometry());
        if (!area.contains(r) || cut) {
            // An empty result means nothing is off the screen; the tests compare it with "".
            out << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
    }
    return out.join(u'\n').toStdString();
}

// `name` labels both the test instances and the screenshot files; `width` and `height` give the
// screen area.
struct Size {
    const char* name;
    int width, height;
};

class ScreenLayoutTest : public SiteDbTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        applyTouchStyle(*qApp);
        // The static flag makes screenfit::install run once per process, although SetUp runs for
        // every test and every size.
        static bool installed = false;
        if (!installed) {
            screenfit::install(*qApp);
            installed = true;
        }
        // The area is set before any screen is built, so every screen is laid out for this size.
        m_area = QRect(0, 0, GetParam().width, GetParam().height);
        screenfit::setArea(m_area);
        // The demo site is loaded under the same terminal name as the session's "T1".
        loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
        m_session.lblpcadi = s("T1");
        m_screens = std::make_unique<TerminalScreens>(*m_db, m_session, m_ui, m_clock,
                                                      m_database->siteDir(), s("T1"));
        // The login screen is checked for fit before logging in with "1111".
        login_frm& login = m_screens->login();
        login.show();
        EXPECT_EQ(offScreen(&login, m_area), "");
        typeOn(login, s("1111"));
        tap(login, s("btnGiris"));
        anamenu_frm& main = m_screens->anamenu();
        // The main screen is sized to the area before it is shown, so its first layout is already
        // at full size.
        screenfit::fillScreen(&main);
        main.show();
        main.FormShow();
        // Selecting the hall fills the map with its tables, and processing events lets the layout
        // settle.
        main.lstPosClick(s("BAHÇE"));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The screens are destroyed first because they were built on m_db and m_session; only then
        // are the area and the database released.
        m_screens.reset();
        screenfit::setArea(std::nullopt);
        SiteDbTest::TearDown();
    }

    void clickTable(const char* code)
    {
        // Cell codes may carry padding, so each code is trimmed before comparing. The click uses
        // the cell's full text, and every cell with a matching code is clicked.
        anamenu_frm& main = m_screens->anamenu();
        const HallMap map = main.grid()->map();
        for (const MapCell& c : map.cells) {
            if (c.code.trimmed() == s(code))
                main.gridClickCell(c.text);
        }
        QApplication::processEvents();
    }

    // The regions of the main screen by name, where they are.
    QMap<QString, QRect> regions()
    {
        // Positions are mapped into the main screen's coordinates. A missing region gives a null
        // rect, so its loss shows up as a change.
        QMap<QString, QRect> out;
        anamenu_frm& main = m_screens->anamenu();
        for (const char* name : {"grid", "pnlAdisyon", "pnlButonlar", "navBar", "pnlUst"}) {
            QWidget* w = main.findChild<QWidget*>(s(name));
            out.insert(s(name), w ? QRect(w->mapTo(&main, QPoint(0, 0)), w->size()) : QRect());
        }
        return out;
    }

    // A fixed clock keeps the caption and times the same on every run.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 12), QTime(19, 30))};
    Session m_session;
    WidgetInteraction m_ui;
    std::unique_ptr<TerminalScreens> m_screens;
    QRect m_area;
};

TEST_P(ScreenLayoutTest, MainScreenFillsTheScreenAndKeepsItsRegions)
{
    anamenu_frm& main = m_screens->anamenu();
    EXPECT_EQ(main.geometry(), m_area);
    EXPECT_EQ(offScreen(&main, m_area), "");
    // Every column of the hall on the map, without sideways scrolling.
    HallMapView* grid = main.grid();
    const int columns = grid->columnCount();
    ASSERT_GT(columns, 0);
    // The right edge of the last column must fit the viewport, which, together with the hidden
    // scroll bar, shows the whole hall.
    EXPECT_LE(grid->placeRect(columns - 1).right(), grid->viewport()->width());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // The regions are captured before the check is filled, to prove that content does not resize
    // them.
    const QMap<QString, QRect> before = regions();

    // A check with many long lines and a long cashier's name.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', subtotal = 99999 WHERE "
                 "hall_name = 'BAHÇE' AND Masa = 'B3'"));
    for (int i = 0; i < 14; ++i) {
        insertRow(*m_db, s("Q_master_detay"),
                  {{s("hall_name"), s("BAHÇE")},
                   {s("masa"), s("B3")},
                   {s("ReceteAdi"), s("Karışık Izgara Tabağı Büyük Boy %1").arg(i)},
                   {s("ozellik"), s(" - Soğansız - 1 - Acılı - 2 - Ekstra Lavaş - 1")},
                   {s("adet"), 12.0},
                   {s("total"), 12345.0},
                   {s("sip_time"), s("19:30:00")},
                   {s("waiter"), s("Ali")}});
    }
    // The long cashier name is set after the screen is shown, so the caption region must absorb it
    // without growing.
    m_session.cash_ed = s("Ayşe Nur Yılmazoğlu Karadenizli Büyükşehirli");
    clickTable("B3");
    QApplication::processEvents();

    EXPECT_EQ(main.geometry(), m_area);
    // The failure message prints the old and the new size and position of whichever region
    // changed.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QRect now = regions().value(it.key());
        EXPECT_EQ(now, it.value()) << it.key().toStdString() << " was " << it.value().width()
                                   << "x" << it.value().height() << " at " << it.value().y()
                                   << ", is " << now.width() << "x" << now.height() << " at "
                                   << now.y();
    }
    EXPECT_EQ(offScreen(&main, m_area), "");
    // The check shows quantity and amount of its lines without sideways scrolling.
    auto* lines = main.findChild<QTableWidget*>(s("grdDetay"));
    // All fourteen inserted lines must be listed.
    ASSERT_EQ(lines->rowCount(), 14);
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
    // The first four columns must be shown and must end inside the viewport.
    for (const int column : {0, 1, 2, 3}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(lines->isColumnHidden(column));
        EXPECT_LE(lines->columnViewportPosition(column) + lines->columnWidth(column),
                  lines->viewport()->width());
    }
    // The extras wrap onto more lines instead of being cut.
    EXPECT_GT(lines->rowHeight(0), lines->verticalHeader()->minimumSectionSize());
    // One screenshot is written per screen size.
    screenshot(main, s("main_%1.png").arg(s(GetParam().name)));
}

// The check panel's page "Extra" shows every button of the terminal whole and finger-sized,
// and the button row keeps every button in its place when "Marş" comes with a selected
// table (in a hall that fires held lines) and goes again.
TEST_P(ScreenLayoutTest, ExtraPageAndButtonRowKeepEveryButtonInSightAndInPlace)
{
    anamenu_frm& main = m_screens->anamenu();
    // Gives B3 a waiter and one line so that clicking it selects an occupied table.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', subtotal = 40 WHERE "
                 "hall_name = 'BAHÇE' AND Masa = 'B3'"));
    insertRow(*m_db, s("Q_master_detay"),
              {{s("hall_name"), s("BAHÇE")}, {s("masa"), s("B3")}, {s("ReceteAdi"), s("Ayran")},
               {s("adet"), 2.0}, {s("total"), 40.0}, {s("waiter"), s("Ali")}});
    auto* bar = main.findChild<QWidget*>(s("pnlButonlar"));
    auto* mars = main.findChild<QPushButton*>(s("btnMars"));
    ASSERT_NE(mars, nullptr);
    // "btnMars" is hidden until a table is selected.
    ASSERT_FALSE(mars->isVisible());
    // Leaves out "btnMars", so only the positions of the other visible buttons are compared before
    // and after it appears.
    auto places = [&] {
        QMap<QString, QRect> out;
        for (QPushButton* b : bar->findChildren<QPushButton*>())
            if (b->isVisible() && b != mars)
                out.insert(b->objectName(), QRect(b->mapTo(&main, QPoint(0, 0)), b->size()));
        return out;
    };
    const QMap<QString, QRect> without = places();
    // More than three buttons are needed for the comparison to mean anything.
    ASSERT_GT(without.size(), 3);

    clickTable("B3");
    ASSERT_TRUE(mars->isVisible());
    EXPECT_EQ(places(), without);
    EXPECT_EQ(offScreen(&main, m_area), "");
    screenshot(main, s("main_mars_%1.png").arg(s(GetParam().name)));
    // Clicking the hall again clears the table selection.
    main.lstPosClick(s("BAHÇE")); // no table selected: Marş goes
    QApplication::processEvents();
    EXPECT_FALSE(mars->isVisible());
    EXPECT_EQ(places(), without);
    // B3 is selected again before the page check, so the row is in its selected state.
    clickTable("B3");

    auto* pages = main.findChild<QTabWidget*>(s("pcAdisyon"));
    auto* extra = main.findChild<QWidget*>(s("tsExtra"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(extra, nullptr);
    // Switching pages makes the extra page's buttons visible for the loop below.
    pages->setCurrentWidget(extra);
    for (int i = 0; i < 3; ++i) // the fields box lays itself out again, then the panel
        QApplication::processEvents();
    int shown = 0;
    for (QPushButton* b : extra->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        ++shown;
        SCOPED_TRACE(b->objectName().toStdString());
        // Each visible button must be at least the touch target size both ways and must lie wholly
        // on the page.
        EXPECT_GE(b->height(), touch::targetSize);
        EXPECT_GE(b->width(), touch::targetSize);
        EXPECT_TRUE(extra->rect().contains(QRect(b->mapTo(extra, QPoint(0, 0)), b->size())));
    }
    // More than six shown buttons guards against the loop passing vacuously.
    EXPECT_GT(shown, 6);
    EXPECT_EQ(offScreen(&main, m_area), "");
    screenshot(main, s("main_extra_%1.png").arg(s(GetParam().name)));
}

TEST_P(ScreenLayoutTest, OrderScreenAndItsDialogsLieOnTheScreen)
{
    anamenu_frm& main = m_screens->anamenu();
    // Handles the password prompt: for each entry it clears, types, and taps "btnGiris" only while
    // the prompt is still visible.
    whenModal([this] {
        sifresor_frm& prompt = m_screens->sifresor();
        EXPECT_EQ(offScreen(&prompt, m_area), "");
        for (const QString& entry : {s("3333"), s("4")}) {
            tap(prompt, s("btnSil"));
            typeOn(prompt, entry);
            if (prompt.isVisible())
                tap(prompt, s("btnGiris"));
        }
    });
    ekle_frm& screen = m_screens->ekle();
    bool ran = false;
    // clickTable blocks inside the order screen's modal loop, so a 10 ms timer running in that
    // loop does the checks. It waits until the order screen is the active modal widget, then stops
    // and deletes itself, so the checks run only once.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        // Ticks during the password prompt are ignored.
        if (QApplication::activeModalWidget() != &screen)
            return;
        timer->stop();
        timer->deleteLater();
        ran = true;
        EXPECT_EQ(screen.geometry(), m_area);
        EXPECT_EQ(offScreen(&screen, m_area), "");
        // A message: "Ekle" without a product.
        bool told = false;
        // Tapping "Ekle" with no product chosen must open a separate modal dialog. `told` records
        // that the dialog was not the order screen, and clicking "Tamam" closes it.
        whenModal([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            told = dialog != &screen;
            EXPECT_EQ(offScreen(dialog, m_area), "");
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == s("Tamam")) {
                    b->click();
                    break;
                }
            }
        });
        tap(screen, s("btnBtnEkle"));
        EXPECT_TRUE(told);
        // The features dialog of a product, with its caption and close box.
        auto* groups = screen.findChild<TileGrid*>(s("grdGrup"));
        // A group and then a product are picked by tile text, so the next "Ekle" has a product to
        // work on.
        for (int i = 0; i < groups->count(); ++i)
            if (groups->tile(i)->text() == s("IZGARALAR"))
                groups->tile(i)->click();
        auto* products = screen.findChild<TileGrid*>(s("grdUrun"));
        for (int i = 0; i < products->count(); ++i)
            if (products->tile(i)->text() == s("Adana Kebap"))
                products->tile(i)->click();
        bool featuresShown = false;
        whenModal([&] {
            oz_ekle_frm& features = m_screens->ozEkle();
            featuresShown = features.isVisible();
            EXPECT_EQ(offScreen(&features, m_area), "");
            auto* caption = features.findChild<QLabel*>(s("lblCaption"));
            ASSERT_NE(caption, nullptr);
            EXPECT_TRUE(caption->isVisible());
            EXPECT_EQ(caption->text(), s("Ürün Özellikleri"));
            screenshot(features, s("features_%1.png").arg(s(GetParam().name)));
            tap(features, s("btnCaptionClose"));
        });
        // The features dialog must open and is closed by its caption close box.
        tap(screen, s("btnBtnEkle")); // the product opens its features dialog first
        EXPECT_TRUE(featuresShown);
        // "Masa Notu": the text input with its keyboard of twelve keys a row.
        bool noteShown = false;
        whenModal([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            noteShown = dialog != &screen;
            EXPECT_EQ(offScreen(dialog, m_area), "");
            screenshot(*dialog, s("note_%1.png").arg(s(GetParam().name)));
            tap(*dialog, s("btnIptal"));
        });
        // "btn7" must open the note dialog, which is then cancelled.
        tap(screen, s("btn7"));
        EXPECT_TRUE(noteShown);
        EXPECT_EQ(offScreen(&screen, m_area), "");
        screenshot(screen, s("ekle_%1.png").arg(s(GetParam().name)));
        // Closing the order screen ends its modal loop, so clickTable returns and the checks below
        // run.
        tap(screen, s("btnCaptionClose")); // leaves like "Beklet"
    });
    timer->start();
    clickTable("B3");
    // `ran` stays false if the order screen never became the active modal widget.
    EXPECT_TRUE(ran) << "the order screen did not open";
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(main.geometry(), m_area);
}

TEST_P(ScreenLayoutTest, PaymentScreenFillsTheScreenWithFingerSizedKeys)
{
    // A printed check on B3.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', total = 145.5, subtotal = 145.5, "
                 "adisyaz = :t, Adsno = 7 WHERE hall_name = :h AND Masa = 'B3'"),
               {{s("t"), true}, {s("h"), s("BAHÇE")}});
    insertRow(*m_db, s("Q_master_detay"),
              {{s("hall_name"), s("BAHÇE")}, {s("masa"), s("B3")}, {s("ReceteKodu"), s("X")},
               {s("ReceteAdi"), s("Adana Kebap")}, {s("adet"), 1.0}, {s("total"), 145.5},
               {s("yaz"), true}, {s("waiter"), s("Ali")}});
    clickTable("B3");
    anamenu_frm& main = m_screens->anamenu();
    bool shown = false;
    // Runs inside the payment screen's modal loop, which "btnHesap" opens.
    whenModal([&] {
        QWidget* screen = QApplication::activeModalWidget();
        ASSERT_NE(screen, nullptr);
        shown = screen->objectName() == s("hesap_frm");
        EXPECT_EQ(screen->geometry(), m_area);
        EXPECT_EQ(offScreen(screen, m_area), "");
        for (const char* key : {"btnTus7", "btnTus0", "btnTusSil", "btn4", "btn5"}) {
            auto* b = screen->findChild<QPushButton*>(s(key));
            ASSERT_NE(b, nullptr) << key;
            EXPECT_GE(b->height(), touch::keySize) << key;
            EXPECT_GE(b->width(), touch::keySize) << key;
        }
        for (const char* shownButton : {"btn_ikram", "btn_odenmez"})
            EXPECT_TRUE(screen->findChild<QPushButton*>(s(shownButton))->isVisible())
                << shownButton;
        for (const char* hidden : {"btn3", "btn7"})
            EXPECT_FALSE(screen->findChild<QPushButton*>(s(hidden))->isVisible()) << hidden;
        auto* grid = screen->findChild<QTableWidget*>(s("dbgrd1"));
        ASSERT_NE(grid, nullptr);
        // Emitting cellClicked selects the first row. Typing 6 and 0 must then show "60,00" in its
        // second column.
        grid->cellClicked(0, 0);
        tap(*screen, s("btnTus6"));
        tap(*screen, s("btnTus0"));
        EXPECT_EQ(grid->item(0, 1)->text(), s("60,00"));
        screenshot(*screen, s("hesap_%1.png").arg(s(GetParam().name)));
        // After "btn2" closes the payment screen, the test expects Q_sanal to be empty.
        tap(*screen, s("btn2"));
    });
    tap(main, s("btnHesap"));
    EXPECT_TRUE(shown) << "the payment screen did not open";
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_sanal")).toLongLong(), 0);
}

TEST_P(ScreenLayoutTest, AccountScreensLieOnTheScreen)
{
    anamenu_frm& main = m_screens->anamenu();
    // The terminal is built on the test's database, session, interaction and clock, with tickets
    // written under the site directory.
    Printer printer(m_database->siteDir());
    const Terminal t{*m_db, m_session, m_ui, m_clock, printer};
    carisec_frm select(t, &main);
    yenimusteri_frm customer(t, &main);
    caritanim_frm cards(t, &main);
    cariislemdetay_frm movements(t, &main);
    const std::vector<std::pair<QDialog*, const char*>> screens = {
        {&select, "carisec"}, {&customer, "yenimusteri"}, {&cards, "caritanim"},
        {&movements, "cariislemdetay"}};
    // Each account dialog is shown, checked for full-screen geometry and fit, captured, and hidden
    // again.
    for (const auto& [dialog, name] : screens) {
        SCOPED_TRACE(name);
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(dialog->geometry(), m_area);
        EXPECT_EQ(offScreen(dialog, m_area), "");
        screenshot(*dialog, s("%1_%2.png").arg(s(name), s(GetParam().name)));
        dialog->hide();
    }
    cards.show();
    // Every page of the card screen is checked, since hidden pages are not covered by the first
    // loop.
    for (int page = 0; page < cards.pages()->count(); ++page) {
        SCOPED_TRACE(page);
        cards.pages()->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(offScreen(&cards, m_area), "");
    }
    // A card's fields are typed on the screen keyboard, its amounts on the number keypad.
    cards.pages()->setCurrentIndex(0);
    auto* panel = cards.findChild<DefinitionPanel*>(s("cariKartlar"));
    ASSERT_NE(panel, nullptr);
    // Each pair gives a column of the card panel and the object name of the entry dialog that
    // editing it must open.
    for (const auto& [column, dialogName] : {std::pair{"HESADI", "textInput"},
                                             std::pair{"maas", "numberInput"}}) {
        SCOPED_TRACE(column);
        QString opened;
        // The init-capture copies the structured binding into the lambda, because a structured
        // binding cannot be captured by name before C++20.
        whenModal([&, dialogName = dialogName] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            opened = dialog->objectName();
            EXPECT_EQ(offScreen(dialog, m_area), "");
            // The keys and the answers finger-sized, the caption bar's close box at least
            // its own size.
            for (QPushButton* key : dialog->findChildren<QPushButton*>()) {
                if (!key->isVisible())
                    continue;
                const bool closeBox = key->objectName() == s("btnCaptionClose");
                // The caption close box has its own minimum size; every other visible key must
                // reach the touch target height.
                EXPECT_GE(key->height(), closeBox ? screenfit::kCloseBoxHeight : touch::targetSize)
                    << qPrintable(key->objectName());
                if (closeBox) {
                    EXPECT_GE(key->width(), screenfit::kCloseBoxWidth);
                }
            }
            screenshot(*dialog, s("%1_%2.png").arg(s(dialogName), s(GetParam().name)));
            tap(*dialog, s("btnIptal"));
        });
        auto* box = qobject_cast<QLineEdit*>(panel->editor(s(column)));
        ASSERT_NE(box, nullptr);
        // After cancelling, openTouchEntry is expected to return false; `opened` proves which
        // dialog appeared.
        EXPECT_FALSE(openTouchEntry(box));
        EXPECT_EQ(opened, s(dialogName));
    }
    cards.hide();
}

// Four sizes, including a portrait one, are tested. The name generator replaces "x" with "_"
// because gtest allows only letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest,
                         ::testing::Values(Size{"1024x768", 1024, 768},
                                           Size{"1920x1080", 1920, 1080},
                                           Size{"1280x800", 1280, 800},
                                           Size{"768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name).replace(
                                                    std::string(info.param.name).find('x'), 1,
                                                    "_"); });

} // namespace
