// The complimentary and unpaid closings and the complimentary line as a new user tries them
// on the demo restaurant through the scripted terminal, and two terminals on PostgreSQL
// closing two tables against one account's allowance at the same moment.
#include <QProcess>

#include "data/db.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class FreeClosingScriptTest : public DemoScriptTest {
protected:
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }
    void setAllowance(double limit, double used)
    {
        m_db->exec(u"UPDATE Q_Customer SET garson_maxodenmez = :l, garson_maxodenmez1 = :u "
                   "WHERE HESADI = 'Selin Kaya'"_s,
                   {{u"l"_s, limit}, {u"u"_s, used}});
    }
    double used()
    {
        return number(
            u"SELECT garson_maxodenmez1 FROM Q_Customer WHERE HESADI = 'Selin Kaya'"_s);
    }
    // A bill of `amount` on BAHÇE's `table`: an ayran, sent, on Selin Kaya's account, printed;
    // then priced at `amount` with no cover.
    void billOf(const QString& table, double amount)
    {
        const ScriptRun r = run(u"login 1111\nhall BAHÇE\nprompt 3333 1\ntable %1\n"
                                "group SOĞUK İÇECEKLER\ndblproduct Ayran\nsend\n"
                                "cari Selin Kaya\nadisyon\n"_s.arg(table));
        ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
        const Params p = {{u"m"_s, table}, {u"a"_s, amount}};
        m_db->exec(u"UPDATE Q_master_detay SET bfiyat = :a, total = :a WHERE hall_name = "
                   "'BAHÇE' AND masa = :m"_s,
                   p);
        m_db->exec(u"UPDATE Q_master_table SET total = :a, subtotal = :a, kuv_tut = 0 WHERE "
                   "hall_name = 'BAHÇE' AND Masa = :m"_s,
                   p);
    }
};

// BAHÇE wants an account and a code with the transfer right for these closings.
TEST_F(FreeClosingScriptTest, ClosingsAsANewUserTriesThem)
{
    struct Case {
        const char* name;
        double limit, usedBefore, bill;
        const char* script; // after the bill on B1
        bool ok;
        const char* says;
        double usedAfter;
    };
    const Case cases[] = {
        {"100/80: an unpaid bill of 30 is refused", 100, 80, 30,
         "table B1\nhesap\nprompt 909090\nodenmez\n", false,
         "Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz", 80},
        {"100/80: a complimentary bill of 20 is taken", 100, 80, 20,
         "table B1\nhesap\nprompt 909090\nikram \"Doğum günü\"\n", true,
         ", IKRAM", 100},
        {"the note from the text queue", -1, 0, 20,
         "table B1\nhesap\nprompt 909090\ntext Tadım\nodenmez\n", true,
         "text: Ödenmez + İkram Detay -> Tadım", 20},
        {"no code with the right", -1, 0, 20, "table B1\nhesap\nprompt 5555\nikram\n", false,
         "refused", 0},
        {"the prompt closed", -1, 0, 20, "table B1\nhesap\nprompt cancel\nikram\n", false,
         "Ödenmez Kapatma İsteği İptal Edildi", 0},
        {"no account on the table", -1, 0, 20,
         "table B1\ncariiptal\nhesap\nprompt 909090\nikram\n", false, "Cari Seçiniz", 0},
        {"only on the payment screen", -1, 0, 20, "table B1\nikram\n", false,
         "the payment screen is not open", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setAllowance(c.limit, c.usedBefore);
        billOf(u"B1"_s, c.bill);
        const ScriptRun r = run(u"login 1111\nhall BAHÇE\n"_s + QString::fromUtf8(c.script));
        EXPECT_EQ(r.rc == ScriptedTerminal::kOk, c.ok) << qPrintable(r.out + r.err);
        EXPECT_TRUE(QString(r.out + r.err).contains(QString::fromUtf8(c.says)))
            << qPrintable(r.out + r.err);
        EXPECT_NEAR(used(), c.usedAfter, 1e-9);
        const qint64 lines =
            count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = 'B1'"_s);
        EXPECT_EQ(lines, c.ok ? 0 : 1);
        // Nothing of a refused closing reaches the journals; a closing writes zeros.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details"_s), c.ok ? 2 : 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);
        EXPECT_EQ(number(u"SELECT COALESCE(SUM(Borc), 0) + COALESCE(SUM(Alacak), 0) FROM "
                         "Q_Customer_details"_s),
                  0);
        EXPECT_EQ(number(u"SELECT COALESCE(SUM(tutar), 0) FROM Q_adisyon"_s), 0);
    }
}

// "Ürün Ikram" on the main screen: the ayran on the house, once; the rest paid.
TEST_F(FreeClosingScriptTest, ComplimentaryLineThenPaid)
{
    ScriptRun r = run(uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group SOĞUK İÇECEKLER
dblproduct Ayran
send
adisyon
)"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const auto due = [&] {
        return number(u"SELECT subtotal FROM Q_master_table WHERE Masa = 'B1'"_s);
    };
    const double before = due();
    const double ayran = number(u"SELECT total FROM Q_master_detay WHERE masa = 'B1' AND "
                                "ReceteAdi = 'Ayran'"_s);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nprompt 3333\nurunikram Ayran\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"complimentary: Ayran"_s)) << qPrintable(r.out);
    EXPECT_NEAR(due(), before - ayran, 1e-9);

    // A second time is refused and changes nothing; the waiter without the right gets nothing.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nprompt 3333\nurunikram 2\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(QString(r.out + r.err).contains(u"zaten ikram edilmiş"_s)) << qPrintable(r.out + r.err);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nprompt 4444\nurunikram 1\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_NEAR(due(), before - ayran, 1e-9);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ikram işlendi'"_s), 1);

    // The rest is paid; the ayran reaches the stock at amount 0.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nadisyon\nhesap\nseckapat NAKIT\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_NEAR(number(u"SELECT SUM(Alacak) FROM Q_kasa_detay"_s), before - ayran, 1e-9);
    EXPECT_EQ(number(u"SELECT SUM(Tutar) FROM Q_Items_mov WHERE urun = :t AND StokAdi = "
                     "'Ayran'"_s,
                     {{u"t"_s, true}}),
              0);
}

// Two terminals close two tables of 15 against one account with 100 allowed and 80 used at
// the same moment: one closing fits, the other is refused, and the account is at 95.
TEST_F(FreeClosingScriptTest, TwoTerminalsAgainstOneAllowance)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    setAllowance(100, 80);
    billOf(u"B3"_s, 15);
    billOf(u"B4"_s, 15);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            // Both tables again, the account back at 80.
            for (const char* t : {"B3", "B4"})
                if (count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"_s,
                          {{u"m"_s, QString::fromLatin1(t)}})
                    == 0)
                    billOf(QString::fromLatin1(t), 15);
            setAllowance(100, 80);
        }
        const qint64 accountRows = count(u"SELECT COUNT(*) FROM Q_Customer_details"_s);
        QProcess terminals[2];
        const QString clients[2] = {u"T1"_s, u"KASA-2"_s};
        const QString tables[2] = {u"B3"_s, u"B4"_s};
        for (int i = 0; i < 2; ++i) {
            terminals[i].start(QStringLiteral(OSTRIMA_CTL),
                               {u"session"_s, u"--site"_s, site(), u"--client"_s, clients[i]});
            ASSERT_TRUE(terminals[i].waitForStarted());
        }
        for (int i = 0; i < 2; ++i) {
            terminals[i].write(u"login 1111\nhall BAHÇE\ntable %1\nhesap\nprompt 909090\n"
                               "odenmez Yarış\n"_s.arg(tables[i])
                                   .toUtf8());
            terminals[i].closeWriteChannel();
        }
        QString out;
        int closed = 0;
        for (QProcess& p : terminals) {
            ASSERT_TRUE(p.waitForFinished(120000));
            const QString o = QString::fromUtf8(p.readAllStandardOutput())
                              + QString::fromUtf8(p.readAllStandardError());
            closed += o.contains(u"closed: check"_s) ? 1 : 0;
            EXPECT_FALSE(o.contains(u"deadlock"_s)) << qPrintable(o);
            out += o;
        }
        EXPECT_EQ(closed, 1) << qPrintable(out);
        EXPECT_TRUE(out.contains(u"Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz"_s))
            << qPrintable(out);
        EXPECT_NEAR(used(), 95, 1e-9);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details"_s), accountRows + 2);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa IN ('B3', 'B4')"_s),
                  1);
    }
}

} // namespace
