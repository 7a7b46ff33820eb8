// Closing a check of 30 lines whose products have three-ingredient recipes: the paid close
// from one tender row (register, cash journal, account movement, audit, stock posting of
// 30 products and 90 ingredients, clearing) and the quick close, next to one single-row
// insert-and-commit on the same backend. The statements of a close do not grow with its
// lines: the stock is posted with three statements whatever the check holds.
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "settlement/closing.h"
#include "settlement/payment.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

const QString kHall = u"SALON"_s;
const QString kTable = u"12"_s;

void prepareSite(Db& db, const QString& siteDir)
{
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s,
              {{u"hall_name"_s, kHall}, {u"RNK"_s, u"255"_s}, {u"which_prnt"_s, 1},
               {u"which_port"_s, u"printers/adisyon.prn"_s}, {u"caption1"_s, u"Lokanta"_s},
               {u"hesapkapanis"_s, true}, {u"adisyonyaz"_s, true}});
    insertRow(db, u"Q_odemetipi"_s, {{u"odemetipi"_s, u"NAKIT"_s}, {u"SIRA"_s, 1}, {u"POS"_s, true}});
    insertRow(db, u"Q_odemetipi"_s,
              {{u"odemetipi"_s, u"GENIUS"_s}, {u"SIRA"_s, 2}, {u"POS"_s, true}});
    // The store hand-over goes to the stand-in database beside the site.
    insertRow(db, u"Q_IBM_ENT"_s,
              {{u"FK_POS"_s, 1}, {u"FK_USER"_s, 1}, {u"FK_IP_NUM"_s, u""_s}, {u"masa"_s, u"99"_s}});
    addRecipeMenu(db);
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"1"_s}, {u"abiyer"_s, u""_s}});
    tx.commit();
}

// A printed check of `lines` lines on the table, with its number's placeholder row.
void openCheck(Db& db, double number, int lines, const QString& tender)
{
    Transaction tx(db);
    db.exec(u"DELETE FROM Q_master_table"_s);
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, kHall}, {u"Masa"_s, kTable}, {u"sira"_s, 1},
               {u"waiter"_s, u"Ali"_s}, {u"pax"_s, 2.0}, {u"total"_s, 300.0},
               {u"subtotal"_s, 10.0 * lines}, {u"Adsno"_s, number}, {u"adisyaz"_s, true},
               {u"HESADI"_s, u""_s}});
    insertRow(db, u"Q_adisyon"_s, {{u"adisyon"_s, number}});
    for (int i = 0; i < lines; ++i) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, double(i + 1)}, {u"hall_name"_s, kHall}, {u"masa"_s, kTable},
                   {u"ReceteKodu"_s, u"U%1"_s.arg(i)}, {u"ReceteAdi"_s, u"Ürün %1"_s.arg(i)},
                   {u"bfiyat"_s, 10.0}, {u"adet"_s, 1.0}, {u"total"_s, 10.0}, {u"yaz"_s, true},
                   {u"waiter"_s, u"Ali"_s}, {u"department"_s, u"MUTFAK"_s}});
    }
    insertRow(db, u"Q_sanal"_s,
              {{u"odeme"_s, tender}, {u"tutar"_s, 10.0 * lines}, {u"hall_name"_s, kHall},
               {u"Masa"_s, kTable}});
    tx.commit();
}

void closeCheck(benchmark::State& state, Backend backend, bool quick, int lines,
                bool store = false)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, bdb.siteDir());
    db.exec(u"UPDATE q_admin_c SET ibmaktar = :s"_s, {{u"s"_s, store}});
    Session session;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    BillClosing closing(terminal);
    qint64 statements = 0;
    qint64 requests = 0;
    double number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openCheck(db, ++number, lines, store ? u"GENIUS"_s : u"NAKIT"_s);
        session.pos_ed = kHall;
        session.masano = kTable;
        state.ResumeTiming();
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        const CloseResult r = quick ? closing.quickClose(u"NAKIT"_s) : closing.paidClose();
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        if (!r.closed)
            state.SkipWithError("the check was not closed");
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

void BM_paidCloseThirtyLineCheck(benchmark::State& state, Backend backend)
{
    closeCheck(state, backend, false, 30);
}

void BM_quickCloseThirtyLineCheck(benchmark::State& state, Backend backend)
{
    closeCheck(state, backend, true, 30);
}

// The same close of a 3-line check: the statements stay, the time is the rows'.
void BM_paidCloseThreeLineCheck(benchmark::State& state, Backend backend)
{
    closeCheck(state, backend, false, 3);
}

// The payment screen: opening it (the claim and the tender rows built anew) and one keypad
// key (the claim checked and renewed, the row's amount stored), each its own transaction.
void paymentScreen(benchmark::State& state, Backend backend, bool keys)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    prepareSite(db, bdb.siteDir());
    openCheck(db, 1, 3, u"NAKIT"_s);
    Session session;
    session.lblpcadi = u"1"_s;
    session.cash_ed = u"Ayşe"_s;
    session.pos_ed = kHall;
    session.masano = kTable;
    SilentInteraction ui;
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, Clock::system(), printer};
    Payment payment(terminal, bdb.siteDir());
    if (!payment.open()) {
        state.SkipWithError("the payment screen did not open");
        return;
    }
    payment.selectRow(u"NAKIT"_s);
    qint64 statements = 0;
    qint64 requests = 0;
    bool one = false;
    for (auto _ : state) {
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        if (keys) {
            one = !one;
            payment.press(one ? u"1"_s : u"Sil"_s);
        } else if (!payment.open()) {
            state.SkipWithError("the payment screen did not open");
        }
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

void BM_openPaymentScreen(benchmark::State& state, Backend backend)
{
    paymentScreen(state, backend, false);
}

void BM_paymentKeypadKey(benchmark::State& state, Backend backend)
{
    paymentScreen(state, backend, true);
}

// The paid close with the store tender on a terminal that hands checks over: the check's
// 30 lines also go to the store's stand-in database (its statements are the store's own, on
// its own connection: header, lines in one batch, the earlier hand-over removed).
void BM_storeCloseThirtyLineCheck(benchmark::State& state, Backend backend)
{
    closeCheck(state, backend, false, 30, true);
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_paidCloseThirtyLineCheck);
OSTRIMA_BENCH_BOTH(BM_quickCloseThirtyLineCheck);
OSTRIMA_BENCH_BOTH(BM_paidCloseThreeLineCheck);
OSTRIMA_BENCH_BOTH(BM_openPaymentScreen);
OSTRIMA_BENCH_BOTH(BM_paymentKeypadKey);
OSTRIMA_BENCH_BOTH(BM_storeCloseThirtyLineCheck);
