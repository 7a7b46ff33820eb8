/*
 * Tests the login_frm and sifresor_frm screens on the demo restaurant, as a user would use them.
 * Child widgets are found by object name, then buttons are clicked or key events sent. login_frm
 * accepts only a cashier code, then sets cash_ed and pos_ed and closes as Accepted. sifresor_frm
 * takes a PromptMode through setMode and reopens with a cleared box. It goes on from a waiter code
 * to the guest count, and in Lock mode it cannot be dismissed. With OSTRIMA_SCREENSHOT_DIR set,
 * images of the screens are saved along the way.
 */
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/alert_window.h"
#include "auth/login_frm.h"
#include "core/session.h"
#include "auth/auth_prompt.h"
#include "auth/sifresor_frm.h"
#include "demo/demo_restaurant.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class AuthScreensTest : public SiteDbTest {
protected:
    // Every test starts from the demo data for terminal T1.
    void SetUp() override
    {
        SiteDbTest::SetUp();
        loadDemoRestaurant(*m_db, m_database->siteDir(), QStringLiteral("T1"));
    }

    // Digit buttons are named by their digit, so tap clicks one button per character. A failed
    // ASSERT here returns only from this helper; the test itself goes on.
    static void click(QWidget& screen, const QString& name)
    {
        auto* button = screen.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << qPrintable(name);
        button->click();
    }
    static void tap(QWidget& screen, const QString& digits)
    {
        for (QChar ch : digits)
            click(screen, QString(ch));
    }
    // Sends one key press straight to the box. key is the key code and text the character, so a
    // digit can be typed with any key value, as below.
    static void type(QLineEdit* box, Qt::Key key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
    }
    // OSTRIMA_SCREENSHOT_DIR set: the screens are saved there for a person to look at.
    static void screenshot(QWidget& screen, const char* file)
    {
        // Without the variable set, nothing is saved.
        const QString dir = qEnvironmentVariable("OSTRIMA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            screen.grab().save(QDir(dir).filePath(QString::fromLatin1(file)));
    }

    Session session;
};

TEST_F(AuthScreensTest, LoginTakesOnlyACashierCode)
{
    login_frm screen(*m_db, session, QStringLiteral("T1"));
    screen.open();
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Please Enter Your Password"));
    auto* code = screen.findChild<QLineEdit*>(QStringLiteral("sifre_ed"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    // The box opens empty, with no hidden character already in it.
    EXPECT_EQ(code->text(), QString()); // no hidden character before a key is typed

    // Ali's waiter code is refused: the screen stays, the alert shows, and the box is emptied for
    // a new try.
    tap(screen, QStringLiteral("3333")); // a waiter
    screenshot(screen, "login.png");
    click(screen, QStringLiteral("btnGiris"));
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.alert()->isVisible());
    EXPECT_EQ(screen.alert()->html(), QStringLiteral("Kullanıcı Şifresi Hatalı / Wrong Password"));
    screenshot(*screen.alert(), "login_alert.png");
    EXPECT_EQ(code->text(), QString());

    tap(screen, QStringLiteral("A"));
    click(screen, QStringLiteral("btnGeriAl"));
    EXPECT_EQ(code->text(), QString());
    // Key events obey the same rule as the keypad, and Return submits just as btnGiris does.
    for (QChar ch : QStringLiteral("1111")) // the keyboard follows the keypad rule too
        type(code, Qt::Key_1, QString(ch));
    EXPECT_EQ(code->text(), QStringLiteral("1111"));
    type(code, Qt::Key_Return);
    // Ayşe's cashier code closes the dialog as Accepted, hides the alert, and fills cash_ed and
    // pos_ed.
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(screen.alert()->isVisible());
    EXPECT_EQ(session.cash_ed, QStringLiteral("Ayşe"));
    EXPECT_EQ(session.pos_ed, QStringLiteral("SALON"));

    // Reopening empties the box again, and btnIptal closes the dialog as Rejected.
    screen.open();
    EXPECT_EQ(code->text(), QString());
    click(screen, QStringLiteral("btnIptal"));
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

TEST_F(AuthScreensTest, WaiterPromptGoesOnToGuests)
{
    // BAHÇE asks guests, so after the waiter code the same box goes from password echo to normal
    // and shows "0".
    session.pos_ed = QStringLiteral("BAHÇE");
    session.masano = QStringLiteral("B1");
    sifresor_frm screen(*m_db, session);
    screen.setMode(PromptMode::WaiterAndGuests);
    screen.open();
    auto* entry = screen.findChild<QLineEdit*>(QStringLiteral("PnlSonuc"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
    EXPECT_EQ(entry->text(), QString());

    tap(screen, QStringLiteral("3333"));
    screenshot(screen, "sifresor.png");
    click(screen, QStringLiteral("btnGiris"));
    ASSERT_TRUE(screen.isVisible());
    EXPECT_EQ(entry->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(entry->text(), QStringLiteral("0"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Kuver"));
    tap(screen, QStringLiteral("4"));
    screenshot(screen, "sifresor_guests.png");
    click(screen, QStringLiteral("btnGiris"));
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.promptResult(), QStringLiteral("4"));
    EXPECT_EQ(session.waiter, QStringLiteral("Ali"));
}

// A code prompt opens with an empty box (the untouched "0" is not shown as a hidden
// character), also when shown again after a code was typed; a number prompt shows its "0".
TEST_F(AuthScreensTest, PromptOpensEmptyForACodeAndAtZeroForANumber)
{
    session.pos_ed = QStringLiteral("SALON");
    // Modes that take a code open with an empty box; the guest and return quantity modes open at
    // "0".
    const struct {
        PromptMode mode;
        const char* shown;
    } cases[] = {
        {PromptMode::WaiterAndGuests, ""}, {PromptMode::Waiter, ""}, {PromptMode::Return, ""},
        {PromptMode::Lock, ""},           {PromptMode::Admin, ""},  {PromptMode::Guests, "0"},
        {PromptMode::ReturnQuantity, "0"},
    };
    sifresor_frm screen(*m_db, session);
    auto* entry = screen.findChild<QLineEdit*>(QStringLiteral("PnlSonuc"));
    ASSERT_NE(entry, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(modeNumber(c.mode));
        screen.setMode(c.mode);
        screen.open();
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.shown));
        // Two back presses undo both digits, bringing the box back to the mode's starting text.
        tap(screen, QStringLiteral("12"));
        EXPECT_EQ(entry->text(), QStringLiteral("12"));
        click(screen, QStringLiteral("btnGeriAl"));
        click(screen, QStringLiteral("btnGeriAl"));
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.shown)); // emptied again
        tap(screen, QStringLiteral("9"));
        // Calling setMode again while "9" is typed must reset the box to its starting text.
        screen.setMode(c.mode); // shown again: nothing of the last code stays
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.shown));
        // Hidden so the next case's open starts from a closed screen.
        screen.hide();
    }
}

TEST_F(AuthScreensTest, LockedTerminalOpensOnlyForACashier)
{
    sifresor_frm screen(*m_db, session);
    screen.setMode(PromptMode::Lock);
    screen.open();
    // No close button is offered. btnIptal, Escape and close() all leave the locked screen
    // visible.
    EXPECT_FALSE(screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto* entry = screen.findChild<QLineEdit*>(QStringLiteral("PnlSonuc"));
    screenshot(screen, "sifresor_lock.png");
    click(screen, QStringLiteral("btnIptal"));
    type(entry, Qt::Key_Escape);
    screen.close();
    EXPECT_TRUE(screen.isVisible());

    // Mehmet's cashier code unlocks it; the keypad Enter key submits as well as Return.
    tap(screen, QStringLiteral("2222"));
    type(entry, Qt::Key_Enter);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(session.cash_ed, QStringLiteral("Mehmet"));
}

} // namespace
