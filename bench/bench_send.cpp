// Sending a table of 10 lines to two departments (kitchen and bar, file outputs), next to one
// single-row insert-and-commit on the same backend, so the ratio holds on a noisy machine.
#include <QDir>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "bench_support.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "service/order_send.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

// The hall and table are shared by the seeded header, the queued lines and the session, so the
// send finds its lines on this table.
const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;

void prepareSite(Db& db, const QString& siteDir)
{
    // The printer paths seeded below are relative files under "printers", so that directory must
    // exist under the site directory before a ticket is written.
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s, {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}});
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"subtotal"_s, 0.0}});
    // Two departments, each mapped to its own file, which is why a successful send reports two
    // printouts.
    for (const auto& [department, file] : {std::pair{u"MUTFAK"_s, u"printers/mutfak.prn"_s},
                                           std::pair{u"BAR"_s, u"printers/bar.prn"_s}})
        insertRow(db, u"Q_Admin_Details"_s,
                  {{u"hall_name"_s, kHall}, {u"DEPARTMENT"_s, department},
                   {u"PRNT_PATH"_s, file}});
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    tx.commit();
}

// Ten waiting lines, six for the kitchen and four for the bar.
void queueTenLines(Db& db, int& sil)
{
    Transaction tx(db);
    for (int i = 0; i < 10; ++i) {
        // sil is passed by reference and lives for the whole run, so every queued line across all
        // iterations gets a new, distinct sil.
        ++sil;
        // i % 5 is 3 or 4 for i = 3, 4, 8 and 9, giving four bar lines; i = 0, 1, 2, 5, 6, 7 give
        // six kitchen lines.
        const bool bar = i % 5 >= 3;
        insertRow(db, u"Q_master_delete"_s,
                  {{u"sil"_s, double(sil)}, {u"gndr"_s, u"gonder"_s}, {u"ozellik"_s, u""_s},
                   {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteAdi"_s, bar ? u"Ayran"_s : u"Adana Kebap"_s}, {u"adet"_s, 1.0},
                   {u"category"_s, bar ? u"İçecek"_s : u"Yiyecek"_s},
                   {u"department"_s, bar ? u"BAR"_s : u"MUTFAK"_s}, {u"articel_id"_s, i},
                   {u"iade"_s, 0}});
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(sil)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteAdi"_s, bar ? u"Ayran"_s : u"Adana Kebap"_s}, {u"adet"_s, 1.0},
                   {u"total"_s, 10.0}, {u"yaz"_s, false}, {u"waiter"_s, u"Ali"_s}});
    }
    tx.commit();
}

void BM_sendTenLinesTwoDepartments(benchmark::State& state, Backend backend)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, bdb.siteDir());
    Session session;
    session.pos_ed = kHall;
    session.masano = kTable;
    session.lblpcadi = u"1"_s;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    OrderSender sender(Terminal{db, session, ui, Clock::system(), printer});
    int sil = 0;
    qint64 statements = 0;
    qint64 requests = 0;
    for (auto _ : state) {
        // Queuing and the counter snapshots run with timing paused, so only send() is timed.
        state.PauseTiming();
        queueTenLines(db, sil);
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        state.ResumeTiming();
        const SendResult r = sender.send();
        state.PauseTiming();
        // Only the statements and round trips made by the send are added up; the queuing and the
        // cleanup are left out.
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        // Each iteration expects both the kitchen and the bar to print.
        if (r.printed.size() != 2)
            state.SkipWithError("a department was not printed");
        // Keep the table's line count steady.
        db.exec(u"DELETE FROM Q_master_detay"_s);
        state.ResumeTiming();
    }
    // Per-iteration averages are reported next to the time.
    reportStatements(state, statements);
    reportRequests(state, requests);
}

} // namespace

// The single-row baseline is registered in this program too, so the send's time can be read as a
// multiple of it on the same backend.
OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_sendTenLinesTwoDepartments);
