#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/terminal_screens.h"
#include "core/session.h"
#include "auth/sifresor_frm.h"
#include "service/anamenu_frm.h"
#include "service/hall_map.h"
#include "service/hall_map_view.h"
#include "settlement/amount_keypad.h"
#include "settlement/indt_frm.h"
#include "support/demo_script_test.h"
#include "support/gui_support.h"
#include "ui/style.h"
#include "ui/widget_interaction.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Runs `action` once `window` is the modal window in front (a dialog opened after another
// one closed, which a plain next-event hook would miss).
void whenInFront(QWidget& window, std::function<void()> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&window, timer, action] {
        if (QApplication::activeModalWidget() != &window)
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// The garden's table B1 with a soup and an ayran, sent, on the main screen of a cash desk
// at 1024×768.
class IndtScreenTest : public DemoScriptTest {
protected:
    void SetUp() override
    {
        DemoScriptTest::SetUp();
        applyTouchStyle(*qApp);
        const ScriptRun r = run(s("login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\n"
                                  "group ÇORBALAR\nproduct Ezogelin Çorbası\nadd\n"
                                  "group SOĞUK İÇECEKLER\ndblproduct Ayran\nsend\n"));
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        m_session.lblpcadi = s("T1");
        m_session.cash_ed = s("Ayşe");
        m_session.tarih = m_clock.today();
        m_screens = std::make_unique<TerminalScreens>(*m_db, m_session, m_ui, m_clock, site(),
                                                      s("T1"));
        anamenu_frm& main = m_screens->anamenu();
        main.resize(1024, 768);
        main.show();
        main.FormShow();
        main.lstPosClick(s("BAHÇE"));
        for (const MapCell& c : main.grid()->map().cells)
            if (c.code.trimmed() == s("B1"))
                main.gridClickCell(c.text);
    }
    void TearDown() override
    {
        m_screens.reset();
        DemoScriptTest::TearDown();
    }

    // The code prompt gets `code`; then the keypad runs `onKeypad`.
    void answerCodeThenKeypad(const QString& code, std::function<void(indt_frm&)> onKeypad)
    {
        sifresor_frm& prompt = m_screens->sifresor();
        indt_frm& keypad = m_screens->indt();
        whenInFront(prompt, [&prompt, code] {
            typeOn(prompt, code);
            tap(prompt, s("btnGiris"));
        });
        whenInFront(keypad, [&keypad, onKeypad] { onKeypad(keypad); });
    }

    double header(const char* column)
    {
        return m_db
            ->scalar(s("SELECT %1 FROM Q_master_table WHERE hall_name = 'BAHÇE' AND "
                       "Masa = 'B1'")
                         .arg(s(column)))
            .toDouble();
    }

    Session m_session;
    WidgetInteraction m_ui;
    std::unique_ptr<TerminalScreens> m_screens;
};

// "Indirim" with a cashier's code: the keypad takes 10 and the check shows it; a refused
// 100 keeps the keypad open and "Close" then changes nothing.
TEST_F(IndtScreenTest, DiscountThroughTheKeypad)
{
    anamenu_frm& main = m_screens->anamenu();
    ASSERT_EQ(m_session.masano.trimmed(), s("B1"));
    answerCodeThenKeypad(s("1111"), [](indt_frm& keypad) {
        typeOn(keypad, s("10"));
        EXPECT_EQ(keypad.findChild<QLineEdit*>(s("pnlSonuc"))->text(), s("10"));
        screenshot(keypad, s("indt_frm.png"));
        tap(keypad, s("btnGiris"));
    });
    tap(main, s("btnIndirim"));
    EXPECT_DOUBLE_EQ(header("indpercent"), 10);
    EXPECT_EQ(main.findChild<QLineEdit*>(s("indoran_ed"))->text(), s("10"));
    // The buttons are on the check panel's page "Extra", with the check's fields under them.
    auto* pages = main.findChild<QTabWidget*>(s("pcAdisyon"));
    QWidget* extra = main.findChild<QWidget*>(s("tsExtra"));
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(extra);
    EXPECT_TRUE(main.findChild<QPushButton*>(s("btnIndirim"))->isVisibleTo(extra));
    screenshot(main, s("main_discount.png"));

    answerCodeThenKeypad(s("1111"), [](indt_frm& keypad) {
        typeOn(keypad, s("100"));
        // The refusal's message is in front of the keypad; "Tamam" leaves the keypad open.
        QTimer::singleShot(50, [&keypad] {
            QWidget* message = QApplication::activeModalWidget();
            ASSERT_NE(message, nullptr);
            ASSERT_NE(message, &keypad);
            screenshot(*message, s("indt_frm_refusal.png"));
            tap(*message, s("taskButton0"));
            whenInFront(keypad, [&keypad] {
                EXPECT_FALSE(keypad.keypad()->closed());
                tap(keypad, s("btnIptal"));
            });
        });
        tap(keypad, s("btnGiris"));
    });
    tap(main, s("btnIndirim"));
    EXPECT_DOUBLE_EQ(header("indpercent"), 10);
}

} // namespace
