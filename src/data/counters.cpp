#include "data/counters.h"

#include <QLocale>

#include "data/db.h"

namespace ostrima::counters {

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

qint64 nextSilmeNo(Db& db)
{
    Transaction tx(db);
    // One statement reads and raises the counter under the row's write lock.
    QVariant v = db.scalar(QStringLiteral(
        "UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO"));
    if (v.isNull()) {
        // The one row is missing (emptied by hand): recreate it under a lock.
        serialise(db, WriterLock::SetupRow);
        v = db.scalar(QStringLiteral(
            "UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO"));
        if (v.isNull()) {
            db.exec(QStringLiteral("INSERT INTO Q_SETUP (SILME_NO, yuvarla) VALUES (1, '0')"));
            v = 1;
        }
    }
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

qint64 reserveCheckNumber(Db& db)
{
    Transaction tx(db);
    serialise(db, WriterLock::CheckNumber);
    const QVariant v = db.scalar(QStringLiteral(
        "INSERT INTO Q_adisyon (adisyon) SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon "
        "RETURNING adisyon"));
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

} // namespace ostrima::counters
