/*
 * Tests AuthPrompt against the demo restaurant. A prompt is shown in a PromptMode, fed keys with
 * press, and confirmed with ok; closed, result, entry, caption and followUp are then read back.
 * runScripted drives a whole exchange from a list of entries. The prompt writes into the shared
 * Session (waiter, masano, islemyapan, cash_ed) and, when changing a table's waiter, into
 * Q_master_table. Each test checks both the prompt and those side effects.
 */
#include <gtest/gtest.h>

#include "core/session.h"
#include "auth/auth_prompt.h"
#include "demo/demo_restaurant.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Demo users: Ayşe 1111 and Mehmet 2222 (Kasiyer), Ali 3333 and Zeynep 4444 (Garson),
// Kemal 909090 (Admin). SALON asks no guests; BAHÇE does.
class AuthPromptTest : public SiteDbTest {
protected:
    // Every test starts from the T1 demo data in the SALON hall, so tests about other halls
    // overwrite pos_ed first.
    void SetUp() override
    {
        SiteDbTest::SetUp();
        loadDemoRestaurant(*m_db, m_database->siteDir(), QStringLiteral("T1"));
        session.pos_ed = QStringLiteral("SALON");
    }

    // Reads one table row's waiter column; with no waiter set, the result compares equal to an
    // empty QString.
    QString tableWaiter(const QString& hall, const QString& table)
    {
        return m_db
            ->scalar(QStringLiteral("SELECT waiter FROM Q_master_table WHERE hall_name = :h AND "
                                    "Masa = :m"),
                     {{QStringLiteral("h"), hall}, {QStringLiteral("m"), table}})
            .toString();
    }

    // Shared by each prompt built in a test: prompts read hall and table from it and write the
    // accepted users back into it.
    Session session;
};

TEST_F(AuthPromptTest, WaiterPromptAsksGuestsWhereTheHallWantsThem)
{
    AuthPrompt prompt(*m_db, session);
    // The blanks must not stop the hall being matched; the guest caption that follows shows BAHÇE
    // was found.
    session.pos_ed = QStringLiteral("  BAHÇE"); // leading blanks as the hall list may hold
    session.masano = QStringLiteral("B3");
    prompt.show(PromptMode::WaiterAndGuests);
    EXPECT_TRUE(prompt.masked());
    // 3333 is Ali's code. ok then turns the same prompt into the guest count: the caption changes,
    // masking is lifted and the entry restarts at "0".
    for (const char* k : {"3", "3", "3", "3"})
        prompt.press(QString::fromLatin1(k));
    prompt.ok();
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(prompt.caption(), QStringLiteral("Kuver  "));
    EXPECT_FALSE(prompt.masked());
    EXPECT_EQ(prompt.entry(), QStringLiteral("0"));
    EXPECT_EQ(session.waiter, QStringLiteral("Ali"));
    prompt.press(QStringLiteral("4"));
    prompt.ok();
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(prompt.result(), QStringLiteral("4"));

    // In SALON the code itself is the result.
    session.pos_ed = QStringLiteral("SALON");
    // 9999 matches no user and does not close the prompt. 4444 is taken, and since SALON asks no
    // guests, the code itself is the result.
    EXPECT_EQ(prompt.runScripted(PromptMode::WaiterAndGuests, {QStringLiteral("9999"), QStringLiteral("4444")}),
              QStringLiteral("4444"));
    EXPECT_EQ(session.waiter, QStringLiteral("Zeynep"));
}

TEST_F(AuthPromptTest, CancellingTheWaiterPromptLeavesTheTable)
{
    session.pos_ed = QStringLiteral("BAHÇE");
    session.masano = QStringLiteral("B3");
    AuthPrompt prompt(*m_db, session);
    // The script ends before a guest count is given, which counts as a cancel: the result is "0"
    // and masano is cleared, freeing the table.
    EXPECT_EQ(prompt.runScripted(PromptMode::WaiterAndGuests, {QStringLiteral("3333")}), QStringLiteral("0"));
    EXPECT_TRUE(session.masano.isEmpty());

    session.masano = QStringLiteral("B3");
    // In Guests mode alone, a result of "0" leaves masano as it was.
    EXPECT_EQ(prompt.runScripted(PromptMode::Guests, {QStringLiteral("0")}), QStringLiteral("0"));
    EXPECT_EQ(session.masano, QStringLiteral("B3")); // guests alone do not own the table
}

TEST_F(AuthPromptTest, RightsNameTheAuthoriser)
{
    AuthPrompt prompt(*m_db, session);
    // Ali's waiter code is refused for a discount and Ayşe's cashier code is taken. She becomes
    // islemyapan, and the discount keypad is the next step.
    EXPECT_EQ(prompt.runScripted(PromptMode::Discount, {QStringLiteral("3333"), QStringLiteral("1111")}),
              QStringLiteral("1111"));
    EXPECT_EQ(session.islemyapan, QStringLiteral("Ayşe"));
    EXPECT_EQ(prompt.followUp(), PromptFollowUp::DiscountKeypad);

    // A user whose right was taken away at another terminal is refused at once.
    m_db->exec(QStringLiteral("UPDATE Q_userkontrol SET ind = :no WHERE username = :u"),
               {{QStringLiteral("no"), false}, {QStringLiteral("u"), QStringLiteral("Ayşe")}});
    // Cleared so the check below shows the refused attempt wrote no name.
    session.islemyapan.clear();
    EXPECT_EQ(prompt.runScripted(PromptMode::Discount, {QStringLiteral("1111")}), QStringLiteral("0"));
    EXPECT_TRUE(session.islemyapan.isEmpty());
}

TEST_F(AuthPromptTest, WaiterChangeWritesTheSelectedTable)
{
    AuthPrompt prompt(*m_db, session);
    session.masano = QStringLiteral("5");
    // A cashier's code is refused as table waiter and leaves the row untouched. Ali's code writes
    // only table 5, not its neighbour 6.
    EXPECT_EQ(prompt.runScripted(PromptMode::TableWaiter, {QStringLiteral("1111")}), QStringLiteral("0")); // Kasiyer
    EXPECT_EQ(tableWaiter(QStringLiteral("SALON"), QStringLiteral("5")), QString());
    EXPECT_EQ(prompt.runScripted(PromptMode::TableWaiter, {QStringLiteral("3333")}), QStringLiteral("3333"));
    EXPECT_EQ(tableWaiter(QStringLiteral("SALON"), QStringLiteral("5")), QStringLiteral("Ali"));
    EXPECT_EQ(tableWaiter(QStringLiteral("SALON"), QStringLiteral("6")), QString());

    // With no table selected, even a waiter's code is not taken: the prompt stays open and table 5
    // keeps Ali.
    session.masano.clear();
    prompt.show(PromptMode::TableWaiter);
    for (QChar ch : QStringLiteral("4444"))
        prompt.press(QString(ch));
    prompt.ok();
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(tableWaiter(QStringLiteral("SALON"), QStringLiteral("5")), QStringLiteral("Ali"));
}

TEST_F(AuthPromptTest, TerminalLockCannotBeCancelled)
{
    AuthPrompt prompt(*m_db, session);
    session.cash_ed = QStringLiteral("Ayşe");
    // Lock mode: cancel returns false and the prompt stays. A waiter's code only resets the entry
    // to "0". A cashier's code closes it and puts that cashier, Mehmet, in cash_ed in place of
    // Ayşe.
    prompt.show(PromptMode::Lock);
    EXPECT_FALSE(prompt.cancel());
    EXPECT_FALSE(prompt.closed());
    for (QChar ch : QStringLiteral("3333")) // a waiter cannot unlock it
        prompt.press(QString(ch));
    prompt.ok();
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(prompt.entry(), QStringLiteral("0"));
    for (QChar ch : QStringLiteral("2222"))
        prompt.press(QString(ch));
    prompt.ok();
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(session.cash_ed, QStringLiteral("Mehmet"));
    EXPECT_EQ(prompt.followUp(), PromptFollowUp::CheckPanelRefresh);
}

TEST_F(AuthPromptTest, FourteenCharactersAreTakenWithoutOk)
{
    // A 14-character code, set here as Ali's password, closes the prompt on its last key without
    // ok.
    const QString card = QStringLiteral("12345678901234");
    m_db->exec(QStringLiteral("UPDATE Q_userkontrol SET pwd = :card WHERE username = :u"),
               {{QStringLiteral("card"), card}, {QStringLiteral("u"), QStringLiteral("Ali")}});
    AuthPrompt prompt(*m_db, session);
    prompt.show(PromptMode::Waiter);
    for (QChar ch : card)
        prompt.press(QString(ch));
    EXPECT_TRUE(prompt.closed());
    EXPECT_EQ(prompt.result(), card);
    EXPECT_EQ(session.waiter, QStringLiteral("Ali"));

    // A price that is not taken stays, and the 15th character is the last one.
    prompt.show(PromptMode::NewPrice);
    for (QChar ch : QStringLiteral("99999999999999999"))
        prompt.press(QString(ch));
    EXPECT_FALSE(prompt.closed());
    EXPECT_EQ(prompt.entry(), QStringLiteral("999999999999999"));
}

} // namespace
