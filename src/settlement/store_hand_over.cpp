/*
 * Hands a closed check over to the store database and ties the store's write to the fate of the
 * site database's closing. The expected order is connect (handOver calls it when needed), handOver
 * once per check inside the site closing, beforeCommit just before the site commits, afterCommit
 * with the outcome, then printAfterCommit. Every check goes into one store transaction as a
 * CHECK_HEADER row plus CHECK_LINE rows. When both databases are PostgreSQL and the store allows
 * prepared transactions, that transaction is prepared under a name holding the site's transaction
 * id, so a later connect can settle it. Otherwise the store commits first and its rows are deleted
 * again if the closing fails.
 */
#include "settlement/store_hand_over.h"

#include <algorithm>
#include <cmath>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

#include "core/clock.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/db.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/store_database.h"
#include "printing/print_job.h"
#include "service/check_document_reader.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Money is handled in whole cents so that sums and remainders do not drift, e.g. 12.34 becomes
// 1234.
qint64 cents(double v) { return std::llround(v * 100); }
double fromCents(qint64 c) { return double(c) / 100; }

const QString kUnreachable = u"IBM Sunucu Baglantı Hatası"_s;

// Rows of one table inserted with one statement per batch, however many lines a check has.
void insertRows(Db& db, const QString& table, const QStringList& columns,
                const std::vector<std::vector<QVariant>>& rows)
{
    // Each statement binds rows × columns parameters. The 26 columns of CHECK_LINE give up to 1040
    // per batch. 95 lines go as statements of 40, 40 and 15, and no lines issue no statement.
    constexpr size_t kBatch = 40;
    for (size_t first = 0; first < rows.size(); first += kBatch) {
        const size_t last = std::min(rows.size(), first + kBatch);
        QStringList tuples;
        Params params;
        for (size_t r = first; r < last; ++r) {
            QStringList placeholders;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // Placeholder names restart with each batch: row 41 is the second row of the
                // second batch, so its first column is :r1c0.
                const QString p = u"r%1c%2"_s.arg(r - first).arg(c);
                placeholders << u":"_s + p;
                params.emplace_back(p, rows[r][size_t(c)]);
            }
            tuples << u"("_s + placeholders.join(u',') + u")"_s;
        }
        db.exec(u"INSERT INTO %1 (%2) VALUES %3"_s.arg(table, columns.join(u','),
                                                        tuples.join(u',')),
                params);
    }
}

// The name of a prepared transaction is statement text: only names this program made pass.
bool safeGid(const QString& gid)
{
    // The name cannot be bound as a parameter, because it is pasted between quotes in
    // COMMIT/ROLLBACK PREPARED. This pattern allows no quote or space and at most 200 characters.
    static const QRegularExpression kGid(u"^[A-Za-z0-9:._-]{1,200}$"_s);
    return kGid.match(gid).hasMatch();
}

// A product's unit is counted in pieces when its `BIRIM` is 1 (as the store's cards give
// it); anything else is weighed and handed over in thousandths.
bool countedInPieces(const QString& birim)
{
    // "1" and " 1 " count in pieces, as does any text numfmt::parse reads as exactly 1. An empty
    // or unreadable unit is weighed.
    const QString t = birim.trimmed();
    if (t == u"1"_s)
        return true;
    double v = 0;
    return numfmt::parse(t, &v) && v == 1;
}

} // namespace

// Shares out the discount greedily, in the order of the lines: each positive line takes as much of
// what remains as its own amount. Totals 30, 20, 10 with 45 off give 30, 15 and 0. A lone line
// takes the whole discount, even above its own amount. With several lines, a discount above their
// positive total leaves the excess unassigned.
std::vector<double> discountShares(const std::vector<double>& lineTotals, double discount)
{
    std::vector<double> shares;
    shares.reserve(lineTotals.size());
    // A negative discount is treated as none.
    qint64 remaining = std::max<qint64>(0, cents(discount));
    for (double total : lineTotals) {
        const qint64 amount = cents(total);
        qint64 share = 0;
        if (amount <= 0)
            share = 0; // a complimentary or returned line carries no discount
        else if (lineTotals.size() == 1)
            share = remaining;
        else
            share = std::min(remaining, amount);
        remaining -= share;
        shares.push_back(fromCents(share));
    }
    return shares;
}

// With no counter set (empty or "99"), the table code is used when it is an integer: "12" gives
// 12, "A3" gives no number. Otherwise the setting is a counter and the next number is taken from
// it.
StoreTableNumber nextStoreTableNumber(const QString& masa, const QString& tableCode)
{
    StoreTableNumber n;
    const QString setting = masa.trimmed();
    if (setting.isEmpty() || setting == u"99"_s) {
        bool ok = false;
        const int table = tableCode.trimmed().toInt(&ok);
        if (ok)
            n.number = table;
        return n;
    }
    bool ok = false;
    const int last = setting.toInt(&ok);
    if (!ok)
        return n;
    n.counted = true;
    // The counter runs 1 to 31: "5" gives 6, while "31", "0" and "-3" all give 1. A setting that
    // is not an integer gives no number.
    n.number = (last + 1 > 31 || last + 1 < 1) ? 1 : last + 1;
    return n;
}

StoreDatabaseHandOver::StoreDatabaseHandOver(const Terminal& terminal) : m_t(terminal) {}

StoreDatabaseHandOver::~StoreDatabaseHandOver()
{
    abandon();
}

void StoreDatabaseHandOver::connect(Db& site)
{
    // The store connection is opened once and kept. Later calls only repeat the table probe and
    // the settling.
    if (!m_store) {
        try {
            m_store = openStoreDatabase(site, m_t.printer.siteDir());
            // The embedded stand-in is this system's own file: its tables are made here.
            if (m_store->backend() == Backend::SQLite)
                createOrExtend(*m_store, storeSchema());
            // Two-phase is used only when both ends are PostgreSQL and the store allows prepared
            // transactions.
            m_twoPhase = false;
            if (site.backend() == Backend::PostgreSQL
                && m_store->backend() == Backend::PostgreSQL) {
                m_twoPhase = m_store
                                 ->scalar(u"SELECT CAST(current_setting("
                                          "'max_prepared_transactions') AS INTEGER)"_s)
                                 .toInt()
                             > 0;
                // The prefix is built from the first 12 hex digits of a SHA-1 of
                // host:port/database. Prepared transactions left by another site database on the
                // same store are therefore never touched.
                const ConnectionSettings& cs = site.settings();
                const QByteArray siteKey = QCryptographicHash::hash(
                    u"%1:%2/%3"_s.arg(cs.host).arg(cs.port).arg(cs.database).toUtf8(),
                    QCryptographicHash::Sha1);
                m_sitePrefix = u"ostrima:"_s + QString::fromLatin1(siteKey.toHex().left(12))
                               + u":"_s;
            }
        } catch (const DbError& e) {
            // Dropping the failed connection lets the next call try to open it again.
            m_store.reset();
            throw UserError(kUnreachable + u"\n"_s + e.text());
        }
    }
    // The tables the hand-over writes must be there: a store that cannot take the check is
    // refused before anything is written.
    try {
        // The probes read no rows; they throw when a table is missing.
        m_store->exec(u"SELECT COUNT(*) FROM CHECK_HEADER WHERE ID = -1"_s);
        m_store->exec(u"SELECT COUNT(*) FROM CHECK_LINE WHERE ID = -1"_s);
    } catch (const DbError& e) {
        throw UserError(kUnreachable + u"\n"_s + e.text());
    }
    // Any in-doubt transactions are settled on each connect, before new work is written.
    if (m_twoPhase)
        settleInDoubt(site);
}

// A terminal that stopped between preparing the store's transaction and finishing it leaves
// it prepared; the closing's own fate on the site database decides it.
void StoreDatabaseHandOver::settleInDoubt(Db& site)
{
    // The names are collected first, so the listing query is finished before COMMIT/ROLLBACK
    // PREPARED runs.
    QStringList gids;
    {
        Query q = m_store->exec(
            u"SELECT gid FROM pg_prepared_xacts WHERE database = current_database()"_s);
        while (q.next()) {
            const QString gid = q.text(u"gid"_s);
            if (gid.startsWith(m_sitePrefix) && safeGid(gid))
                gids << gid;
        }
    }
    for (const QString& gid : gids) {
        // This terminal's own pending name is decided by its afterCommit, not here.
        if (gid == m_gid)
            continue;
        // A name reads prefix, txid, ":", check id. For "ostrima:abcdef012345:98765:1042" the txid
        // is "98765".
        const QString txid = gid.mid(m_sitePrefix.size()).section(u':', 0, 0);
        const QString status =
            site.scalar(u"SELECT txid_status(CAST(:x AS BIGINT))"_s, {{u"x"_s, txid}}).toString();
        try {
            // Committed is committed, and still in progress is left for later. Any other answer,
            // aborted or none, is rolled back.
            if (status == u"committed"_s)
                m_store->execScript(u"COMMIT PREPARED '%1'"_s.arg(gid));
            else if (status != u"in progress"_s)
                m_store->execScript(u"ROLLBACK PREPARED '%1'"_s.arg(gid));
        } catch (const DbError&) {
            // Another terminal settled it meanwhile.
        }
    }
}

void StoreDatabaseHandOver::handOver(Db& site, const HandOverCheck& check)
{
    if (!m_store)
        connect(site);

    // Settings: the first row counts.
    QVariant settingsKey;
    qint64 fkPos = 0, fkUser = 0;
    QString masa;
    {
        // Only the lowest Q_I row counts. With no row there is no settings key, both ids are 0 and
        // the counter text is empty.
        Query q = site.exec(u"SELECT Q_I, FK_POS, FK_USER, masa FROM Q_IBM_ENT ORDER BY Q_I"_s);
        if (q.next()) {
            settingsKey = q.value(u"Q_I"_s);
            fkPos = q.value(u"FK_POS"_s).toLongLong();
            fkUser = q.value(u"FK_USER"_s).toLongLong();
            masa = q.text(u"masa"_s);
        }
    }
    // With no master row, the check's own table code and zero subtotal and discount are used.
    const Params key = {{u"h"_s, check.hall}, {u"m"_s, check.table}};
    double subtotal = 0, indtotal = 0;
    QString tableCode = check.table;
    {
        Query q = site.exec(u"SELECT Masa, subtotal, indtotal FROM Q_master_table "
                            "WHERE hall_name = :h AND Masa = :m"_s,
                            key);
        if (q.next()) {
            tableCode = q.text(u"Masa"_s);
            subtotal = q.number(u"subtotal"_s);
            indtotal = q.number(u"indtotal"_s);
        }
    }

    // The store table number; the counter is advanced only from the value read, so two
    // terminals never hand over under one number (a closing that fails gives it back).
    StoreTableNumber tn;
    // This is a compare-and-set on the counter. The update only succeeds while masa still holds
    // the value read. A terminal that lost the race rereads and tries again, giving up after 21
    // tries. Without a counter or a settings row nothing is updated.
    for (int attempt = 0;; ++attempt) {
        tn = nextStoreTableNumber(masa, tableCode);
        if (!tn.counted || !settingsKey.isValid())
            break;
        Query u = site.exec(u"UPDATE Q_IBM_ENT SET masa = :n WHERE Q_I = :q AND masa = :old"_s,
                            {{u"n"_s, QString::number(*tn.number)},
                             {u"q"_s, settingsKey},
                             {u"old"_s, masa}});
        if (u.rowsAffected() == 1)
            break;
        if (attempt >= 20)
            throw UserError(u"GENIUS masa sayacı alınamadı; yeniden deneyiniz."_s);
        masa = site.scalar(u"SELECT masa FROM Q_IBM_ENT WHERE Q_I = :q"_s, {{u"q"_s, settingsKey}})
                   .toString();
    }
    // This is the case where the table code or the counter setting was not an integer.
    if (!tn.number)
        throw UserError(
            u"Masa \"%1\" mağaza sistemine (GENIUS) aktarılamıyor: masa numarası sayı değil. "
            "IBM ayarlarında masa sayacı kullanılabilir."_s
                .arg(tableCode.trimmed()));

    // The check number becomes the store's header ID; text that is not a number gives 0.
    const double id = check.checkNumber.toDouble();
    const QDateTime today(m_t.clock.today(), QTime(0, 0));
    // What the other tenders paid is not the store till's to collect: the check goes over
    // with the store tender as its amount and the rest spread over the lines with the discount.
    const qint64 paidElsewhere = std::max<qint64>(0, cents(subtotal) - cents(check.amount));
    const double reduction = fromCents(std::max<qint64>(0, cents(indtotal)) + paidElsewhere);

    struct Line {
        QVariant id;
        QString kodu, adi, kalite, birim, tanimi, barkod;
        double adet = 0, bfiyat = 0, total = 0, kdv = 0;
    };
    std::vector<Line> lines;
    {
        // Ordering by total, largest first, makes discountShares load the reduction onto the
        // largest lines, with QD_ID keeping ties stable. A line with no item card still comes
        // through the LEFT JOIN, with empty card fields, and so is weighed.
        Query q = site.exec(
            u"SELECT d.QD_ID, d.ReceteKodu, d.ReceteAdi, d.adet, d.bfiyat, d.total, i.KDV, "
            "i.KALITE, i.BIRIM, i.TANIMI, i.BARKOD FROM Q_master_detay d "
            "LEFT JOIN Q_ITEMS i ON i.KODU = d.ReceteKodu "
            "WHERE d.hall_name = :h AND d.masa = :m ORDER BY d.total DESC, d.QD_ID"_s,
            key);
        while (q.next())
            lines.push_back({q.value(u"QD_ID"_s), q.text(u"ReceteKodu"_s),
                             q.text(u"ReceteAdi"_s), q.text(u"KALITE"_s), q.text(u"BIRIM"_s),
                             q.text(u"TANIMI"_s), q.text(u"BARKOD"_s), q.number(u"adet"_s),
                             q.number(u"bfiyat"_s), q.number(u"total"_s), q.number(u"KDV"_s)});
    }
    std::vector<double> totals;
    for (const Line& l : lines)
        totals.push_back(l.total);
    const std::vector<double> shares = discountShares(totals, reduction);

    // The first handOver opens the store transaction and later ones reuse it, so every check of a
    // closing commits or fails together.
    if (!m_tx)
        m_tx = std::make_unique<Transaction>(*m_store);
    // The earlier hand-over of this check only (one the closing then did not keep); other
    // checks of the same store table stay.
    const Params idKey = {{u"id"_s, id}};
    m_store->exec(u"DELETE FROM CHECK_LINE WHERE FK_CHECK_HEADER = :id"_s, idKey);
    m_store->exec(u"DELETE FROM CHECK_HEADER WHERE ID = :id"_s, idKey);
    insertRows(*m_store, u"CHECK_HEADER"_s,
               {u"ID"_s, u"TABLE_NUM"_s, u"FK_POS"_s, u"FK_USER"_s, u"FK_OPENING_USER"_s,
                u"FK_CLOSING_USER"_s, u"TRANS_DATE"_s, u"GROSS_TOTAL"_s, u"BILL_NUMBER"_s,
                u"DISCOUNT_PERCENT"_s},
               {{id, *tn.number, fkPos, fkUser, fkUser, fkUser, today, check.amount, 0,
                 reduction}});
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // A weighed quantity goes over in thousandths with MULDIV "1000": 1.25 becomes 1250. A
        // line's own QD_ID is used for its store ID and its line number.
        const bool pieces = countedInPieces(l.birim);
        rows.push_back({l.id, id, l.id, 0, 0, l.kdv, l.kalite, pieces ? l.adet : l.adet * 1000,
                        pieces ? u"1"_s : u"1000"_s, 1, 0, l.bfiyat, l.bfiyat, l.tanimi, l.kodu,
                        l.adi, l.barkod, today, today, 0, 0, 0, 0, 1, 0, shares[i]});
    }
    insertRows(*m_store, u"CHECK_LINE"_s,
               {u"ID"_s, u"FK_CHECK_HEADER"_s, u"LINE_NO"_s, u"FK_CHECK_LINE"_s, u"ITEM_TYPE"_s,
                u"VAT_PERCENT"_s, u"FK_DEPARTMENT_VAT"_s, u"AMOUNT"_s, u"MULDIV"_s, u"FK_UNIT"_s,
                u"FK_PAYMENT_TYPE"_s, u"UNIT_PRICE"_s, u"ORG_UNIT_PRICE"_s, u"FK_STOCK_CARD"_s,
                u"STOCK_CODE"_s, u"DESCRIPTION"_s, u"BARCODE"_s, u"CREATE_DATE"_s,
                u"MODIFY_DATE"_s, u"FK_USER_CREATE"_s, u"FK_USER_MODIFY"_s, u"FK_STORE_LU"_s,
                u"FK_STORE_LS"_s, u"UPDATESEQ"_s, u"CURRENCY_UNIT_PRICE"_s,
                u"DISCOUNT_TOTAL"_s},
               rows);
    // The recorded ids drive afterCommit's messages, undo, and the last part of the prepared name.
    m_written.push_back(id);

    // With the counter the waiter needs the store's table number: the check is printed with
    // it on the hall's receipt printer, once the closing stands.
    if (tn.counted) {
        // The printout is read now, inside the closing, and is held until printAfterCommit.
        const HallSettings hall = HallSettings::read(site, check.hall);
        m_printout = readCheckDocument(site, m_t.session, m_t.clock, hall,
                                       QString::number(*tn.number));
        m_printerPort = hall.which_port;
    }
}

void StoreDatabaseHandOver::beforeCommit(Db& site)
{
    if (!m_tx)
        return;
    // Moving the transaction out makes a second call do nothing. The transaction object ends with
    // this scope, once it is prepared or committed.
    std::unique_ptr<Transaction> tx = std::move(m_tx);
    if (m_twoPhase) {
        // The site's own current txid goes into the name, so settleInDoubt can later ask the site
        // whether this closing committed. Example: txid 98765 and last check 1042 give prefix +
        // "98765:1042".
        const QString txid = site.scalar(u"SELECT CAST(txid_current() AS VARCHAR)"_s).toString();
        m_gid = m_sitePrefix + txid + u":"_s
                + QString::number(m_written.empty() ? 0 : m_written.back(), 'f', 0);
        tx->prepare(m_gid);
    } else {
        // Without two-phase the store commits before the site. A site failure is then repaired by
        // undo in afterCommit.
        tx->commit();
    }
}

// Finishes the store side according to the outcome and returns messages for the user. Under
// two-phase: committed commits the prepared transaction, failed rolls it back, and unknown leaves
// it for a later settleInDoubt. Otherwise: failed deletes the written rows, and unknown asks for a
// manual check.
QStringList StoreDatabaseHandOver::afterCommit(Outcome outcome)
{
    QStringList told;
    if (m_written.empty())
        return told;
    const QString checks = [&] {
        QStringList n;
        for (double id : m_written)
            n << QString::number(id, 'f', 0);
        return n.join(u", "_s);
    }();
    if (m_twoPhase && !m_gid.isEmpty()) {
        // Clearing the name means a later settleInDoubt no longer skips it.
        const QString gid = std::exchange(m_gid, QString());
        if (outcome != Outcome::Unknown) {
            try {
                m_store->execScript((outcome == Outcome::Committed ? u"COMMIT PREPARED '%1'"_s
                                                                   : u"ROLLBACK PREPARED '%1'"_s)
                                        .arg(gid));
            } catch (const DbError&) {
                // Left prepared; the next hand-over settles it from the closing's fate.
                if (outcome == Outcome::Committed)
                    told << u"Mağaza sistemi (GENIUS) bağlantısı koptu; adisyon %1 mağaza "
                            "sistemine bağlantı gelince aktarılacak."_s
                                .arg(checks);
            }
        }
    } else if (outcome == Outcome::Failed) {
        try {
            undo();
        } catch (const DbError& e) {
            told << u"Hesap kapatılamadı; mağaza sistemine (GENIUS) aktarılan adisyon %1 geri "
                    "alınamadı: %2. Mağaza sisteminde siliniz."_s
                        .arg(checks, e.text());
        }
    } else if (outcome == Outcome::Unknown) {
        told << u"Adisyon %1 mağaza sistemine (GENIUS) aktarıldı; hesabın kapanıp kapanmadığı "
                "bağlantı gelince bildirilecek. Kapanmadıysa mağaza sistemindeki adisyonu "
                "siliniz."_s
                    .arg(checks);
    }
    m_written.clear();
    // The printout is kept only for a closing that stands.
    if (outcome != Outcome::Committed)
        m_printout.reset();
    return told;
}

// The store's rows of a closing that did not stand are removed again.
void StoreDatabaseHandOver::undo()
{
    // The deletions of all written checks happen together or not at all.
    Transaction tx(*m_store);
    for (double id : m_written) {
        m_store->exec(u"DELETE FROM CHECK_LINE WHERE FK_CHECK_HEADER = :id"_s, {{u"id"_s, id}});
        m_store->exec(u"DELETE FROM CHECK_HEADER WHERE ID = :id"_s, {{u"id"_s, id}});
    }
    tx.commit();
}

// Drops the store transaction object, the written ids and the printout, with nothing sent to the
// store. The destructor does this too.
void StoreDatabaseHandOver::abandon()
{
    m_tx.reset();
    m_written.clear();
    m_printout.reset();
}

// Prints the held document at most once: it is moved out first, so a second call finds nothing. A
// layout that yields no print is silently skipped. A printer error becomes a message, and the
// closing stands.
QStringList StoreDatabaseHandOver::printAfterCommit()
{
    QStringList failures;
    if (!m_printout)
        return failures;
    const CheckDocument doc = std::move(*m_printout);
    m_printout.reset();
    const std::optional<CheckPrint> print = checkLayout(1, doc);
    if (!print)
        return failures;
    try {
        m_t.printer.print(print->job, print->workFile, m_printerPort);
    } catch (const PrintError& e) {
        failures << u"GENIUS masa fişi %1 yazıcısına yazılamadı: %2. Hesap kapatıldı."_s.arg(
            m_printerPort, e.reason());
    }
    return failures;
}

} // namespace ostrima
