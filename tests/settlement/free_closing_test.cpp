// The complimentary and unpaid closings ("Ikram", "Ödenmez") and the complimentary line
// ("Ürün Ikram"): the account's allowance, the journals of amount 0, and what a refusal
// leaves (nothing written, nothing printed).
#include <functional>
#include <utility>

#include <QFile>

#include "core/errors.h"
#include "core/session.h"
#include "printing/print_job.h"
#include "service/check_lines.h"
#include "settlement/closing_fixture.h"
#include "settlement/line_complimentary.h"
#include "settlement/recalc.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Kebap 2 × 190 = 380, soup 120: 500 due.
const std::vector<ClosingTest::LineSpec> kLines = {
    {"IZG001", "Adana Kebap", 2, 380},
    {"CRB001", "Mercimek Çorbası", 1, 120},
};

// Adds to ClosingTest an administrator whose code the prompts are answered with, plus helpers that
// set an account's allowance and observe the journals, the printer files and a table's lines.
class FreeClosingTest : public ClosingTest {
protected:
    void SetUp() override
    {
        ClosingTest::SetUp();
        addUser(s("Kemal"), s("909090"), s("Admin"));
        // Both rights are set on Kemal, so that the code "909090" given to the prompts below
        // carries them.
        m_db->exec(s("UPDATE Q_userkontrol SET htrans = :t, uikram = :t WHERE username = "
                     "'Kemal'"),
                   {{s("t"), true}});
    }

    // Writes the limit into garson_maxodenmez and the part already used into garson_maxodenmez1; a
    // null QVariant writes no limit at all.
    void setAllowance(const QString& hesno, const QVariant& limit, double used)
    {
        m_db->exec(s("UPDATE Q_Customer SET garson_maxodenmez = :l, garson_maxodenmez1 = :u "
                     "WHERE HESNO = :n"),
                   {{s("l"), limit}, {s("u"), used}, {s("n"), hesno}});
    }
    // Reads back the used part, which a successful closing raises by the amount due and a refusal
    // leaves alone.
    double used(const QString& hesno)
    {
        return number(s("SELECT garson_maxodenmez1 FROM Q_Customer WHERE HESNO = :n"),
                      {{s("n"), hesno}});
    }
    // Rows of every journal a closing writes, over the whole database.
    qint64 journalRows()
    {
        // Only the total is compared before and after, so any write to any of the five tables
        // shows up; Q_adisyon counts only rows whose islem is set.
        return count(s("SELECT COUNT(*) FROM Q_Customer_details"))
               + count(s("SELECT COUNT(*) FROM Q_adisyon WHERE islem IS NOT NULL"))
               + count(s("SELECT COUNT(*) FROM Q_kasa_detay"))
               + count(s("SELECT COUNT(*) FROM Q_Items_mov"))
               + count(s("SELECT COUNT(*) FROM Q_bugs"));
    }
    // Any one of the three files in the site directory counts as printed; AllowanceOfTheAccount
    // removes them before each case so an earlier closing's files do not count.
    bool printedAnything() const
    {
        const QString site = m_database->siteDir();
        return QFile::exists(site + s("/printers/adisyon.prn"))
               || QFile::exists(site + s("/cghsk.txt"))
               || QFile::exists(site + s("/printers/fis.prn"));
    }
    // The table's lines as one text, to see that a refusal left them alone.
    QString linesOf(const QString& masa)
    {
        // Each line becomes name|unit price|total; (e.g. "Adana Kebap|190|380;") in QD_ID order,
        // so two readings of unchanged lines compare equal.
        QString out;
        Query q = m_db->exec(s("SELECT ReceteAdi, bfiyat, total FROM Q_master_detay WHERE "
                               "hall_name = :h AND masa = :m ORDER BY QD_ID"),
                             {{s("h"), hall}, {s("m"), masa}});
        while (q.next())
            out += q.text(s("ReceteAdi")) + s("|") + QString::number(q.number(s("bfiyat")))
                   + s("|") + QString::number(q.number(s("total"))) + s(";");
        return out;
    }
};

// The allowance of a named account: checked against what was used plus the amount due and
// raised by it, -1 without limit, 0 none at all.
TEST_F(FreeClosingTest, AllowanceOfTheAccount)
{
    struct Case {
        const char* name;
        QVariant limit;
        double usedBefore;
        double bill;
        const char* kind;
        bool closes;
        double usedAfter;
    };
    // 450 + 60 = 510 is above 500 and refused, while 450 + 50 = 500 equals the limit and fits. In
    // doubles 0.1 + 0.2 is slightly above 0.3, so the last case only fits when the amounts are
    // compared in cents: 10 + 20 = 30, not above 30.
    const Case cases[] = {
        {"500/450: 60 refused", 500.0, 450, 60, "ODENMEZ", false, 450},
        {"500/450: 50 accepted up to the limit", 500.0, 450, 50, "ODENMEZ", true, 500},
        {"100/80: 30 refused", 100.0, 80, 30, "IKRAM", false, 80},
        {"100/80: 20 accepted", 100.0, 80, 20, "IKRAM", true, 100},
        {"-1 is never refused and still grows", -1.0, 4000, 1000, "ODENMEZ", true, 5000},
        {"no limit set counts as -1", QVariant(), 0, 75, "IKRAM", true, 75},
        {"0 refuses any amount", 0.0, 0, 0.5, "ODENMEZ", false, 0},
        {"amounts compared in cents", 0.3, 0.1, 0.2, "IKRAM", true, 0.3},
    };
    int table = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString masa = QString::number(++table);
        // Every case reuses account C002 and overwrites its allowance, so usedBefore is exactly
        // what the closing sees.
        setAllowance(s("C002"), c.limit, c.usedBefore);
        openTable(masa, {{"CRB001", "Mercimek Çorbası", 1, c.bill}},
                  {{s("HESADI"), s("Limitli A.Ş.")}}, 700 + table);
        // Clears the printer files so printedAnything reports only this case's output.
        QFile::remove(m_database->siteDir() + s("/cghsk.txt"));
        QFile::remove(m_database->siteDir() + s("/printers/adisyon.prn"));
        QFile::remove(m_database->siteDir() + s("/printers/fis.prn"));
        m_ui.asked.clear();
        // The note text is queued for every case: an accepted closing takes it, and a refused one
        // must leave it queued, which shows the refusal came before the note was asked.
        m_ui.answers = {100};
        m_ui.texts = {s("Müdür onayı")};
        m_ui.promptResults = {s("909090")}; // the hall asks for a code
        const qint64 before = journalRows();
        const CloseResult r = BillClosing(terminal()).freeClose(s(c.kind));
        EXPECT_EQ(r.closed, c.closes);
        // EXPECT_NEAR because the cents case ends at 0.1 + 0.2, which is not exactly 0.3 in a
        // double.
        EXPECT_NEAR(used(s("C002")), c.usedAfter, 1e-9);
        if (c.closes) {
            EXPECT_TRUE(m_ui.texts.empty());
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"),
                            {{s("m"), masa}}),
                      0);
            // The remaining checks describe a refusal only.
            continue;
        }
        // Refused before the note: the dialog, nothing written, nothing printed.
        ASSERT_EQ(m_ui.asked.size(), 1u);
        EXPECT_EQ(m_ui.asked[0].title, s("D I K K A T"));
        EXPECT_EQ(m_ui.asked[0].instruction,
                  s("Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız"));
        EXPECT_EQ(m_ui.asked[0].buttons, QStringList{s("Tamam")});
        EXPECT_EQ(m_ui.texts.size(), 1u);
        EXPECT_EQ(journalRows(), before);
        EXPECT_FALSE(printedAnything());
        // The refused table still has its soup line.
        EXPECT_EQ(linesOf(masa).isEmpty(), false);
    }
}

// Another terminal closes against the same account while this one's cashier types the note:
// the allowance both saw before is checked again with the journals, so only one closing fits.
TEST_F(FreeClosingTest, AllowanceTakenMeanwhileByAnotherTerminal)
{
    // The room left is 100 − 80 = 20 and each table's bill is 15, so one closing fits (used 95)
    // and a second would reach 110.
    setAllowance(s("C002"), 100.0, 80);
    const Row onAccount = {{s("HESADI"), s("Limitli A.Ş.")}};
    openTable(s("61"), {{"CRB001", "Mercimek Çorbası", 1, 15}}, onAccount, 761);
    openTable(s("62"), {{"CRB001", "Mercimek Çorbası", 1, 15}}, onAccount, 762);

    // std::exchange clears meanwhile before calling it, so the other terminal's closing runs
    // exactly once, at this terminal's first note prompt, even if the prompt is asked again.
    struct NoteThenOther : ScriptedInteraction {
        std::function<void()> meanwhile;
        QString inputText(const QString& caption, const QString& label, bool* ok) override
        {
            if (meanwhile)
                std::exchange(meanwhile, {})();
            return ScriptedInteraction::inputText(caption, label, ok);
        }
    } ui;
    ui.texts = {s("Birinci")};
    ui.answers = {100};
    Session first = m_session;
    first.masano = s("61");
    bool otherClosed = false;
    ui.meanwhile = [&] {
        // A second connection and a session for table 62 on terminal "T2" stand for the other
        // terminal.
        const std::unique_ptr<Db> db = m_database->open();
        Session second = m_session;
        second.masano = s("62");
        second.lblpcadi = s("T2");
        ScriptedInteraction otherUi;
        otherUi.texts = {s("İkinci")};
        const Terminal other{*db, second, otherUi, m_clock, *m_printer};
        // The other terminal closes first, taking the used part from 80 to 95.
        otherClosed = BillClosing(other).freeClose(s("ODENMEZ")).closed;
    };
    terminal(); // the printer
    const Terminal t{*m_db, first, ui, m_clock, *m_printer};
    // Asked its note after the other closing, this terminal checks again: 95 + 15 = 110 is above
    // 100, so it is refused.
    const CloseResult r = BillClosing(t).freeClose(s("IKRAM"));
    EXPECT_TRUE(otherClosed);
    EXPECT_FALSE(r.closed);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].instruction,
              s("Tanımlı Ödenmez-Ikram Kredi Bakiyesi Yetersiz.. işlem Başarısız"));
    EXPECT_NEAR(used(s("C002")), 95, 1e-9);
    // Account 761 got no rows and 762 got two because its account is named; table 61 keeps its
    // line and its register row gets no islem.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Customer_details WHERE ads = 761")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Customer_details WHERE ads = 762")), 2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = '61'")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 761 AND islem IS NOT "
                      "NULL")),
              0);
}

// What each closing writes, and that the journals add up to nothing: a walk-in closing has one
// account row, a named one two, the register rows carry 0, the cash journal nothing, the stock
// rows the quantities at amount 0 with the note.
TEST_F(FreeClosingTest, JournalsOfAmountZero)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* account;
        const char* note;
        int accountRows;
        const char* accountDetail; // of the first row
    };
    // A walk-in closing has an empty account and its first row is named after the hall. An empty
    // note still leaves the two spaces, giving "ODENMEZ  ".
    const Case cases[] = {
        {"walk-in complimentary", "IKRAM", "", "Doğum günü", 1, "IKRAM  Doğum günü"},
        {"walk-in unpaid without a note", "ODENMEZ", "", "", 1, "ODENMEZ  "},
        {"named account unpaid", "ODENMEZ", "Gündoğdu Ltd.", "Ay sonu", 2, "ODENMEZ  Ay sonu"},
        {"named account complimentary", "IKRAM", "Gündoğdu Ltd.", "Tadım", 2, "IKRAM  Tadım"},
    };
    // Both counters are incremented before use, so the cases run on tables 11 to 14 with account
    // numbers 801 to 804.
    double adsno = 800;
    int table = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString masa = QString::number(++table);
        const QString kind = s(c.kind);
        openTable(masa, kLines, {{s("HESADI"), s(c.account)}}, ++adsno);
        m_ui.texts = {s(c.note)};
        m_ui.promptResults = {s("909090")};
        const CloseResult r = BillClosing(terminal()).freeClose(kind);
        ASSERT_TRUE(r.closed);
        EXPECT_EQ(r.paymentText, kind);
        EXPECT_TRUE(r.receiptPrinted);
        const Params n = {{s("n"), adsno}};

        Query d = m_db->exec(s("SELECT HESNO, HESADI, Grup, Detay, Q_odemetipi, Borc, Alacak "
                               "FROM Q_Customer_details WHERE ads = :n ORDER BY KAYIT_NO"),
                             n);
        int rows = 0;
        // Every row carries the kind and zero on both sides; the second row of a named account is
        // the hall's "Kasa" row, and its HESNO is the hall name cut to 19 characters.
        while (d.next()) {
            EXPECT_EQ(d.text(s("Q_odemetipi")), kind);
            EXPECT_EQ(d.number(s("Borc")), 0);
            EXPECT_EQ(d.number(s("Alacak")), 0);
            if (rows == 0) {
                EXPECT_EQ(d.text(s("Detay")), s(c.accountDetail));
                EXPECT_EQ(d.text(s("HESADI")), *c.account ? s(c.account) : hall);
            } else {
                EXPECT_EQ(d.text(s("Detay")), kind);
                EXPECT_EQ(d.text(s("Grup")), s("Kasa"));
                EXPECT_EQ(d.text(s("HESNO")), hall.left(19));
            }
            ++rows;
        }
        EXPECT_EQ(rows, c.accountRows);
        // The register: the number's row, closed under the kind at 0; nothing in the cash
        // journal.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = :n"), n), 1);
        EXPECT_EQ(m_db->scalar(s("SELECT islem FROM Q_adisyon WHERE adisyon = :n"), n).toString(),
                  kind);
        // The register row exists and is closed under the kind with an amount of 0, and across
        // every case the cash journal stays empty.
        EXPECT_EQ(number(s("SELECT SUM(tutar) FROM Q_adisyon WHERE adisyon = :n"), n), 0);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_kasa_detay")), 0);
        // Stock: every product and ingredient, amounts of the products 0, note after the kind.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :t"),
                        {{s("n"), adsno}, {s("t"), true}}),
                  2);
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND Islem = :k"),
                        {{s("n"), adsno}, {s("k"), kind}}),
                  7);
        EXPECT_EQ(number(s("SELECT SUM(Tutar) FROM Q_Items_mov WHERE adsno = :n AND urun = :t"),
                         {{s("n"), adsno}, {s("t"), true}}),
                  0);
        // HM003 is drawn as 2 × 0.03 + 0.02 = 0.08, the kebap's quantity of 2 and the soup's 1
        // times what each uses.
        EXPECT_NEAR(number(s("SELECT SUM(Cikan) FROM Q_Items_mov WHERE adsno = :n AND "
                             "StokKodu = 'HM003'"),
                           n),
                    2 * 0.03 + 0.02, 1e-9);
        // The stock note is the kind directly followed by the note, with no spaces: for the first
        // case "IKRAMDoğum günü", unlike the account detail.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Items_mov WHERE adsno = :n AND urun = :t AND "
                          "ack = :a"),
                        {{s("n"), adsno}, {s("t"), true}, {s("a"), QString(kind + s(c.note))}}),
                  2);
        // The audit row names the kind and the hall; the table is free.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = :r AND deta = :d AND "
                          "adisyon = :n"),
                        {{s("r"), QString(kind + hall)}, {s("d"), s("Toplam:500")},
                         {s("n"), adsno}}),
                  1);
        // The freed table has no lines left and its header subtotal is back to 0.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"), {{s("m"), masa}}),
                  0);
        EXPECT_EQ(number(s("SELECT subtotal FROM Q_master_table WHERE Masa = :m"),
                         {{s("m"), masa}}),
                  0);
        // The receipt says how it was closed.
        QFile receipt(m_database->siteDir() + s("/cghsk.txt"));
        ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
        // The receipt file names the kind after "Odeme Tipi:...", which is why receiptPrinted was
        // true.
        EXPECT_TRUE(receipt.readAll().contains(QByteArray(QByteArray("Odeme Tipi:...") + c.kind)));
    }
    // Over all of them the books hold nothing owed and nothing taken.
    EXPECT_EQ(number(s("SELECT SUM(Borc) + SUM(Alacak) FROM Q_Customer_details")), 0);
    EXPECT_EQ(number(s("SELECT SUM(tutar) FROM Q_adisyon")), 0);
}

// Every refusal comes before anything is written or printed.
TEST_F(FreeClosingTest, RefusalsWriteAndPrintNothing)
{
    struct Case {
        const char* name;
        Row hallSettings;
        const char* account;
        std::vector<QString> prompts; // the code prompt's answers
        const char* note;
        const char* refusal;
    };
    // 42 characters, one more than the 41 the refusal allows.
    const QString tooLong(42, u'x');
    const Case cases[] = {
        {"an account is wanted", {{s("odenmezcari"), true}}, "", {}, "n", "Cari Seçiniz"},
        {"the code prompt closed", {{s("odenmez_ikram"), true}}, "", {s("0")}, "n",
         "Ödenmez Kapatma İsteği İptal Edildi"},
        {"a note longer than the journal holds", {}, "", {}, nullptr,
         "Not en fazla 41 karakter olabilir."},
    };
    int table = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both hall settings are reset on every case, so only the case's own settings are in
        // force.
        m_db->exec(s("UPDATE Q_Admin SET odenmezcari = :f, odenmez_ikram = :f"),
                   {{s("f"), false}});
        for (const auto& [column, value] : c.hallSettings)
            m_db->exec(s("UPDATE Q_Admin SET %1 = :v").arg(column), {{s("v"), value}});
        const QString masa = QString::number(++table);
        openTable(masa, kLines, {{s("HESADI"), s(c.account)}}, 900 + table);
        const QString lines = linesOf(masa);
        // Each case gets its own queue of prompt answers; an empty queue means no code is given.
        m_ui.promptResults = {c.prompts.begin(), c.prompts.end()};
        m_ui.texts = {c.note ? s(c.note) : tooLong};
        const qint64 before = journalRows();
        try {
            BillClosing(terminal()).freeClose(s("IKRAM"));
            ADD_FAILURE() << "not refused";
        } catch (const UserError& e) {
            // The refusal text must match exactly, and whatever it is, nothing may have been
            // written, changed or printed.
            EXPECT_EQ(e.text(), s(c.refusal));
        }
        EXPECT_EQ(journalRows(), before);
        EXPECT_EQ(linesOf(masa), lines);
        EXPECT_FALSE(printedAnything());
    }
    // With a code holding the transfer right the closing goes through.
    m_db->exec(s("UPDATE Q_Admin SET odenmez_ikram = :t"), {{s("t"), true}});
    m_ui.promptedModes.clear();
    m_ui.promptResults = {s("909090")};
    m_ui.texts = {s("")};
    EXPECT_TRUE(BillClosing(terminal()).freeClose(s("ODENMEZ")).closed);
    // The code prompt is asked exactly once, in mode 401.
    EXPECT_EQ(m_ui.promptedModes, std::vector<int>{401});
}

// A printer that fails after the commit is reported; the closing stands.
TEST_F(FreeClosingTest, PrinterFailureKeepsTheClosing)
{
    // Both ports point into a directory that does not exist, so both print jobs fail after the
    // closing is committed.
    m_db->exec(s("UPDATE Q_Admin SET which_port = 'no-such-dir/x.prn', which_portad = "
                 "'no-such-dir/y.prn'"));
    openTable(s("40"), kLines, {}, 940);
    m_ui.texts = {s("")};
    const CloseResult r = BillClosing(terminal()).freeClose(s("IKRAM"));
    EXPECT_TRUE(r.closed);
    EXPECT_FALSE(r.receiptPrinted);
    // One failure for each port; the walk-in closing still wrote its single account row and freed
    // the table.
    EXPECT_EQ(r.printFailures.size(), 2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_Customer_details")), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay")), 0);
}

// "Ürün Ikram": once per line, never above the amount due, nothing without the code; the
// header keeps equal to its lines.
TEST_F(FreeClosingTest, ComplimentaryLine)
{
    openTable(s("50"), kLines, {}, 950);
    // Looks up the line's QD_ID by product code on table 50.
    auto lineId = [&](const char* code) {
        return m_db
            ->scalar(s("SELECT QD_ID FROM Q_master_detay WHERE masa = '50' AND ReceteKodu = :k"),
                     {{s("k"), s(code)}})
            .toLongLong();
    };
    const qint64 kebap = lineId("IZG001"), soup = lineId("CRB001");
    LineComplimentary op(terminal());
    auto audits = [&] {
        return count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ikram işlendi'"));
    };

    // No code: nothing.
    m_ui.promptResults = {s("0")};
    // Answering the code prompt with "0" makes nothing and writes no audit.
    EXPECT_FALSE(op.urunIkram(soup).made);
    EXPECT_EQ(audits(), 0);

    // The soup on the house: the line at 0, the header 120 less, printed mark off.
    m_ui.promptResults = {s("909090")};
    const LineComplimentaryOutcome made = op.urunIkram(soup);
    EXPECT_TRUE(made.made);
    // The line operation asks for the code in mode 1111.
    EXPECT_EQ(m_ui.promptedModes.back(), 1111);
    // The soup is renamed with an "IKRAM " prefix and set to 0, so the header drops from 500 to
    // 380 and the printed mark is cleared.
    EXPECT_EQ(linesOf(s("50")), s("Adana Kebap|190|380;IKRAM Mercimek Çorbası|0|0;"));
    EXPECT_EQ(header(hall, s("50"), s("total")).toDouble(), 380);
    EXPECT_EQ(header(hall, s("50"), s("subtotal")).toDouble(), 380);
    EXPECT_FALSE(header(hall, s("50"), s("adisyaz")).toBool());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'Ikram işlendi' AND URUN_ADI = "
                      "'Mercimek Çorbası Adet: 1' AND deta = 'Yeni Toplam:380'")),
              1);

    struct Refusal {
        const char* name;
        qint64 line;
        const char* says;
    };
    // A discount of 300 leaves 80 due: the kebap (380) is worth more.
    m_db->exec(s("UPDATE Q_master_table SET manindyuz = 300 WHERE Masa = '50'"));
    // servis_auto recomputes the header from the lines and the discount, giving the subtotal of 80
    // checked next.
    servis_auto(*m_db, hall, s("50"));
    ASSERT_EQ(header(hall, s("50"), s("subtotal")).toDouble(), 80);
    // The soup is already complimentary, the kebap costs more than what is due, and no line has id
    // 999999.
    const Refusal refusals[] = {
        {"a second time", soup, "zaten ikram edilmiş"},
        {"above the amount due", kebap, "ödenecek tutarından büyük"},
        {"a line no longer there", 999999, "artık masada değil"},
    };
    // Each refusal leaves the lines, the amount due and the single audit row from the soup as they
    // were.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        m_ui.promptResults = {s("909090")};
        const QString before = linesOf(s("50"));
        const double due = header(hall, s("50"), s("subtotal")).toDouble();
        try {
            op.urunIkram(r.line);
            ADD_FAILURE() << "not refused";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains(s(r.says))) << e.text().toStdString();
        }
        EXPECT_EQ(linesOf(s("50")), before);
        EXPECT_EQ(header(hall, s("50"), s("subtotal")).toDouble(), due);
        EXPECT_EQ(audits(), 1);
    }

    // Closed as a sale, the complimentary line is in the stock at amount 0.
    m_db->exec(s("UPDATE Q_master_table SET manindyuz = 0 WHERE Masa = '50'"));
    m_ui.promptResults = {s("909090")};
    // Id 0 means no line is selected and is refused before anything else.
    EXPECT_THROW(op.urunIkram(0), UserError); // no line selected
    BillClosing closing(terminal());
    servis_auto(*m_db, hall, s("50"));
    // Paid in cash for the 380 due.
    closing.setTender(s("NAKIT"), s("380"));
    ASSERT_TRUE(closing.paidClose().closed);
    // The soup's stock row has an amount of 0, while the cash journal takes only the kebap's 380.
    EXPECT_EQ(number(s("SELECT Tutar FROM Q_Items_mov WHERE adsno = 950 AND urun = :t AND "
                       "StokKodu = 'CRB001'"),
                     {{s("t"), true}}),
              0);
    EXPECT_EQ(number(s("SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = 950")), 380);
}

} // namespace
