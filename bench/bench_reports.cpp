// Day-end reports: reading each report's data sets over one business night and over ten
// busy days of closed checks (300 a day, four items each, paid in cash or by card). Time per
// report and statements per report, on both backends. The template fill and the page layout
// are not measured here (they need fonts); they are the same work on both backends.
//
// Over a real history: OSTRIMA_BENCH_SITES names site directories (comma-separated), e.g.
// ones filled by `ostrimactl demo --history 365`, and every report is read over the last
// month (30 business nights) and the last year (365) of each, up to the business night of
// OSTRIMA_BENCH_LAST_NIGHT (yyyy-MM-dd; yesterday by default). Filter with
// --benchmark_filter=BM_siteReport.
#include <map>
#include <memory>

#include <QFileInfo>

#include "bench_support.h"
#include "core/errors.h"
#include "data/row_writer.h"
#include "data/site_database.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kDays = 10;
constexpr int kChecksPerDay = 300;
const QDate kFirstDay(2026, 11, 1);

void fillHistory(Db& db)
{
    Transaction tx(db);
    const QStringList halls = {u"SALON"_s, u"BAHÇE"_s, u"TERAS"_s};
    const QStringList kinds = {u"NAKIT"_s, u"KREDİ KARTI"_s, u"NAKIT"_s, u"YEMEK KARTI A"_s};
    const QStringList groups = {u"IZGARALAR"_s, u"ÇORBALAR"_s, u"İÇECEKLER"_s, u"TATLILAR"_s};
    int check = 0;
    for (int d = 0; d < kDays; ++d) {
        for (int c = 0; c < kChecksPerDay; ++c) {
            ++check;
            // From 11:00 to 03:00 the next morning.
            const int minute = 11 * 60 + c * (16 * 60) / kChecksPerDay;
            const QDate day = kFirstDay.addDays(d + minute / (24 * 60));
            const QString time = QTime(0, 0).addSecs((minute % (24 * 60)) * 60).toString(u"HH:mm:ss"_s);
            const QString hall = halls[check % halls.size()];
            const QString kind = kinds[check % kinds.size()];
            double amount = 0;
            for (int i = 0; i < 4; ++i) {
                const double price = 40.0 + 35.0 * ((check + i) % 9);
                amount += price;
                insertRow(db, u"Q_Items_mov"_s,
                          {{u"tarih"_s, day}, {u"Saat"_s, time}, {u"Islem"_s, u"Satış"_s},
                           {u"HESNO"_s, hall}, {u"HESADI"_s, u"Günlük Müsteri"_s},
                           {u"hesgrup"_s, u"Kasa"_s},
                           {u"StokKodu"_s, u"P%1"_s.arg((check + i) % 40)},
                           {u"StokAdi"_s, u"Ürün %1"_s.arg((check + i) % 40)},
                           {u"Grup"_s, groups[i]}, {u"department"_s, u"DEPO"_s},
                           {u"Adet"_s, 1.0}, {u"Cikan"_s, 1.0}, {u"Fiyat"_s, price},
                           {u"Tutar"_s, price}, {u"Maliyet"_s, price / 3}, {u"Kdv"_s, 10.0},
                           {u"urun"_s, true}, {u"hall_name"_s, hall},
                           {u"adsno"_s, double(check)}, {u"ack"_s, u"Ali"_s}});
            }
            insertRow(db, u"Q_adisyon"_s,
                      {{u"adisyon"_s, double(check)}, {u"islem"_s, kind}, {u"tarih"_s, day},
                       {u"saat"_s, time}, {u"kasiyer"_s, u"Ayşe"_s}, {u"garson"_s, u"Ali"_s},
                       {u"tutar"_s, amount}, {u"ind"_s, 0.0}, {u"servis"_s, 0.0},
                       {u"hall_name"_s, hall}, {u"masa"_s, QString::number(check % 24 + 1)},
                       {u"kuver"_s, 0.0}, {u"pax"_s, 2.0}});
            insertRow(db, u"Q_kasa_detay"_s,
                      {{u"HESADI"_s, u"Ayşe"_s}, {u"Tarih"_s, day}, {u"Saat"_s, time},
                       {u"Detay"_s, u"%1.Adisyon"_s.arg(check)}, {u"Q_odemetipi"_s, kind},
                       {u"Borc"_s, 0.0}, {u"Alacak"_s, amount}, {u"AADI"_s, hall},
                       {u"ADEGIS"_s, double(check)}});
        }
    }
    tx.commit();
    if (db.backend() == Backend::PostgreSQL)
        db.execScript(u"ANALYZE"_s);
}

// One filled database per backend for the whole run.
Db* historyFor(benchmark::State& state, Backend backend)
{
    static std::unique_ptr<BenchDatabase> sites[2];
    auto& site = sites[backend == Backend::SQLite ? 0 : 1];
    if (!site) {
        site = std::make_unique<BenchDatabase>(backend);
        if (site->ready())
            fillHistory(*site->db());
    }
    return site->readyFor(state);
}

// Reads the report's data sets once per iteration; statements and rows per report.
void measureReport(benchmark::State& state, Db& db, const ReportKind& kind,
                   const ReportPeriod& period, const QDateTime& now)
{
    db.resetStatementCount();
    qint64 rows = 0;
    for (auto _ : state) {
        const ReportData data = readReport(db, kind, period, now);
        for (const ReportDataSet& s : data.sets)
            rows += qint64(s.rows.size());
    }
    reportStatements(state, db.statementCount());
    state.counters["rows"] =
        benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_report(benchmark::State& state, Backend backend, const ReportKind* kind, int days)
{
    Db* db = historyFor(state, backend);
    if (!db)
        return;
    ReportPeriod period = ReportPeriod::businessNight(kFirstDay.addDays(kDays / 2));
    if (days > 1) {
        period = ReportPeriod::businessNight(kFirstDay);
        period.to = period.from.addDays(days).addSecs(-60);
    }
    const QDateTime now(kFirstDay.addDays(kDays + 1), QTime(9, 0));
    measureReport(state, *db, *kind, period, now);
}

// A site's database, opened once for the whole run and left open at its end (the SQL
// drivers are gone by the time static objects are destroyed).
Db* siteFor(const QString& dir)
{
    static auto* open = new std::map<QString, std::unique_ptr<Db>>;
    auto& db = (*open)[dir];
    if (!db)
        db = openSiteDatabase(dir);
    return db.get();
}

void BM_siteReport(benchmark::State& state, QString dir, const ReportKind* kind, int nights)
{
    Db* db = nullptr;
    try {
        db = siteFor(dir);
    } catch (const Error& e) {
        state.SkipWithError(e.text().toStdString().c_str());
        return;
    }
    const QString last = qEnvironmentVariable("OSTRIMA_BENCH_LAST_NIGHT");
    const QDate lastNight = last.isEmpty() ? QDate::currentDate().addDays(-1)
                                           : QDate::fromString(last, u"yyyy-MM-dd"_s);
    ReportPeriod period = ReportPeriod::businessNight(lastNight);
    period.from = period.from.addDays(1 - nights);
    const QDateTime now(lastNight.addDays(1), QTime(9, 0));
    measureReport(state, *db, *kind, period, now);
}

const bool registered = [] {
    const QStringList sites =
        qEnvironmentVariable("OSTRIMA_BENCH_SITES").split(u',', Qt::SkipEmptyParts);
    for (const QString& dir : sites) {
        const std::string site = QFileInfo(dir).fileName().toStdString();
        for (const ReportKind& k : dayEndReports()) {
            for (const auto& [nights, span] : {std::pair{30, "month"}, std::pair{365, "year"}}) {
                const std::string label =
                    "BM_siteReport/" + site + "/" + k.id.toStdString() + "/" + span;
                benchmark::RegisterBenchmark(label.c_str(), BM_siteReport, dir, &k, nights)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const ReportKind& k : dayEndReports()) {
        for (const auto& [backend, name] : {std::pair{Backend::SQLite, "SQLite"},
                                            std::pair{Backend::PostgreSQL, "PostgreSQL"}}) {
            for (int days : {1, kDays}) {
                const std::string label = "BM_report/" + k.id.toStdString() + "/" +
                                          std::to_string(days) + "d/" + name;
                benchmark::RegisterBenchmark(label.c_str(), BM_report, backend, &k, days)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

} // namespace
