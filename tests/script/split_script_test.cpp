// The split bill through the scripted terminal on the demo restaurant: a table of four paid
// in three parts as a new user does it, and two terminals on PostgreSQL, one splitting a
// table while the other adds to it or closes it.
#include <QDeadlineTimer>
#include <QProcess>

#include "data/db.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class SplitScriptTest : public DemoScriptTest {
protected:
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }
    double lineSum(const QString& table)
    {
        return number(u"SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE "
                      "hall_name = 'BAHÇE' AND masa = :m"_s,
                      {{u"m"_s, table}});
    }
    // What the split payments and closings of the register took.
    double registerSum()
    {
        return number(u"SELECT COALESCE(SUM(tutar), 0) FROM Q_adisyon WHERE islem IS NOT NULL "
                      "AND hall_name = 'BAHÇE'"_s);
    }
};

// B3, four guests: two lamb skewers, a soup of two portions, two ayrans; sent and printed.
const QString kFour = uR"(login 1111
hall BAHÇE
prompt 3333 4
table B3
group IZGARALAR
dblproduct Kuzu Şiş
group ÇORBALAR
product Ezogelin Çorbası
qty 2
add
group SOĞUK İÇECEKLER
product Ayran
qty 2
add
group IZGARALAR
dblproduct Kuzu Şiş
send
adisyon
)"_s;

TEST_F(SplitScriptTest, ATableOfFourPaysInThreeParts)
{
    const ScriptRun setup = run(kFour);
    ASSERT_EQ(setup.rc, 0) << setup.out.toStdString() << setup.err.toStdString();
    const double due = lineSum(u"B3"_s);
    const double soup = number(u"SELECT bfiyat FROM Q_master_detay WHERE masa = 'B3' AND "
                               "ReceteAdi = :n"_s,
                               {{u"n"_s, u"Ezogelin Çorbası"_s}});
    const double discount = soup / 10;
    const double cover = number(u"SELECT kuv_tut FROM Q_master_table WHERE hall_name = 'BAHÇE' "
                                "AND Masa = 'B3'"_s);
    const double registerBefore = registerSum();
    const double cashBefore = number(
        u"SELECT COALESCE(SUM(Alacak), 0) FROM Q_kasa_detay WHERE Detay LIKE '%.Adisyon'"_s);
    const double stockBefore = number(
        u"SELECT COALESCE(SUM(Tutar), 0) FROM Q_Items_mov WHERE urun = :t"_s, {{u"t"_s, true}});
    const qint64 numbersBefore = count(u"SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon WHERE "
                                       "islem IS NOT NULL AND masa = 'B3'"_s);

    const ScriptRun r = run(uR"(login 1111
hall BAHÇE
table B3
hesapbol
boltip KREDI
)"_s);
    EXPECT_NE(r.rc, 0) << "account credit is no split payment";

    // Part 1: a lamb skewer and both ayrans (the ayran a second time is refused); part 2: one
    // soup of two with 10 % off (a closed quantity prompt first moves nothing; the hall asks
    // an "Admin" code for the discount); part 3: the rest. The cover is left for the table's
    // own closing.
    const ScriptRun parts = run(u"onerror continue\nlogin 1111\nhall BAHÇE\ntable B3\nhesapbol\n"
                                "bol Kuzu Şiş\nbol Ayran 2\nbol Ayran\nboltip NAKIT\nbolode\n"
                                "prompt cancel\nbol Ezogelin Çorbası\n"
                                "bol Ezogelin Çorbası 1\nprompt 909090\nbolindirim "_s
                                + QString::number(discount)
                                + u"\nbolode\nbol Ezogelin Çorbası\nbol Kuzu Şiş\nbolgoster\n"
                                  "bolode\nbolkapat\nadisyon\nquickclose NAKIT\n"_s);
    EXPECT_TRUE(parts.out.contains(u"Ürün zaten eklenmiş"_s)) << parts.out.toStdString();
    EXPECT_TRUE(parts.out.contains(u"not moved (cancelled)"_s)) << parts.out.toStdString();
    EXPECT_EQ(parts.out.count(u"split paid: check"_s), 3) << parts.out.toStdString();
    EXPECT_TRUE(parts.out.contains(u"(discount "_s)) << parts.out.toStdString();
    EXPECT_TRUE(parts.out.contains(u"closed: check"_s)) << parts.out.toStdString()
                                                       << parts.err.toStdString();

    // Three numbers of their own, the books of one closing less the discount.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon WHERE islem IS NOT NULL "
                    "AND masa = 'B3'"_s),
              numbersBefore + 4);
    EXPECT_NEAR(registerSum() - registerBefore - cover, due - discount, 1e-6);
    EXPECT_NEAR(number(u"SELECT SUM(Alacak) FROM Q_kasa_detay WHERE Detay LIKE '%.Adisyon'"_s)
                    - cashBefore - cover,
                due - discount, 1e-6);
    EXPECT_NEAR(number(u"SELECT SUM(Tutar) FROM Q_Items_mov WHERE urun = :t"_s,
                       {{u"t"_s, true}}) - stockBefore,
                due, 1e-6);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = 'B3'"_s), 0);
    // The last part's printout, as the printer got it.
    QFile work(QDir(site()).filePath(u"hesbol.txt"_s));
    ASSERT_TRUE(work.open(QIODevice::ReadOnly));
    const QByteArray printout = work.readAll();
    EXPECT_TRUE(printout.contains("HESAP BOLME")) << printout.toStdString();
    EXPECT_TRUE(printout.contains("Kuzu Sis")) << printout.toStdString();
    EXPECT_TRUE(printout.contains("Odeme Tipi:...NAKIT")) << printout.toStdString();
}

// Two terminals on one table: the splitter pays the table's first line, round after round,
// while the other adds to the table and, at the end, closes it. Nothing is paid twice,
// nothing is lost, no quantity goes below 0.
TEST_F(SplitScriptTest, SplittingWhileAnotherTerminalAddsAndCloses)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    QString setup = u"login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\n"
                    "group SOĞUK İÇECEKLER\n"_s;
    for (int i = 0; i < 12; ++i)
        setup += u"dblproduct Ayran\n"_s;
    setup += u"send\n"_s;
    ASSERT_EQ(run(setup).rc, 0);
    // The lines and the cover (charged by the table's own closing, never by a part).
    const double before = lineSum(u"B1"_s)
                          + number(u"SELECT kuv_tut FROM Q_master_table WHERE hall_name = "
                                   "'BAHÇE' AND Masa = 'B1'"_s);
    const double registerBefore = registerSum();
    const Params ayran = {{u"t"_s, true}};
    const QString ayranSold = u"SELECT COALESCE(SUM(Adet), 0) FROM Q_Items_mov WHERE urun = :t "
                              "AND StokAdi = 'Ayran'"_s;
    const double soldBefore = number(ayranSold, ayran);
    const double price = number(u"SELECT MAX(bfiyat) FROM Q_master_detay WHERE masa = 'B1'"_s);

    constexpr int kRounds = 15, kAdds = 30;
    QString adder = u"onerror continue\nlogin 1111\nhall BAHÇE\ntable B1\n"_s;
    for (int i = 0; i < kAdds; ++i)
        adder += u"favourite Ayran\n"_s;
    adder += u"adisyon\nquickclose NAKIT\n"_s;
    QString splitter = u"onerror continue\nlogin 1111\nhall BAHÇE\ntable B1\n"_s;
    for (int i = 0; i < kRounds; ++i)
        splitter += u"hesapbol\nboltip NAKIT\nbol 1\nbol 2\nbolode\nbolkapat\n"_s;

    QProcess terminals[2];
    const QString* scripts[2] = {&adder, &splitter};
    for (QProcess& p : terminals) {
        p.start(QStringLiteral(OSTRIMA_CTL),
                {u"session"_s, u"--site"_s, site(), u"--client"_s, u"T1"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    // The adder starts once the splitter has paid its first part, then both run at once.
    QString outputs[2], errors[2];
    terminals[1].write(scripts[1]->toUtf8());
    terminals[1].closeWriteChannel();
    const QDeadlineTimer paid(60000);
    while (!outputs[1].contains(u"split paid"_s) && !paid.hasExpired()
           && terminals[1].state() == QProcess::Running) {
        terminals[1].waitForReadyRead(50);
        outputs[1] += QString::fromUtf8(terminals[1].readAllStandardOutput());
    }
    terminals[0].write(scripts[0]->toUtf8());
    terminals[0].closeWriteChannel();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(terminals[i].waitForFinished(300000));
        outputs[i] += QString::fromUtf8(terminals[i].readAllStandardOutput());
        errors[i] = QString::fromUtf8(terminals[i].readAllStandardError());
        EXPECT_FALSE(errors[i].contains(u"deadlock"_s)) << errors[i].toStdString();
    }
    const int added = int(outputs[0].count(u"favourite: Ayran"_s));
    EXPECT_GT(outputs[1].count(u"split paid: check"_s), 0)
        << outputs[1].toStdString() << errors[1].toStdString();

    // Whatever is still on the table is closed now.
    run(u"login 1111\nhall BAHÇE\ntable B1\nsend\nadisyon\nquickclose NAKIT\n"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = 'B1'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE adet < 0"_s), 0);
    // Every ayran was paid once: by a part or by the closing.
    EXPECT_NEAR(registerSum() - registerBefore, before + added * price, 1e-6)
        << outputs[0].toStdString() << outputs[1].toStdString();
    EXPECT_NEAR(number(ayranSold, ayran) - soldBefore, 12 + added, 1e-9);
}

} // namespace
