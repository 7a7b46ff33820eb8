// The closings without payment of a check of 30 lines whose products have three-ingredient
// recipes: "Ödenmez" against a named account with an allowance (the allowance checked and
// raised, two account movements, the register row at 0, audit, stock posting, clearing), and
// "Ürün Ikram" on one line (the line, the header, the audit row and the recalculation), next
// to one single-row insert-and-commit on the same backend.
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "settlement/closing.h"
#include "settlement/line_complimentary.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;
const QString kAccount = u"Gündoğdu Ltd."_s;

// The note screen answered with a note; everything else as SilentInteraction.
class NoteInteraction : public SilentInteraction {
public:
    QString inputText(const QString&, const QString&, bool* ok) override
    {
        *ok = true;
        return u"Müdür onayı"_s;
    }
};

void prepareSite(Db& db, const QString& siteDir)
{
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s,
              {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}, {u"which_prnt"_s, 1},
               {u"which_port"_s, u"printers/adisyon.prn"_s}, {u"caption1"_s, u"Lokanta"_s},
               {u"hesapkapanis"_s, true}, {u"adisyonyaz"_s, true}, {u"odenmezcari"_s, true}});
    insertRow(db, u"Q_Customer"_s,
              {{u"HESNO"_s, u"C001"_s}, {u"HESADI"_s, kAccount}, {u"Grup"_s, u"Müşteri"_s},
               {u"garson_maxodenmez"_s, 1e12}, {u"garson_maxodenmez1"_s, 0.0}});
    addRecipeMenu(db);
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    tx.commit();
}

// A printed check of 30 lines on the account, with its number's placeholder row.
void openCheck(Db& db, double number)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM Q_master_table"_s);
    db.exec(u"DELETE FROM Q_master_detay"_s);
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 300.0},
               {u"subtotal"_s, 300.0}, {u"Adsno"_s, number}, {u"adisyaz"_s, true},
               {u"HESADI"_s, kAccount}});
    insertRow(db, u"Q_adisyon"_s, {{u"adisyon"_s, number}});
    for (int i = 0; i < 30; ++i) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(i + 1)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteKodu"_s, u"U%1"_s.arg(i)}, {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)},
                   {u"bfiyat"_s, 10.0}, {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"yaz"_s, true},
                   {u"waiter"_s, u"Ali"_s}, {u"department"_s, u"MUTFAK"_s}});
    }
    tx.commit();
}

template <class Op>
void measure(benchmark::State& state, Backend backend, Op op)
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
    NoteInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    qint64 statements = 0;
    double number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openCheck(db, ++number);
        const qint64 firstLine =
            db.scalar(u"SELECT MIN(QD_ID) FROM Q_master_detay"_s).toLongLong();
        session.pos_ed = kHall;
        session.masano = kTable;
        state.ResumeTiming();
        const qint64 before = db.statementCount();
        if (!op(terminal, firstLine))
            state.SkipWithError("not done");
        statements += db.statementCount() - before;
    }
    reportStatements(state, statements);
}

void BM_unpaidCloseThirtyLineCheck(benchmark::State& state, Backend backend)
{
    measure(state, backend, [](const Terminal& t, qint64) {
        return BillClosing(t).freeClose(QString::fromUtf16(kOdenmez)).closed;
    });
}

void BM_complimentaryLineOfThirty(benchmark::State& state, Backend backend)
{
    measure(state, backend,
            [](const Terminal& t, qint64 firstLine) { return LineComplimentary(t).write(firstLine).made; });
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_unpaidCloseThirtyLineCheck);
OSTRIMA_BENCH_BOTH(BM_complimentaryLineOfThirty);
