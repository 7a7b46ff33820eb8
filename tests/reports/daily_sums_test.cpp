// Daily sums of the stock journal: whoever writes the journal (the history's bulk path, a
// quick close, the parts of a split bill, waste, an edit or a deletion of rows), the sums
// equal the journal summed by day; and a report over several business nights reads from them
// what it reads from the journal itself, its first and last night cut at their moments.
#include <map>

#include <gtest/gtest.h>

#include "data/item_sums.h"
#include "data/row_writer.h"
#include "demo/demo_history.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

// Checks that the per-day sums in Q_Items_mov_gun stay equal to the journal Q_Items_mov summed by
// day, and that reports over several business nights match queries on the journal's rows. The
// fixture builds a demo history with makeHistory, drives the program's own script to close checks
// and book waste, and writes raw product rows with product. After each writer,
// expectSumsEqualTheJournal groups the journal by itemSumKeys, sums itemSumMeasures, and compares
// the result key by key with the sums table. read turns either side into the same keyed map, so
// the two can be compared. The rows the tests insert are placed relative to kLastHistoryDay.
const QDate kLastHistoryDay(2026, 12, 10); // the demo clock stands on the evening after

// Test fixture over the demo script database: m_db and run come from DemoScriptTest, and each
// helper below reads or writes through m_db.
class DailySumsTest : public DemoScriptTest {
protected:
    // Takes the single value of a query as a double, so COUNT and SUM results compare as plain
    // numbers.
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }

    void history()
    {
        // Three days of 40 checks each give the 120 checks asserted below. Being fatal inside a
        // void helper, the assertion ends only this helper, not the calling test.
        HistoryOptions o;
        o.days = 3;
        o.checksPerDay = 40;
        o.lastDay = kLastHistoryDay;
        ASSERT_EQ(makeHistory(*m_db, o).checks, 120);
    }

    // Closes through the program's own operations: a quick close, a split bill paid in two
    // parts and closed, and waste booked from an open table.
    void closeThroughTheScript()
    {
        // A quick close: table B1 gets one soup and one kebab, the order is sent and the check is
        // closed in cash.
        const ScriptRun quick =
            run(u"login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\n"
                "product Ezogelin Çorbası\nadd\ngroup IZGARALAR\nproduct Kuzu Şiş\nadd\nsend\n"
                "adisyon\nquickclose NAKIT\n"_s);
        ASSERT_EQ(quick.rc, 0) << qPrintable(quick.out + quick.err);
        // A split bill on B3: one kebab and two soups, where the kebab is paid in cash and one
        // soup by card as separate parts. The part payments are closed with bolkapat, and the rest
        // of the check is then closed in cash.
        const ScriptRun split =
            run(u"login 1111\nhall BAHÇE\nprompt 3333 4\ntable B3\ngroup IZGARALAR\n"
                "product Kuzu Şiş\nadd\ngroup ÇORBALAR\nproduct Ezogelin Çorbası\nqty 2\nadd\n"
                "send\nadisyon\nhesapbol\nbol Kuzu Şiş\nboltip NAKIT\nbolode\n"
                "bol Ezogelin Çorbası 1\nboltip \"KREDİ KARTI\"\nbolode\nbolkapat\nadisyon\n"
                "quickclose NAKIT\n"_s);
        ASSERT_EQ(split.rc, 0) << qPrintable(split.out + split.err);
        // Each paid part prints one "split paid: check" line, so two parts must print it exactly
        // twice.
        EXPECT_EQ(split.out.count(u"split paid: check"_s), 2) << qPrintable(split.out);
        // Waste from an open table on B2: three soups are added, two more are booked as waste
        // under the code given to the prompt, and the table is held rather than closed.
        const ScriptRun waste =
            run(u"login 1111\nhall BAHÇE\nprompt 3333 2\ntable B2\ngroup ÇORBALAR\n"
                "product Ezogelin Çorbası\nqty 3\nadd\nproduct Ezogelin Çorbası\nqty 2\n"
                "prompt 909090\nzayi\nhold\n"_s);
        ASSERT_EQ(waste.rc, 0) << qPrintable(waste.out + waste.err);
        // Because the table stays open, its waste rows carry no check number (adsno NULL). At
        // least one such row proves the waste went through this path.
        ASSERT_GT(number(u"SELECT COUNT(*) FROM Q_Items_mov WHERE Islem = 'Zayi' AND "
                         "adsno IS NULL"_s),
                  0);
    }

    using Sums = std::map<QString, std::vector<double>>;

    // Expects each row to hold the key columns first and then the measures, in the order of
    // itemSumKeys and itemSumMeasures. Keys are joined with '|' into one text, and a NULL key part
    // becomes "<NULL>" while an empty text stays empty, so a NULL group and a "" group give
    // different keys.
    Sums read(const QString& sql)
    {
        const qsizetype keys = itemSumKeys().size();
        const qsizetype measures = itemSumMeasures().size();
        Sums out;
        Query q = m_db->exec(sql);
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < keys; ++i)
                key << (q.value(i).isNull() ? u"<NULL>"_s : q.value(i).toString());
            std::vector<double> v;
            for (int i = 0; i < measures; ++i)
                v.push_back(q.value(int(keys) + i).toDouble());
            // emplace fails on a key already present, so a query that yields the same key twice is
            // reported rather than silently overwritten.
            EXPECT_TRUE(out.emplace(key.join(u'|'), v).second) << qPrintable(key.join(u'|'));
        }
        return out;
    }

    // Every row of the sums against the journal's rows summed by date and keys, and the
    // totals against the journal's own columns.
    void expectSumsEqualTheJournal()
    {
        // Builds one SUM(measure) per measure so the journal side has the same column layout as
        // itemSumColumns on the sums side.
        QStringList sums;
        for (const QString& m : itemSumMeasures())
            sums << u"SUM(%1)"_s.arg(m);
        const QString keys = itemSumKeys().join(u", "_s);
        // The journal side groups Q_Items_mov_satir by the sum keys and skips rows with no tarih
        // or no urun, the same rows the first total below counts.
        const Sums journal = read(u"SELECT "_s + keys + u", "_s + sums.join(u", "_s) +
                                  u" FROM Q_Items_mov_satir WHERE tarih IS NOT NULL AND urun "
                                  u"IS NOT NULL GROUP BY "_s +
                                  keys);
        const Sums daily =
            read(u"SELECT "_s + itemSumColumns() + u" FROM Q_Items_mov_gun WHERE satir <> 0"_s);
        ASSERT_FALSE(journal.empty());
        // Equal sizes plus every journal key being found in the sums means the two key sets are
        // the same.
        ASSERT_EQ(daily.size(), journal.size());
        for (const auto& [key, values] : journal) {
            const auto it = daily.find(key);
            ASSERT_NE(it, daily.end()) << qPrintable(key);
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR(it->second[i], values[i], 1e-6)
                    << qPrintable(key) << " " << qPrintable(itemSumMeasures()[qsizetype(i)]);
        }
        // Pairs of queries on the base journal and on the sums table. They check the totals
        // independently of Q_Items_mov_satir: the row count against SUM(satir), product sales
        // amount, product quantity, and non-product outflow other than waste against Tuketim.
        struct Total {
            const char* journal;
            const char* daily;
        };
        const Total totals[] = {
            {"SELECT COUNT(*) FROM Q_Items_mov WHERE tarih IS NOT NULL AND urun IS NOT NULL",
             "SELECT COALESCE(SUM(satir), 0) FROM Q_Items_mov_gun"},
            {"SELECT COALESCE(SUM(Tutar), 0) FROM Q_Items_mov WHERE urun = TRUE AND "
             "Islem = 'Satış'",
             "SELECT COALESCE(SUM(Tutar), 0) FROM Q_Items_mov_gun WHERE urun = TRUE AND "
             "Islem = 'Satış'"},
            {"SELECT COALESCE(SUM(Adet), 0) FROM Q_Items_mov WHERE urun = TRUE",
             "SELECT COALESCE(SUM(Adet), 0) FROM Q_Items_mov_gun WHERE urun = TRUE"},
            {"SELECT COALESCE(SUM(Cikan), 0) FROM Q_Items_mov WHERE urun = FALSE AND "
             "Islem <> 'Zayi'",
             "SELECT COALESCE(SUM(Tuketim), 0) FROM Q_Items_mov_gun WHERE urun = FALSE"},
        };
        // A failure prints the journal query, which names the total that differed.
        for (const Total& t : totals)
            EXPECT_NEAR(number(QString::fromUtf8(t.daily)), number(QString::fromUtf8(t.journal)),
                        1e-6)
                << t.journal;
    }

    // A product row written straight into the journal at a moment.
    void product(const QDateTime& at, const QVariant& grup, const QVariant& ack, double tutar)
    {
        // Every row is stock K1 with quantity 1 and a cost of a third of its amount, so an amount
        // of 300 costs 100. Group and ack may be NULL so tests can make NULL keys.
        insertRow(*m_db, u"Q_Items_mov"_s,
                  {{u"tarih"_s, at.date()},
                   {u"Saat"_s, at.time().toString(u"HH:mm:ss"_s)},
                   {u"Islem"_s, u"Satış"_s},
                   {u"StokKodu"_s, u"K1"_s},
                   {u"StokAdi"_s, u"Künefe"_s},
                   {u"Grup"_s, grup},
                   {u"department"_s, u"MUTFAK"_s},
                   {u"Adet"_s, 1.0},
                   {u"Cikan"_s, 1.0},
                   {u"Tutar"_s, tutar},
                   {u"Maliyet"_s, tutar / 3},
                   {u"Kdv"_s, 10.0},
                   {u"urun"_s, true},
                   {u"ack"_s, ack}});
    }
};

TEST_F(DailySumsTest, EveryWriterKeepsTheSumsEqualToTheJournal)
{
    // The sums are checked after the bulk history writer and again after the script's closes,
    // split parts and waste.
    history();
    expectSumsEqualTheJournal();
    closeThroughTheScript();
    expectSumsEqualTheJournal();

    // A group left empty and one unknown (NULL) are two groups, as in the journal.
    const QDateTime evening(kLastHistoryDay, QTime(21, 0));
    // An empty group and a NULL group must land in two different sums rows, as they are two groups
    // when the journal is grouped.
    product(evening, u""_s, QVariant(), 100);
    product(evening, QVariant(), u"Ali"_s, 200);
    product(evening, QVariant(), u"Ali"_s, 50);
    expectSumsEqualTheJournal();
    // The two NULL-group rows of 200 and 50 fall into the one K1 sums row with bosalan = 2, so it
    // must hold 250.
    EXPECT_DOUBLE_EQ(number(u"SELECT Tutar FROM Q_Items_mov_gun WHERE StokKodu = 'K1' AND "
                            "bosalan = 2"_s),
                     250);

    // Edits: a product moves to another group and day and loses its quantity; a column the
    // sums do not read; a check's rows and a whole day's go.
    const QVariant first = m_db->scalar(u"SELECT MIN(S_ID) FROM Q_Items_mov WHERE urun = TRUE"_s);
    // The first product row moves to another group and to a day a week earlier, and its quantity
    // becomes NULL. Its old sums row must shrink and a new one must appear.
    m_db->exec(u"UPDATE Q_Items_mov SET Grup = 'TATLILAR', Adet = NULL, tarih = :d "
               "WHERE S_ID = :id"_s,
               {{u"d"_s, kLastHistoryDay.addDays(-7)}, {u"id"_s, first}});
    // subeonay is not among the sum keys or measures, so this update must leave the sums equal.
    m_db->exec(u"UPDATE Q_Items_mov SET subeonay = TRUE WHERE urun = FALSE"_s);
    m_db->exec(u"UPDATE Q_Items_mov SET Cikan = Cikan * 2 WHERE Islem = 'Zayi'"_s);
    // Deleting every row of the highest check number removes rows from several sums rows at once.
    m_db->exec(u"DELETE FROM Q_Items_mov WHERE adsno = (SELECT MAX(adsno) FROM Q_Items_mov)"_s);
    expectSumsEqualTheJournal();
    m_db->exec(u"DELETE FROM Q_Items_mov WHERE tarih = :d"_s,
               {{u"d"_s, kLastHistoryDay.addDays(-1)}});
    expectSumsEqualTheJournal();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Q_Items_mov_gun WHERE tarih = :d AND satir <> 0"_s,
                     {{u"d"_s, kLastHistoryDay.addDays(-1)}}),
              0);

    // The upgrade's fill computes the same sums afresh.
    const Sums kept =
        read(u"SELECT "_s + itemSumColumns() + u" FROM Q_Items_mov_gun WHERE satir <> 0"_s);
    // fillItemSums recomputes the sums from the journal. The result must match, key for key, the
    // sums kept up to date by every earlier write.
    fillItemSums(*m_db);
    const Sums filled =
        read(u"SELECT "_s + itemSumColumns() + u" FROM Q_Items_mov_gun WHERE satir <> 0"_s);
    ASSERT_EQ(filled.size(), kept.size());
    for (const auto& [key, values] : kept) {
        ASSERT_TRUE(filled.count(key)) << qPrintable(key);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(filled.at(key)[i], values[i], 1e-6) << qPrintable(key);
    }
}

// The reports that read the sums give, over periods of several nights cut at odd moments,
// what the journal gives read row by row by the moment.
TEST_F(DailySumsTest, ReportsOverSeveralNightsEqualTheJournal)
{
    // Both kinds of writer run first, so the reports read rows from the history, the script and
    // the direct inserts.
    history();
    closeThroughTheScript();
    // At the edges: 02:00 and 05:59:30 still belong to the night before, 06:00 does not.
    const QDate d = kLastHistoryDay;
    // On day d, the rows at 02:00 and 05:59:30 belong to the night that began on d-1, and the row
    // at 06:00 does not. On d-1, the rows at 14:29:59 and 14:30 sit either side of the second
    // period's start.
    product(QDateTime(d, QTime(2, 0)), u"TATLILAR"_s, u"Ali"_s, 11);
    product(QDateTime(d, QTime(5, 59, 30)), u"TATLILAR"_s, u"Ali"_s, 13);
    product(QDateTime(d, QTime(6, 0)), u"TATLILAR"_s, u"Ali"_s, 17);
    product(QDateTime(d.addDays(-1), QTime(14, 29, 59)), QVariant(), QVariant(), 19);
    product(QDateTime(d.addDays(-1), QTime(14, 30)), QVariant(), QVariant(), 23);

    // Every journal query filters on the row moment zaman between the named bounds Bastar and
    // BitTar, taken from the period's bindings.
    const QString p = u" zaman BETWEEN :Bastar AND :BitTar "_s;
    // Shared head of the sales queries; each case appends its own ORDER BY to match the report's
    // row order.
    const QString sold = u"SELECT Grup, StokKodu, StokAdi, SUM(Adet) AS Adet, SUM(Maliyet) AS "
                         u"Maliyet, SUM(Tutar) AS Tutar FROM Q_ITEMS_MOVE_PRODUCT WHERE"_s +
                         p + u"AND Islem = 'Satış' GROUP BY Grup, StokKodu, StokAdi "_s;
    // The average is the amount over the quantity, and 0 when the quantity sums to 0 so there is
    // no division by zero.
    const QString hits =
        u"SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar, CASE WHEN "
        u"SUM(Adet) = 0 THEN 0 ELSE SUM(Tutar) / SUM(Adet) END AS \"Ortalama\" FROM "
        u"Q_ITEMS_MOVE_PRODUCT WHERE"_s +
        p + u"AND Islem = 'Satış' GROUP BY StokKodu, StokAdi, Grup "_s;
    // %1 is replaced by Zayi or Tuketim, and rows with zero in that column are dropped, giving the
    // waste and consumption reports from one query.
    const QString stock = u"SELECT department, StokKodu, StokAdi, SUM(%1) AS %1, SUM(Tutar) AS "
                          u"Tutar FROM Q_zayi_tuketim WHERE"_s +
                          p +
                          u"AND %1 <> 0 GROUP BY department, StokKodu, StokAdi "
                          u"ORDER BY department, StokAdi, StokKodu"_s;
    // Each case names a report id, the data set within it and a journal query with the same
    // columns and order. Rows are then compared position by position.
    struct Case {
        const char* report;
        const char* set;
        QString journal; // the same data set read from the journal's rows
    };
    const Case cases[] = {
        {"urungruprap", "ugrups", sold + u"ORDER BY Grup, StokAdi, StokKodu"_s},
        {"urungruprap2", "grptop2",
         u"SELECT Grup, SUM(Tutar) AS Tutar, SUM(Adet) AS Adet FROM Q_ITEMS_MOVE_PRODUCT "
         u"WHERE"_s +
             p + u"AND Islem = 'Satış' GROUP BY Grup ORDER BY Grup"_s},
        {"urunsatisrap", "usatis",
         u"SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, SUM(Maliyet) AS Maliyet, "
         u"SUM(Tutar) AS Tutar FROM Q_ITEMS_MOVE_PRODUCT WHERE"_s +
             p +
             u"AND Islem = 'Satış' GROUP BY StokKodu, StokAdi, Grup "
             u"ORDER BY Tutar DESC, StokKodu"_s},
        {"hitsatilan", "hitsatis", hits + u"ORDER BY Adet DESC, Tutar DESC, StokKodu"_s},
        {"kdvsizurunsatis", "kdvv",
         u"SELECT Grup, Urun, KDVORAN, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar, SUM(NETFIYAT) "
         u"AS NETFIYAT, SUM(KDVSI) AS KDVSI FROM Q_URUN_SAT_KDV WHERE"_s +
             p + u"GROUP BY Grup, Urun, KDVORAN ORDER BY Grup, Urun, KDVORAN"_s},
        {"yiyecek_icecek_grup", "yice",
         u"SELECT SUM(Tutar) AS Tutar, CATEGORY, GRUP, department FROM Q_yiyecek_icecek_grup "
         u"WHERE"_s +
             p + u"GROUP BY CATEGORY, GRUP, department ORDER BY CATEGORY, GRUP, department"_s},
        {"report5", "tarvof10",
         u"SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar, CASE WHEN "
         u"SUM(Adet) = 0 THEN 0 ELSE SUM(Tutar) / SUM(Adet) END AS \"Ortalama\" FROM "
         u"Q_cikan_urun_ort WHERE"_s +
             p + u"GROUP BY StokKodu, StokAdi, Grup ORDER BY Grup, StokAdi, StokKodu"_s},
        {"zayiraporu", "zayirapor", stock.arg(u"Zayi"_s)},
        {"tuketimrapor", "tuketrapor", stock.arg(u"Tuketim"_s)},
        {"kkarson", "karsons",
         u"SELECT ack, StokKodu, StokAdi, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar FROM "
         u"Q_ITEMS_MOVE_PRODUCT WHERE"_s +
             p +
             u"AND Islem = 'Satış' GROUP BY ack, StokKodu, StokAdi "
             u"ORDER BY ack, StokAdi, StokKodu"_s},
    };
    const auto at = [](const QDate& day, int h, int m) { return QDateTime(day, QTime(h, m)); };
    // The first period spans every night, the second starts exactly at 14:30 so the 14:29:59 row
    // falls out, and the third ends at 01:59 so the 02:00 row falls out.
    const ReportPeriod periods[] = {
        {at(d.addDays(-3), 7, 0), at(d.addDays(2), 5, 59)}, // every night, three inside
        {at(d.addDays(-1), 14, 30), at(d.addDays(1), 5, 59)},
        {at(d.addDays(-2), 7, 0), at(d, 1, 59)}, // 02:00 is the next one's
        {at(d, 5, 59), at(d, 5, 59)},            // the last minute alone
    };
    // The moment of reading is passed to readReport and lies after the last history day.
    const QDateTime now(d.addDays(1), QTime(19, 30));
    for (const ReportPeriod& period : periods) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.report) + " " + period.fromText().toStdString() + " - " +
                         period.toText().toStdString());
            const ostrima::ReportData data =
                readReport(*m_db, *findReport(QString::fromLatin1(c.report)), period, now);
            const ReportDataSet* set = data.find(QString::fromLatin1(c.set));
            ASSERT_NE(set, nullptr);
            // Only Bastar and BitTar are passed to the journal query, the only parameters it
            // names.
            const Params bounds = period.bindings();
            Params edges;
            for (const auto& b : bounds)
                if (b.first == u"Bastar"_s || b.first == u"BitTar"_s)
                    edges.push_back(b);
            Query q = m_db->exec(c.journal, edges);
            size_t row = 0;
            while (q.next()) {
                ASSERT_LT(row, set->rows.size());
                const QVariantList& got = set->rows[row];
                ASSERT_EQ(got.size(), q.record().count());
                for (int i = 0; i < got.size(); ++i) {
                    const QVariant want = q.value(i);
                    // When either side is a double, values compare within 1e-6. Otherwise they
                    // compare as plainValue's text, so a value of one type on one side can match
                    // text on the other.
                    if (want.typeId() == QMetaType::Double || got[i].typeId() == QMetaType::Double)
                        EXPECT_NEAR(got[i].toDouble(), want.toDouble(), 1e-6)
                            << "row " << row << " " << qPrintable(set->columns[i]);
                    else
                        EXPECT_EQ(plainValue(got[i]), plainValue(want))
                            << "row " << row << " " << qPrintable(set->columns[i]);
                }
                ++row;
            }
            EXPECT_EQ(row, set->rows.size());
        }
    }
    // The edge rows are where they belong: the night of d-1 holds 02:00 and 05:59:30 but not
    // 06:00.
    const ostrima::ReportData night = readReport(*m_db, *findReport(u"kkarson"_s),
                                                 ReportPeriod::businessNight(d.addDays(-1)), now);
    const ReportDataSet* karsons = night.find(u"karsons"_s);
    double kunefe = 0;
    for (const QVariantList& r : karsons->rows)
        if (plainValue(r[karsons->column(u"StokKodu"_s)]) == u"K1"_s)
            kunefe += r[karsons->column(u"Tutar"_s)].toDouble();
    EXPECT_DOUBLE_EQ(kunefe, 11 + 13 + 19 + 23);
}

} // namespace
