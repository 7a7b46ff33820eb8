#include "data/counters.h"

#include <functional>
#include <memory>

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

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

namespace {

const QString kRaiseSilmeNo = QStringLiteral(
    "UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 RETURNING SILME_NO");
const QString kReserveCheckNumber = QStringLiteral(
    "INSERT INTO Q_adisyon (adisyon) SELECT COALESCE(MAX(adisyon), 0) + 1 FROM Q_adisyon "
    "RETURNING adisyon");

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

// The connection on which a terminal raises its counters where the operation's transaction
// would otherwise hold the counter's row lock (or advisory lock) until it commits, so that
// every terminal's operation waited for the one before. Each counter is raised in a short
// transaction of its own and committed at once: a number once given is never given again,
// also when the operation that took it rolls back (that number is then a gap).
//
// It belongs to the terminal's connection: a child of its driver, it goes with it. While it
// goes, the connection register is locked, so it only closes its link here; the register's
// entry is removed by the next one created.
class CounterConnection : public QObject {
public:
    CounterConnection(Db& db, QObject* driver)
        : QObject(driver), m_name(db.handle().connectionName() + QStringLiteral("_counters"))
    {
        setObjectName(QStringLiteral("ostrima_counters"));
        removeOrphans();
        m_link = QSqlDatabase::cloneDatabase(db.handle(), m_name);
    }
    ~CounterConnection() override
    {
        m_queries.clear();
        m_link.close();
        m_link = QSqlDatabase();
    }

    static CounterConnection& of(Db& db)
    {
        QObject* driver = db.handle().driver();
        QObject* c = driver->findChild<QObject*>(QStringLiteral("ostrima_counters"),
                                                 Qt::FindDirectChildrenOnly);
        return c ? *static_cast<CounterConnection*>(c) : *new CounterConnection(db, driver);
    }

    // Runs `work` in a transaction of its own on this connection and commits it. A broken
    // link (server restart) is opened again and the work repeated once: work that did reach
    // the server before the link broke has only left a gap.
    template <typename Work>
    QVariant inOwnTransaction(Db& db, Work work)
    {
        QString error;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_link.isOpen() && !open(db, error))
                continue;
            if (!control(QStringLiteral("BEGIN"), error))
                continue;
            try {
                const QVariant v = work([&](const QString& sql) { return scalar(db, sql); });
                if (control(QStringLiteral("COMMIT"), error))
                    return v;
            } catch (const DbError& e) {
                error = e.text();
                control(QStringLiteral("ROLLBACK"), error);
            }
        }
        throw DbError(error);
    }

    // One statement that is a transaction of its own.
    QVariant scalarAlone(Db& db, const QString& sql)
    {
        QString error;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_link.isOpen() && !open(db, error))
                continue;
            try {
                return scalar(db, sql);
            } catch (const DbError& e) {
                error = e.text();
                // The link may be the broken one (a server restart): the next attempt opens
                // it again.
                m_queries.clear();
                m_link.close();
            }
        }
        throw DbError(error);
    }

    void serialise(Db& db, WriterLock lock)
    {
        QSqlQuery& q = prepared(db.dialect().counterLock());
        q.bindValue(QStringLiteral(":counter_key"), static_cast<qint64>(lock));
        if (!q.exec())
            fail(q.lastError());
        q.finish();
    }

private:
    static QString errorText(const QSqlError& e)
    {
        QString t = e.databaseText().trimmed();
        return t.isEmpty() ? e.text().trimmed() : t;
    }
    [[noreturn]] void fail(const QSqlError& e)
    {
        const QString text = errorText(e);
        // A link the server dropped is opened again on the next attempt.
        if (!m_link.isOpen() || e.type() == QSqlError::ConnectionError) {
            m_queries.clear();
            m_link.close();
        }
        throw DbError(text);
    }

    bool open(Db& db, QString& error)
    {
        m_queries.clear();
        if (!m_link.open()) {
            error = errorText(m_link.lastError());
            return false;
        }
        for (const QString& s : db.dialect().counterConnectionPreparation()) {
            QSqlQuery q(m_link);
            if (!q.exec(s)) {
                error = errorText(q.lastError());
                m_link.close();
                return false;
            }
        }
        return true;
    }

    bool control(const QString& statement, QString& error)
    {
        QSqlQuery q(m_link);
        if (q.exec(statement))
            return true;
        if (error.isEmpty() || statement != QStringLiteral("ROLLBACK"))
            error = errorText(q.lastError());
        m_queries.clear();
        m_link.close(); // a transaction left in an unknown state is not reused
        return false;
    }

    QSqlQuery& prepared(const QString& translated)
    {
        auto it = m_queries.find(translated);
        if (it == m_queries.end()) {
            auto q = std::make_shared<QSqlQuery>(m_link);
            q->setForwardOnly(true);
            if (!q->prepare(translated))
                fail(q->lastError());
            it = m_queries.insert(translated, q);
        }
        return **it;
    }

    QVariant scalar(Db& db, const QString& sql)
    {
        QSqlQuery& q = prepared(db.translate(sql));
        if (!q.exec())
            fail(q.lastError());
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }

    // Entries of counter connections whose terminal connection has gone.
    static void removeOrphans()
    {
        const QString suffix = QStringLiteral("_counters");
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (name.endsWith(suffix) &&
                !QSqlDatabase::contains(name.left(name.size() - suffix.size())))
                QSqlDatabase::removeDatabase(name);
        }
    }

    QString m_name;
    QSqlDatabase m_link;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
};

} // namespace

qint64 nextSilmeNo(Db& db)
{
    if (db.dialect().countersOnOwnConnection()) {
        CounterConnection& own = CounterConnection::of(db);
        // Raised by one statement, committed at once: the row is locked only for that moment.
        QVariant v = own.scalarAlone(db, kRaiseSilmeNo);
        if (v.isNull())
            v = own.inOwnTransaction(db, [&](const auto& scalar) {
                return raiseSilmeNo(scalar, [&] { own.serialise(db, WriterLock::SetupRow); });
            });
        return static_cast<qint64>(v.toDouble());
    }
    Transaction tx(db);
    const QVariant v = raiseSilmeNo([&](const QString& sql) { return db.scalar(sql); },
                                    [&] { serialise(db, WriterLock::SetupRow); });
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

qint64 reserveCheckNumber(Db& db)
{
    if (db.dialect().countersOnOwnConnection()) {
        CounterConnection& own = CounterConnection::of(db);
        const QVariant v = own.inOwnTransaction(db, [&](const auto& scalar) {
            own.serialise(db, WriterLock::CheckNumber);
            return scalar(kReserveCheckNumber);
        });
        return static_cast<qint64>(v.toDouble());
    }
    Transaction tx(db);
    serialise(db, WriterLock::CheckNumber);
    const QVariant v = db.scalar(kReserveCheckNumber);
    tx.commit();
    return static_cast<qint64>(v.toDouble());
}

} // namespace ostrima::counters
