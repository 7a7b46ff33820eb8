/*
 * Reads and writes customer cards, their bank rows and their movements, and puts an account on the
 * current table or takes it off. Anonymous helpers turn query rows into CustomerCard or DataSet
 * values and hold the refusals that the writes share: a name or number already taken, movements
 * that exist, a payment screen open on another terminal. Each changing method of CustomerAccounts
 * opens a Transaction, takes a counters writer lock, runs its checks and then writes; a UserError
 * thrown before commit leaves the work uncommitted. TableAccount takes the table's closing lock
 * first, then checks, writes HESADI on Q_master_table, calls servis_auto, and changes
 * session.cari_ed only after commit.
 */
#include "accounts/customer_accounts.h"

#include <QLocale>
#include <QSqlRecord>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "core/typed_text.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/dialect.h"
#include "data/row_writer.h"
#include "settlement/closing.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Every card query selects this list so that readCard finds each name it asks for; a new
// CustomerCard field needs its column both here and in readCard.
const QString kCardColumns =
    u"CARIHESAP_ID, HESNO, muhasebekodu, HESADI, Grup, Telefon, Fax, Verda, Verno, mail, "
    u"Adres, aktif, maas, borclandirma, bastar, Borc, Alacak, Bakiye, ustlimit, usedkredi, "
    u"garson_maxodenmez, garson_maxodenmez1, fandbind, ice, yiye, auto_ind"_s;

// Reads the row the query currently stands on; it does not step the query, so the caller must have
// called next() with success.
CustomerCard readCard(const Query& q)
{
    CustomerCard c;
    c.id = q.value(u"CARIHESAP_ID"_s).toLongLong();
    c.HESNO = q.text(u"HESNO"_s);
    c.muhasebekodu = q.text(u"muhasebekodu"_s);
    c.HESADI = q.text(u"HESADI"_s);
    c.Grup = q.text(u"Grup"_s);
    c.Telefon = q.text(u"Telefon"_s);
    c.Fax = q.text(u"Fax"_s);
    c.Verda = q.text(u"Verda"_s);
    c.Verno = q.text(u"Verno"_s);
    c.mail = q.text(u"mail"_s);
    c.Adres = q.text(u"Adres"_s);
    c.aktif = q.flag(u"aktif"_s);
    c.maas = q.number(u"maas"_s);
    c.borclandirma = q.text(u"borclandirma"_s);
    c.bastar = q.date(u"bastar"_s);
    c.Borc = q.number(u"Borc"_s);
    c.Alacak = q.number(u"Alacak"_s);
    c.Bakiye = q.number(u"Bakiye"_s);
    // An empty limit is no limit, as the closing reads it.
    const QVariant limit = q.value(u"ustlimit"_s);
    c.ustlimit = limit.isNull() ? -1 : limit.toDouble();
    c.usedkredi = q.number(u"usedkredi"_s);
    // Same rule as ustlimit: a NULL allowance becomes -1, while a stored 0 stays 0; saveCard
    // writes this field back as it is, without limitOrNone.
    const QVariant allowance = q.value(u"garson_maxodenmez"_s);
    c.garson_maxodenmez = allowance.isNull() ? -1 : allowance.toDouble();
    c.garson_maxodenmez1 = q.number(u"garson_maxodenmez1"_s);
    c.fandbind = q.flag(u"fandbind"_s);
    c.ice = q.number(u"ice"_s);
    c.yiye = q.number(u"yiye"_s);
    c.auto_ind = q.number(u"auto_ind"_s);
    return c;
}

// Takes the query by value and steps it to the end; a query with no rows gives an empty list.
QList<CustomerCard> readCards(Query q)
{
    QList<CustomerCard> cards;
    while (q.next())
        cards << readCard(q);
    return cards;
}

// A LIKE pattern matching texts that begin with `prefix` as typed: the pattern characters
// and the escape character itself are escaped.
QString prefixPattern(const QString& prefix)
{
    QString p;
    // Example: "50%_a" becomes "50!%!_a%", while an empty prefix gives "%", which matches every
    // non-NULL value.
    for (const QChar ch : prefix) {
        if (ch == u'!' || ch == u'%' || ch == u'_')
            p += u'!';
        p += ch;
    }
    return p + u'%';
}

// Column names come from the record before any row is read, so a query with no rows still gives
// its columns; each row holds its values by position in that column order.
DataSet readDataSet(const QString& name, Query q)
{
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

// Blanks alone count as empty, so "   " is refused like "".
void requireText(const QString& text, const QString& message)
{
    if (text.trimmed().isEmpty())
        throw UserError(message);
}

// The card's account number is taken by another card (compared as keys are: case and
// blanks ignored): the refusal names the other card.
void requireFreeNumber(Db& db, const QString& hesno, qint64 ownId)
{
    // ownId keeps the card from clashing with itself; addCustomer passes 0 for a card not yet
    // written. Only the first matching card is named.
    Query q = db.exec(u"SELECT HESADI FROM Q_Customer WHERE HESNO = :n AND CARIHESAP_ID <> :id"_s,
                      {{u"n"_s, hesno}, {u"id"_s, ownId}});
    if (q.next())
        throw UserError(u"Bu hesap numarası (%1) başka bir cari kartta kayıtlı: %2"_s.arg(
            hesno.trimmed(), q.text(u"HESADI"_s)));
}

void requireFreeName(Db& db, const QString& name, qint64 ownId)
{
    // Both sides are trimmed, so a stored "Ali " and a typed " Ali" clash.
    Query q = db.exec(u"SELECT HESNO FROM Q_Customer WHERE TRIM(HESADI) = :a "
                      u"AND CARIHESAP_ID <> :id"_s,
                      {{u"a"_s, name.trimmed()}, {u"id"_s, ownId}});
    if (q.next())
        throw UserError(u"Bu isimde bir cari kart zaten var: %1 (Hesap No %2)"_s.arg(
            name.trimmed(), q.text(u"HESNO"_s)));
}

// How many movements an account has: by its number, or by its name where it has no number.
int movementCount(Db& db, const QString& hesno, const QString& hesadi)
{
    // The number wins whenever it is not blank; a card whose HESNO is "  " is counted by HESADI
    // instead.
    if (!hesno.trimmed().isEmpty())
        return db.scalar(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESNO = :n"_s,
                         {{u"n"_s, hesno}})
            .toInt();
    return db.scalar(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = :a"_s,
                     {{u"a"_s, hesadi}})
        .toInt();
}

// Example: 0 becomes -1, 250 stays 250, and -1 stays -1.
double limitOrNone(double limit)
{
    // An empty limit or one of 0 is no limit.
    return limit == 0 ? -1 : limit;
}

// The account decides the amount due, so it stays as another terminal's open payment screen
// shows it: refused while that terminal's claim on the table is alive. A change reads it under
// the table's closing lock (see lockTable), the lock the claim is taken under.
void requireNoPaymentScreenElsewhere(const Terminal& t)
{
    const Session& s = t.session;
    // With no Q_master_table row for this hall and table there is no claim to check, and the
    // method returns without a refusal.
    Query q = t.db.exec(u"SELECT hesapterm, hesapzaman FROM Q_master_table "
                        u"WHERE hall_name = :h AND Masa = :m"_s,
                        {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    if (!q.next())
        return;
    // The stored terminal and time, this terminal's name and the clock's now go to
    // claimHolderOtherThan; a non-empty holder it returns is named in the refusal.
    const QString holder = claimHolderOtherThan(q.text(u"hesapterm"_s),
                                                q.value(u"hesapzaman"_s).toDateTime(),
                                                s.lblpcadi, t.clock.now());
    if (!holder.isEmpty())
        throw UserError(claimedByText(holder));
}

// Inside the change's transaction: no payment screen can open on the table meanwhile.
void lockTable(const Terminal& t)
{
    // The lock is keyed by hall and table, so changes on other tables are not held up.
    counters::serialiseTable(t.db, counters::WriterLock::TableClose, t.session.pos_ed,
                             t.session.masano);
}

} // namespace

// The comparison ignores case and the first match wins; a missing name gives -1. Example: with the
// columns of movements(), column("borc") gives 11.
int DataSet::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CustomerAccounts::CustomerAccounts(const Terminal& terminal) : m_t(terminal) {}

QList<CustomerCard> CustomerAccounts::cards()
{
    // COALESCE keeps cards whose Grup is NULL; without it NULL <> 'Kasa' would not be true and
    // those cards would drop out. CARIHESAP_ID orders cards that share a name.
    return readCards(m_t.db.exec(u"SELECT "_s + kCardColumns +
                                 u" FROM Q_Customer WHERE COALESCE(Grup, '') <> 'Kasa' "
                                 u"ORDER BY HESADI, CARIHESAP_ID"_s));
}

QList<CustomerCard> CustomerAccounts::searchByName(const QString& prefix)
{
    // LOWER on both sides makes the prefix match ignore case, and ESCAPE '!' matches the escape
    // character that prefixPattern writes.
    checkTypedText(prefix, u"Cari Ünvan"_s, 80);
    return readCards(m_t.db.exec(u"SELECT "_s + kCardColumns +
                                 u" FROM Q_Customer WHERE LOWER(HESADI) LIKE LOWER(:p) "
                                 u"ESCAPE '!' ORDER BY HESADI, CARIHESAP_ID"_s,
                                 {{u"p"_s, prefixPattern(prefix)}}));
}

QList<CustomerCard> CustomerAccounts::searchByCode(const QString& prefix)
{
    // The same search over muhasebekodu, with a 20-character width, and ordered by the code rather
    // than by the name.
    checkTypedText(prefix, u"Cari Kodu"_s, 20);
    return readCards(m_t.db.exec(u"SELECT "_s + kCardColumns +
                                 u" FROM Q_Customer WHERE LOWER(muhasebekodu) LIKE LOWER(:p) "
                                 u"ESCAPE '!' ORDER BY muhasebekodu, CARIHESAP_ID"_s,
                                 {{u"p"_s, prefixPattern(prefix)}}));
}

QList<Room> CustomerAccounts::rooms()
{
    // odano is trimmed so that a room number can be compared with a typed name, as choose does
    // with Q_Pda_Rack.
    Query q = m_t.db.exec(
        u"SELECT odano, musteriadi, pansiyon, uyruk, rezno FROM Q_Pda_Rack ORDER BY odano"_s);
    QList<Room> rooms;
    while (q.next())
        rooms << Room{q.text(u"odano"_s).trimmed(), q.text(u"musteriadi"_s),
                      q.text(u"pansiyon"_s), q.text(u"uyruk"_s), q.whole(u"rezno"_s)};
    return rooms;
}

QString CustomerAccounts::select(qint64 cardId)
{
    // The card is read again by its key, so a card deleted on another terminal since the list was
    // shown is refused here.
    const std::optional<CustomerCard> c = card(cardId);
    if (!c)
        throw UserError(u"Cari kart bulunamadı; liste yenilendi."_s);
    // A non-NULL C_ID means the card's HESNO is registered in A_Pool.
    if (!m_t.db.scalar(u"SELECT C_ID FROM A_Pool WHERE C_ID = :cid"_s, {{u"cid"_s, c->HESNO}})
             .isNull())
        throw UserError(u"Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"_s);
    return c->HESADI;
}

std::optional<CustomerCard> CustomerAccounts::card(qint64 id)
{
    // A key with no row gives nullopt rather than a refusal; callers decide how to refuse.
    Query q = m_t.db.exec(u"SELECT "_s + kCardColumns +
                              u" FROM Q_Customer WHERE CARIHESAP_ID = :id"_s,
                          {{u"id"_s, id}});
    if (!q.next())
        return std::nullopt;
    return readCard(q);
}

QList<CustomerCard> CustomerAccounts::allCards()
{
    return readCards(m_t.db.exec(u"SELECT "_s + kCardColumns +
                                 u" FROM Q_Customer ORDER BY HESADI, CARIHESAP_ID"_s));
}

QStringList CustomerAccounts::groups()
{
    Query q = m_t.db.exec(u"SELECT CARGRUP FROM Q_Cust_Grp ORDER BY CARGRUP"_s);
    QStringList g;
    while (q.next())
        g << q.text(u"CARGRUP"_s);
    return g;
}

// kod is checked against its width but is not written to any column.
QString CustomerAccounts::addCustomer(const NewCustomer& c)
{
    checkTypedText(c.kod, u"Hesap Kodu"_s, 20);
    checkTypedText(c.unv, u"Müsteri Adı"_s, 40);
    checkTypedText(c.tel, u"Telefon"_s, 15);
    checkTypedText(c.fax, u"Fax"_s, 15);
    checkTypedText(c.ad1, u"Adres"_s, 240);
    checkTypedText(c.verd, u"V.Dairesi"_s, 19);
    checkTypedText(c.vno, u"V.Nosu"_s, 19);
    checkTypedText(c.grp, u"Grup"_s, 15);
    requireText(c.unv, u"Müsteri Adı Boş Olamaz !!!"_s);
    requireText(c.grp, u"Cari Grubu Boş Olamaz !!!"_s);
    const QString name = c.unv.trimmed();
    // Without a phone the name is the account number (and the phone).
    const QString phone = c.tel.trimmed().isEmpty() ? name : c.tel.trimmed();
    // The AccountCards lock is taken before the two checks, so two terminals adding the same name
    // cannot both pass them before either one inserts.
    Transaction tx(m_t.db);
    counters::serialise(m_t.db, counters::WriterLock::AccountCards);
    requireFreeName(m_t.db, name, 0);
    requireFreeNumber(m_t.db, phone, 0);
    // Telefon and muhasebekodu get only the first 20 characters, while HESNO gets the whole phone.
    // Example: a 30-character name with no phone gives an HESNO of 30 characters and a Telefon of
    // 20. aktif is false, so monthlyPosting skips the card until it is turned on.
    insertRow(m_t.db, u"Q_Customer"_s,
              {{u"muhasebekodu"_s, c.chk1 ? phone.left(20) : QString()},
               {u"ustlimit"_s, -1.0},
               {u"usedkredi"_s, 0.0},
               {u"HESADI"_s, name},
               {u"Grup"_s, c.grp.trimmed()},
               {u"Telefon"_s, phone.left(20)},
               {u"Fax"_s, c.fax},
               {u"Adres"_s, c.ad1},
               {u"Verda"_s, c.verd},
               {u"Verno"_s, c.vno},
               {u"HESNO"_s, phone},
               {u"auto_ind"_s, 0.0},
               {u"Borc"_s, 0.0},
               {u"Alacak"_s, 0.0},
               {u"Bakiye"_s, 0.0},
               {u"garson_maxodenmez"_s, -1.0},
               {u"garson_maxodenmez1"_s, 0.0},
               {u"aktif"_s, false},
               {u"bastar"_s, m_t.clock.today()},
               {u"tarih"_s, m_t.clock.today()}});
    tx.commit();
    // The returned text is the HESNO that was written.
    return phone;
}

qint64 CustomerAccounts::saveCard(const CustomerCard& c)
{
    checkTypedText(c.HESNO, u"Hesap No"_s, 50);
    checkTypedText(c.muhasebekodu, u"Muhasebe Kodu"_s, 20);
    checkTypedText(c.HESADI, u"Hesap Adı"_s, 80);
    checkTypedText(c.Grup, u"Grup"_s, 15);
    checkTypedText(c.Telefon, u"Telefon"_s, 20);
    checkTypedText(c.Fax, u"Fax"_s, 20);
    checkTypedText(c.Verda, u"Ver. Dai."_s, 20);
    checkTypedText(c.Verno, u"Ver. No"_s, 20);
    checkTypedText(c.mail, u"mail"_s, 100);
    checkTypedText(c.Adres, u"Adres"_s, 250);
    requireText(c.HESADI, u"Hesap Adı Boş Olamaz !!!"_s);
    requireText(c.Grup, u"Cari Grubu Boş Olamaz !!!"_s);
    requireText(c.HESNO, u"Hesap No Boş Olamaz !!!"_s);
    // Example: " b" becomes "B", "x" is refused, and an empty field is kept empty, which leaves
    // the card out of monthlyPosting.
    const QString ba = c.borclandirma.trimmed().toUpper();
    if (!ba.isEmpty() && ba != u"B"_s && ba != u"A"_s)
        throw UserError(u"B/A alanı \"B\" (borç) ya da \"A\" (alacak) olmalıdır"_s);
    Transaction tx(m_t.db);
    counters::serialise(m_t.db, counters::WriterLock::AccountCards);
    // c.id excludes the card itself; for a new card it is 0.
    requireFreeName(m_t.db, c.HESADI, c.id);
    requireFreeNumber(m_t.db, c.HESNO, c.id);
    // Borc, Alacak, Bakiye and usedkredi are left out on purpose, so an update never touches the
    // stored totals; an invalid bastar is written as NULL.
    const Row values = {{u"HESNO"_s, c.HESNO.trimmed()},
                        {u"muhasebekodu"_s, c.muhasebekodu},
                        {u"HESADI"_s, c.HESADI.trimmed()},
                        {u"Grup"_s, c.Grup.trimmed()},
                        {u"Telefon"_s, c.Telefon},
                        {u"Fax"_s, c.Fax},
                        {u"Verda"_s, c.Verda},
                        {u"Verno"_s, c.Verno},
                        {u"mail"_s, c.mail},
                        {u"Adres"_s, c.Adres},
                        {u"aktif"_s, c.aktif},
                        {u"maas"_s, c.maas},
                        {u"borclandirma"_s, ba},
                        {u"bastar"_s, c.bastar.isValid() ? QVariant(c.bastar) : QVariant()},
                        {u"ustlimit"_s, limitOrNone(c.ustlimit)},
                        {u"garson_maxodenmez"_s, c.garson_maxodenmez},
                        {u"garson_maxodenmez1"_s, c.garson_maxodenmez1},
                        {u"fandbind"_s, c.fandbind},
                        {u"ice"_s, c.ice},
                        {u"yiye"_s, c.yiye},
                        {u"auto_ind"_s, c.auto_ind}};
    qint64 id = c.id;
    if (id == 0) {
        Row row = values;
        // Only a new card has its totals set, and they start at zero.
        row.emplace_back(u"usedkredi"_s, 0.0);
        row.emplace_back(u"Borc"_s, 0.0);
        row.emplace_back(u"Alacak"_s, 0.0);
        row.emplace_back(u"Bakiye"_s, 0.0);
        // insertRow returns the key column it is given, here CARIHESAP_ID.
        id = insertRow(m_t.db, u"Q_Customer"_s, row, u"CARIHESAP_ID"_s);
    } else {
        // The old number is read inside the transaction so that the movement check and the bank
        // update both use the value actually stored.
        Query old = m_t.db.exec(
            u"SELECT HESNO, HESADI FROM Q_Customer WHERE CARIHESAP_ID = :id"_s, {{u"id"_s, id}});
        if (!old.next())
            throw UserError(u"Cari kart bulunamadı; başka bir terminal silmiş olabilir."_s);
        const QString oldNo = old.text(u"HESNO"_s);
        // Movements and bank details are tied to the number: it stays while any exist.
        if (oldNo.trimmed().compare(c.HESNO.trimmed(), Qt::CaseInsensitive) != 0 &&
            movementCount(m_t.db, oldNo, old.text(u"HESADI"_s)) > 0)
            throw UserError(u"Hareketi olan cari kartın hesap numarası değiştirilemez"_s);
        // Builds "HESNO = :HESNO, muhasebekodu = :muhasebekodu, ..." with each parameter named
        // after its column.
        QStringList sets;
        Params params;
        for (const auto& [column, value] : values) {
            sets << column + u" = :"_s + column;
            params.emplace_back(column, value);
        }
        params.emplace_back(u"id"_s, id);
        m_t.db.exec(u"UPDATE Q_Customer SET "_s + sets.join(u", "_s) +
                        u" WHERE CARIHESAP_ID = :id"_s,
                    params);
        // The bank rows follow the number so they stay tied to the card; when the number is
        // unchanged this sets them to the same value.
        m_t.db.exec(u"UPDATE Q_Customer_banka SET HESNO = :n WHERE HESNO = :o"_s,
                    {{u"n"_s, c.HESNO.trimmed()}, {u"o"_s, oldNo}});
    }
    tx.commit();
    return id;
}

void CustomerAccounts::deleteCard(qint64 id)
{
    Transaction tx(m_t.db);
    // The card is read after the lock is taken, so the checks see what is stored now and not what
    // the list showed.
    counters::serialise(m_t.db, counters::WriterLock::AccountCards);
    const std::optional<CustomerCard> c = card(id);
    if (!c)
        throw UserError(u"Cari kart bulunamadı; başka bir terminal silmiş olabilir."_s);
    // The movements themselves decide, not the stored balance, which may be out of date.
    if (movementCount(m_t.db, c->HESNO, c->HESADI) > 0)
        throw UserError(u"Cari Kaydın Hareketi \nBulundu Silemezsiniz!!!"_s);
    // LIMIT 1 is only there to name one open table in the refusal.
    Query open = m_t.db.exec(u"SELECT hall_name, Masa FROM Q_master_table WHERE HESADI = :a "
                             u"ORDER BY hall_name, Masa LIMIT 1"_s,
                             {{u"a"_s, c->HESADI}});
    // Tables without an account hold an empty HESADI, so a card with an empty name would otherwise
    // match every such table.
    if (!c->HESADI.isEmpty() && open.next())
        throw UserError(u"Cari kart açık bir masada kullanılıyor (%1 %2); silinemez"_s.arg(
            open.text(u"hall_name"_s).trimmed(), open.text(u"Masa"_s).trimmed()));
    // The bank rows go first, together with the card, in the same transaction.
    m_t.db.exec(u"DELETE FROM Q_Customer_banka WHERE HESNO = :n"_s, {{u"n"_s, c->HESNO}});
    m_t.db.exec(u"DELETE FROM Q_Customer WHERE CARIHESAP_ID = :id"_s, {{u"id"_s, id}});
    tx.commit();
}

QList<BankDetail> CustomerAccounts::bankDetails(const QString& hesno)
{
    Query q = m_t.db.exec(u"SELECT ID, HESNO, banka, sube, il, hesapkodu, iban, ack "
                          u"FROM Q_Customer_banka WHERE HESNO = :n ORDER BY ID"_s,
                          {{u"n"_s, hesno}});
    QList<BankDetail> rows;
    while (q.next())
        rows << BankDetail{q.value(u"ID"_s).toLongLong(), q.text(u"HESNO"_s),
                           q.text(u"banka"_s),     q.text(u"sube"_s),
                           q.text(u"il"_s),        q.text(u"hesapkodu"_s),
                           q.text(u"iban"_s),      q.text(u"ack"_s)};
    return rows;
}

// No writer lock is taken here; the check only needs a card that holds this HESNO.
qint64 CustomerAccounts::saveBankDetail(const BankDetail& b)
{
    checkTypedText(b.banka, u"Banka Adı"_s, 50);
    checkTypedText(b.sube, u"Şube Kodu"_s, 50);
    checkTypedText(b.il, u"İl"_s, 50);
    checkTypedText(b.hesapkodu, u"Hesap Kodu"_s, 50);
    checkTypedText(b.iban, u"iban"_s, 50);
    checkTypedText(b.ack, u"Not"_s, 200);
    requireText(b.banka, u"Banka Adı Boş Olamaz !!!"_s);
    Transaction tx(m_t.db);
    if (m_t.db.scalar(u"SELECT CARIHESAP_ID FROM Q_Customer WHERE HESNO = :n"_s,
                      {{u"n"_s, b.HESNO}})
            .isNull())
        throw UserError(u"Önce banka bilgisinin ait olduğu cari kartı seçiniz"_s);
    const Row row = {{u"HESNO"_s, b.HESNO}, {u"banka"_s, b.banka}, {u"sube"_s, b.sube},
                     {u"il"_s, b.il},       {u"hesapkodu"_s, b.hesapkodu},
                     {u"iban"_s, b.iban},   {u"ack"_s, b.ack}};
    qint64 id = b.id;
    // An update never changes HESNO, so an existing bank row stays with its card.
    if (id == 0) {
        id = insertRow(m_t.db, u"Q_Customer_banka"_s, row, u"ID"_s);
    } else {
        m_t.db.exec(u"UPDATE Q_Customer_banka SET banka = :banka, sube = :sube, il = :il, "
                    u"hesapkodu = :hesapkodu, iban = :iban, ack = :ack WHERE ID = :id"_s,
                    {{u"banka"_s, b.banka},
                     {u"sube"_s, b.sube},
                     {u"il"_s, b.il},
                     {u"hesapkodu"_s, b.hesapkodu},
                     {u"iban"_s, b.iban},
                     {u"ack"_s, b.ack},
                     {u"id"_s, id}});
    }
    tx.commit();
    return id;
}

void CustomerAccounts::deleteBankDetail(qint64 id)
{
    Transaction tx(m_t.db);
    // An id with no row deletes nothing and raises no refusal.
    m_t.db.exec(u"DELETE FROM Q_Customer_banka WHERE ID = :id"_s, {{u"id"_s, id}});
    tx.commit();
}

int CustomerAccounts::refreshTotals()
{
    Transaction tx(m_t.db);
    counters::serialise(m_t.db, counters::WriterLock::AccountTotals);
    // One statement over every card: a card without movements gets 0, never keeps a total
    // from before.
    m_t.db.exec(
        u"UPDATE Q_Customer SET "
        u"Borc = COALESCE((SELECT SUM(d.Borc) FROM Q_Customer_details d "
        u"WHERE d.HESNO = Q_Customer.HESNO), 0), "
        u"Alacak = COALESCE((SELECT SUM(d.Alacak) FROM Q_Customer_details d "
        u"WHERE d.HESNO = Q_Customer.HESNO), 0), "
        u"Bakiye = COALESCE((SELECT SUM(COALESCE(d.Borc, 0)) - SUM(COALESCE(d.Alacak, 0)) "
        u"FROM Q_Customer_details d WHERE d.HESNO = Q_Customer.HESNO), 0)"_s);
    // The count includes every card, the "Kasa" group as well, and it is read before commit.
    const int n = m_t.db.scalar(u"SELECT COUNT(*) FROM Q_Customer"_s).toInt();
    tx.commit();
    return n;
}

bool CustomerAccounts::confirmRefreshTotals()
{
    TaskDialog question;
    question.title = u"ATTENTION ...."_s;
    question.instruction = u"Borç Alacak Güncelleme Yapılsın mı? Do you want to update records ?"_s;
    question.buttons = {u"Evet"_s, u"Hayır"_s};
    question.defaultButton = 1;
    // True only when ask returns 100; any other answer leaves the totals as they are.
    return m_t.ui.ask(question) == 100;
}

QString CustomerAccounts::monthName(const QDate& day)
{
    // A fixed Turkish locale makes the name independent of the system's locale. monthlyPosting
    // writes it into Islem and later looks it up there, so changing it would stop earlier postings
    // of the month from being found and replaced.
    return QLocale(QLocale::Turkish, QLocale::Turkey).standaloneMonthName(day.month());
}

bool CustomerAccounts::monthlyPosting(int* posted)
{
    const QDate today = m_t.clock.today();
    const QString month = monthName(today);
    TaskDialog question;
    question.title = month;
    question.instruction = u"Aylık Borçlandırma işlemi aktif olan tüm Cari Kartlara\n"
                           u"uygulanacaktır\nEminmisiniz ?"_s;
    question.buttons = {u"Evet"_s, u"Hayır"_s};
    question.defaultButton = 1;
    // A declined question returns before any transaction or lock.
    if (m_t.ui.ask(question) != 100)
        return false;

    const Dialect& d = m_t.db.dialect();
    Transaction tx(m_t.db);
    counters::serialise(m_t.db, counters::WriterLock::AccountPosting);
    // This month's postings of this year only: the same month of an earlier year stays.
    m_t.db.exec(u"DELETE FROM Q_Customer_details WHERE Islem = :ay AND "_s +
                    d.yearNumber(u"Tarih"_s) + u" = :y AND "_s + d.monthNumber(u"Tarih"_s) +
                    u" = :m AND Q_odemetipi IN ('Borc', 'Alacak') AND CARIHESAP_ID IS NULL "
                    u"AND ads IS NULL"_s,
                {{u"ay"_s, month}, {u"y"_s, today.year()}, {u"m"_s, today.month()}});
    // Only the stored "A" and "B" match, and saveCard always stores them in upper case.
    Query cards = m_t.db.exec(u"SELECT HESNO, HESADI, Grup, maas, borclandirma FROM Q_Customer "
                              u"WHERE aktif = :on AND borclandirma IN ('A', 'B') "
                              u"ORDER BY CARIHESAP_ID"_s,
                              {{u"on"_s, true}});
    struct Posting {
        QString hesno, hesadi, grup, ba;
        double amount;
    };
    // The card query is read to the end before the first insert, so the inserts never run while it
    // is still being stepped.
    QList<Posting> rows;
    while (cards.next())
        rows << Posting{cards.text(u"HESNO"_s), cards.text(u"HESADI"_s), cards.text(u"Grup"_s),
                        cards.text(u"borclandirma"_s), cards.number(u"maas"_s)};
    for (const Posting& p : rows) {
        // Example: maas 1500 with "A" writes Alacak 1500, Borc 0, Q_odemetipi "Alacak" and Detay
        // of the month's name followed by "..Alacaklandırma"; every posting is stamped 12:00:00
        // today.
        const bool credit = p.ba == u"A"_s;
        insertRow(m_t.db, u"Q_Customer_details"_s,
                  {{u"HESNO"_s, p.hesno},
                   {u"HESADI"_s, p.hesadi},
                   {u"Grup"_s, p.grup},
                   {u"Saat"_s, u"12:00:00"_s},
                   {u"Tarih"_s, today},
                   {u"Detay"_s,
                    QString(month + (credit ? u"..Alacaklandırma"_s : u"..Borclandırma"_s))},
                   {u"Q_odemetipi"_s, credit ? u"Alacak"_s : u"Borc"_s},
                   {u"Borc"_s, credit ? 0.0 : p.amount},
                   {u"Alacak"_s, credit ? p.amount : 0.0},
                   {u"Islem"_s, month}});
    }
    tx.commit();
    // The count is written only after commit; a declined question leaves *posted untouched.
    if (posted)
        *posted = int(rows.size());
    return true;
}

bool CustomerAccounts::authorise()
{
    return !m_t.ui.prompt(PromptMode::Accounts).isCancelled();
}

DataSet CustomerAccounts::movements(const QString& hesno)
{
    return readDataSet(
        u"cariislemdetay"_s,
        m_t.db.exec(u"SELECT CARIHESAP_ID, HESNO, HESADI, DOVIZ_ID, Grup, Saat, Tarih, ads, "
                    u"Detay, Islem, Q_odemetipi, Borc, Alacak, Garson, Salon, Pax, indirim "
                    u"FROM Q_Customer_details WHERE HESNO = :n ORDER BY Tarih, KAYIT_NO"_s,
                    {{u"n"_s, hesno}}));
}

DataSet CustomerAccounts::months(const QString& hesno)
{
    return readDataSet(u"ay"_s,
                       m_t.db.exec(u"SELECT yil, Ay, HESNO, HESADI, Borc, Alacak, indirim, "
                                   u"Bakiye FROM Q_CUSTOMER_MONTHLY2 WHERE HESNO = :n "
                                   u"ORDER BY yil, Ay"_s,
                                   {{u"n"_s, hesno}}));
}

DataSet CustomerAccounts::years(const QString& hesno)
{
    // The same year expression is both selected and grouped on, and ORDER BY 1 sorts the rows by
    // that year.
    const QString year = m_t.db.dialect().yearNumber(u"Tarih"_s);
    return readDataSet(
        u"toplam"_s,
        m_t.db.exec(u"SELECT "_s + year +
                        u" AS yil, HESNO, HESADI, COALESCE(SUM(Borc), 0) AS Borc, "
                        u"COALESCE(SUM(Alacak), 0) AS Alacak, COALESCE(SUM(indirim), 0) AS "
                        u"indirim, COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) AS Bakiye "
                        u"FROM Q_Customer_details WHERE Q_odemetipi <> 'ODENMEZ' AND "
                        u"Q_odemetipi <> 'IKRAM' AND HESNO = :pmr GROUP BY "_s +
                        year + u", HESNO, HESADI ORDER BY 1"_s,
                    {{u"pmr"_s, hesno}}));
}

DataSet CustomerAccounts::cardList()
{
    return readDataSet(
        u"carikartlar"_s,
        m_t.db.exec(u"SELECT HESNO, muhasebekodu, HESADI, Grup, Telefon, Fax, Verda, Verno, "
                    u"aktif, maas, borclandirma, mail, Adres, bastar, Borc, Alacak, Bakiye "
                    u"FROM Q_Customer ORDER BY HESADI, CARIHESAP_ID"_s));
}

DataSet CustomerAccounts::balances()
{
    // COALESCE gives the chart a 0 wherever a card's stored total is NULL.
    return readDataSet(u"grafik"_s,
                       m_t.db.exec(u"SELECT Grup, HESADI, COALESCE(Borc, 0) AS Borc, "
                                   u"COALESCE(Alacak, 0) AS Alacak, COALESCE(Bakiye, 0) AS "
                                   u"Bakiye FROM Q_Customer ORDER BY Grup, HESADI"_s));
}

// --- the table's account ---------------------------------------------------------------------

TableAccount::TableAccount(const Terminal& terminal) : m_t(terminal) {}

void TableAccount::requireTable()
{
    const Session& s = m_t.session;
    // The checks run in this order: a table is selected, it has order lines, and no other
    // terminal's claim on it is alive.
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz"_s);
    const int lines = m_t.db.scalar(u"SELECT COUNT(*) FROM Q_master_detay "
                                    u"WHERE hall_name = :h AND masa = :m"_s,
                                    {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}})
                          .toInt();
    if (lines == 0)
        throw UserError(u"Masada sipariş yok; cari yalnız siparişi olan masaya seçilir"_s);
    requireNoPaymentScreenElsewhere(m_t);
}

void TableAccount::choose(const QString& account)
{
    const QString name = account.trimmed();
    checkTypedText(name, u"Cari"_s, 80);
    // The name is trimmed before the empty check, so a name of blanks alone is refused.
    if (name.isEmpty())
        throw UserError(u"Cari Seçiniz"_s);
    Session& s = m_t.session;
    Transaction tx(m_t.db);
    // The lock comes before requireTable, so the claim check and the write both happen under the
    // lock that a payment screen's claim is taken under.
    lockTable(m_t);
    requireTable();
    // A card by its name, else an occupied room by its number.
    Query card = m_t.db.exec(u"SELECT HESNO FROM Q_Customer WHERE TRIM(HESADI) = :a "
                             u"ORDER BY CARIHESAP_ID"_s,
                             {{u"a"_s, name}});
    if (card.next()) {
        if (!m_t.db.scalar(u"SELECT C_ID FROM A_Pool WHERE C_ID = :cid"_s,
                           {{u"cid"_s, card.text(u"HESNO"_s)}})
                 .isNull())
            throw UserError(u"Bileklik Sistemine Kayıtlı Müşteriyi Burdan Seçemezsiniz"_s);
    } else if (m_t.db.scalar(u"SELECT odano FROM Q_Pda_Rack WHERE odano = :o"_s,
                             {{u"o"_s, name}})
                   .isNull()) {
        throw UserError(u"Cari kart ya da dolu oda bulunamadı: %1"_s.arg(name));
    }
    // The account is stored as typed and trimmed: a card's name or a room's number.
    m_t.db.exec(u"UPDATE Q_master_table SET HESADI = :a WHERE hall_name = :h AND Masa = :m"_s,
                {{u"a"_s, name}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    servis_auto(m_t.db, s.pos_ed, s.masano);
    tx.commit();
    // The session changes only after commit, so a refusal or a failed write leaves cari_ed as it
    // was.
    s.cari_ed = name;
}

void TableAccount::remove()
{
    Session& s = m_t.session;
    if (s.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz"_s);
    // Unlike choose, no order lines are required, so an account can be taken off an empty table.
    Transaction tx(m_t.db);
    lockTable(m_t);
    requireNoPaymentScreenElsewhere(m_t);
    // Only the account goes: the recalculation then drops its automatic discount and keeps
    // a discount or service set on the table by hand.
    m_t.db.exec(u"UPDATE Q_master_table SET HESADI = '' WHERE hall_name = :h AND Masa = :m"_s,
                {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    servis_auto(m_t.db, s.pos_ed, s.masano);
    tx.commit();
    // Cleared after commit, as in choose.
    s.cari_ed.clear();
}

} // namespace ostrima
