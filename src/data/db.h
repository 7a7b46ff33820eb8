#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/errors.h"
#include "data/dialect.h"

class QSqlQuery;

namespace ostrima {

class PgRows;
class SqlNames;

struct ConnectionSettings {
    Backend backend = Backend::SQLite;
    QString sqliteFile;       // SQLite: the database file, created on first use
    QString host;             // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;         // empty: libpq's own sources (PGPASSWORD, ~/.pgpass)
};

// Named values for a statement's :parameters (with or without the leading colon).
using Params = std::vector<std::pair<QString, QVariant>>;

// A bit column's value as either backend hands it back (bool, number or text).
bool bitValue(const QVariant& v);

// One executed statement; rows are read by column name.
class Query {
public:
    Query(std::shared_ptr<QSqlQuery> query, Backend backend);
    // Rows that came through libpq itself (PostgreSQL).
    Query(std::shared_ptr<PgRows> rows, Backend backend);
    Query(Query&&) noexcept = default;
    Query& operator=(Query&&) noexcept = default;
    ~Query();

    bool next();
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    QString text(const QString& column) const;
    double number(const QString& column) const;
    int whole(const QString& column) const;
    bool flag(const QString& column) const;
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    QSqlRecord record() const;
    int rowsAffected() const;

private:
    int columnIndex(const QString& column) const;

    std::shared_ptr<QSqlQuery> m_query;
    std::shared_ptr<PgRows> m_rows;
    Backend m_backend;
    // The result's column names, read once: the driver's record() copies every value of the
    // row each time it is asked.
    mutable std::optional<QSqlRecord> m_columns;
};

// The connection to one database. Every value reaches the database as a bound parameter;
// statement text is fixed in the program and translated once per dialect.
class Db {
public:
    // Throws DbError with the database's reason when the connection fails.
    static std::unique_ptr<Db> open(const ConnectionSettings& settings, const SqlNames* names);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    Query exec(const QString& sql, const Params& params = {});
    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // A write whose result nobody reads (no rows, no count). Inside a transaction on a server
    // it is held and sent with the transaction's next statement or its COMMIT, all in one
    // request; a failure surfaces there and rolls the whole operation back as ever.
    // Elsewhere it runs at once.
    void write(const QString& sql, const Params& params = {});
    // Reads sent ahead (PostgreSQL), each answered to the first exec() of the same statement
    // with the same values: what a read at that moment gives, without a round trip of its
    // own. `readWithCommit` goes in the same request as the connection's next COMMIT;
    // `prefetch` in its next request that carries no COMMIT (inside a transaction they run
    // after that request's statement, as the transaction's next reads). Rows read ahead are
    // dropped by any write, any transaction's start and forgetReadsAhead(); see
    // ReadWithCommit and ReadAhead, which keep them to their own span.
    void readWithCommit(const QString& sql, const Params& params);
    // Returns the read's key, for forgetReads().
    QByteArray prefetch(const QString& sql, const Params& params);
    void forgetReadsAhead();
    // Forgets the reads asked ahead under `keys` (sent or not) and only those: the rows another
    // guard asked for (a read that comes with the COMMIT) stay for their own reader.
    void forgetReads(const std::vector<QByteArray>& keys);
    // A counter raised on the way (PostgreSQL): `sql`, one statement that raises a number and
    // returns it, goes in front of the request that opens the transaction just begun, in a
    // transaction of its own committed at once, so its row is not held while the operation
    // runs and no round trip is spent on it. raisedOnTheWay() hands the number back once; it
    // is empty when the statement could not go that way (the transaction had reached the
    // server already, another backend) or failed, and the caller then raises the counter as
    // ever.
    void raiseOnTheWay(const QString& sql);
    std::optional<QVariant> raisedOnTheWay(const QString& sql);
    // Runs an INSERT and returns the key the database gave this very row.
    qint64 insert(const QString& sql, const Params& params, const QString& keyColumn);
    // A statement whose repeat does no harm (a counter raised twice only leaves a gap): when
    // the link broke it is run once more on a new connection, also when it writes.
    QVariant scalarRepeatable(const QString& sql, const Params& params = {});
    // Statements without parameters, run as written (schema changes).
    void execScript(const QString& sql);

    // The terminal's second connection to the same database, opened on first use, on which
    // counters are raised in short transactions of their own (PostgreSQL).
    Db& counterConnection();

    // What the user must hear about an operation whose outcome became known only after the
    // link broke while it committed ("kaydedildi" / "kaydedilmedi"); empty when there is
    // nothing to tell. Taken once.
    QString takeNotice();

    // For tests: called before (`executed` false) and after (true) each COMMIT. Returning
    // true after it ran reports the COMMIT as lost with its connection, as when the server's
    // answer never arrived; the hook ends the connection itself.
    using CommitHook = std::function<bool(Db& db, bool executed)>;
    void setCommitHook(CommitHook hook) { m_commitHook = std::move(hook); }

    Backend backend() const { return m_dialect->backend(); }
    const Dialect& dialect() const { return *m_dialect; }
    const ConnectionSettings& settings() const { return m_settings; }
    QSqlDatabase handle() const;
    QString translate(const QString& sql) const;

    // Statements executed since the last reset (transaction control excluded); for benches.
    qint64 statementCount() const { return m_statements; }
    // Requests sent to the server since the last reset, each a round trip: a statement, a
    // transaction's BEGIN or COMMIT, or held writes sent together (with their COMMIT); for
    // benches.
    qint64 requestCount() const { return m_requests; }
    void resetStatementCount() { m_statements = 0; m_requests = 0; }

    bool inTransaction() const { return m_depth > 0; }

    // Reads an operation may keep while it runs (the terminal's and the hall's settings rows,
    // read fresh at the start of each operation): inside an OperationScope a value kept under
    // `key` is answered from memory until the scope closes or the connection writes to
    // `table`. Outside a scope nothing is kept.
    const std::any* operationValue(const QString& key) const;
    void keepForOperation(const QString& key, const QString& table, std::any value);
    // Whether the last operation's COMMIT went with the link and its outcome is not known yet
    // (it is looked up by the next connection).
    bool outcomePending() const { return m_pendingKey.isValid(); }

private:
    friend class Transaction;
    friend class OperationScope;
    void forgetOperationValues(const QString& translated);
    Db(const ConnectionSettings& settings, const SqlNames* names, QString connectionName,
       QStringList sessionSetup);
    void connect();
    void begin();
    void commit();
    void settleBrokenCommit(const QVariant& key);
    QString outcomeOf(const QVariant& key);
    bool connectionLost() const;
    bool reconnect();
    void ensureOpen();
    void noteError(const QSqlError& e);
    std::shared_ptr<QSqlQuery> prepared(const QString& translated, QString& error);
    std::shared_ptr<QSqlQuery> run(const QString& translated, const Params& params,
                                   QString& error);
    void control(const QString& statement);
    void finishAll();
    void sendHeld(bool withCommit);
    void refuseNul(const Params& params);

    // A write held for the next request: the statement with positional parameters and its
    // values as text.
    struct HeldWrite {
        QByteArray sql;
        std::vector<QByteArray> values;
        std::vector<bool> isNull;
        std::vector<unsigned> types;
        QString statement; // as translated, for messages
    };
    struct Positional {
        QByteArray sql;
        QStringList names;
    };
    HeldWrite pgStatement(const QString& translated, const Params& params, bool typed);
    bool pgRequest(const HeldWrite* statement, bool withCommit, std::shared_ptr<PgRows>* rows,
                   QString& error, QString& failed);
    Query execPg(const QString& translated, const Params& params, bool repeatWrite);
    void flushBegin();
    static QByteArray readKey(const HeldWrite& w);

    ConnectionSettings m_settings;
    const SqlNames* m_names;
    QString m_connectionName;
    std::unique_ptr<Dialect> m_dialect;
    mutable QHash<QString, QString> m_translated;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    QHash<QString, Positional> m_positional;
    // Held writes prepared on the connection in use: statement and parameter types -> name.
    QHash<QByteArray, QByteArray> m_serverStatements;
    int m_serverStatementNumber = 0;
    std::vector<HeldWrite> m_held;
    // A transaction's BEGIN waiting to go with its first request (PostgreSQL).
    bool m_beginPending = false;
    // Reads to send after the next COMMIT and with the next request, and the rows read ahead
    // by statement and values (readWithCommit, prefetch).
    std::optional<HeldWrite> m_afterCommit;
    std::vector<HeldWrite> m_prefetch;
    // A counter to raise in front of the next BEGIN, and the number it gave (raiseOnTheWay).
    std::optional<HeldWrite> m_raise;
    QString m_raisedSql;
    QVariant m_raised;
    QHash<QByteArray, std::shared_ptr<PgRows>> m_readAhead;
    qint64 m_statements = 0;
    qint64 m_requests = 0;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    // The SQLSTATE of the last failed statement; the server names a connection it ends.
    QString m_lastErrorCode;
    // Statements run on every new connection (session settings).
    QStringList m_sessionSetup;
    std::unique_ptr<Db> m_counterDb;
    // The server's process of the connection in use, and the key of an operation whose
    // COMMIT was lost with a link that could not be made again yet.
    int m_backendPid = 0;
    QVariant m_pendingKey;
    QVariant m_txKey; // of the transaction open now
    QString m_notice;
    CommitHook m_commitHook;
    // Values kept for the operation under way (see operationValue) and the tables they came
    // from, in lower case.
    int m_operationDepth = 0;
    struct Kept {
        QString table;
        std::any value;
    };
    QHash<QString, Kept> m_operationValues;
};

// While it lives, a read is sent with the connection's next COMMIT and answered from there
// (Db::readWithCommit); it is forgotten when the guard goes.
class ReadWithCommit {
public:
    ReadWithCommit(Db& db, const QString& sql, const Params& params) : m_db(db)
    {
        m_db.readWithCommit(sql, params);
    }
    ~ReadWithCommit() { m_db.forgetReadsAhead(); }
    ReadWithCommit(const ReadWithCommit&) = delete;
    ReadWithCommit& operator=(const ReadWithCommit&) = delete;

private:
    Db& m_db;
};

// While it lives, reads a screen is about to make one after another go to the server in one
// request (Db::prefetch); what it read ahead is forgotten when the guard goes, and nothing
// else: a read another guard sends with a COMMIT made meanwhile stays for its reader.
class ReadAhead {
public:
    explicit ReadAhead(Db& db, const std::vector<std::pair<QString, Params>>& reads) : m_db(db)
    {
        for (const auto& [sql, params] : reads) {
            QByteArray key = m_db.prefetch(sql, params);
            if (!key.isEmpty())
                m_keys.push_back(std::move(key));
        }
    }
    ~ReadAhead() { m_db.forgetReads(m_keys); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    Db& m_db;
    std::vector<QByteArray> m_keys;
};

// One user operation's span for reads it may keep (Db::operationValue); nested scopes join
// the outermost.
class OperationScope {
public:
    explicit OperationScope(Db& db) : m_db(db) { ++m_db.m_operationDepth; }
    ~OperationScope()
    {
        if (--m_db.m_operationDepth == 0)
            m_db.m_operationValues.clear();
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    Db& m_db;
};

// One user operation: everything written inside commits together or not at all. Nested
// transactions join the outermost one; a nested one left without commit dooms the whole.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Two-phase commit (PostgreSQL, `max_prepared_transactions` above 0): the outermost
    // transaction is prepared under `gid` instead of committed; "COMMIT PREPARED" or
    // "ROLLBACK PREPARED" finishes it later, from any connection. `gid` is made by the
    // program (letters, digits, ':', '-', '.', '_'); anything else is refused.
    void prepare(const QString& gid);

private:
    Db& m_db;
    bool m_done = false;
};

} // namespace ostrima
