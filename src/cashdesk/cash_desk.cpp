/*
 * Implements the cash desk over Q_kasa_detay: pick lists, collection and payment entry, expense
 * entry, and read-only lists and totals. A collection or payment is a pair, one Q_kasa_detay row
 * for the desk and one Q_Customer_details row whose CARIHESAP_ID holds that row's KAYIT_NO; an
 * expense is a single Q_kasa_detay row with a non-null CARIHESAP_ID. stored() reads one row and
 * classifies it, and each edit or delete checks that classification first, so a row that is
 * missing or of another kind is reported instead of changed. Each write method opens a Transaction
 * and commits it as its last step, and deletions and expense edits also add a row to Q_bugs.
 */
#include "cashdesk/cash_desk.h"

#include <QSqlRecord>
#include <QTime>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/row_writer.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The payment type written for every expense made through addExpense.
const QString kNakit = u"NAKIT"_s;

DataSet readSet(const QString& name, Query q)
{
    // Column names are taken from the record before any row is read, and all rows are copied into
    // memory.
    DataSet d;
    d.name = name;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        d.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < d.columns.size(); ++i)
            row << q.value(i);
        d.rows << row;
    }
    return d;
}

// A day's rows: the date column holds the day (written as a date, read back as a date or a
// date-time by either backend), so the day is the half-open range up to the next one.
QString dayCondition(std::optional<QDate> day, Params& p)
{
    // With no day the condition is empty and no parameters are added, so the list spans all days.
    if (!day)
        return {};
    // A date-time stored at 14:30 on the day is at or after the day's start and below the next
    // day's start, so it still counts.
    p.emplace_back(u"d0"_s, *day);
    p.emplace_back(u"d1"_s, day->addDays(1));
    return u" AND Tarih >= :d0 AND Tarih < :d1"_s;
}

QString kindWord(CashMovement::Kind k)
{
    // Any kind other than Tahsilat gives "Tediye"; the callers pass kinds that save() or
    // movement() already limited to the two.
    return k == CashMovement::Kind::Tahsilat ? u"Tahsilat"_s : u"Tediye"_s;
}

bool exists(Db& db, const QString& sql, const Params& p)
{
    // True when the count query returns more than zero.
    return db.scalar(sql, p).toLongLong() > 0;
}

QString validTime(const QString& text, const Clock& clock)
{
    const QString t = text.trimmed();
    // A blank time or "00:00:00" is replaced by the clock's current time.
    if (t.isEmpty() || t == u"00:00:00"_s)
        return clock.timeText();
    // The time must match HH:mm:ss exactly and is written back in that same form.
    const QTime parsed = QTime::fromString(t, u"HH:mm:ss"_s);
    if (!parsed.isValid())
        throw UserError(u"Saat geçersiz: \"%1\" (SS:DD:ss olarak giriniz)"_s.arg(t));
    return parsed.toString(u"HH:mm:ss"_s);
}

} // namespace

// One Q_kasa_detay row as read, plus flags for which marker columns are non-null and whether any
// account row points at it.
struct CashDesk::Stored {
    qint64 kayitNo = 0;
    QString hesadi, aadi, ahesap, agrup, odemetipi, saat, detay;
    QDate tarih;
    double borc = 0, alacak = 0;
    bool expense = false, transfer = false, checkPayment = false, counterpart = false;
};

CashDesk::CashDesk(const Terminal& terminal) : m_t(terminal) {}

bool CashDesk::authorise()
{
    // True unless the prompt in Accounts mode reports it was cancelled.
    return !m_t.ui.prompt(PromptMode::Accounts).isCancelled();
}

double CashDesk::amountOf(const QString& text)
{
    double v = 0;
    // The text is trimmed before parsing; zero is accepted here, and a negative value is refused.
    if (!numfmt::parse(text.trimmed(), &v))
        throw UserError(u"Tutar sayı olmalıdır: \"%1\""_s.arg(text.trimmed()));
    if (v < 0)
        throw UserError(u"Tutar eksi olamaz"_s);
    return v;
}

// --- pick lists ---------------------------------------------------------------------------

QStringList CashDesk::desks()
{
    QStringList out;
    // Desk names, sorted by name.
    Query q = m_t.db.exec(u"SELECT KASAADI FROM Q_Kasa ORDER BY KASAADI"_s);
    while (q.next())
        out << q.text(u"KASAADI"_s);
    return out;
}

QList<CashAccount> CashDesk::accounts()
{
    QList<CashAccount> out;
    // Each account as name, group and number, sorted by name.
    Query q = m_t.db.exec(u"SELECT HESADI, Grup, HESNO FROM Q_Customer ORDER BY HESADI"_s);
    while (q.next())
        out.append({q.text(u"HESADI"_s), q.text(u"Grup"_s), q.text(u"HESNO"_s)});
    return out;
}

QStringList CashDesk::paymentTypes()
{
    QStringList out;
    // Ordered by SIRA, with auto_no breaking ties.
    Query q = m_t.db.exec(u"SELECT odemetipi FROM Q_odemetipi ORDER BY SIRA, auto_no"_s);
    while (q.next())
        out << q.text(u"odemetipi"_s);
    return out;
}

QStringList CashDesk::expensePlaces()
{
    QStringList out;
    // Expense places, sorted by name.
    Query q = m_t.db.exec(u"SELECT MASRAFYERI FROM Q_masraflar ORDER BY MASRAFYERI"_s);
    while (q.next())
        out << q.text(u"MASRAFYERI"_s);
    return out;
}

// --- the movement entry screen --------------------------------------------------------------

std::optional<CashDesk::Stored> CashDesk::stored(qint64 kayitNo)
{
    // `pairs` counts the Q_Customer_details rows whose CARIHESAP_ID equals this KAYIT_NO.
    Query q = m_t.db.exec(
        u"SELECT k.KAYIT_NO, k.HESADI, k.AADI, k.AHESAP, k.AGRUP, k.Q_odemetipi, k.Saat, "
        "k.Detay, k.Tarih, k.Borc, k.Alacak, k.CARIHESAP_ID, k.DOVIZ_ID, k.ADEGIS, "
        "(SELECT COUNT(*) FROM Q_Customer_details c WHERE c.CARIHESAP_ID = k.KAYIT_NO) AS pairs "
        "FROM Q_kasa_detay k WHERE k.KAYIT_NO = :k"_s,
        {{u"k"_s, kayitNo}});
    // No row for the number gives no value.
    if (!q.next())
        return std::nullopt;
    Stored s;
    s.kayitNo = kayitNo;
    s.hesadi = q.text(u"HESADI"_s);
    s.aadi = q.text(u"AADI"_s);
    s.ahesap = q.text(u"AHESAP"_s);
    s.agrup = q.text(u"AGRUP"_s);
    s.odemetipi = q.text(u"Q_odemetipi"_s);
    s.saat = q.text(u"Saat"_s);
    s.detay = q.text(u"Detay"_s);
    s.tarih = q.date(u"Tarih"_s);
    s.borc = q.number(u"Borc"_s);
    s.alacak = q.number(u"Alacak"_s);
    // A non-null CARIHESAP_ID marks an expense; DOVIZ_ID and ADEGIS mark the transfer and
    // check-payment kinds.
    s.expense = !q.value(u"CARIHESAP_ID"_s).isNull();
    s.transfer = !q.value(u"DOVIZ_ID"_s).isNull();
    s.checkPayment = !q.value(u"ADEGIS"_s).isNull();
    s.counterpart = q.whole(u"pairs"_s) > 0;
    return s;
}

std::optional<CashMovement> CashDesk::movement(qint64 kayitNo)
{
    const std::optional<Stored> s = stored(kayitNo);
    // Only a plain collection or payment is returned: no marker column set and at least one
    // account row pointing at it.
    if (!s || s->expense || s->transfer || s->checkPayment || !s->counterpart)
        return std::nullopt;
    CashMovement m;
    m.kayitNo = kayitNo;
    m.kasa = s->hesadi;
    m.hesadi = s->aadi;
    m.hesno = s->ahesap;
    m.grup = s->agrup;
    m.odemetipi = s->odemetipi;
    m.tarih = s->tarih;
    m.saat = s->saat;
    m.detay = s->detay;
    // The kind comes from which side is zero: Borc 0 and Alacak 250 give a Tahsilat of 250; any
    // non-zero Borc gives a Tediye of that Borc.
    m.kind = s->borc == 0 ? CashMovement::Kind::Tahsilat : CashMovement::Kind::Tediye;
    m.amount = m.kind == CashMovement::Kind::Tahsilat ? s->alacak : s->borc;
    // The amount is also kept as text in its stored form.
    m.tutar = numfmt::asStored(m.amount);
    return m;
}

bool CashDesk::isTransfer(qint64 kayitNo)
{
    const std::optional<Stored> s = stored(kayitNo);
    // A missing row counts as no transfer.
    return s && s->transfer;
}

qint64 CashDesk::insertPair(const CashMovement& m, const CashAccount& a, double amount)
{
    const bool in = m.kind == CashMovement::Kind::Tahsilat;
    // An invalid date becomes today; the time goes through validTime, which may throw.
    const QDate tarih = m.tarih.isValid() ? m.tarih : m_t.clock.today();
    const QString saat = validTime(m.saat, m_t.clock);
    // A Tahsilat of 250 is written with Borc 0 and Alacak 250, and a Tediye the other way round;
    // both rows carry the same pair.
    const double borc = in ? 0 : amount;
    const double alacak = in ? amount : 0;
    // Returns the new row's KAYIT_NO, which the account row stores as CARIHESAP_ID to link the
    // pair.
    const qint64 kayitNo = insertRow(m_t.db, u"Q_kasa_detay"_s,
                                     {{u"HESADI"_s, m.kasa},
                                      {u"Saat"_s, saat},
                                      {u"Tarih"_s, tarih},
                                      {u"Detay"_s, m.detay.left(50)},
                                      {u"Q_odemetipi"_s, m.odemetipi},
                                      {u"Borc"_s, borc},
                                      {u"Alacak"_s, alacak},
                                      {u"AHESAP"_s, a.hesno},
                                      {u"AADI"_s, a.hesadi},
                                      {u"AGRUP"_s, a.grup}},
                                     u"KAYIT_NO"_s);
    // The account row's Detay is the desk name, "  Kasa " and the kind word, cut to 50 characters.
    insertRow(m_t.db, u"Q_Customer_details"_s,
              {{u"CARIHESAP_ID"_s, kayitNo},
               {u"HESNO"_s, a.hesno},
               {u"HESADI"_s, a.hesadi},
               {u"Grup"_s, a.grup},
               {u"Saat"_s, saat},
               {u"Tarih"_s, tarih},
               {u"Detay"_s, QString(m.kasa + u"  Kasa "_s + kindWord(m.kind)).left(50)},
               {u"Q_odemetipi"_s, m.odemetipi},
               {u"Borc"_s, borc},
               {u"Alacak"_s, alacak}});
    return kayitNo;
}

qint64 CashDesk::save(const CashMovement& m)
{
    // Required fields are checked before any database work.
    if (m.kasa.trimmed().isEmpty() || m.hesadi.trimmed().isEmpty() || m.tutar.trimmed().isEmpty())
        throw UserError(u"Gerekli Alanları Boş Bırakmayınız !!!"_s);
    if (m.kind == CashMovement::Kind::None)
        throw UserError(u"Tahsilat yada Tediye Seçilmedi"_s);
    // The amount is parsed before the transaction opens, so bad text never starts one.
    const double amount = amountOf(m.tutar);

    Transaction tx(m_t.db);
    // The desk, account and payment type are all checked inside the transaction, before anything
    // is written.
    if (!exists(m_t.db, u"SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = :k"_s, {{u"k"_s, m.kasa}}))
        throw UserError(u"Kasa bulunamadı: \"%1\""_s.arg(m.kasa));
    Query q = m_t.db.exec(u"SELECT HESADI, Grup, HESNO FROM Q_Customer WHERE HESADI = :a"_s,
                          {{u"a"_s, m.hesadi}});
    if (!q.next())
        throw UserError(u"Cari hesap bulunamadı: \"%1\""_s.arg(m.hesadi));
    // Account name, group and number are taken from Q_Customer, so the stored pair matches the
    // table, not just the typed name.
    const CashAccount a{q.text(u"HESADI"_s), q.text(u"Grup"_s), q.text(u"HESNO"_s)};
    // An empty payment type is not checked against Q_odemetipi.
    if (!m.odemetipi.isEmpty()
        && !exists(m_t.db, u"SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = :o"_s,
                   {{u"o"_s, m.odemetipi}}))
        throw UserError(u"Ödeme tipi bulunamadı: \"%1\""_s.arg(m.odemetipi));

    if (m.kayitNo != 0) {
        // Only a collection or payment with its account row is replaced here; the old pair
        // goes in the same transaction as the new one is written.
        if (!movement(m.kayitNo))
            throw UserError(u"Kasa hareketi bulunamadı; başka bir terminalde silinmiş "
                            "olabilir."_s);
        // The account rows go first, then the desk row they point at.
        m_t.db.exec(u"DELETE FROM Q_Customer_details WHERE CARIHESAP_ID = :k"_s,
                    {{u"k"_s, m.kayitNo}});
        Query d = m_t.db.exec(u"DELETE FROM Q_kasa_detay WHERE KAYIT_NO = :k"_s,
                              {{u"k"_s, m.kayitNo}});
        // A count other than 1 means the row vanished between the check and the delete; the error
        // leaves before commit.
        if (d.rowsAffected() != 1)
            throw UserError(u"Kasa hareketi bulunamadı; başka bir terminalde silinmiş "
                            "olabilir."_s);
    }
    // An edited movement is written as a new pair, so the number returned differs from m.kayitNo.
    const qint64 kayitNo = insertPair(m, a, amount);
    tx.commit();
    return kayitNo;
}

bool CashDesk::remove(qint64 kayitNo)
{
    // Checked before asking, so no question is shown for a missing row or one of another kind.
    const std::optional<CashMovement> m = movement(kayitNo);
    if (!m)
        throw UserError(u"Kasa hareketi bulunamadı; başka bir terminalde silinmiş olabilir."_s);
    TaskDialog d;
    d.instruction = u"Seçili Kasa Hareketi Silinsinmi ?"_s;
    d.buttons = {u"Evet"_s, u"Hayır"_s};
    d.defaultButton = 1;
    // Only a result of 100 from ask goes on; anything else leaves the row and returns false.
    if (m_t.ui.ask(d) != 100)
        return false;

    Transaction tx(m_t.db);
    m_t.db.exec(u"DELETE FROM Q_Customer_details WHERE CARIHESAP_ID = :k"_s, {{u"k"_s, kayitNo}});
    Query del = m_t.db.exec(u"DELETE FROM Q_kasa_detay WHERE KAYIT_NO = :k"_s, {{u"k"_s, kayitNo}});
    if (del.rowsAffected() != 1)
        throw UserError(u"Kasa hareketi bulunamadı; başka bir terminalde silinmiş olabilir."_s);
    // The Q_bugs entry records the movement's day (today when it has none), the amount, the
    // current user and the desk and account names.
    insertRow(m_t.db, u"Q_bugs"_s,
              {{u"GUN"_s, m->tarih.isValid() ? QVariant(m->tarih) : QVariant(m_t.clock.today())},
               {u"ZAMAN"_s, m_t.clock.timeText()},
               {u"sebep"_s, QString(m->kasa + u" DAN Silindi"_s).left(100)},
               {u"username"_s, m_t.session.cash_ed},
               {u"total"_s, m->amount},
               {u"URUN_ADI"_s, QString(m->hesadi + u"  "_s + kindWord(m->kind)).left(100)}});
    tx.commit();
    return true;
}

// --- "Harcama Giriş" ------------------------------------------------------------------------

qint64 CashDesk::addExpense(const QString& masrafYeri, const QString& tutar, const QString& detay)
{
    const QString place = masrafYeri.trimmed();
    const QString text = tutar.trimmed();
    // Both fields empty gives the general message; each single missing field gets its own message
    // below.
    if (place.isEmpty() && text.isEmpty())
        throw UserError(u"Eksiksiz Bilgi Girişi Yapınız "_s);
    double amount = 0;
    // Text that parses to zero gets the zero message; text that does not parse falls through to
    // amountOf, which refuses it.
    if (text.isEmpty() || (numfmt::parse(text, &amount) && amount == 0))
        throw UserError(u"Tutar Sıfır ve Boş Olamaz"_s);
    amount = amountOf(text);
    if (place.isEmpty())
        throw UserError(u"Masraf Yeri Seçiniz"_s);
    // The cashier's name is what goes into HESADI, so a session without one is refused.
    if (m_t.session.cash_ed.isEmpty())
        throw UserError(u"Kasiyer girişi yapılmadı"_s);

    Transaction tx(m_t.db);
    if (!exists(m_t.db, u"SELECT COUNT(*) FROM Q_masraflar WHERE MASRAFYERI = :p"_s,
                {{u"p"_s, place}}))
        throw UserError(u"Masraf yeri bulunamadı: \"%1\""_s.arg(place));
    // An empty detail becomes "POS ODEME"; a given one is cut to 50 characters but not trimmed.
    const QString d = detay.trimmed().isEmpty() ? u"POS ODEME"_s : detay.left(50);
    // CARIHESAP_ID 1 marks the row as an expense; HESADI holds the cashier's name in place of a
    // desk.
    const qint64 k = insertRow(m_t.db, u"Q_kasa_detay"_s,
                               {{u"CARIHESAP_ID"_s, qint64(1)},
                                {u"HESADI"_s, m_t.session.cash_ed},
                                {u"Saat"_s, m_t.clock.timeText()},
                                {u"Tarih"_s, m_t.clock.today()},
                                {u"Detay"_s, d},
                                {u"Q_odemetipi"_s, kNakit},
                                {u"Borc"_s, amount},
                                {u"Alacak"_s, 0.0},
                                {u"AADI"_s, place}},
                               u"KAYIT_NO"_s);
    tx.commit();
    return k;
}

DataSet CashDesk::todaysExpenses()
{
    // Today's expenses of the current cashier, read from Q_Masraf_graf.
    Params p = {{u"kasi"_s, m_t.session.cash_ed}};
    const QString day = dayCondition(m_t.clock.today(), p);
    return readSet(u"masraflistesi"_s,
                   m_t.db.exec(u"SELECT KAYIT_NO, Saat, Tarih, Detay, Q_odemetipi, Borc, AADI "
                               "FROM Q_Masraf_graf WHERE HESADI = :kasi"_s
                                   + day + u" ORDER BY KAYIT_NO"_s,
                               p));
}

// --- the list's expense grid ------------------------------------------------------------------

qint64 CashDesk::saveExpenseRow(const QString& kasa, const ExpenseRow& row)
{
    // Place, payment type and amount are required; the detail may be empty.
    if (row.odemetipi.trimmed().isEmpty() || row.tutar.trimmed().isEmpty()
        || row.masrafYeri.trimmed().isEmpty())
        throw UserError(u"Masraf satırı için Masraf Yeri, Ödeme Tipi ve Tutar gereklidir"_s);
    if (kasa.trimmed().isEmpty())
        throw UserError(u"Kasa Seçiniz"_s);
    const double amount = amountOf(row.tutar);
    // A row without a valid date is stored under today.
    const QDate tarih = row.tarih.isValid() ? row.tarih : m_t.clock.today();

    Transaction tx(m_t.db);
    if (!exists(m_t.db, u"SELECT COUNT(*) FROM Q_masraflar WHERE MASRAFYERI = :p"_s,
                {{u"p"_s, row.masrafYeri}}))
        throw UserError(u"Masraf yeri bulunamadı: \"%1\""_s.arg(row.masrafYeri));
    if (!exists(m_t.db, u"SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = :o"_s,
                {{u"o"_s, row.odemetipi}}))
        throw UserError(u"Ödeme tipi bulunamadı: \"%1\""_s.arg(row.odemetipi));
    const Row values = {{u"Tarih"_s, tarih},
                        {u"Saat"_s, m_t.clock.timeText()},
                        {u"Detay"_s, row.detay.left(50)},
                        {u"AADI"_s, row.masrafYeri},
                        {u"Q_odemetipi"_s, row.odemetipi},
                        {u"Borc"_s, amount},
                        {u"Alacak"_s, 0.0},
                        {u"HESADI"_s, kasa}};
    qint64 k = row.kayitNo;
    if (k == 0) {
        Row r = values;
        // A new grid row gets CARIHESAP_ID 0, which is non-null, so stored() counts it as an
        // expense just like addExpense's 1.
        r.emplace_back(u"CARIHESAP_ID"_s, qint64(0));
        k = insertRow(m_t.db, u"Q_kasa_detay"_s, r, u"KAYIT_NO"_s);
    } else {
        // Only a row that still exists as an expense is updated.
        const std::optional<Stored> old = stored(k);
        if (!old || !old->expense)
            throw UserError(u"Masraf satırı bulunamadı; başka bir terminalde silinmiş "
                            "olabilir."_s);
        // The column values double as named parameters; their names match the placeholders, and :k
        // is added for the key.
        m_t.db.exec(u"UPDATE Q_kasa_detay SET Tarih = :Tarih, Saat = :Saat, Detay = :Detay, "
                    "AADI = :AADI, Q_odemetipi = :Q_odemetipi, Borc = :Borc, Alacak = :Alacak, "
                    "HESADI = :HESADI WHERE KAYIT_NO = :k"_s,
                    [&] {
                        Params p = values;
                        p.emplace_back(u"k"_s, k);
                        return p;
                    }());
        // The log keeps the previous place, payment type and amount next to the new amount.
        insertRow(m_t.db, u"Q_bugs"_s,
                  {{u"GUN"_s, tarih},
                   {u"ZAMAN"_s, m_t.clock.timeText()},
                   {u"sebep"_s, QString(old->hesadi + u" Masraf Değişim"_s).left(100)},
                   {u"username"_s, m_t.session.cash_ed},
                   {u"total"_s, amount},
                   {u"URUN_ADI"_s, QString(row.masrafYeri + u"  Masraf"_s).left(100)},
                   {u"deta"_s, QString(u"Önceki: "_s + old->aadi + u" "_s + old->odemetipi
                                       + u" "_s + numfmt::plain2(old->borc))
                                   .left(250)}});
    }
    tx.commit();
    return k;
}

bool CashDesk::removeExpenseRow(qint64 kayitNo)
{
    const std::optional<Stored> old = stored(kayitNo);
    if (!old || !old->expense)
        throw UserError(u"Masraf satırı bulunamadı; başka bir terminalde silinmiş olabilir."_s);
    TaskDialog d;
    d.instruction = u"Seçili Masraf Silinsinmi ?"_s;
    d.buttons = {u"Evet"_s, u"Hayır"_s};
    d.defaultButton = 1;
    if (m_t.ui.ask(d) != 100)
        return false;
    Transaction tx(m_t.db);
    // The CARIHESAP_ID condition limits the delete to expense rows even if the row changed after
    // the check.
    Query del = m_t.db.exec(u"DELETE FROM Q_kasa_detay WHERE KAYIT_NO = :k AND "
                            "CARIHESAP_ID IS NOT NULL"_s,
                            {{u"k"_s, kayitNo}});
    if (del.rowsAffected() != 1)
        throw UserError(u"Masraf satırı bulunamadı; başka bir terminalde silinmiş olabilir."_s);
    // Logs the deleted expense with its day (today when it has none), amount and place.
    insertRow(m_t.db, u"Q_bugs"_s,
              {{u"GUN"_s, old->tarih.isValid() ? QVariant(old->tarih) : QVariant(m_t.clock.today())},
               {u"ZAMAN"_s, m_t.clock.timeText()},
               {u"sebep"_s, QString(old->hesadi + u" DAN Silindi"_s).left(100)},
               {u"username"_s, m_t.session.cash_ed},
               {u"total"_s, old->borc},
               {u"URUN_ADI"_s, QString(old->aadi + u"  Masraf"_s).left(100)}});
    tx.commit();
    return true;
}

// --- the lists ------------------------------------------------------------------------------

DataSet CashDesk::kasalar()
{
    return readSet(u"kasalar"_s,
                   m_t.db.exec(u"SELECT KASAADI, ACIKLAMA FROM Q_Kasa ORDER BY KASAADI"_s));
}

// `where` comes from the three callers below; the desk and the day are bound as parameters.
DataSet CashDesk::movementList(const QString& name, const QString& where, const QString& kasa,
                               std::optional<QDate> day)
{
    Params p = {{u"kasa"_s, kasa}};
    const QString cond = dayCondition(day, p);
    return readSet(name, m_t.db.exec(u"SELECT KAYIT_NO, Tarih, Saat, Detay, Q_odemetipi, Borc, "
                                     "Alacak, AHESAP, AADI, AGRUP, DOVIZ_ID FROM Q_kasa_detay "
                                     "WHERE HESADI = :kasa AND "_s
                                         + where + cond + u" ORDER BY KAYIT_NO"_s,
                                     p));
}

DataSet CashDesk::tahsilatlar(const QString& kasa, std::optional<QDate> day)
{
    // Collections are rows with Borc 0 that are not expenses; transfer and check-payment rows are
    // not filtered out.
    return movementList(u"tahsilatlar"_s, u"Borc = 0 AND CARIHESAP_ID IS NULL"_s, kasa, day);
}

DataSet CashDesk::tediyeler(const QString& kasa, std::optional<QDate> day)
{
    // Payments are rows with Alacak 0; a row with both sides 0 appears in both lists.
    return movementList(u"tediyeler"_s, u"Alacak = 0 AND CARIHESAP_ID IS NULL"_s, kasa, day);
}

DataSet CashDesk::masraflar(const QString& kasa, std::optional<QDate> day)
{
    return movementList(u"masraflar"_s, u"CARIHESAP_ID IS NOT NULL"_s, kasa, day);
}

DataSet CashDesk::genelDurum()
{
    // Bakiye is Alacak minus Borc per desk and payment type, with a missing sum counted as 0:
    // Alacak 500 and Borc 200 give 300.
    return readSet(u"geneldurum"_s,
                   m_t.db.exec(u"SELECT HESADI, Q_odemetipi, SUM(Borc) AS Borc, "
                               "SUM(Alacak) AS Alacak, "
                               "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye "
                               "FROM Q_kasa_detay GROUP BY HESADI, Q_odemetipi "
                               "ORDER BY HESADI, Q_odemetipi"_s));
}

DataSet CashDesk::gunlukDurum(const QDate& day)
{
    Params p;
    // "WHERE 1 = 1" lets the day condition, which begins with AND, be appended unchanged.
    const QString cond = dayCondition(day, p);
    return readSet(u"gunlukdurum"_s,
                   m_t.db.exec(u"SELECT HESADI, Q_odemetipi, SUM(Borc) AS Borc, "
                               "SUM(Alacak) AS Alacak, "
                               "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye "
                               "FROM Q_kasa_detay WHERE 1 = 1"_s
                                   + cond
                                   + u" GROUP BY HESADI, Q_odemetipi ORDER BY HESADI, "
                                     "Q_odemetipi"_s,
                               p));
}

DataSet CashDesk::kasaSorgu(std::optional<QDate> day)
{
    Params p;
    const QString cond = dayCondition(day, p);
    // Without a day, every row of every desk is listed.
    return readSet(u"kasasorgu"_s,
                   m_t.db.exec(u"SELECT KAYIT_NO, HESADI, Q_odemetipi, Saat, Tarih, Detay, Borc, "
                               "Alacak, AADI FROM Q_kasa_detay WHERE 1 = 1"_s
                                   + cond + u" ORDER BY KAYIT_NO"_s,
                               p));
}

DataSet CashDesk::tarihler()
{
    // Totals per stored Tarih value and payment type, over all desks.
    return readSet(u"tarih"_s,
                   m_t.db.exec(u"SELECT Tarih, Q_odemetipi, SUM(Borc) AS Borc, "
                               "SUM(Alacak) AS Alacak, "
                               "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye "
                               "FROM Q_kasa_detay GROUP BY Tarih, Q_odemetipi "
                               "ORDER BY Tarih, Q_odemetipi"_s));
}

} // namespace ostrima
