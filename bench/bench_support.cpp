/*
 * Gives each benchmark a throwaway database with the current schema: an SQLite file in a temporary
 * directory, or a PostgreSQL database named after the process id, created and later dropped
 * through a separate admin connection to the server's "postgres" database. When no server host is
 * set, the constructor leaves the Db null, and readyFor marks the benchmark skipped so its body
 * returns early. The other helpers seed a recipe menu and turn totals summed over the timed loop
 * into per-iteration counters. BM_insertAndCommit is the single-row baseline that the other
 * benchmarks are compared against.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/row_writer.h"
#include "data/schema_upgrade.h"
#include "data/site_database.h"

namespace ostrima::bench {

namespace {

// Reuses one named connection across calls, so the create and the drop go through the same
// session; it returns false when the server cannot be opened or the statement fails.
bool pgAdmin(const QString& sql)
{
    const QString name = QStringLiteral("ostrima_bench_admin");
    QSqlDatabase c = QSqlDatabase::contains(name)
                         ? QSqlDatabase::database(name)
                         : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    c.setHostName(qEnvironmentVariable("OSTRIMA_BENCH_PGHOST"));
    c.setPort(qEnvironmentVariableIntValue("OSTRIMA_BENCH_PGPORT"));
    c.setDatabaseName(QStringLiteral("postgres"));
    c.setUserName(QStringLiteral("kor"));
    if (!c.isOpen() && !c.open())
        return false;
    QSqlQuery q(c);
    return q.exec(sql);
}

} // namespace

BenchDatabase::BenchDatabase(Backend backend)
{
    ConnectionSettings s;
    s.backend = backend;
    if (backend == Backend::SQLite) {
        s.sqliteFile = m_dir.filePath(QStringLiteral("bench.db"));
    } else {
        // Without a host, m_db stays null; readyFor then skips the benchmark rather than failing
        // it.
        if (qEnvironmentVariable("OSTRIMA_BENCH_PGHOST").isEmpty())
            return;
        // Naming the database after the process id keeps benchmark processes running at the same
        // time from sharing a database.
        m_pgDatabase = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
        // Clears anything a previous run with the same pid left behind, forcing off its sessions;
        // the result is ignored because the database usually does not exist.
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_pgDatabase));
        // If creation fails, m_db stays null and the benchmark is skipped.
        if (!pgAdmin(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_pgDatabase)))
            return;
        s.host = qEnvironmentVariable("OSTRIMA_BENCH_PGHOST");
        s.port = qEnvironmentVariableIntValue("OSTRIMA_BENCH_PGPORT");
        s.user = QStringLiteral("kor");
        s.database = m_pgDatabase;
    }
    m_db = Db::open(s, &siteSqlNames());
    upgradeSchema(*m_db);
}

BenchDatabase::~BenchDatabase()
{
    // Closes this object's own connection before the drop, so the forced drop does not cut off a
    // Db that is still in use.
    m_db.reset();
    if (!m_pgDatabase.isEmpty())
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_pgDatabase));
}

Db* BenchDatabase::readyFor(benchmark::State& state) const
{
    if (!m_db)
        state.SkipWithError("PostgreSQL not configured (OSTRIMA_BENCH_PGHOST/_PGPORT)");
    return m_db.get();
}

void addRecipeMenu(Db& db)
{
    using namespace Qt::StringLiterals;
    // Writes 30 products with 3 recipe rows each, 90 Q_ITEMS_DETAY rows, and then 3 raw-material
    // items, so Q_ITEMS ends with 33 rows.
    for (int i = 0; i < 30; ++i) {
        const QString kodu = u"U%1"_s.arg(i);
        insertRow(db, u"Q_ITEMS"_s,
                  {{u"KODU"_s, kodu}, {u"ADI"_s, u"Ürün %1"_s.arg(i)}, {u"GRUP"_s, u"G"_s},
                   {u"SFIYAT"_s, 10.0}, {u"KDV"_s, 10.0}});
        for (int k = 0; k < 3; ++k)
            insertRow(db, u"Q_ITEMS_DETAY"_s,
                      {{u"ReceteKodu"_s, kodu}, {u"StokKodu"_s, u"H%1"_s.arg(k)},
                       {u"StokAdi"_s, u"Hammadde %1"_s.arg(k)}, {u"Miktar"_s, 0.1},
                       {u"Tutar"_s, 1.0}, {u"AMBMIKTAR"_s, u"Kg"_s},
                       {u"firemik"_s, k == 0 ? 0.01 : 0.0}, {u"firetut"_s, 0.1}});
    }
    for (int k = 0; k < 3; ++k)
        insertRow(db, u"Q_ITEMS"_s,
                  {{u"KODU"_s, u"H%1"_s.arg(k)}, {u"ADI"_s, u"Hammadde %1"_s.arg(k)},
                   {u"GRUP"_s, u"HAMMADDE"_s}, {u"BIRIMAGR"_s, 0.0}});
}

void reportStatements(benchmark::State& state, qint64 statements)
{
    // Averages over the iterations: for example, 120 statements over 12 iterations gives 10
    // statements/op.
    state.counters["statements/op"] =
        benchmark::Counter(static_cast<double>(statements) / static_cast<double>(state.iterations()));
}

void reportRequests(benchmark::State& state, qint64 requests)
{
    state.counters["requests/op"] =
        benchmark::Counter(static_cast<double>(requests) / static_cast<double>(state.iterations()));
}

} // namespace ostrima::bench

void BM_insertAndCommit(benchmark::State& state, ostrima::Backend backend)
{
    using namespace ostrima;
    bench::BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    // Resetting here leaves out the statements run by setup and the schema upgrade, so the count
    // covers only the loop's inserts and commits.
    db.resetStatementCount();
    for (auto _ : state) {
        Transaction tx(db);
        insertRow(db, QStringLiteral("Q_mars"),
                  {{QStringLiteral("hall_name"), QStringLiteral("SALON")},
                   {QStringLiteral("Masa"), QStringLiteral("12")},
                   {QStringLiteral("MADI"), QStringLiteral("Adana Kebap")},
                   {QStringLiteral("adet"), 1.0}});
        tx.commit();
    }
    bench::reportStatements(state, db.statementCount());
}
