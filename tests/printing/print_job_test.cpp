/*
 * Tests how a PrintJob becomes bytes and how a Printer delivers them. Letters are folded and
 * encoded in a code page, and every line ends with CR LF. Printer writes the work file and the
 * output, takes its code page, timeout and confirmation from yazici.ini, and reports failures as
 * PrintError naming the output. For confirming outputs it sends a status request after the ticket
 * and waits for an answer; a FakePrinter stands for network printers and a pseudo-terminal for a
 * two-way device port.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "printing/print_job.h"
#include "printing/print_output.h"
#include "support/fake_printer.h"

using namespace ostrima;
using ostrima::test::FakePrinter;
using namespace Qt::StringLiterals;

namespace {

TEST(FoldTurkish, FoldsExactlyTheTwelveLetters)
{
    EXPECT_EQ(foldTurkish(u"ÇÖÜçöüĞğİıŞş"_s), u"COUcouGgIiSs"_s);
    // Other accented letters and symbols stay for the code page to carry.
    EXPECT_EQ(foldTurkish(u"âÂîéß€ 12/a"_s), u"âÂîéß€ 12/a"_s);
}

TEST(PrintJob, EveryLineEndsWithCrLfControlLinesIncluded)
{
    PrintJob job;
    job.control(esc::mode(0x1E));
    job.text(u"Masa 5"_s);
    job.empty(2);
    job.control(esc::modeNoParameter());
    job.control(esc::drawerKick('1'));
    // Every call, control or text, ends with CR LF. empty(2) adds two bare line ends, and the
    // parameterless mode command is ESC ! followed directly by CR LF.
    EXPECT_EQ(job.bytes("CP1254"),
              QByteArray("\x1B\x21\x1E\r\nMasa 5\r\n\r\n\r\n\x1B\x21\r\n\x1B\x70\x31\x64\r\n"));
}

TEST(PrintJob, TextIsEncodedInTheCodePage)
{
    struct Case {
        const char* codePage;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CP1254", u"İşÇğÜı"_s, "\xDD\xFE\xC7\xF0\xDC\xFD\r\n"},
        {"CP857", u"İşÇğÜı"_s, "\x98\x9F\x80\xA7\x9A\x8D\r\n"},
        {"ISO-8859-9", u"Şş"_s, "\xDE\xFE\r\n"},
        // Characters the code page lacks become "?", one each.
        {"CP1254", u"a€b✓c日"_s, "a\x80" "b?c?\r\n"},
        {"CP857", u"€x"_s, "?x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        PrintJob job;
        job.text(c.text);
        // Hex strings are compared so that a mismatch shows the byte values; € has a byte in
        // CP1254 but becomes "?" in CP857.
        EXPECT_EQ(job.bytes(c.codePage).toHex(' '), c.bytes.toHex(' '));
    }
}

// Gives each test a temporary site folder for yazici.ini, the work file and relative outputs, and
// a second folder for an absolute output outside the site.
class PrinterTest : public ::testing::Test {
protected:
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // Reading a missing file gives a marker that no expected content equals.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeIni(const QByteArray& content)
    {
        // Each call writes the site's yazici.ini fresh, replacing the previous content.
        QFile f(m_site.filePath(u"yazici.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A small job of one text line with a Turkish letter and a partial cut, short enough to
    // compare whole.
    PrintJob job() const
    {
        PrintJob j;
        j.text(u"Çay"_s);
        j.control(esc::partialCut());
        return j;
    }

    // job() as the printer gets it in CP1254.
    inline static const QByteArray kTicket{"\xC7" "ay\r\n\x1B\x69\r\n"};
    QTemporaryDir m_site;
    QTemporaryDir m_elsewhere;
};

TEST_F(PrinterTest, WritesWorkFileAndOutputRelativeOrAbsolute)
{
    // The printers folder has to exist, since an output in a missing folder fails.
    ASSERT_TRUE(QDir(m_site.path()).mkpath(u"printers"_s));
    const QByteArray expected("\xC7" "ay\r\n\x1B\x69\r\n");
    const Printer printer(m_site.path());
    const QString absolute = m_elsewhere.filePath(u"bar.prn"_s);
    // Earlier, longer jobs in the output and in the work file are replaced, not appended to
    // or left standing behind the new one.
    for (const QString& earlier : {absolute, m_site.filePath(u"siparis.txt"_s)}) {
        QFile old(earlier);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer job");
    }

    // The relative output and the work file name are both resolved against the site folder.
    printer.print(job(), u"siparis.txt"_s, u"printers/mutfak.prn"_s);
    printer.print(job(), u"siparis.txt"_s, absolute);

    EXPECT_EQ(read(m_site.filePath(u"printers/mutfak.prn"_s)), expected);
    EXPECT_EQ(read(absolute), expected); // truncated, not appended
    EXPECT_EQ(read(m_site.filePath(u"siparis.txt"_s)), expected);
}

TEST_F(PrinterTest, CodePageComesFromYaziciIni)
{
    // The comment after ";" and the spaces before it are dropped, leaving CP857 as the code page.
    writeIni("[yazici]\ncodepage=CP857   ; DOS Turkish\ntimeout=800\n");
    const Printer printer(m_site.path());
    EXPECT_EQ(printer.codePage(), QByteArray("CP857"));
    printer.print(job(), u"a.txt"_s, u"out.prn"_s);
    // Ç encodes to a different byte in CP857 than in CP1254, so this output shows that the ini's
    // page was used.
    EXPECT_EQ(read(m_site.filePath(u"out.prn"_s)), QByteArray("\x80" "ay\r\n\x1B\x69\r\n"));
}

TEST_F(PrinterTest, FailuresNameTheOutput)
{
    const struct
    {
        QString output;
        QString reason;
    } cases[] = {
        {u""_s, u"yazıcı tanımlı değil"_s},
        {u"printers/no-such-dir/mutfak.prn"_s, u"klasör bulunamadı"_s},
        {m_elsewhere.path(), u"bu bir klasör, dosya ya da aygıt değil"_s},
        {u"tcp://127.0.0.1:1"_s, u"yazıcı bağlantıyı reddetti"_s},
        {u"tcp://nowhere"_s, u"ağ yazıcısının adresi tcp://sunucu:port biçiminde olmalı"_s},
    };
    const Printer printer(m_site.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        try {
            // Every case must throw; reaching the next line counts as a failure.
            printer.print(job(), u"siparis.txt"_s, c.output);
            ADD_FAILURE() << "no error";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.printer(), c.output);
            EXPECT_EQ(e.reason(), c.reason);
            // The full text names the output before the reason.
            EXPECT_EQ(e.text(), c.output + u" yazıcısına yazılamadı: "_s + c.reason);
        }
    }
    writeIni("codepage=NO-SUCH-PAGE\n");
    // An unknown code page in the ini makes the Printer fail with PrintError; the check covers
    // construction and printing together.
    EXPECT_THROW(Printer(m_site.path()).print(job(), u"a.txt"_s, u"out.prn"_s), PrintError);
}

// What each kind of network printer does with a ticket: only one that answers the status
// request after it has taken it; the others fail with their reason.
TEST_F(PrinterTest, NetworkPrinterTakesATicketOnlyWhenItAnswersTheStatusRequest)
{
    using B = FakePrinter::Behaviour;
    const struct
    {
        const char* name;
        B behaviour;
        int extraLines;
        QString reason; // empty: printed
    } cases[] = {
        {"answers", B::Answers, 0, {}},
        {"answers after flow control and automatic status", B::ReportsThenAnswers, 0, {}},
        {"paper near its end still prints", B::PaperNearEnd, 0, {}},
        {"never reads", B::NeverReads, 0, u"yazıcı 300 ms içinde durum bildirmedi"_s},
        // A long ticket fits in the network's buffers just the same.
        {"never reads a long ticket", B::NeverReads, 400,
         u"yazıcı 300 ms içinde durum bildirmedi"_s},
        {"closes at once", B::ClosesAtOnce, 0, u"yazıcı bağlantıyı kapattı"_s},
        {"paper out", B::PaperOut, 0, u"yazıcıda kağıt yok"_s},
    };
    // A 300 ms timeout keeps the silent cases short, and the number reappears in their reason
    // text.
    writeIni("[yazici]\ntimeout=300\n");
    const Printer printer(m_site.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJob ticket = job();
        for (int i = 0; i < c.extraLines; ++i)
            ticket.text(u"1 X Adana Kebap .............................."_s);
        const QByteArray bytes = ticket.bytes("CP1254");
        FakePrinter fake(c.behaviour);
        try {
            printer.print(ticket, u"siparis.txt"_s, fake.output());
            EXPECT_TRUE(c.reason.isEmpty()) << "no error";
            // On success the printer got the ticket followed by the status request, and answered
            // it once.
            EXPECT_EQ(fake.received(), bytes + statusRequest());
            EXPECT_EQ(fake.answered(), 1);
        } catch (const PrintError& e) {
            EXPECT_EQ(e.reason().toStdString(), c.reason.toStdString());
            EXPECT_EQ(e.printer(), fake.output());
        }
        // The work file holds the ticket alone, for reprinting by hand.
        EXPECT_EQ(read(m_site.filePath(u"siparis.txt"_s)), bytes);
    }
}

TEST_F(PrinterTest, ConfirmationIsSetForAllNetworkPrintersAndPerOutput)
{
    const struct
    {
        const char* ini;
        QString output;
        int timeoutMs;
        bool confirm;
    } cases[] = {
        {"", u"tcp://10.0.0.5:9100"_s, 5000, true},
        {"", u"printers/mutfak.prn"_s, 5000, false},
        {"", u"/dev/ttyS0"_s, 5000, false},
        {"onay=0\n", u"tcp://10.0.0.5:9100"_s, 5000, false},
        {"[yazici]\nonay=hayır\ntimeout=800\n[tcp://10.0.0.5:9100]\nonay=1\n",
         u"tcp://10.0.0.5:9100"_s, 800, true},
        {"[yazici]\nonay=hayır\n[tcp://10.0.0.5:9100]\nonay=1\n", u"tcp://10.0.0.6:9100"_s,
         5000, false},
        // A section is found as the routing row spells the output, host case aside.
        {"timeout=700\n[TCP://Bar:9100] ; the bar\nonay=0\ntimeout=150\n",
         u" tcp://bar:9100 "_s, 150, false},
        {"[Yazıcı]\nonay=0\n", u"tcp://10.0.0.5:9100"_s, 5000, false},
        {"[/dev/ttyS0]\nonay=evet\n", u"/dev/ttyS0"_s, 5000, true},
        {"[/dev/ttyS0]\nonay=evet\n", u"/dev/TTYS0"_s, 5000, false},
        // Unreadable values leave the setting as it was.
        {"onay=belki\ntimeout=-5\n", u"tcp://10.0.0.5:9100"_s, 5000, true},
    };
    // Keys outside any section act as defaults, [yazici] applies to every output, and a section
    // named like the output overrides both. Without settings, the timeout is 5000 ms and
    // confirmation is on for tcp outputs only. Section names match the trimmed output with the tcp
    // host compared regardless of case, but device paths must match exactly, and [Yazıcı] is not
    // taken for [yazici].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        writeIni(c.ini);
        const OutputOptions o = Printer(m_site.path()).outputOptions(c.output);
        EXPECT_EQ(o.timeoutMs, c.timeoutMs) << c.output.toStdString();
        EXPECT_EQ(o.confirm, c.confirm) << c.output.toStdString();
    }
}

// With confirmation off, a network printer has taken what was written, as before.
TEST_F(PrinterTest, PrinterWithoutConfirmationTakesWhatWasWritten)
{
    FakePrinter fake(FakePrinter::Behaviour::Answers);
    // The fake's own output string names the section, so only this printer's confirmation is
    // turned off.
    writeIni("[" + fake.output().toUtf8() + "]\nonay=0\n");
    Printer(m_site.path()).print(job(), u"siparis.txt"_s, fake.output());
    QDeadlineTimer deadline(10000);
    // Without confirmation, print does not wait for the printer to read, so the test polls for up
    // to ten seconds for the bytes to arrive.
    while (fake.received() != kTicket && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    EXPECT_EQ(fake.received(), kTicket); // no status request
}

// A two-way device port (here a pseudo-terminal) confirms like a network printer; a plain
// file cannot.
TEST_F(PrinterTest, TwoWayDevicePortConfirmsWhenItsSectionSaysSo)
{
    const struct
    {
        const char* name;
        std::optional<char> answer;
        QString reason;
    } cases[] = {
        {"answers", '\x00', {}},
        {"paper out", '\x0F', u"yazıcıda kağıt yok"_s},
        {"silent", std::nullopt, u"yazıcı 300 ms içinde durum bildirmedi"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The master end of a pseudo-terminal plays the printer, and the slave's path is the
        // device the Printer opens.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const QString device = QString::fromLocal8Bit(::ptsname(master));
        writeIni("[" + device.toUtf8() + "]\nonay=1\ntimeout=300\n");
        QByteArray received;
        std::thread printerSide([&] {
            char buf[256];
            // The printer side reads until the data ends with the status request, then sends the
            // case's answer byte, or nothing for the silent case. A ten-second poll limit ends the
            // thread if nothing arrives.
            while (!received.endsWith(statusRequest())) {
                pollfd p {master, POLLIN, 0};
                if (::poll(&p, 1, 10000) <= 0)
                    return;
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    return;
                received += QByteArray(buf, n);
            }
            if (c.answer)
                (void)::write(master, &*c.answer, 1);
        });
        try {
            Printer(m_site.path()).print(job(), u"siparis.txt"_s, device);
            EXPECT_TRUE(c.reason.isEmpty()) << "no error";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
        // The thread is joined before the master is closed, so it never reads a closed descriptor.
        printerSide.join();
        ::close(master);
        // In every case, failures included, the device received the ticket and the status request
        // exactly once.
        EXPECT_EQ(received, kTicket + statusRequest());
    }

    // Neither a plain file nor a missing device can answer; nothing is created.
    QFile existing(m_site.filePath(u"out.prn"_s));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Both outputs ask for confirmation: a plain file cannot give it, and the missing device
    // cannot be opened.
    writeIni("[out.prn]\nonay=1\n[missing.prn]\nonay=1\n");
    const struct
    {
        QString output;
        QString reason;
    } refused[] = {
        {u"out.prn"_s, u"dosya durum bildiremez; yazici.ini'de bu çıkış için onay=0 olmalı"_s},
        {u"missing.prn"_s, u"aygıt bulunamadı"_s},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.output.toStdString());
        try {
            Printer(m_site.path()).print(job(), u"siparis.txt"_s, c.output);
            ADD_FAILURE() << "no error";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.reason().toStdString(), c.reason.toStdString());
        }
    }
    // A missing output with confirmation on is not created as a file.
    EXPECT_FALSE(QFile::exists(m_site.filePath(u"missing.prn"_s)));
}

} // namespace
