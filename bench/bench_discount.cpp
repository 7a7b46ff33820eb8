// A discount, a service charge, a cover and a price change on an open check of 30 lines, each
// one transaction (the header held, the value written, the audit row, the discount mark and
// the recalculation), next to one single-row insert-and-commit on the same backend. The
// statements do not grow with the lines: the recalculation sums them in one statement.
#include "bench_support.h"
#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "settlement/check_adjustments.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

// Keys shared by the settings, header and line rows and by the session below.
const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;

// Writes, in one transaction, the hall's settings with kuverfiyat 7.5 and fiyat_degisim on, a
// header, and `lines` lines of 10 each; for 30 lines the header's total and subtotal are 10 × 30 =
// 300.
void openCheck(Db& db, int lines)
{
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s,
              {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}, {u"kuverfiyat"_s, 7.5},
               {u"fiyat_degisim"_s, true}});
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 10.0 * lines},
               {u"subtotal"_s, 10.0 * lines}, {u"adisyaz"_s, true}, {u"HESADI"_s, u""_s}});
    for (int i = 0; i < lines; ++i) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(i + 1)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteKodu"_s, u"U%1"_s.arg(i)}, {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)},
                   {u"bfiyat"_s, 10.0}, {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"yaz"_s, true},
                   {u"waiter"_s, u"Ali"_s}, {u"department"_s, u"MUTFAK"_s}});
    }
    tx.commit();
}

void adjust(benchmark::State& state, Backend backend, Adjustment which)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    openCheck(db, 30);
    // The lowest QD_ID, which is the first line inserted; the Price case changes this line.
    const qint64 line =
        db.scalar(u"SELECT MIN(QD_ID) FROM Q_master_detay"_s).toLongLong();
    Session session;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    session.pos_ed = kHall;
    session.masano = kTable;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    CheckAdjustments adjustments(terminal);
    qint64 statements = 0;
    qint64 requests = 0;
    // Counts the rounds; the check is built once and never reset, so every round changes the same
    // header.
    int round = 0;
    for (auto _ : state) {
        // Two values by turns, so every round writes.
        const double v = ++round % 2 ? 10 : 5;
        // Timing is never paused in this loop, so reading the counters is part of the measured
        // time.
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        AdjustmentResult r;
        // Each case calls one CheckAdjustments writer with this round's value; the discount also
        // gets the cashier name.
        switch (which) {
        case Adjustment::DiscountPercent:
            r = adjustments.writeDiscount(AmountMode::DiscountPercent, v, u"Ayşe"_s);
            break;
        case Adjustment::ServicePercent:
            r = adjustments.writeService(AmountMode::ServicePercent, v);
            break;
        case Adjustment::Guests:
            r = adjustments.writeGuests(v);
            break;
        case Adjustment::Price:
            // The price stores v + 1, so it goes 11, 6, 11, and so on, as v goes 10, 5, 10.
            r = adjustments.writePrice(line, v + 1);
            break;
        default:
            break;
        }
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        // A round that reports no change marks the run as failed, so an adjustment that writes
        // nothing is not timed as a success.
        if (!r.changed())
            state.SkipWithError("nothing was written");
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

// Each of these four functions runs adjust with one Adjustment on its own fresh database.
void BM_discountPercent(benchmark::State& state, Backend backend)
{
    adjust(state, backend, Adjustment::DiscountPercent);
}

void BM_servicePercent(benchmark::State& state, Backend backend)
{
    adjust(state, backend, Adjustment::ServicePercent);
}

void BM_guests(benchmark::State& state, Backend backend)
{
    adjust(state, backend, Adjustment::Guests);
}

void BM_priceChange(benchmark::State& state, Backend backend)
{
    adjust(state, backend, Adjustment::Price);
}

} // namespace

// Registered on both backends, with the insert-and-commit baseline first.
OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_discountPercent);
OSTRIMA_BENCH_BOTH(BM_servicePercent);
OSTRIMA_BENCH_BOTH(BM_guests);
OSTRIMA_BENCH_BOTH(BM_priceChange);
