// Adding one line through the order screen to a check that already has 20 lines: the
// statements one add runs and how long it takes.
#include <QDir>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "bench_support.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "service/order_entry.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

// The number of lines already on table 7 before each add.
constexpr int kLines = 20;

// One transaction writes the hall settings, 50 tables, the Izgara group's department and category,
// the PC1 terminal row, 40 products and table 7's 20 lines.
void fillSite(Db& db)
{
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s, {{u"hall_name"_s, u"SALON"_s}, {u"fiyattipi"_s, 1.0}});
    for (int t = 1; t <= 50; ++t)
        insertRow(db, u"Q_master_table"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, QString::number(t)},
                   {u"sira"_s, t}, {u"subtotal"_s, 0.0}, {u"waiter"_s, u"Ali"_s}});
    insertRow(db, u"Q_Admin_Second"_s, {{u"hall_name"_s, u"SALON"_s}, {u"GRUP"_s, u"Izgara"_s},
                                        {u"DEPARTMENT"_s, u"MUTFAK"_s}, {u"articel_id"_s, 1}});
    insertRow(db, u"Q_Grups"_s, {{u"Grup"_s, u"Izgara"_s}, {u"CATEGORY"_s, u"Yemek"_s}});
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"PC1"_s}, {u"grupfont"_s, 4.0},
                                   {u"urunfont"_s, 5.0}, {u"kritik"_s, true}});
    // Product codes run from 100 to 139, all in Izgara with SFIYAT 15.
    for (int p = 0; p < 40; ++p)
        insertRow(db, u"Q_ITEMS"_s,
                  {{u"KODU"_s, QString::number(100 + p)}, {u"ADI"_s, u"Ürün %1"_s.arg(p)},
                   {u"GRUP"_s, u"Izgara"_s}, {u"URUN"_s, true}, {u"SFIYAT"_s, 15.0},
                   {u"MALIYET"_s, 5.0}, {u"BGNSAT"_s, 1e9}});
    // sil runs from 0 to 19.
    for (int l = 0; l < kLines; ++l)
        insertRow(db, u"Q_master_detay"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, u"7"_s}, {u"sil"_s, double(l)},
                   {u"ReceteAdi"_s, u"Ürün 1"_s}, {u"adet"_s, 1.0}, {u"total"_s, 15.0}});
    // Line numbers of the added lines follow the existing ones.
    db.exec(u"UPDATE Q_SETUP SET SILME_NO = :n"_s, {{u"n"_s, double(kLines)}});
    tx.commit();
}

void BM_addLine(benchmark::State& state, Backend backend)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    fillSite(db);
    // Gives the planner statistics on PostgreSQL before the loop starts.
    if (backend == Backend::PostgreSQL)
        db.execScript(u"ANALYZE"_s);
    Session session;
    session.pos_ed = u"SALON"_s;
    session.masano = u"7"_s;
    // PC1 is the clnum of the q_admin_c row written above.
    session.lblpcadi = u"PC1"_s;
    session.waiter = u"Ali"_s;
    SilentInteraction ui;
    const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)));
    // The printer is rooted at the working directory.
    const Printer printer(QDir::currentPath());
    OrderEntry entry(Terminal{db, session, ui, clock, printer});
    // The screen is shown, the group chosen, and the fourth of its 40 product tiles kept; that
    // tile is chosen again each round.
    entry.show();
    entry.chooseGroup(u"Izgara"_s);
    const ProductTile tile = entry.products().at(3);
    qint64 statements = 0;
    qint64 requests = 0;
    for (auto _ : state) {
        // The product is chosen and 2 keyed with timing paused and before the counters are read,
        // so only add() is timed and counted.
        state.PauseTiming();
        entry.chooseProduct(tile);
        entry.key(u"2"_s);
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        state.ResumeTiming();
        entry.add();
        // Timing is paused again for the counting and the clean-up.
        state.PauseTiming();
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        // Back to a check of 20 lines.
        db.exec(u"DELETE FROM Q_master_detay WHERE masa = '7' AND sil > :n"_s,
                {{u"n"_s, double(kLines)}});
        // Q_master_delete is emptied entirely, so each round starts with it empty; the delete
        // above removes only lines with sil above 20 and keeps the seeded ones, 0 to 19.
        db.exec(u"DELETE FROM Q_master_delete"_s);
        state.ResumeTiming();
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

} // namespace

// Registered on both backends beside the insert-and-commit baseline.
OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_addLine);
