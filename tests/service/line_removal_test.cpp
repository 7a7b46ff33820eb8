#include <deque>
#include <functional>
#include <vector>

#include "core/errors.h"
#include "data/counters.h"
#include "data/db.h"
#include "printing/print_job.h"
#include "return_fixture.h"
#include "service/waste_book.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Removing unsent lines on the order screen's recent list, and "ZAYI".
class LineRemovalTest : public ReturnTest {
protected:
    // An unsent line of Kebap (15.00, cost 5) as the order screen writes it, with a feature
    // line (stock code "SOS") when asked; then the recent list is read again.
    void addUnsent(double quantity, bool feature = false, bool held = false)
    {
        CheckLineOrder o = CheckLineOrder::favourite();
        o.code = s("100");
        o.name = s("Kebap");
        o.group = s("Izgara");
        o.quantity = quantity;
        o.unitPrice = 15;
        o.unitCost = 5;
        o.held = held;
        if (feature) {
            o.ozellik = s(" - Acılı - 1");
            o.featureLines = {FeatureLine{s("SOS"), 1}};
        }
        if (held)
            o.ozellik = s("RESERVE");
        CheckLineWriter(terminal()).write(o);
        m_entry->show();
    }

    int lastRow() const { return static_cast<int>(m_entry->recent().size()) - 1; }
    double productLine(const char* column)
    {
        return scalarNumber(s("SELECT COALESCE(SUM(%1), 0) FROM Q_master_detay WHERE "
                              "hall_name = :h AND masa = :m AND ReceteKodu = '100'")
                                .arg(s(column)));
    }
};

// Whole and part removal: what is left of the product line, its feature line, the queue row,
// the header and the allowance; a refusal changes nothing.
TEST_F(LineRemovalTest, RemovalQuantitiesAndRefusals)
{
    struct Case {
        const char* name;
        double adet;
        bool feature;
        bool whole;
        std::deque<QString> prompts;
        std::vector<int> modes; // prompts shown
        double removed;         // 0: nothing written
        const char* refusal;    // the warning's instruction, or nullptr
    };
    const Case cases[] = {
        {"a double touch on 3 takes all 3", 3, false, true, {}, {}, 3, nullptr},
        {"Seçili Ürünü Sil with 1 of 3", 3, false, false, {s("1")}, {601}, 1, nullptr},
        {"Seçili Ürünü Sil on a row of one asks nothing", 1, false, false, {}, {}, 1, nullptr},
        {"Seçili Ürünü Sil with all 3", 3, false, false, {s("3")}, {601}, 3, nullptr},
        {"more than waits is refused", 3, false, false, {s("4")}, {601}, 0,
         "Silinecek Miktar Fazla  !"},
        {"a cancelled prompt changes nothing", 3, false, false, {s("0")}, {601}, 0, nullptr},
        {"a part of a line with a feature line: the product line pays", 3, true, false,
         {s("2")}, {601}, 2, nullptr},
        {"a line with a feature line taken whole: both go", 2, true, true, {}, {}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_db->exec(s("UPDATE Q_ITEMS SET BGNSAT = 10 WHERE KODU = '100'"));
        addLine(s("Pide"), s("101"), 20, 1); // sent: stays on the table
        addUnsent(c.adet, c.feature);
        const double bgnsat = scalarNumber(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '100'"));
        m_ui.promptResults = c.prompts;
        if (c.refusal)
            m_ui.answers = {100};
        const bool done = m_entry->removeQueued(lastRow(), c.whole, *m_sender);

        EXPECT_EQ(done, c.removed > 0);
        EXPECT_EQ(m_ui.promptedModes, c.modes);
        if (c.refusal) {
            ASSERT_EQ(m_ui.asked.size(), 1u);
            EXPECT_EQ(m_ui.asked.front().instruction, QString::fromUtf8(c.refusal));
        }
        const double left = c.adet - c.removed;
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '100'")),
                  left > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(productLine("adet"), left);
        EXPECT_DOUBLE_EQ(productLine("total"), 15 * left);
        EXPECT_DOUBLE_EQ(productLine("mal"), 5 * left);
        // The feature line stays while its product line does, untouched.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = 'SOS'")),
                  c.feature && left > 0 ? 1 : 0);
        // The queue row shows what is left, or is gone.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete WHERE ReceteKodu = '100'")),
                  left > 0 ? 1 : 0);
        if (left > 0) {
            EXPECT_DOUBLE_EQ(
                scalarNumber(s("SELECT adet FROM Q_master_delete WHERE ReceteKodu = '100'")),
                left);
        }
        EXPECT_EQ(static_cast<int>(m_entry->recent().size()), left > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '100'")),
                         bgnsat + c.removed);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Silme'")),
                  c.removed > 0 ? 1 : 0);
        expectHeaderEqualsLines();
        EXPECT_DOUBLE_EQ(headerNumber("total"), 20 + 15 * left);
    }
}

// The double touch of the edge case: 3 of a 12.00 product, counter 7 -> 10, header -36.
TEST_F(LineRemovalTest, DoubleTouchOnThreeOfATwelve)
{
    addProduct(s("Lahmacun"), s("103"), 12.0, {{s("BGNSAT"), 10.0}});
    addLine(s("Pide"), s("101"), 20, 1);
    CheckLineOrder o = CheckLineOrder::favourite();
    o.code = s("103");
    o.name = s("Lahmacun");
    o.group = s("Izgara");
    o.quantity = 3;
    o.unitPrice = 12;
    CheckLineWriter(terminal()).write(o);
    m_entry->show();
    ASSERT_DOUBLE_EQ(scalarNumber(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '103'")), 7);
    const double before = headerNumber("total");
    ASSERT_TRUE(m_entry->removeQueued(lastRow(), true, *m_sender));
    EXPECT_NEAR(before - headerNumber("total"), 36, 1e-9);
    EXPECT_NEAR(before - headerNumber("subtotal"), 36, 1e-9);
    EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT BGNSAT FROM Q_ITEMS WHERE KODU = '103'")), 10);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = '103'")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
}

// A table emptied by removals owes no line amount while the order screen is still on it
// (the cover stays for the lines that may follow), and is freed when the screen is left
// with nothing on it, by every way out: no waiter, guests or cover remain to be owed.
// Whatever the table still holds keeps it open.
TEST_F(LineRemovalTest, EmptiedTableIsFreedWhenTheOrderScreenIsLeft)
{
    enum class Leave { Send, Save, Hold };
    struct Case {
        const char* name;
        Leave leave;
        std::function<void()> holds; // what the table still holds, or nothing
        bool freed;
    };
    auto setHeader = [this](const char* column, const QVariant& value) {
        m_db->exec(s("UPDATE Q_master_table SET %1 = :v WHERE hall_name = 'SALON' AND "
                     "Masa = '5'").arg(s(column)),
                   {{s("v"), value}});
    };
    auto cancellationTicket = [this] {
        insertRow(*m_db, s("Q_master_delete"),
                  {{s("iade"), 1}, {s("gndr"), s("gonder")}, {s("hall_name"), s("SALON")},
                   {s("masa"), s("5")}, {s("ReceteKodu"), s("101")}, {s("ReceteAdi"), s("Pide")},
                   {s("adet"), 1.0}, {s("department"), s("MUTFAK")}});
    };
    const Case cases[] = {
        {"Gönder", Leave::Send, {}, true},
        {"Kaydet", Leave::Save, {}, true},
        {"Beklet (and the close box)", Leave::Hold, {}, true},
        {"a line added on another terminal", Leave::Hold,
         [this] { addLine(s("Pide"), s("101"), 20, 1, false); }, false},
        {"a check number", Leave::Hold, [&] { setHeader("Adsno", 7.0); }, false},
        {"a prepayment", Leave::Hold, [&] { setHeader("on_odeme", 5.0); }, false},
        {"a tender row", Leave::Hold,
         [this] {
             insertRow(*m_db, s("Q_sanal"), {{s("odeme"), s("NAKIT")}, {s("tutar"), 5.0},
                                             {s("hall_name"), s("SALON")}, {s("Masa"), s("5")}});
         },
         false},
        {"a cancellation ticket waiting for Gönder", Leave::Hold, cancellationTicket, false},
        {"a cancellation ticket printed by Gönder", Leave::Send, cancellationTicket, true},
        {"a returned line waiting for the fiscal form", Leave::Hold,
         [this] {
             insertRow(*m_db, s("Q_master_detay_MA"),
                       {{s("hall_name"), s("SALON")}, {s("masa"), s("5")},
                        {s("ReceteKodu"), s("101")}, {s("ReceteAdi"), s("IADE-Pide")}});
         },
         false},
        {"blocked by a handheld", Leave::Hold, [&] { setHeader("waiter", s("BLOKE")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHall("auto_print", false);
        setHeader("kuv_tut", 10.0);
        setHeader("pax", 2.0);
        addUnsent(2, false, true);
        insertRow(*m_db, s("Q_disc_mdy"),
                  {{s("waiter"), s("Ali")}, {s("hall_name"), s("SALON")}, {s("masa"), s("5")}});
        ASSERT_DOUBLE_EQ(headerNumber("total"), 40); // 2 x 15 and the cover
        ASSERT_TRUE(m_entry->removeQueued(lastRow(), true, *m_sender));
        // Still on the order screen: no line amount is owed, the cover waits for the next line.
        EXPECT_DOUBLE_EQ(headerNumber("total"), 0);
        EXPECT_DOUBLE_EQ(headerNumber("kuv_tut"), 10);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
        if (c.holds)
            c.holds();
        const QString waiter = header(s("SALON"), s("5"), s("waiter")).toString();
        switch (c.leave) {
        case Leave::Send:
            m_entry->gonder(*m_sender);
            break;
        case Leave::Save:
            m_entry->kaydet();
            break;
        case Leave::Hold:
            m_entry->beklet();
            break;
        }
        if (c.freed) {
            EXPECT_EQ(header(s("SALON"), s("5"), s("waiter")).toString(), s(""));
            for (const char* column : {"kuv_tut", "pax", "total", "subtotal"})
                EXPECT_DOUBLE_EQ(headerNumber(column), 0) << column;
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars")), 0);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
        } else {
            EXPECT_EQ(header(s("SALON"), s("5"), s("waiter")).toString(), waiter);
            EXPECT_DOUBLE_EQ(headerNumber("kuv_tut"), 10);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_disc_mdy")), 1);
        }
        // The removal's audit row stays whatever became of the table.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Silme'")), 1);
    }
}

// A line taken back and another one added on the same visit: the table stays open and the
// cover comes with the new line, once.
TEST_F(LineRemovalTest, ALineReplacedOnTheSameVisitKeepsTheCover)
{
    m_db->exec(s("UPDATE Q_master_table SET kuv_tut = 10, pax = 2 WHERE hall_name = 'SALON' "
                 "AND Masa = '5'"));
    addUnsent(2);
    ASSERT_TRUE(m_entry->removeQueued(lastRow(), true, *m_sender));
    addLine(s("Pide"), s("101"), 20, 1, false);
    m_entry->beklet();
    EXPECT_DOUBLE_EQ(headerNumber("total"), 20);    // the line sum
    EXPECT_DOUBLE_EQ(headerNumber("subtotal"), 30); // due: Pide and the cover
    EXPECT_DOUBLE_EQ(headerNumber("pax"), 2);
    EXPECT_NE(header(s("SALON"), s("5"), s("waiter")).toString(), s(""));
}

// "Kaydet" drops the table's queue under the lock a send holds while it prints: with a send
// of another terminal in progress it waits (here: gives up waiting) and drops nothing; once
// that send has printed and deleted its rows, it drops what is left and marks the lines sent.
TEST_F(LineRemovalTest, KaydetWaitsForASendInProgress)
{
    addUnsent(1);
    addLine(s("Pide"), s("101"), 20, 2, false);
    ASSERT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 2);

    // The other terminal saves; it waits only briefly, where it would wait for the send.
    auto other = m_database->open();
    other->execScript(testBackend() == Backend::SQLite ? s("PRAGMA busy_timeout = 200")
                                                       : s("SET lock_timeout = '200ms'"));
    Session session = m_session;
    ScriptedInteraction ui;
    const Printer printer(m_database->siteDir());
    OrderEntry saver(Terminal{*other, session, ui, m_clock, printer});
    saver.show();

    // This terminal is sending the table: the lock taken and the queue read, Kebap's ticket
    // printed, Pide's printer not answering yet.
    {
        Transaction sending(*m_db);
        counters::serialiseTable(*m_db, counters::WriterLock::TableSend, s("SALON"), s("5"));
        const QVariant kebap = m_db->scalar(
            s("SELECT QT_ID FROM Q_master_delete WHERE ReceteKodu = '100'"));
        EXPECT_THROW(saver.kaydet(), DbError);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 2);
        m_db->exec(s("DELETE FROM Q_master_delete WHERE QT_ID = :id"), {{s("id"), kebap}});
        sending.commit();
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 1);

    saver.kaydet();
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), 0);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(*) FROM Q_master_detay WHERE COALESCE(yaz, :n) = :n"),
                           {{s("n"), false}})
                  .toInt(),
              0);
    expectHeaderEqualsLines();
}

// What cannot be removed: nothing chosen, a return's cancellation ticket, a row that was
// sent meanwhile (the recent list still shows it); each is told and changes nothing.
TEST_F(LineRemovalTest, RowsThatCannotBeRemoved)
{
    struct Case {
        const char* name;
        int row;           // -1: none chosen
        bool cancellation; // the row is a return's cancellation ticket
        bool sentMeanwhile;
    };
    const Case cases[] = {
        {"no row chosen", -1, false, false},
        {"a cancellation ticket", 0, true, false},
        {"sent by another terminal meanwhile", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHall("auto_print", false);
        addLine(s("Pide"), s("101"), 20, 1);
        if (c.cancellation) {
            // A return's ticket still waiting for its printer.
            insertRow(*m_db, s("Q_master_delete"),
                      {{s("iade"), 1}, {s("gndr"), s("gonder")}, {s("hall_name"), s("SALON")},
                       {s("masa"), s("5")}, {s("ReceteKodu"), s("100")},
                       {s("ReceteAdi"), s("Kebap")}, {s("adet"), 1.0},
                       {s("department"), s("MUTFAK")}});
        } else {
            addUnsent(2);
        }
        m_entry->show();
        if (c.sentMeanwhile)
            OrderSender(terminal()).send();
        m_ui = ScriptedInteraction();
        const double total = headerNumber("total");
        const int lines = count(s("SELECT COUNT(*) FROM Q_master_detay"));
        const int queued = count(s("SELECT COUNT(*) FROM Q_master_delete"));
        EXPECT_FALSE(m_entry->removeQueued(c.row, true, *m_sender));
        EXPECT_EQ(m_ui.told.size(), 1u);
        EXPECT_DOUBLE_EQ(headerNumber("total"), total);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), lines);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_delete")), queued);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Silme'")), 0);
    }
}

// A held line ("Marş") taken back takes its row off the fire screen, in part or whole.
TEST_F(LineRemovalTest, HeldLineLeavesTheFireScreen)
{
    struct Case {
        const char* name;
        bool whole;
        std::deque<QString> prompts;
        int heldRows;
        double heldLeft;
    };
    const Case cases[] = {
        {"whole", true, {}, 0, 0},
        {"one of two", false, {s("1")}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        addUnsent(2, false, true);
        ASSERT_EQ(count(s("SELECT COUNT(*) FROM Q_mars")), 1);
        m_ui.promptResults = c.prompts;
        ASSERT_TRUE(m_entry->removeQueued(lastRow(), c.whole, *m_sender));
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_mars")), c.heldRows);
        if (c.heldRows) {
            EXPECT_DOUBLE_EQ(scalarNumber(s("SELECT adet FROM Q_mars")), c.heldLeft);
        }
        expectHeaderEqualsLines();
    }
}

// "ZAYI": the waste book and the stock journal balance with the recipe; the check is not
// touched; no product or no code writes nothing.
TEST_F(LineRemovalTest, WasteBooking)
{
    struct Case {
        const char* name;
        bool choose;
        const char* quantity;
        std::deque<QString> prompts;
        std::vector<int> modes;
        double booked; // 0: nothing written
    };
    const Case cases[] = {
        {"2 of a product with a recipe of 3", true, "2", {s("1")}, {9990}, 2},
        {"no quantity keyed: one", true, "0", {s("1")}, {9990}, 1},
        {"a closed code prompt writes nothing", true, "2", {s("0")}, {9990}, 0},
        {"no product chosen: refused before the code", false, "2", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const char* ingredients[] = {"Kıyma", "Soğan", "Biber"};
        for (const char* ingredient : ingredients) {
            insertRow(*m_db, s("Q_ITEMS"),
                      {{s("KODU"), s(ingredient)}, {s("ADI"), s(ingredient)},
                       {s("GRUP"), s("HAMMADDE")}, {s("BIRIMAGR"), 1.0}});
            insertRow(*m_db, s("Q_ITEMS_DETAY"),
                      {{s("ReceteKodu"), s("100")}, {s("StokKodu"), s(ingredient)},
                       {s("StokAdi"), s(ingredient)}, {s("Miktar"), 0.25},
                       {s("Fiyati"), 4.0}, {s("afiyat"), 2.0}, {s("AMBMIKTAR"), s("KG")}});
        }
        addLine(s("Pide"), s("101"), 20, 1);
        const double total = headerNumber("total");
        m_entry->show();
        if (c.choose)
            pick(s("Kebap"), s(c.quantity));
        m_ui.promptResults = c.prompts;
        if (!c.choose)
            m_ui.answers = {100};
        EXPECT_EQ(m_entry->zayi(), c.booked > 0);
        EXPECT_EQ(m_ui.promptedModes, c.modes);
        if (!c.choose) {
            ASSERT_EQ(m_ui.asked.size(), 1u);
            EXPECT_EQ(m_ui.asked.front().instruction, s("Ürün Seçiniz "));
        }
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_zayi")), c.booked > 0 ? 1 : 0);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE Islem = 'Zayi'")),
                  c.booked > 0 ? 3 : 0);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Zayi'")),
                  c.booked > 0 ? 1 : 0);
        if (c.booked > 0) {
            Query w = m_db->exec(s("SELECT Adet, Fiyat, Tutar, Maliyet, StokKodu, department, "
                                   "waiter, Islem FROM Q_Items_zayi"));
            ASSERT_TRUE(w.next());
            EXPECT_DOUBLE_EQ(w.number(s("Adet")), c.booked);
            EXPECT_DOUBLE_EQ(w.number(s("Tutar")), 15 * c.booked);
            EXPECT_DOUBLE_EQ(w.number(s("Maliyet")), 5 * c.booked);
            EXPECT_EQ(w.text(s("StokKodu")), s("100"));
            EXPECT_EQ(w.text(s("department")), s("MUTFAK"));
            EXPECT_EQ(w.text(s("Islem")), s("Zayi"));
            // Each ingredient moves recipe quantity x the wasted quantity.
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Adet) FROM Q_Items_mov")), 0.75 * c.booked,
                        1e-9);
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Zayi) FROM Q_Items_mov")), 0.75 * c.booked,
                        1e-9);
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Tutar) FROM Q_Items_mov")), 12 * c.booked,
                        1e-9);
            EXPECT_NEAR(scalarNumber(s("SELECT SUM(Maliyet) FROM Q_Items_mov")),
                        6 * c.booked, 1e-9);
            EXPECT_EQ(m_entry->quantity(), s("0"));
        }
        // The check is not touched.
        EXPECT_DOUBLE_EQ(headerNumber("total"), total);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 1);
    }
}

} // namespace
