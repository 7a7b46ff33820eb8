/*
 * Drives the scripted terminal through the definition screens against a site database. One test
 * builds a whole site from a script, then logs in, orders and prints through what it set up.
 * Another feeds scripts that must fail, checking the error text and that the exported master data
 * is unchanged. A third runs the command-line tool to export, import into an empty second site and
 * export again. Each script run builds its own ScriptedTerminal over string streams, so the
 * terminal's output and errors come back as text the assertions search.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

#include "admin/master_file.h"
#include "core/clock.h"
#include "data/db.h"
#include "data/master_code.h"
#include "demo/demo_restaurant.h"
#include "script/scripted_terminal.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Converts a UTF-8 literal, so the Turkish letters in scripts and expected messages reach QString
// intact.
QString s(const char* text) { return QString::fromUtf8(text); }

// Result of one script run: rc stays -1 unless run() stores the terminal's return code, and out
// and err collect what the terminal wrote to its two streams.
struct ScriptRun {
    int rc = -1;
    QString out, err;
};

class AdminScriptTest : public SiteDbTest {
protected:
    // The script is read from an in-memory stream over a copy of the text, and the terminal writes
    // through QTextStreams bound straight to r.out and r.err; the return code is that of
    // terminal.run.
    ScriptRun run(Db& db, const QString& site, const QString& script)
    {
        ScriptRun r;
        QString in = script;
        QTextStream input(&in);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        // Every run is terminal T1, the client code that kSetUp's set terminal line and the demo
        // restaurant set up.
        ScriptedTerminal terminal(db, site, s("T1"), out, err, m_clock);
        r.rc = terminal.run(input);
        return r;
    }
    // Shorthand for the fixture's own database and site directory.
    ScriptRun run(const QString& script) { return run(*m_db, m_database->siteDir(), script); }

    // Every run sees the same fixed time, 19:30 on the day the setup script's exchange rate line
    // names.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(19, 30, 0))};
};

// A new site set up from a script alone, then used: the new cashier logs in, takes an order
// and sends it to the printer the script routed.
const char* kSetUp = R"(# a new site: nobody can log in yet, the master code opens the screens
prompt 24682468
admin ayarlar
set hall BAHÇE kuversor=0 which_prnt=1 which_port=printers/adisyon.prn caption1="Bahçe Lokanta"
addtables BAHÇE 12
set department MUTFAK
set department BAR
set route BAHÇE MUTFAK PRNT_PATH=printers/mutfak.prn BASLIK=Mutfak
set route BAHÇE BAR PRNT_PATH=tcp://127.0.0.1:1
set payment NAKIT POS=1 FIS=1
set payment "KREDİ KARTI" POS=1
admin close
prompt 24682468
admin urunler
set group ÇORBALAR CATEGORY=Yiyecek fatura=KDV10
set group İÇECEKLER CATEGORY=İçecek
set group HAMMADDE
set product ÇORBALAR "Mercimek Çorbası" SFIYAT=60 sfiyat2=65 KDV=10
set product İÇECEKLER Ayran SFIYAT=25
set product HAMMADDE Mercimek SFIYAT=0 MALIYET=70
set feature ÇORBALAR "Mercimek Çorbası" Limonlu FIYAT=0
set shared ÇORBALAR Ekmeksiz
set required ÇORBALAR "Mercimek Çorbası"
admin close
prompt 24682468
admin ayarlar
set menu BAHÇE ÇORBALAR DEPARTMENT=MUTFAK
set menu BAHÇE İÇECEKLER DEPARTMENT=BAR
set hit ÇORBALAR "Mercimek Çorbası" ENHIT=1 SIRA=1
set rate 11.12.2026 USD tlal=34 tlsat=34,5
set scale Baslama=3 stokkodu=5 kilo=2 gram=3 barkodsayisi=13
admin close
prompt 24682468
admin kullanici
set user Selin pwd=7070 bolum=Kasiyer hesap=1 yonetim=1 cari=1
set user Can pwd=8080 bolum=Garson
set staff "Kurye Ali"
admin close
# users exist now: the new cashier logs in, the master code opens "Client Setup"
login 7070
prompt 24682468
admin client
set terminal T1 dpos=BAHÇE mixedmod=1 yonetim=1 kolon=6
admin close
)";

TEST_F(AdminScriptTest, ANewSiteIsSetUpFromAScriptAndTakesOrders)
{
    // The master code has to exist before the script runs: while no user exists, its prompt lines
    // pass only with this code.
    setSiteMasterCode(*m_db, s("24682468"));
    // kSetUp routes the hall and kitchen output to files under printers/, so that directory must
    // exist before anything prints.
    QDir(m_database->siteDir()).mkpath(s("printers"));
    ScriptRun r = run(s(kSetUp));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(s("tables BAHÇE: added 12\n"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(s("admin: Ayarlar open (ana kod)"))) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(s("24682468"))); // codes are never echoed
    EXPECT_TRUE(r.out.contains(s("rate 11.12.2026 USD: added\n"))) << qPrintable(r.out);
    // Each of these four tables holds exactly one row after the setup script.
    for (const char* table : {"kur", "Q_Terazi_par", "Q_U_Arac", "Q_Items_D_Urun"})
        EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM ") + s(table)).toInt(), 1) << table;
    // Only the product given ENHIT=1 by the set hit line is marked.
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_ITEMS WHERE ENHIT = :on"), {{s("on"), true}}).toInt(), 1);
    // The recipe needs the ingredient's code, which the counter gave.
    const QString lentil = m_db->scalar(s("SELECT KODU FROM Q_ITEMS WHERE ADI = 'Mercimek'")).toString();
    // A second run: Selin, created with yonetim=1, passes the prompt with her own code 7070, so
    // the master code is no longer needed; Miktar takes a decimal comma.
    r = run(s("login 7070\nprompt 7070\nadmin urunler\nset recipe ÇORBALAR \"Mercimek Çorbası\" ") +
            lentil + s(" Miktar=0,08\nadmin close\n"));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_ITEMS_DETAY")).toInt(), 1);

    // Third run: the cashier is logged in, the waiter Can's code 8080 answers the prompt, and send
    // routes the soup to MUTFAK's file printer.
    r = run(s("login 7070\nprompt 8080\ntable X1\ngroup ÇORBALAR\nproduct Mercimek Çorbası\nadd\n"
              "send\ncheck\n"));
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    QFile ticket(QDir(m_database->siteDir()).filePath(s("printers/mutfak.prn")));
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    // The printed ticket carries the product name without its Turkish letters.
    EXPECT_TRUE(ticket.readAll().contains("Mercimek Corbasi"));
    // The check's total is the soup's SFIYAT of 60, not its sfiyat2 of 65.
    EXPECT_TRUE(r.out.contains(s("\"total\":60"))) << qPrintable(r.out);
}

// The script refuses what the screens refuse, in the same words, and changes nothing.
TEST_F(AdminScriptTest, RefusesWhatTheScreensRefuse)
{
    // The demo data supplies the users, halls and tables that these cases collide with.
    loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    setSiteMasterCode(*m_db, s("24682468"));
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        // Zeynep has no management right: the prompt does not let her code pass.
        {"login 1111\nprompt 4444\nadmin ayarlar\n", "line 3"},
        {"prompt 1111\nadmin ayarlar\n", "nobody is logged in"},
        {"login 1111\nset hall SALON sure=5\n", "no definition screen is open"},
        {"login 1111\nprompt 1111\nadmin ayarlar\nhall SALON\n", "leave it with admin close"},
        {"login 1111\nprompt 1111\nadmin ayarlar\nset product ÇORBALAR Yeni SFIYAT=5\n",
         "edited on the Ürün - Grup Listesi screen"},
        {"login 1111\nprompt 1111\nadmin urunler\nset product ÇORBALAR Yeni SFIYAT=-5\n",
         "Fiyat1 eksi olamaz"},
        {"login 1111\nprompt 1111\nadmin urunler\nset product ÇORBALAR Yeni SFIYAT=5 URUN_ID=3\n",
         "değiştirilebilen bir alan değil"},
        {"login 1111\nprompt 1111\nadmin kullanici\nset user Yeni pwd=3333 bolum=Garson\n",
         "Kullanıcı Kodu Zaten Mevcut (Mükerrer Kayıt)"},
        {"login 1111\nprompt 1111\nadmin kullanici\nset user Ali pwd=1111\n",
         "Kullanıcı Kodu Zaten Mevcut (Mükerrer Kayıt)"},
        {"login 1111\nprompt 1111\nadmin ayarlar\nset route SALON MUTFAK PRNT_PATH=tcp://x\n",
         "Printer Path bir yol ya da tcp://adres:port olmalı"},
        {"login 1111\nprompt 1111\nadmin ayarlar\naddtables SALON 100\n", "Masa Sayısı 1 ile 99"},
        {"login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\nproduct Ezogelin Çorbası\nadd\n"
         "send\nprompt 1111\nadmin ayarlar\ndelete hall BAHÇE\n",
         "1 açık masa"},
        {"login 1111\nprompt 1111\nadmin client\n", "Ana Kod Hatalı"},
        {"login 1111\nprompt 24682468\nadmin kullanici\n", "line 3"}, // not a user's code
    };
    // Master data is exported before and after each case, so a refused command that still wrote
    // something shows up as a difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const QByteArray before = exportMasterData(*m_db);
        const ScriptRun r = run(s(c.script));
        // Each case must fail the whole script and put the expected message on the error stream.
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed) << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains(s(c.error))) << qPrintable(r.err);
        EXPECT_EQ(exportMasterData(*m_db), before);
    }
}

// export, then import into a new site, then export again: the same file.
TEST_F(AdminScriptTest, OstrimactlExportImportRoundTrip)
{
    // The first site gets the demo data to export; the second is an empty site-schema database to
    // import into.
    loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    TestDatabase second(s("site"), TestDatabase::SiteSchema);
    const QString first = QDir(m_database->siteDir()).filePath(s("first.json"));
    const QString again = QDir(second.siteDir()).filePath(s("again.json"));
    // Runs the OSTRIMA_CTL binary with args, waits up to two minutes, expects exit code 0 and
    // returns its standard output.
    auto ctl = [](const QStringList& args) {
        QProcess p;
        p.start(s(OSTRIMA_CTL), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    ctl({s("export"), s("--site"), m_database->siteDir(), first});
    EXPECT_TRUE(ctl({s("import"), s("--site"), second.siteDir(), first}).startsWith(s("imported ")));
    ctl({s("export"), s("--site"), second.siteDir(), again});
    QFile a(first), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray fa = a.readAll();
    EXPECT_GT(fa.size(), 1000);
    // Byte-for-byte equality shows that the import wrote back everything the export held.
    EXPECT_EQ(fa, b.readAll());
    // Into a site that has master data already: refused, exit 1.
    QProcess p;
    // The second site now holds the imported data, so a repeated import must be refused.
    p.start(s(OSTRIMA_CTL), {s("import"), s("--site"), second.siteDir(), first});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(s("boş bir siteye")));
}

} // namespace
