#pragma once

#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/interaction.h"
#include "data/db.h"

namespace ostrima::bench {

// A fresh database with the current schema on the backend a benchmark asks for: SQLite in a
// temporary file, PostgreSQL on the server named by OSTRIMA_BENCH_PGHOST / _PGPORT (user
// "kor"). Returns null (and the benchmark skips) when that server is not configured.
class BenchDatabase {
public:
    explicit BenchDatabase(Backend backend);
    ~BenchDatabase();
    Db* db() const { return m_db.get(); }
    Db* operator->() const { return m_db.get(); }
    bool ready() const { return m_db != nullptr; }
    // The database, or null after marking the benchmark skipped when the backend is absent.
    Db* readyFor(benchmark::State& state) const;
    QString siteDir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_pgDatabase;
    std::unique_ptr<Db> m_db;
};

// Answers every question with its first button, refuses every prompt, input and choice, and
// hears nothing: a benchmark measures the operation, never a person.
class SilentInteraction : public Interaction {
public:
    int ask(const TaskDialog&) override { return 100; }
    void tell(const QString&) override {}
    PromptResult prompt(PromptMode) override { return PromptResult::cancelled(); }
    QString inputText(const QString&, const QString&, bool* ok) override
    {
        *ok = false;
        return {};
    }
    int choose(const QString&, const QStringList&) override { return -1; }
};

// A menu of thirty products ("U0" … "U29", price 10) with a recipe of three raw materials
// each ("H0" … "H2", the first with waste), for benchmarks of the stock posting.
void addRecipeMenu(Db& db);

// Reports statements per operation; call after the timed loop with the count taken over it.
void reportStatements(benchmark::State& state, qint64 statements);
// Reports requests (round trips to the server) per operation, counted as statements are.
void reportRequests(benchmark::State& state, qint64 requests);

} // namespace ostrima::bench

// The yardstick every benchmark program registers next to its operations: one row written
// and committed, so an operation's time reads as a multiple of it on a noisy machine.
void BM_insertAndCommit(benchmark::State& state, ostrima::Backend backend);

// Registers F for both backends: NAME/SQLite and NAME/PostgreSQL.
#define OSTRIMA_BENCH_BOTH(F)                                                                 \
    BENCHMARK_CAPTURE(F, SQLite, ::ostrima::Backend::SQLite)->Unit(benchmark::kMicrosecond);  \
    BENCHMARK_CAPTURE(F, PostgreSQL, ::ostrima::Backend::PostgreSQL)                          \
        ->Unit(benchmark::kMicrosecond)
