// The check-line writer's transfers: a whole check merged into another table, part or all of
// a line moved to another table.
#include <algorithm>
#include <utility>

#include <QDateTime>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/table_header.h"
#include "data/turkish_collation.h"
#include "service/check_lines.h"
#include "settings/terminal_settings.h"
#include "settlement/closing.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr double kNothing = 1e-9; // quantities below this are nothing left
constexpr double kCent = 0.005;

struct TableKey {
    QString hall, table;
};

// The order both tables are held in: by hall, then table, as keys compare.
int lockOrder(const TableKey& a, const TableKey& b)
{
    const int hall = compareTextKeys(a.hall, b.hall);
    return hall != 0 ? hall : compareTextKeys(a.table, b.table);
}

// Holds both tables against every writer that must not run meanwhile: closings and payments,
// sends and returns, then the header rows themselves (an add raises its header last, so one
// in progress commits before the lines are read, or waits and finds its table as the move
// left it). Always in the same order, so two terminals moving between the same two tables in
// opposite directions wait for each other rather than deadlock. The header rows are held by
// statements of their own: what is read after them sees every add that committed meanwhile.
void holdBoth(Db& db, TableKey a, TableKey b)
{
    const int order = lockOrder(a, b);
    if (order > 0)
        std::swap(a, b);
    const bool same = order == 0;
    for (const counters::WriterLock lock :
         {counters::WriterLock::TableClose, counters::WriterLock::TableSend}) {
        counters::serialiseTable(db, lock, a.hall, a.table);
        if (!same)
            counters::serialiseTable(db, lock, b.hall, b.table);
    }
    for (const TableKey* k : {&a, &b}) {
        holdTableHeader(db, {{u"h"_s, k->hall}, {u"m"_s, k->table}});
        if (same)
            break;
    }
}

// A table's header as a transfer reads it once both tables are held.
struct Header {
    bool found = false;
    double pax = 0, kuv_tut = 0, harici_kuv_tut = 0, indpercent = 0, total = 0, subtotal = 0,
           on_odeme = 0, manindyuz = 0, manser = 0, servpercent = 0, Adsno = 0;
    QString waiter, waipwd, HESADI, gelissaat, hesapterm;
    QDateTime hesapzaman;
    QVariant today;
    qint64 lines = 0, markers = 0;
    bool open() const { return lines > 0 || !waiter.trimmed().isEmpty(); }
};

Header readHeader(Db& db, const TableKey& k)
{
    Query q = db.exec(
        u"SELECT h.pax, h.kuv_tut, h.harici_kuv_tut, h.indpercent, h.total, h.subtotal, "
        u"h.on_odeme, h.manindyuz, h.manser, h.servpercent, h.Adsno, h.waiter, h.waipwd, "
        u"h.HESADI, h.gelissaat, h.hesapterm, h.hesapzaman, h.today, "
        u"(SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = h.hall_name AND "
        u"d.masa = h.Masa) AS line_count, "
        u"(SELECT COUNT(*) FROM Q_disc_mdy m WHERE m.hall_name = h.hall_name AND "
        u"m.masa = h.Masa) AS markers "
        u"FROM Q_master_table h WHERE h.hall_name = :h AND h.Masa = :m"_s,
        {{u"h"_s, k.hall}, {u"m"_s, k.table}});
    Header h;
    if (!q.next())
        return h;
    h.found = true;
    h.pax = q.number(u"pax"_s);
    h.kuv_tut = q.number(u"kuv_tut"_s);
    h.harici_kuv_tut = q.number(u"harici_kuv_tut"_s);
    h.indpercent = q.number(u"indpercent"_s);
    h.total = q.number(u"total"_s);
    h.subtotal = q.number(u"subtotal"_s);
    h.on_odeme = q.number(u"on_odeme"_s);
    h.manindyuz = q.number(u"manindyuz"_s);
    h.manser = q.number(u"manser"_s);
    h.servpercent = q.number(u"servpercent"_s);
    h.Adsno = q.number(u"Adsno"_s);
    h.waiter = q.text(u"waiter"_s);
    h.waipwd = q.text(u"waipwd"_s);
    h.HESADI = q.text(u"HESADI"_s);
    h.gelissaat = q.text(u"gelissaat"_s);
    h.hesapterm = q.text(u"hesapterm"_s);
    h.hesapzaman = q.value(u"hesapzaman"_s).toDateTime();
    h.today = q.value(u"today"_s);
    h.lines = q.value(u"line_count"_s).toLongLong();
    h.markers = q.value(u"markers"_s).toLongLong();
    return h;
}

// The terminal whose payment screen holds one of the tables, or an empty text.
QString claimHolder(const Terminal& t, const Header& a, const Header& b)
{
    for (const Header* h : {&a, &b}) {
        const QString holder = claimHolderOtherThan(h->hesapterm, h->hesapzaman,
                                                    t.session.lblpcadi, t.clock.now());
        if (!holder.isEmpty())
            return holder;
    }
    return {};
}

// The source becomes a free table's header (its place on the map and its name stay).
void freeHeader(Db& db, const TableKey& k)
{
    resetTableHeader(db, {{u"h"_s, k.hall}, {u"m"_s, k.table}});
}

Params pair(const TableKey& from, const TableKey& to)
{
    return {{u"sh"_s, from.hall}, {u"sm"_s, from.table}, {u"th"_s, to.hall}, {u"tm"_s, to.table}};
}

QString firstSet(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b : a; }
double firstSet(double a, double b) { return a != 0 ? a : b; }

bool held(const QString& ozellik) { return ozellik.startsWith(u"RESERVE"_s); }

} // namespace

TableMoveResult CheckLineWriter::writeTableMove(const TableMoveOrder& o)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    const TableKey from{o.fromHall, o.fromTable}, to{s.pos_ed, s.masano};
    TableMoveResult r;
    Transaction tx(db);
    holdBoth(db, from, to);
    const Header src = readHeader(db, from), dst = readHeader(db, to);
    if (!src.found || !dst.found || src.lines == 0) {
        r.refusal = TableMoveResult::Refusal::Empty;
        return r;
    }
    if (src.Adsno > 0 && dst.Adsno > 0) {
        r.refusal = TableMoveResult::Refusal::BothNumbered;
        return r;
    }
    r.claimedBy = claimHolder(m_t, src, dst);
    if (!r.claimedBy.isEmpty()) {
        r.refusal = TableMoveResult::Refusal::Claimed;
        return r;
    }
    r.merged = dst.open();
    r.amount = src.subtotal;

    // Logged before the receiving table changes: the row carries its total before the move.
    gunluk(db, s, m_t.clock,
           AuditEntry{u"H.Trans"_s, to.hall + u' ' + to.table, dst.total,
                      from.hall + u' ' + from.table + u" Tutar "_s + numfmt::asStored(src.subtotal) +
                          u" Ads:"_s + numfmt::asStored(src.Adsno)});

    // The receiving header. A free table takes the source's check as it was; an open one
    // keeps its own waiter, arrival, percentages and account (the source's account only where
    // it has none) and gains the source's guests, cover, prepayment and money adjustments.
    const HallSettings hall = HallSettings::read(db, to.hall);
    Params h = {{u"th"_s, to.hall}, {u"tm"_s, to.table}};
    h.emplace_back(u"pax"_s, src.pax);
    h.emplace_back(u"kuv"_s, src.kuv_tut);
    h.emplace_back(u"on"_s, src.on_odeme);
    h.emplace_back(u"ads"_s, src.Adsno > 0 ? src.Adsno : dst.Adsno);
    h.emplace_back(u"no"_s, false);
    QString sql = u"UPDATE Q_master_table SET adisyaz = :no, Adsno = :ads, "
                  u"pax = COALESCE(pax, 0) + :pax, kuv_tut = COALESCE(kuv_tut, 0) + :kuv, "
                  u"on_odeme = COALESCE(on_odeme, 0) + :on"_s;
    if (r.merged) {
        sql += u", manindyuz = COALESCE(manindyuz, 0) + :mi, manser = COALESCE(manser, 0) + :ms, "
               u"HESADI = :acc, harici_kuv_tut = :hk"_s;
        h.emplace_back(u"mi"_s, src.manindyuz);
        h.emplace_back(u"ms"_s, src.manser);
        h.emplace_back(u"acc"_s, firstSet(dst.HESADI, src.HESADI));
        h.emplace_back(u"hk"_s, firstSet(dst.harici_kuv_tut, src.harici_kuv_tut));
    } else {
        sql += u", gelissaat = :gs, harici_kuv_tut = :hk, manindyuz = :mi, manser = :ms, "
               u"waiter = :w, waipwd = :wp, HESADI = :acc, indpercent = :ip, "
               u"servpercent = :sp, today = :td"_s;
        h.emplace_back(u"gs"_s, src.gelissaat);
        h.emplace_back(u"hk"_s, src.harici_kuv_tut);
        h.emplace_back(u"mi"_s, src.manindyuz);
        h.emplace_back(u"ms"_s, src.manser);
        h.emplace_back(u"w"_s, src.waiter);
        h.emplace_back(u"wp"_s, src.waipwd);
        h.emplace_back(u"acc"_s, src.HESADI);
        h.emplace_back(u"ip"_s, src.indpercent);
        // The receiving hall's automatic service where it has one, else the source's own.
        h.emplace_back(u"sp"_s, firstSet(hall.add_service_percent, src.servpercent));
        h.emplace_back(u"td"_s, src.today);
    }
    db.exec(sql + u" WHERE hall_name = :th AND Masa = :tm"_s, h);

    // Everything of the source's check goes along: lines, queue rows (an unsent line's ticket
    // prints under the table it went to), held lines, returned lines waiting for the fiscal
    // form, kitchen-display rows.
    const Params key = pair(from, to);
    Query moved = db.exec(u"UPDATE Q_master_detay SET hall_name = :th, masa = :tm "
                          u"WHERE hall_name = :sh AND masa = :sm"_s,
                          key);
    r.lines = moved.rowsAffected();
    for (const auto& [table, column] :
         {std::pair{u"Q_master_delete"_s, u"masa"_s}, std::pair{u"Q_mars"_s, u"Masa"_s},
          std::pair{u"Q_master_detay_MA"_s, u"masa"_s},
          std::pair{u"Q_Pda_screen"_s, u"masa"_s}})
        db.exec(u"UPDATE %1 SET hall_name = :th, %2 = :tm WHERE hall_name = :sh AND %2 = :sm"_s
                    .arg(table, column),
                key);
    // One discount mark per table: the receiving table keeps its own.
    if (dst.markers > 0)
        db.exec(u"DELETE FROM Q_disc_mdy WHERE hall_name = :sh AND masa = :sm"_s,
                {{u"sh"_s, from.hall}, {u"sm"_s, from.table}});
    else
        db.exec(u"UPDATE Q_disc_mdy SET hall_name = :th, masa = :tm "
                u"WHERE hall_name = :sh AND masa = :sm"_s,
                key);
    freeHeader(db, from);
    servis_auto(db, to.hall, to.table);
    tx.commit();
    return r;
}

ItemMoveResult CheckLineWriter::writeItemMove(const ItemMoveOrder& o)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    const TableKey from{o.fromHall, o.fromTable}, to{s.pos_ed, s.masano};
    ItemMoveResult r;
    Transaction tx(db);
    holdBoth(db, from, to);
    Query line = db.exec(
        u"SELECT d.sil, d.sip_time, d.ReceteKodu, d.ReceteAdi, d.ozellik, d.categori, "
        u"d.department, d.mal, d.bfiyat, d.adet, d.total, d.yaz, d.fatura, d.waiter "
        u"FROM Q_master_detay d WHERE d.QD_ID = :id AND d.hall_name = :h AND d.masa = :m"_s,
        {{u"id"_s, o.QD_ID}, {u"h"_s, from.hall}, {u"m"_s, from.table}});
    if (!line.next()) {
        r.refusal = ItemMoveResult::Refusal::Gone;
        return r;
    }
    r.name = line.text(u"ReceteAdi"_s);
    const double adet = line.number(u"adet"_s), lineTotal = line.number(u"total"_s),
                 bfiyat = line.number(u"bfiyat"_s), mal = line.number(u"mal"_s);
    const QVariant sil = line.value(u"sil"_s);
    const QString ozellik = line.text(u"ozellik"_s);
    // The copy a part move writes to the receiving table, taken before the next statement.
    Row part = {{u"sip_time"_s, line.text(u"sip_time"_s)},
                {u"sil"_s, sil},
                {u"hall_name"_s, to.hall},
                {u"masa"_s, to.table},
                {u"ozellik"_s, ozellik},
                {u"ReceteKodu"_s, line.text(u"ReceteKodu"_s)},
                {u"ReceteAdi"_s, r.name},
                {u"categori"_s, line.text(u"categori"_s)},
                {u"department"_s, line.text(u"department"_s)},
                {u"bfiyat"_s, bfiyat},
                {u"yaz"_s, line.flag(u"yaz"_s)},
                {u"fatura"_s, line.text(u"fatura"_s)},
                {u"waiter"_s, line.text(u"waiter"_s)}};
    const Header src = readHeader(db, from), dst = readHeader(db, to);
    const double q = o.quantity;
    if (q <= 0 || q > adet + kNothing) {
        r.refusal = ItemMoveResult::Refusal::TooMuch;
        r.remaining = adet;
        return r;
    }
    // A line worth more than its table's total (a table lowered below its lines) stays. The
    // total, not the amount due: a discounted check still moves its lines.
    if (lineTotal > src.total + kCent) {
        r.refusal = ItemMoveResult::Refusal::OverTable;
        return r;
    }
    r.claimedBy = claimHolder(m_t, src, dst);
    if (!r.claimedBy.isEmpty()) {
        r.refusal = ItemMoveResult::Refusal::Claimed;
        return r;
    }
    const bool whole = q > adet - kNothing;
    r.quantity = q;
    r.amount = whole ? lineTotal : bfiyat * q;
    r.remaining = whole ? 0 : adet - q;
    const double cost = whole || adet == 0 ? mal : mal / adet * q;

    // A free receiving table is opened for the waiter whose code was given, unless another
    // terminal opened it meanwhile.
    if (!o.waiter.isEmpty()) {
        db.exec(u"UPDATE Q_master_table SET "
                u"waipwd = CASE WHEN COALESCE(waiter, '') = '' THEN :wp ELSE waipwd END, "
                u"gelissaat = CASE WHEN COALESCE(waiter, '') = '' THEN :gs ELSE gelissaat END, "
                u"today = CASE WHEN COALESCE(waiter, '') = '' THEN :td ELSE today END, "
                u"waiter = CASE WHEN COALESCE(waiter, '') = '' THEN :w ELSE waiter END "
                u"WHERE hall_name = :h AND Masa = :m"_s,
                {{u"wp"_s, o.waiterCode},
                 {u"gs"_s, m_t.clock.timeText()},
                 {u"td"_s, s.tarih.isValid() ? s.tarih : m_t.clock.today()},
                 {u"w"_s, o.waiter},
                 {u"h"_s, to.hall},
                 {u"m"_s, to.table}});
    }
    gunluk(db, s, m_t.clock,
           AuditEntry{u"U.Trans"_s, r.name, q,
                      u"POS: "_s + from.hall + u":Masa "_s + from.table});

    Params key = pair(from, to);
    key.emplace_back(u"id"_s, o.QD_ID);
    key.emplace_back(u"sil"_s, sil);
    if (whole) {
        // The line with its feature lines (same group, no price, written before it), its
        // queue row while it waits to be sent and its held-line row.
        db.exec(u"UPDATE Q_master_detay SET hall_name = :th, masa = :tm WHERE QD_ID = :id"_s,
                {{u"th"_s, to.hall}, {u"tm"_s, to.table}, {u"id"_s, o.QD_ID}});
        if (!sil.isNull()) {
            db.exec(u"UPDATE Q_master_detay SET hall_name = :th, masa = :tm "
                    u"WHERE hall_name = :sh AND masa = :sm AND sil = :sil AND QD_ID < :id AND "
                    u"COALESCE(bfiyat, 0) = 0 AND COALESCE(total, 0) = 0"_s,
                    key);
            db.exec(u"UPDATE Q_master_delete SET hall_name = :th, masa = :tm "
                    u"WHERE hall_name = :sh AND masa = :sm AND sil = :sil AND "
                    u"COALESCE(iade, 0) = 0"_s,
                    [&] {
                        Params p = pair(from, to);
                        p.emplace_back(u"sil"_s, sil);
                        return p;
                    }());
        }
    } else {
        Params lower = {{u"id"_s, o.QD_ID}, {u"q"_s, q}, {u"a"_s, r.amount}, {u"c"_s, cost},
                        {u"least"_s, q - kNothing}};
        Query lowered = db.exec(
            u"UPDATE Q_master_detay SET mal = COALESCE(mal, 0) - :c, adet = adet - :q, "
            u"total = COALESCE(total, 0) - :a WHERE QD_ID = :id AND adet >= :least"_s,
            lower);
        if (lowered.rowsAffected() != 1) {
            r.refusal = ItemMoveResult::Refusal::TooMuch;
            return r;
        }
        part.emplace_back(u"mal"_s, cost);
        part.emplace_back(u"adet"_s, q);
        part.emplace_back(u"total"_s, r.amount);
        insertRow(db, u"Q_master_detay"_s, part);
        // An unsent line's queue row is split as the line is: each part prints under its
        // own table.
        if (!sil.isNull()) {
            Query queued = db.exec(
                u"SELECT QT_ID, gndr, ozellik, ReceteKodu, ReceteAdi, adet, category, "
                u"department, articel_id FROM Q_master_delete WHERE hall_name = :h AND "
                u"masa = :m AND sil = :sil AND COALESCE(iade, 0) = 0 ORDER BY QT_ID"_s,
                {{u"h"_s, from.hall}, {u"m"_s, from.table}, {u"sil"_s, sil}});
            if (queued.next() && queued.number(u"adet"_s) > q + kNothing) {
                const Row copy = {{u"sil"_s, sil},
                                  {u"gndr"_s, queued.text(u"gndr"_s)},
                                  {u"iade"_s, 0},
                                  {u"ozellik"_s, queued.text(u"ozellik"_s)},
                                  {u"hall_name"_s, to.hall},
                                  {u"masa"_s, to.table},
                                  {u"ReceteKodu"_s, queued.text(u"ReceteKodu"_s)},
                                  {u"ReceteAdi"_s, queued.text(u"ReceteAdi"_s)},
                                  {u"adet"_s, q},
                                  {u"category"_s, queued.text(u"category"_s)},
                                  {u"department"_s, queued.text(u"department"_s)},
                                  {u"articel_id"_s, queued.value(u"articel_id"_s)}};
                db.exec(u"UPDATE Q_master_delete SET adet = adet - :q WHERE QT_ID = :k"_s,
                        {{u"q"_s, q}, {u"k"_s, queued.value(u"QT_ID"_s)}});
                insertRow(db, u"Q_master_delete"_s, copy);
            }
        }
    }
    if (held(ozellik)) {
        // The held-line row of the product goes along (split when part of the line moves).
        const QVariant mdy = db.scalar(
            u"SELECT MIN(MDY_ID) FROM Q_mars WHERE hall_name = :sh AND Masa = :sm AND "
            u"MADI = :n AND adet >= :least"_s,
            {{u"sh"_s, from.hall},
             {u"sm"_s, from.table},
             {u"n"_s, r.name.left(80)},
             {u"least"_s, q - kNothing}});
        if (!mdy.isNull()) {
            const double heldQuantity =
                db.scalar(u"SELECT adet FROM Q_mars WHERE MDY_ID = :k"_s, {{u"k"_s, mdy}})
                    .toDouble();
            if (heldQuantity > q + kNothing) {
                db.exec(u"UPDATE Q_mars SET adet = adet - :q WHERE MDY_ID = :k"_s,
                        {{u"q"_s, q}, {u"k"_s, mdy}});
                insertRow(db, u"Q_mars"_s,
                          {{u"hall_name"_s, to.hall},
                           {u"Masa"_s, to.table},
                           {u"MADI"_s, r.name.left(80)},
                           {u"adet"_s, q}});
            } else {
                db.exec(u"UPDATE Q_mars SET hall_name = :th, Masa = :tm WHERE MDY_ID = :k"_s,
                        {{u"th"_s, to.hall}, {u"tm"_s, to.table}, {u"k"_s, mdy}});
            }
        }
    }

    // Both headers by arithmetic on what the rows hold now.
    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, total = COALESCE(total, 0) - :a, "
            u"subtotal = COALESCE(subtotal, 0) - :a WHERE hall_name = :h AND Masa = :m"_s,
            {{u"no"_s, false}, {u"a"_s, r.amount}, {u"h"_s, from.hall}, {u"m"_s, from.table}});
    servis_auto2(db, from.hall, from.table);
    // The source's last line gone: the table is freed as taking its last line back frees it,
    // instead of standing taken with its waiter and cover and nothing on it.
    if (whole)
        r.sourceFreed = releaseTableHoldingNothing(db, from.hall, from.table);
    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, total = COALESCE(total, 0) + :a, "
            u"subtotal = COALESCE(subtotal, 0) + :a WHERE hall_name = :h AND Masa = :m"_s,
            {{u"no"_s, false}, {u"a"_s, r.amount}, {u"h"_s, to.hall}, {u"m"_s, to.table}});
    servis_auto(db, to.hall, to.table);
    tx.commit();
    return r;
}

} // namespace ostrima
