// The engine without a database: templates, grouping and sums, master/detail, pages.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "reports/report_document.h"
#include "reports/report_engine.h"

namespace ostrima {
namespace {

using namespace Qt::StringLiterals;

// Four rows in two groups, interleaved so the engine has to gather each group itself. The "ads"
// values are check numbers: the master/detail test links on them, so rows 101 and 101 belong to
// one check and 103 has no master row there.
ReportDataSet sales()
{
    // Rows of two groups, scattered: the engine gathers each group whole.
    ReportDataSet s{u"s"_s, {u"Grup"_s, u"Urun"_s, u"Adet"_s, u"Tutar"_s, u"ads"_s}, {}};
    s.rows.push_back({u"İÇECEK"_s, u"Çay"_s, 3.0, 60.0, 101.0});
    s.rows.push_back({u"YEMEK"_s, u"Kebap"_s, 2.0, 760.0, 101.0});
    s.rows.push_back({u"İÇECEK"_s, u"Ayran"_s, 1.5, 60.5, 102.0});
    s.rows.push_back({u"YEMEK"_s, u"Künefe"_s, 1.0, 1180.0, 103.0});
    return s;
}

// Every test uses the same title, the business night of 10.03.2026 and print time. The title comes
// back in error messages, and the night comes back as the period bounds in the page header,
// 10.03.2026 07:00:00 to 11.03.2026 05:59:00.
ReportData dataWith(std::vector<ReportDataSet> sets)
{
    ReportData d;
    d.title = u"Deneme Raporu"_s;
    d.period = ReportPeriod::businessNight(QDate(2026, 3, 10));
    d.printed = QDateTime(QDate(2026, 3, 11), QTime(9, 30));
    d.sets = std::move(sets);
    return d;
}

// The template is parsed under the name deneme.mustache, which the expected error texts quote. The
// filled body is trimmed so the newlines around section markers do not enter the comparisons.
QString fill(const QString& templ, const ReportData& data)
{
    return fillReport(ReportTemplate::parse(templ, u"deneme.mustache"_s), data).body.trimmed();
}

TEST(ReportEngine, GroupsSumsAndSharesComeFromTheEngine)
{
    const QString templ = uR"(=== ayar ===
grupla s: Grup
topla s: Adet, Tutar
miktar s: Adet
yuzde s: Tutar
=== govde ===
{{#s}}{{#gruplar}}[{{grup}} {{adet}}: {{#satirlar}}{{Urun}} {{Adet}} {{Tutar}} {{Tutar_yuzde}}%; {{/satirlar}}= {{toplam.Adet}} {{toplam.Tutar}}]{{/gruplar}} | {{toplam.Adet}} {{toplam.Tutar}} {{adet}}{{/s}})"_s;
    // Shares are taken against the whole set's Tutar total, not the group's. That total is 60 +
    // 760 + 60.5 + 1180 = 2060.5, so Çay is 60 / 2060.5 = 2,91 % and Künefe is 1180 / 2060.5 =
    // 57,27 %. {{adet}} counts rows: 2 per group and 4 for the set. The miktar column Adet drops
    // trailing decimals (3, 1,5), while Tutar always shows two.
    EXPECT_EQ(fill(templ, dataWith({sales()})),
              u"[İÇECEK 2: Çay 3 60,00 2,91%; Ayran 1,5 60,50 2,94%; = 4,5 120,50]"
              "[YEMEK 2: Kebap 2 760,00 36,88%; Künefe 1 1.180,00 57,27%; = 3 1.940,00]"
              " | 7,5 2.060,50 4"_s);
}

// SQLite gives a sum of whole amounts as an integer, PostgreSQL as a floating number: a
// report shows both alike, and a column never mixes "12" and "12,50".
TEST(ReportEngine, AColumnShowsAlikeWhateverTypeTheBackendGives)
{
    // Each column gets its format from the template settings or from the whole column, never from
    // a single value. adet (miktar) shows no decimals but keeps thousands separators. Borc and
    // servis show as money. ads (duz) prints bare. ikram, left unlisted, still shows two decimals
    // on every row because one of its values is fractional. pax stays whole.
    const QString templ = uR"(=== ayar ===
topla s: adet, Borc
miktar s: adet
para s: servis
duz s: ads
=== govde ===
{{#s}}{{#satirlar}}{{tip}} {{adet}} {{Borc}} {{servis}} {{ikram}} {{ads}} {{pax}}; {{/satirlar}}= {{toplam.adet}} {{toplam.Borc}}{{/s}})"_s;
    const QStringList columns{u"tip"_s, u"adet"_s, u"Borc"_s, u"servis"_s, u"ikram"_s,
                              u"ads"_s, u"pax"_s};
    // As SQLite gives them: whole values as integers, a column mixing both.
    ReportDataSet sqlite{u"s"_s, columns, {}};
    sqlite.rows.push_back({u"NAKIT"_s, 3, 0, 12, 5, 1001, 2});
    sqlite.rows.push_back({u"KART"_s, 1234, 1500, 0, 7.5, 1002, 4});
    // As PostgreSQL gives them: sums and amounts as floating numbers, counts as integers.
    ReportDataSet postgres{u"s"_s, columns, {}};
    postgres.rows.push_back({u"NAKIT"_s, 3.0, 0.0, 12.0, 5.0, 1001.0, 2});
    postgres.rows.push_back({u"KART"_s, 1234.0, 1500.0, 0.0, 7.5, 1002.0, 4});
    // A NULL: SQLite gives no type, PostgreSQL the column's.
    sqlite.rows.push_back({u"CARI"_s, 1, 0, QVariant(), 0, 1003, 1});
    postgres.rows.push_back(
        {u"CARI"_s, 1, 0.0, QVariant(QMetaType(QMetaType::Double)), 0.0, 1003.0, 1});
    // The double space on the CARI row is the NULL servis, which prints as nothing rather than
    // 0,00. Either backend's NULL form must give that.
    const QString expected = u"NAKIT 3 0,00 12,00 5,00 1001 2; KART 1.234 1.500,00 0,00 7,50 1002 4; "
                             "CARI 1 0,00  0,00 1003 1; = 1.238 1.500,00"_s;
    // Both calls compare against the same string. That equality is the whole point: integer and
    // floating values of one column must render identically.
    EXPECT_EQ(fill(templ, dataWith({sqlite})), expected);
    EXPECT_EQ(fill(templ, dataWith({postgres})), expected);
}

TEST(ReportEngine, MasterRowsCarryTheirDetailRows)
{
    // The master set "a" must come first and the detail set "s" must also be passed. The detay
    // setting names s as the detail of a.
    ReportDataSet checks{u"a"_s, {u"adisyon"_s, u"tutar"_s}, {}};
    checks.rows.push_back({101.0, 820.0});
    checks.rows.push_back({102.0, 60.5});
    checks.rows.push_back({104.0, 0.0}); // a check without lines keeps an empty list
    // "detay a: s adisyon=ads" hangs under each master row those s rows whose ads equals its
    // adisyon. Check 101 therefore gets Çay and Kebap, and 102 gets Ayran. Check 104 matches none
    // and renders an empty list. Künefe (103) has no master and does not appear.
    const QString templ = uR"(=== ayar ===
detay a: s adisyon=ads
duz a: adisyon
=== govde ===
{{#a}}{{#satirlar}}{{adisyon}}({{#s}}{{Urun}},{{/s}}) {{/satirlar}}{{/a}})"_s;
    EXPECT_EQ(fill(templ, dataWith({checks, sales()})), u"101(Çay,Kebap,) 102(Ayran,) 104()"_s);
}

TEST(ReportEngine, EmptySetSaysSoAndSumsToZero)
{
    ReportDataSet s = sales();
    s.rows.clear();
    // With no rows, the bos section renders and the total is 0,00 rather than empty. This holds
    // even though grouping is set on the empty set.
    const QString templ = uR"(=== ayar ===
grupla s: Grup
topla s: Tutar
=== govde ===
{{#s}}{{#bos}}Kayıt yok{{/bos}} {{toplam.Tutar}}{{/s}})"_s;
    EXPECT_EQ(fill(templ, dataWith({s})), u"Kayıt yok 0,00"_s);
}

TEST(ReportEngine, PagesRepeatHeaderAndFooterWithTheirNumbers)
{
    ReportDataSet s{u"s"_s, {u"Grup"_s, u"Urun"_s, u"Tutar"_s}, {}};
    // Adds 240 rows as four groups of 60 (i / 60). That is enough that the assertion below of more
    // than two pages holds, so the header and footer must repeat.
    for (int i = 0; i < 240; ++i)
        s.rows.push_back({u"G%1"_s.arg(i / 60), u"Ürün %1"_s.arg(i), double(i)});
    const QString templ = uR"(=== ayar ===
grupla s: Grup
topla s: Tutar
=== ust ===
<p>{{baslik}} {{xxx.tarvotar1}} - {{xxx.tarvotar2}}</p>
=== govde ===
<table>{{#s}}{{#gruplar}}<tr><td>{{grup}}</td></tr>{{#satirlar}}<tr><td>{{Urun}}</td><td>{{Tutar}}</td></tr>{{/satirlar}}<tr><td>Ara {{toplam.Tutar}}</td></tr>{{/gruplar}}<tr><td>Genel Toplam {{toplam.Tutar}}</td></tr>{{/s}}</table>
=== alt ===
<p>Sayfa {{sayfa}} / {{sayfalar}}</p>
)"_s;
    const ReportDocument doc(
        fillReport(ReportTemplate::parse(templ, u"deneme.mustache"_s), dataWith({s})));
    // pageCount comes from the document's own layout. The loop below checks that every page
    // carries the header and its own "Sayfa n / total" footer.
    const int pages = doc.pageCount();
    ASSERT_GT(pages, 2);
    for (int p = 0; p < pages; ++p) {
        const QString text = doc.pageText(p);
        EXPECT_TRUE(text.contains(u"Deneme Raporu 10.03.2026 07:00:00 - 11.03.2026 05:59:00"_s))
            << text.toStdString();
        EXPECT_TRUE(text.contains(u"Sayfa %1 / %2"_s.arg(p + 1).arg(pages)));
    }
    // Every row is on exactly one page, and the grand total on the last.
    int rowsSeen = 0;
    // Product rows are recognised by their "Ürün " prefix. Group heads ("G0"…) and subtotals ("Ara
    // …") are not counted, so 240 means no row was lost or repeated across page breaks.
    for (int p = 0; p < pages; ++p) {
        for (const QString& line : doc.pageText(p).split(u'\n'))
            rowsSeen += line.startsWith(u"Ürün "_s) ? 1 : 0;
    }
    EXPECT_EQ(rowsSeen, 240);
    // The grand total is 0 + 1 + … + 239 = 239 · 240 / 2 = 28680, printed with Turkish separators.
    EXPECT_TRUE(doc.pageText(pages - 1).contains(u"Genel Toplam 28.680,00"_s));

    // The PDF has the same number of pages.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"r.pdf"_s);
    doc.writePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" also matches inside "/Type /Pages", so the page-tree entries are subtracted to
    // count the page objects alone.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), qsizetype(pages));
}

// A group's head never stands alone at the foot of a page: it goes over with its first row,
// in one table or a table per group. The same pages without the head's mark do part a head
// from its rows somewhere, so the fixture reaches the fault.
TEST(ReportEngine, GroupHeadStaysWithItsFirstRow)
{
    // %1 is the class of the head row. "grup" marks it as a group head that must move with its
    // first row, and the control run fills in "satir" instead.
    const QString oneTable = uR"(<table width="100%">{{#s}}{{#gruplar}}<tr class="%1"><td>Grup {{grup}}</td><td></td></tr>{{#satirlar}}<tr><td>{{Urun}}</td><td>{{Tutar}}</td></tr>{{/satirlar}}<tr><td>Ara {{toplam.Tutar}}</td><td></td></tr>{{/gruplar}}{{/s}}</table>)"_s;
    const QString tablePerGroup = uR"({{#s}}{{#gruplar}}<table width="100%"><tr class="%1"><td>Grup {{grup}}</td><td></td></tr>{{#satirlar}}<tr><td>{{Urun}}</td><td>{{Tutar}}</td></tr>{{/satirlar}}<tr><td>Ara {{toplam.Tutar}}</td><td></td></tr></table>{{/gruplar}}{{/s}})"_s;
    // Heads left alone at a page's foot, and product rows seen.
    const auto layOut = [](const QString& body, int groupSize, const char* rowClass) {
        ReportDataSet s{u"s"_s, {u"Grup"_s, u"Urun"_s, u"Tutar"_s}, {}};
        // 60 groups, zero-padded G00…G59, of groupSize + g % 3 rows each. The varying group
        // lengths make the heads land at many different positions relative to page breaks.
        for (int g = 0; g < 60; ++g) {
            for (int i = 0; i < groupSize + g % 3; ++i)
                s.rows.push_back({u"G%1"_s.arg(g, 2, 10, QChar(u'0')),
                                  u"Ürün %1-%2"_s.arg(g).arg(i), double(i)});
        }
        const QString templ = u"=== ayar ===\ngrupla s: Grup\ntopla s: Tutar\n=== govde ===\n"_s +
                              body.arg(QString::fromLatin1(rowClass));
        const ReportDocument doc(
            fillReport(ReportTemplate::parse(templ, u"deneme.mustache"_s), dataWith({s})));
        std::pair<int, int> out{0, 0};
        for (int p = 0; p < doc.pageCount(); ++p) {
            QString last;
            for (const QString& line : doc.pageText(p).split(u'\n')) {
                if (line.startsWith(u"Grup "_s) || line.startsWith(u"Ürün "_s) ||
                    line.startsWith(u"Ara "_s))
                    last = line;
                out.second += line.startsWith(u"Ürün "_s) ? 1 : 0;
            }
            out.first += last.startsWith(u"Grup "_s) ? 1 : 0;
        }
        EXPECT_EQ(size_t(out.second), s.rows.size()) << "every row once";
        return out.first;
    };
    for (const auto& [name, body] : {std::pair{"one table", oneTable},
                                     std::pair{"a table per group", tablePerGroup}}) {
        SCOPED_TRACE(name);
        int partedWithoutMark = 0;
        // Group sizes 1 to 4 together must produce at least one stranded head without the mark.
        // Otherwise the zero with the mark would prove nothing.
        for (int groupSize : {1, 2, 3, 4}) {
            SCOPED_TRACE(groupSize);
            EXPECT_EQ(layOut(body, groupSize, "grup"), 0);
            partedWithoutMark += layOut(body, groupSize, "satir");
        }
        EXPECT_GT(partedWithoutMark, 0) << "the fixture never puts a head at a page's foot";
    }
}

TEST(ReportEngine, MissingTemplateOrDataSetIsNamed)
{
    QTemporaryDir site;
    try {
        // The empty site directory has no reports folder and there is no shipped file of this
        // name, so load throws. The message gives the site path it looked for.
        ReportTemplate::load(site.path(), u"olmayan.mustache"_s);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), u"Rapor şablonu bulunamadı: "_s +
                                QDir(site.path()).filePath(u"reports/olmayan.mustache"_s));
    }

    struct Case {
        const char* settings;
        const char* message;
    };
    const Case cases[] = {
        {"veri: s, kasa", "Rapor şablonu deneme.mustache \"kasa\" veri kümesini kullanıyor; "
                          "\"Deneme Raporu\" raporu bu veri kümesini vermiyor"},
        {"topla kasa: Tutar", "Rapor şablonu deneme.mustache \"kasa\" veri kümesini kullanıyor; "
                              "\"Deneme Raporu\" raporu bu veri kümesini vermiyor"},
        {"grupla s: Salon", "Rapor şablonu deneme.mustache: \"s\" veri kümesinde \"Salon\" "
                            "sütunu yok"},
        {"grafik g: bar s Grup Fiyat", "Rapor şablonu deneme.mustache: \"s\" veri kümesinde "
                                       "\"Fiyat\" sütunu yok"},
        {"toplayalim s: Tutar", "Rapor şablonu deneme.mustache, satır 2: bilinmeyen ayar "
                                "\"toplayalim\""},
    };
    for (const Case& c : cases) {
        const QString templ =
            u"=== ayar ===\n"_s + QString::fromUtf8(c.settings) + u"\n=== govde ===\nx\n"_s;
        // Either parsing or filling may throw. The test requires only a UserError whose text
        // matches exactly.
        try {
            fillReport(ReportTemplate::parse(templ, u"deneme.mustache"_s), dataWith({sales()}));
            ADD_FAILURE() << c.settings << ": no error";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << c.settings;
        }
    }
}

TEST(ReportEngine, SiteTemplateReplacesTheShippedOne)
{
    QTemporaryDir site;
    QDir(site.path()).mkpath(u"reports"_s);
    // A file under reports/ in the site directory takes precedence over the template of the same
    // name that ships with the program.
    QFile f(QDir(site.path()).filePath(u"reports/kuver.mustache"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("=== govde ===\nsitenin kendi\n");
    f.close();
    EXPECT_EQ(ReportTemplate::load(site.path(), u"kuver.mustache"_s).body.trimmed(), u"sitenin kendi"_s);
    QTemporaryDir other;
    // A different, empty site directory falls back to the shipped kuver.mustache, recognised by
    // its "kuverr" content.
    EXPECT_TRUE(ReportTemplate::load(other.path(), u"kuver.mustache"_s)
                    .body.contains(u"kuverr"_s));
}

} // namespace
} // namespace ostrima
