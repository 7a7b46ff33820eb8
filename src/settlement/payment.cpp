/*
 * Runs one table's payment screen without its widgets. open() checks the table, the code prompt
 * and the hall, reads the amount due, claims the table for this terminal and builds the Q_sanal
 * tender rows afresh. The rows shown are read back through BillClosing in reload(). Keypad keys go
 * to one of two AmountEntry buffers chosen by m_target. A change to the row buffer is written by
 * writeCurrent under the table lock, after holdClaim confirms the claim. The closing actions hand
 * over to BillClosing and close the screen only when the bill closed; kapat releases the claim and
 * removes the tender rows.
 */
#include "settlement/payment.h"

#include <cmath>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/store_database.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

const QString kGenius = u"GENIUS"_s;

// An amount as the keypad would type it: decimal point, no grouping, no trailing zeros.
QString keypadText(double v)
{
    // Rounds to cents and prints two decimals, then strips trailing zeros and a bare point,
    // stopping once no point is left. So 12.5 gives "12.50" then "12.5", 3 gives "3.00", "3.0",
    // "3." and "3", and 10 keeps its zero because the loop ends once the point is gone.
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t;
}

std::optional<double> parseAmount(const QString& text)
{
    QString t = text.trimmed();
    // A trailing separator is dropped, so "12." and "12," read as 12. Blank text gives no value,
    // which callers turn into "0".
    if (t.endsWith(u'.') || t.endsWith(u','))
        t.chop(1);
    if (t.isEmpty())
        return std::nullopt;
    double v = 0;
    // Unparsable, infinite, negative or above-1e9 amounts throw with the trimmed text quoted; 0
    // passes.
    if (!numfmt::parse(t, &v) || !std::isfinite(v) || v < 0 || v > 1e9)
        throw UserError(
            u"Tutar hatalı: \"%1\". Sıfır veya daha büyük bir tutar giriniz."_s.arg(text.trimmed()));
    return v;
}

QString typed(const Db& db, const QString& name, const char* pgType)
{
    if (db.backend() == Backend::SQLite)
        return u":"_s + name;
    return u"CAST(:%1 AS %2)"_s.arg(name, QString::fromLatin1(pgType));
}

} // namespace

// Length and a second point are refused as returned text; only a key outside the keypad's set
// throws. "Sil" resets to "0", and "<" drops one character, falling back to "0" when none is left.
// A leading "0" is replaced rather than appended to: "0" then "5" gives "5", then "00" gives
// "500", while "0" then "." gives "0.".
QString AmountEntry::press(const QString& key)
{
    if (key == u"Sil"_s) {
        m_text = u"0"_s;
        return {};
    }
    if (key == u"<"_s) {
        if (m_text != u"0"_s) {
            m_text.chop(1);
            if (m_text.isEmpty())
                m_text = u"0"_s;
        }
        return {};
    }
    bool digits = !key.isEmpty() && key.size() <= 2;
    for (QChar c : key)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits && key != u"."_s)
        throw UserError(u"Tuş tanınmadı: \"%1\""_s.arg(key));
    if (m_text.size() >= kMaxLength)
        return u"Tutar en fazla %1 karakter olabilir."_s.arg(kMaxLength);
    if (key == u"."_s && m_text.contains(u'.'))
        return u"Tutarda tek bir ondalık nokta olabilir."_s;
    if (m_text == u"0"_s) {
        if (key == u"."_s)
            m_text = u"0."_s;
        else
            m_text = key == u"00"_s ? u"0"_s : key;
        return {};
    }
    m_text += key;
    return {};
}

double AmountEntry::value() const
{
    QString t = m_text;
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.isEmpty() ? 0 : t.toDouble();
}

Payment::Payment(const Terminal& terminal, const QString& siteDir)
    : m_t(terminal), m_siteDir(siteDir)
{
}

bool Payment::open()
{
    // Clears the last refusal, notice and store state first, so a refused open leaves m_open false
    // and refusal() reflects only this attempt.
    m_open = false;
    m_refusal.clear();
    m_notice.clear();
    m_storeOff = false;
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty()) {
        m_refusal = u"Masa Seçiniz !"_s;
        return false;
    }
    const TerminalSettings terminal = TerminalSettings::readFirstRow(m_t.db);
    if (terminal.sifreliodeme && m_t.ui.prompt(PromptMode::Payment).isCancelled())
        return false;
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    if (hall.aqua) {
        m_refusal = u"Bu salonda hesap ekranı açılmaz (Agua)."_s;
        return false;
    }
    // Hall and table are copied here; every later query on this screen uses these copies, not the
    // session's current values.
    m_hall = s.pos_ed;
    m_table = s.masano;
    Query q = m_t.db.exec(
        u"SELECT t.subtotal, (SELECT COUNT(*) FROM Q_master_detay d WHERE d.hall_name = :h "
        "AND d.masa = :m) AS line_count FROM Q_master_table t "
        "WHERE t.hall_name = :h AND t.Masa = :m"_s,
        {{u"h"_s, m_hall}, {u"m"_s, m_table}});
    // Refused when the header row is missing, or when it has no lines and a subtotal that rounds
    // to zero cents, so 0.004 counts as nothing to pay.
    if (!q.next() || (q.whole(u"line_count"_s) == 0 && std::llround(q.number(u"subtotal"_s) * 100) == 0)) {
        m_refusal = u"Bu masada açık hesap yok."_s;
        return false;
    }
    // m_due is read once here; reload() refreshes the rows but never the amount due.
    m_due = q.number(u"subtotal"_s);

    // A store that cannot be reached takes its tender off the screen; the others still take
    // the bill.
    if (terminal.ibmaktar) {
        try {
            // Any Error while opening the store database only turns the store tender off, which
            // rebuildRows then skips, and queues the notice told once the screen is open.
            openStoreDatabase(m_t.db, m_siteDir);
        } catch (const Error&) {
            m_storeOff = true;
            m_notice = u"IBM Sunucu Baglantı Hatası: mağaza sistemine ulaşılamıyor, GENIUS "
                       "ödemesi kapalı. Hesabı diğer ödeme tipleriyle alabilirsiniz."_s;
        }
    }
    if (!claim())
        return false;
    m_roomCharge = hall.otel;
    m_current = 0;
    m_target = PaymentView::Target::None;
    m_entry.setText(u"0"_s);
    m_received.setText(u"0"_s);
    m_open = true;
    reload();
    if (!m_notice.isEmpty())
        m_t.ui.tell(m_notice);
    return true;
}

// Each pass reads the claim under the table lock. When no other terminal holds it, or a takeover
// was agreed, it writes this terminal's name and the time, rebuilds the rows and commits.
// Otherwise the transaction's scope ends before the question is asked, and after an agreed
// takeover the loop reads the row again in a fresh transaction, this time writing regardless of
// the holder.
bool Payment::claim()
{
    const Params key = {{u"h"_s, m_hall}, {u"m"_s, m_table}};
    bool takeOver = false;
    for (;;) {
        QString holder;
        {
            Transaction tx(m_t.db);
            counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, m_hall, m_table);
            Query q = m_t.db.exec(u"SELECT hesapterm, hesapzaman FROM Q_master_table "
                                  "WHERE hall_name = :h AND Masa = :m"_s,
                                  key);
            if (!q.next()) {
                m_refusal = u"Bu masada açık hesap yok."_s;
                return false;
            }
            holder = claimHolderOtherThan(q.text(u"hesapterm"_s),
                                          q.value(u"hesapzaman"_s).toDateTime(),
                                          m_t.session.lblpcadi, m_t.clock.now());
            if (holder.isEmpty() || takeOver) {
                Params p = key;
                p.emplace_back(u"me"_s, m_t.session.lblpcadi);
                p.emplace_back(u"now"_s, m_t.clock.now());
                m_t.db.exec(u"UPDATE Q_master_table SET hesapterm = :me, hesapzaman = :now "
                            "WHERE hall_name = :h AND Masa = :m"_s,
                            p);
                rebuildRows();
                tx.commit();
                return true;
            }
        }
        // Nobody waits on the table's lock while a person reads the question.
        TaskDialog d;
        d.instruction = claimedByText(holder);
        d.content = u"O terminal kapandıysa hesabı ödeme yetkisi olan bir şifreyle "
                    "devralabilirsiniz."_s;
        d.buttons = {u"Vazgeç"_s, u"Devral"_s};
        d.defaultButton = 0;
        // Any answer other than 101, or a cancelled code prompt, refuses with the holder named;
        // the first button is the default.
        if (m_t.ui.ask(d) != 101 || m_t.ui.prompt(PromptMode::Payment).isCancelled()) {
            m_refusal = claimedByText(holder);
            return false;
        }
        takeOver = true;
    }
}

// Replaces this table's Q_sanal rows with one row per Q_odemetipi entry whose POS flag is true,
// with an empty pwd and fis false. The store tender is left out while m_storeOff is set. Runs
// inside claim()'s transaction.
void Payment::rebuildRows()
{
    const Params key = {{u"h"_s, m_hall}, {u"m"_s, m_table}};
    m_t.db.exec(u"DELETE FROM Q_sanal WHERE hall_name = :h AND Masa = :m"_s, key);
    Params p = key;
    p.emplace_back(u"pos"_s, true);
    p.emplace_back(u"no"_s, false);
    QString skip;
    if (m_storeOff) {
        p.emplace_back(u"g"_s, kGenius);
        skip = u" AND odemetipi <> :g"_s;
    }
    m_t.db.exec(u"INSERT INTO Q_sanal (odeme, pwd, fis, hall_name, Masa) SELECT odemetipi, '', "_s
                    + typed(m_t.db, u"no"_s, "boolean") + u", "_s
                    + typed(m_t.db, u"h"_s, "varchar(50)") + u", "_s
                    + typed(m_t.db, u"m"_s, "varchar(80)")
                    + u" FROM Q_odemetipi WHERE POS = :pos"_s + skip,
                p);
}

void Payment::requireOpen() const
{
    if (!m_open)
        throw UserError(u"Hesap ekranı açık değil."_s);
}

// Refreshes the claim time only where this terminal is still the holder, and an update that
// touches a row means the claim holds. Otherwise it throws, telling a cleared holder apart from
// another terminal's name, so writeCurrent stops before its Q_sanal update and commit.
void Payment::holdClaim()
{
    const Params key = {{u"h"_s, m_hall}, {u"m"_s, m_table}};
    Params p = key;
    p.emplace_back(u"me"_s, m_t.session.lblpcadi);
    p.emplace_back(u"now"_s, m_t.clock.now());
    Query u = m_t.db.exec(u"UPDATE Q_master_table SET hesapzaman = :now "
                          "WHERE hall_name = :h AND Masa = :m AND hesapterm = :me"_s,
                          p);
    if (u.rowsAffected() > 0)
        return;
    Query q = m_t.db.exec(
        u"SELECT hesapterm FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s, key);
    const QString holder = q.next() ? q.text(u"hesapterm"_s).trimmed() : QString();
    if (holder.isEmpty())
        throw UserError(u"Bu masanın hesabı kapatılmış ya da hesap ekranı kapatılmış; ekranı "
                        "kapatıp masayı yeniden seçiniz."_s);
    throw UserError(u"Bu masanın hesap ekranını %1 terminali devraldı; bu ekrandan ödeme "
                    "girilemez. Ekranı kapatınız."_s
                        .arg(holder));
}

void Payment::reload()
{
    // Rows come from BillClosing rather than from this screen's own writes. A current index past
    // the end (say 5 with 3 rows, or any index with none) falls back to 0.
    std::vector<TenderRow> rows = BillClosing(m_t).tenders();
    m_rows = std::move(rows);
    if (m_current >= int(m_rows.size()))
        m_current = 0;
}

PaymentView Payment::view() const
{
    PaymentView v;
    v.hall = m_hall;
    v.table = m_table.trimmed();
    v.due = m_due;
    v.rows = m_rows;
    v.current = m_current;
    v.target = m_target;
    v.entry = m_entry.text();
    v.received = m_received.text();
    // Change appears only once something was received: received 100 with 87.5 due gives 12.5. It
    // is negative when less than the due was received.
    if (m_received.text() != u"0"_s && !m_received.text().isEmpty())
        v.change = m_received.value() - m_due;
    v.roomCharge = m_roomCharge;
    v.storeTenderOff = m_storeOff;
    return v;
}

void Payment::selectRow(int row)
{
    requireOpen();
    if (row < 0 || row >= int(m_rows.size()))
        throw UserError(u"Ödeme satırı seçiniz."_s);
    m_current = row;
    m_target = PaymentView::Target::Row;
    // The buffer starts anew; the amount the row holds stays until a key replaces it.
    m_entry.setText(u"0"_s);
}

void Payment::selectRow(const QString& odeme)
{
    requireOpen();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].odeme.compare(odeme, Qt::CaseInsensitive) == 0
            || m_rows[i].odeme.toUpper() == odeme.toUpper()) {
            selectRow(i);
            return;
        }
    }
    if (m_storeOff && odeme.compare(kGenius, Qt::CaseInsensitive) == 0)
        throw UserError(u"GENIUS ödemesi kapalı: mağaza sistemine ulaşılamıyor."_s);
    throw UserError(u"Hesap ekranında böyle bir ödeme tipi yok: \"%1\""_s.arg(odeme));
}

void Payment::selectReceived()
{
    requireOpen();
    m_target = PaymentView::Target::Received;
}

QString Payment::press(const QString& key)
{
    requireOpen();
    switch (m_target) {
    case PaymentView::Target::Row: {
        const QString before = m_entry.text();
        const QString refusal = m_entry.press(key);
        // Only an accepted key that changed the buffer is written, so "<" on "0" writes nothing.
        // The received buffer stays in memory, and with no target the refusal text is returned.
        if (refusal.isEmpty() && m_entry.text() != before)
            writeCurrent();
        return refusal;
    }
    case PaymentView::Target::Received:
        return m_received.press(key);
    case PaymentView::Target::None:
        break;
    }
    return u"Önce bir ödeme satırını ya da alınan tutarı seçiniz."_s;
}

// The row is addressed by its payment type name. If holdClaim throws, the update and commit are
// skipped.
void Payment::writeCurrent()
{
    if (m_rows.empty())
        throw UserError(u"Ödeme satırı seçiniz."_s);
    const QString odeme = m_rows[m_current].odeme;
    {
        Transaction tx(m_t.db);
        counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, m_hall, m_table);
        holdClaim();
        m_t.db.exec(u"UPDATE Q_sanal SET tutar = :t WHERE hall_name = :h AND Masa = :m AND "
                    "odeme = :o"_s,
                    {{u"t"_s, m_entry.value()},
                     {u"h"_s, m_hall},
                     {u"m"_s, m_table},
                     {u"o"_s, odeme}});
        tx.commit();
    }
    reload();
}

// The typed text is parsed and normalised through keypadText, so a parsed 12.50 is written as
// "12.5". The row written becomes current, blank text writes 0, and m_target is left as it was.
void Payment::setRowAmount(int row, const QString& text)
{
    requireOpen();
    if (row < 0 || row >= int(m_rows.size()))
        throw UserError(u"Ödeme satırı seçiniz."_s);
    const std::optional<double> amount = parseAmount(text);
    m_current = row;
    m_entry.setText(amount ? keypadText(*amount) : u"0"_s);
    writeCurrent();
}

void Payment::tumu()
{
    requireOpen();
    m_entry.setText(keypadText(m_due));
    writeCurrent();
}

void Payment::kalan()
{
    requireOpen();
    reload();
    // What the other rows hold as stored now; the current row is the one being filled.
    qint64 others = 0;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (i != m_current && m_rows[i].tutar)
            others += std::llround(*m_rows[i].tutar * 100);
    // Sums run in cents on freshly reloaded rows. With due 100 and the others holding 30.25 and
    // 50, 10000 − 8025 = 1975 is written as "19.75". When the others exceed the due, the rest is
    // 0.
    const qint64 rest = std::max<qint64>(0, std::llround(m_due * 100) - others);
    m_entry.setText(keypadText(double(rest) / 100));
    writeCurrent();
}

void Payment::setReceived(const QString& text)
{
    requireOpen();
    const std::optional<double> v = parseAmount(text);
    m_received.setText(v ? keypadText(*v) : u"0"_s);
}

void Payment::closed(const CloseResult& r)
{
    // A close that did not go through leaves the screen open for another attempt.
    if (r.closed)
        m_open = false;
}

CloseResult Payment::hesapAl()
{
    requireOpen();
    const CloseResult r = BillClosing(m_t).paidClose();
    closed(r);
    return r;
}

CloseResult Payment::secKapat()
{
    requireOpen();
    // tumu() commits the full amount into the current row before the paid close, so that write
    // stands even when hesapAl throws.
    tumu();
    return hesapAl();
}

CloseResult Payment::odaKredi()
{
    requireOpen();
    if (!m_roomCharge)
        throw UserError(u"Oda Kredi yalnızca otel salonlarında kullanılır."_s);
    const CloseResult r = BillClosing(m_t).roomCharge();
    closed(r);
    return r;
}

CloseResult Payment::ikram()
{
    requireOpen();
    const CloseResult r = BillClosing(m_t).freeClose(QString::fromUtf16(kIkram));
    closed(r);
    return r;
}

CloseResult Payment::odenmez()
{
    requireOpen();
    const CloseResult r = BillClosing(m_t).freeClose(QString::fromUtf16(kOdenmez));
    closed(r);
    return r;
}

void Payment::kapat()
{
    if (!m_open)
        return;
    const Params key = {{u"h"_s, m_hall}, {u"m"_s, m_table}, {u"me"_s, m_t.session.lblpcadi}};
    Transaction tx(m_t.db);
    counters::serialiseTable(m_t.db, counters::WriterLock::TableClose, m_hall, m_table);
    // Rows another terminal took over are that terminal's now: left alone.
    Query u = m_t.db.exec(u"UPDATE Q_master_table SET hesapterm = '', hesapzaman = NULL "
                          "WHERE hall_name = :h AND Masa = :m AND hesapterm = :me"_s,
                          key);
    // Q_sanal rows are removed only when this terminal still held the claim; the screen closes in
    // either case.
    if (u.rowsAffected() > 0)
        m_t.db.exec(u"DELETE FROM Q_sanal WHERE hall_name = :h AND Masa = :m"_s,
                    {{u"h"_s, m_hall}, {u"m"_s, m_table}});
    tx.commit();
    m_open = false;
}

void Payment::keepClaim()
{
    if (!m_open)
        return;
    Transaction tx(m_t.db);
    holdClaim();
    tx.commit();
}

} // namespace ostrima
