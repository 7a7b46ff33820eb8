/*
 * Tests returning sent check lines ("iade") through the ReturnTest fixture. Each case resets with
 * fresh(), sets hall or terminal flags, writes lines with addLine and scripts the interaction
 * through promptResults, answers, texts or promptHandler. It then calls iade on a line id and
 * checks the lines, the header against the lines, the fiscal form's returned lines in
 * Q_master_detay_MA, the audit rows in Q_bugs, the waste book and stock journal, and the printed
 * ticket. Table-driven tests loop over their cases under SCOPED_TRACE, so a failure names its
 * case.
 */
#include <cmath>
#include <deque>
#include <vector>

#include "core/errors.h"
#include "data/db.h"
#include "return_fixture.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

using LineReturnTest = ReturnTest;

// The quantity and the refusals: what is returned, and that a refusal writes nothing.
TEST_F(LineReturnTest, QuantityAuthorisationAndRefusals)
{
    // With askBack set, the cases expect only mode 600 to be shown, and its answer is what gets
    // returned. For example, "2" on a line of 3 returns 2. Without it, mode 601 asks the quantity.
    // When sent is false the line is written unsent and must be refused before any prompt.
    struct Case {
        const char* name;
        double adet;
        bool askBack;
        bool sent;
        std::deque<QString> prompts;
        std::vector<int> modes;  // prompts shown
        double returned;         // 0: nothing written
        const char* refusal;     // the dialog's instruction, or nullptr
    };
    // Worked case "two of three": adet 3, prompt "2", so returned is 2 and left is 1. The line
    // stays with adet 1, total 15 and mal 5, and one returned line of 2 (total 30) is written. A
    // refusal has returned 0, so left equals adet and the line is unchanged.
    const Case cases[] = {
        {"one of one, no code: nothing asked", 1, false, true, {}, {}, 1, nullptr},
        {"two of three: the quantity is asked", 3, false, true, {s("2")}, {601}, 2, nullptr},
        {"the whole of three", 3, false, true, {s("3")}, {601}, 3, nullptr},
        {"with the code, one of one: code, then quantity", 1, true, true, {s("1")}, {600}, 1,
         nullptr},
        {"with the code, two of three", 3, true, true, {s("2")}, {600}, 2, nullptr},
        {"a closed code prompt writes nothing", 3, true, true, {s("0")}, {600}, 0, nullptr},
        {"a closed quantity prompt writes nothing", 3, false, true, {s("0")}, {601}, 0, nullptr},
        {"more than the line is refused", 3, false, true, {s("4")}, {601}, 0,
         "Girilen Miktar Hatalı"},
        {"an unsent line is refused before any prompt", 3, false, false, {}, {}, 0,
         "Silinmesi Gereken Ürün iade Olamaz"},
        {"an unsent line of one is refused too", 1, true, false, {}, {}, 0,
         "Silinmesi Gereken Ürün iade Olamaz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset database, so rows written by one case cannot satisfy the
        // counts of the next.
        fresh();
        setHall("ask_back", c.askBack);
        addLine(s("Pide"), s("101"), 20, 1); // keeps the table from being emptied
        // The returned id is the line's QD_ID; both iade and the follow-up queries address the
        // line by it.
        const qint64 id = addLine(s("Kebap"), s("100"), 15, c.adet, c.sent);
        m_ui.promptResults = c.prompts;
        if (c.refusal)
            m_ui.answers = {100}; // "Tamam"
        const ReturnOutcome out = iade(id);

        EXPECT_EQ(m_ui.promptedModes, c.modes);
        // A dialog is expected exactly when the case is a refusal; a successful return or a closed
        // prompt shows none.
        EXPECT_EQ(c.refusal != nullptr, !m_ui.asked.empty());
        if (c.refusal)
            EXPECT_TRUE(askedAbout(QString::fromUtf8(c.refusal)));
        // On a whole return left is 0, so the line itself must be gone rather than kept with adet
        // 0.
        const double left = c.adet - c.returned;
        EXPECT_EQ(out.returned(), c.returned > 0);
        const int lines = count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '100'"));
        EXPECT_EQ(lines, left > 0 ? 1 : 0);
        if (left > 0) {
            // The line's total and mal scale with what is left, at 15 and 5 per unit.
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT adet FROM Q_master_detay WHERE QD_ID = ")
                                          + QString::number(id)),
                             left);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT total FROM Q_master_detay WHERE QD_ID = ")
                                          + QString::number(id)),
                             15 * left);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT mal FROM Q_master_detay WHERE QD_ID = ")
                                          + QString::number(id)),
                             5 * left);
        }
        // The header must equal the remaining lines after every case, refusals and closed prompts
        // included.
        expectHeaderEqualsLines();
        // The fiscal form's returned line and the audit row, once per return.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay_MA")), c.returned > 0 ? 1 : 0);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Iade'")),
                  c.returned > 0 ? 1 : 0);
        if (c.returned > 0) {
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT adet FROM Q_master_detay_MA")), c.returned);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT total FROM Q_master_detay_MA")),
                             15 * c.returned);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT total FROM Q_bugs WHERE sebep = 'Iade'")),
                             15 * c.returned);
            // The cancellation ticket printed, its queue row gone; the check must be
            // printed again.
            EXPECT_TRUE(printed().contains(s("I A D E"))) << printed().toStdString();
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
            EXPECT_FALSE(header(s("SALON"), s("5"), s("adisyaz")).toBool());
        }
    }
}

// The audit row names the authoriser and the cashier, and carries the amount before the
// return and the note.
TEST_F(LineReturnTest, AuditRowNamesAuthoriserCashierAndNote)
{
    // The "iadenot" terminal flag makes the return ask for a note, which m_ui.texts supplies.
    setTerminal("iadenot", true);
    addLine(s("Pide"), s("101"), 20, 1);
    const qint64 id = addLine(s("Kebap"), s("100"), 15, 1);
    // The authoriser is taken from the session's islemyapan and lands in the garson column. The
    // cashier in username is expected from the fixture's session, which is not set here.
    m_session.islemyapan = s("Müdür");
    m_ui.texts = {s("soğuk geldi")};
    ASSERT_TRUE(iade(id).returned());
    Query q = m_db->exec(
        s("SELECT garson, username, URUN_ADI, ADET, total, deta FROM Q_bugs WHERE sebep = 'Iade'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(s("garson")), s("Müdür"));
    EXPECT_EQ(q.text(s("username")), s("Ayşe"));
    EXPECT_EQ(q.text(s("URUN_ADI")), s("Kebap"));
    EXPECT_DOUBLE_EQ(q.number(s("ADET")), 1);
    EXPECT_DOUBLE_EQ(q.number(s("total")), 15);
    // 35,00 is the check before the return (Pide 20 plus Kebap 15), written with a decimal comma
    // and followed by two spaces and the note.
    EXPECT_EQ(q.text(s("deta")), s("Önceki Tutar: 35,00  soğuk geldi"));
}

// A note that does not fit or holds a control character is refused; nothing is written.
TEST_F(LineReturnTest, BadNoteChangesNothing)
{
    setTerminal("iadenot", true);
    addLine(s("Pide"), s("101"), 20, 1);
    const qint64 id = addLine(s("Kebap"), s("100"), 15, 1);
    // An escape character in the note must make iade throw UserError; the checks below show the
    // line, the audit and the header untouched.
    m_ui.texts = {s("soğuk\x1b")};
    EXPECT_THROW(iade(id), UserError);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '100'")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Iade'")), 0);
    expectHeaderEqualsLines();
}

// Waste: the product in the waste book, each recipe row as a "Zayi" stock movement.
TEST_F(LineReturnTest, WasteBooking)
{
    // answer replies to the waste question: 100 accepts it and 101 declines it. wasteRows and
    // stockRows are the expected rows in Q_Items_zayi and Zayi rows in Q_Items_mov.
    struct Case {
        const char* name;
        bool recipe;
        int answer;
        int wasteRows, stockRows;
    };
    const Case cases[] = {
        {"accepted, with a recipe of two", true, 100, 1, 2},
        {"accepted, without a recipe", false, 100, 1, 0},
        {"declined", true, 101, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The "zayi" terminal flag makes a return ask whether the returned quantity is booked as
        // waste.
        setTerminal("zayi", true);
        if (c.recipe) {
            // Two recipe rows of 0.2 each, so a waste of 2 units moves 0.8 in total.
            for (const char* ingredient : {"Kıyma", "Soğan"})
                insertRow(*m_db, s("Q_ITEMS_DETAY"),
                          {{s("ReceteKodu"), s("100")}, {s("StokKodu"), s(ingredient)},
                           {s("StokAdi"), s(ingredient)}, {s("Miktar"), 0.2},
                           {s("Fiyati"), 3.0}, {s("afiyat"), 2.0}, {s("AMBMIKTAR"), s("KG")}});
        }
        addLine(s("Pide"), s("101"), 20, 1);
        const qint64 id = addLine(s("Kebap"), s("100"), 15, 2);
        m_ui.promptResults = {s("2")};
        m_ui.answers = {c.answer};
        // A declined waste question still returns the line; only the waste book and stock rows are
        // skipped.
        ASSERT_TRUE(iade(id).returned());
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_zayi")), c.wasteRows);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE Islem = 'Zayi'")),
                  c.stockRows);
        if (c.wasteRows) {
            // Both units of Kebap go to the waste book: Tutar 30 = 2 × 15 and Maliyet 10 = 2 × 5.
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT Adet FROM Q_Items_zayi")), 2);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT Tutar FROM Q_Items_zayi")), 30);
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT Maliyet FROM Q_Items_zayi")), 10);
        }
        if (c.stockRows) {
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Adet) FROM Q_Items_mov")), 0.8, 1e-9);
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Tutar) FROM Q_Items_mov")), 12, 1e-9);
        }
        expectHeaderEqualsLines();
    }
}

// Returns that empty a table without a check number offer to cancel it; the cancel takes
// what is left as a return takes it and leaves nothing of the check behind.
TEST_F(LineReturnTest, EmptiedTable)
{
    // checkNumber is written to the header's Adsno. answers replies to the cancel question, and
    // asked and cancelled are the expected outcomes.
    struct Case {
        const char* name;
        double checkNumber;
        bool autoPrint;
        std::deque<int> answers; // the cancel question
        bool asked, cancelled;
    };
    const Case cases[] = {
        {"cancelled", 0, false, {100}, true, true},
        {"kept", 0, false, {101}, true, false},
        {"kept, printing at once", 0, true, {101}, true, false},
        {"a check with a number is never offered", 7, false, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHall("auto_print", c.autoPrint);
        addProduct(s("Ayran"), s("102"), 5.0);
        const qint64 id = addLine(s("Kebap"), s("100"), 15, 1);
        addLine(s("Ayran"), s("102"), 5, 1, true, true); // complimentary, sent
        // A held row and a waiter row are added so the cancel can be seen to clear them along with
        // the lines.
        insertRow(*m_db, s("Q_mars"),
                  {{s("hall_name"), s("SALON")}, {s("Masa"), s("5")}, {s("MADI"), s("Kebap")},
                   {s("adet"), 1.0}});
        insertRow(*m_db, s("Q_disc_mdy"),
                  {{s("hall_name"), s("SALON")}, {s("masa"), s("5")}, {s("waiter"), s("Ali")}});
        // The update has no WHERE clause, so it sets Adsno on every table header in the fixture.
        m_db->exec(s("UPDATE Q_master_table SET Adsno = :n"), {{s("n"), c.checkNumber}});
        m_ui.answers = c.answers;
        const ReturnOutcome out = iade(id);
        ASSERT_TRUE(out.returned());
        // After Kebap is returned only the complimentary Ayran remains, which the cases treat as
        // an empty table. The question is shown only when Adsno is 0.
        EXPECT_EQ(askedAbout(s("Masada hiç ürün Kalmadı Masa İptal Edilsinmi")), c.asked);
        EXPECT_EQ(out.kind == ReturnOutcome::Kind::TableCancelled, c.cancelled);
        expectHeaderEqualsLines();
        const QString ticket = printed();
        if (c.cancelled) {
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay_MA")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
            EXPECT_EQ(header(s("SALON"), s("5"), s("waiter")).toString(), QString());
            // Both lines went to the kitchen as cancelled, both are logged.
            EXPECT_TRUE(ticket.contains(s("Kebap"))) << ticket.toStdString();
            EXPECT_TRUE(ticket.contains(s("Ayran"))) << ticket.toStdString();
            // Two Iade audit rows appear, one for the returned Kebap and one for the Ayran the
            // cancel took, plus a single table-cancel row.
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Iade'")), 2);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Masa Iptal--Iade'")),
                      1);
        } else {
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 1); // the Ayran
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars")), 1);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Masa Iptal--Iade'")),
                      0);
            // Without "Auto Print" a kept table's cancellation ticket waits for "Gönder".
            const bool waits = c.asked && !c.autoPrint;
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete WHERE iade = 1")),
                      waits ? 1 : 0);
            // The return's ticket is printed at once exactly when it does not wait in the queue.
            EXPECT_EQ(ticket.contains(s("I A D E")), !waits) << ticket.toStdString();
        }
    }
}

// A line another terminal adds while the return waits for its quantity is counted in the
// header, which still equals the lines.
TEST_F(LineReturnTest, LineAddedMeanwhileIsKept)
{
    const qint64 id = addLine(s("Kebap"), s("100"), 15, 3);
    // The handler runs when the quantity is asked. It writes a Pide line as another terminal
    // ("PC2") on the same database and then answers 1.
    m_ui.promptHandler = [&](int) {
        Session other = m_session;
        other.lblpcadi = s("PC2");
        ScriptedInteraction ui;
        CheckLineOrder o = CheckLineOrder::favourite();
        o.code = s("101");
        o.name = s("Pide");
        o.group = s("Izgara");
        o.unitPrice = 20;
        CheckLineWriter(Terminal{*m_db, other, ui, m_clock, *m_printer}).write(o);
        return s("1");
    };
    ASSERT_TRUE(iade(id).returned());
    // 30 is the two Kebap left of three and 20 is the Pide written meanwhile. The return must
    // count the new line rather than a total read before its prompt.
    EXPECT_DOUBLE_EQ(headerNumber("total"), 30 + 20);
    expectHeaderEqualsLines();
}

// Two returns of one line in turn: the second finds what the first left.
TEST_F(LineReturnTest, SecondReturnSeesWhatIsLeft)
{
    addLine(s("Pide"), s("101"), 20, 1);
    const qint64 id = addLine(s("Kebap"), s("100"), 15, 1);
    ASSERT_TRUE(iade(id).returned());
    // Earlier messages are cleared so that exactly the one told by the second return is counted.
    m_ui.told.clear();
    // The first return took the only unit, so the second must report and return nothing. The
    // fiscal form keeps a single returned line.
    EXPECT_FALSE(iade(id).returned());
    EXPECT_EQ(m_ui.told.size(), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay_MA")), 1);
    expectHeaderEqualsLines();
}

} // namespace
