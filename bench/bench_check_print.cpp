// Printing a check of 30 lines ("Adisyon" on model 1, file output) the first time: the
// number is taken and reserved, the audit row written, the document read, printed and the
// check marked, next to one single-row insert-and-commit on the same backend.
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "service/check_print.h"
#include "service/order_send.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

// The hall and table keys used by the settings, header and line rows and by the session, so the
// print finds this one check.
const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;

// Sets up the site in one transaction: the printers folder under the site directory, which is the
// folder in the which_port path, and the rows the print reads.
void prepareSite(Db& db, const QString& siteDir)
{
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s,
              {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}, {u"which_prnt"_s, 1},
               {u"which_port"_s, u"printers/adisyon.prn"_s}, {u"caption1"_s, u"Lokanta"_s},
               {u"caption2"_s, u"Kadıköy"_s}, {u"adisyonyaz"_s, true}});
    // The header starts with Adsno 0, and the loop below sets it back to 0 after every print.
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 300.0},
               {u"subtotal"_s, 300.0}, {u"Adsno"_s, 0.0}, {u"HESADI"_s, u""_s}});
    // Thirty lines at 10 each give 30 × 10 = 300, the header's total and subtotal.
    for (int i = 0; i < 30; ++i) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(i + 1)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)}, {u"bfiyat"_s, 10.0},
                   {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"yaz"_s, true},
                   {u"waiter"_s, u"Ali"_s}});
    }
    // The clnum "1" here is the session's lblpcadi below.
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    tx.commit();
}

void BM_printThirtyLineCheck(benchmark::State& state, Backend backend)
{
    BenchDatabase bdb(backend);
    // Null when the backend cannot be used; the benchmark then returns without running.
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, bdb.siteDir());
    Session session;
    session.pos_ed = kHall;
    session.masano = kTable;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    OrderSender sender(terminal);
    // The check printer is built over the order sender, and both use the same terminal.
    CheckPrinter checks(terminal, sender);
    qint64 statements = 0;
    qint64 requests = 0;
    for (auto _ : state) {
        // The counters are read just before and after the print, so only the print's statements
        // and requests are summed.
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        const CheckPrintResult r = checks.print();
        // Timing stops for the bookkeeping and the reset below, so neither counts in the measured
        // time.
        state.PauseTiming();
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        if (!r.printed)
            state.SkipWithError("the check was not printed");
        // Each print is a first print: the number is taken every time.
        db.exec(u"UPDATE Q_master_table SET Adsno = 0, adisyaz = :f"_s, {{u"f"_s, false}});
        state.ResumeTiming();
    }
    // Both get the sums over every iteration.
    reportStatements(state, statements);
    reportRequests(state, requests);
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_printThirtyLineCheck);
