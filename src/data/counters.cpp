#include "data/counters.h"

#include <functional>

#include <QLocale>

#include "data/db.h"
#include "data/dialect.h"

namespace ostrima::counters {

using namespace Qt::StringLiterals;

namespace {

// A key as the key collation sees it: Turkish upper case, no blanks.
QByteArray normalisedKey(const QString& key)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QString out = turkish.toUpper(key);
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out.toUtf8();
}

// FNV-1a: the same number in every process (qHash is seeded per process).
qint32 stableHash(const QByteArray& bytes)
{
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<qint32>(h);
}

} // namespace

void serialise(Db& db, WriterLock lock)
{
    const QString statement = db.dialect().counterLock();
    if (!statement.isEmpty())
        db.exec(statement, {{QStringLiteral("counter_key"), static_cast<qint64>(lock)}});
}

void serialiseTable(Db& db, WriterLock lock, const QString& hall, const QString& table)
{
    const QString statement = db.dialect().pairLock();
    if (statement.isEmpty()) // the transaction already holds the database's write lock
        return;
    const qint32 kind = static_cast<qint32>(static_cast<qint64>(lock) & 0xffffffff);
    const qint32 key = stableHash(normalisedKey(hall) + '\x1f' + normalisedKey(table));
    db.exec(statement, {{QStringLiteral("k1"), kind}, {QStringLiteral("k2"), key}});
}

namespace {

const QString kRaiseSilmeNo = QStringLiteral(
    "UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO");
const QString kReserveCheckNumber = QStringLiteral(
    "INSERT INTO Q_adisyon (adisyon) SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon "
    "RETURNING adisyon");
// The server function that reserves a check number (PostgreSQL, see writeCounterFunctions).
const QString kCheckNumberFunction = QStringLiteral("ostrima_adisyon_ayir");

// Raises the line group counter; recreates the one row when it is missing (emptied by hand).
// Runs in a transaction that serialises writers: the operation's own, or the counter's own.
QVariant raiseSilmeNo(const std::function<QVariant(const QString&)>& scalar,
                      const std::function<void()>& serialiseSetup)
{
    QVariant v = scalar(kRaiseSilmeNo);
    if (v.isNull()) {
        serialiseSetup();
        v = scalar(kRaiseSilmeNo);
        if (v.isNull()) {
            scalar(QStringLiteral("INSERT INTO Q_SETUP (SILME_NO, yuvarla) VALUES (1, '0') "
                                  "RETURNING SILME_NO"));
            v = 1;
        }
    }
    return v;
}

// Runs `work` on the terminal's counter connection in a transaction of its own and commits it
// at once, so the counter's row (or lock) is held only for that moment and every terminal's
// operation does not wait for the one before. A number once given is never given again, also
// when the operation that took it rolls back (that number is then a gap). A link that broke
// (a server restart) is made again and the work repeated once: work that reached the server
// before the link broke has only left a gap.
template <typename Work>
QVariant inOwnTransaction(Db& counterDb, Work work)
{
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction tx(counterDb);
            const QVariant v = work();
            tx.commit();
            return v;
        } catch (const DbError&) {
            if (attempt > 0)
                throw;
        }
    }
}

} // namespace

void raiseSilmeNoOnTheWay(Db& db)
{
    if (db.dialect().countersOnOwnConnection())
        db.raiseOnTheWay(kRaiseSilmeNo);
}

void giveBackSilmeNo(Db& db)
{
    const std::optional<QVariant> n = db.raisedOnTheWay(kRaiseSilmeNo);
    // Inside an operation still open the row would stay locked until it ends: a gap instead.
    if (!n || db.inTransaction())
        return;
    try {
        db.exec(QStringLiteral("UPDATE Q_SETUP SET SILME_NO = SILME_NO - 1 WHERE SILME_NO = :n"),
                {{QStringLiteral("n"), n->toDouble()}});
    } catch (const DbError&) {
        // The link went: the number stays a gap, which is all a number not given back is.
    }
}

qint64 nextSilmeNo(Db& db)
{
    if (db.dialect().countersOnOwnConnection()) {
        if (const std::optional<QVariant> v = db.raisedOnTheWay(kRaiseSilmeNo))
            return static_cast<qint64>(v->toDouble());
        Db& own = db.counterConnection();
        // Raised by one statement, committed at once: the row is locked only for that moment.
        QVariant v = own.scalarRepeatable(kRaiseSilmeNo);
        if (v.isNull())
            v = inOwnTransaction(own, [&] {
                return raiseSilmeNo([&](const QString& sql) { return own.scalar(sql); },
                                    [&] { serialise(own, WriterLock::SetupRow); });
            });
        return static_cast<qint64>(v.toDouble());
    }
    Transaction tx(db);
    const QVariant v = raiseSilmeNo([&](const QString& sql) { return db.scalar(sql); },
                                    [&] { serialise(db, WriterLock::SetupRow); });
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

namespace {

const QString kRaiseProductNumber = QStringLiteral(
    "UPDATE Q_SETUP SET URUNNO = COALESCE(URUNNO, 0) + 1 RETURNING URUNNO");

QVariant raiseProductNumber(Db& db)
{
    QVariant v = db.scalar(kRaiseProductNumber);
    if (v.isNull()) { // the one row was emptied by hand
        serialise(db, WriterLock::SetupRow);
        v = db.scalar(kRaiseProductNumber);
        if (v.isNull()) {
            db.exec(QStringLiteral("INSERT INTO Q_SETUP (SILME_NO, yuvarla, URUNNO) "
                                   "VALUES (0, '0', 1)"));
            v = 1;
        }
    }
    return v;
}

} // namespace

qint64 nextProductNumber(Db& db)
{
    if (db.dialect().countersOnOwnConnection()) {
        Db& own = db.counterConnection();
        const QVariant v = inOwnTransaction(own, [&] { return raiseProductNumber(own); });
        return static_cast<qint64>(v.toDouble());
    }
    Transaction tx(db);
    const QVariant v = raiseProductNumber(db);
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

qint64 reserveCheckNumber(Db& db)
{
    if (db.dialect().countersOnOwnConnection()) {
        // One statement, committed at once: the lock is taken and let go inside the server.
        // A repeat after a broken link can only leave a gap.
        const QVariant v = db.counterConnection().scalarRepeatable(
            u"SELECT "_s + kCheckNumberFunction + u"(:k)"_s,
            {{u"k"_s, static_cast<qint64>(WriterLock::CheckNumber)}});
        return static_cast<qint64>(v.toDouble());
    }
    Transaction tx(db);
    serialise(db, WriterLock::CheckNumber);
    const QVariant v = db.scalar(kReserveCheckNumber);
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

void writeCounterFunctions(Db& db)
{
    if (!db.dialect().countersOnOwnConnection())
        return;
    const Dialect& d = db.dialect();
    const QString table = d.quote(u"Q_adisyon"_s);
    const QString column = d.quote(u"adisyon"_s);
    // Each statement of a volatile function reads with a snapshot of its own, so the largest
    // number is read after the lock is held and sees every number reserved before.
    db.execScript(u"CREATE OR REPLACE FUNCTION "_s + kCheckNumberFunction +
                  u"(kilit bigint) RETURNS double precision LANGUAGE plpgsql VOLATILE AS $body$ "
                  u"DECLARE n double precision; BEGIN PERFORM pg_advisory_xact_lock(kilit); "
                  u"INSERT INTO "_s + table + u" ("_s + column + u") SELECT COALESCE(MAX("_s +
                  column + u"), 0) + 1 FROM "_s + table + u" RETURNING "_s + column +
                  u" INTO n; RETURN n; END $body$"_s);
}

} // namespace ostrima::counters
