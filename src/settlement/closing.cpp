/*
 * Closes a table's check in one of four ways: by the tender rows entered on the payment screen, by
 * one quick-close payment type, as a hotel room charge, or as a complimentary or unpaid closing.
 * Each closing checks its preconditions without a lock and asks any question first. It then opens
 * a transaction, takes the table's closing lock, re-reads the header with readHeader and repeats
 * the checks on what is stored. Within it, ensureCheckNumber numbers the check, then customer,
 * register, cash and audit rows are written, stok_yaz posts the stock movements and clear empties
 * the table. Printing happens only after the commit, and the session's table, check and account
 * fields are cleared once a closing succeeds.
 */
#include "settlement/closing.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/table_header.h"
#include "printing/print_job.h"
#include "service/official_check.h"
#include "settlement/store_hand_over.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Account name of a walk-in customer; readAccount treats it like an empty name.
const QString kWalkIn = u"Günlük Müsteri"_s;
// Credit tender; paidClose allows it only for a named account card and raises that account's used
// credit.
const QString kKredi = u"KREDI"_s;
// Tender handed over to the store database. Its stock rows carry NULL amounts and its cash row
// sets subeonay.
const QString kGenius = u"GENIUS"_s;
// Movement type of an ordinary sale in the stock posting.
const QString kSale = u"Satış"_s;

// Amounts are compared in whole cents: 30 + 20 is 50, whatever the binary sum says.
qint64 cents(double v) { return std::llround(v * 100); }

// A value placed in a SELECT list: PostgreSQL cannot tell a bare parameter's type there.
QString typed(const Db& db, const QString& name, const char* pgType)
{
    // SQLite takes the bare parameter; any other backend gets CAST(:name AS type).
    if (db.backend() == Backend::SQLite)
        return u":"_s + name;
    return u"CAST(:%1 AS %2)"_s.arg(name, QString::fromLatin1(pgType));
}

QString amountText(double v) { return numfmt::asStored(v); }

QString alreadyClosedText()
{
    return u"Bu masanın hesabı kapatılmış; masa boş. Masayı haritadan yeniden seçiniz."_s;
}

} // namespace

QString claimHolderOtherThan(const QString& holder, const QDateTime& at, const QString& me,
                             const QDateTime& now)
{
    // An empty holder, this terminal's own name (compared trimmed) or a time that is not valid
    // means no claim by another terminal.
    if (holder.trimmed().isEmpty() || holder.trimmed() == me.trimmed() || !at.isValid())
        return {};
    // A claim exactly kPaymentClaimSeconds old still holds; only a greater age lets it lapse.
    if (at.secsTo(now) > kPaymentClaimSeconds)
        return {};
    // Returned trimmed, ready for claimedByText.
    return holder.trimmed();
}

QString claimedByText(const QString& holder)
{
    return u"Bu masanın hesap ekranı %1 terminalinde açık; hesap orada alınır."_s.arg(holder);
}

// The header row of the current table, with the count and sum of its lines read in the same
// statement, as readHeader fills it.
struct BillClosing::Header {
    bool found = false;
    QString Masa, masaadi, waiter, HESADI, hesapterm;
    QDateTime hesapzaman;
    double pax = 0, kuv_tut = 0, total = 0, subtotal = 0, indpercent = 0, indtotal = 0,
           manindyuz = 0, servpercent = 0, manser = 0, servtotal = 0, Adsno = 0;
    int lines = 0;
    double lineSum = 0;
    // Whether there is a check to close: lines, or an amount due (a cover alone).
    bool open() const { return found && (lines > 0 || cents(subtotal) != 0); }
    // The service amount the register records; none without service.
    std::optional<double> service() const
    {
        // manser wins over the percentage. Example: manser 20 with 10% gives 20; manser 0 with
        // lines of 300 at 10% gives 30.
        if (servpercent > 0 || manser > 0)
            return manser > 0 ? manser : lineSum / 100 * servpercent;
        return std::nullopt;
    }
};

struct BillClosing::Account {
    bool named = false; // a named account, found or not
    // Set only when a Q_Customer row has exactly this HESADI, so a named account can go unfound,
    // as a room name does.
    bool found = false;
    QString name;
    QString HESNO, HESADI, Grup;
};

// handOver may be null; an own store hand-over is then made on first use.
BillClosing::BillClosing(const Terminal& terminal, StoreHandOver* handOver)
    : m_t(terminal), m_handOver(handOver)
{
}

BillClosing::~BillClosing() = default;
BillClosing::BillClosing(BillClosing&&) noexcept = default;

StoreHandOver& BillClosing::handOver()
{
    if (m_handOver)
        return *m_handOver;
    // Made once and kept for the object's lifetime.
    if (!m_ownHandOver)
        m_ownHandOver = std::make_unique<StoreDatabaseHandOver>(m_t);
    return *m_ownHandOver;
}

std::vector<TenderRow> BillClosing::tenders()
{
    std::vector<TenderRow> rows;
    // Ordered by the payment type's SIRA, with types that have none last, then by name. The order
    // is stable, which the element-by-element comparison in paidClose needs.
    Query q = m_t.db.exec(
        u"SELECT s.odeme, s.tutar FROM Q_sanal s "
        "LEFT JOIN Q_odemetipi o ON o.odemetipi = s.odeme "
        "WHERE s.hall_name = :h AND s.Masa = :m "
        "ORDER BY COALESCE(o.SIRA, 2147483647), s.odeme"_s,
        {{u"h"_s, m_t.session.pos_ed}, {u"m"_s, m_t.session.masano}});
    while (q.next()) {
        TenderRow r{q.text(u"odeme"_s), std::nullopt};
        // A NULL amount stays nullopt, and the sums in paidClose count such a row as 0.
        if (!q.value(u"tutar"_s).isNull())
            r.tutar = q.number(u"tutar"_s);
        rows.push_back(r);
    }
    return rows;
}

void BillClosing::setTender(const QString& odeme, const QString& text)
{
    // No table selected: refused before any read.
    if (m_t.session.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);
    std::optional<double> amount;
    // Empty text stores the tender with a NULL amount.
    if (!text.trimmed().isEmpty()) {
        double v = 0;
        // Rejects text that does not parse, negatives, values that are not finite and amounts
        // above one billion.
        if (!numfmt::parse(text.trimmed(), &v) || v < 0 || !std::isfinite(v) || v > 1e9)
            throw UserError(u"Tutar hatalı: \"%1\". Sıfır veya daha büyük bir tutar giriniz."_s
                                .arg(text.trimmed()));
        amount = v;
    }
    Transaction tx(m_t.db);
    // Only an existing payment type is accepted, and its name as stored is the one written below.
    const QVariant name = m_t.db.scalar(
        u"SELECT odemetipi FROM Q_odemetipi WHERE odemetipi = :o"_s, {{u"o"_s, odeme}});
    if (name.isNull())
        throw UserError(u"Ödeme tipi bulunamadı: \"%1\""_s.arg(odeme));
    const Params key = {{u"h"_s, m_t.session.pos_ed},
                        {u"m"_s, m_t.session.masano},
                        {u"o"_s, name.toString()}};
    // Replaces any earlier row of this type on the table, so entering an amount again overwrites
    // it rather than adding to it.
    m_t.db.exec(u"DELETE FROM Q_sanal WHERE hall_name = :h AND Masa = :m AND odeme = :o"_s, key);
    insertRow(m_t.db, u"Q_sanal"_s,
              {{u"odeme"_s, name.toString()},
               {u"tutar"_s, amount ? QVariant(*amount) : QVariant()},
               {u"pwd"_s, QString()},
               {u"fis"_s, false},
               {u"hall_name"_s, m_t.session.pos_ed},
               {u"Masa"_s, m_t.session.masano}});
    tx.commit();
}

// The payment types of the quick close, read once per operation: the screen lists them and
// the close checks the chosen one against them.
QStringList BillClosing::quickCloseCards()
{
    const QString key = u"quickCloseCards"_s;
    // A list kept earlier in the same database operation is returned without a query.
    if (const std::any* kept = m_t.db.operationValue(key))
        return std::any_cast<QStringList>(*kept);
    QStringList cards;
    // Only POS types, leaving out KREDI, OTEL_KREDI and GENIUS, the same types quickClose refuses.
    Query q = m_t.db.exec(u"SELECT odemetipi FROM Q_odemetipi WHERE POS = :t "
                          "AND odemetipi NOT IN ('KREDI', 'OTEL_KREDI', 'GENIUS') "
                          "ORDER BY SIRA"_s,
                          {{u"t"_s, true}});
    while (q.next())
        cards << q.text(u"odemetipi"_s);
    // Kept with Q_odemetipi named as its source table.
    m_t.db.keepForOperation(key, u"Q_odemetipi"_s, cards);
    return cards;
}

BillClosing::Header BillClosing::readHeader()
{
    Header h;
    const Params key = {{u"h"_s, m_t.session.pos_ed}, {u"m"_s, m_t.session.masano}};
    // Counting and summing the lines in the same statement as the header keeps the three
    // consistent with each other.
    Query q = m_t.db.exec(
        u"SELECT t.Masa, t.masaadi, t.waiter, t.HESADI, t.pax, t.kuv_tut, t.total, t.subtotal, "
        "t.indpercent, t.indtotal, t.manindyuz, t.servpercent, t.manser, t.servtotal, t.Adsno, "
        "t.hesapterm, t.hesapzaman, "
        "(SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :h AND d.masa = :m) "
        "AS line_count, "
        "(SELECT SUM(d.total) FROM Q_master_detay d WHERE d.hall_name = :h AND d.masa = :m) "
        "AS line_sum "
        "FROM Q_master_table t WHERE t.hall_name = :h AND t.Masa = :m"_s,
        key);
    // No header: found stays false, so open() is false as well.
    if (!q.next())
        return h;
    h.found = true;
    h.Masa = q.text(u"Masa"_s);
    h.masaadi = q.text(u"masaadi"_s);
    h.waiter = q.text(u"waiter"_s);
    h.HESADI = q.text(u"HESADI"_s);
    h.pax = q.number(u"pax"_s);
    h.kuv_tut = q.number(u"kuv_tut"_s);
    h.total = q.number(u"total"_s);
    h.subtotal = q.number(u"subtotal"_s);
    h.indpercent = q.number(u"indpercent"_s);
    h.indtotal = q.number(u"indtotal"_s);
    h.manindyuz = q.number(u"manindyuz"_s);
    h.servpercent = q.number(u"servpercent"_s);
    h.manser = q.number(u"manser"_s);
    h.Adsno = q.number(u"Adsno"_s);
    h.servtotal = q.number(u"servtotal"_s);
    h.hesapterm = q.text(u"hesapterm"_s);
    h.hesapzaman = q.value(u"hesapzaman"_s).toDateTime();
    h.lines = q.whole(u"line_count"_s);
    h.lineSum = q.number(u"line_sum"_s);
    return h;
}

void BillClosing::requireNoForeignClaim(const Header& h)
{
    const QString holder =
        claimHolderOtherThan(h.hesapterm, h.hesapzaman, m_t.session.lblpcadi, m_t.clock.now());
    if (!holder.isEmpty())
        throw UserError(claimedByText(holder));
}

BillClosing::Account BillClosing::readAccount(const QString& name)
{
    Account a;
    a.name = name;
    // An empty name and the walk-in name both count as unnamed, and no query runs.
    a.named = !name.isEmpty() && name != kWalkIn;
    if (!a.named)
        return a;
    // Only the first matching row is used.
    Query q = m_t.db.exec(u"SELECT HESNO, HESADI, Grup FROM Q_Customer WHERE HESADI = :a"_s,
                          {{u"a"_s, name}});
    if (q.next()) {
        a.found = true;
        a.HESNO = q.text(u"HESNO"_s);
        a.HESADI = q.text(u"HESADI"_s);
        a.Grup = q.text(u"Grup"_s);
    }
    return a;
}

// A check never printed has no number yet: it is numbered now, so its sale reaches the
// register and the reports like any other.
QString BillClosing::ensureCheckNumber(Header& h)
{
    // 0 means the check was never numbered. A number is reserved from the counters and written to
    // the header within the caller's transaction.
    if (h.Adsno == 0) {
        h.Adsno = double(counters::reserveCheckNumber(m_t.db));
        m_t.db.exec(u"UPDATE Q_master_table SET Adsno = :n WHERE hall_name = :h AND Masa = :m"_s,
                    {{u"n"_s, h.Adsno},
                     {u"h"_s, m_t.session.pos_ed},
                     {u"m"_s, m_t.session.masano}});
    }
    // 'g' with 15 significant digits prints a whole number without decimals, so 1234.0 gives
    // "1234".
    const QString number = QString::number(h.Adsno, 'g', 15);
    // The number also goes into the session's adi_ed.
    m_t.session.adi_ed = number;
    return number;
}

void BillClosing::customerRow(const Header& h, const QString& hesno, const QString& hesadi,
                              const QString& grup, const QString& odeme, const QString& detay,
                              double borc, double alacak)
{
    // One Q_Customer_details row carrying the header's guests, waiter, check number and discount
    // in money; borc and alacak are as the caller gives them.
    insertRow(m_t.db, u"Q_Customer_details"_s,
              {{u"Pax"_s, h.pax},
               {u"Saat"_s, m_t.clock.timeText()},
               {u"Tarih"_s, m_t.clock.today()},
               {u"HESNO"_s, hesno},
               {u"HESADI"_s, hesadi},
               {u"Grup"_s, grup},
               {u"ads"_s, h.Adsno},
               {u"Detay"_s, detay},
               {u"Q_odemetipi"_s, odeme},
               {u"Borc"_s, borc},
               {u"Alacak"_s, alacak},
               {u"Garson"_s, h.waiter},
               {u"Salon"_s, m_t.session.pos_ed},
               {u"indirim"_s, h.indtotal}});
}

void BillClosing::closeRegisterRow(const Header& h, const QString& islem, const QString& cari,
                                   double tutar, const QVariant& servis)
{
    // Updates the Q_adisyon row that already carries this check number rather than inserting one,
    // and sets detay to '0'.
    m_t.db.write(u"UPDATE Q_adisyon SET pax = :pax, kuver = :kuver, detay = '0', "
                 "islem = :islem, tarih = :tarih, saat = :saat, kasiyer = :kasiyer, "
                 "garson = :garson, cari = :cari, tutar = :tutar, ind = :ind, "
                 "servis = :servis, hall_name = :h, masa = :m WHERE adisyon = :n"_s,
                 {{u"pax"_s, h.pax},
                  {u"kuver"_s, h.kuv_tut},
                  {u"islem"_s, islem},
                  {u"tarih"_s, m_t.clock.today()},
                  {u"saat"_s, m_t.clock.timeText()},
                  {u"kasiyer"_s, m_t.session.cash_ed},
                  {u"garson"_s, h.waiter},
                  {u"cari"_s, cari},
                  {u"tutar"_s, tutar},
                  {u"ind"_s, h.indtotal},
                  {u"servis"_s, servis},
                  {u"h"_s, m_t.session.pos_ed},
                  {u"m"_s, m_t.session.masano},
                  {u"n"_s, h.Adsno}});
}

void BillClosing::postCustomerRows(const Header& h, const Account& a, const QString& odeme,
                                   double amount, const QString& detay, bool credit)
{
    const QString hall = m_t.session.pos_ed;
    // An unnamed account gets a single cash row under the hall, with a debit and no credit.
    if (!a.named) {
        // The cash rows' HESNO is the hall name cut to 19 characters, while HESADI keeps the whole
        // name.
        customerRow(h, hall.left(19), hall, u"Kasa"_s, odeme, detay, amount, 0);
        return;
    }
    // The account's row has a debit and, except on credit, an equal credit, so it nets to zero;
    // credit leaves the debt on the account. The cash row that follows has both.
    customerRow(h, a.HESNO, a.HESADI, a.Grup, odeme, detay, amount, credit ? 0 : amount);
    customerRow(h, hall.left(19), hall, u"Kasa"_s, odeme, detay, amount, amount);
}

namespace {

// The stock posting over `lines`, a source of check lines aliased `md` (the table's lines, or
// the part of them a split payment takes); `wasteWhere` limits the waste rows further.
void postStock(Db& db, const Clock& clock, const StockPosting& p, const QString& lines,
               const Params& lineParams, const QString& wasteWhere);

} // namespace

void stok_yaz(Db& db, const Clock& clock, const StockPosting& p)
{
    // The table's own lines with no extra parameters, so waste rows are not narrowed.
    postStock(db, clock, p, u"Q_master_detay md"_s, {}, QString());
}

void stok_yaz_parts(Db& db, const Clock& clock, const StockPosting& p,
                    const std::vector<StockPart>& parts)
{
    // No parts means no movement rows at all.
    if (parts.empty())
        return;
    // The parts as a derived table of bound values, joined to their lines: three statements
    // whatever the number of parts.
    const bool pg = db.backend() != Backend::SQLite;
    auto cast = [&](const QString& name, const char* type) {
        return pg ? u"CAST(:%1 AS %2)"_s.arg(name, QString::fromLatin1(type)) : u":"_s + name;
    };
    QString values;
    Params params;
    // Each part adds one SELECT of five values bound under its index: two parts give pi0 to pw0
    // and pi1 to pw1, joined by UNION ALL.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QString n = QString::number(i);
        if (!values.isEmpty())
            values += u" UNION ALL "_s;
        values += u"SELECT "_s + cast(u"pi"_s + n, "bigint") + u" AS part_id, "_s
                  + cast(u"pq"_s + n, "double precision") + u" AS part_adet, "_s
                  + cast(u"pt"_s + n, "double precision") + u" AS part_total, "_s
                  + cast(u"pc"_s + n, "double precision") + u" AS part_mal, "_s
                  + cast(u"pw"_s + n, "integer") + u" AS part_waste"_s;
        params.emplace_back(u"pi"_s + n, parts[i].QD_ID);
        params.emplace_back(u"pq"_s + n, parts[i].quantity);
        params.emplace_back(u"pt"_s + n, parts[i].amount);
        params.emplace_back(u"pc"_s + n, parts[i].cost);
        params.emplace_back(u"pw"_s + n, parts[i].waste ? 1 : 0);
    }
    // Each line appears once for every part naming its QD_ID, with the part's quantity, amount,
    // cost and waste mark in place of the line's own.
    const QString lines =
        u"(SELECT d.hall_name, d.masa, d.ReceteKodu, d.ReceteAdi, d.department, d.waiter, "
        "x.part_adet AS adet, x.part_total AS total, x.part_mal AS mal, x.part_waste AS waste "
        "FROM Q_master_detay d JOIN ("_s
        + values + u") x ON x.part_id = d.QD_ID) md"_s;
    // Only parts marked as waste post waste rows.
    postStock(db, clock, p, lines, params, u" AND md.waste = 1"_s);
}

namespace {

void postStock(Db& db, const Clock& clock, const StockPosting& p, const QString& lines,
               const Params& lineParams, const QString& wasteWhere)
{
    const bool genius = p.islem == kGenius;
    // IKRAM and ODENMEZ post zero amounts and carry the closing kind as the note.
    const bool free = p.islem == u"IKRAM"_s || p.islem == u"ODENMEZ"_s;
    Params params = {{u"h"_s, p.hall},
                     {u"m"_s, p.table},
                     {u"hesadi"_s, p.hesadi},
                     {u"hesno"_s, p.hesno},
                     {u"hesgrup"_s, p.hesgrup},
                     {u"saat"_s, clock.timeText()},
                     {u"ads"_s, p.checkNumber.toDouble()},
                     {u"islem"_s, p.islem},
                     {u"tarih"_s, clock.today()},
                     {u"vade"_s, -p.indpercent},
                     {u"yes"_s, true},
                     {u"no"_s, false}};
    // The parts' bound values follow the common parameters in the same list.
    params.insert(params.end(), lineParams.begin(), lineParams.end());
    const QString common =
        typed(db, u"hesadi"_s, "varchar(80)") + u", "_s + typed(db, u"hesno"_s, "varchar(20)")
        + u", "_s + typed(db, u"hesgrup"_s, "varchar(15)") + u", "_s
        + typed(db, u"saat"_s, "varchar(8)") + u", "_s + typed(db, u"ads"_s, "double precision")
        + u", "_s + typed(db, u"tarih"_s, "timestamp") + u", "_s;
    const QString vade = typed(db, u"vade"_s, "double precision");
    const QString hall = typed(db, u"h"_s, "varchar(50)");
    const QString yes = typed(db, u"yes"_s, "boolean");
    const QString no = typed(db, u"no"_s, "boolean");

    // The product rows: amount and note by movement type.
    QString tutar = u"md.total"_s;
    // Amount by type: 0 for free closings, NULL for GENIUS, and otherwise the line total less the
    // discount percentage (total 80 at 10% gives 72) or the plain total when there is none.
    if (free) {
        tutar = u"0"_s;
    } else if (genius) {
        tutar = u"NULL"_s;
    } else if (p.indpercent != 0) {
        params.emplace_back(u"ip"_s, p.indpercent);
        tutar = u"md.total - md.total / 100 * "_s + typed(db, u"ip"_s, "double precision");
    }
    QString ack;
    if (free)
        ack = typed(db, u"islem"_s, "varchar(50)");
    else if (genius)
        ack = u"''"_s;
    else
        ack = u"COALESCE(md.waiter, '')"_s;
    // Quick closings never carry the note; elsewhere it is appended to the note text with ||.
    if (!p.quick && !p.note.isEmpty()) {
        params.emplace_back(u"note"_s, p.note);
        ack = ack + u" || "_s + typed(db, u"note"_s, "varchar(250)");
    }
    // subeonay is NULL on quick closings, true for GENIUS and false otherwise.
    QString flag = u"NULL"_s;
    if (!p.quick)
        flag = genius ? yes : no;

    // Both forms of lines expose hall_name and masa under the md alias, so this filter suits
    // either.
    const QString where = u" WHERE md.hall_name = :h AND md.masa = :m"_s;
    // The ingredient's unit as text, alike on both backends ("2", not "2.0").
    const QString birim =
        u"CASE WHEN g.BIRIMAGR = CAST(g.BIRIMAGR AS INTEGER) THEN "
        "CAST(CAST(g.BIRIMAGR AS INTEGER) AS VARCHAR(20)) ELSE CAST(g.BIRIMAGR AS VARCHAR(20)) END"_s;
    // One product row per line, with adet going out. The LEFT JOIN lets a line whose product is no
    // longer in Q_ITEMS still post under its recipe code and name.
    db.write(u"INSERT INTO Q_Items_mov (HESADI, HESNO, hesgrup, Saat, adsno, tarih, Islem, "
            "StokKodu, StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Cikan, Giren, "
            "Fiyat, Tutar, Kdv, urun, hall_name, Maliyet, Vade, ack, subeonay) SELECT "_s
                + common + typed(db, u"islem"_s, "varchar(50)")
                + u", COALESCE(i.KODU, md.ReceteKodu), COALESCE(i.ADI, md.ReceteAdi), i.GRUP, "
                  "md.department, '0', '0', 0, md.adet, md.adet, 0, i.SFIYAT, "_s
                + tutar + u", i.KDV, "_s + yes + u", "_s + hall + u", md.mal, "_s + vade
                + u", "_s + ack + u", "_s + flag
                + u" FROM "_s + lines + u" LEFT JOIN Q_ITEMS i ON i.KODU = md.ReceteKodu"_s
                + where,
            params);

    // The ingredients of each product's recipe, for the portions sold.
    const QString recipe = u" FROM "_s + lines + u" JOIN Q_ITEMS i ON i.KODU = md.ReceteKodu "
                           "JOIN Q_ITEMS_DETAY r ON r.ReceteKodu = i.KODU "
                           "LEFT JOIN Q_ITEMS g ON g.KODU = r.StokKodu"_s
                           + where;
    // Inner joins, so only lines whose product has recipe rows post ingredients. The outgoing
    // quantity is the recipe amount times the portions: 0.2 per portion times 3 portions gives
    // 0.6.
    db.write(u"INSERT INTO Q_Items_mov (HESADI, HESNO, hesgrup, Saat, adsno, tarih, Islem, "
            "StokKodu, StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Giren, Cikan, "
            "Fiyat, Maliyet, Tutar, Kdv, urun, hall_name, Vade, subeonay) SELECT "_s
                + common + typed(db, u"islem"_s, "varchar(50)")
                + u", r.StokKodu, r.StokAdi, g.GRUP, md.department, r.AMBMIKTAR, "_s + birim
                + u", r.Miktar, md.adet, 0, r.Miktar * md.adet, "
                  "r.Tutar, r.Tutar, r.Tutar * md.adet, 0, "_s
                + no + u", "_s + hall + u", "_s + vade + u", "_s + flag + recipe,
            params);

    // Waste per recipe row, whatever the number of portions.
    params.emplace_back(u"zayi"_s, u"Zayi"_s);
    // Only recipe rows with firemik above 0 post, using firemik and firetut as stored. wasteWhere
    // narrows these to waste-marked parts, and this insert writes no subeonay.
    db.write(u"INSERT INTO Q_Items_mov (HESADI, HESNO, hesgrup, Saat, adsno, tarih, Islem, "
            "StokKodu, StokAdi, Grup, department, Olcu, Birim, BIRIMMIK, Adet, Cikan, Giren, "
            "Fiyat, Tutar, Maliyet, Kdv, urun, hall_name, Vade) SELECT "_s
                + common + typed(db, u"zayi"_s, "varchar(50)")
                + u", r.StokKodu, r.StokAdi, g.GRUP, md.department, r.AMBMIKTAR, "_s + birim
                + u", r.firemik, r.firemik, r.firemik, 0, "
                  "r.firetut, r.firetut, r.firetut, 0, "_s
                + no + u", "_s + hall + u", "_s + vade + recipe + u" AND r.firemik > 0"_s
                + wasteWhere,
            params);
}

} // namespace

// `temizle`: the table's check, queue, fire orders, split copies and discount mark go; the
// header is left as a free table's (or removed with `masaac`).
void BillClosing::clear(bool quick, bool masaac)
{
    Session& s = m_t.session;
    const Params key = {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    // Every delete keys on hall and table and runs inside the caller's transaction.
    m_t.db.write(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key);
    if (masaac) {
        m_t.db.write(u"DELETE FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s, key);
    } else {
        resetTableHeader(m_t.db, key, true);
    }
    m_t.db.write(u"DELETE FROM Q_master_detay WHERE hall_name = :h AND masa = :m"_s, key);
    m_t.db.write(u"DELETE FROM Q_master_delete WHERE hall_name = :h AND masa = :m"_s, key);
    m_t.db.write(u"DELETE FROM Q_sanal WHERE hall_name = :h AND Masa = :m"_s, key);
    m_t.db.write(u"DELETE FROM Q_master_detay_MA WHERE hall_name = :h AND masa = :m"_s, key);
    m_t.db.write(u"DELETE FROM Q_mars WHERE hall_name = :h AND Masa = :m"_s, key);
    (void)quick;
}

ClosingReceiptDocument BillClosing::readReceipt(const Header& h, const QString& paymentText)
{
    // The hall's captions and print settings are read fresh for the receipt.
    const HallSettings hall = HallSettings::read(m_t.db, m_t.session.pos_ed);
    ClosingReceiptDocument d;
    d.hall = m_t.session.pos_ed;
    d.table = m_t.session.masano;
    d.checkNumber = QString::number(h.Adsno, 'g', 15);
    d.now = m_t.clock.now();
    d.paymentText = paymentText;
    d.caption1 = hall.caption1;
    d.caption2 = hall.caption2;
    d.adisyonyaz = hall.adisyonyaz;
    d.cariadres = hall.cariadres;
    d.masaadi = h.masaadi;
    d.waiter = h.waiter;
    d.pax = h.pax;
    d.total = h.total;
    d.subtotal = h.subtotal;
    d.indpercent = h.indpercent;
    d.indtotal = h.indtotal;
    d.manindyuz = h.manindyuz;
    d.servpercent = h.servpercent;
    d.manser = h.manser;
    d.kuv_tut = h.kuv_tut;
    // A customer block appears only where the header names an account that Q_Customer has.
    if (!h.HESADI.isEmpty()) {
        Query c = m_t.db.exec(
            u"SELECT HESADI, Telefon, Adres FROM Q_Customer WHERE HESADI = :a"_s,
            {{u"a"_s, h.HESADI}});
        if (c.next())
            d.customer = CheckCustomer{c.text(u"HESADI"_s), c.text(u"Telefon"_s),
                                       c.text(u"Adres"_s)};
    }
    // Lines of the same name and unit price merge: rows of 2 and 1 print as one of 3. They are
    // ordered by their first appearance.
    Query q = m_t.db.exec(u"SELECT ReceteAdi, bfiyat, SUM(adet) AS Miktar, SUM(total) AS Tutar "
                          "FROM Q_master_detay WHERE hall_name = :h AND masa = :m "
                          "GROUP BY hall_name, masa, ReceteAdi, bfiyat ORDER BY MIN(QD_ID)"_s,
                          {{u"h"_s, m_t.session.pos_ed}, {u"m"_s, m_t.session.masano}});
    while (q.next())
        d.items.push_back({q.text(u"ReceteAdi"_s), q.number(u"bfiyat"_s),
                           q.number(u"Miktar"_s), q.number(u"Tutar"_s)});
    return d;
}

void BillClosing::printAfterCommit(CloseResult& result, const ClosingReceiptDocument* receipt,
                                   bool fiscal)
{
    const HallSettings hall = HallSettings::read(m_t.db, m_t.session.pos_ed);
    // A null receipt means no closing receipt is printed.
    if (receipt) {
        try {
            m_t.printer.print(closingReceipt(*receipt), u"cghsk.txt"_s, hall.which_port);
            result.receiptPrinted = true;
        } catch (const PrintError& e) {
            result.printFailures << u"Hesap kapanış fişi %1 yazıcısına yazılamadı: %2. Hesap "
                                    "kapatıldı; fiş yazdırılmadı."_s
                                        .arg(hall.which_port, e.reason());
        }
    }
    // The fiscal closing print goes to the hall's official printer, where it has one.
    if (fiscal && !hall.which_portad.trimmed().isEmpty()) {
        try {
            OfficialPrinter(m_t).mali_yazhesapkapat(result.paymentText);
            result.fiscalPrinted = true;
        } catch (const PrintError& e) {
            result.printFailures << u"Mali kapanış %1 yazıcısına yazılamadı: %2. Hesap "
                                    "kapatıldı; mali kapanış yazdırılmadı."_s
                                        .arg(hall.which_portad, e.reason());
        }
    }
    // Every failure, from either print, is told one by one.
    for (const QString& failure : result.printFailures)
        m_t.ui.tell(failure);
}

CloseResult BillClosing::paidClose()
{
    Session& s = m_t.session;
    // No table selected: refused before any read.
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);

    // The checks and the question come before the transaction: nobody waits on a closing
    // lock while a person reads a question. Inside it they are made again on what is there.
    const std::vector<TenderRow> rows = tenders();
    // Used twice, once on an unlocked read before the question and once inside the transaction. It
    // returns the KREDI amount.
    auto check = [&](const Header& h, const Account& a) {
        if (!h.open())
            throw UserError(alreadyClosedText());
        // Summed in cents: tenders of 30.10 and 19.90 against a due of 50 give 3010 + 1990 = 5000,
        // which is equal.
        qint64 sum = 0;
        for (const TenderRow& r : rows)
            sum += r.tutar ? cents(*r.tutar) : 0;
        if (sum != cents(h.subtotal))
            throw UserError(u"Toplamları Kontrol Ediniz"_s);
        double kredi = 0;
        // If several KREDI rows have amounts, the last one counts.
        for (const TenderRow& r : rows)
            if (r.odeme == kKredi && r.tutar)
                kredi = *r.tutar;
        if (!a.named && kredi > 0)
            throw UserError(u"Günlük Müşteri Borcu Krediye Kaldırılamaz"_s);
        // Credit is a card's debt: an account that is no card (a hotel room, a card since
        // removed) would leave a movement nobody owes.
        if (a.named && !a.found && kredi > 0)
            throw UserError(u"KREDI yalnız bir cari karta yazılır; \"%1\" bir cari kart değil. "
                            "Odaya \"Oda Kredi\" ile aktarınız."_s.arg(a.name));
        return kredi;
    };
    double kredi = 0;
    {
        const Header h = readHeader();
        // This header and account are read without a lock and serve only the check before the
        // question.
        kredi = check(h, readAccount(h.HESADI));
    }
    if (kredi > 0) {
        TaskDialog d;
        d.title = u"D i K K A T"_s;
        d.instruction = u"Kredi Tutarı Cari Hesaba Borç Bakiyesi\nOlarak Aktarılacak "
                        "Onaylıyor musunuz ?"_s;
        d.buttons = {u"Evet"_s, u"Hayır"_s};
        d.defaultButton = 1;
        // Any answer other than 100 returns an empty result before anything is written.
        if (m_t.ui.ask(d) != 100)
            return {};
    }

    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    // A hand-over is needed only where the terminal's ibmaktar is set and a GENIUS row takes part.
    const bool handsOver = TerminalSettings::readFirstRow(m_t.db).ibmaktar
                           && std::any_of(rows.begin(), rows.end(), [](const TenderRow& r) {
                                  return r.odeme == kGenius && r.takesPart();
                              });
    // The store database is reached before anything is written: a store it cannot reach
    // refuses the closing with nothing written on either side.
    StoreHandOver* store = nullptr;
    if (handsOver) {
        store = &handOver();
        // Connected before the transaction opens, so a store that cannot be reached stops the
        // closing with nothing written.
        store->connect(m_t.db);
    }
    // Whatever stops the closing before its COMMIT rolls the store's writes back too.
    struct Abandon {
        StoreHandOver* store;
        // Runs on every exit from this function while store is still set, including exceptions
        // thrown before the commit.
        ~Abandon()
        {
            if (store)
                store->abandon();
        }
    } abandon{store};
    CloseResult result;
    std::optional<ClosingReceiptDocument> receipt;
    QStringList storeNotices;
    {
        Transaction tx(m_t.db);
        // Under the lock the header is read again and every earlier check is repeated on it.
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        Header h = readHeader();
        requireNoForeignClaim(h);
        const Account a = readAccount(h.HESADI);
        // Any change to the tender rows since the user confirmed them stops the closing.
        if (tenders() != rows)
            throw UserError(u"Ödeme satırları başka bir terminalde değiştirildi; yeniden "
                            "kontrol ediniz."_s);
        // The KREDI amount must equal the one the user confirmed in the question.
        if (check(h, a) != kredi)
            throw UserError(u"Toplamları Kontrol Ediniz"_s);

        // The limit is checked and the used credit raised in one statement, so two
        // terminals cannot take an account past its limit together. -1: no limit.
        if (a.named && a.found && kredi > 0) {
            // Example: limit 1000, used 900 and credit 100 pass (1000.005 >= 1000); credit 101
            // changes no row and the closing stops.
            Query q = m_t.db.exec(
                u"UPDATE Q_Customer SET usedkredi = COALESCE(usedkredi, 0) + :k "
                "WHERE HESNO = :n AND (COALESCE(ustlimit, -1) = -1 OR "
                "COALESCE(ustlimit, -1) + 0.005 >= COALESCE(usedkredi, 0) + :k)"_s,
                {{u"k"_s, kredi}, {u"n"_s, a.HESNO}});
            if (q.rowsAffected() == 0)
                throw UserError(u"Tanımlı Kredi Bakiyesi Yetersiz.. işlem Başarısız "_s);
        }

        const QString number = ensureCheckNumber(h);
        result.checkNumber = number;
        // The payment text lists each tender that takes part as its name followed by its amount.
        for (const TenderRow& r : rows)
            if (r.takesPart())
                result.paymentText += u" "_s + r.odeme + u" "_s + amountText(*r.tutar);

        QString main;
        // The main payment type is the last tender in the order of tenders() that takes part.
        for (const TenderRow& r : rows)
            if (r.takesPart())
                main = r.odeme;
        const std::optional<double> service = h.service();
        // The discount goes on the register row when there is service or either kind of discount.
        const bool adjusted = service || h.indtotal > 0 || h.manindyuz > 0;
        // cari is the account name, or the hall for a walk-in.
        const QString cari = a.named ? a.name : s.pos_ed;
        for (const TenderRow& r : rows) {
            if (!r.takesPart())
                continue;
            const double amount = *r.tutar;
            // Each tender's name is its own detail text, and KREDI rows leave the debt on the
            // account.
            postCustomerRows(h, a, r.odeme, amount, r.odeme, r.odeme == kKredi);
            // The register row carries what the cover and cashier reports read; the covers,
            // discount and service go on the main payment type's row only, so a check paid
            // with two tenders counts its guests once.
            const bool isMain = r.odeme == main;
            insertRow(m_t.db, u"Q_adisyon"_s,
                      {{u"adisyon"_s, h.Adsno},
                       {u"islem"_s, r.odeme},
                       {u"tarih"_s, m_t.clock.today()},
                       {u"saat"_s, m_t.clock.timeText()},
                       {u"kasiyer"_s, s.cash_ed},
                       {u"garson"_s, h.waiter},
                       {u"cari"_s, cari},
                       {u"tutar"_s, amount},
                       {u"hall_name"_s, s.pos_ed},
                       {u"masa"_s, s.masano},
                       {u"pax"_s, isMain ? QVariant(h.pax) : QVariant()},
                       {u"kuver"_s, isMain ? QVariant(h.kuv_tut) : QVariant()},
                       {u"ind"_s, isMain && adjusted ? QVariant(h.indtotal) : QVariant()},
                       {u"servis"_s, isMain && service ? QVariant(*service) : QVariant()}});
            gunluk(m_t.db, s, m_t.clock,
                   {u"HESAP ODEME"_s, u"P.O.S.: "_s + s.pos_ed + u" MasaNo:"_s + s.masano,
                    std::nullopt, u"Toplam: "_s + r.odeme + u"  "_s + amountText(amount)},
                   AuditLineContext{s.actingUser(), m_t.clock.today(), h.total, h.Adsno});
            insertRow(m_t.db, u"Q_kasa_detay"_s,
                      {{u"HESADI"_s, s.cash_ed},
                       {u"Saat"_s, m_t.clock.timeText()},
                       {u"Tarih"_s, m_t.clock.today()},
                       {u"Detay"_s, QString(number + u".Adisyon"_s)},
                       {u"Q_odemetipi"_s, r.odeme},
                       {u"Alacak"_s, amount},
                       {u"AADI"_s, s.pos_ed},
                       {u"ADEGIS"_s, h.Adsno},
                       {u"subeonay"_s, r.odeme == kGenius}});
            // GENIUS amounts are handed to the store in the same loop, inside the open
            // transaction.
            if (r.odeme == kGenius && store)
                store->handOver(m_t.db, {s.pos_ed, s.masano, number, amount});
        }
        // The number-only row of the first print has done its work.
        m_t.db.exec(u"DELETE FROM Q_adisyon WHERE adisyon = :n AND islem IS NULL"_s,
                    {{u"n"_s, h.Adsno}});

        // No receipt when the last tender row is GENIUS, whether or not that row takes part.
        const bool lastIsGenius = !rows.empty() && rows.back().odeme == kGenius;
        if (hall.hesapkapanis && !lastIsGenius)
            receipt = readReceipt(h, result.paymentText);
        // The stock is posted as GENIUS only when that last row takes part; otherwise it posts as
        // a sale.
        const bool geniusSale = lastIsGenius && rows.back().takesPart();
        stok_yaz(m_t.db, m_t.clock,
                 {s.pos_ed, s.masano, number, geniusSale ? kGenius : kSale,
                  a.named ? a.HESNO : s.pos_ed, a.named ? a.HESADI : kWalkIn,
                  a.named ? a.Grup : u"Kasa"_s, h.indpercent, QString(), false});
        // The table is emptied last, after every row that reads its header and lines.
        clear(false, hall.masaac);
        if (!store) {
            tx.commit();
        } else {
            // The store's rows are made to last first, then the closing commits and the
            // store follows what became of it.
            store->beforeCommit(m_t.db);
            // From here the guard no longer abandons the store; afterCommit reports what became of
            // the commit instead.
            abandon.store = nullptr;
            try {
                tx.commit();
            } catch (const Error&) {
                const QStringList told =
                    store->afterCommit(m_t.db.outcomePending() ? StoreHandOver::Outcome::Unknown
                                                                : StoreHandOver::Outcome::Failed);
                for (const QString& t : told)
                    m_t.ui.tell(t);
                throw;
            }
            storeNotices = store->afterCommit(StoreHandOver::Outcome::Committed);
        }
    }
    // From here the closing has committed: the session forgets the table and printing follows.
    result.closed = true;
    s.masano.clear();
    s.adi_ed.clear();
    s.cari_ed.clear();
    if (hall.hesapkapanis)
        printAfterCommit(result, receipt ? &*receipt : nullptr, true);
    // The store's own printing runs after the closing's printing; its failures are told and added
    // to the result.
    if (store) {
        const QStringList failures = store->printAfterCommit();
        for (const QString& t : storeNotices + failures)
            m_t.ui.tell(t);
        result.printFailures << failures;
    }
    return result;
}

CloseResult BillClosing::quickClose(const QString& odeme)
{
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);
    // Refuses the same types that quickCloseCards leaves out, and an empty name.
    if (odeme.isEmpty() || odeme == kKredi || odeme == u"OTEL_KREDI"_s || odeme == kGenius)
        throw UserError(u"Hızlı hesapta bu ödeme tipi kullanılamaz: \"%1\""_s.arg(odeme));

    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    CloseResult result;
    result.paymentText = odeme;
    std::optional<ClosingReceiptDocument> receipt;
    {
        Transaction tx(m_t.db);
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        Header h = readHeader();
        if (!h.open())
            throw UserError(alreadyClosedText());
        requireNoForeignClaim(h);
        const Account a = readAccount(h.HESADI);
        // The whole amount due goes on the one payment type; no tender rows are read.
        const double amount = h.subtotal;
        const QString number = ensureCheckNumber(h);
        result.checkNumber = number;

        insertRow(m_t.db, u"Q_kasa_detay"_s,
                  {{u"HESADI"_s, s.cash_ed},
                   {u"Saat"_s, m_t.clock.timeText()},
                   {u"Tarih"_s, m_t.clock.today()},
                   {u"Detay"_s, QString(number + u".Adisyon"_s)},
                   {u"Q_odemetipi"_s, odeme},
                   {u"Alacak"_s, amount},
                   {u"AADI"_s, s.pos_ed},
                   {u"ADEGIS"_s, h.Adsno}});
        // A named account gets an equal debit and credit, so nothing is left as debt.
        postCustomerRows(h, a, odeme, amount, u"Pos Ödeme"_s, false);
        gunluk(m_t.db, s, m_t.clock,
               {u"HESAP ODEME"_s, u"P.O.S.: "_s + s.pos_ed + u" MasaNo:"_s + s.masano,
                std::nullopt, u"Toplam:"_s + amountText(amount)},
               AuditLineContext{s.actingUser(), m_t.clock.today(), h.total, h.Adsno});
        if (hall.hesapkapanis)
            receipt = readReceipt(h, odeme);
        // The stock rows last: their daily sums stay locked until the commit, which goes in
        // the same request.
        const std::optional<double> service = h.service();
        // The register row takes the header's account name as cari, empty for a walk-in.
        closeRegisterRow(h, odeme, h.HESADI, amount, service ? QVariant(*service) : QVariant());
        // The quick flag gives the stock rows no note and a NULL subeonay.
        stok_yaz(m_t.db, m_t.clock,
                 {s.pos_ed, s.masano, number, kSale, a.named ? a.HESNO : s.pos_ed,
                  a.named ? a.HESADI : kWalkIn, a.named ? a.Grup : u"Kasa"_s, h.indpercent,
                  QString(), true});
        clear(true, hall.masaac);
        tx.commit();
    }
    result.closed = true;
    s.masano.clear();
    s.adi_ed.clear();
    s.cari_ed.clear();
    if (hall.hesapkapanis)
        printAfterCommit(result, receipt ? &*receipt : nullptr, true);
    return result;
}

CloseResult BillClosing::roomCharge()
{
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);
    // The first folio row, by auto_folex, of the room named in the header's account field.
    const QString folioSql = u"SELECT auto_folex, rezno FROM folioex WHERE odano = :o "
                             "ORDER BY auto_folex"_s;
    {
        // Checked without a lock before the question and again under the lock below.
        const Header h = readHeader();
        if (!h.open())
            throw UserError(alreadyClosedText());
        Query f = m_t.db.exec(folioSql, {{u"o"_s, h.HESADI.trimmed()}});
        // An empty room name or a room with no folio row is refused.
        if (h.HESADI.trimmed().isEmpty() || !f.next())
            throw UserError(u"Tanımlı Oda Bulunamadı "_s);
    }
    TaskDialog d;
    d.instruction = u"Odayı Krediye Atmak istiyor musunuz ?"_s;
    d.buttons = {u"Evet"_s, u"Hayır"_s};
    d.defaultButton = 1;
    // Any answer other than 100 returns an empty result before anything is written.
    if (m_t.ui.ask(d) != 100)
        return {};

    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    CloseResult result;
    {
        Transaction tx(m_t.db);
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        Header h = readHeader();
        if (!h.open())
            throw UserError(alreadyClosedText());
        requireNoForeignClaim(h);
        const QString room = h.HESADI.trimmed();
        Query f = m_t.db.exec(folioSql, {{u"o"_s, room}});
        if (room.isEmpty() || !f.next())
            throw UserError(u"Tanımlı Oda Bulunamadı "_s);
        const qint64 folio = f.whole(u"auto_folex"_s);
        const double rezno = f.number(u"rezno"_s);
        // Two charges to one reservation at once: the second waits, then raises the totals
        // the first left.
        counters::serialiseTable(m_t.db, counters::WriterLock::Folio, u"folioex"_s,
                                 QString::number(rezno, 'g', 15));
        const QString number = ensureCheckNumber(h);
        result.checkNumber = number;
        result.paymentText = u"KREDI"_s;
        const double amount = h.subtotal;
        // The account is looked up by room name and fills the stock rows only where a card exists.
        const Account a = readAccount(room);

        // The totals are worked out by the statements from what is stored: earlier charges
        // (the reservation's first row), plus this one, less the folio's payments.
        const QString previous = u"COALESCE((SELECT x.topborc FROM folioextra x WHERE x.rezno = "
                                 "f.rezno ORDER BY x.auto_no LIMIT 1), 0)"_s;
        const QString b = typed(m_t.db, u"b"_s, "double precision");
        // The new row's topborc is the first row's topborc plus this charge, and its kalan is that
        // less the folio's topalacak. Example: previous 500, charge 120 and payments 200 give
        // topborc 620 and kalan 420.
        m_t.db.exec(u"INSERT INTO folioextra (detay, rezno, borc, alacak, kalan, odano, "
                    "musteriadi, tar, emp, ack, topborc, topalacak) SELECT "_s
                        + typed(m_t.db, u"detay"_s, "varchar(50)") + u", f.rezno, "_s + b
                        + u", 0, "_s + previous + u" + "_s + b
                        + u" - COALESCE(f.topalacak, 0), f.odano, f.musteriadi, "_s
                        + typed(m_t.db, u"tar"_s, "timestamp") + u", "_s
                        + typed(m_t.db, u"emp"_s, "varchar(50)") + u", "_s
                        + typed(m_t.db, u"ack"_s, "varchar(100)") + u", "_s + previous
                        + u" + "_s + b
                        + u", COALESCE(f.topalacak, 0) FROM folioex f WHERE f.auto_folex = :f"_s,
                    {{u"detay"_s, number},
                     {u"b"_s, amount},
                     {u"tar"_s, m_t.clock.today()},
                     {u"emp"_s, s.cash_ed},
                     {u"ack"_s, s.pos_ed},
                     {u"f"_s, folio}});
        const QString last = u"(SELECT n.%1 FROM folioextra n WHERE n.auto_no = (SELECT "
                             "MAX(m.auto_no) FROM folioextra m WHERE m.rezno = :r))"_s;
        // Every row of the reservation then takes the totals of its newest row (highest auto_no),
        // so all of its rows show the same totals.
        m_t.db.exec(u"UPDATE folioextra SET topborc = "_s + last.arg(u"topborc"_s)
                        + u", topalacak = "_s + last.arg(u"topalacak"_s) + u", kalan = "_s
                        + last.arg(u"kalan"_s) + u" WHERE rezno = :r"_s,
                    {{u"r"_s, rezno}});

        // A single customer row under the room name, with a debit and no credit.
        customerRow(h, s.pos_ed.left(19), room, u"Kasa"_s, kKredi, kKredi, amount, 0.0);
        // The register row is written as KREDI, with the header's stored servtotal as the service.
        closeRegisterRow(h, kKredi, room, amount, h.servtotal);
        gunluk(m_t.db, s, m_t.clock,
               {u"HESAP ODEME"_s, u"P.O.S.: "_s + s.pos_ed + u" MasaNo:"_s + s.masano,
                std::nullopt, u"Oda Kredi: "_s + room + u"  "_s + amountText(amount)},
               AuditLineContext{s.actingUser(), m_t.clock.today(), h.total, h.Adsno});
        stok_yaz(m_t.db, m_t.clock,
                 {s.pos_ed, s.masano, number, kSale, a.found ? a.HESNO : QString(),
                  a.found ? a.HESADI : QString(), a.found ? a.Grup : QString(), h.indpercent,
                  QString(), false});
        clear(false, hall.masaac);
        tx.commit();
    }
    // A room charge prints nothing after the commit.
    result.closed = true;
    s.masano.clear();
    s.adi_ed.clear();
    s.cari_ed.clear();
    return result;
}

// --- complimentary and unpaid closings -------------------------------------------------------

namespace {

// The allowance refused inside the transaction: rolled back, then told.
struct AllowanceRefused {};

void tellAllowanceRefused(Interaction& ui)
{
    TaskDialog d;
    d.title = u"D I K K A T"_s;
    // One button; the result of ask is not used.
    d.instruction = QString::fromUtf16(kFreeAllowanceRefusal);
    d.buttons = {u"Tamam"_s};
    ui.ask(d);
}

// An allowance of -1 takes any amount; otherwise what was used and this amount must fit.
bool allowanceCovers(double limit, double used, double amount)
{
    // Example: limit 500 and used 450 let 50 pass but not 50.01. A limit of -1, which is -100 in
    // cents, takes any amount.
    return cents(limit) == -100 || cents(limit) >= cents(used + amount);
}

} // namespace

CloseResult BillClosing::freeClose(const QString& kind)
{
    Session& s = m_t.session;
    // Only the two free kinds are accepted.
    if (kind != QString::fromUtf16(kIkram) && kind != QString::fromUtf16(kOdenmez))
        throw UserError(u"Kapanış tipi tanınmadı: \"%1\""_s.arg(kind));
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);

    // Every check and the note before anything is written or printed; nobody waits on the
    // table's lock while a person types.
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    // Used both before the note and under the lock: the check must be open, and with odenmezcari
    // the header must name an account.
    auto requireAccount = [&](const Header& h) {
        if (!h.open())
            throw UserError(alreadyClosedText());
        if (hall.odenmezcari && h.HESADI.trimmed().isEmpty())
            throw UserError(u"Cari Seçiniz"_s);
    };
    auto allowance = [&](const Account& a, double amount) {
        // Without an account card there is no allowance to check.
        if (!a.found)
            return true;
        Query q = m_t.db.exec(u"SELECT garson_maxodenmez, garson_maxodenmez1 FROM Q_Customer "
                              "WHERE HESNO = :n"_s,
                              {{u"n"_s, a.HESNO}});
        if (!q.next())
            return true;
        // A NULL limit is taken as -1, so it takes any amount.
        const double limit =
            q.value(u"garson_maxodenmez"_s).isNull() ? -1 : q.number(u"garson_maxodenmez"_s);
        return allowanceCovers(limit, q.number(u"garson_maxodenmez1"_s), amount);
    };
    {
        const Header h = readHeader();
        requireAccount(h);
        requireNoForeignClaim(h);
        // With odenmez_ikram the Transfer prompt must be confirmed; cancelling it throws.
        if (hall.odenmez_ikram && m_t.ui.prompt(PromptMode::Transfer).isCancelled())
            throw UserError(u"Ödenmez Kapatma İsteği İptal Edildi"_s);
        if (!allowance(readAccount(h.HESADI), h.subtotal)) {
            tellAllowanceRefused(m_t.ui);
            return {};
        }
    }
    bool ok = false;
    // Asked only after every check has passed, and without any lock held.
    const QString note =
        m_t.ui.inputText(QString::fromUtf16(kFreeClosingNoteCaption), QString(), &ok).trimmed();
    if (!ok)
        return {};
    if (note.size() > kFreeClosingNoteLength)
        throw UserError(u"Not en fazla %1 karakter olabilir."_s.arg(kFreeClosingNoteLength));

    CloseResult result;
    result.paymentText = kind;
    std::optional<ClosingReceiptDocument> receipt;
    // The try block lets AllowanceRefused end the transaction uncommitted before the message is
    // shown.
    try {
        Transaction tx(m_t.db);
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        Header h = readHeader();
        requireAccount(h);
        requireNoForeignClaim(h);
        const Account a = readAccount(h.HESADI);
        // Checked and raised in one statement on the row as it stands: a second terminal
        // closing against the same account waits for this one and then sees its amount.
        if (a.found) {
            // The same rule as allowanceCovers, checked in SQL with a half-cent tolerance and
            // raising the amount used in the same statement.
            Query q = m_t.db.exec(
                u"UPDATE Q_Customer SET garson_maxodenmez1 = COALESCE(garson_maxodenmez1, 0) "
                "+ :t WHERE HESNO = :n AND (COALESCE(garson_maxodenmez, -1) = -1 OR "
                "COALESCE(garson_maxodenmez, -1) + 0.005 >= COALESCE(garson_maxodenmez1, 0) "
                "+ :t)"_s,
                {{u"t"_s, h.subtotal}, {u"n"_s, a.HESNO}});
            if (q.rowsAffected() == 0)
                throw AllowanceRefused{};
        }
        const QString number = ensureCheckNumber(h);
        result.checkNumber = number;

        const QString detail = kind + u"  "_s + note;
        // Each movement has zero debit and credit: the check is recorded but owes nothing.
        auto movement = [&](const QString& hesno, const QString& hesadi, const QString& grup,
                            const QString& detay) {
            customerRow(h, hesno, hesadi, grup, kind, detay, 0.0, 0.0);
        };
        // A named account's row carries the note and the cash row only the kind. An unnamed
        // closing has a single cash row with the note.
        if (a.named) {
            movement(a.HESNO, a.found ? a.HESADI : a.name, a.Grup, detail);
            movement(s.pos_ed.left(19), s.pos_ed, u"Kasa"_s, kind);
        } else {
            movement(s.pos_ed.left(19), s.pos_ed, u"Kasa"_s, detail);
        }
        // The register row's amount is 0, with the header's stored servtotal as the service.
        closeRegisterRow(h, kind, h.HESADI, 0.0, h.servtotal);
        // The audit action is the kind followed by the hall name.
        gunluk(m_t.db, s, m_t.clock,
               {kind + s.pos_ed, u"P.O.S.: "_s + s.pos_ed + u" MasaNo:"_s + s.masano,
                std::nullopt, u"Toplam:"_s + amountText(h.subtotal)},
               AuditLineContext{s.actingUser(), m_t.clock.today(), h.total, h.Adsno});
        if (hall.hesapkapanis)
            receipt = readReceipt(h, kind);
        // The note also reaches the stock rows, because this is not a quick closing.
        stok_yaz(m_t.db, m_t.clock,
                 {s.pos_ed, s.masano, number, kind, a.named ? a.HESNO : s.pos_ed,
                  a.named ? (a.found ? a.HESADI : a.name) : kWalkIn,
                  a.named ? a.Grup : u"Kasa"_s, h.indpercent, note, false});
        clear(false, hall.masaac);
        tx.commit();
    } catch (const AllowanceRefused&) {
        tellAllowanceRefused(m_t.ui);
        return {};
    }
    result.closed = true;
    s.masano.clear();
    s.adi_ed.clear();
    s.cari_ed.clear();
    if (hall.hesapkapanis)
        printAfterCommit(result, receipt ? &*receipt : nullptr, true);
    return result;
}

} // namespace ostrima
