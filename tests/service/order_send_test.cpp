/*
 * Tests the order sender's "send" path against a hall whose departments print to files under the
 * site directory. Helpers insert a queue row in Q_master_delete for each order and, for
 * non-returns, a matching unsent check line in Q_master_detay. Each send builds a new Printer and
 * OrderSender over the fixture's database, session, scripted interaction and clock. The assertions
 * read the output files back as Latin-1 and count the queue rows and unsent lines that remain. The
 * cases cover per-department tickets, failing outputs, printing switched off, returns, the food
 * copy, two terminals at once, held lines and network printers that do not confirm.
 */
#include <atomic>
#include <thread>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/terminal.h"
#include "printing/print_job.h"
#include "service/order_send.h"
#include "service_fixture.h"
#include "support/fake_printer.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

// A hall routing MUTFAK and BAR to files under the site's printers/; PASTA has no printer.
class OrderSendTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Printer outputs are relative paths, and the printed() helper resolves them under this
        // directory.
        m_site = m_database->siteDir();
        // Some tests block an output by creating a directory at its path, so the parent folder
        // must already exist.
        ASSERT_TRUE(QDir(m_site).mkpath(u"printers"_s));
        addHall(kHall);
        // The table's waiter differs from the line's waiter, so the kitchen ticket check can tell
        // which of the two is printed.
        addTable(kHall, kTable, 1, {{u"waiter"_s, u"Şükrü"_s}, {u"pax"_s, 2.0}});
        route(u"MUTFAK"_s, u"printers/mutfak.prn"_s);
        route(u"BAR"_s, u"printers/bar.prn"_s);
        // abiyer starts empty, and only the food-copy tests set it to an output path; clnum "7"
        // matches lblpcadi below.
        insertRow(*m_db, u"q_admin_c"_s, {{u"clnum"_s, u"7"_s}, {u"abiyer"_s, u""_s}});
        m_session.pos_ed = kHall;
        m_session.masano = kTable;
        m_session.lblpcadi = u"7"_s;
    }

    // Adds one Q_Admin_Details row mapping a department of kHall to an output path relative to the
    // site.
    void route(const QString& department, const QString& output)
    {
        insertRow(*m_db, u"Q_Admin_Details"_s,
                  {{u"hall_name"_s, kHall}, {u"DEPARTMENT"_s, department},
                   {u"PRNT_PATH"_s, output}});
    }

    // A check line and its queue row, as an add leaves them.
    void order(const QString& product, const QString& department, int iade = 0,
               const QString& category = u"Yiyecek"_s, const QString& masa = kTable)
    {
        // The pre-increment starts at 101, and the same sil ties the queue row to its check line.
        const double sil = ++m_sil;
        insertRow(*m_db, u"Q_master_delete"_s,
                  {{u"sil"_s, sil}, {u"gndr"_s, u"gonder"_s}, {u"ozellik"_s, u""_s},
                   {u"hall_name"_s, kHall}, {u"masa"_s, masa}, {u"ReceteAdi"_s, product},
                   {u"adet"_s, 1.0}, {u"category"_s, category},
                   {u"department"_s, department}, {u"articel_id"_s, 1}, {u"iade"_s, iade}});
        // Returns get only a queue row, so they never appear in unsent().
        if (iade == 0)
            insertRow(*m_db, u"Q_master_detay"_s,
                      {{u"sil"_s, sil}, {u"hall_name"_s, kHall}, {u"masa"_s, masa},
                       {u"ReceteAdi"_s, product}, {u"adet"_s, 1.0}, {u"total"_s, 10.0},
                       {u"yaz"_s, false}, {u"waiter"_s, u"Ayşe"_s}});
    }

    // A new Printer and OrderSender on each call keeps sender state from carrying over between
    // sends in one test.
    SendResult send(const QString& site = {})
    {
        const Printer printer(site.isEmpty() ? m_site : site);
        OrderSender sender(Terminal{*m_db, m_session, m_ui, m_clock, printer});
        return sender.send();
    }

    // Returns "<nothing>" when the file cannot be opened, so a missing ticket differs from an
    // empty file.
    QString printed(const QString& file) const
    {
        QFile f(QDir(m_site).filePath(u"printers/"_s + file));
        if (!f.open(QIODevice::ReadOnly))
            return u"<nothing>"_s;
        return QString::fromLatin1(f.readAll());
    }

    int count(const QString& sql)
    {
        // Both :h and :m are bound, for kHall and kTable.
        return m_db->scalar(sql, {{u"h"_s, kHall}, {u"m"_s, kTable}}).toInt();
    }
    int waiting() { return count(u"SELECT COUNT(*) FROM Q_master_delete WHERE masa = :m"_s); }
    // Names of the check lines still marked unsent.
    QStringList unsent()
    {
        QStringList out;
        // This reads every table's lines in insertion order, not only table 5.
        Query q = m_db->exec(u"SELECT ReceteAdi, yaz FROM Q_master_detay ORDER BY QD_ID"_s);
        while (q.next())
            if (!q.flag(u"yaz"_s))
                out << q.text(u"ReceteAdi"_s);
        return out;
    }

    inline static const QString kHall = u"SALON"_s;
    inline static const QString kTable = u"5"_s;
    QString m_site;
    // This is the sil counter that order() increments.
    int m_sil = 100;
};

TEST_F(OrderSendTest, OneTicketPerDepartmentAndTheQueueEmpties)
{
    order(u"Çorba"_s, u"MUTFAK"_s);
    order(u"Kebap"_s, u"MUTFAK"_s);
    order(u"Ayran"_s, u"BAR"_s);
    order(u"Makarna"_s, u"PASTA"_s); // no printer: stays waiting, nobody is told

    const SendResult r = send();

    // Both departments are expected in the order BAR, MUTFAK, even though the kitchen lines were
    // queued first.
    EXPECT_EQ(r.printed, (QStringList{u"BAR"_s, u"MUTFAK"_s}));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_TRUE(m_ui.told.isEmpty());
    const QString kitchen = printed(u"mutfak.prn"_s);
    EXPECT_TRUE(kitchen.contains(u"1 X Corba\r\n"_s)) << kitchen.toStdString();
    EXPECT_TRUE(kitchen.contains(u"1 X Kebap\r\n"_s));
    // The date and time come from the fixture clock, and the waiter is the line's waiter,
    // transliterated like the product names.
    EXPECT_TRUE(kitchen.contains(u" Ayse   11.12.2026  14:05:09\r\n"_s)); // the line's waiter
    EXPECT_EQ(kitchen.count(QString(41, u'-')), 2);
    EXPECT_FALSE(kitchen.contains(u"Ayran"_s));
    EXPECT_EQ(printed(u"bar.prn"_s).count(u" X "_s), 1);
    // Only the PASTA row remains, and its check line is still unsent.
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(unsent(), QStringList{u"Makarna"_s});
}

TEST_F(OrderSendTest, FailingPrinterKeepsItsLinesUntilASendPrintsThem)
{
    order(u"Çorba"_s, u"MUTFAK"_s);
    order(u"Kebap"_s, u"MUTFAK"_s);
    order(u"Ayran"_s, u"BAR"_s);
    // The kitchen's output cannot be opened: a directory stands in its place.
    ASSERT_TRUE(QDir(m_site).mkpath(u"printers/mutfak.prn"_s));

    SendResult r = send();

    // The bar still prints although the kitchen failed in the same send.
    EXPECT_EQ(r.printed, QStringList{u"BAR"_s});
    ASSERT_EQ(m_ui.told.size(), 1);
    EXPECT_TRUE(m_ui.told[0].startsWith(
        u"MUTFAK yazıcısına yazılamadı (printers/mutfak.prn): "_s))
        << m_ui.told[0].toStdString();
    EXPECT_TRUE(m_ui.told[0].endsWith(
        u"Siparişler bekliyor; yazıcıyı kontrol edip yeniden gönderin."_s));
    EXPECT_TRUE(printed(u"bar.prn"_s).contains(u"1 X Ayran"_s));
    // Both kitchen rows stay queued, and their check lines stay unsent.
    EXPECT_EQ(waiting(), 2);
    EXPECT_EQ(unsent(), (QStringList{u"Çorba"_s, u"Kebap"_s}));

    // Removing the directory makes the kitchen output writable again, and deleting bar.prn lets a
    // reprint of the bar line show up.
    ASSERT_TRUE(QDir(m_site).rmdir(u"printers/mutfak.prn"_s));
    QFile::remove(QDir(m_site).filePath(u"printers/bar.prn"_s));
    r = send();

    EXPECT_EQ(r.printed, QStringList{u"MUTFAK"_s});
    // The size stays at one, so a successful send adds no message.
    EXPECT_EQ(m_ui.told.size(), 1);
    EXPECT_EQ(printed(u"mutfak.prn"_s).count(u" X "_s), 2);
    EXPECT_EQ(printed(u"bar.prn"_s), u"<nothing>"_s); // the bar's line is not printed again
    EXPECT_EQ(waiting(), 0);
    EXPECT_TRUE(unsent().isEmpty());
}

TEST_F(OrderSendTest, PrintingSwitchedOffDropsTheQueueSilently)
{
    order(u"Çorba"_s, u"MUTFAK"_s);
    order(u"Eski iade"_s, u"BAR"_s, 1);
    m_session.yazdirma = false;

    const SendResult r = send();

    // With yazdirma off, both the normal row and the return row are dropped without printing, and
    // the check lines count as sent.
    EXPECT_TRUE(r.suppressed);
    EXPECT_EQ(printed(u"mutfak.prn"_s), u"<nothing>"_s);
    EXPECT_EQ(printed(u"bar.prn"_s), u"<nothing>"_s);
    EXPECT_EQ(waiting(), 0);
    EXPECT_TRUE(unsent().isEmpty());
}

TEST_F(OrderSendTest, ReturnedLinesPrintOnlyCancellationTickets)
{
    order(u"Çorba"_s, u"MUTFAK"_s, 1);
    order(u"Pilav"_s, u"MUTFAK"_s, 1);
    order(u"Makarna"_s, u"PASTA"_s, 1); // nowhere to print: dropped with the others
    order(u"Rakı"_s, u"BAR"_s, 1);
    // Only the return's queue row must stay behind when the bar fails.
    ASSERT_TRUE(QDir(m_site).mkpath(u"printers/bar.prn"_s)); // the bar's return must wait

    const SendResult r = send();

    EXPECT_EQ(r.printed, QStringList{u"MUTFAK"_s});
    const QString kitchen = printed(u"mutfak.prn"_s);
    EXPECT_TRUE(kitchen.contains(u"I A D E / CANCEL"_s));
    EXPECT_TRUE(kitchen.contains(u"Corba.........................."_s));
    // No " X " order line may appear, so a return never prints as a new order.
    EXPECT_FALSE(kitchen.contains(u" X "_s));
    ASSERT_EQ(m_ui.told.size(), 1);
    EXPECT_TRUE(m_ui.told[0].contains(u"İadeler bekliyor"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_delete WHERE masa = :m AND iade = 1"_s), 1);
    // Rakı is the only row left, so the PASTA return with no printer was deleted.
    EXPECT_EQ(m_db->scalar(u"SELECT ReceteAdi FROM Q_master_delete"_s).toString(), u"Rakı"_s);
}

TEST_F(OrderSendTest, FoodCopyComesFirstAndItsFailureStopsNothing)
{
    order(u"Çorba"_s, u"MUTFAK"_s);
    order(u"Ayran"_s, u"BAR"_s, 0, u"İçecek"_s);
    struct Case {
        QString output;
        bool printed;
    };
    // The first output is writable; the second fails because its folder "x" does not exist.
    for (const Case& c : {Case{u"printers/abiyer.prn"_s, true}, Case{u"printers/x/y.prn"_s, false}}) {
        SCOPED_TRACE(c.output.toStdString());
        m_db->exec(u"UPDATE q_admin_c SET abiyer = :a"_s, {{u"a"_s, c.output}});
        // Messages are cleared so that each case counts only its own.
        m_ui.told.clear();

        const SendResult r = send();

        EXPECT_EQ(r.foodCopy, c.printed);
        // Department tickets print in both cases, so a failed food copy blocks nothing.
        EXPECT_EQ(r.printed, (QStringList{u"BAR"_s, u"MUTFAK"_s}));
        EXPECT_EQ(m_ui.told.size(), c.printed ? 0 : 1);
        if (c.printed) {
            const QString copy = printed(u"abiyer.prn"_s);
            EXPECT_TRUE(copy.contains(u"Corba..."_s)) << copy.toStdString();
            // Ayran is in the İçecek category, so only the Yiyecek line reaches the food copy.
            EXPECT_FALSE(copy.contains(u"Ayran"_s));
            EXPECT_TRUE(copy.endsWith(u"\x1Bp0d\r\n\x1Bp1d\r\n"_s));
        } else {
            EXPECT_TRUE(m_ui.told[0].contains(u"(printers/x/y.prn)"_s));
        }
        // The send emptied the queue, so the same two orders are queued again for the next case.
        order(u"Çorba"_s, u"MUTFAK"_s);
        order(u"Ayran"_s, u"BAR"_s, 0, u"İçecek"_s);
    }
}

// Two terminals sending one table at the same moment: every queue row on exactly one ticket.
TEST_F(OrderSendTest, TwoTerminalsPrintEveryRowOnce)
{
    // The food copy is enabled so the test can check that exactly one of the two terminals prints
    // it.
    m_db->exec(u"UPDATE q_admin_c SET abiyer = :a"_s, {{u"a"_s, u"printers/abiyer.prn"_s}});
    // A second site gives terminal 1 its own output files, so each ticket can be traced to the
    // terminal that printed it.
    QTemporaryDir otherSite;
    ASSERT_TRUE(QDir(otherSite.path()).mkpath(u"printers"_s));
    const QString sites[] = {m_site, otherSite.path()};
    // This captures the product name from each order line of a ticket.
    const QRegularExpression ticketLine(u"^1 X (R\\d+-\\d+)$"_s,
                                        QRegularExpression::MultilineOption);
    for (int round = 0; round < 15; ++round) {
        QStringList queued;
        for (int i = 0; i < 6; ++i) {
            const QString name = u"R%1-%2"_s.arg(round).arg(i);
            // Rows are queued with masa "5 ", and terminal 0 sends kTable while terminal 1 sends
            // "5 ".
            order(name, i % 2 ? u"BAR"_s : u"MUTFAK"_s, 0, u"Yiyecek"_s, u"5 "_s);
            queued << name;
        }
        for (const QString& site : sites) {
            // Outputs are cleared each round, so the files hold only this round's tickets.
            QFile::remove(QDir(site).filePath(u"printers/mutfak.prn"_s));
            QFile::remove(QDir(site).filePath(u"printers/bar.prn"_s));
            QFile::remove(QDir(site).filePath(u"printers/abiyer.prn"_s));
        }
        // Each thread counts itself in and spins until both senders exist, so the two send() calls
        // start as close together as possible.
        std::atomic<int> ready{0};
        std::string errors[2];
        auto terminal = [&](int t) {
            try {
                // Each thread opens its own database connection and copies the session, as two
                // terminals would.
                auto db = m_database->open();
                Session session = m_session;
                session.masano = t ? u"5 "_s : kTable; // one table, spelled two ways
                ScriptedInteraction ui;
                const Printer printer(sites[t]);
                OrderSender sender(Terminal{*db, session, ui, m_clock, printer});
                ++ready;
                while (ready < 2) {
                }
                sender.send();
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        };
        std::thread a(terminal, 0);
        std::thread b(terminal, 1);
        a.join();
        b.join();
        // Any exception in either thread fails the round with its message.
        ASSERT_EQ(errors[0] + errors[1], "");

        QStringList seen;
        for (const QString& site : sites) {
            for (const char* file : {"printers/mutfak.prn", "printers/bar.prn"}) {
                QFile f(QDir(site).filePath(QLatin1String(file)));
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                // Carriage returns are stripped so the multiline "$" matches at each line end.
                const QString text = QString::fromLatin1(f.readAll()).remove(u'\r');
                for (const auto& m : ticketLine.globalMatch(text))
                    seen << m.captured(1);
            }
        }
        seen.sort();
        queued.sort();
        // Sorted equality fails on both a duplicate and a missing name, so each row appears on
        // exactly one ticket.
        ASSERT_EQ(seen, queued) << "round " << round;
        ASSERT_EQ(waiting(), 0);
        // Exactly one of the two sites may hold a food copy.
        const int foodCopies = int(QFile::exists(QDir(m_site).filePath(u"printers/abiyer.prn"_s)))
            + int(QFile::exists(QDir(otherSite.path()).filePath(u"printers/abiyer.prn"_s)));
        ASSERT_EQ(foodCopies, 1) << "round " << round;
    }
}

TEST_F(OrderSendTest, FirePrintsAHeldLineOnItsDepartmentsPrinter)
{
    insertRow(*m_db, u"Q_ITEMS"_s, {{u"ADI"_s, u"Künefe"_s}, {u"GRUP"_s, u"TATLILAR"_s}});
    // Künefe's group TATLILAR routes to MUTFAK through Q_Admin_Second.
    insertRow(*m_db, u"Q_Admin_Second"_s, {{u"hall_name"_s, kHall}, {u"GRUP"_s, u"TATLILAR"_s},
                                           {u"DEPARTMENT"_s, u"MUTFAK"_s}});
    const Printer printer(m_site);
    OrderSender sender(Terminal{*m_db, m_session, m_ui, m_clock, printer});
    // No Q_mars rows exist yet, so no lines are held.
    EXPECT_TRUE(sender.heldLines().isEmpty());

    insertRow(*m_db, u"Q_mars"_s, {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable},
                                   {u"MADI"_s, u"Künefe"_s}, {u"adet"_s, 2.0}});
    // This row is for table 6, so the session's table 5 lists only the first row.
    insertRow(*m_db, u"Q_mars"_s, {{u"hall_name"_s, kHall}, {u"Masa"_s, u"6"_s},
                                   {u"MADI"_s, u"Künefe"_s}, {u"adet"_s, 1.0}});
    QList<HeldLine> held = sender.heldLines();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].MADI, u"Künefe"_s);

    // Printer out of order: the line stays held.
    ASSERT_TRUE(QDir(m_site).mkpath(u"printers/mutfak.prn"_s));
    // A failed fire throws PrintError and leaves the line held.
    EXPECT_THROW(sender.fire(held[0]), PrintError);
    EXPECT_EQ(sender.heldLines().size(), 1);

    ASSERT_TRUE(QDir(m_site).rmdir(u"printers/mutfak.prn"_s));
    sender.fire(held[0]);
    const QString ticket = printed(u"mutfak.prn"_s);
    EXPECT_TRUE(ticket.contains(u"----MARS----\r\nPOS :SALON  Masa: 5\r\n"_s));
    EXPECT_TRUE(ticket.contains(u"K\xFCnefe    Adet:..2\r\n"_s)) << ticket.toStdString();
    EXPECT_TRUE(sender.heldLines().isEmpty());
    // Only the fired row is deleted; table 6's row remains.
    EXPECT_EQ(m_db->scalar(u"SELECT COUNT(*) FROM Q_mars"_s).toInt(), 1);
}

// A kitchen printer on the network that does not confirm its ticket (hung, cover open, out
// of paper) keeps the kitchen's lines waiting with the reason; once a printer answers, the
// next send prints each of them once.
TEST_F(OrderSendTest, NetworkPrinterThatDoesNotConfirmKeepsItsLinesWaiting)
{
    using B = FakePrinter::Behaviour;
    const struct
    {
        const char* name;
        B behaviour;
        QString reason; // empty: the printer takes the ticket
    } cases[] = {
        {"answers", B::Answers, {}},
        {"never reads", B::NeverReads, u"yazıcı 300 ms içinde durum bildirmedi"_s},
        {"closes at once", B::ClosesAtOnce, u"yazıcı bağlantıyı kapattı"_s},
        {"paper out", B::PaperOut, u"yazıcıda kağıt yok"_s},
    };
    // Sets a 300 ms timeout in yazici.ini in the site directory, which the "never reads" reason
    // quotes.
    QFile ini(QDir(m_site).filePath(u"yazici.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[yazici]\ntimeout=300\n");
    ini.close();
    // Points MUTFAK's route at the fake printer's output.
    const auto routeKitchen = [&](const FakePrinter& printer) {
        m_db->exec(u"UPDATE Q_Admin_Details SET PRNT_PATH = :p WHERE DEPARTMENT = :d"_s,
                   {{u"p"_s, printer.output()}, {u"d"_s, u"MUTFAK"_s}});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.told.clear();
        // Each case gets a new FakePrinter with its own behaviour.
        FakePrinter kitchen(c.behaviour);
        routeKitchen(kitchen);
        order(u"Çorba"_s, u"MUTFAK"_s);
        order(u"Kebap"_s, u"MUTFAK"_s);

        SendResult r = send();

        // In the "answers" case each line arrives once, and nothing is left waiting.
        if (c.reason.isEmpty()) {
            EXPECT_EQ(r.printed, QStringList{u"MUTFAK"_s});
            EXPECT_TRUE(m_ui.told.isEmpty());
            EXPECT_EQ(kitchen.received().count("1 X Corba\r\n"), 1);
            EXPECT_EQ(kitchen.received().count("1 X Kebap\r\n"), 1);
            EXPECT_EQ(waiting(), 0);
            EXPECT_TRUE(unsent().isEmpty());
            continue;
        }
        EXPECT_TRUE(r.printed.isEmpty());
        ASSERT_EQ(m_ui.told.size(), 1);
        // The message names the department, the fake's output and the case's reason.
        EXPECT_EQ(m_ui.told[0], u"MUTFAK yazıcısına yazılamadı (%1): %2. Siparişler bekliyor; "
                                "yazıcıyı kontrol edip yeniden gönderin."_s
                                    .arg(kitchen.output(), c.reason));
        EXPECT_EQ(waiting(), 2);
        EXPECT_EQ(unsent(), (QStringList{u"Çorba"_s, u"Kebap"_s}));

        // A default-constructed FakePrinter takes the ticket, so it acts as the repaired printer.
        FakePrinter repaired;
        routeKitchen(repaired);
        r = send();
        EXPECT_EQ(r.printed, QStringList{u"MUTFAK"_s});
        // Each line arrives exactly once, even after the failed attempt.
        EXPECT_EQ(repaired.received().count("1 X Corba\r\n"), 1);
        EXPECT_EQ(repaired.received().count("1 X Kebap\r\n"), 1);
        EXPECT_EQ(waiting(), 0);
        EXPECT_TRUE(unsent().isEmpty());
    }
}

} // namespace
