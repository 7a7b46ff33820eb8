#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "printing/print_job.h"

using namespace ostrima;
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
        EXPECT_EQ(job.bytes(c.codePage).toHex(' '), c.bytes.toHex(' '));
    }
}

class PrinterTest : public ::testing::Test {
protected:
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeIni(const QByteArray& content)
    {
        QFile f(m_site.filePath(u"yazici.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    PrintJob job() const
    {
        PrintJob j;
        j.text(u"Çay"_s);
        j.control(esc::partialCut());
        return j;
    }

    QTemporaryDir m_site;
    QTemporaryDir m_elsewhere;
};

TEST_F(PrinterTest, WritesWorkFileAndOutputRelativeOrAbsolute)
{
    ASSERT_TRUE(QDir(m_site.path()).mkpath(u"printers"_s));
    const QByteArray expected("\xC7" "ay\r\n\x1B\x69\r\n");
    const Printer printer(m_site.path());
    const QString absolute = m_elsewhere.filePath(u"bar.prn"_s);
    QFile old(absolute);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer job");
    old.close();

    printer.print(job(), u"siparis.txt"_s, u"printers/mutfak.prn"_s);
    printer.print(job(), u"siparis.txt"_s, absolute);

    EXPECT_EQ(read(m_site.filePath(u"printers/mutfak.prn"_s)), expected);
    EXPECT_EQ(read(absolute), expected); // truncated, not appended
    EXPECT_EQ(read(m_site.filePath(u"siparis.txt"_s)), expected);
}

TEST_F(PrinterTest, CodePageComesFromYaziciIni)
{
    writeIni("[yazici]\ncodepage=CP857   ; DOS Turkish\ntimeout=800\n");
    const Printer printer(m_site.path());
    EXPECT_EQ(printer.codePage(), QByteArray("CP857"));
    printer.print(job(), u"a.txt"_s, u"out.prn"_s);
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
            printer.print(job(), u"siparis.txt"_s, c.output);
            ADD_FAILURE() << "no error";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.printer(), c.output);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.text(), c.output + u" yazıcısına yazılamadı: "_s + c.reason);
        }
    }
    writeIni("codepage=NO-SUCH-PAGE\n");
    EXPECT_THROW(Printer(m_site.path()).print(job(), u"a.txt"_s, u"out.prn"_s), PrintError);
}

TEST_F(PrinterTest, NetworkPrinterGetsTheBytes)
{
    // The printer side runs in its own thread, as a real printer would answer on its own.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    QByteArray received;
    std::unique_ptr<QThread> printerSide(QThread::create([&] {
        if (!server.waitForNewConnection(5000))
            return;
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        while (peer->state() == QAbstractSocket::ConnectedState && peer->waitForReadyRead(5000))
            received += peer->readAll();
        received += peer->readAll();
    }));
    server.moveToThread(printerSide.get());
    printerSide->start();

    Printer(m_site.path()).print(job(), u"siparis.txt"_s, u"tcp://127.0.0.1:%1"_s.arg(port));
    ASSERT_TRUE(printerSide->wait(10000));
    EXPECT_EQ(received, QByteArray("\xC7" "ay\r\n\x1B\x69\r\n"));
}

} // namespace
