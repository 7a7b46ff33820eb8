// "Masa Transfer" and "Ürün Transfer" as tables of cases: whole checks to free and open
// tables, part and whole lines, the keypad's refusals, what travels with a check, and the
// headers of both tables against their lines after every move.
#include "transfer_fixture.h"

#include "data/table_header.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Spelled without a cedilla; the kitchen ticket prints it as "P.O.S.:  BAHCE     5".
const QString kSalon = QStringLiteral("SALON");
const QString kBahce = QStringLiteral("BAHCE");

struct TableMoveCase {
    const char* name;
    const char* toHall;
    const char* to;
    bool targetOpen;    // the receiving table has a check of Zeynep's
    // 0 means the check has no number.
    double sourceAdsno, targetAdsno;
    // False only when both checks are numbered; the move is then refused.
    bool moved;
    double adsnoAfter;  // the receiving table's check number
    const char* waiter; // the receiving table's waiter after
    const char* account;
};

class TableTransferTest : public TransferTest {};

// The source is always SALON 5 with Kebap 2 × 15 and Pide 20, 50 in lines, on account Kaya. A
// numbered source into an unnumbered target carries its number over (7). When only the target is
// numbered, it keeps its own (9). When both are numbered (7 and 9), nothing moves and the target
// keeps 9.
TEST_F(TableTransferTest, WholeCheckMoves)
{
    const TableMoveCase cases[] = {
        {"to a free table", "SALON", "6", false, 0, 0, true, 0, "Ali", "Kaya"},
        {"to a free table, numbered", "SALON", "6", false, 7, 0, true, 7, "Ali", "Kaya"},
        {"merged, only the receiving table numbered", "SALON", "6", true, 0, 9, true, 9,
         "Zeynep", "Firma"},
        {"merged, only the source numbered", "SALON", "6", true, 7, 0, true, 7, "Zeynep",
         "Firma"},
        {"both numbered", "SALON", "6", true, 7, 9, false, 9, "Zeynep", "Firma"},
        {"the same number in another hall", "BAHCE", "5", false, 0, 0, true, 0, "Ali", "Kaya"},
    };
    for (const TableMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty site, so the counts and sums below see only this case.
        freshSite();
        const QString toHall = s(c.toHall), to = s(c.to);
        lineOn(kSalon, s("5"), s("Kebap"), 15, 2);
        lineOn(kSalon, s("5"), s("Pide"), 20, 1);
        m_db->exec(s("UPDATE Q_master_table SET HESADI = 'Kaya', Adsno = :a, gelissaat = "
                     "'12:00:00' WHERE hall_name = 'SALON' AND Masa = '5'"),
                   {{s("a"), c.sourceAdsno}});
        if (c.targetOpen) {
            // The receiving table's lines are written as Zeynep's; the waiter goes back to Ali
            // before the move.
            m_session.waiter = s("Zeynep");
            lineOn(toHall, to, s("Pide"), 20, 3);
            m_session.waiter = s("Ali");
            m_db->exec(s("UPDATE Q_master_table SET HESADI = 'Firma', Adsno = :a WHERE "
                         "hall_name = :h AND Masa = :m"),
                       {{s("a"), c.targetAdsno}, {s("h"), toHall}, {s("m"), to}});
        }
        // Taken before the move. For a merge the target ends with 50 + 60 = 110 in lines.
        const double sourceLines = lineSum(kSalon, s("5")), targetLines = lineSum(toHall, to);
        // A successful whole-check move adds exactly one H.Trans row.
        const int audit = count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'H.Trans'"));
        // Two answers of 100 cover whatever confirmations the move shows; leftovers are not
        // checked.
        m_ui.answers = {100, 100};
        const TransferOutcome out = moveTable(kSalon, s("5"), toHall, to);
        EXPECT_EQ(out.moved(), c.moved);
        EXPECT_NEAR(number(toHall, to, "Adsno"), c.adsnoAfter, 1e-9);
        EXPECT_EQ(header(toHall, to, s("waiter")).toString(), s(c.waiter));
        EXPECT_EQ(header(toHall, to, s("HESADI")).toString(), s(c.account));
        if (c.moved) {
            // The source is left empty: no lines, no waiter, zero subtotal and no check number.
            EXPECT_EQ(rows("Q_master_detay", kSalon, s("5")), 0);
            EXPECT_NEAR(lineSum(toHall, to), sourceLines + targetLines, 1e-6);
            EXPECT_EQ(header(kSalon, s("5"), s("waiter")).toString(), QString());
            EXPECT_NEAR(number(kSalon, s("5"), "subtotal"), 0, 1e-9);
            EXPECT_NEAR(number(kSalon, s("5"), "Adsno"), 0, 1e-9);
            // The receiving table's printed flag is cleared after a move.
            EXPECT_FALSE(header(toHall, to, s("adisyaz")).toBool());
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'H.Trans'")), audit + 1);
            EXPECT_TRUE(m_session.edtmasa.isEmpty());
        } else {
            EXPECT_NEAR(lineSum(kSalon, s("5")), sourceLines, 1e-6);
            EXPECT_NEAR(lineSum(toHall, to), targetLines, 1e-6);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'H.Trans'")), audit);
            EXPECT_EQ(m_session.edtmasa, s("5")) << "the mark stays for the next table";
        }
        // Both headers must agree with their lines whether or not the move happened.
        expectHeaderHoldsLines(kSalon, s("5"));
        expectHeaderHoldsLines(toHall, to);
    }
}

TEST_F(TableTransferTest, SameTableIsRefusedAndClearsTheMark)
{
    lineOn(kSalon, s("5"), s("Kebap"), 15, 1);
    m_ui.answers = {100};
    const TransferOutcome out = moveTable(kSalon, s("5"), kSalon, s("5"));
    EXPECT_FALSE(out.moved());
    ASSERT_EQ(m_ui.asked.size(), 1u);
    // One message is shown, and the transfer mark is cleared rather than kept.
    EXPECT_EQ(m_ui.asked[0].instruction, s("Masa Transferinde Aynı Masa Olamaz"));
    EXPECT_TRUE(m_session.edtmasa.isEmpty());
    EXPECT_EQ(rows("Q_master_detay", kSalon, s("5")), 1);
}

// An open receiving table keeps its waiter, arrival, account and percentages, and gains the
// source's guests, cover, prepayment and money adjustments.
TEST_F(TableTransferTest, MergeKeepsTheReceivingTablesAdjustments)
{
    lineOn(kSalon, s("5"), s("Kebap"), 15, 4);
    m_db->exec(s("UPDATE Q_master_table SET HESADI = 'Kaya', indpercent = 20, manindyuz = 2, "
                 "manser = 1, servpercent = 5, pax = 2, kuv_tut = 20, on_odeme = 10, "
                 "gelissaat = '11:00:00' WHERE hall_name = 'SALON' AND Masa = '5'"));
    // The header is recomputed after the direct UPDATE so it agrees with its settings and lines
    // before the move.
    servis_auto(*m_db, kSalon, s("5"));
    m_session.waiter = s("Zeynep");
    lineOn(kSalon, s("6"), s("Pide"), 20, 5);
    m_db->exec(s("UPDATE Q_master_table SET HESADI = 'Firma', indpercent = 10, manindyuz = 5, "
                 "manser = 3, servpercent = 0, pax = 1, kuv_tut = 10, on_odeme = 0, "
                 "gelissaat = '12:30:00' WHERE hall_name = 'SALON' AND Masa = '6'"));
    servis_auto(*m_db, kSalon, s("6"));
    m_ui.answers = {100};
    ASSERT_TRUE(moveTable(kSalon, s("5"), kSalon, s("6")).moved());
    const QString t = s("6");
    // The receiving table keeps its own waiter, account and arrival.
    EXPECT_EQ(header(kSalon, t, s("waiter")).toString(), s("Zeynep"));
    EXPECT_EQ(header(kSalon, t, s("HESADI")).toString(), s("Firma"));
    EXPECT_EQ(header(kSalon, t, s("gelissaat")).toString(), s("12:30:00"));
    EXPECT_NEAR(number(kSalon, t, "indpercent"), 10, 1e-9);
    EXPECT_NEAR(number(kSalon, t, "servpercent"), 0, 1e-9);
    // The money adjustments add up: manindyuz 2 + 5, manser 1 + 3, pax 2 + 1, kuv_tut 20 + 10 and
    // on_odeme 10 + 0. The percentages stay 10 and 0 from table 6, and the lines are 4 × 15 + 5 ×
    // 20 = 160.
    EXPECT_NEAR(number(kSalon, t, "manindyuz"), 7, 1e-9);
    EXPECT_NEAR(number(kSalon, t, "manser"), 4, 1e-9);
    EXPECT_NEAR(number(kSalon, t, "pax"), 3, 1e-9);
    EXPECT_NEAR(number(kSalon, t, "kuv_tut"), 30, 1e-9);
    EXPECT_NEAR(number(kSalon, t, "on_odeme"), 10, 1e-9);
    // 160 of lines, 10 % off and 7: 160 - 23 + 4 + 30.
    EXPECT_NEAR(number(kSalon, t, "subtotal"), 171, 1e-6);
    expectHeaderHoldsLines(kSalon, t);
    // The source's guests and percentages are reset.
    EXPECT_NEAR(number(kSalon, s("5"), "pax"), 0, 1e-9);
    EXPECT_NEAR(number(kSalon, s("5"), "indpercent"), 0, 1e-9);
}

// What waits on the source goes with its check: an unsent line's queue row (its ticket
// prints under the receiving table), the held line, the returned line waiting for the fiscal
// form and the discount mark.
TEST_F(TableTransferTest, EverythingWaitingOnTheSourceGoesAlong)
{
    lineOn(kSalon, s("5"), s("Kebap"), 15, 2);
    // The unsent line's id is kept to check which hall the line itself ends up in.
    const qint64 unsent = lineOn(kSalon, s("5"), s("Pide"), 20, 1, false);
    insertRow(*m_db, s("Q_mars"), {{s("hall_name"), kSalon}, {s("Masa"), s("5")},
                                   {s("MADI"), s("Kebap")}, {s("adet"), 1.0}});
    insertRow(*m_db, s("Q_master_detay_MA"),
              {{s("hall_name"), kSalon}, {s("masa"), s("5")}, {s("ReceteAdi"), s("Kebap")},
               {s("adet"), 1.0}, {s("total"), 15.0}, {s("ma_yaz"), false}});
    insertRow(*m_db, s("Q_disc_mdy"),
              {{s("waiter"), s("Ayşe")}, {s("hall_name"), kSalon}, {s("masa"), s("5")}});
    m_ui.answers = {100};
    ASSERT_TRUE(moveTable(kSalon, s("5"), kBahce, s("5")).moved());
    // The single row the source had in each of these tables must now be on BAHCE 5.
    // Q_master_delete holds the unsent Pide's queue row.
    for (const auto& [table, column] : {std::pair{"Q_master_delete", "masa"},
                                        std::pair{"Q_mars", "Masa"},
                                        std::pair{"Q_master_detay_MA", "masa"},
                                        std::pair{"Q_disc_mdy", "masa"}}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rows(table, kSalon, s("5"), column), 0);
        EXPECT_EQ(rows(table, kBahce, s("5"), column), 1);
    }
    EXPECT_EQ(m_db->scalar(s("SELECT hall_name FROM Q_master_detay WHERE QD_ID = :id"),
                           {{s("id"), unsent}})
                  .toString(),
              kBahce);

    // The source sends nothing; the receiving table prints the line under its own name.
    on(kSalon, s("5"));
    // Sending on the source prints nothing new, because its queue row has gone.
    const QString before = printed();
    m_sender->send();
    EXPECT_EQ(printed(), before);
    on(kBahce, s("5"));
    m_sender->send();
    EXPECT_TRUE(printed().contains(s("Pide")));
    EXPECT_TRUE(printed().contains(s("P.O.S.:  BAHCE     5"))) << printed().toStdString();
    // Sending on the receiving table uses up the one queue row.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
}

// The receiving table's own discount mark stays; the source's goes.
TEST_F(TableTransferTest, OneDiscountMarkPerTable)
{
    lineOn(kSalon, s("5"), s("Kebap"), 15, 1);
    lineOn(kSalon, s("6"), s("Pide"), 20, 1);
    // Each mark's waiter column holds its table's code, so the surviving row names its table.
    for (const char* t : {"5", "6"})
        insertRow(*m_db, s("Q_disc_mdy"),
                  {{s("waiter"), s(t)}, {s("hall_name"), kSalon}, {s("masa"), s(t)}});
    m_ui.answers = {100};
    ASSERT_TRUE(moveTable(kSalon, s("5"), kSalon, s("6")).moved());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), 1);
    // Only table 6's mark is left.
    EXPECT_EQ(m_db->scalar(s("SELECT waiter FROM Q_disc_mdy")).toString(), s("6"));
}

struct MarkCase {
    const char* name;
    bool lines;
    const char* hallSwitch; // a hall setting switched on, or nullptr
    std::vector<QString> prompts;
    // When true, the mark (edtmasa) becomes "5".
    bool marked;
    int promptsAsked;
};

// A free table and a hall with aqua are not marked and show no prompt. With ask_bill_trnsfer, one
// prompt in Transfer mode is shown: "1111" marks the table and "0" leaves it unmarked.
TEST_F(TableTransferTest, MarkingTheSource)
{
    const MarkCase cases[] = {
        {"a table with lines", true, nullptr, {}, true, 0},
        {"a free table", false, nullptr, {}, false, 0},
        {"a prepaid hall", true, "aqua", {}, false, 0},
        {"the transfer code given", true, "ask_bill_trnsfer", {s("1111")}, true, 1},
        {"the transfer code prompt closed", true, "ask_bill_trnsfer", {s("0")}, false, 1},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        if (c.lines)
            lineOn(kSalon, s("5"), s("Kebap"), 15, 1);
        if (c.hallSwitch)
            setHall(c.hallSwitch, true);
        on(kSalon, s("5"));
        // Only the ask_bill_trnsfer cases script a prompt result; the others expect none to be
        // asked.
        m_ui.promptResults.assign(c.prompts.begin(), c.prompts.end());
        EXPECT_EQ(transfer().markTable(), c.marked);
        EXPECT_EQ(m_session.edtmasa, c.marked ? s("5") : QString());
        EXPECT_EQ(m_ui.promptedModes.size(), size_t(c.promptsAsked));
        if (c.promptsAsked) {
            EXPECT_EQ(m_ui.promptedModes[0], modeNumber(PromptMode::Transfer));
        }
    }
}

struct ItemMoveCase {
    const char* name;
    double adet;                              // of the Kebap line (15 each)
    std::vector<std::optional<double>> keypad; // what the keypad gave; nullopt: closed
    bool targetFree;
    std::vector<QString> prompts;             // the waiter-code prompt
    bool moved;
    // The quantity that arrives on table 6.
    double quantity;                          // moved
    // Whether the item mark (edtumasa) is still set afterwards.
    bool markStays;
};

// Take "2 of 12": the keypad gives 2, so 10 Kebap stay on 5, 2 arrive on 6, and the amount is 2 ×
// 15 = 30. A line of one asks no quantity and moves whole. A closed keypad moves nothing and
// clears the mark. A closed waiter-code prompt moves nothing but keeps the mark.
TEST_F(TableTransferTest, ItemMoves)
{
    // A default optional plays the keypad being closed.
    const std::optional<double> close;
    const ItemMoveCase cases[] = {
        {"2 of 12", 12, {2.0}, false, {}, true, 2, false},
        {"a line of one: no quantity asked", 1, {}, false, {}, true, 1, false},
        {"all of a line of 3", 3, {3.0}, false, {}, true, 3, false},
        {"the keypad closed", 3, {close}, false, {}, false, 0, false},
        {"to a free table: the waiter's code", 2, {1.0}, true, {s("4444")}, true, 1, false},
        {"to a free table: the code prompt closed", 2, {}, true, {s("0")}, false, 0, true},
    };
    for (const ItemMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        const qint64 id = lineOn(kSalon, s("5"), s("Kebap"), 15, c.adet);
        lineOn(kSalon, s("5"), s("Pide"), 20, 1);
        if (!c.targetFree)
            lineOn(kSalon, s("6"), s("Pide"), 20, 1);
        // The line's cost before the move, for the share check below.
        const double cost = m_db->scalar(s("SELECT mal FROM Q_master_detay WHERE QD_ID = :id"),
                                         {{s("id"), id}})
                                .toDouble();
        m_ui.amounts.assign(c.keypad.begin(), c.keypad.end());
        m_ui.promptResults.assign(c.prompts.begin(), c.prompts.end());
        m_ui.answers = {100, 100, 100};
        const TransferOutcome out = moveItem(kSalon, s("5"), id, kSalon, s("6"));
        EXPECT_EQ(out.moved(), c.moved);
        EXPECT_EQ(m_session.edtumasa.isEmpty(), !c.markStays);
        // Unmoved cases keep the whole line on the source.
        const double left = c.moved ? c.adet - c.quantity : c.adet;
        const QString sourceKebap =
            s("SELECT COALESCE(SUM(adet), 0) FROM Q_master_detay WHERE hall_name = 'SALON' AND "
              "masa = '5' AND ReceteAdi = 'Kebap'");
        EXPECT_NEAR(m_db->scalar(sourceKebap).toDouble(), left, 1e-9);
        EXPECT_NEAR(m_db->scalar(s("SELECT COALESCE(SUM(adet), 0) FROM Q_master_detay WHERE "
                                   "masa = '6' AND ReceteAdi = 'Kebap'"))
                        .toDouble(),
                    c.moved ? c.quantity : 0, 1e-9);
        if (c.moved) {
            EXPECT_NEAR(out.item.amount, 15 * c.quantity, 1e-9);
            // The cost is shared by quantity.
            EXPECT_NEAR(m_db->scalar(s("SELECT SUM(mal) FROM Q_master_detay WHERE masa = '6' "
                                       "AND ReceteAdi = 'Kebap'"))
                            .toDouble(),
                        cost / c.adet * c.quantity, 1e-6);
            // The count is over the whole table, so one moved item gives exactly one U.Trans row
            // only because freshSite starts each case empty.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'U.Trans'")), 1);
            EXPECT_FALSE(header(kSalon, s("6"), s("adisyaz")).toBool());
        }
        if (c.targetFree && c.moved) {
            // A free receiving table takes the waiter of the code given, 4444.
            EXPECT_EQ(header(kSalon, s("6"), s("waiter")).toString(), s("Zeynep"));
        }
        if (c.targetFree) {
            EXPECT_EQ(m_ui.promptedModes, std::vector<int>{modeNumber(PromptMode::WaiterCode)});
        }
        // The keypad is asked in its transfer mode, bounded by the line's quantity.
        for (const AmountRequest& r : m_ui.amountRequests) {
            EXPECT_EQ(r.mode, AmountMode::TransferQuantity);
            EXPECT_EQ(r.limit, c.adet);
        }
        expectHeaderHoldsLines(kSalon, s("5"));
        expectHeaderHoldsLines(kSalon, s("6"));
    }
}

TEST_F(TableTransferTest, ItemToTheSameTableIsRefused)
{
    const qint64 id = lineOn(kSalon, s("5"), s("Kebap"), 15, 1);
    m_ui.answers = {100};
    EXPECT_FALSE(moveItem(kSalon, s("5"), id, kSalon, s("5")).moved());
    // at() is used because an empty asked list would otherwise be read out of range.
    EXPECT_EQ(m_ui.asked.at(0).instruction, s("Transfer Edilecek Masa Aynı Olamaz"));
    // The item mark is cleared on this refusal.
    EXPECT_TRUE(m_session.edtumasa.isEmpty());
}

// A part of an unsent line takes its share of the queue row: each table's ticket prints
// what went to it.
TEST_F(TableTransferTest, UnsentPartSplitsItsQueueRow)
{
    // A line of 3, unsent; 1 of it moves.
    const qint64 id = lineOn(kSalon, s("5"), s("Kebap"), 15, 3, false);
    lineOn(kSalon, s("6"), s("Pide"), 20, 1);
    m_ui.amounts = {1.0};
    m_ui.answers = {100};
    ASSERT_TRUE(moveItem(kSalon, s("5"), id, kSalon, s("6")).moved());
    const QString queued = s("SELECT SUM(adet) FROM Q_master_delete WHERE hall_name = 'SALON' "
                             "AND masa = :m AND ReceteAdi = 'Kebap'");
    // The queue row splits 2 on the source and 1 on table 6.
    EXPECT_NEAR(m_db->scalar(queued, {{s("m"), s("5")}}).toDouble(), 2, 1e-9);
    EXPECT_NEAR(m_db->scalar(queued, {{s("m"), s("6")}}).toDouble(), 1, 1e-9);
    on(kSalon, s("6"));
    m_sender->send();
    EXPECT_TRUE(printed().contains(s("P.O.S.:  SALON     6"))) << printed().toStdString();
    const QString sent = s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m AND yaz = :y");
    // Table 6's Pide and the moved Kebap part are both sent there. The 2 Kebap left on 5 stay
    // unsent, since only table 6 was sent.
    EXPECT_EQ(m_db->scalar(sent, {{s("m"), s("6")}, {s("y"), true}}).toInt(), 2);
    EXPECT_EQ(m_db->scalar(sent, {{s("m"), s("5")}, {s("y"), true}}).toInt(), 0);
}

// A whole unsent line moves with its queue row; its held-line row goes along.
TEST_F(TableTransferTest, WholeHeldLineTakesItsRows)
{
    on(kSalon, s("5"));
    CheckLineOrder o = CheckLineOrder::favourite();
    o.code = s("100");
    o.name = s("Kebap");
    o.group = s("Izgara");
    o.unitPrice = 15;
    o.ozellik = s("RESERVE");
    o.held = true;
    // Writes a held, unsent line; this test then expects one Q_mars row and one Q_master_delete
    // row for it on table 5 to move with it.
    CheckLineWriter(terminal()).write(o);
    // The highest QD_ID is the line just written, since no other line exists yet.
    const qint64 id = m_db->scalar(s("SELECT MAX(QD_ID) FROM Q_master_detay")).toLongLong();
    lineOn(kSalon, s("6"), s("Pide"), 20, 1);
    m_ui.answers = {100};
    ASSERT_TRUE(moveItem(kSalon, s("5"), id, kSalon, s("6")).moved());
    EXPECT_EQ(rows("Q_mars", kSalon, s("6"), "Masa"), 1);
    EXPECT_EQ(rows("Q_mars", kSalon, s("5"), "Masa"), 0);
    EXPECT_EQ(rows("Q_master_delete", kSalon, s("6")), 1);
    EXPECT_EQ(rows("Q_master_delete", kSalon, s("5")), 0);
    expectHeaderHoldsLines(kSalon, s("5"));
    expectHeaderHoldsLines(kSalon, s("6"));
}

} // namespace

namespace {

// A discounted check still moves its lines: the amount due is below the line, the total is
// not. A line worth more than its table's total (lowered below its lines) stays.
TEST_F(TableTransferTest, LineAgainstItsTablesTotal)
{
    struct Case {
        const char* name;
        const char* change; // on the source's header
        bool moved;
    } const cases[] = {
        {"half off", "UPDATE Q_master_table SET indpercent = 50 WHERE Masa = '5'", true},
        {"total below the line", "UPDATE Q_master_table SET total = 10 WHERE Masa = '5'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        const qint64 id = lineOn(kSalon, s("5"), s("Kebap"), 15, 1);
        lineOn(kSalon, s("6"), s("Pide"), 20, 1);
        m_db->exec(s(c.change));
        // Only the discount case is recomputed; the lowered total of 10 is left as written so the
        // line stands above it.
        if (c.moved)
            servis_auto(*m_db, kSalon, s("5"));
        m_ui.answers = {100};
        EXPECT_EQ(moveItem(kSalon, s("5"), id, kSalon, s("6")).moved(), c.moved);
        EXPECT_EQ(rows("Q_master_detay", kSalon, s("6")), c.moved ? 2 : 1);
    }
}

} // namespace

namespace {

// The journals a closing writes, each as its row count and sums: a transfer writes none.
std::vector<double> journals(Db& db)
{
    // Eight numbers: a row count and a signed sum for each of four tables. COALESCE makes an empty
    // table give 0, not null.
    std::vector<double> out;
    for (const char* sql :
         {"SELECT COUNT(*), COALESCE(SUM(tutar), 0) FROM Q_adisyon",
          "SELECT COUNT(*), COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) FROM Q_kasa_detay",
          "SELECT COUNT(*), COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) "
          "FROM Q_Customer_details",
          "SELECT COUNT(*), COALESCE(SUM(Tutar), 0) FROM Q_Items_mov"}) {
        Query q = db.exec(QString::fromLatin1(sql));
        // An aggregate query always returns one row, so the single next() is enough.
        q.next();
        out.push_back(q.value(0).toDouble());
        out.push_back(q.value(1).toDouble());
    }
    return out;
}

// The source's last line moved away: the table holds nothing and is freed in the move's
// transaction, as a table whose last line was taken back is. Anything that still keeps a
// table open (part of the line, a check number, a prepayment) keeps it open here too.
TEST_F(TableTransferTest, LastItemFreesTheSource)
{
    struct Case {
        const char* name;
        double adet;                // the source's only line, Kebap at 15
        std::optional<double> keypad;
        bool targetFree;            // the receiving table asks for Zeynep's code
        // Pasted as an extra SET column into the UPDATE below.
        const char* sourceChange;   // on the source's header, or nullptr
        bool freed;
    } const cases[] = {
        {"a line of one", 1, {}, false, nullptr, true},
        {"all of a line of three", 3, 3.0, false, nullptr, true},
        {"to a free table", 1, {}, true, nullptr, true},
        {"part of the line", 3, 1.0, false, nullptr, false},
        {"a numbered check", 1, {}, false, "Adsno = 7", false},
        {"a prepayment", 1, {}, false, "on_odeme = 10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        const qint64 id = lineOn(kSalon, s("5"), s("Kebap"), 15, c.adet);
        // Guests, cover, a discount mark and a held line's row of the source.
        m_db->exec(s("UPDATE Q_master_table SET pax = 2, kuv_tut = 10, HESADI = 'Kaya' "
                     "WHERE hall_name = 'SALON' AND Masa = '5'"));
        if (c.sourceChange)
            m_db->exec(s("UPDATE Q_master_table SET %1 WHERE hall_name = 'SALON' AND "
                         "Masa = '5'")
                           .arg(s(c.sourceChange)));
        insertRow(*m_db, s("Q_disc_mdy"),
                  {{s("waiter"), s("Ali")}, {s("hall_name"), kSalon}, {s("masa"), s("5")}});
        insertRow(*m_db, s("Q_mars"),
                  {{s("hall_name"), kSalon}, {s("Masa"), s("5")}, {s("MADI"), s("Pide")},
                   {s("adet"), 1.0}});
        // Recomputed after the direct edits so the totals read below agree with the header's
        // settings.
        servis_auto(*m_db, kSalon, s("5"));
        if (!c.targetFree)
            lineOn(kSalon, s("6"), s("Pide"), 20, 1);
        const std::vector<double> before = journals(*m_db);
        // Taken after table 6 has its line, so it is the sum the two tables must keep.
        const double bothTotals = number(kSalon, s("5"), "total") + number(kSalon, s("6"), "total");
        if (c.keypad)
            m_ui.amounts = {*c.keypad};
        if (c.targetFree)
            m_ui.promptResults = {s("4444")};
        m_ui.answers = {100, 100};

        const TransferOutcome out = moveItem(kSalon, s("5"), id, kSalon, s("6"));
        ASSERT_TRUE(out.moved());
        EXPECT_EQ(out.item.sourceFreed, c.freed);
        // The keypad's quantity when one was given, otherwise the whole line.
        const double moved = c.keypad ? *c.keypad : c.adet;
        EXPECT_NEAR(m_db->scalar(s("SELECT SUM(adet) FROM Q_master_detay WHERE hall_name = "
                                   "'SALON' AND masa = '6' AND ReceteAdi = 'Kebap'"))
                        .toDouble(),
                    moved, 1e-9);
        if (c.freed) {
            // Every column of the header as a free table's.
            for (const auto& [column, value] : freeTableHeader()) {
                // RNK is not compared with the free table's value.
                if (column == s("RNK"))
                    continue;
                const QVariant got = header(kSalon, s("5"), column);
                // Compared by the free header value's type: numbers as 0, flags as false, nulls as
                // null and anything else as an empty string.
                if (value.typeId() == QMetaType::Double)
                    EXPECT_NEAR(got.toDouble(), 0, 1e-9) << column.toStdString();
                else if (value.typeId() == QMetaType::Bool)
                    EXPECT_FALSE(got.toBool()) << column.toStdString();
                else if (value.isNull())
                    EXPECT_TRUE(got.isNull()) << column.toStdString();
                else
                    EXPECT_EQ(got.toString(), QString()) << column.toStdString();
            }
            EXPECT_EQ(rows("Q_disc_mdy", kSalon, s("5")), 0);
            EXPECT_EQ(rows("Q_mars", kSalon, s("5"), "Masa"), 0);
            // A freed source had only the moved line, so table 6 now holds both totals.
            EXPECT_NEAR(number(kSalon, s("6"), "total"), bothTotals, 1e-6)
                << "the receiving table has what the source had";
        } else {
            EXPECT_EQ(header(kSalon, s("5"), s("waiter")).toString(), s("Ali"));
            EXPECT_NEAR(number(kSalon, s("5"), "pax"), 2, 1e-9);
            EXPECT_EQ(rows("Q_disc_mdy", kSalon, s("5")), 1);
            // When the source stays open, the two totals together are unchanged.
            EXPECT_NEAR(number(kSalon, s("5"), "total") + number(kSalon, s("6"), "total"),
                        bothTotals, 1e-6);
        }
        if (c.targetFree) {
            EXPECT_EQ(header(kSalon, s("6"), s("waiter")).toString(), s("Zeynep"));
        }
        // Nothing is booked by a transfer.
        EXPECT_EQ(journals(*m_db), before);
        expectHeaderHoldsLines(kSalon, s("5"));
        expectHeaderHoldsLines(kSalon, s("6"));
    }
}

} // namespace
