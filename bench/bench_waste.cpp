// Taking back lines of a check that already has 20 lines: the removal of an unsent line on
// the order screen (a double touch on "Son Eklenenler": the line, the header, the queue row,
// the allowance, the audit row and the recalculation under the table's send lock) and the
// return ("iade") of a sent one (the same, with the cancellation ticket, the fiscal form's
// returned line and the send that prints the ticket to a file printer).
#include <QDir>

#include "bench_support.h"
#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "service/check_lines.h"
#include "service/line_return.h"
#include "service/order_entry.h"
#include "service/order_send.h"

using namespace ostrima;
using namespace ostrima::bench;
using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 20;

void fillSite(Db& db, const QString& siteDir)
{
    QDir(siteDir).mkpath(u"printers"_s);
    Transaction tx(db);
    insertRow(db, u"Q_Admin"_s, {{u"hall_name"_s, u"SALON"_s}, {u"fiyattipi"_s, 1.0}});
    insertRow(db, u"Q_master_table"_s,
              {{u"hall_name"_s, u"SALON"_s}, {u"Masa"_s, u"7"_s}, {u"sira"_s, 1},
               {u"subtotal"_s, 15.0 * kLines}, {u"total"_s, 15.0 * kLines},
               {u"waiter"_s, u"Ali"_s}});
    insertRow(db, u"Q_Admin_Second"_s, {{u"hall_name"_s, u"SALON"_s}, {u"GRUP"_s, u"Izgara"_s},
                                        {u"DEPARTMENT"_s, u"MUTFAK"_s}, {u"articel_id"_s, 1}});
    insertRow(db, u"Q_Admin_Details"_s,
              {{u"hall_name"_s, u"SALON"_s}, {u"DEPARTMENT"_s, u"MUTFAK"_s},
               {u"PRNT_PATH"_s, u"printers/mutfak.prn"_s}});
    insertRow(db, u"Q_Grups"_s, {{u"Grup"_s, u"Izgara"_s}, {u"CATEGORY"_s, u"Yemek"_s}});
    insertRow(db, u"q_admin_c"_s, {{u"clnum"_s, u"PC1"_s}, {u"grupfont"_s, 4.0},
                                   {u"urunfont"_s, 5.0}, {u"kritik"_s, true}});
    for (int p = 0; p < 40; ++p)
        insertRow(db, u"Q_ITEMS"_s,
                  {{u"KODU"_s, QString::number(100 + p)}, {u"ADI"_s, u"Ürün %1"_s.arg(p)},
                   {u"GRUP"_s, u"Izgara"_s}, {u"URUN"_s, true}, {u"SFIYAT"_s, 15.0},
                   {u"MALIYET"_s, 5.0}, {u"BGNSAT"_s, 1e9}});
    for (int l = 0; l < kLines; ++l)
        insertRow(db, u"Q_master_detay"_s,
                  {{u"hall_name"_s, u"SALON"_s}, {u"masa"_s, u"7"_s}, {u"sil"_s, double(l)},
                   {u"ReceteKodu"_s, u"101"_s}, {u"ReceteAdi"_s, u"Ürün 1"_s},
                   {u"adet"_s, 1.0}, {u"bfiyat"_s, 15.0}, {u"total"_s, 15.0},
                   {u"yaz"_s, true}});
    db.exec(u"UPDATE Q_SETUP SET SILME_NO = :n"_s, {{u"n"_s, double(kLines)}});
    tx.commit();
}

// One unsent line of product 103, as the order screen writes it.
void addLine(const Terminal& terminal, double quantity)
{
    CheckLineOrder o = CheckLineOrder::favourite();
    o.code = u"103"_s;
    o.name = u"Ürün 3"_s;
    o.group = u"Izgara"_s;
    o.quantity = quantity;
    o.unitPrice = 15;
    o.unitCost = 5;
    CheckLineWriter(terminal).write(o);
}

void takeBack(benchmark::State& state, Backend backend, bool sent)
{
    BenchDatabase bdb(backend);
    Db* ready = bdb.readyFor(state);
    if (!ready)
        return;
    Db& db = *ready;
    fillSite(db, bdb.siteDir());
    if (backend == Backend::PostgreSQL)
        db.execScript(u"ANALYZE"_s);
    Session session;
    session.pos_ed = u"SALON"_s;
    session.masano = u"7"_s;
    session.lblpcadi = u"PC1"_s;
    session.waiter = u"Ali"_s;
    session.cash_ed = u"Ayşe"_s;
    SilentInteraction ui;
    const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)));
    const Printer printer(bdb.siteDir());
    const Terminal terminal{db, session, ui, clock, printer};
    OrderSender sender(terminal);
    OrderEntry entry(terminal);
    LineReturn returns(terminal, sender);
    qint64 statements = 0;
    qint64 requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A sent line of one is returned without a question; an unsent line of two is
        // taken back whole by a double touch.
        addLine(terminal, sent ? 1 : 2);
        qint64 key = 0;
        if (sent) {
            sender.send();
            key = db.scalar(u"SELECT MAX(QD_ID) FROM Q_master_detay"_s).toLongLong();
        } else {
            entry.show();
        }
        const qint64 before = db.statementCount();
        const qint64 requestsBefore = db.requestCount();
        state.ResumeTiming();
        const bool done = sent ? returns.iade(key).returned()
                               : entry.removeQueued(int(entry.recent().size()) - 1, true,
                                                    sender);
        state.PauseTiming();
        statements += db.statementCount() - before;
        requests += db.requestCount() - requestsBefore;
        if (!done)
            state.SkipWithError("nothing was taken back");
        state.ResumeTiming();
    }
    reportStatements(state, statements);
    reportRequests(state, requests);
}

void BM_removeUnsentLine(benchmark::State& state, Backend backend)
{
    takeBack(state, backend, false);
}

void BM_returnSentLine(benchmark::State& state, Backend backend)
{
    takeBack(state, backend, true);
}

} // namespace

OSTRIMA_BENCH_BOTH(BM_insertAndCommit);
OSTRIMA_BENCH_BOTH(BM_removeUnsentLine);
OSTRIMA_BENCH_BOTH(BM_returnSentLine);
