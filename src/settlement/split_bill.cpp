/*
 * Pays part of a table's check on its own. open() checks the table, the code prompt and the hall,
 * and requires lines with nothing waiting in Q_master_delete. move() then copies lines, whole or
 * in part, into m_rows, discount() sets an amount off their sum, and setPaymentType() picks a
 * quick-close card. These choices live only in memory until pay() books them in one transaction
 * under the table's locks and the claim check. pay() cuts the lines through CheckLineWriter,
 * clears a table left done, and prints only after the commit.
 */
#include "settlement/split_bill.h"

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
#include "printing/split_bill_print.h"
#include "service/check_lines.h"
#include "settings/terminal_settings.h"
#include "settlement/closing.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Tolerance for comparing quantities held as doubles.
constexpr double kNothing = 1e-9;
// A subtotal below half a cent either way counts as zero.
constexpr double kCent = 0.005;

// Rounds to whole cents: 19.999 gives 2000, 0.004 gives 0.
qint64 cents(double v) { return std::llround(v * 100); }

const QString kSale = u"Satış"_s;

Params tableKey(const Session& s) { return {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}}; }

// A table the payment left without lines and without anything to pay is done: it becomes a
// free table (or goes, in a hall that removes closed tables), as a closing leaves it.
bool clearWhenDone(Db& db, const Session& s, bool masaac)
{
    const Params key = tableKey(s);
    Query q = db.exec(u"SELECT h.subtotal, (SELECT COUNT(*) FROM Q_master_detay d WHERE "
                      u"d.hall_name = h.hall_name AND d.masa = h.Masa) AS line_count "
                      u"FROM Q_master_table h WHERE h.hall_name = :h AND h.Masa = :m"_s,
                      key);
    // Not done while the header is missing, any line remains or the subtotal's size is at least
    // 0.005; one line left, or a subtotal of 0.01, keeps the table open.
    if (!q.next() || q.value(u"line_count"_s).toLongLong() > 0
        || std::abs(q.number(u"subtotal"_s)) >= kCent)
        return false;
    // The table's side rows in five tables go first. Then a hall with masaac deletes the header,
    // and any other hall resets it.
    db.write(u"DELETE FROM Q_disc_mdy WHERE hall_name = :h AND masa = :m"_s, key);
    db.write(u"DELETE FROM Q_master_delete WHERE hall_name = :h AND masa = :m"_s, key);
    db.write(u"DELETE FROM Q_sanal WHERE hall_name = :h AND Masa = :m"_s, key);
    db.write(u"DELETE FROM Q_master_detay_MA WHERE hall_name = :h AND masa = :m"_s, key);
    db.write(u"DELETE FROM Q_mars WHERE hall_name = :h AND Masa = :m"_s, key);
    if (masaac) {
        db.write(u"DELETE FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s, key);
        return true;
    }
    resetTableHeader(db, key, true);
    return true;
}

} // namespace

SplitBill::SplitBill(const Terminal& terminal) : m_t(terminal) {}

bool SplitBill::open()
{
    m_refusal.clear();
    const Session& s = m_t.session;
    // Refusals about the table itself are also told on screen; a cancelled code or the hall's aqua
    // setting is only recorded in refusal().
    if (s.masano.trimmed().isEmpty()) {
        m_refusal = u"Masa Seçiniz !"_s;
        m_t.ui.tell(m_refusal);
        return false;
    }
    if (TerminalSettings::readFirstRow(m_t.db).sifreliodeme
        && m_t.ui.prompt(PromptMode::Payment).isCancelled()) {
        m_refusal = u"Tahsilat için yetkili şifresi girilmedi."_s;
        return false;
    }
    // A hall that settles otherwise does nothing on this button.
    if (HallSettings::read(m_t.db, s.pos_ed).aqua) {
        m_refusal = u"Bu salonda hesap bölünmez."_s;
        return false;
    }
    Query q = m_t.db.exec(
        u"SELECT (SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :h AND "
        u"d.masa = :m) AS line_count, (SELECT COUNT(*) FROM Q_master_delete qd WHERE "
        u"qd.hall_name = :h AND qd.masa = :m AND COALESCE(qd.iade, 0) = 0) AS waiting"_s,
        tableKey(s));
    // The query has no FROM, so it yields exactly one row carrying both counts.
    q.next();
    if (q.value(u"line_count"_s).toLongLong() == 0) {
        m_refusal = u"Masada bölünecek ürün yok."_s;
        m_t.ui.tell(m_refusal);
        return false;
    }
    // Rows in Q_master_delete with iade 0 or null block the split.
    if (q.value(u"waiting"_s).toLongLong() > 0) {
        m_refusal = u"Gönderilmeyi Bekleyen Sparişler Var  !"_s;
        m_t.ui.tell(m_refusal);
        return false;
    }
    // The picked rows and discount from any earlier split are dropped; the chosen payment type is
    // kept.
    reset();
    return true;
}

void SplitBill::reset()
{
    m_rows.clear();
    m_discount = 0;
    m_discounted = false;
}

QList<SplitTableLine> SplitBill::tableLines()
{
    QList<SplitTableLine> lines;
    Query q = m_t.db.exec(u"SELECT QD_ID, ReceteAdi, ozellik, adet, total FROM Q_master_detay "
                          u"WHERE hall_name = :h AND masa = :m ORDER BY QD_ID"_s,
                          tableKey(m_t.session));
    while (q.next())
        lines.push_back({q.value(u"QD_ID"_s).toLongLong(), q.text(u"ReceteAdi"_s),
                         q.text(u"ozellik"_s), q.number(u"adet"_s), q.number(u"total"_s)});
    return lines;
}

QStringList SplitBill::paymentTypes() { return BillClosing(m_t).quickCloseCards(); }

void SplitBill::setPaymentType(const QString& odemetipi)
{
    for (const QString& card : paymentTypes()) {
        // Compared trimmed and case-insensitively; the card's own spelling is stored, and an
        // unknown name throws.
        if (card.compare(odemetipi.trimmed(), Qt::CaseInsensitive) == 0) {
            m_paymentType = card;
            return;
        }
    }
    throw UserError(u"Hesap bölmede böyle bir ödeme tipi yok: \"%1\""_s.arg(odemetipi));
}

SplitBill::Move SplitBill::move(qint64 QD_ID)
{
    // The line is looked up within the current table only, so an id from another table counts as
    // gone.
    Params key = tableKey(m_t.session);
    key.emplace_back(u"id"_s, QD_ID);
    Query q = m_t.db.exec(u"SELECT ReceteAdi, ReceteKodu, department, adet, total, bfiyat, mal "
                          u"FROM Q_master_detay WHERE QD_ID = :id AND hall_name = :h AND "
                          u"masa = :m"_s,
                          key);
    if (!q.next()) {
        m_t.ui.tell(u"Ürün masada yok; başka bir terminalde değiştirilmiş olabilir."_s);
        return Move::Gone;
    }
    // A line can be picked once; picking it again is refused rather than added to.
    for (const SplitRow& r : m_rows) {
        if (r.id == QD_ID) {
            m_t.ui.tell(u"Ürün zaten eklenmiş"_s);
            return Move::AlreadyAdded;
        }
    }
    SplitRow row;
    row.id = QD_ID;
    row.urun = q.text(u"ReceteAdi"_s);
    row.kodu = q.text(u"ReceteKodu"_s);
    row.department = q.text(u"department"_s);
    row.fiyat = q.number(u"bfiyat"_s);
    row.lineAdet = q.number(u"adet"_s);
    row.lineTotal = q.number(u"total"_s);
    const double lineMal = q.number(u"mal"_s);
    double quantity = 1;
    // A line of quantity 1 moves whole without a prompt. Any other quantity asks how much,
    // refusing more than the line holds within kNothing.
    if (std::abs(row.lineAdet - 1) > kNothing) {
        // The prompt takes only a number above 0; closed, nothing is moved.
        const PromptResult r = m_t.ui.prompt(PromptMode::ReturnQuantity);
        if (r.isCancelled() || !numfmt::parse(r.entry().trimmed(), &quantity) || quantity <= 0)
            return Move::Cancelled;
        if (quantity > row.lineAdet + kNothing) {
            m_t.ui.tell(u"Girilen miktar satırdaki miktardan fazla (%1)."_s.arg(
                numfmt::asStored(row.lineAdet)));
            return Move::TooMuch;
        }
    }
    row.adet = quantity;
    const bool whole = std::abs(quantity - row.lineAdet) <= kNothing;
    // A whole line takes its own total and cost, while a part is priced at bfiyat and costs its
    // share. For a line of 4 at total 40, bfiyat 10 and mal 12, moving 3 gives toplam 30 and mal
    // 12 / 4 × 3 = 9. A line whose quantity is 0 or less keeps its whole cost instead of dividing
    // by it.
    row.toplam = whole ? row.lineTotal : row.fiyat * quantity;
    row.mal = whole || row.lineAdet <= 0 ? lineMal : lineMal / row.lineAdet * quantity;
    m_rows.push_back(row);
    return Move::Added;
}

void SplitBill::remove(int row)
{
    // An index out of range is ignored.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows.erase(m_rows.begin() + row);
}

double SplitBill::partialSum() const
{
    double sum = 0;
    for (const SplitRow& r : m_rows)
        sum += r.toplam;
    return sum;
}

double SplitBill::partialTotal() const
{
    // The picked sum less discountAmount(); this is what pay() charges.
    return partialSum() - discountAmount();
}

bool SplitBill::discount()
{
    const double sum = partialSum();
    // Nothing picked, or a sum of zero cents or less, offers no discount.
    if (m_rows.empty() || cents(sum) <= 0)
        return false;
    Session& s = m_t.session;
    if (HallSettings::read(m_t.db, s.pos_ed).ask_disc
        && m_t.ui.prompt(PromptMode::SplitDiscount).isCancelled())
        return false;
    // Closed, the keypad changes nothing: a discount already given stays.
    const std::optional<double> amount = m_t.ui.amount({AmountMode::SplitDiscount, sum});
    if (!amount)
        return false;
    // Compared in cents: with a sum of 45, 45.004 is accepted and 45.01 refused. A refused or
    // closed keypad keeps any earlier discount.
    if (cents(*amount) > cents(sum)) {
        m_t.ui.tell(u"İndirim tutarı (%1) bölünen hesaptan (%2) büyük olamaz."_s.arg(
            numfmt::plain2(*amount), numfmt::plain2(sum)));
        return false;
    }
    m_discount = *amount;
    m_discounted = true;
    // Only the audit entry is written here; the discount itself stays in memory until pay().
    Transaction tx(m_t.db);
    gunluk(m_t.db, s, m_t.clock,
           AuditEntry{u"Indirim Tut."_s, QString(), partialTotal(), u"Indirim Tut."_s},
           AuditLineContext{s.actingUser(), m_t.clock.today(), sum, QVariant(), QString(),
                            partialTotal()});
    tx.commit();
    return true;
}

SplitPayment SplitBill::pay()
{
    Session& s = m_t.session;
    // pay() needs a payment type and a positive total after discount.
    if (m_paymentType.isEmpty())
        throw UserError(u"ödeme Tipi Seçiniz"_s);
    const double total = partialTotal();
    if (m_rows.empty() || cents(total) <= 0)
        throw UserError(u"Tutar Sıfır"_s);

    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    SplitPayment result;
    result.amount = total;
    result.discount = discountAmount();
    SplitBillDocument doc;
    {
        Transaction tx(m_t.db);
        // Held against closings, payments, sends, returns and transfers of the table, then its
        // header row against adds: what is read next is the table as it stands.
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        counters::serialiseTable(m_t.db, counters::WriterLock::TableSend, s.pos_ed, s.masano);
        holdTableHeader(m_t.db, tableKey(s));
        // Waiter, guests and Adsno come from the header as it stands after the locks.
        Query h = m_t.db.exec(u"SELECT waiter, pax, Adsno, hesapterm, hesapzaman FROM "
                              u"Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                              tableKey(s));
        if (!h.next())
            throw UserError(u"Bu masanın hesabı kapatılmış; masa boş. Masayı haritadan yeniden "
                            "seçiniz."_s);
        const QString waiter = h.text(u"waiter"_s);
        const double pax = h.number(u"pax"_s);
        const double adsno = h.number(u"Adsno"_s);
        const QString holder =
            claimHolderOtherThan(h.text(u"hesapterm"_s), h.value(u"hesapzaman"_s).toDateTime(),
                                 s.lblpcadi, m_t.clock.now());
        // A live claim by another terminal's payment screen stops the split.
        if (!holder.isEmpty())
            throw UserError(claimedByText(holder));

        std::vector<SplitPart> parts;
        double portions = 0;
        for (const SplitRow& r : m_rows) {
            parts.push_back({r.id, r.urun, r.adet, r.toplam, r.lineAdet, r.lineTotal, r.fiyat});
            // portions sums the picked quantities for the audit entry.
            portions += r.adet;
        }
        CheckLineWriter writer(m_t);
        // checkSplit decides whether the lines can be cut as picked; its refusal throws before
        // anything is written.
        const SplitTake take = writer.checkSplit(parts);
        if (!take.refusal.isEmpty())
            throw UserError(take.refusal);

        // The check number is reserved before the stock, check and cash writes that carry it.
        const qint64 number = counters::reserveCheckNumber(m_t.db);
        result.checkNumber = QString::number(number);
        std::vector<StockPart> stock;
        for (const SplitTake::Line& l : take.lines)
            stock.push_back({l.QD_ID, l.quantity, l.amount, l.cost, l.whole});
        // Stock moves for each taken line are booked as a sale under the check number.
        stok_yaz_parts(m_t.db, m_t.clock,
                       {s.pos_ed, s.masano, result.checkNumber, kSale, s.pos_ed, s.pos_ed,
                        u"Kasa"_s, 0, QString(), false},
                       stock);
        writer.writeSplitTake(take);
        // Runs after writeSplitTake so it sees the table as the cut left it.
        result.tableCleared = clearWhenDone(m_t.db, s, hall.masaac);
        // The guests are counted once: on the part that leaves the table done; a table left
        // open counts them at its own closing.
        const double guests = result.tableCleared ? pax : 0;
        // The reserved check row gets the split's payment type, total and discount, with no cover
        // or service; the number is passed as a double.
        m_t.db.write(u"UPDATE Q_adisyon SET pax = :pax, kuver = 0, detay = '0', islem = :islem, "
                     u"tarih = :tarih, saat = :saat, kasiyer = :kasiyer, garson = :garson, "
                     u"cari = :cari, tutar = :tutar, ind = :ind, servis = 0, hall_name = :h, "
                     u"masa = :m WHERE adisyon = :n"_s,
                     {{u"pax"_s, guests},
                      {u"islem"_s, m_paymentType},
                      {u"tarih"_s, m_t.clock.today()},
                      {u"saat"_s, m_t.clock.timeText()},
                      {u"kasiyer"_s, s.cash_ed},
                      {u"garson"_s, waiter},
                      {u"cari"_s, s.pos_ed},
                      {u"tutar"_s, total},
                      {u"ind"_s, result.discount},
                      {u"h"_s, s.pos_ed},
                      {u"m"_s, s.masano},
                      {u"n"_s, double(number)}});
        // Credited to the session's cash account in Q_kasa_detay, described by the check number.
        insertRow(m_t.db, u"Q_kasa_detay"_s,
                  {{u"HESADI"_s, s.cash_ed},
                   {u"Saat"_s, m_t.clock.timeText()},
                   {u"Tarih"_s, m_t.clock.today()},
                   {u"Detay"_s, QString(result.checkNumber + u".Adisyon"_s)},
                   {u"Q_odemetipi"_s, m_paymentType},
                   {u"Alacak"_s, total},
                   {u"AADI"_s, s.pos_ed},
                   {u"ADEGIS"_s, adsno}});
        // The hall's cash account as a walk-in closing books it, so the parts of a check add
        // up to what its one closing would have written.
        insertRow(m_t.db, u"Q_Customer_details"_s,
                  {{u"Pax"_s, guests},
                   {u"Saat"_s, m_t.clock.timeText()},
                   {u"Tarih"_s, m_t.clock.today()},
                   {u"HESNO"_s, s.pos_ed.left(19)},
                   {u"HESADI"_s, s.pos_ed},
                   {u"Grup"_s, u"Kasa"_s},
                   {u"ads"_s, double(number)},
                   {u"Detay"_s, u"Pos Ödeme"_s},
                   {u"Q_odemetipi"_s, m_paymentType},
                   {u"Borc"_s, total},
                   {u"Alacak"_s, 0.0},
                   {u"Garson"_s, waiter},
                   {u"Salon"_s, s.pos_ed},
                   {u"indirim"_s, 0.0}});
        gunluk(m_t.db, s, m_t.clock,
               AuditEntry{u"HESAP BÖLME"_s, u"P.O.S.: "_s + s.pos_ed + u" MasaNo:"_s + s.masano,
                          portions, u"Toplam:"_s + numfmt::asStored(total)},
               AuditLineContext{s.actingUser(), m_t.clock.today(), total, double(number)});

        // The printout is assembled inside the transaction from the values just read, so printing
        // after the commit needs no further reads.
        doc.hall = s.pos_ed;
        doc.table = s.masano;
        doc.now = m_t.clock.now();
        doc.caption1 = hall.caption1;
        doc.caption2 = hall.caption2;
        doc.waiter = waiter;
        doc.pax = pax;
        for (const SplitRow& r : m_rows)
            doc.items.push_back({r.urun, r.adet, r.toplam});
        doc.total = total;
        doc.paymentType = m_paymentType;
        tx.commit();
    }
    // Reached only after commit; a throw above leaves the picked rows and discount in place for
    // another try.
    reset();
    if (result.tableCleared) {
        // With the table cleared the session has no current table, so the next open() refuses
        // until one is chosen.
        s.masano.clear();
        s.adi_ed.clear();
        s.cari_ed.clear();
    }
    // Printed once the payment is booked: a bill is never printed for a payment that did not
    // stand, and a printer that fails loses nothing.
    try {
        m_t.printer.print(splitBillPrintout(doc), u"hesbol.txt"_s, hall.which_port);
        result.printed = true;
    } catch (const PrintError& e) {
        result.printFailures << u"Hesap bölme fişi %1 yazıcısına yazılamadı: %2. Ödeme alındı "
                                "(adisyon %3); fiş yazdırılmadı."_s
                                    .arg(hall.which_port, e.reason(), result.checkNumber);
        m_t.ui.tell(result.printFailures.last());
    }
    return result;
}

} // namespace ostrima
