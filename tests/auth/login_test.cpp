/*
 * Checks login by code on the demo restaurant loaded for terminal T1. Only a user whose role is
 * exactly the cashier role may log in, and when two cashiers share a code the earlier row wins. A
 * successful login fills the session's cashier, hall and terminal name. A terminal without
 * settings still logs in, but with the hall cleared.
 */
#include <gtest/gtest.h>

#include "auth/login.h"
#include "core/session.h"
#include "demo/demo_restaurant.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Each test starts from a fresh site database with the demo restaurant for T1 loaded, and one
// empty session that every login call in the test writes to.
class LoginTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        loadDemoRestaurant(*m_db, m_database->siteDir(), QStringLiteral("T1"));
    }
    Session session;
};

TEST_F(LoginTest, OnlyACashierCodeLogsIn)
{
    // The session check after the loop proves that a login that fails writes nothing to the
    // session.
    for (const char* code : {"3333", "909090", "111", "0"}) { // Garson, Admin, part, empty
        EXPECT_FALSE(login(*m_db, session, QStringLiteral("T1"), QString::fromLatin1(code)).matched)
            << code;
    }
    EXPECT_TRUE(session.cash_ed.isEmpty());

    const LoginResult r = login(*m_db, session, QStringLiteral("T1"), QStringLiteral("1111"));
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(r.username, QStringLiteral("Ayşe"));
    EXPECT_EQ(session.cash_ed, QStringLiteral("Ayşe"));
    EXPECT_EQ(session.pos_ed, QStringLiteral("SALON"));
    EXPECT_EQ(session.lblpcadi, QStringLiteral("T1"));
}

TEST_F(LoginTest, FirstOfTwoCashiersWithOneCodeWinsAndRoleIsExact)
{
    // Giving Mehmet the same code as Ayşe makes two cashier rows share it, and Ayşe, the earlier
    // row, still wins.
    m_db->exec(QStringLiteral("UPDATE Q_userkontrol SET pwd = :c WHERE username = :u"),
               {{QStringLiteral("c"), QStringLiteral("1111")},
                {QStringLiteral("u"), QStringLiteral("Mehmet")}});
    EXPECT_EQ(login(*m_db, session, QStringLiteral("T1"), QStringLiteral("1111")).username,
              QStringLiteral("Ayşe"));

    // Lowercasing Ayşe's role means her row no longer counts as a cashier, so the same code now
    // falls to Mehmet; the role must match exactly, including case.
    m_db->exec(QStringLiteral("UPDATE Q_userkontrol SET bolum = :b WHERE username = :u"),
               {{QStringLiteral("b"), QStringLiteral("kasiyer")},
                {QStringLiteral("u"), QStringLiteral("Ayşe")}});
    EXPECT_EQ(login(*m_db, session, QStringLiteral("T1"), QStringLiteral("1111")).username,
              QStringLiteral("Mehmet"));
}

TEST_F(LoginTest, TerminalWithoutSettingsLogsInWithoutHall)
{
    // A hall left over from an earlier login must be cleared rather than kept when T9 has no
    // terminal settings.
    session.pos_ed = QStringLiteral("stale");
    const LoginResult r = login(*m_db, session, QStringLiteral("T9"), QStringLiteral("2222"));
    EXPECT_TRUE(r.matched);
    EXPECT_TRUE(r.dpos.isEmpty());
    EXPECT_TRUE(session.pos_ed.isEmpty());
    EXPECT_EQ(session.lblpcadi, QStringLiteral("T9"));
}

} // namespace
