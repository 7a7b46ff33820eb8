/*
 * Tests order entry (the fixture's m_entry) on the fixture's table SALON 5, served by Ali. A
 * typical case picks a product and a quantity, adds, and then reads back what the add wrote: lines
 * in Q_master_detay, queue rows in Q_master_delete, audit rows in Q_bugs, the table header, and
 * the questions recorded by m_ui. Answers, prompt results and texts must be queued in m_ui before
 * the call that asks for them. Looped cases clear the line tables themselves where the count must
 * start from zero.
 */
#include <functional>

#include "data/row_writer.h"
#include "order_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class OrderEntryTest : public OrderTest {
protected:
    // Mirrors the columns read back: the unit and total price, the quantity, the line group number
    // in sil, and the feature text.
    struct Line {
        QString name;
        double bfiyat = 0, adet = 0, total = 0, sil = 0;
        QString ozellik;
    };
    // Ordered by QD_ID, so back() is the most recently written line.
    std::vector<Line> lines()
    {
        std::vector<Line> out;
        Query q = m_db->exec(s("SELECT ReceteAdi, bfiyat, adet, total, sil, ozellik FROM "
                               "Q_master_detay ORDER BY QD_ID"));
        while (q.next())
            out.push_back({q.text(s("ReceteAdi")), q.number(s("bfiyat")), q.number(s("adet")),
                           q.number(s("total")), q.number(s("sil")), q.text(s("ozellik"))});
        return out;
    }
};

TEST_F(OrderEntryTest, MoreThanTenAsksFirst)
{
    struct Case {
        const char* quantity;
        bool asked;
        int answer;
        int lines;
    };
    // The count is never cleared, so it accumulates: "10" writes the first line, the 101 answer
    // refuses the second add, and the 100 answer lets a second line in.
    const Case cases[] = {{"10", false, 0, 1}, {"12", true, 101, 1}, {"12", true, 100, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        m_ui.asked.clear();
        if (c.asked)
            m_ui.answers.push_back(c.answer);
        pick(s("Kebap"), s(c.quantity));
        m_entry->add();
        ASSERT_EQ(m_ui.asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(m_ui.asked[0].instruction, s("10 dan Fazla Girdiniz"));
        }
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), c.lines);
    }
}

TEST_F(OrderEntryTest, PortionsPriceAndNameTheLine)
{
    struct Case {
        Portion portion;
        const char* quantity;
        const char* name;
        double unit, total;
    };
    // Kebap costs 15. The cases expect 15 for a plain one, 30 a unit with two costing 60, 22.5 a
    // unit with two costing 45, and 12, each portion also changing the line's name.
    const Case cases[] = {{Portion::T, "1", "Kebap", 15, 15},
                          {Portion::D, "2", "Kebap D", 30, 60},
                          {Portion::OneAndHalf, "2", "Kebap 1.5", 22.5, 45},
                          {Portion::A, "1", "Kebap A", 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick(s("Kebap"), s(c.quantity));
        m_entry->setPortion(c.portion);
        ASSERT_TRUE(m_entry->add());
        const Line l = lines().back();
        EXPECT_EQ(l.name, s(c.name));
        EXPECT_DOUBLE_EQ(l.bfiyat, c.unit);
        EXPECT_DOUBLE_EQ(l.total, c.total);
        // The portion is set back to T after every add, so a portion never carries over into the
        // next line.
        EXPECT_EQ(m_entry->portion(), Portion::T);
    }
}

TEST_F(OrderEntryTest, TheHallsPriceLevelIsShownAndCharged)
{
    // Pirzola costs 20 and has 26 in sfiyat3.
    addProduct(s("Pirzola"), s("101"), 20.0, {{s("sfiyat3"), 26.0}});
    for (const double level : {1.0, 3.0, 5.0}) {
        SCOPED_TRACE(level);
        m_db->exec(s("UPDATE Q_Admin SET fiyattipi = :t WHERE hall_name = :h"),
                   {{s("t"), level}, {s("h"), s("SALON")}});
        // Level 1 charges the base price, level 3 charges sfiyat3, and level 5 has no value on
        // this product, so its tile shows 0.
        const double expected = level == 1.0 ? 20 : level == 3.0 ? 26 : 0;
        pick(s("Pirzola"));
        const auto tiles = m_entry->products();
        const auto tile = std::find_if(tiles.begin(), tiles.end(),
                                       [](const ProductTile& t) { return t.ADI == s("Pirzola"); });
        ASSERT_NE(tile, tiles.end());
        EXPECT_DOUBLE_EQ(tile->price, expected);
        // A level without a price column gives no price, and the add is refused.
        if (expected == 0)
            m_ui.answers.push_back(100);
        EXPECT_EQ(m_entry->add(), expected > 0);
        if (expected > 0) {
            EXPECT_DOUBLE_EQ(lines().back().bfiyat, expected);
        }
    }
}

TEST_F(OrderEntryTest, OneAddWritesLineQueueRowHeaderAndAudit)
{
    // With kuv_tut at 60, the first add of two Kebaps gives 2 × 15 + 60 = 90.
    m_db->exec(s("UPDATE Q_master_table SET kuv_tut = 60"));
    pick(s("Kebap"), s("2"));
    ASSERT_TRUE(m_entry->add());
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 90);
    EXPECT_DOUBLE_EQ(headerNumber("total"), 90);
    pick(s("Kebap"), s("1"));
    ASSERT_TRUE(m_entry->add());
    // The cover charge comes with the first line only.
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 105);
    // Each add writes its own queue row and audit row, and takes its own line group number, hence
    // the counts of 2.
    EXPECT_EQ(header(s("SALON"), s("5"), s("waiter")).toString(), s("Ali"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete WHERE gndr = 'gonder' AND "
                      "department = 'MUTFAK' AND articel_id = 3")),
              2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ekle' AND garson = 'Ali' AND "
                      "URUN_ADI = 'Kebap' AND deta = 'Ekle'")),
              2);
    EXPECT_EQ(count(s("SELECT COUNT(DISTINCT sil) FROM Q_master_detay")), 2);
    EXPECT_EQ(m_entry->recent().size(), 2);
}

TEST_F(OrderEntryTest, FirstLineConstantPricesTheFirstLineOnly)
{
    struct Case {
        double constant, first;
    };
    // The lines are emptied in each case so the first add is the table's first line. A constant of
    // 25 prices that line at 25 (50 for two), -1 gives it 0, and the second line keeps Kebap's 15.
    for (const Case c : {Case{25, 25}, Case{-1, 0}}) {
        SCOPED_TRACE(c.constant);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("UPDATE Q_CONSTANT SET CONSTANT = :c"), {{s("c"), c.constant}});
        pick(s("Kebap"), s("2"));
        ASSERT_TRUE(m_entry->add());
        pick(s("Kebap"), s("1"));
        ASSERT_TRUE(m_entry->add());
        const auto l = lines();
        EXPECT_DOUBLE_EQ(l[0].bfiyat, c.first);
        EXPECT_DOUBLE_EQ(l[0].total, 2 * c.first);
        EXPECT_DOUBLE_EQ(l[1].bfiyat, 15);
    }
}

TEST_F(OrderEntryTest, CriticalStockCountsDown)
{
    // A counter of 5 drops to 1 after four are sold, and the next add of one is refused with the
    // "Ürün Kalmadı" message, leaving one line.
    addProduct(s("Künefe"), s("200"), 10.0, {{s("BGNSAT"), 5.0}});
    pick(s("Künefe"), s("4"));
    ASSERT_TRUE(m_entry->add());
    EXPECT_EQ(m_db->scalar(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '200'")).toDouble(), 1);
    pick(s("Künefe"), s("1"));
    EXPECT_FALSE(m_entry->add());
    EXPECT_EQ(m_ui.told, QStringList{s("Ürün Kalmadı")});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 1);
    // A counter of 0 never refuses.
    pick(s("Kebap"), s("9"));
    EXPECT_TRUE(m_entry->add());
}

TEST_F(OrderEntryTest, PrepaidHallRefusesWhatTheCreditDoesNotCover)
{
    // The hall is prepaid and a subtotal of -50 is the credit. Altmış at 60 is refused after the
    // "KREDI YETERSIZ" question; Kırk at 40 fits and leaves -50 + 40 = -10.
    m_db->exec(s("UPDATE Q_Admin SET aqua = :t"), {{s("t"), true}});
    addProduct(s("Kırk"), s("40"), 40.0);
    addProduct(s("Altmış"), s("60"), 60.0);
    for (const auto& [product, accepted] : {std::pair{"Altmış", false}, std::pair{"Kırk", true}}) {
        SCOPED_TRACE(product);
        m_db->exec(s("UPDATE Q_master_table SET subtotal = -50"));
        if (!accepted)
            m_ui.answers.push_back(100);
        pick(s(product));
        EXPECT_EQ(m_entry->add(), accepted);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), accepted ? 1 : 0);
    }
    EXPECT_EQ(m_ui.asked.at(0).instruction, s("KREDI YETERSIZ"));
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), -10);
}

TEST_F(OrderEntryTest, ScaleBarcodeAddsTheWeighedProduct)
{
    addProduct(s("Kıyma"), s("K1"), 20.0, {{s("SATNO"), 10012.0}});
    // Scale settings for a 13-character code. ikidbarcode false means one code per scan.
    insertRow(*m_db, s("Q_Terazi_par"),
              {{s("Baslama"), 2}, {s("stokkodu"), 5}, {s("kilo"), 3}, {s("gram"), 3},
               {s("barkodsayisi"), 13.0}, {s("ikidbarcode"), true}});
    // The weighed quantity is above ten, so the more-than-ten question is asked and this answer
    // accepts it.
    m_ui.answers.push_back(100); // more than ten
    const CodeKeyResult r = m_entry->codeKey(s("2100123002500"), false);
    EXPECT_TRUE(r.added);
    EXPECT_TRUE(r.box.isEmpty());
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].name, s("Kıyma"));
    EXPECT_DOUBLE_EQ(l[0].adet, 300.25);
}

// A scale code is read from exactly its characters: the tail of a longer scan is not a
// code of its own, with one code or several to a scan.
TEST_F(OrderEntryTest, ScaleBarcodeTakesExactlyItsCharacters)
{
    addProduct(s("Kıyma"), s("K1"), 20.0, {{s("SATNO"), 10012.0}});
    addProduct(s("Ayran"), s("A1"), 7.5, {{s("SATNO"), 50.0}});
    // Key by key, each judged on the box before it, then Enter: as a scanner types.
    auto scan = [&](const QString& text) {
        QString box;
        for (const QChar ch : text) {
            const CodeKeyResult r = m_entry->codeKey(box, false);
            box = r.box;
            if (!r.swallowKey)
                box += ch;
        }
        m_entry->codeKey(box, true);
    };
    struct Case {
        const char* name;
        bool several;
        QStringList scans;
        QStringList lines;
    };
    // A 15-character scan yields one Kıyma, and its last two digits do not become a code of their
    // own. "50" typed by hand adds Ayran by its SATNO. With ikidbarcode on, a 26-character scan
    // yields two Kıyma lines.
    const Case cases[] = {
        {"one code", false, {s("2100123002500")}, {s("Kıyma")}},
        {"two digits too many", false, {s("210012300250050")}, {s("Kıyma")}},
        {"then a number by hand", false, {s("210012300250050"), s("50")}, {s("Kıyma"), s("Ayran")}},
        {"a quick-sale number", false, {s("50")}, {s("Ayran")}},
        {"several: two digits too many", true, {s("210012300250050")}, {s("Kıyma")}},
        {"several: two codes", true, {s("21001230025002100120010000")}, {s("Kıyma"), s("Kıyma")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("DELETE FROM Q_Terazi_par"));
        insertRow(*m_db, s("Q_Terazi_par"),
                  {{s("Baslama"), 2}, {s("stokkodu"), 5}, {s("kilo"), 3}, {s("gram"), 3},
                   {s("barkodsayisi"), 13.0}, {s("ikidbarcode"), c.several}});
        // Enough answers for the more-than-ten questions any case can raise; they are not checked
        // for being used up here.
        m_ui.answers = {100, 100, 100}; // more than ten
        for (const QString& text : c.scans)
            scan(text);
        QStringList names;
        for (const Line& l : lines())
            names << l.name;
        EXPECT_EQ(names, c.lines);
    }
}

TEST_F(OrderEntryTest, CodeAddWritesLineQueueRowAndHeader)
{
    addProduct(s("Ayran"), s("A1"), 7.5, {{s("SATNO"), 55.0}});
    // Without Enter and with no code length set, codeKey only collects digits. "99" matches no
    // SATNO, and "55" finds Ayran.
    EXPECT_FALSE(m_entry->codeKey(s("5"), false).added); // no code length: Enter takes it
    EXPECT_FALSE(m_entry->codeKey(s("99"), true).added);
    EXPECT_TRUE(m_entry->codeKey(s("55"), true).added);
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].name, s("Ayran"));
    EXPECT_DOUBLE_EQ(l[0].total, 7.5);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete WHERE department = 'MUTFAK'")), 1);
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 7.5);
}

TEST_F(OrderEntryTest, TickedFeaturesShareTheLineGroup)
{
    // One feature belongs to the product with receno 100, and one belongs to the Izgara group;
    // with both ticked, the add writes a feature line and the product line.
    insertRow(*m_db, s("Q_ITEMS_DETAYX"), {{s("receno"), s("100")}, {s("DETAY"), s("Acılı")},
                                           {s("FIYAT"), 2.0}, {s("KODU"), s("ACI")}});
    insertRow(*m_db, s("Q_ITEMS_ORTAK"), {{s("ADI"), s("Izgara")}, {s("OZELLIK"), s("Az pişmiş")},
                                          {s("FIYAT"), 1.0}});
    pick(s("Kebap"));
    ASSERT_TRUE(m_entry->featuresInFront());
    ASSERT_EQ(m_entry->features().size(), 2);
    for (FeatureRow& r : m_entry->features())
        r.sec = true;
    ASSERT_TRUE(m_entry->add());
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].sil, l[1].sil);
    // The feature line comes first. Both features were taken at quantity 1, and the product line's
    // price grows by their prices, 15 + 2 + 1 = 18.
    EXPECT_EQ(l[0].name, s(" - Acılı - 1 - Az pişmiş - 1"));
    EXPECT_DOUBLE_EQ(l[1].bfiyat, 18);
    // Both lines share one sil, so the kitchen queue gets one row, which joins to both lines.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete d JOIN Q_master_detay l ON "
                      "l.sil = d.sil")),
              2);
}

// A finger's double tap on a product tile is a tap, then the double tap: one line of one,
// also where one touch adds at once (the first tap's line and one more, not three).
TEST_F(OrderEntryTest, DoubleTapAddsOnceMoreThanTheTap)
{
    // With tektiklama off, the tap only selects and the double tap adds one line. With it on, the
    // tap adds one and the double tap adds one more, each line with quantity 1.
    for (const bool oneClick : {false, true}) {
        SCOPED_TRACE(oneClick ? "one-touch adding" : "tap selects");
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("UPDATE q_admin_c SET tektiklama = :t"), {{s("t"), oneClick}});
        m_entry->show();
        m_entry->chooseGroup(s("Izgara"));
        const ProductTile tile = m_entry->products().at(0);
        m_entry->chooseProduct(tile);
        m_entry->doubleTap(tile);
        const auto l = lines();
        ASSERT_EQ(l.size(), oneClick ? 2u : 1u);
        for (const Line& line : l)
            EXPECT_EQ(line.adet, 1.0);
    }
}

// Taps on the features list: "Adet" counts 1 to 9 and round again, ticking the row; a tap
// elsewhere toggles "Seç"; a row that is not there is ignored.
TEST_F(OrderEntryTest, FeatureTapsTickAndCountTheQuantity)
{
    insertRow(*m_db, s("Q_ITEMS_ORTAK"), {{s("ADI"), s("Izgara")}, {s("OZELLIK"), s("Acılı")},
                                          {s("FIYAT"), 1.0}});
    pick(s("Kebap"));
    ASSERT_EQ(m_entry->features().size(), 1);
    struct Tap {
        int row;
        bool onQuantity;
        bool sec;
        const char* adet;
    };
    // A tap outside the quantity toggles Seç. A tap on the quantity ticks the row and counts 2
    // through 9, then wraps to 1. Row 1 and row -1 do not exist, so those taps change nothing.
    const Tap taps[] = {{0, false, true, "1"}, {0, false, false, "1"}, {0, true, true, "2"},
                        {0, false, false, "2"}, {0, true, true, "3"}, {0, true, true, "4"},
                        {0, true, true, "5"},   {0, true, true, "6"},  {0, true, true, "7"},
                        {0, true, true, "8"},   {0, true, true, "9"},  {0, true, true, "1"},
                        {1, true, true, "1"},   {-1, false, true, "1"}};
    int i = 0;
    for (const Tap& t : taps) {
        SCOPED_TRACE(i++);
        m_entry->tapFeature(t.row, t.onQuantity);
        EXPECT_EQ(m_entry->features()[0].sec, t.sec);
        EXPECT_EQ(m_entry->features()[0].adet, s(t.adet));
    }
    // What was tapped reaches the line.
    m_entry->tapFeature(0, true);
    ASSERT_TRUE(m_entry->add());
    EXPECT_EQ(lines().at(0).ozellik, s(" - Acılı - 2"));
}

TEST_F(OrderEntryTest, ComplimentaryFeatureAddsAFreeLine)
{
    pick(s("Kebap"), s("2"));
    // The 4321 answers the prompt in mode 1111 that the complimentary choice asks for.
    m_ui.promptResults.push_back(s("4321"));
    // The editor's ikram() marks the line as complimentary, so the line's total is 0 and an audit
    // row names product and quantity.
    m_entry->openFeatures = [](FeaturesEditor& editor) { EXPECT_TRUE(editor.ikram()); };
    ASSERT_TRUE(m_entry->extra());
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0].total, 0);
    EXPECT_EQ(m_ui.promptedModes, std::vector<int>{1111});
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Urun Ikram' AND "
                      "URUN_ADI = 'Kebap Adet: 2'")),
              1);
    // Only that line.
    pick(s("Kebap"));
    ASSERT_TRUE(m_entry->add());
    EXPECT_DOUBLE_EQ(lines().back().total, 15);
}

TEST_F(OrderEntryTest, PriceAskedAtSale)
{
    // A price of -1 makes the add ask for a price in mode 501. The answer "0" refuses the add, and
    // "42.5" becomes the unit price.
    addProduct(s("Balık"), s("B1"), -1.0);
    m_ui.promptResults = {s("0"), s("42.5")};
    pick(s("Balık"));
    EXPECT_FALSE(m_entry->add());
    pick(s("Balık"));
    ASSERT_TRUE(m_entry->add());
    EXPECT_DOUBLE_EQ(lines().back().bfiyat, 42.5);
    EXPECT_EQ(m_ui.promptedModes, (std::vector<int>{501, 501}));
}

TEST_F(OrderEntryTest, RefusalsWriteNothing)
{
    addProduct(s("Bedava"), s("Z1"), 0.0);
    // One answer for each refusal: an add with nothing picked, and a product priced at zero.
    m_ui.answers = {100, 100};
    m_entry->clearQuantity();
    EXPECT_FALSE(m_entry->add());
    pick(s("Bedava"));
    EXPECT_FALSE(m_entry->add());
    ASSERT_EQ(m_ui.asked.size(), 2u);
    EXPECT_EQ(m_ui.asked[0].instruction, s("Ürün Seçiniz "));
    EXPECT_EQ(m_ui.asked[1].instruction, s("Ürünün Satış Fiyatı Sıfır"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
}

TEST_F(OrderEntryTest, AFailurePartWayLeavesNothing)
{
    // The return report's view reads the audit log; it goes first, as PostgreSQL keeps it.
    m_db->execScript(s("DROP VIEW IF EXISTS ") + m_db->dialect().quote(s("Q_iadeler")));
    m_db->execScript(s("DROP TABLE ") + m_db->dialect().quote(s("Q_bugs")));
    pick(s("Kebap"));
    // The add throws DbError, and the checks after it show that the line, queue row and header
    // change were all rolled back.
    EXPECT_THROW(m_entry->add(), DbError);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
    // The line group number goes back on SQLite; on PostgreSQL it was taken apart from the
    // add and stays given (a gap).
    EXPECT_EQ(count(s("SELECT SILME_NO FROM Q_SETUP")), testBackend() == Backend::SQLite ? 0 : 1);
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 0);
}

TEST_F(OrderEntryTest, HeldLineKitchenDisplayKaydetAndNote)
{
    // The DEPARTMENT value names the screen that the Q_Pda_screen row is expected to point to.
    m_db->exec(s("UPDATE Q_Admin_Second SET DEPARTMENT = 'SCREEN1'"));
    pick(s("Kebap"));
    // Held lines are marked with the RESERVE feature text and a Q_mars row, and they reach the
    // kitchen display under waiter Ali.
    ASSERT_TRUE(m_entry->mars());
    EXPECT_EQ(lines().at(0).ozellik, s("RESERVE"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars WHERE MADI = 'Kebap' AND adet = 1")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Pda_screen WHERE PRNT_PATH = 'SCREEN1' AND "
                      "garson = 'Ali'")),
              1);

    // After kaydet no queue row remains, and the held line has yaz set.
    m_entry->kaydet();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_master_detay WHERE yaz = :t"), {{s("t"), true}})
                  .toInt(),
              1);

    // The first note is stored as typed; the second, an empty text, clears the note.
    m_ui.texts = {s("Pencere kenarı"), s("")};
    ASSERT_TRUE(m_entry->masaNotu());
    EXPECT_EQ(header(s("SALON"), s("5"), s("HESADI")).toString(), s("Pencere kenarı"));
    ASSERT_TRUE(m_entry->masaNotu());
    EXPECT_EQ(header(s("SALON"), s("5"), s("HESADI")).toString(), s(""));
}

// A held line stays held whatever its add opens: the features dialog a product opens by
// itself starts from an empty text, and the mark must survive it.
TEST_F(OrderEntryTest, HeldLineStaysHeldThroughTheFeaturesDialog)
{
    // A product with secenek opens the features dialog by itself during the add.
    addProduct(s("Adana"), s("200"), 20.0, {{s("secenek"), true}});
    insertRow(*m_db, s("Q_ITEMS_ORTAK"), {{s("ADI"), s("Izgara")}, {s("OZELLIK"), s("Soğansız")},
                                          {s("FIYAT"), 0.0}});
    struct Case {
        const char* what;
        std::function<void(FeaturesEditor&)> dialog;
        const char* ozellik;
    };
    const Case cases[] = {
        {"a feature picked", [](FeaturesEditor& e) { e.pickShared(0); e.ok(); },
         "RESERVE - Soğansız - "},
        {"nothing picked", [](FeaturesEditor& e) { e.ok(); }, "RESERVE"},
        {"dialog closed", [](FeaturesEditor&) {}, "RESERVE"},
    };
    // Each case empties lines, queue and held rows. A picked shared feature is appended after
    // RESERVE; an OK with nothing picked, or a dialog left without OK, keeps plain RESERVE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("DELETE FROM Q_master_delete"));
        m_db->exec(s("DELETE FROM Q_mars"));
        int opened = 0;
        m_entry->openFeatures = [&](FeaturesEditor& e) {
            ++opened;
            c.dialog(e);
        };
        pick(s("Adana"));
        ASSERT_TRUE(m_entry->mars());
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(lines().at(0).ozellik, s(c.ozellik));
        // The kitchen ticket prints the queue row's text: it says the line is held.
        EXPECT_EQ(m_db->scalar(s("SELECT ozellik FROM Q_master_delete")).toString(),
                  s(c.ozellik));
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars WHERE MADI = 'Adana' AND adet = 1")), 1);
    }
    // The next add is an ordinary line again.
    m_entry->openFeatures = [](FeaturesEditor& e) { e.ok(); };
    pick(s("Adana"));
    ASSERT_TRUE(m_entry->add());
    EXPECT_EQ(lines().back().ozellik, s(""));
}

// "Ikram Işle" in the dialog an add opens by itself names the quantity the line gets, also
// when none was typed (the line gets 1).
TEST_F(OrderEntryTest, ComplimentaryAuditNamesTheLinesQuantity)
{
    addProduct(s("Adana"), s("200"), 20.0, {{s("secenek"), true}});
    struct Case {
        const char* typed;
        const char* subject;
        double adet;
    };
    // No quantity typed and "0" typed both give a line of 1, and the audit subject says 1; "3"
    // gives 3.
    const Case cases[] = {{"", "Adana Adet: 1", 1}, {"0", "Adana Adet: 1", 1},
                          {"3", "Adana Adet: 3", 3}};
    m_entry->openFeatures = [](FeaturesEditor& e) { EXPECT_TRUE(e.ikram()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_db->exec(s("DELETE FROM Q_bugs"));
        m_ui.promptResults.push_back(s("4321"));
        pick(s("Adana"), s(c.typed));
        ASSERT_TRUE(m_entry->add());
        EXPECT_DOUBLE_EQ(lines().back().adet, c.adet);
        EXPECT_EQ(m_db->scalar(s("SELECT URUN_ADI FROM Q_bugs WHERE sebep = 'Urun Ikram'"))
                      .toString(),
                  s(c.subject));
    }
}

TEST_F(OrderEntryTest, TheScreenRefusesSettingsItCannotLayOut)
{
    struct Case {
        const char* change;
        const char* says;
        const char* neverSays;
        bool namesClient;
    };
    // A terminal without a settings row is told so, not that a value of it is wrong.
    const Case cases[] = {
        {"UPDATE q_admin_c SET urunfont = 2.5", "\"Ürün Sıra\"", "ayar kaydı yok", false},
        {"DELETE FROM q_admin_c", "Bu terminal için ayar kaydı yok", "tam sayı değil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        m_db->exec(s(c.change));
        try {
            // show() must throw UserError; reaching FAIL means the settings were accepted.
            m_entry->show();
            FAIL();
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains(s(c.says))) << qPrintable(e.text());
            EXPECT_FALSE(e.text().contains(s(c.neverSays))) << qPrintable(e.text());
            EXPECT_EQ(e.text().contains(s("(PC1)")), c.namesClient) << qPrintable(e.text());
        }
    }
}

// Typed text is stored whole or refused in words, alike on both backends: never cut to its
// column, never handed to the database with a control character in it (PostgreSQL's driver
// would show its own syntax error with the statement).
TEST_F(OrderEntryTest, TypedTextIsStoredWholeOrRefusedInWords)
{
    struct Case {
        const char* name;
        QString note, features;
        const char* refusal; // null: stored as typed
    };
    // A one-character string holding NUL, used to build texts the checks must refuse.
    const QString nul(QChar(0));
    // Limits worked from the cases: a note of 80 characters is stored and 81 is refused, features
    // of 200 are stored and 201 refused. A line break is allowed in a note; NUL, escape and tab
    // are refused.
    const Case cases[] = {
        {"note at its width", QString(80, u'n'), {}, nullptr},
        {"note with a line break", s("Pencere\nkenarı"), {}, nullptr},
        {"note one too long", QString(81, u'n'), {}, "Masa Notu en fazla 80 karakter olabilir"},
        {"note with a NUL", s("Pencere") + nul + s("kenarı"), {}, "Masa Notu kontrol karakteri"},
        {"note with an escape", s("a\x1b[2Jb"), {}, "Masa Notu kontrol karakteri"},
        {"features at their width", {}, QString(200, u'f'), nullptr},
        {"features one too long", {}, QString(201, u'f'),
         "Ürün Özellikleri en fazla 200 karakter olabilir"},
        {"features with a NUL", {}, s("Acılı") + nul, "Ürün Özellikleri kontrol karakteri"},
        {"features with a tab", {}, s("Acılı\tAz"), "Ürün Özellikleri kontrol karakteri"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("DELETE FROM Q_master_delete"));
        m_db->exec(s("UPDATE Q_master_table SET HESADI = 'eski'"));
        // Feature cases leave note as a null QString, so isNull() picks which text the case is
        // about.
        const QString typed = c.note.isNull() ? c.features : c.note;
        try {
            if (!c.note.isNull()) {
                m_ui.texts = {c.note};
                ASSERT_TRUE(m_entry->masaNotu());
            } else {
                pick(s("Kebap"));
                m_entry->openFeatures = [&](FeaturesEditor& e) {
                    e.setText(c.features);
                    e.ok();
                };
                ASSERT_TRUE(m_entry->extra());
            }
            ASSERT_EQ(c.refusal, nullptr) << "stored, not refused";
            const QString stored = !c.note.isNull()
                                       ? header(s("SALON"), s("5"), s("HESADI")).toString()
                                       : lines().back().ozellik;
            EXPECT_EQ(stored, typed);
        } catch (const UserError& e) {
            ASSERT_NE(c.refusal, nullptr) << qPrintable(e.text());
            EXPECT_TRUE(e.text().startsWith(s(c.refusal))) << qPrintable(e.text());
            // On any refusal, the old note "eski" stays and no line or queue row was written.
            EXPECT_EQ(header(s("SALON"), s("5"), s("HESADI")).toString(), s("eski"));
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
        }
    }
}

// Whatever path a text takes, the data layer never hands a NUL to the database: a refusal
// in words instead of the server's text with the statement in it.
TEST_F(OrderEntryTest, TheDataLayerRefusesANulInWords)
{
    const QString nul(QChar(0));
    for (const char* sql : {"UPDATE Q_master_table SET HESADI = :n",
                            "SELECT COUNT(*) FROM Q_master_table WHERE Masa = :n"}) {
        SCOPED_TRACE(sql);
        try {
            // The NUL is in a bound value, and both an update and a query are refused before
            // reaching the database, in words that do not echo the statement.
            m_db->exec(s(sql), {{s("n"), QVariant(s("5") + nul + s("'; --"))}});
            FAIL() << "a NUL reached the database";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains(s("NUL"))) << qPrintable(e.text());
            EXPECT_FALSE(e.text().contains(s("Q_master_table"))) << qPrintable(e.text());
        }
    }
    // The connection still works.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_table")), 1);
}

} // namespace
