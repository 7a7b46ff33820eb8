#include "data/db.h"

// PostgreSQL's requests through libpq's pipeline: a transaction's BEGIN, the writes held for
// it, a statement whose rows are read and the COMMIT go to the server together, each request
// one round trip, as the transaction's work allows.

#include <algorithm>
#include <climits>
#include <cmath>

#include <QLocale>
#include <QSqlDriver>

#include <libpq-fe.h>

#include "data/db_internal.h"
#include "data/pg_rows.h"

namespace ostrima {

using namespace dbwire;

namespace dbwire {

PGconn* pgConnection(const QSqlDatabase& handle)
{
    const QVariant h = handle.driver()->handle();
    // The driver names the pointer by libpq's struct tag.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 &&
                         qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

} // namespace dbwire

namespace {

// A statement's :name placeholders as libpq's $1, $2, ... (one number per name), skipping
// quoted text, quoted names and PostgreSQL's :: casts.
QByteArray positionalSql(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            ++i;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n &&
            (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype index = names.indexOf(name);
            if (index < 0) {
                names << name;
                index = names.size() - 1;
            }
            out += QLatin1Char('$') + QString::number(index + 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// A value as text for libpq, typed as the driver types its literals: numbers and truth values
// by their own type, text and dates left for the server to read by the column.
void pgText(const QVariant& value, QByteArray& text, bool& isNull, unsigned& type)
{
    const QVariant v = forBackend(value, Backend::PostgreSQL);
    isNull = !v.isValid() || v.isNull();
    type = 0;
    if (isNull)
        return;
    switch (v.typeId()) {
    case QMetaType::Bool:
        text = v.toBool() ? "t" : "f";
        type = 16; // bool
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qlonglong x = v.toLongLong();
        text = QByteArray::number(x);
        type = (x >= INT32_MIN && x <= INT32_MAX) ? 23 : 20; // int4 / int8
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole amounts as plain digits, never "1e+06".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            text = QByteArray::number(qlonglong(d));
        else
            text = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
        type = 1700; // numeric, as a literal with a point is read
        return;
    }
    case QMetaType::QDate:
        text = v.toDate().toString(Qt::ISODate).toLatin1();
        return;
    case QMetaType::QDateTime:
        // The instant in UTC, as the driver writes it; a column without a zone takes the
        // session's local time.
        text = v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1() + 'Z';
        type = 1184; // timestamptz
        return;
    case QMetaType::QByteArray:
        text = "\\x" + v.toByteArray().toHex();
        type = 17; // bytea
        return;
    default:
        text = v.toString().toUtf8();
        return;
    }
}

} // namespace

// The statement with libpq's positional parameters and its values as text. A held write
// types its numbers and truth values as the driver typed its literals; a statement that is
// run at once leaves whole numbers and truth values to the server, which reads each by where
// it stands (a number compared with a text column), as it read the driver's own statements.
Db::HeldWrite Db::pgStatement(const QString& translated, const Params& params, bool typed)
{
    auto it = m_positional.constFind(translated);
    if (it == m_positional.constEnd()) {
        Positional p;
        p.sql = positionalSql(translated, p.names);
        it = m_positional.insert(translated, p);
    }
    HeldWrite w;
    w.sql = it->sql;
    w.statement = translated;
    const qsizetype n = it->names.size();
    w.values.resize(n);
    w.isNull.resize(n);
    w.types.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString& name = it->names[i];
        auto v = std::find_if(params.begin(), params.end(), [&](const auto& p) {
            return p.first == name ||
                   (p.first.startsWith(QLatin1Char(':')) && QStringView(p.first).mid(1) == name);
        });
        if (v == params.end()) {
            if (m_depth > 0)
                m_rollbackOnly = true;
            throw DbError(QStringLiteral("No value for the parameter :%1.").arg(name), translated);
        }
        bool isNull = false;
        pgText(v->second, w.values[i], isNull, w.types[i]);
        w.isNull[i] = isNull;
        if (!typed && (w.types[i] == 23 || w.types[i] == 20 || w.types[i] == 16))
            w.types[i] = 0;
    }
    return w;
}

QByteArray Db::readKey(const HeldWrite& w)
{
    QByteArray key = w.sql;
    for (size_t i = 0; i < w.values.size(); ++i)
        key.append('\0').append(w.isNull[i] ? QByteArray("\1") : w.values[i]);
    return key;
}

void Db::readWithCommit(const QString& sql, const Params& params)
{
    m_afterCommit.reset();
    if (!sql.isEmpty() && backend() == Backend::PostgreSQL)
        m_afterCommit = pgStatement(translate(sql), params, false);
}

QByteArray Db::prefetch(const QString& sql, const Params& params)
{
    if (backend() != Backend::PostgreSQL)
        return {};
    m_prefetch.push_back(pgStatement(translate(sql), params, false));
    return readKey(m_prefetch.back());
}

void Db::forgetReads(const std::vector<QByteArray>& keys)
{
    for (const QByteArray& key : keys) {
        m_readAhead.remove(key);
        std::erase_if(m_prefetch, [&](const HeldWrite& w) { return readKey(w) == key; });
    }
}

void Db::forgetReadsAhead()
{
    m_afterCommit.reset();
    m_prefetch.clear();
    m_readAhead.clear();
}

void Db::raiseOnTheWay(const QString& sql)
{
    m_raise.reset();
    m_raised = QVariant();
    if (backend() == Backend::PostgreSQL && m_beginPending)
        m_raise = pgStatement(translate(sql), {}, false);
}

std::optional<QVariant> Db::raisedOnTheWay(const QString& sql)
{
    m_raise.reset(); // not sent by now: the transaction's BEGIN has gone without it
    if (m_raised.isNull() || m_raisedSql != translate(sql))
        return std::nullopt;
    return std::exchange(m_raised, QVariant());
}

void Db::write(const QString& sql, const Params& params)
{
    if (backend() != Backend::PostgreSQL || m_depth == 0) {
        exec(sql, params);
        return;
    }
    refuseNul(params);
    const QString translated = translate(sql);
    forgetOperationValues(translated);
    m_readAhead.clear(); // a read after this write must see it
    HeldWrite w = pgStatement(translated, params, true);
    ++m_statements;
    m_held.push_back(std::move(w));
}

// One request through libpq's pipeline: the transaction's BEGIN and its key when they are
// still to be sent, the held writes, `statement` (its rows come back in `rows`) and the
// COMMIT, as asked; one answer. The first failure comes back in `error`, with the statement
// that failed in `failed`; the server skips the rest, and the transaction is rolled back by
// whoever catches it.
bool Db::pgRequest(const HeldWrite* statement, bool withCommit, std::shared_ptr<PgRows>* rows,
                   QString& error, QString& failed)
{
    const bool withBegin = std::exchange(m_beginPending, false);
    std::vector<HeldWrite> held = std::exchange(m_held, {});
    // A counter to raise goes only in front of a BEGIN: inside a transaction it would hold
    // its row until the COMMIT.
    std::optional<HeldWrite> raise = std::exchange(m_raise, std::nullopt);
    if (!withBegin)
        raise.reset();
    finishAll();
    PGconn* conn = handle().isOpen() ? pgConnection(handle()) : nullptr;
    if (conn == nullptr) {
        m_lastErrorCode = QStringLiteral("08006");
        error = kNoConnection;
        return false;
    }
    // What a finished read of the driver left unread on the link is dropped first, as the
    // driver itself does before its next statement.
    while (PGresult* rest = PQgetResult(conn))
        PQclear(rest);

    enum class Part { Raise, RaiseCommit, Begin, Key, Prepare, Run, Wanted, Commit, After, Ahead };
    struct Sent {
        Part part;
        QString statement;
        QByteArray prepared; // a PREPARE's key in m_serverStatements
        size_t slot = 0;     // a read ahead's place in `ahead`
    };
    std::vector<Sent> sent;
    std::vector<QByteArray> preparedNow;
    bool ok = PQenterPipelineMode(conn) == 1;
    auto plain = [&](const char* sql, Part part) {
        ok = ok && PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent.push_back({part, QString::fromLatin1(sql), {}});
    };
    // Each statement is prepared on the server the first time (per parameter types) and run
    // by name after that.
    auto run = [&](const HeldWrite& w, Part part) {
        const int n = int(w.values.size());
        const Oid* types = reinterpret_cast<const Oid*>(w.types.data());
        QByteArray key = w.sql;
        key.append('\0').append(reinterpret_cast<const char*>(types), n * int(sizeof(Oid)));
        QByteArray name = m_serverStatements.value(key);
        if (name.isEmpty()) {
            name = "ostrima_s" + QByteArray::number(++m_serverStatementNumber);
            ok = ok && PQsendPrepare(conn, name.constData(), w.sql.constData(), n, types) == 1;
            m_serverStatements.insert(key, name);
            preparedNow.push_back(key);
            sent.push_back({Part::Prepare, w.statement, key});
        }
        std::vector<const char*> values(w.values.size());
        for (size_t k = 0; k < values.size(); ++k)
            values[k] = w.isNull[k] ? nullptr : w.values[k].constData();
        ok = ok && PQsendQueryPrepared(conn, name.constData(), n, values.data(), nullptr,
                                       nullptr, 0) == 1;
        sent.push_back({part, w.statement, {}});
    };
    // The counter first, in a transaction of its own ended by a sync point of its own:
    // whatever befalls it, the rest of the request runs as sent. Its commit need not wait for
    // its own flush, as on the counter connection: the operation that uses the number commits
    // later in the same log, and its flush carries the counter's commit.
    size_t raiseEnd = 0;
    if (raise) {
        plain("BEGIN", Part::Raise);
        plain("SET LOCAL synchronous_commit TO off", Part::Raise);
        run(*raise, Part::Raise);
        plain("COMMIT", Part::RaiseCommit);
        ++m_statements;
        ok = ok && PQpipelineSync(conn) == 1;
        raiseEnd = sent.size();
    }
    if (withBegin) {
        plain("BEGIN", Part::Begin);
        const QByteArray keySql = m_dialect->transactionKey().toLatin1();
        plain(keySql.constData(), Part::Key);
    }
    for (const HeldWrite& w : held)
        run(w, Part::Run);
    if (statement != nullptr)
        run(*statement, Part::Wanted);
    // Reads asked ahead go with the next request after what it came for, also inside a
    // transaction (its next reads, e.g. after the lock it takes), never after a COMMIT.
    std::vector<HeldWrite> ahead;
    if (!withCommit) {
        ahead = std::exchange(m_prefetch, {});
        if (statement != nullptr) {
            const QByteArray asked = readKey(*statement);
            std::erase_if(ahead, [&](const HeldWrite& w) { return readKey(w) == asked; });
        }
    }
    for (size_t k = 0; k < ahead.size(); ++k) {
        run(ahead[k], Part::Ahead);
        sent.back().slot = k;
        ++m_statements;
    }
    if (withCommit)
        plain("COMMIT", Part::Commit);
    const bool withAfter = withCommit && m_afterCommit.has_value();
    if (withAfter) {
        run(*m_afterCommit, Part::After);
        ++m_statements;
    }
    if (ok)
        ok = PQpipelineSync(conn) == 1;
    ++m_requests;

    PGresult* wanted = nullptr;
    PGresult* after = nullptr;
    std::vector<PGresult*> aheadRows(ahead.size(), nullptr);
    QVariant raised;
    bool raiseCommitted = false;
    failed = sent.size() <= raiseEnd ? QStringLiteral("COMMIT") : sent[raiseEnd].statement;
    if (!ok) {
        error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (error.isEmpty())
            error = kNoConnection;
    } else {
        // Each part's results end with a null; the sync point ends them all.
        size_t index = 0;
        int idle = 0;
        int syncsLeft = raise ? 2 : 1;
        bool synced = false; // a sync point came last (the counter's)
        for (;;) {
            PGresult* r = PQgetResult(conn);
            if (r == nullptr) {
                if (std::exchange(synced, false))
                    continue;
                if (PQstatus(conn) == CONNECTION_BAD || ++idle > int(sent.size()) + 2)
                    break;
                ++index;
                continue;
            }
            idle = 0;
            synced = false;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                if (--syncsLeft > 0) {
                    index = raiseEnd;
                    synced = true;
                    continue;
                }
                break;
            }
            const Part part = index < sent.size() ? sent[index].part : Part::Run;
            // A statement the server did not take is prepared again the next time.
            if (part == Part::Prepare && status != PGRES_COMMAND_OK)
                m_serverStatements.remove(sent[index].prepared);
            if (index < raiseEnd) {
                // The counter's own transaction: a failure there leaves its number untold.
                if (part == Part::Raise && status == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
                    PQgetisnull(r, 0, 0) == 0)
                    raised = QString::fromLatin1(PQgetvalue(r, 0, 0));
                else if (part == Part::RaiseCommit)
                    raiseCommitted = status == PGRES_COMMAND_OK;
            } else if (part == Part::After) {
                // Comes after the COMMIT: whatever befalls it, the COMMIT stands.
                if (status == PGRES_TUPLES_OK && after == nullptr) {
                    after = r;
                    continue;
                }
            } else if (part == Part::Ahead) {
                // Comes after what the request was for; a read ahead that fails is made
                // again when it is asked for.
                const size_t k = sent[index].slot;
                if (status == PGRES_TUPLES_OK && !aheadRows[k]) {
                    aheadRows[k] = r;
                    continue;
                }
            } else if (status == PGRES_FATAL_ERROR) {
                if (error.isEmpty()) {
                    error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
                    m_lastErrorCode =
                        QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                    if (index < sent.size())
                        failed = sent[index].statement;
                }
            } else if (part == Part::Key && status == PGRES_TUPLES_OK && PQntuples(r) == 1) {
                m_txKey = QString::fromLatin1(PQgetvalue(r, 0, 0)).toLongLong();
            } else if (part == Part::Wanted && wanted == nullptr &&
                       (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
                wanted = r;
                continue;
            }
            PQclear(r);
        }
    }
    if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(conn);
    if (PQstatus(conn) == CONNECTION_BAD) {
        if (error.isEmpty())
            error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        m_lastErrorCode = QStringLiteral("08006");
    }
    if (error.isEmpty() && statement != nullptr && wanted == nullptr)
        error = kNoConnection; // the answer never came
    if (raise && error.isEmpty() && raised.isValid() && raiseCommitted) {
        m_raised = raised;
        m_raisedSql = raise->statement;
    }
    if (withAfter) {
        if (after != nullptr && error.isEmpty())
            m_readAhead.insert(readKey(*m_afterCommit),
                               std::make_shared<PgRows>(after, m_afterCommit->statement));
        else if (after != nullptr)
            PQclear(after);
        m_afterCommit.reset();
    }
    for (size_t k = 0; k < ahead.size(); ++k) {
        if (aheadRows[k] != nullptr && error.isEmpty())
            m_readAhead.insert(readKey(ahead[k]),
                               std::make_shared<PgRows>(aheadRows[k], ahead[k].statement));
        else if (aheadRows[k] != nullptr)
            PQclear(aheadRows[k]);
    }
    if (!error.isEmpty()) {
        if (wanted != nullptr)
            PQclear(wanted);
        // A name whose PREPARE may not have run is not used again; a new one is made.
        for (const QByteArray& key : preparedNow)
            m_serverStatements.remove(key);
        return false;
    }
    if (rows != nullptr && wanted != nullptr)
        *rows = std::make_shared<PgRows>(wanted, statement->statement);
    else if (wanted != nullptr)
        PQclear(wanted);
    return true;
}

// A statement run at once on PostgreSQL, in the request that also carries what waits for
// it. When the link broke, the request that was to open the transaction is sent once more on
// a new one (nothing of it ran); outside a transaction a read, or a statement whose repeat
// does no harm, is repeated there; anything else is reported.
Query Db::execPg(const QString& translated, const Params& params, bool repeatWrite)
{
    refuseNul(params);
    const HeldWrite statement = pgStatement(translated, params, false);
    ++m_statements;
    if (!m_readAhead.isEmpty()) {
        if (!isRead(translated)) {
            m_readAhead.clear();
        } else if (auto it = m_readAhead.find(readKey(statement)); it != m_readAhead.end()) {
            std::shared_ptr<PgRows> rows = std::move(*it);
            m_readAhead.erase(it);
            return Query(std::move(rows), backend());
        }
    }
    for (int attempt = 0;; ++attempt) {
        const bool opens = m_beginPending;
        std::vector<HeldWrite> unsent;
        if (opens)
            unsent = m_held;
        std::shared_ptr<PgRows> rows;
        QString error;
        QString failed = translated;
        if (pgRequest(&statement, false, &rows, error, failed))
            return Query(std::move(rows), backend());
        const bool lost = connectionLost();
        if (m_depth > 0) {
            if (lost && opens && attempt == 0 && reconnect()) {
                m_beginPending = true;
                m_held = std::move(unsent);
                continue;
            }
            m_rollbackOnly = true;
            throw DbError(lost ? (opens ? kNoConnection : kRolledBack) : error, failed);
        }
        if (!lost)
            throw DbError(error, failed);
        if (attempt > 0 || !reconnect())
            throw DbError(kNoConnection, translated);
        if (!repeatWrite && !isRead(translated))
            throw DbError(kWriteUnknown, translated);
    }
}

// Sends a transaction's BEGIN that waits for its first statement now, with the writes held
// so far: before a statement that goes another way, and before the COMMIT of writes, whose
// outcome is looked up by the key that comes back with the BEGIN.
void Db::flushBegin()
{
    if (!m_beginPending)
        return;
    std::vector<HeldWrite> unsent = m_held;
    for (int attempt = 0;; ++attempt) {
        QString error;
        QString failed;
        if (pgRequest(nullptr, false, nullptr, error, failed))
            return;
        const bool lost = connectionLost();
        if (lost && attempt == 0 && reconnect()) {
            m_beginPending = true;
            m_held = unsent;
            continue;
        }
        m_rollbackOnly = true;
        throw DbError(lost ? kNoConnection : error, failed);
    }
}

// Sends the held writes (and the COMMIT) in one request.
void Db::sendHeld(bool withCommit)
{
    flushBegin();
    QString error;
    QString failed;
    if (pgRequest(nullptr, withCommit, nullptr, error, failed))
        return;
    if (m_depth > 0)
        m_rollbackOnly = true;
    throw DbError(connectionLost() ? kRolledBack : error, failed);
}

// "committed", "aborted" or "in progress" for the transaction `key`, on the connection in use.
QString Db::outcomeOf(const QVariant& key)
{
    const HeldWrite statement =
        pgStatement(translate(m_dialect->commitOutcome()), {{QStringLiteral("k"), key}}, false);
    std::shared_ptr<PgRows> rows;
    QString error;
    QString failed;
    if (!pgRequest(&statement, false, &rows, error, failed))
        throw DbError(kNoConnection);
    const QString outcome = rows->next() ? rows->value(0).toString() : QString();
    // A number the server no longer knows is long past: it would not forget an open one.
    return outcome.isEmpty() ? QStringLiteral("aborted") : outcome;
}

} // namespace ostrima
