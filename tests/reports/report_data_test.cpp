// Day-end reports over the journals, on both backends: the business night's boundaries,
// every shipped report with its template, and CSV files alike on SQLite and PostgreSQL.
#include <set>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/row_writer.h"
#include "data/schema_upgrade.h"
#include "reports/report_document.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"
#include "reports/day_end_reports.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

namespace ostrima {
namespace {

using namespace Qt::StringLiterals;
using test::SiteDbTest;

// Tests the day-end reports against a fixed set of checks placed around one business night, on
// whichever backend the test database uses. For each entry of kMoments, SetUp writes a closed
// check, two item rows, a material row and a waste row, a cash ledger row, a return, a product
// waste, and for even checks a customer credit row, all at that moment's date and time. run reads
// a report by id for a period at a fixed current moment. keysOf reduces one column of a result set
// to a set of texts, so tests compare which checks a report took. The tests cover the night's
// boundaries, an upgrade from an older schema, the period screen's rules, the management-right
// prompt, and template and CSV output compared with stored fixture files.
const QDate kDay(2026, 3, 10);

// Closed checks around the business night of kDay (07:00 to 05:59 the next morning).
struct Moment {
    // The check number drives every value SetUp derives: amount, hall, payment kind, and whether
    // the check is free or the staff's.
    int check;
    // Days added to kDay for the row's date; 1 means the morning after.
    int dayOffset;
    const char* time;
    // Whether the business night of kDay must include this check.
    bool inNight;
};
// The night runs from kDay 07:00 to 05:59 the next morning. Check 1 at 06:59:59 on kDay is outside
// it, checks 2 to 5 are inside, and checks 6 and 7 on the next morning are outside.
const Moment kMoments[] = {
    {1, 0, "06:59:59", false}, // the night before
    {2, 0, "07:00:00", true},  // the opening
    {3, 1, "01:59:00", true},
    {4, 1, "02:00:00", true},  // after midnight: still the evening before
    {5, 1, "05:59:30", true},  // within the last minute of the period
    {6, 1, "06:00:00", false},
    {7, 1, "07:00:00", false}, // the next business night
};

class ReportData : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        Db& db = *m_db;
        // Two groups with categories, used as the item groups below and read by the group and
        // category reports.
        insertRow(db, u"Q_Grups"_s, {{u"Grup"_s, u"IZGARA"_s}, {u"CATEGORY"_s, u"YİYECEK"_s}});
        insertRow(db, u"Q_Grups"_s, {{u"Grup"_s, u"İÇECEK"_s}, {u"CATEGORY"_s, u"İÇECEK"_s}});
        const char* halls[] = {"SALON", "BAHÇE"};
        const char* kinds[] = {"NAKIT", "KREDİ KARTI", "IKRAM", "ODENMEZ"};
        for (const Moment& m : kMoments) {
            const QDate day = kDay.addDays(m.dayOffset);
            const QString time = QString::fromLatin1(m.time);
            // Derived per check: an amount of 100 × check + 0.25, so check 3 gives 300.25. The
            // hall is BAHÇE for odd checks and SALON for even ones. The kind follows check % 4: 1
            // is KREDİ KARTI, 2 is IKRAM, 3 is ODENMEZ and 0 is NAKIT.
            const double ads = m.check;
            const double amount = 100.0 * m.check + 0.25;
            const QString hall = QString::fromUtf8(halls[m.check % 2]);
            const QString kind = QString::fromUtf8(kinds[m.check % 4]);
            // Kinds IKRAM and ODENMEZ (check % 4 of 2 or 3) are free; only ODENMEZ is the staff's.
            const bool free = m.check % 4 >= 2;
            // The unpaid checks are the staff's, charged to a card.
            const bool staff = m.check % 4 == 3;
            // Only check 3 has a discount and only check 4 a service charge, so those columns are
            // non-zero on one check each.
            insertRow(db, u"Q_adisyon"_s,
                      {{u"adisyon"_s, ads}, {u"islem"_s, kind}, {u"tarih"_s, day},
                       {u"saat"_s, time}, {u"kasiyer"_s, u"Ayşe"_s}, {u"garson"_s, u"Ali"_s},
                       {u"tutar"_s, amount}, {u"ind"_s, m.check == 3 ? 10.0 : 0.0},
                       {u"servis"_s, m.check == 4 ? 5.0 : 0.0}, {u"hall_name"_s, hall},
                       {u"masa"_s, QString::number(m.check)}, {u"kuver"_s, 20.0},
                       {u"pax"_s, 2.0}});
            const QString code = u"U%1"_s.arg(m.check);
            // Each check gets two item rows splitting its amount 0.75 to IZGARA and 0.25 to
            // İÇECEK. Codes take the group's first letter, so check 3 gives U3I and U3İ. Free
            // checks book their items under the payment kind instead of Satış, and staff items go
            // to account P1.
            for (const auto& [grup, share] : {std::pair{u"IZGARA"_s, 0.75}, {u"İÇECEK"_s, 0.25}}) {
                insertRow(db, u"Q_Items_mov"_s,
                          {{u"tarih"_s, day}, {u"Saat"_s, time}, {u"Islem"_s,
                           free ? kind : u"Satış"_s},
                           {u"HESNO"_s, staff ? u"P1"_s : hall},
                           {u"HESADI"_s, staff ? u"Kemal"_s : u"Günlük Müsteri"_s},
                           {u"hesgrup"_s, staff ? u"Personel"_s : u"Kasa"_s}, {u"StokKodu"_s, QString(code + grup.left(1))},
                           {u"StokAdi"_s, QString(u"Ürün "_s + code + grup.left(1))}, {u"Grup"_s, grup},
                           {u"department"_s, u"DEPO"_s}, {u"Adet"_s, 1.5}, {u"Cikan"_s, 1.5},
                           {u"Fiyat"_s, amount * share}, {u"Tutar"_s, amount * share},
                           {u"Maliyet"_s, 10.0}, {u"Kdv"_s, 10.0}, {u"urun"_s, true},
                           {u"hall_name"_s, hall}, {u"adsno"_s, ads}, {u"ack"_s, u"Ali"_s}});
            }
            // A material row coded "M" plus the check code, e.g. MU3, booked as a sale with a
            // non-product flag, so it counts as consumption.
            insertRow(db, u"Q_Items_mov"_s,
                      {{u"tarih"_s, day}, {u"Saat"_s, time}, {u"Islem"_s, u"Satış"_s},
                       {u"StokKodu"_s, QString(u"M"_s + code)},
                       {u"StokAdi"_s, QString(u"Malzeme "_s + code)},
                       {u"department"_s, u"DEPO"_s}, {u"Adet"_s, 0.2}, {u"Cikan"_s, 0.2},
                       {u"Tutar"_s, 3.0}, {u"urun"_s, false}, {u"adsno"_s, ads}});
            // A waste row for the same material and check, read by the waste report.
            insertRow(db, u"Q_Items_mov"_s,
                      {{u"tarih"_s, day}, {u"Saat"_s, time}, {u"Islem"_s, u"Zayi"_s},
                       {u"StokKodu"_s, QString(u"M"_s + code)},
                       {u"StokAdi"_s, QString(u"Malzeme "_s + code)},
                       {u"department"_s, u"DEPO"_s}, {u"Adet"_s, 0.1}, {u"Cikan"_s, 0.1},
                       {u"Tutar"_s, 1.5}, {u"urun"_s, false}, {u"adsno"_s, ads}});
            // The cash ledger takes the check's amount as Alacak under its payment kind; its Detay
            // and ADEGIS name the check.
            insertRow(db, u"Q_kasa_detay"_s,
                      {{u"HESADI"_s, u"Ayşe"_s}, {u"Tarih"_s, day}, {u"Saat"_s, time},
                       {u"Detay"_s, u"%1.Adisyon"_s.arg(m.check)}, {u"Q_odemetipi"_s, kind},
                       {u"Borc"_s, 0.0}, {u"Alacak"_s, amount}, {u"AADI"_s, hall},
                       {u"ADEGIS"_s, ads}});
            insertRow(db, u"Q_bugs"_s,
                      {{u"GUN"_s, day}, {u"ZAMAN"_s, time}, {u"garson"_s, u"Kemal"_s},
                       {u"username"_s, u"Ayşe"_s}, {u"sebep"_s, u"Iade"_s},
                       {u"hall_name"_s, hall}, {u"masa"_s, QString::number(m.check)},
                       {u"adisyon"_s, ads}, {u"URUN_ADI"_s, u"Çay"_s}, {u"ADET"_s, 1.0},
                       {u"total"_s, 20.0}, {u"deta"_s, u"Önceki Tutar: 40"_s}});
            // A product waste coded Z plus the check number, read by the product waste report.
            insertRow(db, u"Q_Items_zayi"_s,
                      {{u"Saat"_s, time}, {u"Islem"_s, u"Zayi"_s}, {u"tarih"_s, day},
                       {u"StokKodu"_s, u"Z%1"_s.arg(m.check)}, {u"StokAdi"_s, u"Künefe"_s},
                       {u"Grup"_s, u"TATLI"_s}, {u"Adet"_s, 1.0}, {u"Fiyat"_s, 180.0},
                       {u"Tutar"_s, 180.0}, {u"urun"_s, true}, {u"waiter"_s, u"Ali"_s},
                       {u"Maliyet"_s, 60.0}});
            // Only even checks (2, 4, 6) get a customer credit row, so the credit report's
            // expected set is {2, 4} for the night.
            if (m.check % 2 == 0) {
                insertRow(db, u"Q_Customer_details"_s,
                          {{u"HESNO"_s, u"C1"_s}, {u"HESADI"_s, u"Deniz Yılmaz"_s},
                           {u"Tarih"_s, day}, {u"Saat"_s, time}, {u"ads"_s, ads},
                           {u"Detay"_s, u"KREDI"_s}, {u"Borc"_s, amount}, {u"Alacak"_s, 0.0},
                           {u"Salon"_s, hall}, {u"Garson"_s, u"Ali"_s}});
            }
        }
        // An open table, which "Açık Masalar" shows whatever the period.
        insertRow(db, u"Q_master_table"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, u"9"_s}, {u"waiter"_s, u"Ali"_s},
                   {u"total"_s, 250.0}, {u"subtotal"_s, 250.0}, {u"pax"_s, 2.0}});
    }

    // Every report is read at kDay+1 09:00, so the current moment is fixed and results do not
    // depend on the clock.
    ostrima::ReportData run(const QString& id, const ReportPeriod& period)
    {
        const ReportKind* kind = findReport(id);
        EXPECT_NE(kind, nullptr) << id.toStdString();
        return readReport(*m_db, *kind, period, QDateTime(kDay.addDays(1), QTime(9, 0)));
    }
};

// A missing set or column is reported as a failure and yields an empty set, so the comparison that
// follows also fails. Values are taken as plainValue's text.
std::set<QString> keysOf(const ostrima::ReportData& data, const QString& set,
                         const QString& column)
{
    const ReportDataSet* s = data.find(set);
    EXPECT_NE(s, nullptr);
    std::set<QString> keys;
    const int c = s ? s->column(column) : -1;
    EXPECT_GE(c, 0) << column.toStdString();
    for (const QVariantList& r : s ? s->rows : std::vector<QVariantList>{})
        keys.insert(plainValue(r.value(c)));
    return keys;
}

// A check closed after midnight belongs to the business night that began the evening
// before, and every report, whatever journal it reads, takes the same checks.
TEST_F(ReportData, BusinessNightTakesEveryRowOfItsPeriodAndNoOther)
{
    // Builds the expected sets from the moments' inNight flags, so the cases below follow any
    // change to kMoments.
    std::set<QString> checks, zayi, materials, credit;
    for (const Moment& m : kMoments) {
        if (m.inNight) {
            checks.insert(QString::number(m.check));
            zayi.insert(u"Z%1"_s.arg(m.check));
            materials.insert(u"MU%1"_s.arg(m.check));
            if (m.check % 2 == 0)
                credit.insert(QString::number(m.check));
        }
    }
    const ReportPeriod night = ReportPeriod::businessNight(kDay);
    struct Case {
        const char* report;
        const char* set;
        const char* column;
        const std::set<QString>* expected;
    };
    // Each case reads another journal (checks, ledger, returns, waste, materials, credit), so the
    // same night boundary is tested on all of them.
    const Case cases[] = {
        {"adisyontutar", "adsrap", "adisyon", &checks},
        {"kuver", "kuverr", "adisyon", &checks},
        {"odetip2", "odetiptops", "adisyon", &checks},
        {"iadeler", "iade", "adisyon", &checks},
        {"adisyondetay", "adetaysatir", "adsno", &checks},
        {"urunzayi", "urunzayi", "StokKodu", &zayi},
        {"tuketimrapor", "tuketrapor", "StokKodu", &materials},
        {"zayiraporu", "zayirapor", "StokKodu", &materials},
        {"carikredi", "kred", "ads", &credit},
    };
    for (const Case& c : cases) {
        const auto data = run(QString::fromLatin1(c.report), night);
        EXPECT_EQ(keysOf(data, QString::fromLatin1(c.set), QString::fromLatin1(c.column)),
                  *c.expected)
            << c.report;
    }
    // Items: the night's products of both groups, complimentary ones in their own report.
    std::set<QString> sold, given, unpaid;
    for (const Moment& m : kMoments) {
        if (!m.inNight)
            continue;
        for (const char* g : {"I", "İ"})
            (m.check % 4 == 2 ? given : m.check % 4 == 3 ? unpaid : sold)
                .insert(QString(u"U%1"_s.arg(m.check) + QString::fromUtf8(g)));
    }
    EXPECT_EQ(keysOf(run(u"urunsatisrap"_s, night), u"usatis"_s, u"StokKodu"_s), sold);
    EXPECT_EQ(keysOf(run(u"report5"_s, night), u"tarvof10"_s, u"StokKodu"_s), sold);
    EXPECT_EQ(keysOf(run(u"ikramrap"_s, night), u"odenmezrapor"_s, u"StokKodu"_s), given);
    EXPECT_EQ(keysOf(run(u"odenmezrap"_s, night), u"odenmezrapor"_s, u"StokKodu"_s), unpaid);
    // Check 3 is the only staff check in the night, so staff consumption lists only it.
    EXPECT_EQ(keysOf(run(u"personeltuketim"_s, night), u"perso"_s, u"adsno"_s),
              (std::set<QString>{u"3"_s}));

    // The sums agree with the journal read directly for the same moments.
    double expected = 0;
    for (const Moment& m : kMoments)
        expected += m.inNight ? 100.0 * m.check + 0.25 : 0;
    const auto pos = run(u"reportpos1"_s, night);
    const ReportDataSet* posi = pos.find(u"posi"_s);
    double sum = 0;
    for (const QVariantList& r : posi->rows)
        sum += r.value(posi->column(u"tutar"_s)).toDouble();
    EXPECT_DOUBLE_EQ(sum, expected);
    const auto cash = run(u"odemetipleri"_s, night);
    const ReportDataSet* odeme = cash.find(u"odeme"_s);
    sum = 0;
    for (const QVariantList& r : odeme->rows)
        sum += r.value(odeme->column(u"Alacak"_s)).toDouble();
    EXPECT_DOUBLE_EQ(sum, expected);
}

// A site from before the reports read the journals' dates: the upgrade brings the date
// indexes, the views with their rows' dates and, on a site with journals, the planner's
// statistics; the night's rows are found as before.
TEST_F(ReportData, UpgradeBringsTheDateFilterToAnOlderSite)
{
    // Puts the site back in an older shape: two date indexes are dropped, and Q_kasa_sorgu is
    // rebuilt with only a moment and five ledger columns.
    Db& db = *m_db;
    const bool sqlite = db.backend() == Backend::SQLite;
    const QString indexQuery = sqlite
        ? u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :n"_s
        : u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = :n"_s;
    const QStringList indexes = {u"IX_Q_Customer_details_Tarih"_s, u"IX_Q_Items_zayi_tarih"_s};
    for (const QString& ix : indexes)
        db.execScript(u"DROP INDEX \"%1\""_s.arg(ix));
    db.execScript(u"DROP VIEW \"Q_kasa_sorgu\""_s);
    db.execScript(u"CREATE VIEW \"Q_kasa_sorgu\" AS "_s +
                  db.translate(u"SELECT "_s + db.dialect().dateTimeOf(u"Tarih"_s, u"Saat"_s) +
                               u" AS zaman, HESADI, Q_odemetipi, Borc, Alacak "
                               u"FROM Q_kasa_detay"_s));
    // Removing the version rows from 10 up makes upgradeSchema run those steps again.
    db.exec(u"DELETE FROM Q_SCHEMA_VERSION WHERE version >= 10"_s);

    EXPECT_EQ(upgradeSchema(db), 9);
    for (const QString& ix : indexes)
        EXPECT_EQ(db.scalar(indexQuery, {{u"n"_s, ix}}).toInt(), 1) << ix.toStdString();
    // sqlite_stat1 holds the statistics SQLite's ANALYZE gathers, so rows for Q_Items_mov show the
    // upgrade collected them. No such check is made on PostgreSQL.
    if (sqlite)
        EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'Q_Items_mov'"_s)
                      .toInt(),
                  0);
    // The night's cash total must still equal the sum of its checks after the upgrade rebuilt the
    // view.
    const auto cash = run(u"odemetipleri"_s, ReportPeriod::businessNight(kDay));
    const ReportDataSet* odeme = cash.find(u"odeme"_s);
    double sum = 0;
    for (const QVariantList& r : odeme->rows)
        sum += r.value(odeme->column(u"Alacak"_s)).toDouble();
    double expected = 0;
    for (const Moment& m : kMoments)
        expected += m.inNight ? 100.0 * m.check + 0.25 : 0;
    EXPECT_DOUBLE_EQ(sum, expected);
}

// Money taken in a payment type that never paid out has no `Borc` on its rows: its balance
// is what it took, not empty.
TEST_F(ReportData, PaymentTypeWithoutPaymentsOutHasItsBalance)
{
    // The row sets no Borc, so the payment type has takings and no payments out.
    insertRow(*m_db, u"Q_kasa_detay"_s,
              {{u"HESADI"_s, u"Ayşe"_s}, {u"Tarih"_s, kDay}, {u"Saat"_s, u"20:00:00"_s},
               {u"Detay"_s, u"9.Adisyon"_s}, {u"Q_odemetipi"_s, u"EURO"_s},
               {u"Alacak"_s, 40.5}});
    const auto cash = run(u"odemetipleri"_s, ReportPeriod::businessNight(kDay));
    const ReportDataSet* odeme = cash.find(u"odeme"_s);
    ASSERT_NE(odeme, nullptr);
    bool found = false;
    for (const QVariantList& r : odeme->rows) {
        if (r.value(odeme->column(u"Q_odemetipi"_s)).toString() != u"EURO"_s)
            continue;
        found = true;
        // Borc must show 0 rather than empty, and the balance the 40.5 taken.
        EXPECT_EQ(plainValue(r.value(odeme->column(u"Borc"_s))), u"0"_s);
        EXPECT_EQ(plainValue(r.value(odeme->column(u"Bakiye"_s))), u"40.5"_s);
    }
    EXPECT_TRUE(found);
}

TEST_F(ReportData, PeriodOfTheScreen)
{
    // An end time of 00:00:00 means the whole end day, up to its last second.
    const ReportPeriod whole =
        ReportPeriod::checked(kDay.addDays(1), QTime(0, 0), kDay.addDays(1), QTime(0, 0));
    // Both times at 00:00 on kDay+1 widen the end to 23:59 of that day, so the checks on that date
    // (3 to 7) are taken whatever their time.
    EXPECT_EQ(whole.to, QDateTime(kDay.addDays(1), QTime(23, 59)));
    EXPECT_EQ(keysOf(run(u"adisyontutar"_s, whole), u"adsrap"_s, u"adisyon"_s),
              (std::set<QString>{u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
    // Two nights: a whole day lies inside, taken at any time of it, and the edges by moment.
    const ReportPeriod two =
        ReportPeriod::checked(kDay.addDays(-1), QTime(7, 0), kDay.addDays(1), QTime(5, 59));
    for (const auto& [report, set, column] :
         {std::tuple{u"adisyontutar"_s, u"adsrap"_s, u"adisyon"_s},
          std::tuple{u"iadeler"_s, u"iade"_s, u"adisyon"_s},
          std::tuple{u"adisyondetay"_s, u"adetaysatir"_s, u"adsno"_s}})
        EXPECT_EQ(keysOf(run(report, two), set, column),
                  (std::set<QString>{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}))
            << report.toStdString();

    struct Case {
        QDate from, to;
        const char* message;
    };
    // Each case must throw a UserError with this exact text; reaching ADD_FAILURE means no error
    // was raised.
    const Case cases[] = {
        {QDate(), kDay, "Lütfen Başlangıç Tarihini Boş Bırakmayınız"},
        {kDay, QDate(), "Lütfen Bitiş Tarihini Boş Bırakmayınız"},
        {kDay, kDay.addDays(-1), "Başlangıç Tarihi Bitiş Tarihinden Önce Olamaz"},
    };
    for (const Case& c : cases) {
        try {
            ReportPeriod::checked(c.from, QTime(7, 0), c.to, QTime(5, 59));
            ADD_FAILURE() << c.message;
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
    }
}

// "Günsonu Raporları" opens for a code with the management right only, on the screen and in
// the script alike (both ask through this one rule).
TEST_F(ReportData, DayEndReportsNeedTheManagementRight)
{
    // Kemal has the management right and Ayşe does not; their codes are the prompt answers in the
    // cases below.
    insertRow(*m_db, u"Q_userkontrol"_s,
              {{u"username"_s, u"Kemal"_s}, {u"pwd"_s, u"909090"_s}, {u"bolum"_s, u"Admin"_s},
               {u"yonetim"_s, true}});
    insertRow(*m_db, u"Q_userkontrol"_s,
              {{u"username"_s, u"Ayşe"_s}, {u"pwd"_s, u"1111"_s}, {u"bolum"_s, u"Kasiyer"_s},
               {u"yonetim"_s, false}});
    struct Case {
        const char* code;
        bool opens;
        const char* message; // empty: no refusal
    };
    // "0" cancels without a refusal, a known user without the right is refused by name, and an
    // unknown code is refused as a wrong password.
    const Case cases[] = {
        {"909090", true, ""},
        {"0", false, ""}, // cancelled
        {"1111", false, "Günsonu Raporları için Yonetim yetkiniz yok"},
        {"4321", false, "Kullanıcı Şifresi Hatalı"},
    };
    for (const Case& c : cases) {
        test::ScriptedInteraction ui;
        ui.promptResults.push_back(QString::fromLatin1(c.code));
        try {
            EXPECT_EQ(authoriseDayEndReports(*m_db, ui), c.opens) << c.code;
            // When no error is thrown, the case must expect no refusal message.
            EXPECT_STREQ(c.message, "") << c.code;
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << c.code;
        }
        // Each attempt prompts exactly once, in Settings mode.
        ASSERT_EQ(ui.promptedModes.size(), 1u);
        EXPECT_EQ(ui.promptedModes[0], int(PromptMode::Settings));
    }
    // Before the morning's opening the period is the night that began yesterday.
    EXPECT_EQ(currentBusinessNight(QDateTime(kDay, QTime(3, 0))).from,
              QDateTime(kDay.addDays(-1), QTime(7, 0)));
    EXPECT_EQ(currentBusinessNight(QDateTime(kDay, QTime(7, 0))).to,
              QDateTime(kDay.addDays(1), QTime(5, 59)));
}

// Every report the program ships reads its views on this backend and fills its template.
TEST_F(ReportData, EveryReportFillsItsTemplate)
{
    // Templates are loaded from an empty temporary site folder.
    QTemporaryDir site;
    for (const ReportKind& kind : dayEndReports()) {
        SCOPED_TRACE(kind.id.toStdString());
        // Errors are caught per report so one failing report is recorded and the loop goes on to
        // the rest.
        try {
            const auto data = run(kind.id, ReportPeriod::businessNight(kDay));
            const ReportTemplate tmpl = ReportTemplate::load(site.path(), kind.templateFile());
            const ReportDocument doc(fillReport(tmpl, data));
            EXPECT_GE(doc.pageCount(), 1);
            EXPECT_TRUE(doc.pageText(0).contains(kind.caption));
            bool rows = false;
            for (const ReportDataSet& s : data.sets)
                rows = rows || !s.rows.empty();
            // At least one set must have rows, so every report's template is filled with real data
            // rather than only tested empty.
            EXPECT_TRUE(rows) << "the fixture gives this report no rows";
        } catch (const Error& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

// What every report shows is the same text on SQLite and PostgreSQL: amounts with their
// decimals whatever type the backend gives a sum of whole amounts, NULLs empty.
TEST_F(ReportData, EveryReportShowsTheSameOnEveryBackend)
{
    // The filled HTML is compared as plain text with one shown.txt per report. One fixture for
    // both backends means both must give the same text.
    const QDir expected(QStringLiteral(OSTRIMA_TEST_FIXTURES "/reports"));
    QTemporaryDir site;
    for (const ReportKind& kind : dayEndReports()) {
        SCOPED_TRACE(kind.id.toStdString());
        const auto data = run(kind.id, ReportPeriod::businessNight(kDay));
        const FilledReport filled =
            fillReport(ReportTemplate::load(site.path(), kind.templateFile()), data);
        QTextDocument doc;
        doc.setHtml(filled.body);
        const QByteArray got = doc.toPlainText().toUtf8();
        QFile want(expected.filePath(kind.id + u"/shown.txt"_s));
        // When the fixture is missing and OSTRIMA_WRITE_FIXTURES is set, the current output is
        // written as the fixture and the comparison is skipped for that report.
        if (!want.exists() && qEnvironmentVariableIsSet("OSTRIMA_WRITE_FIXTURES")) {
            QDir().mkpath(QFileInfo(want).path());
            ASSERT_TRUE(want.open(QIODevice::WriteOnly));
            want.write(got);
            continue;
        }
        ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << want.fileName().toStdString();
        EXPECT_EQ(got.toStdString(), want.readAll().toStdString());
    }
}

// The CSV files of a report are the same bytes on SQLite and PostgreSQL.
TEST_F(ReportData, CsvIsTheSameOnEveryBackend)
{
    const QDir expected(QStringLiteral(OSTRIMA_TEST_FIXTURES "/reports"));
    QTemporaryDir out;
    for (const char* id : {"reportpos1", "urungruprap2", "odetip2", "kdvsizurunsatis",
                           "kasarapor", "iadeler", "bonraporu", "carikredi", "zayiraporu",
                           "odemetipleri", "hitsatilan2"}) {
        const auto data = run(QString::fromLatin1(id), ReportPeriod::businessNight(kDay));
        const QString dir = out.filePath(QString::fromLatin1(id));
        // writeReportCsv returns the paths of the files it wrote. Each file is compared with the
        // fixture of the same name under the report's id, with the same write-when-missing rule as
        // above.
        for (const QString& file : writeReportCsv(data, dir)) {
            QFile got(file);
            ASSERT_TRUE(got.open(QIODevice::ReadOnly));
            const QString name = QString::fromLatin1(id) + u'/' + QFileInfo(file).fileName();
            QFile want(expected.filePath(name));
            if (!want.exists() && qEnvironmentVariableIsSet("OSTRIMA_WRITE_FIXTURES")) {
                QDir().mkpath(QFileInfo(want).path());
                ASSERT_TRUE(want.open(QIODevice::WriteOnly));
                want.write(got.readAll());
                continue;
            }
            ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(QString::fromUtf8(got.readAll()).toStdString(),
                      QString::fromUtf8(want.readAll()).toStdString())
                << name.toStdString();
        }
    }
}

} // namespace
} // namespace ostrima
