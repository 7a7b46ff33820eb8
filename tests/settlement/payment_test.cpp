// The payment screen's model: the keypad's entry rules, the tender rows and their amounts, the
// change, the claim two terminals compete for, the room charge and the currency exchange.
#include <optional>

#include "core/session.h"
#include "settlement/closing_fixture.h"
#include "settlement/currency_exchange.h"
#include "settlement/payment.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// One scripted key sequence for a fresh AmountEntry: the keys are pressed in order, `text` is what
// the entry must read afterwards, and `lastRefusal` is matched only against what the final key
// returned.
struct EntryCase {
    const char* name;
    std::vector<const char*> keys;
    const char* text;
    const char* lastRefusal = ""; // part of the last key's refusal, "" when taken
};

// Each case starts from a new AmountEntry, so no state carries over between cases. The limit is
// fifteen characters: the sixteenth key is refused with a message containing 15, and the text
// stays at fifteen characters.
TEST(AmountEntryTest, KeysBuildTheAmount)
{
    const std::vector<EntryCase> cases = {
        {"digits and a point", {"1", "2", ".", "5"}, "12.5"},
        {"a second point is refused", {"1", ".", "5", "."}, "1.5", "ondalık"},
        {"the first key replaces the 0", {"7"}, "7"},
        {"a point on 0 keeps the 0", {"."}, "0."},
        {"00 on 0 stays 0", {"00"}, "0"},
        {"00 after a digit", {"5", "00"}, "500"},
        {"Sil goes back to 0", {"4", "2", "Sil"}, "0"},
        {"back key", {"4", "2", "<"}, "4"},
        {"back key to empty reads 0", {"4", "<"}, "0"},
        {"back key on 0 leaves it", {"<"}, "0"},
        {"fifteen characters", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3",
                                "4", "5"},
         "123456789012345"},
        {"a sixteenth is refused", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2",
                                    "3", "4", "5", "6"},
         "123456789012345", "15"},
    };
    for (const EntryCase& c : cases) {
        AmountEntry e;
        QString refusal;
        // Each assignment overwrites `refusal`, so only the last key's answer is checked. A case
        // meant to show a refusal must therefore end on the refused key.
        for (const char* k : c.keys)
            refusal = e.press(QString::fromLatin1(k));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.text)) << c.name;
        // An empty `lastRefusal` selects the branch that requires the last key to have been taken,
        // meaning it returned an empty string.
        if (*c.lastRefusal)
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.lastRefusal)))
                << c.name << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.isEmpty()) << c.name << ": " << refusal.toStdString();
    }
    AmountEntry e;
    // An unknown key is not refused through the returned string. It throws UserError, which is a
    // separate failure path from a refused but known key.
    EXPECT_THROW(e.press(QStringLiteral("x")), UserError);
}

// Kebap 2 × 190 = 380, soup 120: 500 due.
const std::vector<ClosingTest::LineSpec> kLines = {
    {"IZG001", "Adana Kebap", 2, 380},
    {"CRB001", "Mercimek Çorbası", 1, 120},
};

// Adds a q_admin_c row for terminal T1 with `ibmaktar` off. The unreachable-store test turns that
// flag on to change which tenders are offered.
class PaymentTest : public ClosingTest {
protected:
    void SetUp() override
    {
        ClosingTest::SetUp();
        insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("T1")}, {s("ibmaktar"), false}});
    }

    // Returns the row's `tutar`, which may itself be empty for an existing row. A missing row also
    // yields nullopt but records a test failure, so the two cases stay apart in the output.
    std::optional<double> amountOf(const PaymentView& v, const char* odeme)
    {
        for (const TenderRow& r : v.rows)
            if (r.odeme == s(odeme))
                return r.tutar;
        ADD_FAILURE() << "no row " << odeme;
        return std::nullopt;
    }
    // Selects the tender row and then presses each character of `keys` as its own key. Every press
    // must be taken and return an empty refusal.
    void type(Payment& p, const char* odeme, const char* keys)
    {
        p.selectRow(s(odeme));
        for (const char* k = keys; *k; ++k)
            EXPECT_EQ(p.press(QString(QChar::fromLatin1(*k))), QString());
    }
    // Counts the Q_sanal rows that the payment screen builds for one table of the fixture's hall.
    // There are five with every tender offered, four with the store tender off, and none after
    // closing or a refused open.
    qint64 sanalRows(const char* masa = "5")
    {
        return count(s("SELECT COUNT(*) FROM Q_sanal WHERE hall_name = :h AND Masa = :m"),
                     {{s("h"), hall}, {s("m"), s(masa)}});
    }
};

TEST_F(PaymentTest, OpeningTwiceLeavesOneRowPerOfferedType)
{
    // The lines total 380 + 120 = 500 due. The last argument is the check number, which later
    // queries look up as `adisyon = 1200`.
    openTable(s("5"), kLines, {}, 1200);
    Payment p(terminal(), m_database->siteDir());
    ASSERT_TRUE(p.open()) << p.refusal().toStdString();
    type(p, "NAKIT", "60");
    // Opening a second time replaces the rows instead of adding to them: still five rows, not ten,
    // and the 60 typed into NAKIT is gone.
    ASSERT_TRUE(p.open());
    EXPECT_EQ(sanalRows(), 5);
    EXPECT_FALSE(amountOf(p.view(), "NAKIT").has_value()); // built anew, amounts empty
    EXPECT_DOUBLE_EQ(p.view().due, 500);
}

TEST_F(PaymentTest, TenderEntryKalanAndChange)
{
    // The header's subtotal of 145.5 overrides the lines' 500, which shows that the amount due is
    // taken from the header.
    openTable(s("5"), kLines, {{s("subtotal"), 145.5}}, 1200);
    Payment p(terminal(), m_database->siteDir());
    ASSERT_TRUE(p.open());
    // No target yet: a key says what to touch and changes nothing.
    EXPECT_FALSE(p.press(s("5")).isEmpty());

    type(p, "NAKIT", "60");
    type(p, "KART", "40.5");
    // Touching a row that holds an amount never writes 0 over it.
    p.selectRow(s("NAKIT"));
    EXPECT_EQ(amountOf(p.view(), "NAKIT"), 60.0);
    // A second point is refused and the amount stays.
    p.selectRow(s("KART"));
    for (const char* k : {"4", "0", ".", "5"})
        EXPECT_EQ(p.press(s(k)), QString());
    // The row already reads 40.5, so this is a second point and is refused, leaving 40.5 in place.
    EXPECT_FALSE(p.press(s(".")).isEmpty());
    EXPECT_EQ(amountOf(p.view(), "KART"), 40.5);

    // "Kalan" on KREDI: what the others hold comes off; again on NAKIT it counts NAKIT's own
    // amount as the one being filled.
    p.selectRow(s("KREDI"));
    // Kalan on KREDI stores due minus what the other rows hold: 145.5 − 60 − 40.5 = 45.
    p.kalan();
    EXPECT_EQ(amountOf(p.view(), "KREDI"), 45.0);
    p.selectRow(s("NAKIT"));
    // Kalan on NAKIT subtracts only the other rows, KART 40.5 and KREDI 45. That gives 145.5 −
    // 85.5 = 60, so NAKIT's own 60 is unchanged.
    p.kalan();
    EXPECT_EQ(amountOf(p.view(), "NAKIT"), 60.0);

    // Moves the keypad's target to the amount the customer hands over, which is used only for the
    // change.
    p.selectReceived();
    for (const char* k : {"2", "0", "0"})
        EXPECT_EQ(p.press(s(k)), QString());
    ASSERT_TRUE(p.view().change.has_value());
    // The change is the received amount minus the due: 200 − 145.5 = 54.5.
    EXPECT_DOUBLE_EQ(*p.view().change, 54.5);
    // The received amount is not a tender.
    EXPECT_EQ(amountOf(p.view(), "NAKIT"), 60.0);

    // "Kalan" with nothing stored enters the whole amount due.
    p.kapat();
    // Closing the screen removes its Q_sanal rows, so the next open starts with empty amounts.
    EXPECT_EQ(sanalRows(), 0);
    ASSERT_TRUE(p.open());
    p.selectRow(s("KART"));
    p.kalan();
    // With every row empty, Kalan enters the whole 145.5 due.
    EXPECT_EQ(amountOf(p.view(), "KART"), 145.5);
}

// On a screen where nothing was typed, secKapat closes the full 500 on the selected row. It writes
// one Q_adisyon row for check 1200 and clears both the screen's rows and the table's lines.
TEST_F(PaymentTest, SecKapatOnAFreshScreenClosesOnTheCurrentRow)
{
    openTable(s("5"), kLines, {}, 1200);
    Payment p(terminal(), m_database->siteDir());
    ASSERT_TRUE(p.open());
    p.selectRow(s("KART"));
    const CloseResult r = p.secKapat();
    EXPECT_TRUE(r.closed);
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1200 AND islem = 'KART' "
                      "AND tutar = 500")),
              1);
    EXPECT_EQ(sanalRows(), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h"),
                    {{s("h"), hall}}),
              0);
}

// Two terminals on one table: the second is told who has it; its rows and the first's are
// never mixed; a claim left by a terminal that stopped expires or is taken over with a code.
TEST_F(PaymentTest, TheScreenClaimsItsTable)
{
    openTable(s("5"), kLines, {}, 1200);
    Payment first(terminal(), m_database->siteDir());
    ASSERT_TRUE(first.open());
    type(first, "NAKIT", "300");

    // A second terminal is simulated with a copy of the session under another terminal name and
    // its own scripted UI, while sharing the database and clock.
    Session other = m_session;
    other.lblpcadi = s("KASA-2");
    ScriptedInteraction otherUi;
    const Terminal t2{*m_db, other, otherUi, m_clock, *m_printer};
    Payment second(t2, m_database->siteDir());
    // The first answer index is used for the question the busy table raises. The refusal must name
    // T1, the terminal holding the claim, and must leave T1's five rows and its 300 untouched.
    otherUi.answers = {100}; // "Vazgeç"
    EXPECT_FALSE(second.open());
    EXPECT_TRUE(second.refusal().contains(s("T1"))) << second.refusal().toStdString();
    EXPECT_EQ(sanalRows(), 5);
    EXPECT_EQ(amountOf(first.view(), "NAKIT"), 300.0);
    // No closing from the other terminal while the screen is open here.
    EXPECT_THROW(BillClosing(t2).quickClose(s("NAKIT")), UserError);
    EXPECT_EQ(sanalRows(), 5);

    // Taken over with a code holding the payment right: the rows are built anew there, and
    // this terminal can no longer write or remove them.
    otherUi.answers = {101};
    // The other answer index, together with a code holding the payment right, takes the claim
    // over. The rows are rebuilt for the second terminal.
    otherUi.promptResults = {s("2222")};
    ASSERT_TRUE(second.open()) << second.refusal().toStdString();
    type(second, "KART", "500");
    first.selectRow(s("NAKIT"));
    // Once the claim is lost, the first terminal's key presses and hesapAl throw, and its kapat
    // leaves the second terminal's five rows in place.
    EXPECT_THROW(first.press(s("9")), UserError);
    EXPECT_THROW(first.hesapAl(), UserError);
    first.kapat();
    EXPECT_EQ(sanalRows(), 5);
    EXPECT_EQ(amountOf(second.view(), "KART"), 500.0);

    // The second terminal stops without closing; after the claim's time the first opens
    // without a question.
    m_clock.set(m_clock.now().addSecs(Payment::claimSeconds() + 1));
    ASSERT_TRUE(first.open());
    EXPECT_TRUE(m_ui.asked.empty());
    type(first, "NAKIT", "500");
    EXPECT_TRUE(first.hesapAl().closed);
}

TEST_F(PaymentTest, UnreachableStoreTakesOnlyTheStoreTenderOff)
{
    // Enables the store tender and points its entry at an address where no connection is made.
    m_db->exec(s("UPDATE q_admin_c SET ibmaktar = :t"), {{s("t"), true}});
    insertRow(*m_db, s("Q_IBM_ENT"), {{s("FK_IP_NUM"), s("127.0.0.1:1")}});
    openTable(s("5"), kLines, {}, 1200);
    Payment p(terminal(), m_database->siteDir());
    ASSERT_TRUE(p.open());
    // The failed connection is reported to the user and only the store tender is dropped. That
    // leaves four rows, and selecting GENIUS throws.
    EXPECT_TRUE(p.view().storeTenderOff);
    ASSERT_FALSE(m_ui.told.isEmpty());
    EXPECT_TRUE(m_ui.told.last().contains(s("IBM Sunucu Baglantı Hatası")));
    EXPECT_EQ(sanalRows(), 4);
    EXPECT_THROW(p.selectRow(s("GENIUS")), UserError);
    type(p, "NAKIT", "500");
    // The other tenders still work: cash for the full 500 closes the check.
    EXPECT_TRUE(p.hesapAl().closed);
}

TEST_F(PaymentTest, AquaHallAndCodeGuardTheScreen)
{
    openTable(s("5"), kLines, {}, 1200);
    // With coded payments on, open() asks for a code. A wrong code refuses the open before any
    // rows are built, while 1111 opens.
    m_db->exec(s("UPDATE q_admin_c SET sifreliodeme = :t"), {{s("t"), true}});
    Payment p(terminal(), m_database->siteDir());
    m_ui.promptResults = {s("0")};
    EXPECT_FALSE(p.open());
    EXPECT_EQ(sanalRows(), 0);
    m_ui.promptResults = {s("1111")};
    EXPECT_TRUE(p.open());
    p.kapat();
    m_db->exec(s("UPDATE q_admin_c SET sifreliodeme = :f"), {{s("f"), false}});
    m_db->exec(s("UPDATE Q_Admin SET aqua = :t WHERE hall_name = :h"),
               {{s("t"), true}, {s("h"), hall}});
    // The `aqua` flag on the hall refuses the open even though coded payments are now off, and
    // again no rows are built.
    EXPECT_FALSE(p.open());
    EXPECT_EQ(sanalRows(), 0);
}

// The hall is marked `otel`. Room 101 has reservation 5001 with 50 paid, plus one earlier charge
// of 200, so that row's kalan is 200 − 50 = 150.
class RoomChargeTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        m_db->exec(s("UPDATE Q_Admin SET otel = :t WHERE hall_name = :h"),
                   {{s("t"), true}, {s("h"), hall}});
        insertRow(*m_db, s("folioex"),
                  {{s("rezno"), 5001.0}, {s("odano"), s("101")},
                   {s("musteriadi"), s("Ahmet Yılmaz")}, {s("topalacak"), 50.0}});
        // An earlier charge of 200 on the reservation.
        insertRow(*m_db, s("folioextra"),
                  {{s("rezno"), 5001.0}, {s("odano"), s("101")}, {s("borc"), 200.0},
                   {s("topborc"), 200.0}, {s("topalacak"), 50.0}, {s("kalan"), 150.0}});
    }
};

TEST_F(RoomChargeTest, ChargesTheRoomsFolioInOneGo)
{
    // HESADI on the header names the room to charge.
    openTable(s("5"), kLines, {{s("HESADI"), s("101")}}, 1200);
    Payment p(terminal(), m_database->siteDir());
    ASSERT_TRUE(p.open());
    EXPECT_TRUE(p.view().roomCharge);
    // This answer index confirms the charge; the refusal cases use the other index as No.
    m_ui.answers = {100};
    const CloseResult r = p.odaKredi();
    ASSERT_TRUE(r.closed);
    // One new folio line is added beside the earlier one.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM folioextra WHERE rezno = 5001")), 2);
    // Every row of the reservation carries the new totals: 200 + 500 charged, 50 paid.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM folioextra WHERE rezno = 5001 AND topborc = 700 "
                      "AND topalacak = 50 AND kalan = 650")),
              2);
    // The new line carries the check's 500, its check number as `detay`, and the guest and room
    // copied from the folio.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM folioextra WHERE borc = 500 AND detay = '1200' "
                      "AND musteriadi = 'Ahmet Yılmaz' AND odano = '101'")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = '101' AND "
                      "Borc = 500 AND Alacak = 0 AND Q_odemetipi = 'KREDI'")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1200 AND islem = 'KREDI' "
                      "AND tutar = 500 AND cari = '101'")),
              1);
    // A room charge writes no cash-desk rows and removes the table's lines and the screen's rows.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
    EXPECT_EQ(sanalRows(), 0);

    // A second check to the same room raises the totals from what is stored.
    openTable(s("6"), {{"ICK001", "Ayran", 1, 40}}, {{s("HESADI"), s("101")}}, 1201);
    ASSERT_TRUE(p.open());
    m_ui.answers = {100};
    ASSERT_TRUE(p.odaKredi().closed);
    // The totals grow from the stored ones: 700 + 40 = 740 charged, and 740 − 50 = 690 remaining,
    // on all three rows.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM folioextra WHERE rezno = 5001 AND topborc = 740 "
                      "AND kalan = 690")),
              3);
}

TEST_F(RoomChargeTest, RefusalsLeaveTheCheckOpen)
{
    struct Case {
        const char* name;
        const char* room;
        bool otel;
        std::vector<int> answers;
        // When `refused` is set, odaKredi must throw a UserError containing that text.
        const char* refused; // nullptr: not closed without a message
    };
    const std::vector<Case> cases = {
        {"no folio for the room", "102", true, {}, "Tanımlı Oda Bulunamadı"},
        {"no room chosen", "", true, {}, "Tanımlı Oda Bulunamadı"},
        {"answered No", "101", true, {101}, nullptr},
        {"hall without otel", "101", false, {}, "otel"},
    };
    for (const Case& c : cases) {
        // Each case empties the table data and sets `otel` anew, so every case opens the same
        // check 1200 on table 5 from scratch.
        m_db->exec(s("DELETE FROM Q_master_table"));
        m_db->exec(s("DELETE FROM Q_master_detay"));
        m_db->exec(s("UPDATE Q_Admin SET otel = :o WHERE hall_name = :h"),
                   {{s("o"), c.otel}, {s("h"), hall}});
        openTable(s("5"), kLines, {{s("HESADI"), s(c.room)}}, 1200);
        Payment p(terminal(), m_database->siteDir());
        ASSERT_TRUE(p.open()) << c.name;
        EXPECT_EQ(p.view().roomCharge, c.otel) << c.name;
        m_ui.answers = {c.answers.begin(), c.answers.end()};
        if (c.refused) {
            try {
                p.odaKredi();
                ADD_FAILURE() << c.name << ": not refused";
            } catch (const UserError& e) {
                EXPECT_TRUE(e.text().contains(s(c.refused))) << c.name << ": "
                                                               << e.text().toStdString();
            }
        } else {
            // Answering No is not an error: odaKredi returns without closing.
            EXPECT_FALSE(p.odaKredi().closed) << c.name;
        }
        // Every refusal leaves the screen open, the folio with only its seed row, and both of the
        // check's lines on the table.
        EXPECT_TRUE(p.isOpen()) << c.name;
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM folioextra")), 1) << c.name;
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 2) << c.name;
        // Closes the screen so the next case's open finds no claim on table 5.
        p.kapat();
    }
}

// Defines USD and gives it today's selling rate of 30, which the exchange reads by the current
// date.
class ExchangeTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        insertRow(*m_db, s("kurtanim"), {{s("ad"), s("Amerikan Doları")}, {s("kisa"), s("USD")}});
        insertRow(*m_db, s("kur"),
                  {{s("kurdate"), m_clock.today().startOfDay()}, {s("kisa"), s("USD")},
                   {s("tlsat"), 30.0}});
    }
};

TEST_F(ExchangeTest, CasesOfAnExchange)
{
    struct Case {
        const char* name;
        const char* code;
        const char* rate;
        const char* amount;
        const char* refused; // nullptr: written
    };
    const std::vector<Case> cases = {
        {"no currency", "", "30", "100", "Döviz Tipi Boş Olamaz"},
        {"no rate", "USD", "", "100", "Döviz Miktarı Boş Olamaz"},
        {"no amount", "USD", "30", "", "Miktar Boş Olamaz"},
        {"zero rate", "USD", "0", "100", "Günlük Kur hatalı"},
        {"negative rate", "USD", "-30", "100", "Günlük Kur hatalı"},
        {"unreadable rate", "USD", "otuz", "100", "Günlük Kur hatalı"},
        {"zero amount", "USD", "30", "0", "Miktar hatalı"},
        {"negative amount", "USD", "30", "-100", "Miktar hatalı"},
        {"unreadable amount", "USD", "30", "1O0", "Miktar hatalı"},
        {"a currency not defined", "XYZ", "30", "100", "Tanımlı olmayan"},
        {"100 at 30", "USD", "30", "100", nullptr},
    };
    CurrencyExchange ex(terminal());
    // Only currencies with a definition are listed. EUR has no rate row, so its rate is empty.
    EXPECT_EQ(ex.currencies(), QStringList{s("USD")});
    EXPECT_EQ(ex.rate(s("USD")), 30.0);
    EXPECT_FALSE(ex.rate(s("EUR")).has_value());
    for (const Case& c : cases) {
        if (c.refused) {
            try {
                ex.exchange(s(c.code), s(c.rate), s(c.amount));
                ADD_FAILURE() << c.name << ": not refused";
            } catch (const UserError& e) {
                EXPECT_TRUE(e.text().contains(s(c.refused))) << c.name << ": "
                                                               << e.text().toStdString();
            }
            // A refused exchange writes neither an exchange row nor any cash-desk line.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM exchanget")), 0) << c.name;
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 0) << c.name;
            continue;
        }
        // The rate comes from the entered text, not the stored one: 100 × 30 = 3000.
        EXPECT_DOUBLE_EQ(ex.exchange(s(c.code), s(c.rate), s(c.amount)), 3000);
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM exchanget WHERE kisa = 'USD' AND kisacevir = 'TL' "
                      "AND toplam = 3000 AND kur = 30 AND miktar = 100 AND emp = 'Ayşe'")),
              1);
    // The cash desk receives 100 in USD as a credit and pays out 3000 in NAKIT as a debit, so one
    // exchange gives exactly two lines.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'USD' AND "
                      "Alacak = 100 AND Borc = 0 AND Detay = 'USD  Döviz Bozdurma'")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'NAKIT' AND "
                      "Borc = 3000 AND Alacak = 0")),
              1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 2);
}

} // namespace
