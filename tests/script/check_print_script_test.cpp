// "Adisyon", "Yazdırma", "A" and "M / A" as a new user tries them on the demo restaurant,
// through the scripted terminal.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "demo/demo_restaurant.h"
#include "script/scripted_terminal.h"
#include "support/demo_script_test.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class CheckPrintScriptTest : public DemoScriptTest {
protected:
    // Reads a single COUNT(*) result as an int.
    int count(const QString& sql) { return m_db->scalar(sql).toInt(); }
};

// A two-guest order at BAHÇE table B1 as user 1111 with waiter code 3333: one Ezogelin soup and a
// double Ayran, then send. The tests append their own commands after it.
const QString kOrder = uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group SOĞUK İÇECEKLER
dblproduct Ayran
send
)"_s;

TEST_F(CheckPrintScriptTest, AdisyonPrintsOnTheHallsPrinterAndKeepsItsNumber)
{
    // The check is printed twice, and the second print keeps number 1 rather than drawing a new
    // one.
    const ScriptRun r = run(kOrder + u"adisyon\ncheck\nadisyon\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(r.out.count(u"check 1: printed"_s), 2) << qPrintable(r.out);

    const QByteArray check = printed(u"adisyon-bahce.prn"_s);
    EXPECT_TRUE(check.contains("Adisyon: 1\r\n")) << check.constData();
    EXPECT_TRUE(check.contains("Ezogelin Corbasi")) << check.constData();
    EXPECT_TRUE(check.contains("GENEL   TOPLAM")) << check.constData();

    // The last check's JSON shows it marked printed under number 1, with the Hesap button offered.
    const QJsonObject json = lastCheck(r.out);
    EXPECT_TRUE(json[u"header"_s][u"adisyaz"_s].toBool()) << qPrintable(r.out);
    EXPECT_EQ(json[u"header"_s][u"Adsno"_s].toDouble(), 1.0);
    EXPECT_EQ(json[u"fields"_s][u"adi_ed"_s].toString(), u"1"_s);
    EXPECT_FALSE(json[u"buttons"_s][u"btnHesap"_s].isNull());

    // One register row for the one number, while each of the two prints logs its own 'Adisyon Yaz'
    // row in Q_bugs.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s), 1);
    EXPECT_EQ(m_db->scalar(u"SELECT COUNT(*) FROM Q_bugs WHERE sebep = :s"_s,
                           {{u"s"_s, u"Adisyon Yaz"_s}})
                  .toInt(),
              2);
}

TEST_F(CheckPrintScriptTest, YazdirmaMarksWithoutPrintingAndAFailingPrinterFails)
{
    // With yazdirma on, the check is marked printed but nothing reaches the printer file.
    ScriptRun r = run(kOrder + u"yazdirma on\nadisyon\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"check 1: marked printed, not printed"_s)) << qPrintable(r.out);
    EXPECT_TRUE(printed(u"adisyon-bahce.prn"_s).isEmpty());
    EXPECT_TRUE(lastCheck(r.out)[u"header"_s][u"adisyaz"_s].toBool());

    // An output that cannot be written: the command fails naming the printer, and the
    // check is not marked printed until the printer is repaired.
    m_db->exec(u"UPDATE Q_master_table SET adisyaz = :f"_s, {{u"f"_s, false}});
    // Points BAHÇE's check printer at yok/adisyon.prn; the flag was cleared just before, so the
    // table starts out unprinted.
    m_db->exec(u"UPDATE Q_Admin SET which_port = :p WHERE hall_name = :h"_s,
               {{u"p"_s, u"yok/adisyon.prn"_s}, {u"h"_s, u"BAHÇE"_s}});
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nadisyon\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.err.contains(u"Adisyon yazıcısına yazılamadı (yok/adisyon.prn)"_s))
        << qPrintable(r.err);
    // A fresh run reads the table back: the failed print left adisyaz false.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncheck\n"_s);
    EXPECT_FALSE(lastCheck(r.out)[u"header"_s][u"adisyaz"_s].toBool());
}

TEST_F(CheckPrintScriptTest, OfficialAndFiscalFormsGoToTheOfficialPrinter)
{
    // mali runs once before and once after the check is printed, and both times it prints a fiscal
    // form; resmi prints the official check.
    const ScriptRun r = run(kOrder + u"mali\nadisyon\nmali\nresmi\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(r.out.count(u"fiscal form printed"_s), 2);
    EXPECT_TRUE(r.out.contains(u"official check printed"_s));
    EXPECT_TRUE(QFile::exists(QDir(site()).filePath(u"ma.txt"_s)));
    const QByteArray form = printed(u"fis-bahce.prn"_s);
    // The form opens with two blank lines and an ESC ! control sequence before the POS line.
    EXPECT_TRUE(form.startsWith("\r\n\r\n\x1b!\x08\r\nP.O.S. : BAH")) << form.constData();
}

// A single-sheet printer: sixteen items do not fit, the script answers the new-sheet
// question like any other.
TEST_F(CheckPrintScriptTest, NewSheetQuestionIsAnsweredLikeAnyQuestion)
{
    // which_prnt = 2 gives BAHÇE the single-sheet printer that the test is about.
    m_db->exec(u"UPDATE Q_Admin SET which_prnt = 2 WHERE hall_name = :h"_s, {{u"h"_s, u"BAHÇE"_s}});
    // Table B2's header total of 160 matches the sixteen lines of 10 inserted below.
    m_db->exec(u"UPDATE Q_master_table SET waiter = 'Ali', total = 160, subtotal = 160 "
               "WHERE hall_name = :h AND Masa = 'B2'"_s,
               {{u"h"_s, u"BAHÇE"_s}});
    for (int i = 1; i <= 16; ++i) {
        insertRow(*m_db, u"Q_master_detay"_s,
                  {{u"hall_name"_s, u"BAHÇE"_s}, {u"masa"_s, u"B2"_s},
                   {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)}, {u"adet"_s, 1.0}, {u"bfiyat"_s, 10.0},
                   {u"total"_s, 10.0}, {u"yaz"_s, true}});
    }
    // answer 1 is queued before adisyon, so it is there to answer the new-sheet question the print
    // raises.
    const ScriptRun r = run(u"login 1111\nhall BAHÇE\ntable B2\nanswer 1\nadisyon\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"ask: ONCE YAZICIYA YENI KAGIT TAKINIZ SONRA OK TUSUNA BASINIZ"_s
                               u" -> Tamam"_s))
        << qPrintable(r.out);
    const QByteArray sheets = printed(u"adisyon-bahce.prn"_s);
    // The page total is printed with a decimal comma.
    EXPECT_TRUE(sheets.contains("Sayfa Toplam  :       160,00\r\n0x030\r\n")) << sheets.constData();
}

// Two terminals printing new checks at the same moment, twenty rounds each: every check gets
// a number of its own and the register one placeholder row per number.
TEST_F(CheckPrintScriptTest, TwoTerminalsPrintingNewChecksNeverShareANumber)
{
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite runs one writer at a time";
    constexpr int kRounds = 20;
    QString scripts[2];
    for (int t = 0; t < 2; ++t) {
        scripts[t] = u"login 1111\nhall SALON\n"_s;
        for (int i = 1; i <= kRounds; ++i) {
            // Terminal 0 gets tables K1 to K20 and terminal 1 gets L1 to L20, so the two scripts
            // share no table.
            const QString table = u"%1%2"_s.arg(QChar(u'K' + t)).arg(i);
            // Each table starts open, unprinted and without a number (Adsno 0); sira above 100 is
            // what the query below selects them by.
            insertRow(*m_db, u"Q_master_table"_s,
                      {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, table}, {u"sira"_s, 100 + i},
                       {u"waiter"_s, u"Ali"_s}, {u"total"_s, 10.0}, {u"subtotal"_s, 10.0},
                       {u"adisyaz"_s, false}, {u"Adsno"_s, 0.0}, {u"HESADI"_s, u""_s},
                       {u"masaadi"_s, u"Masa"_s}});
            insertRow(*m_db, u"Q_master_detay"_s,
                      {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, table},
                       {u"ReceteAdi"_s, u"Ayran"_s}, {u"adet"_s, 1.0}, {u"total"_s, 10.0},
                       {u"yaz"_s, true}});
            scripts[t] += u"table %1\nadisyon\n"_s.arg(table);
        }
    }
    // Two separate ctl session processes, both as client T1, work on the one site at the same
    // time.
    QProcess terminals[2];
    for (QProcess& p : terminals) {
        p.start(QStringLiteral(OSTRIMA_CTL), {u"session"_s, u"--site"_s, site(), u"--client"_s,
                                              u"T1"_s});
        ASSERT_TRUE(p.waitForStarted());
    }
    for (int t = 0; t < 2; ++t) {
        // Closing the write channel ends each session's input, so the process exits after its last
        // command.
        terminals[t].write(scripts[t].toUtf8());
        terminals[t].closeWriteChannel();
    }
    for (QProcess& p : terminals) {
        ASSERT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    // Collecting the numbers in a set: 40 distinct values, none of them 0, mean that no two checks
    // share a number and that none stayed unnumbered.
    QSet<double> numbers;
    Query q = m_db->exec(u"SELECT Adsno FROM Q_master_table WHERE hall_name = :h AND sira > 100"_s,
                         {{u"h"_s, u"SALON"_s}});
    while (q.next())
        numbers.insert(q.number(u"Adsno"_s));
    EXPECT_EQ(numbers.size(), 2 * kRounds);
    EXPECT_FALSE(numbers.contains(0.0));
    // One placeholder row per number in Q_adisyon, with no number used twice.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s), 2 * kRounds);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon"_s), 2 * kRounds);
}

} // namespace
