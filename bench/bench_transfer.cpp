// Transfers between two open tables: a whole check of 30 lines merged into the other table
// (and back, alternately), and one line moved across (and back). Both are one transaction
// holding both tables; the statements do not grow with the lines: the lines, queue rows,
// held and returned lines move with one statement each.
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "service/check_lines.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

const QString kHall = u"SALON"_s;
const QString kTables[2] = {u"12"_s, u"13"_s};

// Both tables open, the first with `lines` sent lines, the second with one.
void prepareSite(Db& db, int lines)
{
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s, {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}});
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    for (int t = 0; t < 2; ++t) {
        const int n = t == 0 ? lines : 1;
        insertRow(db, u"Q_master_table"_s,
                  {{u"hall_name"_s, kHall}, {u"Masa"_s, kTables[t]}, {u"sira"_s, t + 1},
                   {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 10.0 * n},
                   {u"subtotal"_s, 10.0 * n}, {u"Adsno"_s, 0.0}, {u"adisyaz"_s, false},
                   {u"HESADI"_s, u""_s}, {u"RNK"_s, u"0"_s}});
        for (int i = 0; i < n; ++i)
            insertRow(db, u"Q_master_detay"_s,
                      {{u"sil"_s, double(t * 1000 + i + 1)}, {u"hall_name"_s, kHall},
                       {u"masa"_s, kTables[t]}, {u"ReceteKodu"_s, u"U%1"_s.arg(i)},
                       {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)}, {u"bfiyat"_s, 10.0},
                       {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"mal"_s, 4.0},
                       {u"yaz"_s, true}, {u"waiter"_s, u"Ali"_s}, {u"department"_s, u"MUTFAK"_s}});
    }
    tx.commit();
}

void transfer(benchmark::State& state, Backend backend, bool wholeCheck)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, 30);
    Session session;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    session.pos_ed = kHall;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    CheckLineWriter writer(terminal);
    // The line that goes back and forth: the second table's own.
    const qint64 line = db.scalar(u"SELECT QD_ID FROM Q_master_detay WHERE masa = :m"_s,
                                  {{u"m"_s, kTables[1]}})
                            .toLongLong();
    qint64 statements = 0;
    qint64 requests = 0;
    int from = wholeCheck ? 0 : 1;
    for (auto _ : state) {
        const int to = 1 - from;
        session.masano = kTables[to];
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        bool written = false;
        if (wholeCheck) {
            written = writer.writeTableMove({kHall, kTables[from]}).written();
        } else {
            ItemMoveOrder o;
            o.fromHall = kHall;
            o.fromTable = kTables[from];
            o.QD_ID = line;
            o.quantity = 1;
            written = writer.writeItemMove(o).written();
        }
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        if (!written)
            state.SkipWithError("nothing was moved");
        // A whole check leaves its table free: the next move brings it back. A line leaves
        // its table its other lines.
        from = to;
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

void BM_moveThirtyLineCheck(benchmark::State& state, Backend backend)
{
    transfer(state, backend, true);
}

void BM_moveOneLine(benchmark::State& state, Backend backend)
{
    transfer(state, backend, false);
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_moveThirtyLineCheck);
OSTRIMA_BENCH_BOTH(BM_moveOneLine);
