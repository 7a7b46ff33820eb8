// The split payment: a partial bill of one portion of each of four lines (or of one line) of
// a table of 30 lines whose products have three-ingredient recipes: the lines checked against
// the table under its locks, register, cash journal, account movement, audit, stock posting of
// the parts, the lines lowered, the header recalculated, the printout after the commit. The
// statements grow with the parts lowered, not with the table's lines.
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "settlement/split_bill.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;

// Answers the quantity prompt with 1.
class OneAtATime : public SilentInteraction {
public:
    PromptResult prompt(PromptMode) override { return PromptResult::passed(u"1"_s); }
};

void prepareSite(Db& db, const QString& siteDir)
{
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s,
              {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}, {u"which_prnt"_s, 1},
               {u"which_port"_s, u"printers/adisyon.prn"_s}, {u"caption1"_s, u"Lokanta"_s}});
    insertRow(db, u"Q_odemetipi"_s, {{u"odemetipi"_s, u"NAKIT"_s}, {u"SIRA"_s, 1}, {u"POS"_s, true}});
    addRecipeMenu(db);
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    tx.commit();
}

// A printed check of 30 lines of two portions each.
void openCheck(Db& db)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM Q_master_table"_s);
    db.exec(u"DELETE FROM Q_master_detay"_s);
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 600.0},
               {u"subtotal"_s, 600.0}, {u"Adsno"_s, 1.0}, {u"adisyaz"_s, true},
               {u"HESADI"_s, u""_s}});
    for (int i = 0; i < 30; ++i) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(i + 1)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteKodu"_s, u"U%1"_s.arg(i)}, {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)},
                   {u"bfiyat"_s, 10.0}, {u"adet"_s, 2.0}, {u"total"_s, 20.0}, {u"mal"_s, 8.0},
                   {u"yaz"_s, true}, {u"waiter"_s, u"Ali"_s}, {u"department"_s, u"MUTFAK"_s}});
    }
    tx.commit();
}

void splitPayment(benchmark::State& state, Backend backend, bool fourParts)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, bdb.siteDir());
    Session session;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    OneAtATime ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    SplitBill split(terminal);
    split.setPaymentType(u"NAKIT"_s);
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openCheck(db);
        session.pos_ed = kHall;
        session.masano = kTable;
        split.reset();
        const QList<SplitTableLine> lines = split.tableLines();
        // One portion of each line's two: every part lowers its line.
        for (int i = 0; i < (fourParts ? 4 : 1); ++i)
            split.move(lines.at(i).QD_ID);
        state.ResumeTiming();
        const qint64 before = db.statementCount();
        split.pay();
        statements += db.statementCount() - before;
    }
    reportStatements(state, statements);
}

void BM_splitPaymentFourParts(benchmark::State& state, Backend backend)
{
    splitPayment(state, backend, true);
}

void BM_splitPaymentOnePart(benchmark::State& state, Backend backend)
{
    splitPayment(state, backend, false);
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_splitPaymentOnePart);
OSTRIMA_BENCH_BOTH(BM_splitPaymentFourParts);
