// Customer accounts through the scripted terminal on the demo restaurant: the table on the
// account with an automatic discount and off it again, the room, a new customer, the totals
// refresh and the monthly posting, with the screens' refusals.
#include <gtest/gtest.h>

#include "data/db.h"
#include "script/scripted_terminal.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class AccountsScriptTest : public DemoScriptTest {
protected:
    // Reads one column of the master row for table B1 in hall BAHÇE. The column name is pasted
    // into the SQL, so only the literal names used in these tests are passed.
    double header(const char* column)
    {
        return m_db
            ->scalar(u"SELECT %1 FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s.arg(
                         QString::fromLatin1(column)),
                     {{u"h"_s, u"BAHÇE"_s}, {u"m"_s, u"B1"_s}})
            .toDouble();
    }
    qint64 count(const QString& sql) { return m_db->scalar(sql).toLongLong(); }
};

// Two soups and a discount set by hand (5 off) on B1 of BAHÇE, two guests (cover 50).
const QString kOrder = uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
qty 2
add
send
)"_s;

// Worked through: if the lines total 200, then before = 200 − 5 + 50 = 245. On the account, the
// subtotal becomes 200 − 20 − 5 + 50 = 225. After cariiptal, 245 returns while manindyuz stays 5.
TEST_F(AccountsScriptTest, AutomaticDiscountComesWithTheAccountAndGoesWithCariIptal)
{
    ScriptRun r = run(kOrder);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The direct UPDATE bypasses the terminal, so the subtotal does not reflect the discount yet.
    // The cariiptal run that follows makes the terminal recalculate the table.
    m_db->exec(u"UPDATE Q_master_table SET manindyuz = 5 WHERE hall_name = 'BAHÇE' AND "
               "Masa = 'B1'"_s);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncariiptal\n"_s); // recalculated, no account
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const double lines = header("total");
    const double before = header("subtotal");
    ASSERT_GT(lines, 0);
    EXPECT_DOUBLE_EQ(before, lines - 5 + 50);

    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncari Ege Lojistik Ltd. Şti.\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"account: Ege Lojistik Ltd. Şti.\n"_s)) << qPrintable(r.out);
    EXPECT_EQ(lastCheck(r.out)[u"account"_s].toString(), u"Ege Lojistik Ltd. Şti."_s);
    EXPECT_DOUBLE_EQ(header("subtotal"), lines - lines / 10 - 5 + 50); // its 10 % off

    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncariiptal\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(lastCheck(r.out)[u"account"_s].toString(), QString());
    EXPECT_DOUBLE_EQ(header("subtotal"), before); // the manual discount stays
    EXPECT_DOUBLE_EQ(header("manindyuz"), 5);

    // The demo's occupied room.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncari 101\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(lastCheck(r.out)[u"account"_s].toString(), u"101"_s);
}

TEST_F(AccountsScriptTest, RefusalsAreTheScreens)
{
    ASSERT_EQ(run(kOrder).rc, ScriptedTerminal::kOk);
    // Adds C0002 to A_Pool. A customer "Birinci" with account number 0 555 1 is then created,
    // which the phone-conflict case relies on.
    m_db->exec(u"INSERT INTO A_Pool (C_ID) VALUES ('C0002')"_s);
    ASSERT_EQ(run(u"login 1111\nyenimusteri \"Birinci\" 0 555 1\n"_s).rc, ScriptedTerminal::kOk);
    struct Case {
        const char* name;
        QString script;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"no table", u"login 1111\nhall BAHÇE\ncari Selin Kaya\n"_s, "Masa Seçiniz"},
        {"wristband", u"login 1111\nhall BAHÇE\ntable B1\ncari Yıldız Tekstil A.Ş.\n"_s,
         "Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"},
        {"unknown", u"login 1111\nhall BAHÇE\ntable B1\ncari 999\n"_s, "bulunamadı: 999"},
        {"a phone another card has as its account number",
         u"login 1111\nyenimusteri \"Yeni Firma\" 0 555 1\n"_s,
         "başka bir cari kartta kayıtlı: Birinci"},
        {"a name another card has", u"login 1111\nyenimusteri \"Selin Kaya\" 0500\n"_s,
         "Bu isimde bir cari kart zaten var"},
    };
    // Every refusal must fail with the screen's message on stderr. It must also leave no table
    // carrying an account name (HESADI) and add no customer card.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 cards = count(u"SELECT COUNT(*) FROM Q_Customer"_s);
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed) << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << qPrintable(r.err);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_table WHERE HESADI <> ''"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer"_s), cards);
    }
}

TEST_F(AccountsScriptTest, NewCustomerTotalsAndMonthlyPosting)
{
    // The apostrophe and percent sign in the name must survive storage and output unchanged. The
    // account number is taken from the phone digits.
    ScriptRun r = run(u"login 1111\nyenimusteri \"Deniz O'Brien %\" 0 555 123 45 67\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"customer: Deniz O'Brien %, Hesap No 0 555 123 45 67"_s))
        << qPrintable(r.out);

    // The monthly posting is behind the accounts prompt; run twice, it stays one per card.
    for (int run_ = 0; run_ < 2; ++run_) {
        r = run(u"login 1111\nprompt 1111\nanswer Evet\naylik\n"_s);
        ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
        EXPECT_TRUE(r.out.contains(u"posted: 2 movements, Aralık"_s)) << qPrintable(r.out);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE Islem = 'Aralık'"_s), 2);
    // prompt 5555 logs in a waiter who lacks the accounts right, so the monthly posting is
    // refused.
    r = run(u"login 1111\nprompt 5555\naylik\n"_s); // a waiter without the right
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);

    // baguncelle needs the Evet confirmation. It recomputes stored balances, checked here against
    // the demo cards C0004 (1500) and C0005 (−250).
    r = run(u"login 1111\nanswer Evet\nbaguncelle\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"totals refreshed:"_s)) << qPrintable(r.out);
    EXPECT_DOUBLE_EQ(m_db->scalar(u"SELECT Bakiye FROM Q_Customer WHERE HESNO = 'C0004'"_s)
                         .toDouble(),
                     1500);
    EXPECT_DOUBLE_EQ(m_db->scalar(u"SELECT Bakiye FROM Q_Customer WHERE HESNO = 'C0005'"_s)
                         .toDouble(),
                     -250);
}

} // namespace
