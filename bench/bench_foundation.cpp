// The building blocks every operation uses: counters, the audit row and a cash movement
// with its customer counterpart, each as one operation (one transaction).
#include <QCoreApplication>

#include "core/clock.h"
#include "core/session.h"
#include "bench_support.h"
#include "cashdesk/cash_movement.h"
#include "data/audit.h"
#include "data/counters.h"

using namespace ostrima;
using namespace ostrima::bench;

namespace {

// Runs op once per iteration, each time inside its own transaction that is committed at once, on a
// fresh bench database.
template <typename Op>
void runOperation(benchmark::State& state, Backend backend, Op op)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    // Zeroed after setup, so only what the iterations run is reported.
    db.resetStatementCount();
    for (auto _ : state) {
        Transaction tx(db);
        op(db);
        tx.commit();
    }
    // The total since the reset, over every iteration.
    reportStatements(state, db.statementCount());
}

void BM_nextSilmeNo(benchmark::State& state, Backend backend)
{
    // DoNotOptimize keeps the returned number in use, so the call is not dropped.
    runOperation(state, backend, [](Db& db) { benchmark::DoNotOptimize(counters::nextSilmeNo(db)); });
}

void BM_reserveCheckNumber(benchmark::State& state, Backend backend)
{
    runOperation(state, backend,
                 [](Db& db) { benchmark::DoNotOptimize(counters::reserveCheckNumber(db)); });
}

// gunluk gets this session's hall, table and cashier along with the entry.
void BM_gunluk(benchmark::State& state, Backend backend)
{
    Session session;
    session.pos_ed = QStringLiteral("SALON");
    session.masano = QStringLiteral("7");
    session.cash_ed = QStringLiteral("Ayşe");
    runOperation(state, backend, [&](Db& db) {
        gunluk(db, session, Clock::system(),
               AuditEntry{QStringLiteral("Ekle"), QStringLiteral("Adana Kebap"), 1, {}});
    });
}

// Two column sets: the cash row with Alacak 100 and Borc 0, and the customer row with Alacak 100.
void BM_cashWithCustomer(benchmark::State& state, Backend backend)
{
    runOperation(state, backend, [](Db& db) {
        postCashWithCustomer(
            db,
            {{QStringLiteral("HESADI"), QStringLiteral("Ayşe")},
             {QStringLiteral("Alacak"), 100.0},
             {QStringLiteral("Borc"), 0.0}},
            {{QStringLiteral("HESADI"), QStringLiteral("Müşteri")}, {QStringLiteral("Alacak"), 100.0}});
    });
}

} // namespace

// Each operation is registered on both backends.
OSTRIMA_BENCH_BOTH(BM_nextSilmeNo);
OSTRIMA_BENCH_BOTH(BM_reserveCheckNumber);
OSTRIMA_BENCH_BOTH(BM_gunluk);
OSTRIMA_BENCH_BOTH(BM_cashWithCustomer);
