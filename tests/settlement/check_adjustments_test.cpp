/*
 * Tests CheckAdjustments against the order fixture's database. Each table case rebuilds the table,
 * applies hall settings and any earlier adjustment, scripts prompt answers and keypad amounts on
 * ScriptedInteraction, runs one Adjustment and then checks the header columns, the Q_disc_mdy
 * marks, the audit rows and the printed flag. After every run expectHeaderEqualsLines works out
 * the total, amount due and discount total again from the lines and compares them with the header.
 * Further tests check the discount audit row, the keypad bound and the price audit, a line added
 * by another terminal in the middle of a run, refusal while another terminal holds the payment
 * screen, and the rounding switch.
 */
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "data/db.h"
#include "service/check_lines.h"
#include "service/order_fixture.h"
#include "settlement/check_adjustments.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Table "5" of "SALON" (no automatic service, no cover price unless a case sets one) with
// a printed check of Kebap 10 × 3 and Pide 93: 123 in all.
class CheckAdjustmentsTest : public OrderTest {
protected:
    // The check starts as Kebap 10 × 3 = 30 plus Pide 93, 123 in all, with m_kebap holding the
    // Kebap line's id for the price change.
    void SetUp() override
    {
        OrderTest::SetUp();
        addProduct(s("Pide"), s("101"), 93.0);
        m_session.cash_ed = s("Ayşe");
        m_kebap = addLine(terminal(), s("Kebap"), s("100"), 10, 3);
        addLine(terminal(), s("Pide"), s("101"), 93, 1);
        // Marks the check printed; a test that still finds adisyaz true afterwards takes it that
        // the run wrote nothing.
        m_db->exec(s("UPDATE Q_master_table SET adisyaz = :y"), {{s("y"), true}});
    }

    // Restarts the fixture inside one test: the entry and printer are released before TearDown,
    // then the interaction and session are replaced so answers queued and modes recorded by the
    // previous case are gone, and SetUp rebuilds the table with a new m_kebap.
    void fresh()
    {
        m_entry.reset();
        m_printer.reset();
        TearDown();
        m_ui = ScriptedInteraction();
        m_session = Session();
        SetUp();
    }

    // A line as a favourite adds it, by the terminal given (this one or another).
    qint64 addLine(const Terminal& t, const QString& name, const QString& code, double price,
                   double quantity)
    {
        CheckLineOrder o = CheckLineOrder::favourite();
        o.code = code;
        o.name = name;
        o.group = s("Izgara");
        o.quantity = quantity;
        o.unitPrice = price;
        // The line goes through the given terminal's writer, so another terminal's line comes in
        // on that terminal's own connection and session.
        CheckLineWriter(t).write(o);
        // The id returned is the highest QD_ID read right after the write, which is taken to be
        // the line just written.
        return t.db.scalar(s("SELECT MAX(QD_ID) FROM Q_master_detay")).toLongLong();
    }

    void setHall(const char* column, const QVariant& v)
    {
        // The column name is put into the text with arg because a column cannot be a bound
        // parameter; only the value is bound.
        m_db->exec(s("UPDATE Q_Admin SET %1 = :v WHERE hall_name = 'SALON'").arg(s(column)),
                   {{s("v"), v}});
    }

    double lineSum()
    {
        // COALESCE makes a table with no lines sum to 0 instead of NULL.
        return m_db->scalar(s("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE "
                              "hall_name = 'SALON' AND masa = '5'"))
            .toDouble();
    }

    // The header equals its lines under the recalculation rule: `total` the line sum, the
    // amount due the total less the discounts plus service and cover.
    void expectHeaderEqualsLines()
    {
        const double total = headerNumber("total");
        EXPECT_NEAR(total, lineSum(), 1e-6);
        // Amount due = total − (total/100 × indpercent + manindyuz) + manser + kuv_tut + total/100
        // × servpercent; for 123 with 10 % discount: 123 − 12.3 = 110.7, and adding 10 % service
        // gives 123 again, + 12.3 = 135.3 with service alone.
        const double due = total - (total / 100 * headerNumber("indpercent")
                                    + headerNumber("manindyuz"))
                           + headerNumber("manser") + headerNumber("kuv_tut")
                           + total / 100 * headerNumber("servpercent");
        EXPECT_NEAR(headerNumber("subtotal"), due, 1e-6);
        // indtotal must hold both discounts together: the percentage part plus the fixed amount.
        EXPECT_NEAR(headerNumber("indtotal"),
                    total / 100 * headerNumber("indpercent") + headerNumber("manindyuz"), 1e-6);
    }

    QStringList auditReasons()
    {
        QStringList out;
        // Leaves out the rows with reason 'Ekle', which the cases count as the line adds, and
        // sorts the rest so the comparison does not depend on write order.
        Query q = m_db->exec(s("SELECT sebep FROM Q_bugs WHERE sebep <> 'Ekle'"));
        while (q.next())
            out << q.text(s("sebep"));
        out.sort();
        return out;
    }

    qint64 m_kebap = 0;
};

// Every function by its prompts and keypad: what it writes, that a closed prompt or keypad
// writes nothing (an existing discount, service or cover stays), the discount marks, the
// audit rows and the printed mark; after each the header equals its lines.
TEST_F(CheckAdjustmentsTest, FunctionsAsTablesOfCases)
{
    // One row per adjustment scenario; prompts are popped one per prompt shown, amounts one per
    // keypad opened, and modes lists the prompt modes expected in order.
    struct Case {
        const char* name;
        Row hall;                          // hall settings of the case
        std::function<void(CheckAdjustments&)> before; // what the table has already
        Adjustment which;
        std::deque<QString> prompts;       // "0": closed
        std::deque<std::optional<double>> amounts;
        std::vector<int> modes;            // prompts shown
        std::map<std::string, double> header; // header values after
        int marks;                         // `Q_disc_mdy` rows after
        QStringList audits;                // audit rows written (other than the adds)
        bool printed;                      // `adisyaz` after: true when nothing was written
    };
    // Writes a 10 % discount directly, skipping prompts, so a case starts with an existing
    // discount; its mark and its "indirim yüzde" audit row are counted in that case's
    // expectations.
    const auto percent10 = [](CheckAdjustments& a) {
        a.writeDiscount(AmountMode::DiscountPercent, 10, QStringLiteral("Ayşe"));
    };
    const auto guests4 = [](CheckAdjustments& a) { a.writeGuests(4); };
    // Worked sums on 123: an amount of 20 gives 103; service 15 gives 138; 4 guests at 7.5 give 30
    // and 153; 2 guests give 15 and 138; the table's own price 5 for 4 guests gives 20 and 143;
    // cover price 10 for 4 guests gives 40 and 163; price 10 to 12 on three adds 6 for 129, and
    // with 10 % off it gives 12.9 off and 116.1. A closed prompt or keypad leaves the values from
    // the before step in place.
    const Case cases[] = {
        {"10 % of 123: 12.3 off", {}, {}, Adjustment::DiscountPercent, {}, {10}, {},
         {{"indpercent", 10}, {"indtotal", 12.3}, {"subtotal", 110.7}}, 1,
         {s("indirim yüzde")}, false},
        {"a code with the discount right first", {{s("ask_disc"), true}}, {},
         Adjustment::DiscountPercent, {s("1111")}, {10}, {300},
         {{"indpercent", 10}, {"subtotal", 110.7}}, 1, {s("indirim yüzde")}, false},
        {"the code prompt closed: nothing", {{s("ask_disc"), true}}, {},
         Adjustment::DiscountPercent, {s("0")}, {}, {300},
         {{"indpercent", 0}, {"subtotal", 123}}, 0, {}, true},
        {"an amount of 20", {}, {}, Adjustment::DiscountAmount, {}, {20}, {},
         {{"manindyuz", 20}, {"indtotal", 20}, {"subtotal", 103}}, 1, {s("Indirim Tut.")},
         false},
        {"the keypad closed keeps the discount", {}, percent10, Adjustment::DiscountPercent,
         {}, {std::nullopt}, {}, {{"indpercent", 10}, {"subtotal", 110.7}}, 1,
         {s("indirim yüzde")}, true},
        {"the amount keypad closed keeps the percentage", {}, percent10,
         Adjustment::DiscountAmount, {}, {std::nullopt}, {},
         {{"indpercent", 10}, {"manindyuz", 0}, {"subtotal", 110.7}}, 1,
         {s("indirim yüzde")}, true},
        {"0 removes every discount",
         {},
         [](CheckAdjustments& a) {
             // Both a percentage and an amount are written first, so the 0 case shows that a
             // single 0 clears both, removes the mark and logs "indirim geri".
             a.writeDiscount(AmountMode::DiscountPercent, 10, QStringLiteral("Ayşe"));
             a.writeDiscount(AmountMode::DiscountAmount, 5, QStringLiteral("Ayşe"));
         },
         Adjustment::DiscountPercent, {}, {0}, {},
         {{"indpercent", 0}, {"manindyuz", 0}, {"indtotal", 0}, {"subtotal", 123}}, 0,
         {s("Indirim Tut."), s("indirim geri"), s("indirim yüzde")}, false},
        {"service 10 %", {}, {}, Adjustment::ServicePercent, {}, {10}, {},
         {{"servpercent", 10}, {"subtotal", 135.3}}, 0, {s("Servis")}, false},
        {"service amount 15", {}, {}, Adjustment::ServiceAmount, {}, {15}, {},
         {{"manser", 15}, {"subtotal", 138}}, 0, {s("Servis")}, false},
        {"the service keypad closed keeps the service",
         {},
         [](CheckAdjustments& a) { a.writeService(AmountMode::ServicePercent, 10); },
         Adjustment::ServicePercent, {}, {std::nullopt}, {},
         {{"servpercent", 10}, {"subtotal", 135.3}}, 0, {s("Servis")}, true},
        {"the service code prompt closed: nothing", {{s("ask_ser"), true}}, {},
         Adjustment::ServiceAmount, {s("0")}, {}, {400}, {{"manser", 0}, {"subtotal", 123}},
         0, {}, true},
        {"4 guests at 7.5: 30", {{s("kuverfiyat"), 7.5}}, {}, Adjustment::Guests, {s("4")},
         {}, {200}, {{"kuv_tut", 30}, {"pax", 4}, {"subtotal", 153}}, 0, {}, false},
        {"2 guests replace 4", {{s("kuverfiyat"), 7.5}}, guests4, Adjustment::Guests,
         {s("2")}, {}, {200}, {{"kuv_tut", 15}, {"pax", 2}, {"subtotal", 138}}, 0, {}, false},
        {"the guests prompt closed keeps the cover", {{s("kuverfiyat"), 7.5}}, guests4,
         Adjustment::Guests, {s("0")}, {}, {200}, {{"kuv_tut", 30}, {"subtotal", 153}}, 0, {},
         true},
        {"the table's own price for 4 guests",
         {},
         [](CheckAdjustments& a) { a.writeCoverPrice(5); },
         Adjustment::Guests, {s("4")}, {}, {200},
         {{"kuv_tut", 20}, {"harici_kuv_tut", 5}, {"subtotal", 143}}, 0, {}, false},
        {"cover price 10 for 4 guests", {{s("kuverfiyat"), 7.5}}, guests4,
         Adjustment::CoverPrice, {s("10")}, {}, {9991},
         {{"kuv_tut", 40}, {"harici_kuv_tut", 10}, {"subtotal", 163}}, 0, {}, false},
        {"the cover price prompt closed keeps the cover", {{s("kuverfiyat"), 7.5}}, guests4,
         Adjustment::CoverPrice, {s("0")}, {}, {9991}, {{"kuv_tut", 30}, {"subtotal", 153}}, 0,
         {}, true},
        {"price 10 to 12 on three: 6 more", {{s("fiyat_degisim"), true}}, {},
         Adjustment::Price, {s("12")}, {}, {1201}, {{"total", 129}, {"subtotal", 129}}, 0,
         {s("Fiyat Değişim")}, false},
        {"price with a code", {{s("fiyat_degisim"), true}, {s("fiyat_degisim_askpwd"), true}},
         {}, Adjustment::Price, {s("12")}, {}, {1200}, {{"total", 129}}, 0,
         {s("Fiyat Değişim")}, false},
        {"an unchanged price writes nothing", {{s("fiyat_degisim"), true}}, {},
         Adjustment::Price, {s("10")}, {}, {1201}, {{"total", 123}}, 0, {}, true},
        {"price changes off in the hall", {}, {}, Adjustment::Price, {}, {}, {},
         {{"total", 123}}, 0, {}, true},
        {"a discounted check's price change keeps the discount",
         {{s("fiyat_degisim"), true}}, percent10, Adjustment::Price, {s("12")}, {}, {1201},
         {{"total", 129}, {"indtotal", 12.9}, {"subtotal", 116.1}}, 1,
         {s("Fiyat Değişim"), s("indirim yüzde")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a rebuilt table, so the marks, audits and header of earlier cases
        // do not count.
        fresh();
        for (const auto& [column, value] : c.hall)
            setHall(column.toUtf8().constData(), value);
        CheckAdjustments adjustments(terminal());
        if (c.before)
            c.before(adjustments);
        // The check is marked printed again after the before step, so only a write made by run()
        // itself can clear the flag.
        m_db->exec(s("UPDATE Q_master_table SET adisyaz = :y"), {{s("y"), true}});
        m_ui.promptResults = c.prompts;
        m_ui.amounts = c.amounts;
        const AdjustmentResult r = adjustments.run(c.which, m_kebap);
        EXPECT_EQ(m_ui.promptedModes, c.modes);
        // Every scripted answer must be used up, so a case cannot pass while skipping a prompt or
        // keypad it expects.
        EXPECT_TRUE(m_ui.promptResults.empty());
        EXPECT_TRUE(m_ui.amounts.empty());
        for (const auto& [column, value] : c.header)
            EXPECT_NEAR(headerNumber(column.c_str()), value, 1e-6) << column;
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), c.marks);
        EXPECT_EQ(auditReasons(), c.audits);
        EXPECT_EQ(header(s("SALON"), s("5"), s("adisyaz")).toBool(), c.printed);
        // changed() must agree with the printed flag: true exactly when run() wrote and cleared
        // adisyaz.
        EXPECT_EQ(r.changed(), !c.printed);
        expectHeaderEqualsLines();
    }
}

// The audit rows of a discount: who gave it, the amount due before it and with the rounded
// discount, the percentage or amount, the check's detail; the mark names the same person.
TEST_F(CheckAdjustmentsTest, DiscountAuditRowAndMark)
{
    // servis is the amount due before the discount plus the rounded discount: 15 % of 123 is
    // 18.45, so 123 + 18 = 141; 12.5 % is 15.375, so 123 + 15 = 138.
    struct Case {
        const char* name;
        bool askDisc;
        Adjustment which;
        double value;
        const char* sebep;
        double servis; // the amount due before plus the (rounded) discount
        const char* by;
    };
    const Case cases[] = {
        {"10 % without a code: the cashier", false, Adjustment::DiscountPercent, 10,
         "indirim yüzde", 123 + 12, "Ayşe"},
        {"15 % rounds 18.45 to 18", false, Adjustment::DiscountPercent, 15, "indirim yüzde",
         123 + 18, "Ayşe"},
        {"12.5 % rounds 15.375 to 15", false, Adjustment::DiscountPercent, 12.5,
         "indirim yüzde", 123 + 15, "Ayşe"},
        {"an amount with a code: the authoriser", true, Adjustment::DiscountAmount, 20,
         "Indirim Tut.", 123 + 20, "Müdür"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHall("ask_disc", c.askDisc);
        // islemyapan is what a passed code prompt leaves; without the code prompt the row names
        // the cashier Ayşe instead.
        m_session.islemyapan = s("Müdür"); // what the prompt leaves when it passes
        if (c.askDisc)
            m_ui.promptResults = {s("1111")};
        m_ui.amounts = {c.value};
        ASSERT_TRUE(CheckAdjustments(terminal()).run(c.which).changed());
        Query q = m_db->exec(s("SELECT garson, username, ADET, total, servis, deta, adisyon "
                               "FROM Q_bugs WHERE sebep = :s"),
                             {{s("s"), QString::fromUtf8(c.sebep)}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(s("garson")), QString::fromUtf8(c.by));
        EXPECT_EQ(q.text(s("username")), QString::fromUtf8(c.by));
        EXPECT_DOUBLE_EQ(q.number(s("ADET")), c.value);
        EXPECT_DOUBLE_EQ(q.number(s("total")), 123);
        EXPECT_DOUBLE_EQ(q.number(s("servis")), c.servis);
        // The check detail carries check number 0, since this check has never been numbered.
        EXPECT_EQ(q.text(s("deta")), s("Ads: 0  Pos SALON Masa: 5"));
        EXPECT_EQ(m_db->scalar(s("SELECT waiter FROM Q_disc_mdy")).toString(),
                  QString::fromUtf8(c.by));
        expectHeaderEqualsLines();
    }
}

// The amount keypad is opened with the amount due as it stands, and the price change logs
// the old price and the difference.
TEST_F(CheckAdjustmentsTest, KeypadBoundAndPriceAudit)
{
    CheckAdjustments adjustments(terminal());
    // A service of 7 makes the amount due 123 + 7 = 130, which becomes the amount keypad's limit.
    adjustments.writeService(AmountMode::ServiceAmount, 7);
    // The keypad is closed, so the discount writes nothing and only the request is inspected.
    m_ui.amounts = {std::nullopt};
    adjustments.run(Adjustment::DiscountAmount);
    ASSERT_EQ(m_ui.amountRequests.size(), 1u);
    EXPECT_EQ(m_ui.amountRequests[0].mode, AmountMode::DiscountAmount);
    EXPECT_DOUBLE_EQ(m_ui.amountRequests[0].limit, 130);

    setHall("fiyat_degisim", true);
    m_ui.promptResults = {s("12")};
    ASSERT_TRUE(adjustments.run(Adjustment::Price, m_kebap).changed());
    Query q = m_db->exec(s("SELECT URUN_ADI, ADET, deta FROM Q_bugs WHERE sebep = 'Fiyat Değişim'"));
    ASSERT_TRUE(q.next());
    // The product name carries the old unit price 10, and ADET the new price 12.
    EXPECT_EQ(q.text(s("URUN_ADI")), s("Kebap F: 10,00"));
    EXPECT_DOUBLE_EQ(q.number(s("ADET")), 12);
    // Before 130 (123 + 7 service); three Kebap go from 10 to 12, a difference of 6; new 136.
    EXPECT_EQ(q.text(s("deta")), s("Önceki:130,00 Fark:6,00 Yeni:136,00"));
    EXPECT_DOUBLE_EQ(m_db->scalar(s("SELECT bfiyat FROM Q_master_detay WHERE QD_ID = :i"),
                                  {{s("i"), m_kebap}})
                         .toDouble(),
                     12);
    expectHeaderEqualsLines();
}

// Another terminal adds a line while the prompt or the keypad is open (after the function
// read the table, before it writes): the line stays on the check and in the header, and
// the adjustment applies to the new total.
TEST_F(CheckAdjustmentsTest, LineAddedMeanwhileIsNeverLost)
{
    // The other terminal's Pide makes the total 123 + 93 = 216: 10 % off gives 194.4, 20 off 196,
    // 10 % service 237.6, service 4 gives 220, 2 guests at 5 give 226, and a price of 12 on the
    // three Kebap adds 6 for 222.
    struct Case {
        const char* name;
        Row hall;
        Adjustment which;
        QString prompt; // answers the prompt (after the add), else the keypad does
        double amount;
        std::map<std::string, double> header;
    };
    const Case cases[] = {
        {"discount %", {}, Adjustment::DiscountPercent, {}, 10,
         {{"total", 216}, {"subtotal", 194.4}}},
        {"discount amount", {}, Adjustment::DiscountAmount, {}, 20,
         {{"total", 216}, {"subtotal", 196}}},
        {"service %", {}, Adjustment::ServicePercent, {}, 10,
         {{"total", 216}, {"subtotal", 237.6}}},
        {"service amount", {}, Adjustment::ServiceAmount, {}, 4,
         {{"total", 216}, {"subtotal", 220}}},
        {"guests", {{s("kuverfiyat"), 5.0}}, Adjustment::Guests, s("2"), 0,
         {{"total", 216}, {"subtotal", 226}}},
        {"cover price", {}, Adjustment::CoverPrice, s("3"), 0,
         {{"total", 216}, {"subtotal", 216}}},
        {"price", {{s("fiyat_degisim"), true}}, Adjustment::Price, s("12"), 0,
         {{"total", 222}, {"subtotal", 222}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (const auto& [column, value] : c.hall)
            setHall(column.toUtf8().constData(), value);
        // The other terminal, on a connection of its own.
        std::unique_ptr<Db> other = m_database->open();
        Session otherSession;
        otherSession.pos_ed = s("SALON");
        otherSession.masano = s("5");
        otherSession.lblpcadi = s("PC2");
        otherSession.cash_ed = s("Mehmet");
        ScriptedInteraction otherUi;
        const Terminal otherTerminal{*other, otherSession, otherUi, m_clock, *m_printer};
        // Called from inside the prompt or keypad handler, so the add falls after the function
        // read the table and before it writes.
        auto addMeanwhile = [&] { addLine(otherTerminal, s("Pide"), s("101"), 93, 1); };
        if (c.prompt.isEmpty()) {
            m_ui.amountHandler = [&](const AmountRequest&) -> std::optional<double> {
                addMeanwhile();
                return c.amount;
            };
        } else {
            m_ui.promptHandler = [&](int) {
                addMeanwhile();
                return c.prompt;
            };
        }
        ASSERT_TRUE(CheckAdjustments(terminal()).run(c.which, m_kebap).changed());
        // Two lines from SetUp and the one added meanwhile; none may be dropped by the
        // adjustment's write.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 3);
        for (const auto& [column, value] : c.header)
            EXPECT_NEAR(headerNumber(column.c_str()), value, 1e-6) << column;
        expectHeaderEqualsLines();
    }
}

// Another terminal has the table's payment screen open: every function is refused before it
// asks anything, and one whose keypad was open when the screen opened writes nothing.
TEST_F(CheckAdjustmentsTest, RefusedWhileAnotherTerminalTakesThePayment)
{
    setHall("fiyat_degisim", true);
    // Marks every table as held by another terminal's payment screen, with the current clock time
    // as the moment it was taken.
    auto claim = [this] {
        m_db->exec(s("UPDATE Q_master_table SET hesapterm = 'KASA-9', hesapzaman = :t"),
                   {{s("t"), m_clock.now()}});
    };
    for (const Adjustment which :
         {Adjustment::DiscountPercent, Adjustment::DiscountAmount, Adjustment::ServicePercent,
          Adjustment::ServiceAmount, Adjustment::Guests, Adjustment::CoverPrice,
          Adjustment::Price}) {
        SCOPED_TRACE(static_cast<int>(which));
        fresh();
        setHall("fiyat_degisim", true);
        claim();
        // run() must throw before showing any prompt or keypad, which the two empty records below
        // confirm.
        EXPECT_THROW(CheckAdjustments(terminal()).run(which, m_kebap), UserError);
        EXPECT_TRUE(m_ui.promptedModes.empty());
        EXPECT_TRUE(m_ui.amountRequests.empty());
    }
    fresh();
    // Here the screen is taken while the keypad is open, so the check has to be made again at
    // write time; the header, audit rows and printed flag show nothing was written.
    m_ui.amountHandler = [&](const AmountRequest&) -> std::optional<double> {
        claim();
        return 10;
    };
    EXPECT_THROW(CheckAdjustments(terminal()).run(Adjustment::DiscountPercent), UserError);
    EXPECT_DOUBLE_EQ(headerNumber("indpercent"), 0);
    EXPECT_EQ(auditReasons(), QStringList());
    EXPECT_TRUE(header(s("SALON"), s("5"), s("adisyaz")).toBool());
}

// The rounding switch is the site's, written as the box is ticked.
TEST_F(CheckAdjustmentsTest, YuvarlaWritesTheSwitch)
{
    CheckAdjustments adjustments(terminal());
    // True, false, true checks that each call writes the switch both ways; the column stores it as
    // "1" or "0".
    for (const bool ticked : {true, false, true}) {
        adjustments.setYuvarla(ticked);
        EXPECT_EQ(m_db->scalar(s("SELECT yuvarla FROM Q_SETUP")).toString(),
                  ticked ? s("1") : s("0"));
    }
}

} // namespace
