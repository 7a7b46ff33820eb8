/*
 * Writes one ordered line to the current table's check. readContext gathers what the add needs in
 * one statement, and unitPrice turns the ordered price into the charged one. writeLine then checks
 * credit and stock, inserts the feature lines, the queue row and the product line under one line
 * group number, raises the header through headerStatement, and adds the audit, kitchen-display and
 * held rows. write wraps all of this in a transaction, commits only a written line and reports a
 * refusal after the transaction block has ended. hallPrice and salePrice choose the price by the
 * hall's price level, asking for one when it is -1 and refusing when it is 0.
 */
#include "service/check_lines.h"

#include "core/clock.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/typed_text.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/schema.h"

namespace ostrima {

using namespace Qt::StringLiterals;

// Only `ILAVESIP` is added; every rule keeps the struct's default, so the order screen applies
// them all.
CheckLineOrder CheckLineOrder::orderScreen()
{
    CheckLineOrder o;
    o.markAdditional = true;
    return o;
}

CheckLineOrder CheckLineOrder::favourite()
{
    CheckLineOrder o;
    o.firstLinePrice = false;
    return o;
}

// `fatura` is set to an empty QString rather than left unset, so writeLine's value_or keeps that
// empty text instead of taking the group's invoice class.
CheckLineOrder CheckLineOrder::codeEntry()
{
    CheckLineOrder o;
    o.firstLinePrice = false;
    o.coverCharge = false;
    o.audit = false;
    o.fatura = QString();
    return o;
}

namespace {

// What an add needs of the hall, the group, the product, the terminal and the table, read
// in the add's transaction with one statement.
struct LineContext {
    // Percentage of the unit price charged for Portion::A (unit / 100 * azyuzde).
    double azyuzde = 0;
    // Prepaid hall flag; the credit check applies only when both this and the order's creditCheck
    // are set.
    bool aqua = false;
    QString department, category, fatura;
    int articel_id = 0;
    double subtotal = 0;
    // True when the table already has any `Q_master_detay` row; the first-line price applies only
    // while this is false.
    bool hasLines = false;
    // `Q_CONSTANT` value: above 0 it replaces the first line's price, and -1 makes that line free.
    double constant = 0;
    QString tableWaiter;
    bool countsStock = false; // the terminal's `kritik`
    double stock = 0;         // the product's `BGNSAT`
};

// Each value is a scalar subquery with LIMIT 1, and most have an ORDER BY on the row id, so the
// lowest-id row wins among duplicates and a missing row leaves that column alone.
LineContext readContext(Db& db, const Session& session, const CheckLineOrder& o)
{
    Query q = db.exec(
        u"SELECT "
        u"(SELECT a.azyuzde FROM Q_Admin a WHERE a.hall_name = :hal ORDER BY a.hall_id LIMIT 1) "
        u"AS azyuzde, "
        u"(SELECT a.aqua FROM Q_Admin a WHERE a.hall_name = :hal ORDER BY a.hall_id LIMIT 1) "
        u"AS aqua, "
        u"(SELECT s.DEPARTMENT FROM Q_Admin_Second s WHERE s.hall_name = :hal AND s.GRUP = :grp "
        u"ORDER BY s.D_ID LIMIT 1) AS department, "
        u"(SELECT s.articel_id FROM Q_Admin_Second s WHERE s.hall_name = :hal AND s.GRUP = :grp "
        u"ORDER BY s.D_ID LIMIT 1) AS articel_id, "
        u"(SELECT g.CATEGORY FROM Q_Grups g WHERE g.Grup = :grp ORDER BY g.GRUP_ID LIMIT 1) "
        u"AS category, "
        u"(SELECT g.fatura FROM Q_Grups g WHERE g.Grup = :grp ORDER BY g.GRUP_ID LIMIT 1) "
        u"AS fatura, "
        u"(SELECT t.subtotal FROM Q_master_table t WHERE t.hall_name = :hal AND t.Masa = :ms "
        u"LIMIT 1) AS subtotal, "
        u"(SELECT t.waiter FROM Q_master_table t WHERE t.hall_name = :hal AND t.Masa = :ms "
        u"LIMIT 1) AS waiter, "
        u"(SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :hal AND d.masa = :ms) "
        u"AS lines, "
        u"(SELECT c.CONSTANT FROM Q_CONSTANT c LIMIT 1) AS konstant, "
        u"(SELECT k.kritik FROM q_admin_c k WHERE k.clnum = :pc ORDER BY k.ID_MS LIMIT 1) "
        u"AS kritik, "
        u"(SELECT i.BGNSAT FROM Q_ITEMS i WHERE i.KODU = :kod ORDER BY i.URUN_ID LIMIT 1) "
        u"AS bgnsat"_s,
        {{u"hal"_s, session.pos_ed},
         {u"grp"_s, o.group},
         {u"ms"_s, session.masano},
         {u"pc"_s, session.lblpcadi},
         {u"kod"_s, o.code}});
    LineContext c;
    // With no result row, every field keeps its default: no percentage, no lines and zero stock,
    // so no stock check happens.
    if (!q.next())
        return c;
    c.azyuzde = q.number(u"azyuzde"_s);
    c.aqua = q.flag(u"aqua"_s);
    c.department = q.text(u"department"_s);
    c.articel_id = q.whole(u"articel_id"_s);
    c.category = q.text(u"category"_s);
    c.fatura = q.text(u"fatura"_s);
    c.subtotal = q.number(u"subtotal"_s);
    c.tableWaiter = q.text(u"waiter"_s);
    c.hasLines = q.value(u"lines"_s).toLongLong() > 0;
    c.constant = q.number(u"konstant"_s);
    c.countsStock = q.flag(u"kritik"_s);
    c.stock = q.number(u"bgnsat"_s);
    return c;
}

// The portion as the line's name carries it: nothing for a normal portion, else " D" etc.
QString portionMark(Portion p)
{
    return p == Portion::T ? QString() : u' ' + portionText(p);
}

// Worked example: unitPrice 10 gives 20 for D and 15 for OneAndHalf, and 6 for A when azyuzde is
// 60. On an empty table with constant 25 the result is 25 whatever the portion. A complimentary
// line returns 0 before any of this.
double unitPrice(const CheckLineOrder& o, const LineContext& c)
{
    if (o.complimentary)
        return 0;
    double unit = o.unitPrice;
    if (o.portion == Portion::D)
        unit *= 2;
    else if (o.portion == Portion::OneAndHalf)
        unit *= 1.5;
    else if (o.portion == Portion::A)
        unit = unit / 100 * c.azyuzde;
    // The first line of an empty table may have a price of its own.
    if (o.firstLinePrice && !c.hasLines) {
        // Any constant other than a positive value or -1 (0, or -2) leaves the computed price
        // unchanged.
        if (c.constant > 0)
            unit = c.constant;
        else if (c.constant == -1)
            unit = 0;
    }
    return unit;
}

// The header's amounts change by arithmetic in the statement, so adds from two terminals
// both count; a prepaid hall's credit is checked in the same statement.
QString headerStatement(const CheckLineOrder& o)
{
    // The cover term is appended to both the subtotal and the total expressions, and it adds
    // `kuv_tut` only while the stored subtotal is 0.
    const QString cover = o.coverCharge ? u" + CASE WHEN COALESCE(subtotal, 0) = 0 THEN "
                                          u"COALESCE(kuv_tut, 0) ELSE 0 END"_s
                                        : QString();
    QString sql =
        u"UPDATE Q_master_table SET adisyaz = :yaz, subtotal = COALESCE(subtotal, 0) + :t"_s;
    sql += cover;
    sql += u", total = COALESCE(total, 0) + :t"_s;
    sql += cover;
    if (o.markAdditional)
        sql += u", ILAVESIP = :ilave"_s;
    sql += u", waiter = "_s;
    // A non-empty checkWaiter overwrites the header's waiter. Otherwise the header keeps its own
    // and only an empty one is filled with :w.
    sql += o.checkWaiter && !o.checkWaiter->isEmpty()
               ? u":w"_s
               : u"CASE WHEN COALESCE(waiter, '') = '' THEN :w ELSE waiter END"_s;
    if (o.secondWaiter)
        sql += u", waipwd = :wp"_s;
    if (o.arrival)
        sql += u", gelissaat = :gs"_s;
    if (o.businessDate)
        sql += u", today = :td"_s;
    // With :aqua 0 the condition always holds. With 1 the row changes only if the new subtotal
    // stays at or below 0: subtotal -50 with :t 30 updates the row, but :t 60 changes no row.
    return sql + u" WHERE hall_name = :posadi AND Masa = :ms AND "
                 u"(:aqua = 0 OR COALESCE(subtotal, 0) + :t <= 0)"_s;
}

// Called only after a refusal: Stock gets a short message, and any other refusal gets the credit
// dialog.
void tellRefusal(Interaction& ui, CheckLineResult::Refusal r)
{
    if (r == CheckLineResult::Refusal::Stock) {
        ui.tell(u"Ürün Kalmadı"_s);
        return;
    }
    TaskDialog d;
    d.instruction = u"KREDI YETERSIZ"_s;
    d.content = u"Kredi Bakiye Yetersiz"_s;
    d.expandedText = u"KREDI YETERSIZ"_s;
    d.buttons = {u"Tamam"_s};
    ui.ask(d);
}

} // namespace

// Takes the price level from the hall's lowest-id `Q_Admin` row and truncates it to an integer. A
// level of 2 reads `sfiyat2`. A code with no `Q_ITEMS` row gives 0.
double hallPrice(Db& db, const QString& hall, const QString& code)
{
    Query q = db.exec(
        u"SELECT i.SFIYAT, i.sfiyat2, i.sfiyat3, i.sfiyat4, "
        u"(SELECT a.fiyattipi FROM Q_Admin a WHERE a.hall_name = :hal ORDER BY a.hall_id "
        u"LIMIT 1) AS fiyattipi FROM Q_ITEMS i WHERE i.KODU = :kod ORDER BY i.URUN_ID"_s,
        {{u"hal"_s, hall}, {u"kod"_s, code}});
    if (!q.next())
        return 0;
    static const QString columns[] = {u"SFIYAT"_s, u"sfiyat2"_s, u"sfiyat3"_s, u"sfiyat4"_s};
    const int type = static_cast<int>(q.number(u"fiyattipi"_s));
    return type >= 1 && type <= 4 ? q.number(columns[type - 1]) : 0;
}

void tellNoPrice(Interaction& ui)
{
    TaskDialog d;
    d.instruction = u"Ürünün Satış Fiyatı Sıfır"_s;
    d.content = u"Ürünün Satış Fiyatı Olmadıgı İçin İşlem Edildi"_s;
    d.expandedText = u"Seçili Ürün İçin Fiyat Yönetimden Giriniz"_s;
    d.buttons = {u"Tamam"_s};
    ui.ask(d);
}

// -1 from hallPrice means the price is asked at sale: the trimmed entry must parse and be above 0,
// else the add stops. A 0 price shows tellNoPrice and stops.
std::optional<double> salePrice(const Terminal& t, const QString& code)
{
    const double price = hallPrice(t.db, t.session.pos_ed, code);
    if (price == -1) {
        double asked = 0;
        if (!numfmt::parse(t.ui.prompt(PromptMode::ProductPrice).entry().trimmed(), &asked) ||
            asked <= 0)
            return std::nullopt;
        return asked;
    }
    if (price == 0) {
        tellNoPrice(t.ui);
        return std::nullopt;
    }
    return price;
}

CheckLineWriter::CheckLineWriter(const Terminal& terminal) : m_t(terminal) {}

CheckLineResult CheckLineWriter::write(const CheckLineOrder& o,
                                       const std::function<void()>& alsoInTransaction)
{
    // The features text is typed (the features dialog): refused before anything is written
    // when it does not fit its column, rather than stored cut.
    checkTypedText(o.ozellik, u"Ürün Özellikleri"_s,
                   declaredWidth(u"Q_master_detay"_s, u"ozellik"_s));
    CheckLineResult r;
    {
        // The transaction is committed only for a written line, after alsoInTransaction; a refusal
        // leaves the block without commit.
        Transaction tx(m_t.db);
        r = writeLine(o);
        if (r.written()) {
            if (alsoInTransaction)
                alsoInTransaction();
            tx.commit();
        }
    }
    if (!r.written()) {
        // Runs for every refusal, whichever step in writeLine refused, and the dialog appears only
        // now that the transaction block has ended.
        counters::giveBackSilmeNo(m_t.db);
        tellRefusal(m_t.ui, r.refusal);
    }
    return r;
}

// Refusals that come after the stock update or the inserts depend on the caller's uncommitted
// transaction to undo those rows.
CheckLineResult CheckLineWriter::writeLine(const CheckLineOrder& o)
{
    Db& db = m_t.db;
    Session& session = m_t.session;
    const QString& hall = session.pos_ed;
    const QString& masa = session.masano;
    CheckLineResult r;
    counters::raiseSilmeNoOnTheWay(db); // with the context's read, which opens the transaction
    const LineContext c = readContext(db, session, o);
    // value_or takes an order's value whenever it is set, even an empty one, and falls back to the
    // context only when it is unset.
    const QString category = o.category.value_or(c.category);
    const QString department = o.department.value_or(c.department);
    const QString fatura = o.fatura.value_or(c.fatura);
    const QString name = o.name + portionMark(o.portion);
    // Waiter chain: the order's waiter, then the table's, then the session's waiter, then the
    // cashier.
    QString waiter = !o.waiter.isEmpty() ? o.waiter : c.tableWaiter;
    if (waiter.isEmpty())
        waiter = !session.waiter.isEmpty() ? session.waiter : session.cash_ed;
    // The header's waiter: the one the order names, else the table keeps its own, and a
    // table without one gets the line's (a table with lines and no waiter would show free).
    const QString headerWaiter =
        o.checkWaiter && !o.checkWaiter->isEmpty() ? *o.checkWaiter : QString();
    const bool credit = o.creditCheck && c.aqua;

    r.unit = unitPrice(o, c);
    r.amount = r.unit * o.quantity;
    auto refuse = [&](CheckLineResult::Refusal why) {
        r.refusal = why; // the caller rolls back what was written
        return r;
    };
    // This early credit check uses the subtotal as readContext read it; the header statement
    // checks again at write time.
    if (credit && r.amount + c.subtotal > 0)
        return refuse(CheckLineResult::Refusal::Credit);
    // Stock counts below 1 skip the check. Otherwise a count of 1 refuses, and so does an order of
    // at least the count: with 5 left, 3 brings it to 2 and 5 is refused, so the count stops at 1.
    if (o.stockCountdown && c.countsStock && c.stock >= 1) {
        if (c.stock == 1 || o.quantity >= c.stock)
            return refuse(CheckLineResult::Refusal::Stock);
        // Lowered only while enough is left, also against another terminal's order.
        Query s = db.exec(u"UPDATE Q_ITEMS SET BGNSAT = BGNSAT - :q WHERE KODU = :k AND "
                          u"BGNSAT > :q AND BGNSAT <> 1"_s,
                          {{u"q"_s, o.quantity}, {u"k"_s, o.code}});
        // No row changed means another terminal lowered the count meanwhile, or no item has this
        // code.
        if (s.rowsAffected() <= 0)
            return refuse(CheckLineResult::Refusal::Stock);
    }

    // One number ties the feature lines, the queue row and the product line into one line group.
    r.sil = counters::nextSilmeNo(db);
    const double n = double(r.sil);
    const QString now = m_t.clock.timeText();
    const QString& ozellik = o.ozellik;
    // Feature lines carry no cost, price or amount, only their own quantity; their stock code is
    // cut to 20 characters.
    for (const FeatureLine& f : o.featureLines) {
        insertRow(db, u"Q_master_detay"_s,
                  {{u"sil"_s, n},
                   {u"hall_name"_s, hall},
                   {u"masa"_s, masa},
                   {u"ozellik"_s, ozellik},
                   {u"ReceteKodu"_s, f.code.left(20)},
                   // The feature line is named by the features text; the whole text
                   // is in its `ozellik`, the name column holds what fits.
                   {u"ReceteAdi"_s, o.ozellik.left(declaredWidth(u"Q_master_detay"_s,
                                                                 u"ReceteAdi"_s))},
                   {u"categori"_s, category},
                   {u"department"_s, department},
                   {u"mal"_s, 0.0},
                   {u"bfiyat"_s, 0.0},
                   {u"adet"_s, f.quantity},
                   {u"total"_s, 0.0},
                   {u"yaz"_s, false},
                   {u"sip_time"_s, now},
                   {u"fatura"_s, fatura},
                   {u"waiter"_s, waiter}});
    }
    // Queue row for the send, with the hall's `articel_id` for the group.
    insertRow(db, u"Q_master_delete"_s,
              {{u"sil"_s, n},
               {u"gndr"_s, u"gonder"_s},
               {u"iade"_s, 0},
               {u"ozellik"_s, ozellik},
               {u"hall_name"_s, hall},
               {u"masa"_s, masa},
               {u"ReceteKodu"_s, o.code},
               {u"ReceteAdi"_s, name},
               {u"adet"_s, o.quantity},
               {u"category"_s, category},
               {u"department"_s, department},
               {u"articel_id"_s, c.articel_id}});
    // Example: unit 15 and quantity 2 give `total` 30, and `mal` is unitCost × 2.
    insertRow(db, u"Q_master_detay"_s,
              {{u"sil"_s, n},
               {u"hall_name"_s, hall},
               {u"masa"_s, masa},
               {u"ozellik"_s, ozellik},
               {u"ReceteKodu"_s, o.code},
               {u"ReceteAdi"_s, name},
               {u"categori"_s, category},
               {u"department"_s, department},
               {u"mal"_s, o.unitCost * o.quantity},
               {u"bfiyat"_s, r.unit},
               {u"adet"_s, o.quantity},
               {u"total"_s, r.amount},
               {u"yaz"_s, false},
               {u"sip_time"_s, now},
               {u"fatura"_s, fatura},
               {u"waiter"_s, waiter}});

    // :t is the line amount added to the header; :aqua is 1 only when the credit condition must
    // hold.
    Params header = {{u"yaz"_s, false},
                     {u"t"_s, r.amount},
                     {u"posadi"_s, hall},
                     {u"ms"_s, masa},
                     {u"aqua"_s, credit ? 1 : 0}};
    if (o.markAdditional)
        header.emplace_back(u"ilave"_s, true);
    // :w is the order's header waiter when given, else the line's waiter, so a table never ends up
    // with an empty waiter.
    header.emplace_back(u"w"_s, headerWaiter.isEmpty() ? waiter : headerWaiter);
    if (o.secondWaiter)
        header.emplace_back(u"wp"_s, *o.secondWaiter);
    if (o.arrival)
        header.emplace_back(u"gs"_s, *o.arrival);
    if (o.businessDate)
        header.emplace_back(u"td"_s, *o.businessDate);
    // In credit mode, no changed row means the new subtotal would go above 0, and the lines
    // already inserted are undone with the transaction.
    if (credit) {
        // The credit limit is in the statement's condition: no row changed is a refusal.
        if (db.exec(headerStatement(o), header).rowsAffected() <= 0)
            return refuse(CheckLineResult::Refusal::Credit);
    } else {
        db.write(headerStatement(o), header);
    }

    // The check number is `adi_ed` when it parses as a number, else null; the date is the
    // session's when valid, else today.
    if (o.audit) {
        double checkNo = 0;
        const bool numbered = numfmt::parse(session.adi_ed.trimmed(), &checkNo);
        const AuditLineContext line{waiter,
                                    session.tarih.isValid() ? session.tarih : m_t.clock.today(),
                                    r.amount, numbered ? QVariant(checkNo) : QVariant()};
        gunluk(db, session, m_t.clock, AuditEntry{u"Ekle"_s, name, o.quantity, u"Ekle"_s}, line);
    }
    // Only departments beginning with "SCREEN", in any case, get a display row; the department
    // also serves as its `PRNT_PATH`.
    if (o.kitchenDisplay && department.startsWith(u"SCREEN"_s, Qt::CaseInsensitive)) {
        insertRow(db, u"Q_Pda_screen"_s,
                  {{u"ReceteAdi"_s, name},
                   {u"hall_name"_s, hall},
                   {u"masa"_s, masa},
                   {u"department"_s, department},
                   {u"adet"_s, o.quantity},
                   {u"ozellik"_s, ozellik},
                   {u"PRNT_PATH"_s, department},
                   {u"garson"_s, waiter}});
    }
    // The held row's name is cut to 80 characters.
    if (o.held) {
        insertRow(db, u"Q_mars"_s,
                  {{u"hall_name"_s, hall},
                   {u"Masa"_s, masa},
                   {u"MADI"_s, name.left(80)},
                   {u"adet"_s, o.quantity}});
    }
    return r;
}

} // namespace ostrima
