// Every entry path writes its lines through the one check-line writer: what each path
// writes, and that the amounts balance (header = lines + cover, audit = line).
#include <functional>

#include "order_fixture.h"
#include "service/check_lines.h"
#include "service/check_panel_model.h"
#include "service/order_send.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

constexpr double kPrice = 15, kCost = 5, kCover = 20;

class CheckLinesTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // Kebap (code 100) is also a quick-sale number and a favourite.
        m_db->exec(s("UPDATE Q_ITEMS SET SATNO = 100, ENHIT = :t"), {{s("t"), true}});
        m_db->exec(s("UPDATE Q_master_table SET waiter = 'Veli', kuv_tut = :c"),
                   {{s("c"), kCover}});
        insertRow(*m_db, s("Q_ITEMS_DETAYX"),
                  {{s("receno"), s("100")},
                   {s("DETAY"), s("Acılı")},
                   {s("FIYAT"), 0.0},
                   {s("KODU"), s("ACI")}});
    }

    // Opens table `masa` afresh (a new visit of the order screen).
    void useTable(const QString& masa)
    {
        addTable(s("SALON"), masa, 10, {{s("waiter"), s("Veli")}, {s("kuv_tut"), kCover}});
        m_session.masano = masa;
        m_entry = std::make_unique<OrderEntry>(terminal());
        m_entry->show();
    }

    bool addOnOrderScreen(double quantity)
    {
        pick(s("Kebap"), QString::number(quantity));
        m_entry->features()[0].sec = true; // "Acılı", a feature with a stock code
        return m_entry->add();
    }
    bool addFavourite()
    {
        OrderSender sender(terminal());
        const QList<Favourite> f = CheckPanel(terminal()).favourites();
        const qint64 before = silmeNo();
        CheckPanel(terminal()).favouriteAdd(f.at(0), sender);
        return silmeNo() != before;
    }
    bool addByCode() { return m_entry->codeKey(s("100"), true).added; }

    qint64 silmeNo() { return m_db->scalar(s("SELECT SILME_NO FROM Q_SETUP")).toLongLong(); }
    // A value about the current table (`:m`).
    QVariant on(const QString& sql, Params params = {})
    {
        params.emplace_back(s("m"), m_session.masano);
        return m_db->scalar(sql, params);
    }
    double sum(const QString& sql, const Params& params = {}) { return on(sql, params).toDouble(); }
    int rows(const QString& sql, const Params& params = {}) { return on(sql, params).toInt(); }
    QVariant headerValue(const char* column)
    {
        return header(s("SALON"), m_session.masano, s(column));
    }
};

// What one add on each entry path writes.
struct PathCase {
    const char* path;
    double quantity; // of each add
    int detayPerAdd; // the line and its feature lines
    bool cover;      // the cover charge comes with the first amount
    bool audit;      // an "Ekle" row per line
    const char* lineWaiter;
    const char* fatura;
    bool additional;   // `ILAVESIP`
    bool recalculated; // sent and recalculated at once: `total` is the lines' sum, the
                       // cover is in `subtotal` (no printer is routed: the queue stays)
};

const PathCase kPaths[] = {
    {"order screen", 2, 2, true, true, "Ali", "F1", true, false},
    {"favourite", 1, 1, true, true, "Veli", "F1", false, true},
    {"code entry", 1, 1, false, false, "Ali", "", false, false},
};

class Paths : public CheckLinesTest {
protected:
    bool addOn(const PathCase& p)
    {
        const QString path = s(p.path);
        if (path == s("order screen"))
            return addOnOrderScreen(p.quantity);
        if (path == s("favourite"))
            return addFavourite();
        return addByCode();
    }
};

TEST_F(Paths, TwoAddsWriteLineQueueHeaderAndAuditThatBalance)
{
    int t = 20;
    for (const PathCase& p : kPaths) {
        SCOPED_TRACE(p.path);
        useTable(QString::number(t++));
        m_db->exec(s("UPDATE Q_ITEMS SET BGNSAT = 10"));
        const qint64 firstSil = silmeNo() + 1;
        ASSERT_TRUE(addOn(p));
        ASSERT_TRUE(addOn(p));
        const double amount = kPrice * p.quantity;

        // Line and feature lines: one group number per add, shared with the queue row.
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m")),
                  2 * p.detayPerAdd);
        EXPECT_EQ(rows(s("SELECT COUNT(DISTINCT sil) FROM Q_master_detay WHERE masa = :m")), 2);
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_delete WHERE masa = :m")), 2);
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_delete q WHERE q.masa = :m AND "
                         "q.sil >= :first AND q.articel_id = 3 AND q.department = 'MUTFAK' "
                         "AND q.category = 'Yemek' AND q.gndr = 'gonder' AND q.iade = 0 AND "
                         "EXISTS (SELECT 1 FROM Q_master_detay d WHERE d.sil = q.sil AND "
                         "d.ReceteKodu = '100' AND d.adet = q.adet)"),
                       {{s("first"), double(firstSil)}}),
                  2);
        EXPECT_EQ(silmeNo(), firstSil + 1);
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m AND "
                         "ReceteKodu = '100' AND ReceteAdi = 'Kebap' AND fatura = :f AND "
                         "waiter = :w AND department = 'MUTFAK' AND categori = 'Yemek'"),
                       {{s("f"), s(p.fatura)}, {s("w"), s(p.lineWaiter)}}),
                  2);

        // Amounts: lines, cost, header, audit, stock.
        EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(total) FROM Q_master_detay WHERE masa = :m")),
                         2 * amount);
        EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(mal) FROM Q_master_detay WHERE masa = :m")),
                         2 * kCost * p.quantity);
        const double lineSum = sum(s("SELECT SUM(total) FROM Q_master_detay WHERE masa = :m"));
        const double cover = p.cover ? kCover : 0;
        EXPECT_DOUBLE_EQ(headerValue("total").toDouble(), lineSum + (p.recalculated ? 0 : cover));
        EXPECT_DOUBLE_EQ(headerValue("subtotal").toDouble(), lineSum + cover);
        EXPECT_EQ(bitValue(headerValue("ILAVESIP")), p.additional);
        EXPECT_FALSE(bitValue(headerValue("adisyaz")));
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_bugs WHERE masa = :m AND sebep = 'Ekle' AND "
                         "deta = 'Ekle' AND URUN_ADI = 'Kebap' AND garson = :w AND "
                         "username = :w AND hall_name = 'SALON'"),
                       {{s("w"), s(p.lineWaiter)}}),
                  p.audit ? 2 : 0);
        if (p.audit) {
            EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(total) FROM Q_bugs WHERE masa = :m")), lineSum);
            EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(ADET) FROM Q_bugs WHERE masa = :m")),
                             sum(s("SELECT SUM(adet) FROM Q_master_delete WHERE masa = :m")));
        }
        EXPECT_DOUBLE_EQ(sum(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '100'")),
                         10 - 2 * p.quantity);
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("DELETE FROM Q_master_delete"));
    }
}

// Guards that hold on every path: each refuses in words and writes nothing.
TEST_F(Paths, RefusalsWriteNothingOnAnyPath)
{
    struct Refusal {
        const char* what;
        const char* setUp;
        const char* message; // told, or the instruction of the dialog
    };
    const Refusal refusals[] = {
        {"prepaid credit", "UPDATE Q_Admin SET aqua = :t", "KREDI YETERSIZ"},
        {"last unit", "UPDATE Q_ITEMS SET BGNSAT = 1", "Ürün Kalmadı"},
    };
    int t = 40;
    for (const Refusal& r : refusals) {
        for (const PathCase& p : kPaths) {
            SCOPED_TRACE(std::string(r.what) + " / " + p.path);
            useTable(QString::number(t++));
            m_db->exec(s("UPDATE Q_Admin SET aqua = :f"), {{s("f"), false}});
            m_db->exec(s("UPDATE Q_ITEMS SET BGNSAT = 0"));
            if (s(r.setUp).contains(s(":t")))
                m_db->exec(s(r.setUp), {{s("t"), true}});
            else
                m_db->exec(s(r.setUp));
            // A prepaid table with 10 of credit left: a 15.00 line is too much.
            m_db->exec(s("UPDATE Q_master_table SET subtotal = -10, kuv_tut = 0 WHERE Masa = :m"),
                       {{s("m"), m_session.masano}});
            m_ui.asked.clear();
            m_ui.told.clear();
            m_ui.answers = {100}; // "Tamam", where a dialog says it
            const qint64 sil = silmeNo();
            EXPECT_FALSE(addOn(p));
            EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m")), 0);
            EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_delete WHERE masa = :m")), 0);
            EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_bugs WHERE masa = :m")), 0);
            EXPECT_EQ(silmeNo(), sil);
            EXPECT_DOUBLE_EQ(headerValue("subtotal").toDouble(), -10);
            const bool said =
                m_ui.told.contains(s(r.message)) ||
                (!m_ui.asked.empty() && m_ui.asked.back().instruction == s(r.message));
            EXPECT_TRUE(said);
            m_ui.answers.clear();
        }
    }
}

// One product on one check costs the same whichever way it came: the hall's price level.
TEST_F(Paths, EveryPathChargesTheHallsPriceLevel)
{
    m_db->exec(s("UPDATE Q_ITEMS SET sfiyat3 = 26 WHERE KODU = '100'"));
    m_db->exec(s("UPDATE Q_Admin SET fiyattipi = 3"));
    int t = 100;
    for (const PathCase& p : kPaths) {
        SCOPED_TRACE(p.path);
        useTable(QString::number(t++));
        ASSERT_TRUE(addOn(p));
        EXPECT_DOUBLE_EQ(sum(s("SELECT bfiyat FROM Q_master_detay WHERE masa = :m AND "
                               "ReceteKodu = '100'")),
                         26);
        EXPECT_DOUBLE_EQ(sum(s("SELECT total FROM Q_master_detay WHERE masa = :m AND "
                               "ReceteKodu = '100'")),
                         26 * p.quantity);
    }
    // A level without a price refuses on every path in the order screen's words; a price
    // asked at sale is asked on every path.
    struct Level {
        const char* what;
        double price;
        const char* asked; // the prompt's answer, or null: no prompt
        bool added;
        double unit;
    };
    const Level levels[] = {{"no price", 0, nullptr, false, 0},
                            {"asked at sale", -1, "31,5", true, 31.5},
                            {"asked, cancelled", -1, "0", false, 0}};
    for (const Level& l : levels) {
        for (const PathCase& p : kPaths) {
            SCOPED_TRACE(std::string(l.what) + " / " + p.path);
            useTable(QString::number(t++));
            m_db->exec(s("UPDATE Q_ITEMS SET sfiyat3 = :p WHERE KODU = '100'"),
                       {{s("p"), l.price}});
            m_ui.asked.clear();
            m_ui.promptedModes.clear();
            m_ui.answers = {100};
            if (l.asked)
                m_ui.promptResults = {s(l.asked)};
            EXPECT_EQ(addOn(p), l.added);
            EXPECT_EQ(m_ui.promptedModes, l.asked ? std::vector<int>{501} : std::vector<int>{});
            if (!l.asked) {
                ASSERT_EQ(m_ui.asked.size(), 1u);
                EXPECT_EQ(m_ui.asked[0].instruction, s("Ürünün Satış Fiyatı Sıfır"));
            }
            EXPECT_DOUBLE_EQ(sum(s("SELECT COALESCE(MAX(bfiyat), 0) FROM Q_master_detay "
                                   "WHERE masa = :m AND ReceteKodu = '100'")),
                             l.unit);
            m_ui.promptResults.clear();
            m_ui.answers.clear();
        }
    }
}

// A table never holds lines without a waiter: a table opened and left empty gets the
// waiter with its first line, whichever way the line came, so the map does not show it
// free while it has a check.
TEST_F(Paths, NoLineGoesOnATableWithoutItsWaiter)
{
    struct Who {
        const char* what;
        const char* current; // the current waiter
        const char* expected;
    };
    const Who whos[] = {{"the current waiter", "Ali", "Ali"},
                        {"no current waiter: the cashier", "", "Ayşe"}};
    int t = 140;
    for (const Who& w : whos) {
        for (const PathCase& p : kPaths) {
            SCOPED_TRACE(std::string(w.what) + " / " + p.path);
            m_session.waiter = s(w.current);
            m_session.cash_ed = s("Ayşe");
            useTable(QString::number(t++));
            m_db->exec(s("UPDATE Q_master_table SET waiter = '' WHERE Masa = :m"),
                       {{s("m"), m_session.masano}});
            m_entry->show(); // the order screen takes the table's waiter at show
            ASSERT_TRUE(addOn(p));
            EXPECT_EQ(headerValue("waiter").toString(), s(w.expected));
            EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m AND "
                             "COALESCE(waiter, '') <> :w"),
                           {{s("w"), s(w.expected)}}),
                      0);
            // A second line keeps the table's waiter.
            m_session.waiter = s("Zeynep");
            ASSERT_TRUE(addOn(p));
            EXPECT_EQ(headerValue("waiter").toString(), s(w.expected));
        }
    }
}

// A kitchen-display department gets its display row whichever way the line came.
TEST_F(Paths, ScreenDepartmentGetsTheDisplayRowOnEveryPath)
{
    m_db->exec(s("UPDATE Q_Admin_Second SET DEPARTMENT = 'SCREEN1'"));
    int t = 60;
    for (const PathCase& p : kPaths) {
        SCOPED_TRACE(p.path);
        useTable(QString::number(t++));
        ASSERT_TRUE(addOn(p));
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_Pda_screen WHERE masa = :m AND "
                         "department = 'SCREEN1' AND PRNT_PATH = 'SCREEN1' AND "
                         "ReceteAdi = 'Kebap' AND garson = :w"),
                       {{s("w"), s(p.lineWaiter)}}),
                  1);
        EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(adet) FROM Q_Pda_screen WHERE masa = :m")), p.quantity);
    }
}

// The writer on its own: what the order screen sets besides the product (portion, held
// line, complimentary, first-line price) and that the header keeps both of two adds.
TEST_F(CheckLinesTest, PortionHeldAndFirstLinePriceFollowTheOrder)
{
    m_db->exec(s("UPDATE Q_CONSTANT SET CONSTANT = 25"));
    struct Case {
        const char* what;
        Portion portion;
        bool held, complimentary, firstLinePrice;
        double unit; // of the second line (the first takes the first-line price where it
                     // applies)
        const char* name;
    };
    const Case cases[] = {
        {"double", Portion::D, false, false, true, 30, "Kebap D"},
        {"small", Portion::A, false, false, true, 12, "Kebap A"},
        {"held", Portion::T, true, false, true, 15, "Kebap"},
        {"complimentary", Portion::T, false, true, true, 0, "Kebap"},
        {"no first-line price", Portion::OneAndHalf, false, false, false, 22.5, "Kebap 1.5"},
    };
    int t = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useTable(QString::number(t++));
        CheckLineOrder o = CheckLineOrder::orderScreen();
        o.code = s("100");
        o.name = s("Kebap");
        o.group = s("Izgara");
        o.quantity = 2;
        o.unitPrice = kPrice;
        o.portion = c.portion;
        o.held = c.held;
        o.complimentary = c.complimentary;
        o.firstLinePrice = c.firstLinePrice;
        o.waiter = s("Ali");
        CheckLineWriter writer(terminal());
        const CheckLineResult first = writer.write(o);
        const CheckLineResult second = writer.write(o);
        ASSERT_TRUE(first.written() && second.written());
        const double firstUnit = c.complimentary ? 0 : (c.firstLinePrice ? 25 : c.unit);
        EXPECT_DOUBLE_EQ(first.unit, firstUnit);
        EXPECT_DOUBLE_EQ(second.unit, c.unit);
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m AND "
                         "ReceteAdi = :n"),
                       {{s("n"), s(c.name)}}),
                  2);
        EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Q_mars WHERE Masa = :m AND MADI = :n"),
                       {{s("n"), s(c.name)}}),
                  c.held ? 2 : 0);
        const double lineSum = sum(s("SELECT SUM(total) FROM Q_master_detay WHERE masa = :m"));
        EXPECT_DOUBLE_EQ(lineSum, 2 * (firstUnit + c.unit));
        // The cover comes once, with the first add.
        EXPECT_DOUBLE_EQ(headerValue("total").toDouble(), lineSum + kCover);
        EXPECT_DOUBLE_EQ(headerValue("subtotal").toDouble(), lineSum + kCover);
        EXPECT_DOUBLE_EQ(sum(s("SELECT SUM(total) FROM Q_bugs WHERE masa = :m")), lineSum);
    }
}

} // namespace
