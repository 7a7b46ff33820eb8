/*
 * Tests BillClosing. A table of paid-close cases runs each on a hall of its own and compares the
 * register, cash journal and account rows, the stock rows, the receipt file and the account's used
 * credit, or checks that a refusal leaves everything open. Other tests check the rows of a named
 * account, service and discount on the register, stock rows built from recipes, the quick close, a
 * printer failing after the commit, and books that balance after a mix of closes. Tenders go in
 * through setTender as typed text before the close, and the credit question is answered from the
 * scripted interaction.
 */
#include <QFile>

#include "settlement/closing_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Kebap 2 × 190 = 380, soup 120: 500 due.
const std::vector<ClosingTest::LineSpec> kLines = {
    {"IZG001", "Adana Kebap", 2, 380},
    {"CRB001", "Mercimek Çorbası", 1, 120},
};

// One paid close: the tenders as typed, header and hall fields over the defaults, answers to the
// credit question and the terminal's ibmaktar flag; then either a refusal text or the row counts
// expected. usedkredi -1 means the account's credit is not checked.
struct PaidCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> tenders; // type, amount ("" = never set)
    const char* account = "";    // the check's account
    Row header = {};             // header fields over the defaults
    Row hall = {};               // hall settings over the defaults
    std::vector<int> answers = {}; // the credit question
    bool ibmaktar = false;
    double adsno = 1200;
    // Expected: a refusal containing `refused`, or the journals.
    const char* refused = nullptr;
    int registerRows = 0, cashRows = 0, accountRows = 0;
    double usedkredi = -1; // of the account, when checked
    bool receipt = true;
    const char* stockIslem = "Satış";
};

class PaidCloseTest : public ClosingTest {};

TEST_F(PaidCloseTest, CasesOverTheClosingRoutine)
{
    // Worked sums against 500: 300 + 199,99 is a cent short and refused; 0,1 + 0,2 against a
    // subtotal of 0.3 must match when compared in cents; Limitli A.Ş. at 80 + 25 = 105 exceeds its
    // limit of 100, while 80 + 20 reaches it exactly. Each tender makes one register row and one
    // cash row, and a named account adds two account rows per tender.
    const std::vector<PaidCase> cases = {
        {"two tenders make the amount due", {{"NAKIT", "300"}, {"KART", "200"}}, "", {}, {}, {},
         false, 1200, nullptr, 2, 2, 2},
        {"a cent short is refused", {{"NAKIT", "300"}, {"KART", "199,99"}}, "", {}, {}, {}, false,
         1200, "Toplamları Kontrol Ediniz"},
        {"amounts compared in cents, not as a binary sum", {{"NAKIT", "0,1"}, {"KART", "0,2"}},
         "", {{"subtotal", 0.3}}, {}, {}, false, 1200, nullptr, 2, 2, 2},
        {"a row never entered takes no part", {{"NAKIT", "500"}, {"KART", ""}}, "", {}, {}, {},
         false, 1200, nullptr, 1, 1, 1},
        {"walk-in credit is refused", {{"NAKIT", "490"}, {"KREDI", "10"}}, "", {}, {}, {}, false,
         1200, "Günlük Müşteri Borcu Krediye Kaldırılamaz"},
        {"named account paid in cash: two balanced rows", {{"NAKIT", "500"}}, "Gündoğdu Ltd.",
         {}, {}, {}, false, 1200, nullptr, 1, 1, 2, 0},
        {"unlimited account takes credit after the question", {{"KREDI", "500"}},
         "Gündoğdu Ltd.", {}, {}, {100}, false, 1200, nullptr, 1, 1, 2, 500},
        {"credit question answered No", {{"KREDI", "500"}}, "Gündoğdu Ltd.", {}, {}, {101}, false,
         1200, "", 0, 0, 0, 500},
        {"credit over the limit is refused", {{"NAKIT", "475"}, {"KREDI", "25"}}, "Limitli A.Ş.",
         {}, {}, {100}, false, 1200, "Tanımlı Kredi Bakiyesi Yetersiz"},
        {"credit up to the limit", {{"NAKIT", "480"}, {"KREDI", "20"}}, "Limitli A.Ş.", {}, {},
         {100}, false, 1200, nullptr, 2, 2, 4, 100},
        {"without hesapkapanis no receipt", {{"NAKIT", "500"}}, "", {},
         {{"hesapkapanis", false}}, {}, false, 1200, nullptr, 1, 1, 1, -1, false},
        {"store tender last: no receipt, stock as GENIUS", {{"NAKIT", "100"}, {"GENIUS", "400"}},
         "", {}, {}, {}, false, 1200, nullptr, 2, 2, 2, -1, false, "GENIUS"},
        {"store tender on a terminal that hands over: handed over, stock as GENIUS",
         {{"GENIUS", "500"}}, "", {}, {}, {}, true, 1200, nullptr, 1, 1, 1, -1, false,
         "GENIUS"},
        {"a check never printed is numbered at closing", {{"NAKIT", "500"}}, "",
         {{"adisyaz", false}}, {}, {}, false, 0, nullptr, 1, 1, 1},
        {"masaac removes the header", {{"NAKIT", "500"}}, "", {}, {{"masaac", true}}, {}, false,
         1200, nullptr, 1, 1, 1},
    };
    int n = 0;
    for (const PaidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a hall of its own, so the journals are the case's alone.
        const QString h = s("H%1").arg(++n);
        m_session.pos_ed = h;
        addHall(h, merged({{s("which_port"), s("printers/adisyon%1.prn").arg(n)},
                           {s("hesapkapanis"), true}},
                          c.hall));
        // The terminal table is rebuilt each case with the single terminal T1 and the case's
        // ibmaktar flag.
        m_db->exec(s("DELETE FROM q_admin_c"));
        insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("T1")}, {s("ibmaktar"), c.ibmaktar}});
        // The check number is offset by the case index, e.g. 1201 for the first case, so no two
        // cases share one; 0 leaves the check to be numbered at closing.
        const double adsno = c.adsno > 0 ? c.adsno + n : 0;
        {
            const QString saved = hall;
            // The hall is switched for the duration of openTable so the table is written into the
            // case's own hall, then restored.
            const_cast<QString&>(hall) = h;
            openTable(s("7"), kLines,
                      merged({{s("HESADI"), s(c.account)}}, c.header), adsno);
            const_cast<QString&>(hall) = saved;
        }
        BillClosing closing(terminal());
        for (const auto& [type, amount] : c.tenders)
            closing.setTender(s(type), s(amount));
        m_ui.answers.assign(c.answers.begin(), c.answers.end());
        const Params key = {{s("h"), h}};
        CloseResult r;
        QString error;
        try {
            // A refusal arrives as a UserError; r then stays default-built, with closed false.
            r = closing.paidClose();
        } catch (const UserError& e) {
            error = e.text();
        }
        const qint64 registerRows =
            count(s("SELECT COUNT(*) FROM Q_adisyon WHERE hall_name = :h"), key);
        const qint64 cashRows = count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE AADI = :h"), key);
        const qint64 accountRows =
            count(s("SELECT COUNT(*) FROM Q_Customer_details WHERE Salon = :h"), key);
        const qint64 lines =
            count(s("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h"), key);
        // The case's own port file shows whether a receipt was printed.
        const bool receipt = QFile::exists(m_database->siteDir() + s("/printers/adisyon%1.prn").arg(n));
        // An empty refused text, as in the case answered No, matches any error text, including
        // none.
        if (c.refused) {
            EXPECT_FALSE(r.closed);
            EXPECT_TRUE(error.contains(s(c.refused))) << error.toStdString();
            EXPECT_EQ(registerRows, 0);
            EXPECT_EQ(cashRows, 0);
            EXPECT_EQ(accountRows, 0);
            EXPECT_EQ(lines, 2) << "the table stays open with its lines";
            EXPECT_FALSE(receipt) << "a refused close prints nothing";
            // A refused close posts no stock.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE hall_name = :h"), key), 0);
            // A reserved number-only row may stay, never a payment.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL AND "
                              "hall_name = :h"), key), 0);
        } else {
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(r.closed);
            EXPECT_EQ(registerRows, c.registerRows);
            EXPECT_EQ(cashRows, c.cashRows);
            EXPECT_EQ(accountRows, c.accountRows);
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(receipt, c.receipt);
            EXPECT_EQ(m_session.masano, QString());
            // No placeholder is left, and the register carries the check's number.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NULL AND adisyon = :n"),
                            {{s("n"), r.checkNumber.toDouble()}}),
                      0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = :n"),
                            {{s("n"), r.checkNumber.toDouble()}}),
                      c.registerRows);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE hall_name = :h AND "
                              "(adisyon IS NULL OR adisyon = 0)"), key), 0);
            // Covers once per check, on the main payment type's row.
            EXPECT_EQ(number(s("SELECT SUM(pax) FROM Q_adisyon WHERE hall_name = :h"), key), 2);
            // One product row for each of the two lines, posted under the case's stock operation.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE hall_name = :h AND "
                              "urun = :t AND Islem = :i"),
                            {{s("h"), h}, {s("t"), true}, {s("i"), s(c.stockIslem)}}),
                      2);
            // masaac is recognised only as the first hall setting of a case, which holds for the
            // one case that sets it.
            const bool masaac = !c.hall.empty() && c.hall.front().first == s("masaac");
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h"), key),
                      masaac ? 0 : 1);
            if (!masaac) {
                EXPECT_EQ(number(s("SELECT subtotal FROM Q_master_table WHERE hall_name = :h"),
                                 key),
                          0);
            }
        }
        if (c.usedkredi >= 0) {
            EXPECT_DOUBLE_EQ(number(s("SELECT usedkredi FROM Q_Customer WHERE HESADI = :a"),
                                    {{s("a"), s(c.account)}}),
                             c.usedkredi);
        }
        m_ui.answers.clear();
    }
    // The limited account refused at 25 still holds its 80 + the 20 taken later.
    EXPECT_DOUBLE_EQ(number(s("SELECT usedkredi FROM Q_Customer WHERE HESNO = 'C002'")), 100);
}

// A named account's movements: cash is debit and credit at once on both rows; credit is a
// debt on the account's row.
TEST_F(PaidCloseTest, NamedAccountMovements)
{
    // Check number 900 on an account with no limit; 100 answers the credit question so the credit
    // part goes ahead.
    openTable(s("3"), kLines, {{s("HESADI"), s("Gündoğdu Ltd.")}}, 900);
    BillClosing closing(terminal());
    closing.setTender(s("NAKIT"), s("300"));
    closing.setTender(s("KREDI"), s("200"));
    m_ui.answers = {100};
    ASSERT_TRUE(closing.paidClose().closed);
    Query q = m_db->exec(s("SELECT HESNO, Q_odemetipi, Borc, Alacak, Detay, ads FROM "
                           "Q_Customer_details ORDER BY KAYIT_NO"));
    std::vector<std::tuple<QString, QString, double, double>> rows;
    while (q.next()) {
        rows.emplace_back(q.text(s("HESNO")), q.text(s("Q_odemetipi")), q.number(s("Borc")),
                          q.number(s("Alacak")));
        EXPECT_EQ(q.number(s("ads")), 900);
        EXPECT_EQ(q.text(s("Detay")), q.text(s("Q_odemetipi")));
    }
    // Cash appears as debit and credit on both the account's and the hall's row; credit is a debt
    // only on the account's row, while the hall's row shows both sides.
    const std::vector<std::tuple<QString, QString, double, double>> expected = {
        {s("C001"), s("NAKIT"), 300, 300},
        {s("SALON"), s("NAKIT"), 300, 300},
        {s("C001"), s("KREDI"), 200, 0},
        {s("SALON"), s("KREDI"), 200, 200},
    };
    EXPECT_EQ(rows, expected);
    // The register names the account; the cash journal the check.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE cari = :c AND kasiyer = 'Ayşe'"),
                    {{s("c"), s("Gündoğdu Ltd.")}}),
              2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Detay = '900.Adisyon' AND "
                      "ADEGIS = 900 AND HESADI = 'Ayşe'")),
              2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'HESAP ODEME' AND adisyon = 900")),
              2);
}

// Service and discount reach the main payment type's register row; a bad amount is refused
// and changes nothing.
TEST_F(PaidCloseTest, ServiceAndDiscountOnTheRegister)
{
    openTable(s("4"), kLines,
              {{s("servpercent"), 10.0}, {s("indtotal"), 50.0}, {s("indpercent"), 10.0},
               {s("subtotal"), 500.0}, {s("kuv_tut"), 20.0}},
              901);
    BillClosing closing(terminal());
    // Text that is not a number and a payment type that does not exist are both refused, and
    // Q_sanal stays empty, so neither left a tender behind.
    EXPECT_THROW(closing.setTender(s("NAKIT"), s("on lira")), UserError);
    EXPECT_THROW(closing.setTender(s("ÇEK"), s("10")), UserError);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_sanal")), 0);
    closing.setTender(s("NAKIT"), s("100"));
    closing.setTender(s("KART"), s("400"));
    ASSERT_TRUE(closing.paidClose().closed);
    Query q = m_db->exec(s("SELECT islem, ind, servis, pax, kuver FROM Q_adisyon WHERE adisyon = "
                           "901 AND islem = 'KART'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.number(s("ind")), 50);
    EXPECT_DOUBLE_EQ(q.number(s("servis")), 50); // 500 of lines / 100 × 10
    EXPECT_DOUBLE_EQ(q.number(s("pax")), 2);
    EXPECT_DOUBLE_EQ(q.number(s("kuver")), 20);
    // Product rows carry the discounted amount and the negated percentage.
    EXPECT_DOUBLE_EQ(number(s("SELECT Tutar FROM Q_Items_mov WHERE urun = :t AND StokKodu = "
                              "'IZG001'"),
                            {{s("t"), true}}),
                     342);
    EXPECT_DOUBLE_EQ(number(s("SELECT Vade FROM Q_Items_mov WHERE StokKodu = 'IZG001'")), -10);
}

// Stock posting: the product row, its ingredients for the portions sold and the waste row
// per recipe row, whatever the portions.
TEST_F(PaidCloseTest, StockRowsFromRecipes)
{
    // Three kebaps give Kıyma 0.18 × 3 = 0.54 costing 117 × 3 = 351, Lavaş 3 costing 12 and Soğan
    // 0.09 costing 1.35; the waste row stays at 0.02 whatever the portions, and Ayran has no
    // recipe so only its product row appears.
    openTable(s("5"), {{"IZG001", "Adana Kebap", 3, 1140}, {"ICK001", "Ayran", 1, 40}}, {}, 902);
    BillClosing closing(terminal());
    ASSERT_TRUE(closing.quickClose(s("NAKIT")).closed);
    struct Expected {
        const char* kodu;
        const char* islem;
        bool urun;
        double adet, cikan, tutar;
    };
    const std::vector<Expected> expected = {
        {"IZG001", "Satış", true, 3, 3, 1140},
        {"ICK001", "Satış", true, 1, 1, 40},
        {"HM001", "Satış", false, 3, 0.54, 351},
        {"HM002", "Satış", false, 3, 3, 12},
        {"HM003", "Satış", false, 3, 0.09, 1.35},
        {"HM001", "Zayi", false, 0.02, 0.02, 2},
    };
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov")), qint64(expected.size()));
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.kodu) + " " + e.islem);
        Query q = m_db->exec(s("SELECT Adet, Cikan, Tutar, HESADI, hesgrup, adsno, subeonay, Birim "
                               "FROM Q_Items_mov WHERE StokKodu = :k AND Islem = :i AND urun = :u"),
                             {{s("k"), s(e.kodu)}, {s("i"), s(e.islem)}, {s("u"), e.urun}});
        ASSERT_TRUE(q.next());
        EXPECT_NEAR(q.number(s("Adet")), e.adet, 1e-9);
        EXPECT_NEAR(q.number(s("Cikan")), e.cikan, 1e-9);
        EXPECT_NEAR(q.number(s("Tutar")), e.tutar, 1e-9);
        EXPECT_EQ(q.text(s("HESADI")), s("Günlük Müsteri"));
        EXPECT_EQ(q.text(s("hesgrup")), s("Kasa"));
        EXPECT_EQ(q.number(s("adsno")), 902);
        EXPECT_TRUE(q.value(s("subeonay")).isNull()) << "the quick close writes no flag";
        EXPECT_EQ(q.text(s("Birim")), s("0")) << "alike on both backends";
    }
}

// The quick close: the amount due under one payment type, the register's row filled.
TEST_F(PaidCloseTest, QuickClose)
{
    // A subtotal of 80 over lines of 500 shows the quick close takes the header's amount due.
    openTable(s("6"), kLines, {{s("subtotal"), 80.0}, {s("kuv_tut"), 0.0}}, 903);
    // The discount marks: this table's goes with its close, another table's stays.
    insertRow(*m_db, s("Q_disc_mdy"), {{s("hall_name"), hall}, {s("masa"), s("6")}});
    insertRow(*m_db, s("Q_disc_mdy"), {{s("hall_name"), hall}, {s("masa"), s("16")}});
    BillClosing closing(terminal());
    // Only NAKIT and KART are offered for a quick close, and KREDI is refused.
    EXPECT_EQ(closing.quickCloseCards(), (QStringList{s("NAKIT"), s("KART")}));
    EXPECT_THROW(closing.quickClose(s("KREDI")), UserError);
    // A tender set beforehand does not change the quick close's amount and is not left in Q_sanal
    // afterwards.
    closing.setTender(s("NAKIT"), s("5"));
    const CloseResult r = closing.quickClose(s("NAKIT"));
    ASSERT_TRUE(r.closed);
    EXPECT_TRUE(r.receiptPrinted);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Alacak = 80 AND Q_odemetipi = "
                      "'NAKIT' AND subeonay IS NULL")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Customer_details WHERE Borc = 80 AND Alacak = 0 "
                      "AND Detay = 'Pos Ödeme' AND HESNO = 'SALON'")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 903 AND islem = 'NAKIT' "
                      "AND tutar = 80 AND pax = 2 AND kasiyer = 'Ayşe'")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_sanal")), 0) << "no tender waits for the next check";
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy WHERE masa = '16'")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), 1);
    // The table is free: nothing to close a second time.
    m_session.masano = s("6");
    // The closed table has no open check, so closing it again throws and the cash journal keeps
    // its single row.
    EXPECT_THROW(closing.quickClose(s("NAKIT")), UserError);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 1);
}

// A printer that fails after the commit is reported and the close stands.
TEST_F(PaidCloseTest, PrinterFailureAfterCommitKeepsTheClose)
{
    // Both printer ports point into a folder that does not exist, so both prints fail after the
    // close is committed.
    m_db->exec(s("UPDATE Q_Admin SET which_port = 'no-such-dir/x.prn', which_portad = "
                 "'no-such-dir/y.prn'"));
    openTable(s("8"), kLines, {}, 904);
    BillClosing closing(terminal());
    closing.setTender(s("NAKIT"), s("500"));
    const CloseResult r = closing.paidClose();
    EXPECT_TRUE(r.closed);
    EXPECT_FALSE(r.receiptPrinted);
    // Each failure is returned in the result and told to the user once.
    EXPECT_EQ(r.printFailures.size(), 2);
    EXPECT_EQ(m_ui.told.size(), 2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
    // The receipt is in its work file all the same.
    EXPECT_TRUE(QFile::exists(m_database->siteDir() + s("/cghsk.txt")));
}

} // namespace

namespace {

// The books balance after any mix of closes: for every check number, the cash journal holds
// what the register holds per payment type, and the stock rows are the lines and recipes.
TEST_F(PaidCloseTest, BooksBalanceAfterAMixOfCloses)
{
    struct Close {
        const char* masa;
        const char* account;
        std::vector<std::pair<const char*, const char*>> tenders; // empty: quick close
        double adsno;
    };
    // Register rows: two, one, two, one and one, 7 in all over 5 check numbers; the two closes
    // with adsno 0 get their numbers at closing, and the empty tender lists are quick closes under
    // KART.
    const std::vector<Close> closes = {
        {"21", "", {{"NAKIT", "250"}, {"KART", "250"}}, 0},
        {"22", "", {}, 0},
        {"23", "Gündoğdu Ltd.", {{"KREDI", "300"}, {"NAKIT", "200"}}, 950},
        {"24", "", {{"KART", "500"}}, 951},
        {"25", "Gündoğdu Ltd.", {}, 952},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.masa);
        openTable(s(c.masa), kLines, {{s("HESADI"), s(c.account)}}, c.adsno);
        BillClosing closing(terminal());
        m_ui.answers = {100};
        if (c.tenders.empty()) {
            ASSERT_TRUE(closing.quickClose(s("KART")).closed);
        } else {
            for (const auto& [type, amount] : c.tenders)
                closing.setTender(s(type), s(amount));
            ASSERT_TRUE(closing.paidClose().closed);
        }
    }
    // Per check and payment type: register = cash journal.
    std::vector<std::tuple<double, QString, double>> register_;
    {
        Query reg = m_db->exec(s("SELECT adisyon, islem, SUM(tutar) AS t FROM Q_adisyon "
                                 "WHERE islem IS NOT NULL GROUP BY adisyon, islem"));
        while (reg.next())
            register_.emplace_back(reg.number(s("adisyon")), reg.text(s("islem")),
                                   reg.number(s("t")));
    }
    for (const auto& [adisyon, islem, t] : register_) {
        SCOPED_TRACE(islem.toStdString());
        EXPECT_DOUBLE_EQ(number(s("SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = :n AND "
                                  "Q_odemetipi = :o"),
                                {{s("n"), adisyon}, {s("o"), islem}}),
                         t);
    }
    EXPECT_EQ(register_.size(), 7u);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 7);
    EXPECT_EQ(count(s("SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon")), 5);
    // Per check: a product row per line, ingredients as lines × recipes, one waste row per
    // wasting recipe row of a line.
    std::vector<double> numbers;
    {
        Query checks = m_db->exec(s("SELECT DISTINCT adisyon FROM Q_adisyon"));
        while (checks.next())
            numbers.push_back(checks.number(s("adisyon")));
    }
    for (double number_ : numbers) {
        const Params n = {{s("n"), number_}, {s("t"), true}, {s("f"), false}};
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :t"), n),
                  2);
        // Five ingredient rows per check: three recipe rows of the kebap and two of the soup.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :f AND "
                          "Islem <> 'Zayi'"),
                        n),
                  5);
        // Soğan per check is 2 kebap portions × 0.03 plus 1 soup × 0.02 = 0.08.
        EXPECT_NEAR(number(s("SELECT SUM(Cikan) FROM Q_Items_mov WHERE adsno = :n AND "
                             "StokKodu = 'HM003' AND urun = :f"),
                           n),
                    2 * 0.03 + 1 * 0.02, 1e-9);
        // Only the kebap's Kıyma row wastes, so each check has exactly one waste row.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND Islem = 'Zayi'"),
                        n),
                  1);
    }
}

} // namespace
