/*
 * Tests check printing, the official and fiscal forms, and timed-game fees against a site whose
 * printers are plain files under the site directory. The fixture gives hall SALON printer model 1
 * and a table holding two sent lines worth 30. `adisyon()` builds a sender and a `CheckPrinter`
 * over one terminal and prints. `printed()` reads a printer file back, so each test can compare
 * the paper with the check number, header marks, the `Q_adisyon` register and `Q_bugs` audit rows.
 * The tests cover refusals, unwritable printers, a commit lost after the paper came out, and
 * fiscal passes that must print each line only once.
 */
#include <QDir>
#include <QFile>

#include <functional>
#include <utility>

#include "core/errors.h"
#include "data/db.h"
#include "printing/check_document.h"
#include "service/check_print.h"
#include "service/official_check.h"
#include "service/order_send.h"
#include "service/timed_games.h"
#include "service_fixture.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

const QString kHall = u"SALON"_s;
const QString kTable = u"5"_s;

// A hall printing its checks on model 1 to printers/adisyon.prn and its official forms to
// printers/resmi.prn; table 5 holds two sent lines.
class CheckPrintTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        m_site = m_database->siteDir();
        // Printer paths are relative to the site directory, so `printers` must exist before any
        // print, or the writes would fail.
        ASSERT_TRUE(QDir(m_site).mkpath(u"printers"_s));
        addHall(kHall, {{u"which_prnt"_s, 1},
                        {u"which_port"_s, u"printers/adisyon.prn"_s},
                        {u"which_portad"_s, u"printers/resmi.prn"_s},
                        {u"adisyonyaz"_s, true}});
        // `Adsno` 0 leaves the table without a check number, and the total of 30 matches the two
        // lines added below.
        addTable(kHall, kTable, 1, {{u"waiter"_s, u"Ali"_s}, {u"total"_s, 30.0},
                                    {u"subtotal"_s, 30.0}, {u"Adsno"_s, 0.0}});
        insertRow(*m_db, u"Q_Admin_Details"_s, {{u"hall_name"_s, kHall},
                                                 {u"DEPARTMENT"_s, u"MUTFAK"_s},
                                                 {u"PRNT_PATH"_s, u"printers/mutfak.prn"_s}});
        insertRow(*m_db, u"Q_Admin_Details"_s, {{u"hall_name"_s, kHall},
                                                 {u"DEPARTMENT"_s, u"BAR"_s},
                                                 {u"PRNT_PATH"_s, u"printers/bar.prn"_s}});
        // The `clnum` value matches the session's `lblpcadi` set further down.
        insertRow(*m_db, u"q_admin_c"_s, {{u"clnum"_s, u"7"_s}, {u"abiyer"_s, u""_s}});
        line(u"Çorba"_s, 20, u"12:00:00"_s);
        line(u"Ayran"_s, 10, u"12:00:00"_s);
        m_session.pos_ed = kHall;
        m_session.masano = kTable;
        m_session.lblpcadi = u"7"_s;
        m_session.cash_ed = u"Ayşe"_s;
    }

    // Quantity is 1, so unit price and total are the same figure.
    void line(const QString& product, double total, const QString& sipTime)
    {
        insertRow(*m_db, u"Q_master_detay"_s,
                  {{u"hall_name"_s, kHall}, {u"masa"_s, kTable}, {u"ReceteAdi"_s, product},
                   {u"adet"_s, 1.0}, {u"bfiyat"_s, total}, {u"total"_s, total},
                   {u"sip_time"_s, sipTime}, {u"yaz"_s, true}});
    }

    // The sender and the printer share one terminal value, so both work on the same database,
    // session and interaction.
    CheckPrintResult adisyon()
    {
        Terminal t = terminal();
        OrderSender sender(t);
        return CheckPrinter(t, sender).print();
    }

    QByteArray printed(const QString& file) const
    {
        QFile f(QDir(m_site).filePath(u"printers/"_s + file));
        // A missing file reads as the marker "<nothing>", which lets tests assert that nothing was
        // printed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nothing>");
    }

    // The first form binds `:t` to true. The unused int of the second selects a query with no
    // parameters.
    int count(const QString& sql) { return m_db->scalar(sql, {{u"t"_s, true}}).toInt(); }
    int count(const QString& sql, int) { return m_db->scalar(sql).toInt(); }

    QString m_site;
};

TEST_F(CheckPrintTest, FirstPrintNumbersAfterTheRegisterSecondKeepsTheNumber)
{
    struct Case {
        double largest; // 0: empty register
        double expected;
    };
    // A check's number is the largest in the register plus one: an empty register gives 1, and
    // 1234 gives 1235.
    for (const Case c : {Case{0, 1}, Case{1234, 1235}}) {
        SCOPED_TRACE(c.largest);
        // Each case starts from an empty register, an empty audit, and an unnumbered, unprinted
        // table.
        m_db->exec(u"DELETE FROM Q_adisyon"_s);
        m_db->exec(u"DELETE FROM Q_bugs"_s);
        m_db->exec(u"UPDATE Q_master_table SET Adsno = 0, adisyaz = :f"_s, {{u"f"_s, false}});
        if (c.largest > 0)
            insertRow(*m_db, u"Q_adisyon"_s, {{u"adisyon"_s, c.largest}});

        CheckPrintResult r = adisyon();
        EXPECT_TRUE(r.printed);
        EXPECT_EQ(r.number, QString::number(c.expected));
        EXPECT_EQ(header(kHall, kTable, u"Adsno"_s).toDouble(), c.expected);
        EXPECT_TRUE(header(kHall, kTable, u"adisyaz"_s).toBool());
        EXPECT_EQ(m_session.adi_ed, QString::number(c.expected));
        EXPECT_TRUE(printed(u"adisyon.prn"_s).contains(QByteArray("Adisyon: " + r.number.toLatin1())));
        EXPECT_TRUE(QFile::exists(QDir(m_site).filePath(u"c350.txt"_s)));

        // Reprinting keeps the table's number. The register gains no second row for it, and only a
        // seeded 1234 makes its count 2.
        r = adisyon();
        EXPECT_EQ(r.number, QString::number(c.expected));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = %1"_s.arg(c.expected), 0), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s, 0), c.largest > 0 ? 2 : 1);
        Query audit = m_db->exec(u"SELECT sebep, URUN_ADI, ADET FROM Q_bugs ORDER BY S_ID"_s);
        int rows = 0;
        // Each of the two prints leaves one "Adisyon Yaz" audit row, carrying the check number and
        // the check total of 30.
        while (audit.next()) {
            ++rows;
            EXPECT_EQ(audit.text(u"sebep"_s), u"Adisyon Yaz"_s);
            EXPECT_EQ(audit.text(u"URUN_ADI"_s), u"Ads: "_s + r.number);
            EXPECT_EQ(audit.number(u"ADET"_s), 30.0);
        }
        EXPECT_EQ(rows, 2);
    }
}

TEST_F(CheckPrintTest, YazdirmaNumbersAndMarksWithoutPrinting)
{
    // With printing off, the check is still numbered (1, from an empty register) and marked.
    // Nothing is written to the printer, and one audit row is kept.
    m_session.yazdirma = false;
    const CheckPrintResult r = adisyon();
    EXPECT_TRUE(r.markedOnly);
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.number, u"1"_s);
    EXPECT_TRUE(header(kHall, kTable, u"adisyaz"_s).toBool());
    EXPECT_EQ(printed(u"adisyon.prn"_s), QByteArray("<nothing>"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_bugs"_s, 0), 1);
}

// Refusals: what has happened by then stays, nothing after it happens.
TEST_F(CheckPrintTest, RefusalsSayWhyAndKeepWhatTheyMust)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        // "No printer model" refuses before a number is taken. An unknown model and waiting orders
        // refuse after one, leaving one register row and one audit row.
        int numbers; // placeholder rows afterwards
    };
    const Case cases[] = {
        {"no printer model",
         [this] { m_db->exec(u"UPDATE Q_Admin SET which_prnt = 0"_s); },
         u"Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"_s, 0},
        {"unknown model",
         [this] { m_db->exec(u"UPDATE Q_Admin SET which_prnt = 12"_s); },
         u"Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"_s, 1},
        // The waiting line is in the second department the queue names.
        {"orders waiting",
         [this] {
             insertRow(*m_db, u"Q_master_delete"_s,
                       {{u"hall_name"_s, kHall}, {u"masa"_s, kTable}, {u"gndr"_s, u"gonder"_s},
                        {u"iade"_s, 1}, {u"department"_s, u"BAR"_s}, {u"ReceteAdi"_s, u"x"_s}});
             insertRow(*m_db, u"Q_master_delete"_s,
                       {{u"hall_name"_s, kHall}, {u"masa"_s, kTable}, {u"gndr"_s, u"gonder"_s},
                        {u"iade"_s, 0}, {u"department"_s, u"MUTFAK"_s}, {u"ReceteAdi"_s, u"y"_s}});
         },
         u"Gönderilmeyi Bekleyen Sparişler Var  !"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(u"DELETE FROM Q_adisyon"_s);
        m_db->exec(u"DELETE FROM Q_bugs"_s);
        m_db->exec(u"DELETE FROM Q_master_delete"_s);
        // Model 1 and `Adsno` 0 are restored each case, because "no printer model" and "unknown
        // model" change them.
        m_db->exec(u"UPDATE Q_Admin SET which_prnt = 1"_s);
        m_db->exec(u"UPDATE Q_master_table SET Adsno = 0"_s);
        c.arrange();
        try {
            adisyon();
            ADD_FAILURE() << "not refused";
        } catch (const UserError& e) {
            // The text must match exactly, including the two spaces before "!".
            EXPECT_EQ(e.text(), c.message);
        }
        EXPECT_FALSE(header(kHall, kTable, u"adisyaz"_s).toBool());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s, 0), c.numbers);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_bugs"_s, 0), c.numbers);
        EXPECT_EQ(printed(u"adisyon.prn"_s), QByteArray("<nothing>"));
    }
}

TEST_F(CheckPrintTest, UnwritablePrinterIsNamedAndTheCheckStaysUnprinted)
{
    // The directory `yok` does not exist under the site directory, so the check printer cannot be
    // written.
    m_db->exec(u"UPDATE Q_Admin SET which_port = :p"_s, {{u"p"_s, u"yok/adisyon.prn"_s}});
    const CheckPrintResult r = adisyon();
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(r.failed.startsWith(u"Adisyon yazıcısına yazılamadı (yok/adisyon.prn)"_s))
        << r.failed.toStdString();
    ASSERT_EQ(m_ui.told.size(), 1);
    EXPECT_EQ(m_ui.told[0], r.failed);
    EXPECT_FALSE(header(kHall, kTable, u"adisyaz"_s).toBool());

    // Repaired, it prints under the same number.
    m_db->exec(u"UPDATE Q_Admin SET which_port = :p"_s, {{u"p"_s, u"printers/adisyon.prn"_s}});
    // The number taken by the failed print stays on the table, so the repaired print reuses it.
    const CheckPrintResult again = adisyon();
    EXPECT_TRUE(again.printed);
    EXPECT_EQ(again.number, r.number);
    EXPECT_TRUE(header(kHall, kTable, u"adisyaz"_s).toBool());
}

// The link breaks while the printed mark commits, after the paper came out: the cashier is
// told the check went to the printer under its number and was not marked, never that nothing
// was kept; the next "Adisyon" prints the same number.
TEST_F(CheckPrintTest, MarkLostAfterPrintingSaysWhatWasKept)
{
    // The link is cut by terminating the connection's PostgreSQL backend. That has no counterpart
    // on a local file database.
    if (testBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "a local file's commit is not lost with a link";
    int commits = 0;
    // The hook is called for every commit. It counts only calls made before the commit has run,
    // and on the second one it ends this connection's backend so that commit is lost.
    m_db->setCommitHook([&](Db& db, bool executed) {
        // The second COMMIT of the print is the printed mark (number, mark; a site without
        // timed games charges none).
        if (executed || ++commits != 2)
            return false;
        const qint64 pid = db.scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
        pgAdmin(u"SELECT pg_terminate_backend(%1, 5000)"_s.arg(pid));
        return false;
    });
    QString told;
    try {
        adisyon();
    } catch (const DbError& e) {
        told = e.text();
    }
    // The hook is cleared so the retry below commits normally.
    m_db->setCommitHook({});
    // Number 1 comes from the empty register. The message must say the check reached the printer.
    EXPECT_TRUE(told.startsWith(u"Adisyon 1 yazıcıya gönderildi"_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"hiçbir şey kaydedilmedi"_s));
    EXPECT_TRUE(printed(u"adisyon.prn"_s).contains("Adisyon: 1"));
    EXPECT_FALSE(header(kHall, kTable, u"adisyaz"_s).toBool());

    const CheckPrintResult again = adisyon();
    EXPECT_TRUE(again.printed);
    EXPECT_EQ(again.number, u"1"_s);
    EXPECT_TRUE(header(kHall, kTable, u"adisyaz"_s).toBool());
}

TEST(TimedGames, FeeAndMinutes)
{
    // In the expected fees, 45 and 60 minutes cost the base 50, 90 minutes adds 10, 105 minutes
    // adds 15, and 100 minutes costs 63.
    const GameRate rate{u"Bilardo"_s, 60, 50, 10, 30};
    for (const auto& [minutes, fee] : std::vector<std::pair<int, double>>{
             {45, 50}, {60, 50}, {90, 60}, {100, 63}, {105, 65}}) {
        EXPECT_EQ(gameFee(rate, minutes), fee) << minutes;
    }
    EXPECT_EQ(elapsedMinutes(QTime(21, 30), QTime(1, 15)), 224);
    // 12:00 to 13:40:59 counts as 100 minutes: the 59 seconds are not counted.
    EXPECT_EQ(elapsedMinutes(QTime(12, 0), QTime(13, 40, 59)), 100);
    // Across midnight outside the evening rule: the time played, never negative.
    EXPECT_EQ(elapsedMinutes(QTime(18, 0), QTime(5, 0)), 11 * 60);
    // 23:30 to 00:15 crosses midnight and reads as 45 minutes.
    EXPECT_EQ(elapsedText(QTime(23, 30), QTime(0, 15)), u"00:45:00"_s);

    // With a step of 0, exactly the base 60 minutes is charged normally, but one minute more
    // throws.
    const GameRate noStep{u"Bilardo"_s, 60, 50, 10, 0};
    EXPECT_EQ(gameFee(noStep, 60), 50);
    EXPECT_THROW(gameFee(noStep, 61), UserError);
}

TEST_F(CheckPrintTest, TimedGameChargesTheSameOnEveryPrint)
{
    insertRow(*m_db, u"Q_oyun"_s, {{u"oyun"_s, u"Bilardo"_s}, {u"sure"_s, 60.0},
                                   {u"fiyat"_s, 50.0}, {u"ekfiyat"_s, 10.0},
                                   {u"herbirsure"_s, 30.0}});
    line(u"Bilardo"_s, 0, u"12:25:09"_s); // 100 minutes before the clock's 14:05:09
    for (int print = 0; print < 2; ++print) {
        adisyon();
        Query q = m_db->exec(u"SELECT ozellik, mal, total FROM Q_master_detay "
                             "WHERE ReceteAdi = :r"_s,
                             {{u"r"_s, u"Bilardo"_s}});
        ASSERT_TRUE(q.next());
        // The fee for 100 minutes is 63, written as both total and cost. The header's 30 plus 63
        // stays 93 on the second print, so the fee is not added twice.
        EXPECT_EQ(q.number(u"total"_s), 63.0) << print;
        EXPECT_EQ(q.number(u"mal"_s), 63.0);
        EXPECT_EQ(q.text(u"ozellik"_s), u"01:40:00"_s);
        EXPECT_EQ(header(kHall, kTable, u"total"_s).toDouble(), 93.0);
    }

    // A rate without a step refuses before anything is numbered.
    m_db->exec(u"DELETE FROM Q_adisyon"_s);
    m_db->exec(u"UPDATE Q_master_table SET Adsno = 0"_s);
    // Once the register and number are cleared, a zero step must refuse before a new number is
    // written.
    m_db->exec(u"UPDATE Q_oyun SET herbirsure = 0"_s);
    EXPECT_THROW(adisyon(), UserError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s, 0), 0);
}

// The fiscal form in passes: what is on the paper is skipped, only new lines print, the
// totals come once the check has been printed.
TEST_F(CheckPrintTest, FiscalFormPrintsOnlyWhatIsNotOnThePaper)
{
    Terminal t = terminal();
    OfficialPrinter official(t);
    // With the two fixture lines, this makes three lines, none of them on the paper yet.
    line(u"Künefe"_s, 0, u"12:00:00"_s); // three lines on the table
    ASSERT_TRUE(official.fiscalContinuation());
    const QByteArray first = printed(u"resmi.prn"_s);
    // 4 + 3 empty lines, the head (4 lines without an account), 2 + 1 empty lines, 3 lines.
    EXPECT_TRUE(first.startsWith(QByteArray(QByteArray("\r\n").repeated(7) + "          11.12.2026   ")));
    EXPECT_TRUE(first.contains(QByteArray(QByteArray("\r\n").repeated(3) + "Corba   ")));
    // The check is not printed yet, so the first pass has no totals.
    EXPECT_FALSE(first.contains("GENEL"));
    // The head is now on the paper, so the next pass skips it.
    EXPECT_TRUE(header(kHall, kTable, u"ma_baslik"_s).toBool());

    line(u"Su"_s, 5, u"13:00:00"_s);
    line(u"Çay"_s, 5, u"13:00:00"_s);
    // Marking the check printed is what lets the second pass add the closing text.
    m_db->exec(u"UPDATE Q_master_table SET adisyaz = :t"_s, {{u"t"_s, true}});
    ASSERT_TRUE(official.fiscalContinuation());
    const QByteArray second = printed(u"resmi.prn"_s);
    // 4 + 5 + 2 empty lines, then 3 + 1, then only the two new lines.
    EXPECT_TRUE(second.startsWith(QByteArray(QByteArray("\r\n").repeated(15) + "Su     ")));
    EXPECT_TRUE(second.contains("Cay     "));
    EXPECT_FALSE(second.contains("Corba"));
    EXPECT_TRUE(second.contains("Kdv Dahildir."));
    // The three lines from the first pass plus the two new ones are marked.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE ma_yaz = :t"_s), 5);

    // An unwritable form printer marks nothing.
    line(u"Kola"_s, 5, u"13:30:00"_s);
    m_db->exec(u"UPDATE Q_Admin SET which_portad = :p"_s, {{u"p"_s, u"yok/resmi.prn"_s}});
    EXPECT_FALSE(official.fiscalContinuation());
    EXPECT_TRUE(m_ui.told.last().startsWith(u"Resmi yazıcısına yazılamadı (yok/resmi.prn)"_s));
    // Kola was not printed and stays unmarked, so the count is still 5.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE ma_yaz = :t"_s), 5);
}

// A clock whose first pause lets another terminal add a line while the form prints.
class InterruptingClock final : public Clock {
public:
    // `now()` is fixed at 14:05:09 on 11.12.2026. Only the first `pause` runs the callback.
    explicit InterruptingClock(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {}
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)); }
    void pause(int) const override
    {
        if (m_meanwhile)
            std::exchange(m_meanwhile, nullptr)();
    }

private:
    // This is mutable because `pause` is const but must clear the callback.
    mutable std::function<void()> m_meanwhile;
};

TEST_F(CheckPrintTest, FiscalPassMarksOnlyTheLinesItPrinted)
{
    const InterruptingClock clock([this] { line(u"Su"_s, 5, u"14:05:00"_s); });
    // `terminal()` is called when `m_printer` is still empty, because the next line dereferences
    // it.
    if (!m_printer)
        terminal();
    OfficialPrinter official(Terminal{*m_db, m_session, m_ui, clock, *m_printer});
    ASSERT_TRUE(official.fiscalContinuation());
    EXPECT_FALSE(printed(u"resmi.prn"_s).contains("Su  "));
    // The line added during the pause must be the only one left without the printed-form mark.
    Query q = m_db->exec(u"SELECT ReceteAdi FROM Q_master_detay WHERE ma_yaz IS NULL OR "
                         "ma_yaz = :f"_s,
                         {{u"f"_s, false}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"ReceteAdi"_s), u"Su"_s);
    EXPECT_FALSE(q.next());
}

TEST_F(CheckPrintTest, OfficialCheckAndFiscalClosingGoToTheOfficialPrinter)
{
    Terminal t = terminal();
    OfficialPrinter official(t);
    // No answers are scripted for any question asked here.
    m_ui.answers = {};
    ASSERT_TRUE(official.officialCheck());
    EXPECT_TRUE(header(kHall, kTable, u"adisyaz"_s).toBool());
    const QByteArray form = printed(u"resmi.prn"_s);
    EXPECT_TRUE(form.startsWith("\r\n\r\n\x1b!\x08\r\nP.O.S. : SALON 5\r\n"));
    EXPECT_TRUE(QFile::exists(QDir(m_site).filePath(u"mayaz.txt"_s)));

    // The closing replaces the file's earlier content. Its closing time comes from the clock,
    // 14:05:09.
    official.mali_yazhesapkapat(u"NAKIT"_s);
    EXPECT_EQ(printed(u"resmi.prn"_s),
              QByteArray("\r\n\r\n\r\nOdeme:...NAKIT\r\nKapanis Saati: 14:05:09\r\n\x1b\x65\x35\r\n"
                         "\x1b\r\n"));
}

} // namespace
