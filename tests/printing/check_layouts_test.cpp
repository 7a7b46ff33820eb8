/*
 * Checks the check layouts and official forms byte for byte against expected files. It also checks
 * the rules those files alone would hide: which model numbers have a layout, how single sheets pad
 * before the totals and break onto a second sheet, how the customer address is split, and how
 * sheet printing is paced. fullCheck and plainCheck build the documents, and checkLayout turns one
 * into a CheckPrint whose job is encoded in CP1254 and compared through fixture. The pacing test
 * runs a real Printer into a temporary site, with a scripted question answerer and a fixed clock
 * that counts pauses.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "printing/check_document.h"
#include "printing/official_forms.h"
#include "support/scripted_interaction.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

// Expected files live in the printing folder under the fixture root given at build time; the macro
// is a string literal, so the prefix is joined at compile time.
QString fixturePath(const QString& name)
{
    return QStringLiteral(OSTRIMA_TEST_FIXTURES "/printing/") + name;
}

// OSTRIMA_WRITE_FIXTURES=1 writes the expected files anew from the layouts; read them before
// committing.
QByteArray fixture(const QString& name, const QByteArray& actual)
{
    // When the variable is set, the file is overwritten with the actual bytes and then read back,
    // so the comparison in that run always passes; the written file is what later runs check
    // against.
    if (qEnvironmentVariableIsSet("OSTRIMA_WRITE_FIXTURES")) {
        QFile out(fixturePath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual);
    }
    QFile f(fixturePath(name));
    // A missing or unreadable file yields a placeholder text that no encoded layout equals, so the
    // test fails instead of comparing with an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

// A check that uses every part of the layouts: captions, a customer with a 70-character
// address, a discount of both kinds, service of both kinds, cover, two currencies with a
// rate today (and one without), two tax groups, a long and a Turkish name.
CheckDocument fullCheck()
{
    CheckDocument d;
    d.hall = u"BAHÇE"_s;
    d.table = u"12"_s;
    d.checkNumber = u"1235"_s;
    d.user = u"Ayşe"_s;
    d.now = QDateTime(QDate(2026, 12, 11), QTime(21, 5, 9));
    d.caption1 = u"Lokanta Özgür"_s;
    d.caption2 = u"Kadıköy İstanbul"_s;
    d.caption3 = u"Yine bekleriz"_s;
    // The chained assignment switches all five flags on together, so every optional block of the
    // layouts is printed.
    d.adisyonyaz = d.cariadres = d.DVZ = d.malifis = d.servisgoster = true;
    d.boxesInUse = 3;
    d.gelissaat = u"19:40:00"_s;
    d.waiter = u"Şükrü"_s;
    d.Masa = u"12"_s;
    d.masaadi = u"Köşe"_s;
    d.pax = 2;
    d.total = 1250.5;
    d.indpercent = 10;
    d.indtotal = 125.05;
    d.manindyuz = 20;
    d.servpercent = 10;
    d.manser = 15;
    d.kuv_tut = 50;
    d.subtotal = 1275.5;
    d.customer = CheckCustomer{u"Gündoğdu Ltd."_s, u"0216 555 12 34"_s,
                               u"Caferağa Mah. Moda Cad. No: 123 Kat: 4 Daire: 9 Kadıköy İstanbul "
                               "TR"_s};
    d.items = {
        {u"Mercimek Çorbası"_s, 85, 2, 170},
        {u"Karışık Izgara Tabağı Büyük Boy"_s, 450, 1.5, 675},
        {u"Ayran"_s, 35, 3, 105},
        {u"Künefe"_s, 150, 2, 300.5},
    };
    d.taxGroups = {{u"%8"_s, 945.5}, {u"%18"_s, 305}};
    d.rates = {{u"USD"_s, 34.5}, {u"Eur"_s, 36.25}, {u"CHF"_s, 39}};
    return d;
}

// A check with `count` item lines and no discount, service, cover, captions or customer.
CheckDocument plainCheck(int count, int boxesInUse = 0)
{
    CheckDocument d;
    d.hall = u"SALON"_s;
    d.table = u"5"_s;
    d.checkNumber = u"7"_s;
    d.user = u"Mehmet"_s;
    d.now = QDateTime(QDate(2026, 12, 11), QTime(13, 0, 0));
    d.adisyonyaz = true;
    d.boxesInUse = boxesInUse;
    d.gelissaat = u"12:30:00"_s;
    d.waiter = u"Ali"_s;
    d.Masa = u"5"_s;
    d.masaadi = u"Pencere"_s;
    d.pax = 4;
    for (int i = 1; i <= count; ++i) {
        // Every line is the same ten-unit item and the total grows by ten per line, so a count of
        // 16 gives a total and sub-total of 160 with nothing subtracted or added.
        d.items.push_back({u"Ürün %1"_s.arg(i), 10, 1, 10});
        d.total += 10;
    }
    d.subtotal = d.total;
    return d;
}

TEST(CheckLayouts, EveryModelMatchesItsExpectedFile)
{
    struct Case {
        int model;
        const char* workFile;
    };
    // Models one to nine each have a layout; six of them share the same work file name, so only
    // their bytes tell them apart.
    const Case cases[] = {{1, "c350.txt"},       {2, "koradisyon.txt"}, {3, "koradisyon.txt"},
                          {4, "epson.txt"},      {5, "koradisyon.txt"}, {6, "koradisyon.txt"},
                          {7, "koradisyon.txt"}, {8, "koradisyon.txt"}, {9, "c3501.txt"}};
    CheckDocument doc = fullCheck();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::optional<CheckPrint> print = checkLayout(c.model, doc);
        ASSERT_TRUE(print);
        EXPECT_EQ(print->workFile, QString::fromLatin1(c.workFile));
        // Bytes are compared after CP1254 encoding, so a change in code page handling or letter
        // folding shows up as a fixture mismatch.
        const QByteArray bytes = print->job.bytes("CP1254");
        EXPECT_EQ(bytes, fixture(u"check_model%1.bin"_s.arg(c.model), bytes));
    }
    // Numbers just outside one to nine have no layout, and checkLayout reports that with an empty
    // optional.
    EXPECT_FALSE(checkLayout(0, doc));
    EXPECT_FALSE(checkLayout(10, doc));
}

// The models a hall is offered ("Yazıcı Seç") are exactly those with a layout, once each,
// each with its name.
TEST(CheckLayouts, OfferedModelsAreThoseWithALayout)
{
    const CheckDocument doc = fullCheck();
    std::vector<int> offered;
    for (const CheckModel& m : checkModels()) {
        SCOPED_TRACE(m.number);
        EXPECT_TRUE(checkLayout(m.number, doc));
        EXPECT_FALSE(m.name.isEmpty());
        offered.push_back(m.number);
    }
    std::vector<int> printed;
    // Trying every number from -1 to 20 catches a layout that exists for a model not offered.
    // Since printed is collected in ascending order, the equality also requires checkModels to
    // list its models ascending and without repeats.
    for (int n = -1; n <= 20; ++n) {
        if (checkLayout(n, doc))
            printed.push_back(n);
    }
    EXPECT_EQ(offered, printed);
}

TEST(CheckLayouts, HandOverBlockOnlyWhereAskedFor)
{
    CheckDocument doc = fullCheck();
    doc.handOverTable = u"47"_s;
    const QByteArray bytes = checkLayout(1, doc)->job.bytes("CP1254");
    EXPECT_EQ(bytes, fixture(u"check_model1_handover.bin"_s, bytes));
    // A freshly built full check has no hand-over table set, and its bytes must then lack the
    // hand-over text.
    EXPECT_FALSE(checkLayout(1, fullCheck())->job.bytes("CP1254").contains("GENIUS"));
}

// The single sheets: the fill down to the totals and the second sheet.
TEST(CheckLayouts, SingleSheetsFillAndBreakAsTheSheetHolds)
{
    struct Case {
        int model;
        int items;
        int boxes;
        bool secondSheet;
        int emptyBeforeTotals; // empty lines between the last item (or sheet block) and totals
        const char* file;
    };
    const Case cases[] = {
        {2, 10, 0, false, 9, "check_model2_10.bin"},
        {2, 16, 0, true, 12, "check_model2_16.bin"},
        {4, 14, 1, true, 8, "check_model4_14.bin"},
        {4, 13, 1, false, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", " << c.items << " items");
        // The box count is passed through, so model 4 with one box in use still fits 13 items with
        // 3 empty lines, while 14 items need the second sheet.
        const QByteArray bytes = checkLayout(c.model, plainCheck(c.items, c.boxes))->job.bytes("CP1254");
        if (c.file) {
            EXPECT_EQ(bytes, fixture(QString::fromLatin1(c.file), bytes));
        }
        // The test takes this marker line as the sign that the items ran onto a second sheet.
        EXPECT_EQ(bytes.contains("0x030\r\n"), c.secondSheet);
        // Model 2's totals are found by their caption text; model 4's by the print-mode command
        // that opens them.
        const QByteArray totals = c.model == 2 ? "  Toplam        :" : "\x1b!\x11";
        const qsizetype at = bytes.indexOf(totals);
        ASSERT_GT(at, 0);
        const QByteArray before = bytes.left(at);
        // Exactly n empty lines must precede the totals: n+1 line ends (the last line's own plus n
        // empty ones) must be there and n+2 must not. For model 2 with 10 items and 9 empty lines,
        // 10 line ends must end the bytes, and 11 must not.
        const QByteArray fill = QByteArray("\r\n").repeated(c.emptyBeforeTotals + 1);
        EXPECT_TRUE(before.endsWith(fill)) << before.right(80).toHex(' ').toStdString();
        EXPECT_FALSE(before.endsWith(QByteArray("\r\n").repeated(c.emptyBeforeTotals + 2)));
    }
}

TEST(CheckLayouts, ModelOneEndsWithItsTrailerAndModelEightWithoutCut)
{
    const QByteArray one = checkLayout(1, plainCheck(2))->job.bytes("CP1254");
    // Model 1's trailer is compared as a fixed byte run at the very end of the job.
    EXPECT_TRUE(one.endsWith(QByteArray::fromHex("0d0a0d0a1b210d0a1b0d0a1b690d0a0d0a0d0a")));
    const QByteArray eight = checkLayout(8, plainCheck(2))->job.bytes("CP1254");
    // Model 8 ends on its closing text line, so no command follows it.
    EXPECT_TRUE(eight.endsWith("Tesekkur Ederiz\r\n"));
}

TEST(CheckLayouts, AddressInPiecesOfThirtyThreeAtMostEight)
{
    struct Case {
        int length;
        std::vector<int> pieces;
    };
    const Case cases[] = {{70, {33, 33, 4}}, {250, {33, 33, 33, 33, 33, 33, 33, 19}}, {0, {}}};
    for (const Case& c : cases) {
        CheckDocument doc = plainCheck(1);
        doc.cariadres = true;
        // The address is one repeated letter, so piece lengths are counted without word boundaries
        // playing a part.
        doc.customer = CheckCustomer{u"Cari"_s, u"555"_s, QString(c.length, u'a')};
        const QList<QByteArray> lines = checkLayout(1, doc)->job.lineBytes("CP1254");
        std::vector<int> pieces;
        for (const QByteArray& l : lines) {
            if (l.startsWith("+ "))
                pieces.push_back(int(l.size()) - 4);
        }
        EXPECT_EQ(pieces, c.pieces) << c.length;
    }
}

// Paced writing: a pause through the clock after every line, the new-sheet question after
// the marker, asked while the output is open and answered like any question.
TEST(CheckLayouts, SheetPrintingPausesThroughTheClockAndAsksForTheNextSheet)
{
    QTemporaryDir site;
    Printer printer(site.path());
    test::ScriptedInteraction ui;
    // The scripted answer is what the new-sheet question gets back.
    ui.answers = {100};
    FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(13, 0)));

    // Sixteen items on model 2 run onto a second sheet, as the sheet test shows, so the question
    // is asked exactly once.
    CheckPrint print = *checkLayout(2, plainCheck(16));
    Printer::Pacing pacing = sheetPacing(ui);
    printer.print(print.job, print.workFile, u"out.prn"_s, pacing, clock);

    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].instruction, newSheetQuestion());
    // One pause is taken per line of the job, each through the fixed clock rather than real time.
    EXPECT_EQ(clock.pauses(), print.job.lineCount());
    QFile out(site.filePath(u"out.prn"_s));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Pacing changes only the timing: the output holds the same bytes as the unpaced job.
    EXPECT_EQ(out.readAll(), print.job.bytes("CP1254"));

    // Model 7 pauses once before the job and once before closing the output.
    FixedClock seven(clock.now());
    CheckPrint m7 = *checkLayout(7, plainCheck(3));
    // Model 7 brings its own pacing in the CheckPrint instead of sheetPacing.
    printer.print(m7.job, m7.workFile, u"out.prn"_s, m7.pacing, seven);
    EXPECT_EQ(seven.pauses(), 2);
    EXPECT_EQ(seven.pausedMs(), 2 * 259);
}

// The official form holds 25 lines: 20 items reach 26 and start a second form; 18 leave one
// empty line before the totals.
TEST(OfficialForms, SecondFormOnlyWhenTheItemsDoNotFit)
{
    for (const auto& [items, second, fill] :
         std::vector<std::tuple<int, bool, int>>{{20, true, 12}, {18, false, 1}}) {
        SCOPED_TRACE(items);
        // officialCheck builds a PrintJob directly, with no model number or work file.
        const QByteArray bytes = officialCheck(plainCheck(items)).bytes("CP1254");
        EXPECT_EQ(bytes.contains("0x030\r\n"), second);
        // The totals are found by the print-mode command that opens them; the same exact-count
        // check as for sheets then expects 12 empty lines for 20 items and 1 for 18.
        const qsizetype at = bytes.indexOf("\x1b!\x0a");
        ASSERT_GT(at, 0);
        const QByteArray before = bytes.left(at);
        EXPECT_TRUE(before.endsWith(QByteArray("\r\n").repeated(fill + 1)));
        EXPECT_FALSE(before.endsWith(QByteArray("\r\n").repeated(fill + 2)));
    }
    const QByteArray full = officialCheck(fullCheck()).bytes("CP1254");
    EXPECT_EQ(full, fixture(u"official_check.bin"_s, full));
}

TEST(OfficialForms, FiscalPassSkipsWhatIsOnTheFormAndPrintsReturns)
{
    FiscalPass pass;
    // The head and the first three lines count as already on the form, so the continuation goes on
    // past them and adds the returns and the totals.
    pass.headPrinted = true;
    pass.printedLines = 3;
    pass.lines = {{7, u"Künefe"_s, 2, 300}};
    pass.printedReturns = 0;
    pass.returns = {{1, u"Karışık Izgara Tabağı"_s, 1, 450}};
    pass.withTotals = true;
    const QByteArray bytes = fiscalContinuation(fullCheck(), pass).bytes("CP1254");
    EXPECT_EQ(bytes, fixture(u"fiscal_pass.bin"_s, bytes));
    // A return line starts with IADE- and carries the folded, shortened name, the quantity and the
    // amount with a decimal comma.
    EXPECT_TRUE(bytes.contains("\r\nIADE-Karisik Izgara    1    450,00\r\n"));
}

} // namespace
