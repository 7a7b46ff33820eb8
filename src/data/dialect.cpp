/*
 * Builds the SQL text that differs between SQLite and PostgreSQL behind one Dialect interface, and
 * gives each backend a display name. Dialect::create picks one of two private implementations by
 * Backend. Callers then ask it for column definitions, locking and transaction statements,
 * connection setup and date expressions, and splice the returned text into their own statements.
 * The month and weekday name helpers are written once in the base class as a CASE over the
 * subclass's monthNumber or weekdayNumber, so they follow whichever backend is in use. No state is
 * kept: every call builds fresh text from its arguments.
 */
#include "data/dialect.h"

#include <QStringList>

#include "data/schema.h"

namespace ostrima {

QString backendName(Backend backend)
{
    // Any value other than SQLite is reported as PostgreSQL.
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString Dialect::monthName(const QString& dateColumn) const
{
    static const QStringList names = {
        QStringLiteral("Ocak"),  QStringLiteral("Şubat"),   QStringLiteral("Mart"),
        QStringLiteral("Nisan"), QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
        QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
        QStringLiteral("Ekim"),  QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
    // The number expression appears once after CASE, and each WHEN compares it with 1 to 12. A
    // March date gives 3 and maps to names[2], "Mart". The CASE has no ELSE, so a NULL date gives
    // NULL.
    QString sql = QStringLiteral("CASE ") + monthNumber(dateColumn);
    for (int i = 0; i < names.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(names[i]);
    return sql + QStringLiteral(" END");
}

QString Dialect::weekdayName(const QString& dateColumn) const
{
    static const QStringList names = {
        QStringLiteral("Pazar"),    QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
        QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),
        QStringLiteral("Cumartesi")};
    // Weekday numbers start at 0 for Sunday, so the WHEN values use i rather than i + 1: 0 gives
    // "Pazar" and 6 gives "Cumartesi".
    QString sql = QStringLiteral("CASE ") + weekdayNumber(dateColumn);
    for (int i = 0; i < names.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(names[i]);
    return sql + QStringLiteral(" END");
}

namespace {

class SqliteDialect final : public Dialect {
public:
    Backend backend() const override { return Backend::SQLite; }
    // Identifiers are returned bare because SQLite compares names without regard to case; see
    // nameCase below.
    QString quote(const QString& id) const override { return id; }
    QString keyCollation() const override { return QStringLiteral("TRKEY"); }

    QString columnDefinition(const ColumnDef& c) const override
    {
        // The column name is double-quoted here even though quote() leaves identifiers bare.
        const QString name = QLatin1Char('"') + c.name + QLatin1Char('"');
        // SQLite does not enforce declared widths; a CHECK keeps both backends alike, so a
        // value too long for its column fails here as it does on PostgreSQL.
        auto textCol = [&](const char* type) {
            QString def = name + QLatin1Char(' ') + QLatin1String(type) +
                          QStringLiteral("(%1)").arg(c.length);
            if (c.textKey)
                def += QStringLiteral(" COLLATE ") + keyCollation();
            // With length 20 this appends CHECK(length("name") <= 20), naming the quoted column.
            def += QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(c.length);
            return def;
        };
        switch (c.type) {
        case ColumnType::Text:
        // VARCHAR and NVARCHAR both get SQLite's text affinity, so the three text kinds differ
        // only in their declared spelling.
        case ColumnType::FixedText:
            return textCol("VARCHAR");
        case ColumnType::WideText:
            return textCol("NVARCHAR");
        case ColumnType::Float:
            return name + QStringLiteral(" REAL");
        case ColumnType::Int:
        case ColumnType::BigInt:
            return name + QStringLiteral(" INTEGER");
        case ColumnType::Bit:
            return name + QStringLiteral(" BOOLEAN");
        case ColumnType::DateTime:
            // Date-times are stored as text, which the date() and strftime() expressions below
            // read.
            return name + QStringLiteral(" TEXT");
        case ColumnType::Image:
            return name + QStringLiteral(" BLOB");
        case ColumnType::Identity:
        case ColumnType::IntIdentity:
            // In SQLite, INTEGER PRIMARY KEY makes the column the rowid, and AUTOINCREMENT keeps
            // ids of deleted rows from being reused.
            return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        }
        // Reached only when c.type holds a value that no case names; the name is then returned
        // with no type.
        return name;
    }

    QStringList databasePreparation() const override { return {}; }
    // BEGIN IMMEDIATE takes the write lock at the start, so writers run one at a time. This is why
    // both lock statements are empty and counters are raised inside the operation's own
    // transaction.
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString counterLock() const override { return {}; }
    QString pairLock() const override { return {}; }
    bool countersOnOwnConnection() const override { return false; }
    QStringList counterConnectionPreparation() const override { return {}; }
    QStringList sessionPreparation() const override { return {}; }
    QString exactCollation() const override { return QStringLiteral("COLLATE BINARY"); }
    // Both are empty because a COMMIT on a local file cannot be lost with a broken link.
    QString transactionKey() const override { return {}; }
    QString commitOutcome() const override { return {}; }

    QString tableExists() const override
    {
        // COLLATE NOCASE matches the case-insensitive name comparison that nameCase reports.
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name = :n COLLATE NOCASE");
    }
    // SQLite folds the case of names: "MASA" and "Masa" are one column.
    Qt::CaseSensitivity nameCase() const override { return Qt::CaseInsensitive; }

    QString dateTimeOf(const QString& d, const QString& t) const override
    {
        // date() normalises the day, and an empty or NULL time becomes midnight. For example, a
        // day with time '' yields the day followed by ' 00:00:00', as text.
        return QStringLiteral("(date(%1) || ' ' || COALESCE(NULLIF(%2, ''), '00:00:00'))")
            .arg(d, t);
    }
    QString monthNumber(const QString& d) const override
    {
        // strftime gives zero-padded text such as "03"; the cast to an integer makes it 3, which
        // matches monthName's WHEN values.
        return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(d);
    }
    QString yearNumber(const QString& d) const override
    {
        return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(d);
    }
    QString weekdayNumber(const QString& d) const override
    {
        // %w yields 0 to 6 with Sunday as 0, the same numbering as PostgreSQL's DOW.
        return QStringLiteral("CAST(strftime('%w', %1) AS INTEGER)").arg(d);
    }
};

class PostgresDialect final : public Dialect {
public:
    Backend backend() const override { return Backend::PostgreSQL; }
    // The double quotes make PostgreSQL keep the identifier's case as written.
    QString quote(const QString& id) const override
    {
        return QLatin1Char('"') + id + QLatin1Char('"');
    }
    // The lower-case name matches the collation that databasePreparation creates in the public
    // schema.
    QString keyCollation() const override { return QStringLiteral("trkey"); }

    QString columnDefinition(const ColumnDef& c) const override
    {
        const QString name = quote(c.name);
        auto textCol = [&](const char* type) {
            QString def = name + QLatin1Char(' ') + QLatin1String(type) +
                          QStringLiteral("(%1)").arg(c.length);
            if (c.textKey)
                def += QStringLiteral(" COLLATE ") + keyCollation();
            return def;
        };
        switch (c.type) {
        case ColumnType::Text:
        case ColumnType::WideText:
            // varchar(n) enforces the length itself, so unlike SQLite no CHECK is added.
            return textCol("varchar");
        case ColumnType::FixedText:
            // Kept variable-width: a padded char(n) would hand trailing blanks back to readers.
            return textCol("varchar");
        case ColumnType::Float:
            return name + QStringLiteral(" double precision");
        case ColumnType::Int:
            return name + QStringLiteral(" integer");
        case ColumnType::BigInt:
            return name + QStringLiteral(" bigint");
        case ColumnType::Bit:
            return name + QStringLiteral(" boolean");
        case ColumnType::DateTime:
            return name + QStringLiteral(" timestamp");
        case ColumnType::Image:
            return name + QStringLiteral(" bytea");
        case ColumnType::Identity:
            // Identity becomes bigint and IntIdentity becomes integer. BY DEFAULT still lets an
            // insert supply its own id.
            return name + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case ColumnType::IntIdentity:
            return name + QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        }
        return name;
    }

    // The DO block checks pg_collation first, so running the preparation again on a database that
    // already has the collation does nothing. deterministic = false is required for an ICU
    // collation that treats unequal strings as equal.
    QStringList databasePreparation() const override
    {
        // Turkish, case-insensitive (strength 2), blanks ignorable (alternate shifted with
        // the variable top at the space), so "12" and "12 " are one table and "İ"/"i" fold.
        return {QStringLiteral(
            "DO $$ BEGIN "
            "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'trkey' "
            "AND collnamespace = 'public'::regnamespace) THEN "
            "CREATE COLLATION public.trkey (provider = icu, "
            "locale = 'tr-u-ks-level2-ka-shifted-kv-space', deterministic = false); "
            "END IF; END $$")};
    }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QString counterLock() const override
    {
        // A transaction-level advisory lock is released at COMMIT or ROLLBACK, so it needs no
        // explicit unlock.
        return QStringLiteral("SELECT pg_advisory_xact_lock(:counter_key)");
    }
    QString pairLock() const override
    {
        // Two-number advisory locks are a key space of their own, apart from counterLock()'s.
        return QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:k1 AS integer), "
                              "CAST(:k2 AS integer))");
    }
    // BEGIN here does not serialise writers, so counters are raised on a connection of their own.
    bool countersOnOwnConnection() const override { return true; }
    QStringList counterConnectionPreparation() const override
    {
        // A raised counter need not wait for its own flush: the operation that uses the
        // number commits later in the same log, and its flush carries the counter's commit.
        // So a number on a stored row is always durable, and a crash can only leave a gap.
        return {QStringLiteral("SET client_min_messages TO warning"),
                QStringLiteral("SET synchronous_commit TO off")};
    }
    // The "C" collation compares bytes, which avoids the ICU cost of trkey.
    QString exactCollation() const override { return QStringLiteral("COLLATE \"C\""); }
    QStringList sessionPreparation() const override
    {
        return {QStringLiteral("SET client_min_messages TO warning")};
    }
    // The transaction's own number, given to it at once: the server keeps the fate of recent
    // ones.
    QString transactionKey() const override { return QStringLiteral("SELECT txid_current()"); }
    QString commitOutcome() const override
    {
        // :k is cast because the bound value may arrive untyped. txid_status answers only for
        // transactions recent enough for the server still to know them.
        return QStringLiteral("SELECT txid_status(CAST(:k AS bigint))");
    }

    QString tableExists() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                              "table_schema = current_schema() AND table_name = :n");
    }
    // Names are written quoted, so PostgreSQL keeps their case.
    Qt::CaseSensitivity nameCase() const override { return Qt::CaseSensitive; }

    QString dateTimeOf(const QString& d, const QString& t) const override
    {
        // Adding a time to a date in PostgreSQL gives a timestamp. NULLIF turns '' into NULL so
        // that COALESCE supplies midnight.
        return QStringLiteral("(CAST(%1 AS date) + CAST(COALESCE(NULLIF(%2, ''), '00:00:00') "
                              "AS time))")
            .arg(d, t);
    }
    QString monthNumber(const QString& d) const override
    {
        return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS integer)").arg(d);
    }
    QString yearNumber(const QString& d) const override
    {
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS integer)").arg(d);
    }
    QString weekdayNumber(const QString& d) const override
    {
        // DOW counts 0 for Sunday through 6 for Saturday, matching weekdayName's list.
        return QStringLiteral("CAST(EXTRACT(DOW FROM %1) AS integer)").arg(d);
    }
};

} // namespace

// The caller owns the returned object. Any backend other than SQLite yields the PostgreSQL
// dialect.
std::unique_ptr<Dialect> Dialect::create(Backend backend)
{
    if (backend == Backend::SQLite)
        return std::make_unique<SqliteDialect>();
    return std::make_unique<PostgresDialect>();
}

} // namespace ostrima
