#include "data/db.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QThread>

#include <libpq-fe.h>

#include "data/db_internal.h"
#include "data/pg_rows.h"
#include "data/sql_names.h"
#include "data/turkish_collation.h"

namespace ostrima {

namespace dbwire {

// SQLite keeps dates as ISO text; a fixed shape keeps them comparable as text.
QVariant forBackend(const QVariant& v, Backend backend)
{
    // A text value is text, even a null QString; NULL is written only for an invalid QVariant.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    if (backend != Backend::SQLite || v.isNull())
        return v;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

const QString kNoConnection =
    QStringLiteral("Veritabanı bağlantısı yok: sunucuya ulaşılamıyor. Bağlantı geri gelince "
                   "yeniden deneyiniz.");

const QString kRolledBack =
    QStringLiteral("Veritabanı bağlantısı koptu; işlem geri alındı, hiçbir şey kaydedilmedi. "
                   "Yeniden deneyiniz.");

const QString kCommitSaved =
    QStringLiteral("Veritabanı bağlantısı işlem kaydedilirken koptu; bağlantı yeniden kuruldu ve "
                   "işlem kaydedildi.");

const QString kCommitNotSaved =
    QStringLiteral("Veritabanı bağlantısı işlem kaydedilirken koptu; işlem kaydedilmedi. "
                   "Yeniden deneyiniz.");

const QString kCommitUnknown =
    QStringLiteral("Veritabanı bağlantısı işlem kaydedilirken koptu ve sunucuya ulaşılamıyor; "
                   "işlemin kaydedilip kaydedilmediği bağlantı gelince bildirilecek. O zamana "
                   "kadar işlemi yeniden girmeyiniz.");

const QString kEarlierSaved =
    QStringLiteral("Bağlantı gelmeden önce kaydedilirken kopan işlem kaydedildi; yeniden "
                   "girmeyiniz.");

const QString kEarlierNotSaved =
    QStringLiteral("Bağlantı gelmeden önce kaydedilirken kopan işlem kaydedilmedi; yeniden "
                   "giriniz.");

const QString kWriteUnknown =
    QStringLiteral("Veritabanı bağlantısı koptu ve yeniden kuruldu; son kayıt sunucuya "
                   "ulaşmış olabilir. Sonucu denetleyip gerekirse yeniden deneyiniz.");

bool isRead(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH"));
}

} // namespace dbwire

using namespace dbwire;

namespace {

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("ostrima_db_%1").arg(++counter);
}

QString placeholder(const QString& name)
{
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

// The PostgreSQL driver warns on standard error for every prepared statement it cannot free
// on a link the server already ended; the terminal has told the user about that link, so
// those lines are left out. Everything else goes to the handler that was in place.
QtMessageHandler previousHandler = nullptr;

void messageFilter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
        return;
    previousHandler(type, context, message);
}

void filterDriverNoise()
{
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = qInstallMessageHandler(messageFilter); });
}

} // namespace

// --- Query ---------------------------------------------------------------------------------

Query::Query(std::shared_ptr<QSqlQuery> query, Backend backend)
    : m_query(std::move(query)), m_backend(backend)
{
}

Query::Query(std::shared_ptr<PgRows> rows, Backend backend)
    : m_rows(std::move(rows)), m_backend(backend)
{
}

Query::~Query()
{
    if (m_query)
        m_query->finish();
}

bool Query::next() { return m_rows ? m_rows->next() : m_query->next(); }

int Query::columnIndex(const QString& column) const
{
    if (m_rows) {
        const int i = m_rows->columnIndex(column);
        if (i < 0)
            throw DbError(QStringLiteral("Invalid column name '%1'.").arg(column),
                          m_rows->statement());
        return i;
    }
    if (!m_columns)
        m_columns = m_query->record();
    const int i = m_columns->indexOf(column);
    if (i < 0)
        throw DbError(QStringLiteral("Invalid column name '%1'.").arg(column),
                      m_query->lastQuery());
    return i;
}

QVariant Query::value(const QString& column) const { return value(columnIndex(column)); }

QVariant Query::value(int index) const
{
    return m_rows ? m_rows->value(index) : m_query->value(index);
}
QString Query::text(const QString& column) const { return value(column).toString(); }
double Query::number(const QString& column) const { return value(column).toDouble(); }
int Query::whole(const QString& column) const { return value(column).toInt(); }

bool bitValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t");
    }
    return v.toBool();
}

bool Query::flag(const QString& column) const { return bitValue(value(column)); }

QDate Query::date(const QString& column) const { return dateTime(column).date(); }

QDateTime Query::dateTime(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QSqlRecord Query::record() const { return m_rows ? m_rows->record() : m_query->record(); }
int Query::rowsAffected() const
{
    return m_rows ? m_rows->rowsAffected() : m_query->numRowsAffected();
}

// --- Db ------------------------------------------------------------------------------------

Db::Db(const ConnectionSettings& settings, const SqlNames* names, QString connectionName,
       QStringList sessionSetup)
    : m_settings(settings),
      m_names(names),
      m_connectionName(std::move(connectionName)),
      m_dialect(Dialect::create(settings.backend)),
      m_sessionSetup(std::move(sessionSetup))
{
}

std::unique_ptr<Db> Db::open(const ConnectionSettings& settings, const SqlNames* names)
{
    if (settings.backend == Backend::PostgreSQL)
        filterDriverNoise();
    std::unique_ptr<Db> db(new Db(settings, names, nextConnectionName(),
                                  Dialect::create(settings.backend)->sessionPreparation()));
    db->connect();
    return db;
}

Db& Db::counterConnection()
{
    if (!m_counterDb) {
        m_counterDb.reset(new Db(m_settings, m_names, m_connectionName + QStringLiteral("_counters"),
                                 m_dialect->counterConnectionPreparation()));
        m_counterDb->connect();
    }
    return *m_counterDb;
}

QString Db::takeNotice() { return std::exchange(m_notice, QString()); }

const std::any* Db::operationValue(const QString& key) const
{
    const auto it = m_operationValues.constFind(key);
    return it == m_operationValues.constEnd() ? nullptr : &it->value;
}

void Db::keepForOperation(const QString& key, const QString& table, std::any value)
{
    if (m_operationDepth > 0)
        m_operationValues.insert(key, Kept{table.toLower(), std::move(value)});
}

// A statement that may change a kept value's table drops what was kept from it.
void Db::forgetOperationValues(const QString& translated)
{
    if (m_operationValues.isEmpty() ||
        translated.trimmed().left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
        return;
    for (auto it = m_operationValues.begin(); it != m_operationValues.end();) {
        if (translated.contains(it->table, Qt::CaseInsensitive))
            it = m_operationValues.erase(it);
        else
            ++it;
    }
}

void Db::connect()
{
    {
        QSqlDatabase c = QSqlDatabase::contains(m_connectionName)
                             ? QSqlDatabase::database(m_connectionName, false)
                             : QSqlDatabase::addDatabase(m_settings.backend == Backend::SQLite
                                                             ? QStringLiteral("QSQLITE")
                                                             : QStringLiteral("QPSQL"),
                                                         m_connectionName);
        if (m_settings.backend == Backend::SQLite) {
            c.setDatabaseName(m_settings.sqliteFile);
            c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        } else {
            c.setHostName(m_settings.host);
            c.setPort(m_settings.port);
            c.setDatabaseName(m_settings.database);
            c.setUserName(m_settings.user);
            if (!m_settings.password.isEmpty())
                c.setPassword(m_settings.password);
            c.setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
        if (!c.isValid())
            throw DbError(QStringLiteral("Database driver is not available: ") +
                          errorText(c.lastError()));
        if (!c.open())
            throw DbError(errorText(c.lastError()));
    }
    if (m_settings.backend == Backend::SQLite) {
        const QVariant h = handle().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 ||
            !registerSqliteKeyCollation(*static_cast<sqlite3* const*>(h.constData())))
            throw DbError(QStringLiteral("Cannot register the text key collation."));
        // Several terminals on one machine may share the file: readers never wait for a
        // writer, and a committed order is on disk before the operation returns.
        execScript(QStringLiteral("PRAGMA journal_mode=WAL"));
        execScript(QStringLiteral("PRAGMA synchronous=FULL"));
        // The planner's statistics come from a sample of each index, so gathering them
        // (ANALYZE, PRAGMA optimize) takes a moment however large the journals grow.
        execScript(QStringLiteral("PRAGMA analysis_limit=1000"));
    }
    for (const QString& statement : m_sessionSetup)
        execScript(statement);
    m_backendPid = 0;
    m_serverStatements.clear(); // a new session knows none of them
    if (m_settings.backend == Backend::PostgreSQL) {
        const QVariant h = handle().driver()->handle();
        if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 ||
                            qstrcmp(h.typeName(), "pg_conn*") == 0))
            m_backendPid = PQbackendPID(*static_cast<PGconn* const*>(h.constData()));
    }
    // An operation whose COMMIT went with the link is looked up as soon as there is one.
    if (m_pendingKey.isValid()) {
        try {
            const QString outcome = outcomeOf(m_pendingKey);
            if (outcome != QLatin1String("in progress")) {
                m_notice =
                    outcome == QLatin1String("committed") ? kEarlierSaved : kEarlierNotSaved;
                m_pendingKey = QVariant();
            }
        } catch (const DbError&) {
            // Looked up again by the next connection.
        }
    }
}


bool Db::connectionLost() const
{
    if (m_settings.backend != Backend::PostgreSQL)
        return false;
    if (!handle().isOpen())
        return true;
    // The server ends a session with its reason (shutdown, administrator, crash) before
    // libpq notices the socket is closed; class 08 is a failed link.
    if (m_lastErrorCode.startsWith(QLatin1String("57P0")) ||
        m_lastErrorCode.startsWith(QLatin1String("08")))
        return true;
    if (!handle().driver()->handle().isValid())
        return false;
    PGconn* conn = pgConnection(handle());
    return conn == nullptr || PQstatus(conn) == CONNECTION_BAD;
}

bool Db::reconnect()
{
    m_prepared.clear();
    m_held.clear();
    m_beginPending = false;
    m_readAhead.clear();
    m_lastErrorCode.clear();
    handle().close();
    try {
        connect();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void Db::noteError(const QSqlError& e) { m_lastErrorCode = e.nativeErrorCode(); }

// A statement needs an open connection: one that broke earlier and could not be made again
// is tried once more; inside an operation, or with the server still away, the user is told.
void Db::ensureOpen()
{
    if (handle().isOpen())
        return;
    if (m_depth > 0) {
        m_rollbackOnly = true;
        throw DbError(kNoConnection);
    }
    if (!reconnect())
        throw DbError(kNoConnection);
}

Db::~Db()
{
    m_prepared.clear();
    {
        QSqlDatabase c = QSqlDatabase::database(m_connectionName, false);
        if (c.isOpen()) {
            if (m_depth > 0)
                c.exec(QStringLiteral("ROLLBACK"));
            // SQLite keeps no statistics of its own: without them a report over a date range
            // may walk another index in full. This gathers them for the tables this
            // connection searched, where they are missing or out of date.
            else if (m_settings.backend == Backend::SQLite)
                c.exec(QStringLiteral("PRAGMA optimize"));
            c.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(m_connectionName, false); }

QString Db::translate(const QString& sql) const
{
    if (!m_names)
        return sql;
    auto it = m_translated.constFind(sql);
    if (it != m_translated.constEnd())
        return *it;
    const QString t = m_names->translate(sql, backend() == Backend::PostgreSQL);
    m_translated.insert(sql, t);
    return t;
}

// The cached prepared statement, or null with `error` set when it cannot be prepared.
std::shared_ptr<QSqlQuery> Db::prepared(const QString& translated, QString& error)
{
    auto it = m_prepared.find(translated);
    if (it != m_prepared.end() && it->use_count() == 1) {
        (*it)->finish();
        return *it;
    }
    auto q = std::make_shared<QSqlQuery>(handle());
    q->setForwardOnly(true);
    if (!q->prepare(translated)) {
        noteError(q->lastError());
        error = errorText(q->lastError());
        if (error.isEmpty() || !handle().isOpen())
            error = kNoConnection;
        return nullptr;
    }
    if (it == m_prepared.end())
        m_prepared.insert(translated, q);
    return q;
}

// PostgreSQL's driver writes text values into the statement, where a NUL ends it: such a
// value is refused in words, alike on both backends, instead of the server's syntax error.
void Db::refuseNul(const Params& params)
{
    for (const auto& [name, value] : params) {
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
            if (m_depth > 0)
                m_rollbackOnly = true;
            throw UserError(QStringLiteral("Metinde NUL (0) karakteri var; veritabanına "
                                           "gönderilmedi, hiçbir şey değişmedi."));
        }
    }
}

std::shared_ptr<QSqlQuery> Db::run(const QString& translated, const Params& params,
                                   QString& error)
{
    refuseNul(params);
    auto q = prepared(translated, error);
    if (!q)
        return nullptr;
    for (const auto& [name, value] : params)
        q->bindValue(placeholder(name), forBackend(value, backend()));
    ++m_statements;
    ++m_requests;
    if (q->exec())
        return q;
    noteError(q->lastError());
    error = errorText(q->lastError());
    q->finish();
    return nullptr;
}

Query Db::exec(const QString& sql, const Params& params)
{
    const QString translated = translate(sql);
    forgetOperationValues(translated);
    ensureOpen();
    if (backend() == Backend::PostgreSQL)
        return execPg(translated, params, false);
    QString error;
    if (auto q = run(translated, params, error))
        return Query(std::move(q), backend());
    if (m_depth > 0) {
        m_rollbackOnly = true;
        // The server drops an unfinished transaction with its connection.
        throw DbError(connectionLost() ? kRolledBack : error, translated);
    }
    // A server restart or a dropped network link breaks the connection: the terminal
    // connects again. Only a read is repeated; a write may have reached the server before
    // the link broke, and is reported instead.
    if (connectionLost()) {
        if (!reconnect())
            throw DbError(kNoConnection, translated);
        if (!isRead(translated))
            throw DbError(kWriteUnknown, translated);
        if (auto q = run(translated, params, error))
            return Query(std::move(q), backend());
    }
    throw DbError(error, translated);
}

QVariant Db::scalar(const QString& sql, const Params& params)
{
    Query q = exec(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

QVariant Db::scalarRepeatable(const QString& sql, const Params& params)
{
    const QString translated = translate(sql);
    forgetOperationValues(translated);
    ensureOpen();
    if (backend() == Backend::PostgreSQL) {
        Query q = execPg(translated, params, true);
        return q.next() ? q.value(0) : QVariant();
    }
    QString error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto q = run(translated, params, error)) {
            Query result(std::move(q), backend());
            return result.next() ? result.value(0) : QVariant();
        }
        if (m_depth > 0) {
            m_rollbackOnly = true;
            throw DbError(connectionLost() ? kRolledBack : error, translated);
        }
        if (!connectionLost())
            break;
        if (!reconnect())
            throw DbError(kNoConnection, translated);
    }
    throw DbError(error, translated);
}

qint64 Db::insert(const QString& sql, const Params& params, const QString& keyColumn)
{
    Query q = exec(sql + QStringLiteral(" RETURNING ") + keyColumn, params);
    if (!q.next())
        throw DbError(QStringLiteral("The database returned no key for the new row."), sql);
    return q.value(0).toLongLong();
}

void Db::execScript(const QString& sql)
{
    m_operationValues.clear();
    m_readAhead.clear();
    if (m_beginPending || !m_held.empty())
        sendHeld(false);
    if (!handle().isOpen()) {
        if (m_depth > 0)
            m_rollbackOnly = true;
        throw DbError(kNoConnection, sql);
    }
    QSqlQuery q(handle());
    ++m_statements;
    ++m_requests;
    if (!q.exec(sql)) {
        if (m_depth > 0)
            m_rollbackOnly = true;
        noteError(q.lastError());
        throw DbError(errorText(q.lastError()), sql);
    }
}

void Db::finishAll()
{
    for (auto& q : m_prepared)
        q->finish();
}

// Opens the outermost transaction. Where a link can break, the BEGIN and the transaction's
// key go to the server with its first request (see pgRequest).
void Db::begin()
{
    if (m_dialect->transactionKey().isEmpty()) {
        control(m_dialect->beginTransaction());
        return;
    }
    m_txKey = QVariant();
    m_beginPending = true;
    m_raise.reset();
    m_raised = QVariant();
    // Nothing read before the transaction answers a read inside it.
    m_readAhead.clear();
    m_prefetch.clear();
}

void Db::control(const QString& statement)
{
    m_readAhead.clear();
    if (statement.startsWith(QLatin1String("ROLLBACK"))) {
        m_held.clear();
        if (std::exchange(m_beginPending, false))
            return; // nothing of the transaction reached the server
    } else if (m_beginPending || !m_held.empty()) {
        sendHeld(false);
    }
    finishAll();
    if (!handle().isOpen())
        throw DbError(kNoConnection, statement);
    QSqlQuery q(handle());
    ++m_requests;
    if (!q.exec(statement)) {
        noteError(q.lastError());
        throw DbError(errorText(q.lastError()), statement);
    }
}

// The outermost COMMIT. Where a link can break, the transaction's key came with its BEGIN; when
// the COMMIT goes with the link, its outcome is looked up on a new connection instead of guessed.
void Db::commit()
{
    if (m_beginPending && m_held.empty()) {
        m_beginPending = false; // nothing of the transaction reached the server
        return;
    }
    QVariant key;
    try {
        flushBegin(); // what waited for the COMMIT; nothing of it is stored should it fail
        key = std::exchange(m_txKey, QVariant());
        if (m_commitHook)
            m_commitHook(*this, false);
        if (backend() == Backend::PostgreSQL)
            sendHeld(true); // the held writes and the COMMIT in one request
        else
            control(QStringLiteral("COMMIT"));
        if (m_commitHook && m_commitHook(*this, true)) {
            m_lastErrorCode = QStringLiteral("08006"); // what libpq reports for a lost link
            throw DbError(QStringLiteral("server closed the connection unexpectedly"));
        }
    } catch (const DbError&) {
        if (!connectionLost()) {
            // A COMMIT that failed may leave the transaction open (SQLite): it is ended, so
            // the connection's next operation does not run inside it.
            try {
                control(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
            throw;
        }
        if (key.isNull()) // no key: a backend whose COMMIT cannot be lost with a link
            throw DbError(kRolledBack);
        settleBrokenCommit(key);
    }
}

// Returns when the operation whose COMMIT went with the link was stored (and says so), throws
// "kaydedilmedi" when it was not, and when the server cannot be reached keeps the key to be
// looked up by the next connection.
void Db::settleBrokenCommit(const QVariant& key)
{
    const int oldPid = m_backendPid;
    bool endedOld = false;
    for (int waitMs : {0, 250, 750, 1500, 2500}) {
        if (waitMs > 0)
            QThread::msleep(waitMs);
        if (!reconnect())
            continue;
        QString outcome;
        try {
            outcome = outcomeOf(key);
            // The old session may not have noticed yet that its client left; ended, its
            // transaction is settled one way or the other.
            if (outcome == QLatin1String("in progress") && oldPid > 0 && !endedOld) {
                exec(QStringLiteral("SELECT pg_terminate_backend(:pid, 5000)"),
                     {{QStringLiteral("pid"), oldPid}});
                endedOld = true;
                outcome = outcomeOf(key);
            }
        } catch (const DbError&) {
            continue;
        }
        if (outcome == QLatin1String("committed")) {
            m_notice = kCommitSaved;
            return;
        }
        if (outcome != QLatin1String("in progress"))
            throw DbError(kCommitNotSaved);
    }
    m_pendingKey = key;
    throw DbError(kCommitUnknown);
}

// --- Transaction ---------------------------------------------------------------------------

Transaction::Transaction(Db& db) : m_db(db)
{
    if (m_db.m_depth == 0) {
        m_db.ensureOpen();
        try {
            m_db.begin();
        } catch (const DbError&) {
            // Nothing of the operation has run yet: a broken connection is made again.
            if (!m_db.connectionLost())
                throw;
            if (!m_db.reconnect())
                throw DbError(kNoConnection);
            m_db.begin();
        }
        m_db.m_rollbackOnly = false;
    }
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_depth;
    if (m_db.m_depth > 0) {
        m_db.m_rollbackOnly = true;
        return;
    }
    try {
        m_db.control(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // The connection is gone; the server has dropped the transaction with it.
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_depth;
    if (m_db.m_depth > 0)
        return;
    if (m_db.m_rollbackOnly) {
        m_db.control(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("The operation failed and was rolled back."));
    }
    m_db.commit();
}

void Transaction::prepare(const QString& gid)
{
    static const QRegularExpression kGid(QStringLiteral("^[A-Za-z0-9:._-]{1,200}$"));
    if (m_db.backend() != Backend::PostgreSQL || !kGid.match(gid).hasMatch())
        throw DbError(QStringLiteral("Two-phase commit is not possible here: ") + gid);
    if (m_done)
        return;
    m_done = true;
    --m_db.m_depth;
    if (m_db.m_depth > 0)
        throw DbError(QStringLiteral("A nested transaction cannot be prepared."));
    if (m_db.m_rollbackOnly) {
        m_db.control(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("The operation failed and was rolled back."));
    }
    // A utility statement takes no parameters; the name was checked above.
    try {
        m_db.control(QStringLiteral("PREPARE TRANSACTION '%1'").arg(gid));
    } catch (const DbError&) {
        try {
            m_db.control(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
        throw;
    }
}

} // namespace ostrima
