/*
 * Applies the adjustments of the current table's check (discount, service charge, guests, cover
 * price and one line's unit price) and reads them back for display. Each button flow checks that a
 * table is selected and that no other terminal holds a live payment-screen claim. Where the hall's
 * settings ask for it, the flow opens an authorisation prompt. It then takes the value from the
 * keypad or a prompt and passes it to the matching write. Every write opens a transaction, takes
 * the closing lock, holds the header row through holdHeader, changes the header with UPDATE
 * statements, runs servis_auto and commits. The Session inside the Terminal supplies the hall
 * (pos_ed) and table (masano) that key every statement.
 */
#include "settlement/check_adjustments.h"

#include <cmath>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/errors.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/table_header.h"
#include "service/check_lines.h"
#include "settings/terminal_settings.h"
#include "settlement/closing.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr double kCent = 0.005; // amounts closer than half a cent are the same

// The header as the write finds it, read once the row is held.
struct Header {
    // False when the table has no header row; every write then returns its result without writing,
    // so its kind stays Stopped.
    bool found = false;
    // Read after the row is held, so these are the values of the row that the following UPDATEs
    // act on within the same transaction.
    double total = 0, subtotal = 0, Adsno = 0, kuv_tut = 0, pax = 0, harici_kuv_tut = 0;
};

// The :h and :m parameters that every statement in this file binds, taken from the session's hall
// and table.
Params key(const Session& s)
{
    return {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
}

// The adjustments decide the amount due, so it stays as another terminal's open payment
// screen shows it (as for the account): refused while that terminal's claim is alive.
void requireNoPaymentScreenElsewhere(const Terminal& t)
{
    const Session& s = t.session;
    Query q = t.db.exec(u"SELECT hesapterm, hesapzaman FROM Q_master_table "
                        u"WHERE hall_name = :h AND Masa = :m"_s,
                        key(s));
    // With no header row there is no claim to check.
    if (!q.next())
        return;
    // Empty when the claim is this terminal's own (lblpcadi), has no holder or time, or has
    // lapsed; only a live claim by another terminal gives a name.
    const QString holder = claimHolderOtherThan(q.text(u"hesapterm"_s),
                                                q.value(u"hesapzaman"_s).toDateTime(),
                                                s.lblpcadi, t.clock.now());
    // Thrown as a UserError, so a caller inside a transaction stops before any write.
    if (!holder.isEmpty())
        throw UserError(claimedByText(holder));
}

// Inside the write's transaction: takes the table's closing lock (no payment screen opens on
// it meanwhile) and checks the claim, then holds the table's header row until the
// transaction ends (an add in progress on another terminal commits first) and reads it.
Header holdHeader(const Terminal& t)
{
    Db& db = t.db;
    const Session& s = t.session;
    // The closing lock comes first, so no payment screen can open between the claim check below
    // and the write that follows it.
    counters::serialiseTable(db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
    requireNoPaymentScreenElsewhere(t);
    // The row stays held until the transaction ends; an add already in progress on another
    // terminal commits before this returns.
    holdTableHeader(db, key(s));
    // This read follows the hold, so the caller's checks and audit values agree with the row it is
    // about to change.
    Query q = db.exec(u"SELECT total, subtotal, Adsno, kuv_tut, pax, harici_kuv_tut FROM "
                      u"Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                      key(s));
    Header h;
    // found stays false and callers return before committing.
    if (!q.next())
        return h;
    h.found = true;
    h.total = q.number(u"total"_s);
    h.subtotal = q.number(u"subtotal"_s);
    h.Adsno = q.number(u"Adsno"_s);
    h.kuv_tut = q.number(u"kuv_tut"_s);
    h.pax = q.number(u"pax"_s);
    h.harici_kuv_tut = q.number(u"harici_kuv_tut"_s);
    return h;
}

// Audit detail built from the check number as stored, the hall and the table.
QString checkDetail(const Session& s, double Adsno)
{
    return u"Ads: "_s + numfmt::asStored(Adsno) + u"  Pos "_s + s.pos_ed + u" Masa: "_s
           + s.masano;
}

QDate businessDate(const Terminal& t)
{
    // The session's business date where one is set, otherwise the clock's calendar day.
    return t.session.tarih.isValid() ? t.session.tarih : t.clock.today();
}

// A whole amount: a fractional part of one half or more goes up, a smaller one is dropped.
double wholeAmount(double v)
{
    // Example: 12.5 becomes 13 and 12.49 becomes 12; -2.5 gives floor(-2.0), which is -2.
    return std::floor(v + 0.5);
}

std::optional<double> promptNumber(const PromptResult& r)
{
    double v = 0;
    // A cancelled prompt and text that numfmt::parse rejects both give no value, so callers stop
    // without writing.
    if (r.isCancelled() || !numfmt::parse(r.entry().trimmed(), &v))
        return std::nullopt;
    return v;
}

} // namespace

CheckAdjustmentView checkAdjustments(Db& db, const QString& hall, const QString& table)
{
    CheckAdjustmentView v;
    // One query reads the header's adjustment columns, the sum of the table's lines and the waiter
    // on the newest Q_disc_mdy row (highest auto_no).
    Query q = db.exec(
        u"SELECT h.indpercent, h.manindyuz, h.indtotal, h.servpercent, h.manser, h.kuv_tut, "
        u"h.pax, h.harici_kuv_tut, (SELECT SUM(d.total) FROM Q_master_detay d WHERE "
        u"d.hall_name = h.hall_name AND d.masa = h.Masa) AS lines, (SELECT w.waiter FROM "
        u"Q_disc_mdy w WHERE w.hall_name = h.hall_name AND w.masa = h.Masa ORDER BY "
        u"w.auto_no DESC LIMIT 1) AS disc_by FROM Q_master_table h WHERE h.hall_name = :h "
        u"AND h.Masa = :m"_s,
        {{u"h"_s, hall}, {u"m"_s, table}});
    // No header: every field keeps its zero default.
    if (!q.next())
        return v;
    v.indpercent = q.number(u"indpercent"_s);
    v.manindyuz = q.number(u"manindyuz"_s);
    v.indtotal = q.number(u"indtotal"_s);
    v.servpercent = q.number(u"servpercent"_s);
    v.manser = q.number(u"manser"_s);
    // The service in money is worked out from the lines, not read from the header. Example: lines
    // of 200 at 10% with manser 5 give 200 / 100 * 10 + 5 = 25.
    v.service = q.number(u"lines"_s) / 100 * v.servpercent + v.manser;
    v.kuv_tut = q.number(u"kuv_tut"_s);
    v.pax = q.number(u"pax"_s);
    v.harici_kuv_tut = q.number(u"harici_kuv_tut"_s);
    v.authorisedBy = q.text(u"disc_by"_s);
    return v;
}

CheckAdjustments::CheckAdjustments(const Terminal& terminal) : m_t(terminal) {}

AdjustmentResult CheckAdjustments::run(Adjustment which, qint64 QD_ID)
{
    switch (which) {
    case Adjustment::DiscountPercent:
        return indirimYuzde();
    case Adjustment::DiscountAmount:
        return indirimTutar();
    case Adjustment::ServicePercent:
        return servisYuzde();
    case Adjustment::ServiceAmount:
        return servisTutar();
    case Adjustment::Guests:
        return kisiSayisi();
    case Adjustment::CoverPrice:
        return kisiFiyati();
    case Adjustment::Price:
        return fiyatDegistir(QD_ID);
    }
    // Reached only for a value outside the enum; the result is a default (Stopped) one.
    return {};
}

bool CheckAdjustments::tableHasLines()
{
    const Session& s = m_t.session;
    // No table selected gives false without touching the database.
    if (s.masano.trimmed().isEmpty())
        return false;
    // Throws while another terminal's payment screen holds the table, before any prompt opens.
    requireNoPaymentScreenElsewhere(m_t);
    // Counts detail lines only, so a header that carries only a cover counts as having no lines
    // here.
    return m_t.db
               .scalar(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h AND "
                       u"masa = :m"_s,
                       key(s))
               .toLongLong()
           > 0;
}

// --- discounts ------------------------------------------------------------------------------

AdjustmentResult CheckAdjustments::indirimYuzde()
{
    if (!tableHasLines())
        return {};
    Session& s = m_t.session;
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    // Without ask_disc the discount is recorded as given by the cashier (cash_ed); with it, by
    // s.islemyapan once the authorisation prompt succeeds.
    QString by = s.cash_ed;
    if (hall.ask_disc) {
        if (m_t.ui.prompt(PromptMode::Discount).isCancelled())
            return {};
        by = s.islemyapan;
    }
    // The keypad opens with 0 as its reference. A closed keypad gives no value and nothing is
    // written.
    const std::optional<double> p = m_t.ui.amount({AmountMode::DiscountPercent, 0});
    if (!p)
        return {};
    return writeDiscount(AmountMode::DiscountPercent, *p, by);
}

AdjustmentResult CheckAdjustments::indirimTutar()
{
    if (!tableHasLines())
        return {};
    Session& s = m_t.session;
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    QString by = s.cash_ed;
    if (hall.ask_disc) {
        if (m_t.ui.prompt(PromptMode::Discount).isCancelled())
            return {};
        by = s.islemyapan;
    }
    // The amount due as it is when the keypad opens, not as the screen last showed it.
    const double due =
        m_t.db.scalar(u"SELECT subtotal FROM Q_master_table WHERE hall_name = :h AND "
                      u"Masa = :m"_s,
                      key(s))
            .toDouble();
    const std::optional<double> a = m_t.ui.amount({AmountMode::DiscountAmount, due});
    if (!a)
        return {};
    return writeDiscount(AmountMode::DiscountAmount, *a, by);
}

AdjustmentResult CheckAdjustments::writeDiscount(AmountMode mode, double value,
                                                 const QString& by)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    // Any mode other than the percentage keypad is treated as an amount.
    const bool percent = mode == AmountMode::DiscountPercent;
    AdjustmentResult r;
    r.value = value;
    // Set inside the transaction scope and acted on after it, so the refusal dialog opens only
    // once the transaction has ended and no lock is held while the user reads it.
    bool refused = false;
    {
        Transaction tx(db);
        const Header h = holdHeader(m_t);
        // No header: returns Stopped with value filled in and nothing committed.
        if (!h.found)
            return r;
        // Audit context: who gave the discount, the business date, the amount due before the
        // change and the check number.
        const AuditLineContext who{by, businessDate(m_t), h.subtotal, QVariant(h.Adsno)};
        if (value == 0) {
            // Every discount goes, the percentage and the amount alike.
            db.exec(u"UPDATE Q_master_table SET manindyuz = 0, adisyaz = :no, indpercent = 0, "
                    u"indtotal = 0 WHERE hall_name = :h AND Masa = :m"_s,
                    {{u"no"_s, false}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
            // Logged without a value. The result is Removed, with amount left at 0.
            gunluk(db, s, m_t.clock,
                   AuditEntry{u"indirim geri"_s, QString(), std::nullopt,
                              checkDetail(s, h.Adsno)},
                   who);
            db.exec(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key(s));
            r.kind = AdjustmentResult::Kind::Removed;
        } else {
            // Only amounts are checked against the amount due; a percentage passes whatever its
            // size. Equal is refused too: 100 against a due of 100 is refused.
            if (!percent && value >= h.subtotal) {
                // The amount due fell below it since the keypad checked (a return meanwhile).
                refused = true;
            } else {
                Params p = key(s);
                p.emplace_back(u"no"_s, false);
                p.emplace_back(u"v"_s, value);
                if (percent) {
                    // Taken of total, not subtotal, and rounded to a whole amount. Example: total
                    // 237 at 15% is 35.55, stored as 36.
                    r.amount = wholeAmount(h.total / 100 * value);
                    p.emplace_back(u"it"_s, r.amount);
                    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, indpercent = :v, "
                            u"indtotal = :it WHERE hall_name = :h AND Masa = :m"_s,
                            p);
                } else {
                    r.amount = value;
                    db.exec(u"UPDATE Q_master_table SET adisyaz = :no, manindyuz = :v "
                            u"WHERE hall_name = :h AND Masa = :m"_s,
                            p);
                }
                // The context repeats who, but its last field is the amount due plus this
                // discount's amount.
                gunluk(db, s, m_t.clock,
                       AuditEntry{percent ? u"indirim yüzde"_s : u"Indirim Tut."_s, QString(),
                                  value, checkDetail(s, h.Adsno)},
                       AuditLineContext{who.person, who.gun, who.total, who.adisyon, {},
                                        h.subtotal + r.amount});
                // Deleting before inserting keeps one Q_disc_mdy row per table, naming who gave
                // the latest discount; checkAdjustments reads it back.
                db.exec(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key(s));
                db.exec(u"INSERT INTO Q_disc_mdy (waiter, hall_name, masa) VALUES (:w, :h, :m)"_s,
                        {{u"w"_s, by}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
                r.kind = AdjustmentResult::Kind::Set;
            }
        }
        // A refused amount never reaches the commit; the transaction scope closes without one.
        if (!refused) {
            // servis_auto runs on the table before every commit in this file.
            servis_auto(db, s.pos_ed, s.masano);
            tx.commit();
        }
    }
    // A refused amount still returns with kind Stopped, after the message.
    if (refused) {
        TaskDialog d;
        d.instruction = u"Indirim Tutarı Hatalı "_s;
        d.content = u"İndirim Tutarı Hatalı"_s;
        d.expandedText = u"İndirim Tutarı Hatalı Odugu İçin İşlem İptal Edilecek"_s;
        d.buttons = {u"Tamam"_s};
        m_t.ui.ask(d);
    }
    return r;
}

// --- service --------------------------------------------------------------------------------

AdjustmentResult CheckAdjustments::servisYuzde()
{
    if (!tableHasLines())
        return {};
    // The authorisation prompt opens only where the hall's ask_ser is set; cancelling it writes
    // nothing.
    if (HallSettings::read(m_t.db, m_t.session.pos_ed).ask_ser
        && m_t.ui.prompt(PromptMode::ServiceCharge).isCancelled())
        return {};
    const std::optional<double> v = m_t.ui.amount({AmountMode::ServicePercent, 0});
    if (!v)
        return {};
    return writeService(AmountMode::ServicePercent, *v);
}

AdjustmentResult CheckAdjustments::servisTutar()
{
    if (!tableHasLines())
        return {};
    if (HallSettings::read(m_t.db, m_t.session.pos_ed).ask_ser
        && m_t.ui.prompt(PromptMode::ServiceCharge).isCancelled())
        return {};
    const std::optional<double> v = m_t.ui.amount({AmountMode::ServiceAmount, 0});
    if (!v)
        return {};
    return writeService(AmountMode::ServiceAmount, *v);
}

AdjustmentResult CheckAdjustments::writeService(AmountMode mode, double value)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    AdjustmentResult r;
    r.value = value;
    Transaction tx(db);
    const Header h = holdHeader(m_t);
    if (!h.found)
        return r;
    Params p = key(s);
    p.emplace_back(u"no"_s, false);
    p.emplace_back(u"v"_s, value);
    // Percentage mode writes servpercent and any other mode writes manser. The other column is
    // left as it is, so both can be non-zero at once.
    db.exec(mode == AmountMode::ServicePercent
                ? u"UPDATE Q_master_table SET servpercent = :v, adisyaz = :no WHERE "
                  u"hall_name = :h AND Masa = :m"_s
                : u"UPDATE Q_master_table SET manser = :v, adisyaz = :no WHERE "
                  u"hall_name = :h AND Masa = :m"_s,
            p);
    // Logged under the session's acting user, whereas a discount names whoever gave it.
    gunluk(db, s, m_t.clock,
           AuditEntry{u"Servis"_s, QString(), value, checkDetail(s, h.Adsno)},
           AuditLineContext{s.actingUser(), businessDate(m_t), h.subtotal, QVariant(h.Adsno)});
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
    r.kind = AdjustmentResult::Kind::Set;
    // amount is the entered value in both modes; the service in money is left to checkAdjustments.
    r.amount = value;
    return r;
}

// --- cover ----------------------------------------------------------------------------------

AdjustmentResult CheckAdjustments::kisiSayisi()
{
    if (!tableHasLines())
        return {};
    const std::optional<double> n = promptNumber(m_t.ui.prompt(PromptMode::Guests));
    // No number, or fewer than one guest, writes nothing; a fractional count such as 2.5 passes
    // through.
    if (!n || *n < 1)
        return {};
    return writeGuests(*n);
}

AdjustmentResult CheckAdjustments::kisiFiyati()
{
    // Needs a selected table but not lines, so a cover can be priced on a table that has none.
    if (m_t.session.masano.trimmed().isEmpty())
        return {};
    requireNoPaymentScreenElsewhere(m_t);
    const std::optional<double> q = promptNumber(m_t.ui.prompt(PromptMode::CoverPrice));
    if (!q || *q <= 0)
        return {};
    return writeCoverPrice(*q);
}

namespace {

// Sets the cover columns `columns` (fixed text) of the table's header. A changed cover
// changes the amount due: a printed check is then to be printed again.
void setCover(Db& db, const Session& s, const QString& columns, Params values, bool reprint)
{
    // The key parameters are appended to the caller's values, so the columns text must not use the
    // names h, m or no.
    for (auto& kv : key(s))
        values.push_back(kv);
    QString sql = u"UPDATE Q_master_table SET "_s + columns;
    // adisyaz is reset only when the caller found that the cover changed.
    if (reprint) {
        sql += u", adisyaz = :no"_s;
        values.emplace_back(u"no"_s, false);
    }
    db.exec(sql + u" WHERE hall_name = :h AND Masa = :m"_s, values);
}

} // namespace

AdjustmentResult CheckAdjustments::writeGuests(double guests)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    AdjustmentResult r;
    r.value = guests;
    Transaction tx(db);
    const Header h = holdHeader(m_t);
    if (!h.found)
        return r;
    const double hallPrice = HallSettings::read(db, s.pos_ed).kuverfiyat;
    // The hall's cover price wins when non-zero; otherwise the table's own price is used. Example:
    // hall 0, table price 15 and 4 guests give a cover of 60.
    const double price = hallPrice != 0 ? hallPrice : h.harici_kuv_tut;
    r.amount = price * guests;
    setCover(db, s, u"kuv_tut = :c, pax = :g"_s, {{u"c"_s, r.amount}, {u"g"_s, guests}},
             std::abs(r.amount - h.kuv_tut) >= kCent);
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
    r.kind = AdjustmentResult::Kind::Set;
    return r;
}

AdjustmentResult CheckAdjustments::writeCoverPrice(double price)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    AdjustmentResult r;
    r.value = price;
    Transaction tx(db);
    const Header h = holdHeader(m_t);
    if (!h.found)
        return r;
    // The result uses pax as read under the hold, while the statement multiplies the row's pax
    // with NULL taken as 0; both refer to the same held row.
    r.amount = h.pax * price;
    setCover(db, s, u"kuv_tut = COALESCE(pax, 0) * :q, harici_kuv_tut = :q"_s,
             {{u"q"_s, price}}, std::abs(r.amount - h.kuv_tut) >= kCent);
    servis_auto(db, s.pos_ed, s.masano);
    tx.commit();
    r.kind = AdjustmentResult::Kind::Set;
    return r;
}

// --- price change ---------------------------------------------------------------------------

AdjustmentResult CheckAdjustments::fiyatDegistir(qint64 QD_ID)
{
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        return {};
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    // With the hall's setting off this stops silently, before any claim check.
    if (!hall.fiyat_degisim)
        return {};
    requireNoPaymentScreenElsewhere(m_t);
    // With no line selected the user is told and nothing is asked.
    if (QD_ID <= 0) {
        m_t.ui.tell(u"Fiyatı değiştirilecek ürünü seçiniz."_s);
        return {};
    }
    // With fiyat_degisim_askpwd the authorisation variant of the prompt opens; otherwise only the
    // new price is asked.
    const std::optional<double> u = promptNumber(
        m_t.ui.prompt(hall.fiyat_degisim_askpwd ? PromptMode::PriceChange : PromptMode::NewPrice));
    // No number, or a price of 0 or less, writes nothing.
    if (!u || *u <= 0)
        return {};
    return writePrice(QD_ID, *u);
}

AdjustmentResult CheckAdjustments::writePrice(qint64 QD_ID, double unitPrice)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    AdjustmentResult r;
    r.value = unitPrice;
    // Taken from the writer's found flag. The message is shown only after the transaction scope
    // has ended.
    bool gone = false;
    {
        Transaction tx(db);
        const Header h = holdHeader(m_t);
        LinePriceResult w;
        if (h.found) {
            // The writer receives the header's total, amount due and check number as held,
            // together with the business date.
            w = CheckLineWriter(m_t).writePriceChange(LinePriceOrder{
                QD_ID, unitPrice, h.total, h.subtotal, h.Adsno, businessDate(m_t)});
        }
        gone = !w.found;
        // Only an actual change commits. Otherwise the scope closes without a commit and amount
        // stays 0.
        if (w.changed) {
            servis_auto(db, s.pos_ed, s.masano);
            tx.commit();
            r.kind = AdjustmentResult::Kind::Set;
            // The money the line's change came to, as the writer reports it.
            r.amount = w.diff;
        }
    }
    if (gone)
        m_t.ui.tell(u"Seçili satır artık masada değil; başka bir terminal değiştirmiş olabilir."_s);
    return r;
}

// --- rounding flag --------------------------------------------------------------------------

void CheckAdjustments::setYuvarla(bool ticked)
{
    Db& db = m_t.db;
    Transaction tx(db);
    // Stored as the text '1' or '0'.
    const QString v = ticked ? u"1"_s : u"0"_s;
    // No WHERE clause, so every Q_SETUP row gets the flag.
    db.exec(u"UPDATE Q_SETUP SET yuvarla = :v"_s, {{u"v"_s, v}});
    tx.commit();
}

} // namespace ostrima
