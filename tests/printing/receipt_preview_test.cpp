/*
 * Tests the receipt preview, which reads printer bytes back in a code page into lines of styled
 * segments. It then renders them as text, with every command named in brackets, or as an image.
 * The text cases pin how each command consumes its parameters, a CR included, and how data cut
 * short is named. The image cases measure dark pixels through inkOf to check paper width,
 * character sizes, alignment, wrapping and the cut line. The last test runs the command-line tool
 * on a work file and checks its output, picture and exit codes.
 */
#include <algorithm>
#include <climits>
#include <random>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "printing/order_tickets.h"
#include "printing/print_job.h"
#include "printing/receipt_preview.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

// Bytes of a literal, NULs included ("\x1B" "E": a hex escape ends where the literal does).
template <size_t N>
QByteArray raw(const char (&s)[N])
{
    // N counts the terminating NUL, so N - 1 keeps every byte of the literal, embedded NULs
    // included, where a plain char pointer would stop at the first NUL.
    return QByteArray(s, qsizetype(N - 1));
}

QString textOf(const QByteArray& bytes, const QByteArray& codePage = "CP1254")
{
    // CP1254 is the default because the tickets and checks under test are encoded in it.
    return receiptText(readReceipt(bytes, codePage));
}

TEST(ReceiptPreviewText, NamesEveryCommandWhereItStands)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // Every text line ends with LF whatever ended it, and the last one gets an LF even when the
    // data has none. A command taking a parameter takes the next byte whatever it is, so ESC ! and
    // ESC p swallow the CR and leave the LF to end the line. Image lengths come from the header:
    // ESC * 33 with 2 columns needs 2 × 3 = 6 bytes, and GS v 0 with width 2 and height 1 needs 2.
    const Case cases[] = {
        {"plain line", raw("Masa 5\r\n"), u"Masa 5\n"_s},
        // The control lines of the tickets and checks, each with its CR LF line end.
        {"print mode", raw("\x1B!\x1E\r\nP.O.S.\r\n"), u"[ESC ! 30]\nP.O.S.\n"_s},
        {"print mode without parameter takes the CR", raw("\x1B!\r\n"), u"[ESC ! 13]\n"_s},
        {"lone ESC", raw("\x1B\r\n"), u"[? 1B 0D]\n"_s},
        {"partial cut", raw("\x1Bi\r\n"), u"[ESC i]\n"_s},
        {"partial cut, three points", raw("\x1Bm\r\n"), u"[ESC m]\n"_s},
        {"reverse feed without parameter", raw("\x1B" "e\r\n"), u"[ESC e 13]\n"_s},
        {"reverse feed", raw("\x1B" "e5\r\n"), u"[ESC e 53]\n"_s},
        {"feed lines", raw("x\x1B" "d3\r\n"), u"x[ESC d 51]\n"_s},
        {"feed dots", raw("x\x1BJ\x10y\n"), u"x[ESC J 16]y\n"_s},
        {"beeper", raw("\x1B" "C\x03\x02\x03\r\n"), u"[ESC C 3 2 3]\n"_s},
        {"drawer kick takes the CR as its last byte", raw("\x1Bp0d\r\n\x1Bp1d\r\n"),
         u"[ESC p 48 100 13]\n[ESC p 49 100 13]\n"_s},
        {"status request", raw("\x1Dr\x01"), u"[GS r 1]\n"_s},
        {"real-time status", raw("\x10\x04\x01"), u"[DLE EOT 1]\n"_s},
        {"emphasis in a line", raw("a\x1B" "E\x01" "b\x1B" "E\x00" "c\n"),
         u"a[ESC E 1]b[ESC E 0]c\n"_s},
        {"double strike", raw("\x1BG1x\n"), u"[ESC G 49]x\n"_s},
        {"underline", raw("\x1B-\x02u\x1B-0\n"), u"[ESC - 2]u[ESC - 48]\n"_s},
        {"alignment", raw("\x1B" "a1mid\n"), u"[ESC a 49]mid\n"_s},
        {"font", raw("\x1BM\x01" "b\n"), u"[ESC M 1]b\n"_s},
        {"character size", raw("\x1D!\x11" "big\n"), u"[GS ! 17]big\n"_s},
        {"initialise", raw("\x1B@x\n"), u"[ESC @]x\n"_s},
        {"full cut", raw("\x1DV\x00"), u"[GS V 0]\n"_s},
        {"cut after feeding", raw("\x1DV\x42\x00" "after\n"), u"[GS V 66 0]after\n"_s},
        {"cut, digit form", raw("\x1DV1x\n"), u"[GS V 49]x\n"_s},
        {"bit image skipped whole", raw("\x1B*\x00\x03\x00\xFF\x0A\xFFz\n"),
         u"[ESC * 0 3 0 + 3 bayt]z\n"_s},
        {"raster image skipped whole", raw("\x1Dv0\x00\x02\x00\x01\x00\x0A\x0Aq\n"),
         u"[GS v 48 0 2 0 1 0 + 2 bayt]q\n"_s},
        {"bar code, NUL ended", raw("\x1Dk\x04" "ABC\x00\n"), u"[GS k 4 + 4 bayt]\n"_s},
        {"tab", raw("a\tb\n"), u"a[HT]b\n"_s},
        {"CR of its own", raw("a\rb\r\n"), u"a[CR]b\n"_s},
        {"form feed", raw("a\x0C" "b\n"), u"a[FF]\nb\n"_s},
        // Bytes nothing explains: by hex, and reading goes on after them.
        {"unknown control byte", raw("a\x07\x00" "b\n"), u"a[? 07][? 00]b\n"_s},
        {"unknown ESC command", raw("\x1BZx\n"), u"[? 1B 5A]x\n"_s},
        {"unknown GS command", raw("\x1DQx\n"), u"[? 1D 51]x\n"_s},
        {"unknown FS command", raw("\x1CZx\n"), u"[? 1C 5A]x\n"_s},
        {"byte the code page leaves undefined", raw("a\x81" "b\n"), u"a[? 81]b\n"_s},
        {"DEL", raw("a\x7F\n"), u"a[? 7F]\n"_s},
        // Cut short by the end of the data: named with what there is, nothing read beyond.
        {"lone ESC at the end", raw("abc\x1B"), u"abc[ESC eksik]\n"_s},
        {"print mode missing its parameter", raw("abc\x1B!"), u"abc[ESC ! eksik]\n"_s},
        {"drawer kick cut short", raw("\x1Bp0"), u"[ESC p 48 eksik]\n"_s},
        {"cut missing its feed", raw("\x1DV\x42"), u"[GS V 66 eksik]\n"_s},
        {"cut missing everything", raw("\x1DV"), u"[GS V eksik]\n"_s},
        {"GS at the end", raw("\x1D"), u"[GS eksik]\n"_s},
        {"DLE cut short", raw("\x10\x14\x01"), u"[DLE DC4 1 eksik]\n"_s},
        {"image data cut short", raw("\x1B*\x21\x02\x00\x01\x02"),
         u"[ESC * 33 2 0 + 6 bayt eksik]\n"_s},
        {"bar code without its NUL", raw("\x1Dk\x04" "AB"), u"[GS k 4 + 3 bayt eksik]\n"_s},
        {"function with a length past the end", raw("\x1D(k\xFF\xFF\x01"),
         u"[GS ( 107 255 255 + 65535 bayt eksik]\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(c.bytes), c.text);
    }
}

// What the printing code writes in a code page comes back as the same letters.
TEST(ReceiptPreviewText, TurkishLettersComeBackFromTheCodePage)
{
    const QString letters = u"İşÇğÜı Öö Masa Bahçe"_s;
    for (const char* codePage : {"CP1254", "CP857", "ISO-8859-9"}) {
        SCOPED_TRACE(codePage);
        PrintJob job;
        job.control(esc::mode(0x10));
        job.text(letters);
        // Writing through PrintJob and reading back in the same page gives the letters unchanged
        // for all three pages.
        EXPECT_EQ(textOf(job.bytes(codePage), codePage), u"[ESC ! 16]\n"_s + letters + u"\n"_s);
    }
    // An unknown code page is refused with std::invalid_argument.
    EXPECT_THROW(readReceipt("x", "NO-SUCH-PAGE"), std::invalid_argument);
}

// The lines a screen would draw: styles, alignment, feeds, what stays in the buffer.
TEST(ReceiptPreviewLines, CarryStyleAlignmentAndFeed)
{
    // ESC ! 0x39 is 0x20 + 0x10 + 0x08 + 0x01: double width, double height, emphasis and font B.
    // GS ! 0x21 asks for width 3 and height 2.
    const ReceiptPreview p = readReceipt(raw("\x1B" "a\x01" "\x1B!\x39" "AB\x1B" "E\x00" "C\r\n"
                                             "\x1D!\x21" "D\x1B" "d\x03"
                                             "\x1B@" "\x1B-\x01" "E\r\n"
                                             "left in the buffer"),
                                         "CP1254");
    ASSERT_EQ(p.lines.size(), 4u);

    const PreviewLine& first = p.lines[0];
    EXPECT_EQ(first.align, PreviewAlign::Center);
    // Commands are segments of their own, which makes the text AB the third segment.
    ASSERT_EQ(first.segments.size(), 5u); // ESC a, ESC !, "AB", ESC E, "C"
    const PreviewStyle ab = first.segments[2].style;
    EXPECT_EQ(first.segments[2].text, u"AB"_s);
    EXPECT_TRUE(ab.fontB && ab.emphasized);
    EXPECT_EQ(ab.widthScale, 2);
    EXPECT_EQ(ab.heightScale, 2);
    // ESC E 0 clears only emphasis, while font B from ESC ! stays.
    EXPECT_FALSE(first.segments[4].style.emphasized);
    EXPECT_TRUE(first.segments[4].style.fontB);

    const PreviewLine& second = p.lines[1];
    EXPECT_EQ(second.segments[1].style.widthScale, 3);
    EXPECT_EQ(second.segments[1].style.heightScale, 2);
    // ESC d 3 ends the line with three feed lines instead of a line end, so it does not count as
    // ending a text line.
    EXPECT_EQ(second.feedLines, 3);
    EXPECT_FALSE(second.endsTextLine);

    const PreviewLine& third = p.lines[2]; // after ESC @: plain again, left, underlined
    EXPECT_EQ(third.align, PreviewAlign::Left);
    const PreviewStyle e = third.segments.back().style;
    EXPECT_EQ(e.underline, 1);
    EXPECT_EQ(e.widthScale, 1);
    EXPECT_FALSE(e.fontB || e.emphasized);
    EXPECT_TRUE(third.printed);

    EXPECT_FALSE(p.lines[3].printed); // no line end: the printer is still holding it
}

// Whatever arrives, the reader ends and the text names every byte it could not place.
TEST(ReceiptPreviewText, AnyBytesAndAnyCutOfATicketAreRead)
{
    TicketHeader h{u"BAHÇE"_s, u"B1"_s, 2, u"Ali"_s, QDateTime(QDate(2025, 3, 1), QTime(12, 0))};
    const QByteArray ticket =
        foodCopy(h, 7, {{u"Adana Kebap"_s, 1, u"Acılı"_s}}).bytes("CP1254")
        + raw("\x1D!\x11\x1DV\x42\x03\x1Dr\x01\x1B*\x21\x02\x00\x01\x02\x03\x04\x05\x06");
    // Every prefix of the ticket, cut anywhere including mid-command, must still give some text;
    // only the empty prefix gives none.
    for (qsizetype n = 0; n <= ticket.size(); ++n) {
        const QString text = textOf(ticket.left(n));
        EXPECT_EQ(text.isEmpty(), n == 0) << n;
    }
    // A fixed seed makes the 200 noise buffers, of 1 to 300 bytes each, the same on every run.
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        QByteArray noise(1 + random() % 300, Qt::Uninitialized);
        for (char& c : noise)
            c = char(random() % 256);
        const ReceiptPreview p = readReceipt(noise, "CP857");
        // The text is not checked; the call must simply finish on any bytes.
        receiptText(p);
        // Rendering on rounds 0, 20 and so on up to 180 checks ten images.
        if (round % 20 == 0) {
            EXPECT_FALSE(receiptImage(p).isNull());
        }
    }
}

// Ink of the image: the leftmost, rightmost, top and bottom dark pixel.
struct Ink {
    // INT_MAX and -1 mark that no dark pixel was found, which width and height then report as
    // zero.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    int width() const { return right < 0 ? 0 : right - left + 1; }
    int height() const { return bottom < 0 ? 0 : bottom - top + 1; }
};

Ink inkOf(const QImage& image, int fromY = 0, int toY = INT_MAX)
{
    Ink ink;
    // Rows run up to toY or the image height, whichever is smaller, and a pixel counts as ink when
    // its gray value is below 128.
    for (int y = fromY; y < std::min(toY, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

QImage imageOf(const QByteArray& bytes, int columns = kDefaultPreviewColumns)
{
    return receiptImage(readReceipt(bytes, "CP1254"), columns);
}

TEST(ReceiptPreviewImage, PaperWidthAndCharacterSizes)
{
    // The paper follows the columns; a line feed makes the paper longer.
    const QImage one = imageOf(raw("WWWW\n"));
    const QImage three = imageOf(raw("WWWW\n\n\n"));
    const QImage wide = imageOf(raw("WWWW\n"), 48);
    // 48 columns make the paper 72 pixels wider than the default column count does.
    EXPECT_EQ(wide.width() - one.width(), 6 * 12);
    EXPECT_GT(three.height(), one.height());

    const Ink normal = inkOf(one);
    ASSERT_GT(normal.width(), 0);
    const Ink doubleWidth = inkOf(imageOf(raw("\x1B!\x20WWWW\n")));
    const Ink doubleHeight = inkOf(imageOf(raw("\x1B!\x10WWWW\n")));
    const Ink fontB = inkOf(imageOf(raw("\x1B!\x01WWWW\n")));
    // Double width must stretch the ink past 1.8 times its width while the height stays within 2
    // pixels; double height does the reverse, and font B is narrower.
    EXPECT_GT(doubleWidth.width(), normal.width() * 18 / 10);
    EXPECT_NEAR(doubleWidth.height(), normal.height(), 2);
    EXPECT_GT(doubleHeight.height(), normal.height() * 18 / 10);
    EXPECT_NEAR(doubleHeight.width(), normal.width(), 2);
    EXPECT_LT(fontB.width(), normal.width());

    // Centred and right-aligned text moves right; a line longer than the paper wraps.
    EXPECT_GT(inkOf(imageOf(raw("\x1B" "a1WWWW\n"))).left, normal.left + 100);
    EXPECT_GT(inkOf(imageOf(raw("\x1B" "a2WWWW\n"))).right, normal.right + 200);
    const QImage wrapped = imageOf("\x1B!\x20" + QByteArray(30, 'W') + "\n");
    // Thirty double-width letters are more than the paper holds and wrap, so the ink grows by more
    // than 20 pixels in height.
    EXPECT_GT(inkOf(wrapped).height(), normal.height() + 20);
}

TEST(ReceiptPreviewImage, CutIsALineAndCommandsWithoutInkLeaveNone)
{
    // The drawer kick, status requests, the beeper and unknown bytes print nothing.
    const QImage silent = imageOf(raw("\x1Bp0d\r\n\x1Dr\x01\x1B" "C\x03\x02\x03\r\n\x1BZ\x07\n"));
    // None of these commands draws, so not a single dark pixel is found.
    EXPECT_EQ(inkOf(silent).width(), 0);
    // A line never ended stays in the printer's buffer.
    EXPECT_EQ(inkOf(imageOf(raw("\r\nno line end"))).width(), 0);

    // The cut is a dashed line across the whole paper, below what came before it.
    const QImage cut = imageOf(raw("WWWW\n\x1DV\x42\x00\n"));
    // The text sits in the first 40 rows, and everything below them is taken as the cut line.
    const Ink before = inkOf(cut, 0, 40);
    const Ink line = inkOf(cut, 40);
    EXPECT_GT(before.width(), 0);
    EXPECT_LE(line.left, 2);
    EXPECT_GE(line.right, cut.width() - 8);
    // The dashed line runs from within 2 pixels of the left edge to within 8 of the right, and is
    // at most 2 pixels tall.
    EXPECT_LE(line.height(), 2);
}

// The installer's command: a work file beside its yazici.ini, as text and as a picture.
TEST(ReceiptPreviewCommand, ReadsAWorkFileInItsSitesCodePage)
{
    QTemporaryDir site;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(site.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The tool has to take CP857 from the yazici.ini beside the file, since the work file is
    // written in CP857 and must read back as the same letters.
    write(u"yazici.ini"_s, "[yazici]\ncodepage=CP857\n");
    PrintJob job;
    job.control(esc::mode(0x1E));
    job.text(u"Şiş Köfte"_s);
    job.control(esc::partialCut());
    write(u"siparis.txt"_s, job.bytes("CP857"));

    auto run = [&](const QStringList& args) {
        QProcess p;
        // OSTRIMA_CTL is the tool's path given at build time, and every run starts with the
        // preview subcommand.
        p.start(QStringLiteral(OSTRIMA_CTL), QStringList{u"preview"_s} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        // The exit code, standard output and standard error come back together, so each case can
        // check all three.
        return std::make_tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                               QString::fromUtf8(p.readAllStandardError()));
    };
    const QString file = QDir(site.path()).filePath(u"siparis.txt"_s);
    const QString png = QDir(site.path()).filePath(u"siparis.png"_s);
    auto [rc, out, err] = run({file, u"--text"_s, u"--png"_s, png, u"--columns"_s, u"48"_s});
    EXPECT_EQ(rc, 0) << err.toStdString();
    EXPECT_EQ(out, u"[ESC ! 30]\nŞiş Köfte\n[ESC i]\n"_s);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The picture the tool writes at 48 columns must be as wide as one rendered in process at 48
    // columns.
    EXPECT_EQ(image.width(), imageOf("x\n", 48).width());

    struct Bad {
        QStringList args;
        int rc;
        const char* says;
    };
    // Usage errors exit with 64 and a missing file with 1, each with its reason on standard error.
    const Bad bad[] = {
        {{}, 64, "dosya verilmedi"},
        {{file, u"--columns"_s, u"5"_s}, 64, "--columns"},
        {{file, u"--codepage"_s, u"NO-SUCH"_s}, 64, "kod sayfası"},
        {{file, u"--zoom"_s}, 64, "bilinmeyen seçenek"},
        {{QDir(site.path()).filePath(u"yok.txt"_s)}, 1, "dosya bulunamadı"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.says);
        // std::tie reassigns the names bound from the first run, replacing its results.
        std::tie(rc, out, err) = run(b.args);
        EXPECT_EQ(rc, b.rc);
        EXPECT_TRUE(err.contains(QString::fromUtf8(b.says))) << err.toStdString();
    }
}

} // namespace
