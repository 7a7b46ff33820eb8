/*
 * Tests the split-bill feature. SplitBill moves lines of an open table into a partial bill,
 * discounts it and pays it, and splitBillPrintout renders that bill. Each test opens tables
 * through openTable, drives SplitBill with quantity answers queued in m_ui.promptResults and
 * keypad amounts in m_ui.amounts, and then reads back the register, cash, customer, stock and
 * table rows. The books helper sums what one or more check numbers wrote, so three partial
 * payments can be compared with one whole closing of an identical table. open must succeed before
 * any move, and answers must be queued before a move that asks for a quantity.
 */
#include <QFile>

#include "core/errors.h"
#include "printing/split_bill_print.h"
#include "settlement/closing_fixture.h"
#include "settlement/split_bill.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// A table of four: two kebabs, a soup of two portions, two ayrans: 1080 due.
const std::vector<ClosingTest::LineSpec> kFour = {
    {"IZG001", "Adana Kebap", 1, 380},
    {"CRB001", "Mercimek Çorbası", 2, 240},
    {"ICK001", "Ayran", 2, 80},
    {"IZG001", "Adana Kebap", 1, 380},
};

// Adds two readers to ClosingTest: the ids of a table's lines, and the totals of the journals
// written under given check numbers.
class SplitBillTest : public ClosingTest {
protected:
    // The ids come back ordered by QD_ID. The tests address lines by position and expect that
    // order to match the order the lines were given to openTable; with kFour, index 1 is taken as
    // the soup.
    std::vector<qint64> lineIds(const QString& masa)
    {
        std::vector<qint64> ids;
        Query q = m_db->exec(s("SELECT QD_ID FROM Q_master_detay WHERE hall_name = :h AND "
                               "masa = :m ORDER BY QD_ID"),
                             {{s("h"), hall}, {s("m"), masa}});
        while (q.next())
            ids.push_back(q.value(s("QD_ID")).toLongLong());
        return ids;
    }

    // The journals one check number wrote, summed.
    struct Books {
        // tutar and ind come from register rows, alacak from cash rows, borc and custAlacak from
        // customer rows. The remaining fields come from stock movements.
        double tutar = 0, ind = 0, alacak = 0, borc = 0, custAlacak = 0, products = 0,
               productAdet = 0, cost = 0, ingredients = 0, ingredientCost = 0, waste = 0;
        // Counts only register rows whose islem is set, meaning paid ones.
        int registerRows = 0;
    };
    // where is glued directly after a column name, so it must be a comparison fragment such as "=
    // :n" or "IN (:a, :b, :c)", and p must bind its placeholders. The same fragment filters
    // adisyon, ADEGIS, ads and adsno, so it selects rows by check number in every table.
    Books books(const QString& where, const Params& p)
    {
        Books b;
        Query r = m_db->exec(s("SELECT COUNT(*) AS n, SUM(tutar) AS t, SUM(ind) AS i FROM "
                               "Q_adisyon WHERE islem IS NOT NULL AND adisyon ") + where, p);
        r.next();
        b.registerRows = r.whole(s("n"));
        b.tutar = r.number(s("t"));
        b.ind = r.number(s("i"));
        b.alacak = number(s("SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS ") + where, p);
        Query c = m_db->exec(s("SELECT SUM(Borc) AS b, SUM(Alacak) AS a FROM Q_Customer_details "
                               "WHERE ads ") + where, p);
        c.next();
        b.borc = c.number(s("b"));
        b.custAlacak = c.number(s("a"));
        // The boolean placeholders go into a copy, so the caller's Params stay as they were.
        Params pt = p;
        pt.emplace_back(s("t"), true);
        pt.emplace_back(s("f"), false);
        // Rows with urun true are product sales, with their value, count and cost. Rows with urun
        // false that are not 'Zayi' are ingredient consumption. 'Zayi' rows count as waste
        // whatever their urun.
        Query m = m_db->exec(
            s("SELECT SUM(CASE WHEN urun = :t THEN Tutar ELSE 0 END) AS pt, "
              "SUM(CASE WHEN urun = :t THEN Adet ELSE 0 END) AS pa, "
              "SUM(CASE WHEN urun = :t THEN Maliyet ELSE 0 END) AS pc, "
              "SUM(CASE WHEN urun = :f AND Islem <> 'Zayi' THEN Cikan ELSE 0 END) AS ic, "
              "SUM(CASE WHEN urun = :f AND Islem <> 'Zayi' THEN Tutar ELSE 0 END) AS it, "
              "SUM(CASE WHEN Islem = 'Zayi' THEN Cikan ELSE 0 END) AS z "
              "FROM Q_Items_mov WHERE adsno ") + where, pt);
        m.next();
        b.products = m.number(s("pt"));
        b.productAdet = m.number(s("pa"));
        b.cost = m.number(s("pc"));
        b.ingredients = m.number(s("ic"));
        b.ingredientCost = m.number(s("it"));
        b.waste = m.number(s("z"));
        return b;
    }
};

// The printout of a partial bill, byte for byte.
TEST_F(SplitBillTest, PrintoutBytes)
{
    // The expected bytes show the rules of the printout. Turkish letters become plain ASCII
    // ("Özgür" to "Ozgur"). Item names are cut to 20 characters. Amounts use dots for thousands
    // and a comma for decimals (1080.5 to "1.080,50"). The grand total comes from d.total, not
    // from the items.
    SplitBillDocument d;
    d.hall = s("SALON");
    d.table = s("7");
    d.now = QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9));
    d.caption1 = s("Lokanta Özgür");
    d.caption2 = s("Moda Şubesi");
    d.waiter = s("Şükrü");
    d.pax = 4;
    // The second item's 1080.5 is printed unchanged beside its quantity of 2, so the amount column
    // is not multiplied by the quantity.
    d.items = {{s("Mercimek Çorbası uzun adlı"), 1, 120}, {s("Ayran"), 2, 1080.5}};
    d.total = 1080;
    d.paymentType = s("NAKIT");
    const QByteArray expected =
        "\x1b!\x18\r\n"
        "Lokanta Ozgur\r\n"
        "Moda Subesi\r\n"
        "\x1b!\x0e\r\n"
        "P.O.S. : SALON Masa: 7\r\n"
        "\r\n"
        "HESAP BOLME\r\n"
        "\r\n"
        "Tarih  : 11.12.2026   14:05:09\r\n"
        "Garson : Sukru Kuver: 4\r\n"
        "URUN ADI              ADET         TUTAR\r\n"
        "-------------------   ----          ------\r\n"
        "Mercimek Corbasi uzu   1            120,00\r\n"
        "Ayran                  2          1.080,50\r\n"
        "\x1b!\x14\r\n"
        "   GENEL   TOPLAM  :           1.080,00\r\n"
        "\x1b!\x0e\r\n"
        "\x1b!\x0e\r\n"
        "\r\n"
        "Odeme Tipi:...NAKIT\r\n"
        "\r\n"
        "\x1b" "e\r\n"
        "\x1b!\r\n"
        "\x1b\r\n"
        "\x1bi\r\n"
        "\r\n"
        "\r\n";
    // The printout is encoded as CP1254 before comparing.
    EXPECT_EQ(splitBillPrintout(d).bytes("CP1254"), expected);

    // Without a first caption no heading and no mode pair, even with a second one.
    d.caption1.clear();
    // With caption1 empty, the printout starts at the P.O.S. line: neither caption nor the escape
    // pair around them is printed.
    EXPECT_TRUE(splitBillPrintout(d).bytes("CP1254").startsWith("P.O.S. : SALON Masa: 7\r\n"));
}

// A table of four pays in three parts; together they book what one closing of the table
// books, less the discount of the second part.
TEST_F(SplitBillTest, ThreePartsBalanceWithOneClose)
{
    // The reference: table 8 with the same lines is closed whole under check 1500. 380 + 240 + 80
    // + 380 gives 1080.
    openTable(s("8"), kFour, {}, 1500);
    BillClosing(terminal()).quickClose(s("NAKIT"));
    const Books whole = books(s("= :n"), {{s("n"), 1500.0}});
    ASSERT_DOUBLE_EQ(whole.tutar, 1080);

    // The same lines on table 7 under check 1600 are then paid in three parts.
    openTable(s("7"), kFour, {}, 1600);
    SplitBill split(terminal());
    ASSERT_TRUE(split.open());
    const std::vector<qint64> ids = lineIds(s("7"));
    split.setPaymentType(s("NAKIT"));

    // Two whole lines.
    ASSERT_EQ(split.move(ids[0]), SplitBill::Move::Added);
    m_ui.promptResults = {s("2")};
    ASSERT_EQ(split.move(ids[2]), SplitBill::Move::Added);
    const SplitPayment first = split.pay();
    EXPECT_DOUBLE_EQ(first.amount, 460);

    // Half of the soup, 10 % off.
    m_ui.promptResults = {s("1")};
    ASSERT_EQ(split.move(ids[1]), SplitBill::Move::Added);
    m_ui.amounts = {12.0};
    ASSERT_TRUE(split.discount());
    EXPECT_DOUBLE_EQ(split.partialTotal(), 108);
    split.setPaymentType(s("KART"));
    const SplitPayment second = split.pay();
    EXPECT_DOUBLE_EQ(second.discount, 12);
    EXPECT_DOUBLE_EQ(number(s("SELECT adet FROM Q_master_detay WHERE QD_ID = :i"),
                            {{s("i"), ids[1]}}),
                     1);

    // The rest.
    m_ui.promptResults = {s("1")};
    ASSERT_EQ(split.move(ids[1]), SplitBill::Move::Added);
    ASSERT_EQ(split.move(ids[3]), SplitBill::Move::Added);
    const SplitPayment third = split.pay();
    EXPECT_DOUBLE_EQ(third.amount, 500);
    EXPECT_TRUE(third.tableCleared);
    EXPECT_TRUE(third.printed);

    const std::vector<QString> numbers = {first.checkNumber, second.checkNumber,
                                          third.checkNumber};
    // Each part is booked under a check number of its own.
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_NE(numbers[1], numbers[2]);
    const Params n = {{s("a"), numbers[0].toDouble()}, {s("b"), numbers[1].toDouble()},
                      {s("c"), numbers[2].toDouble()}};
    // Together the three parts book 1080 - 12 = 1068 with 12 as discount. Stock and cost match the
    // whole closing because products are booked at their pre-discount value.
    const Books parts = books(s("IN (:a, :b, :c)"), n);
    EXPECT_EQ(parts.registerRows, 3);
    EXPECT_DOUBLE_EQ(parts.tutar, whole.tutar - 12);
    EXPECT_DOUBLE_EQ(parts.ind, 12);
    EXPECT_DOUBLE_EQ(parts.borc, whole.borc - 12);
    EXPECT_DOUBLE_EQ(parts.custAlacak, whole.custAlacak);
    EXPECT_DOUBLE_EQ(parts.products, whole.products); // stock before the discount
    EXPECT_DOUBLE_EQ(parts.productAdet, whole.productAdet);
    EXPECT_NEAR(parts.cost, whole.cost, 1e-9);
    EXPECT_NEAR(parts.ingredients, whole.ingredients, 1e-9);
    EXPECT_NEAR(parts.ingredientCost, whole.ingredientCost, 1e-9);
    EXPECT_NEAR(parts.waste, whole.waste, 1e-9);
    // Every cash row carries the table's own number; the parts' own numbers are in Detay.
    EXPECT_DOUBLE_EQ(number(s("SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = 1600")),
                     1068);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Detay = :d"),
                    {{s("d"), QString(numbers[1] + s(".Adisyon"))}}),
              1);
    // Guests once, on the part that closed the table.
    EXPECT_DOUBLE_EQ(number(s("SELECT SUM(pax) FROM Q_adisyon WHERE adisyon IN (:a, :b, :c)"), n),
                     2);
    // One 'HESAP BÖLME' row is logged per payment, so there are three.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'HESAP BÖLME'")), 3);
    // The table is free again.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = '7'")), 0);
    // The waiter field of the header reads as an empty string once the table is closed, and
    // hesbol.txt appears in the site directory.
    EXPECT_EQ(header(hall, s("7"), s("waiter")).toString(), QString());
    EXPECT_TRUE(QFile::exists(m_database->siteDir() + s("/hesbol.txt")));
}

// The edge cases of moving, discounting and paying.
TEST_F(SplitBillTest, EdgeCases)
{
    // A scripted case: the lines opened, the quantity answers, the line positions moved, an
    // optional keypad discount, and the expected last move result, row count, sum, total, discount
    // state and message fragment.
    struct Case {
        const char* name;
        std::vector<LineSpec> lines;
        std::vector<const char*> prompts; // quantity answers ("0": cancelled)
        std::vector<int> moves;           // line places moved, in order
        std::optional<double> discount;   // typed on the keypad
        SplitBill::Move lastMove = SplitBill::Move::Added;
        int rows = 0;
        double sum = 0, total = 0;
        bool discounted = false;
        const char* told = nullptr;
    };
    // "2 of 3 at 12": a line of 3 worth 36 is 12 each, so moving 2 gives 24. Asking 4 of 3 gives
    // TooMuch and a message containing "fazla". A discount of 120 on 100 is refused. A discount of
    // 10 on 100 leaves 90.
    const std::vector<Case> cases = {
        {"a line of one moves whole", {{"ICK001", "Ayran", 1, 40}}, {}, {0}, {},
         SplitBill::Move::Added, 1, 40, 40},
        {"2 of 3 at 12 is 24", {{"ICK001", "Ayran", 3, 36}}, {"2"}, {0}, {},
         SplitBill::Move::Added, 1, 24, 24},
        {"the same line twice", {{"ICK001", "Ayran", 1, 40}}, {}, {0, 0}, {},
         SplitBill::Move::AlreadyAdded, 1, 40, 40, false, "Ürün zaten eklenmiş"},
        {"cancelled quantity adds nothing", {{"ICK001", "Ayran", 3, 36}}, {"0"}, {0}, {},
         SplitBill::Move::Cancelled, 0, 0, 0},
        {"more than the line adds nothing", {{"ICK001", "Ayran", 3, 36}}, {"4"}, {0}, {},
         SplitBill::Move::TooMuch, 0, 0, 0, false, "fazla"},
        {"discount above the sum refused", {{"IZG001", "Adana Kebap", 1, 100}}, {}, {0}, 120,
         SplitBill::Move::Added, 1, 100, 100, false, "büyük olamaz"},
        {"discount 10 on 100", {{"IZG001", "Adana Kebap", 1, 100}}, {}, {0}, 10,
         SplitBill::Move::Added, 1, 100, 90, true},
    };
    // Each case opens its own table, numbered from 31, so no case sees another case's lines.
    int table = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString masa = QString::number(++table);
        openTable(masa, c.lines);
        // Messages and queued answers left over from the previous case are cleared before this
        // case runs.
        m_ui.told.clear();
        m_ui.promptResults.clear();
        for (const char* p : c.prompts)
            m_ui.promptResults.push_back(s(p));
        SplitBill split(terminal());
        ASSERT_TRUE(split.open());
        const std::vector<qint64> ids = lineIds(masa);
        SplitBill::Move last = SplitBill::Move::Added;
        // Only the result of the last move is kept. In "the same line twice" the second move gives
        // AlreadyAdded and the row count stays 1.
        for (int place : c.moves)
            last = split.move(ids.at(place));
        EXPECT_EQ(last, c.lastMove);
        if (c.discount) {
            m_ui.amounts = {*c.discount};
            EXPECT_EQ(split.discount(), c.discounted);
        }
        EXPECT_EQ(int(split.rows().size()), c.rows);
        EXPECT_DOUBLE_EQ(split.partialSum(), c.sum);
        EXPECT_DOUBLE_EQ(split.partialTotal(), c.total);
        EXPECT_EQ(split.discounted(), c.discounted);
        if (c.told) {
            EXPECT_TRUE(m_ui.told.join(s("|")).contains(s(c.told)))
                << m_ui.told.join(s("|")).toStdString();
        }
        // An 'Indirim Tut.' row is logged for the table only when the discount was accepted.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Indirim Tut.' AND masa = :m"),
                        {{s("m"), masa}}),
                  c.discounted ? 1 : 0);
    }
}

// What "Hesap Al" takes and leaves: a part of a line, a discount, the refusals.
TEST_F(SplitBillTest, PaymentOfAPart)
{
    // Table 40 has 3 kebabs worth 36 (12 each) and one ayran worth 100, under check 1700. Before
    // any discount, the table totals 136.
    openTable(s("40"), {{"IZG001", "Adana Kebap", 3, 36}, {"ICK001", "Ayran", 1, 100}}, {}, 1700);
    SplitBill split(terminal());
    ASSERT_TRUE(split.open());
    const std::vector<qint64> ids = lineIds(s("40"));

    // Nothing chosen yet.
    EXPECT_THROW(split.pay(), UserError);
    split.setPaymentType(s("NAKIT"));
    try {
        split.pay();
        FAIL() << "an empty partial bill was paid";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), s("Tutar Sıfır"));
    }
    EXPECT_THROW(split.setPaymentType(s("KREDI")), UserError);

    // 2 of 3 at 12: 24 off the line, 1 left, cost in proportion.
    m_ui.promptResults = {s("2")};
    ASSERT_EQ(split.move(ids[0]), SplitBill::Move::Added);
    const SplitPayment p = split.pay();
    EXPECT_DOUBLE_EQ(p.amount, 24);
    EXPECT_FALSE(p.tableCleared);
    EXPECT_DOUBLE_EQ(number(s("SELECT adet FROM Q_master_detay WHERE QD_ID = :i"), {{s("i"), ids[0]}}), 1);
    EXPECT_DOUBLE_EQ(number(s("SELECT total FROM Q_master_detay WHERE QD_ID = :i"), {{s("i"), ids[0]}}), 12);
    EXPECT_NEAR(number(s("SELECT mal FROM Q_master_detay WHERE QD_ID = :i"), {{s("i"), ids[0]}}), 10.0 / 3, 1e-9);
    EXPECT_NEAR(number(s("SELECT Maliyet FROM Q_Items_mov WHERE adsno = :n AND urun = :t"),
                       {{s("n"), p.checkNumber.toDouble()}, {s("t"), true}}),
                20.0 / 3, 1e-9);
    // Ingredients under the part's own number, for 2 portions; no waste before the line goes.
    EXPECT_NEAR(number(s("SELECT SUM(Cikan) FROM Q_Items_mov WHERE adsno = :n AND StokKodu = 'HM001' AND Islem <> 'Zayi'"),
                       {{s("n"), p.checkNumber.toDouble()}}),
                0.36, 1e-9);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND Islem = 'Zayi'"),
                    {{s("n"), p.checkNumber.toDouble()}}),
              0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = 1700")), 0);
    // The header: lowered, no longer printed, recalculated from the lines.
    EXPECT_DOUBLE_EQ(header(hall, s("40"), s("total")).toDouble(), 112);
    EXPECT_DOUBLE_EQ(header(hall, s("40"), s("subtotal")).toDouble(), 112);
    EXPECT_FALSE(bitValue(header(hall, s("40"), s("adisyaz"))));
    EXPECT_TRUE(split.rows().empty());

    // 100 with 10 off: 90 paid, 10 as discount, stock at 100, the table lowered by 100.
    ASSERT_EQ(split.move(ids[1]), SplitBill::Move::Added);
    m_ui.amounts = {10.0};
    ASSERT_TRUE(split.discount());
    const SplitPayment d = split.pay();
    const Params dn = {{s("n"), d.checkNumber.toDouble()}, {s("t"), true}};
    EXPECT_DOUBLE_EQ(number(s("SELECT tutar FROM Q_adisyon WHERE adisyon = :n"), dn), 90);
    EXPECT_DOUBLE_EQ(number(s("SELECT ind FROM Q_adisyon WHERE adisyon = :n"), dn), 10);
    EXPECT_DOUBLE_EQ(number(s("SELECT Tutar FROM Q_Items_mov WHERE adsno = :n AND urun = :t"), dn), 100);
    EXPECT_DOUBLE_EQ(header(hall, s("40"), s("total")).toDouble(), 12);
    EXPECT_FALSE(split.discounted());
    // Both parts' cash rows carry the table's number.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = 1700")), 2);
}

// The partial bill is checked against the table as it stands when it is paid.
TEST_F(SplitBillTest, ChangedMeanwhileStopsThePayment)
{
    // After 2 kebabs and the ayran are moved, another terminal's change to the kebab line is
    // simulated directly in the database. pay must refuse with the given message fragment and
    // write nothing.
    struct Case {
        const char* name;
        const char* change; // what another terminal did to the first line
        const char* told;
    };
    const std::vector<Case> cases = {
        {"line removed", "DELETE FROM Q_master_detay WHERE QD_ID = :i", "masada artık yok"},
        {"quantity lowered", "UPDATE Q_master_detay SET adet = 1, total = 12 WHERE QD_ID = :i",
         "değiştirilmiş"},
        {"price changed", "UPDATE Q_master_detay SET bfiyat = 15, total = 45 WHERE QD_ID = :i",
         "değiştirilmiş"},
    };
    int table = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString masa = QString::number(++table);
        // Each case gets its own table from 51 and its own check number, 1800 plus the table
        // number.
        openTable(masa, {{"IZG001", "Adana Kebap", 3, 36}, {"ICK001", "Ayran", 1, 40}}, {}, 1800 + table);
        SplitBill split(terminal());
        ASSERT_TRUE(split.open());
        split.setPaymentType(s("NAKIT"));
        const std::vector<qint64> ids = lineIds(masa);
        m_ui.promptResults = {s("2")};
        ASSERT_EQ(split.move(ids[0]), SplitBill::Move::Added);
        ASSERT_EQ(split.move(ids[1]), SplitBill::Move::Added);
        m_db->exec(s(c.change), {{s("i"), ids[0]}});
        // The row counts taken before pay show that the refused payment added no register or stock
        // rows.
        const qint64 registerRows = count(s("SELECT COUNT(*) FROM Q_adisyon"));
        const qint64 stockRows = count(s("SELECT COUNT(*) FROM Q_Items_mov"));
        try {
            split.pay();
            FAIL() << "paid a changed partial bill";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains(s(c.told))) << e.text().toStdString();
        }
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon")), registerRows);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov")), stockRows);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS = :a"),
                        {{s("a"), 1800.0 + table}}),
                  0);
        // The ayran line, which was also in the refused bill, still has its quantity of 1.
        EXPECT_DOUBLE_EQ(number(s("SELECT adet FROM Q_master_detay WHERE QD_ID = :i"), {{s("i"), ids[1]}}), 1);
    }
}

// Opening the screen: a table, the payment code where asked, not in an `aqua` hall.
TEST_F(SplitBillTest, Opening)
{
    // With no table selected, open fails and gives the refusal "Masa Seçiniz !". With the hall's
    // aqua flag set it also fails, and once the flag is cleared it succeeds.
    SplitBill split(terminal());
    m_session.masano.clear();
    EXPECT_FALSE(split.open());
    EXPECT_EQ(split.refusal(), s("Masa Seçiniz !"));

    openTable(s("60"), {{"ICK001", "Ayran", 1, 40}});
    m_db->exec(s("UPDATE Q_Admin SET aqua = :t WHERE hall_name = :h"), {{s("t"), true}, {s("h"), hall}});
    EXPECT_FALSE(split.open());
    m_db->exec(s("UPDATE Q_Admin SET aqua = :f WHERE hall_name = :h"), {{s("f"), false}, {s("h"), hall}});
    EXPECT_TRUE(split.open());

    // A printer that fails after the commit: the payment stands and is reported.
    m_db->exec(s("UPDATE Q_Admin SET which_port = :p WHERE hall_name = :h"),
               {{s("p"), s("printers/yok/adisyon.prn")}, {s("h"), hall}});
    split.setPaymentType(s("NAKIT"));
    const std::vector<qint64> ids = lineIds(s("60"));
    ASSERT_EQ(split.move(ids[0]), SplitBill::Move::Added);
    m_ui.told.clear();
    const SplitPayment p = split.pay();
    EXPECT_FALSE(p.printed);
    EXPECT_EQ(p.printFailures.size(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = :n AND islem = 'NAKIT'"),
                    {{s("n"), p.checkNumber.toDouble()}}),
              1);
    EXPECT_FALSE(m_ui.told.isEmpty());
}

} // namespace
