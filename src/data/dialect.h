#pragma once

#include <memory>

#include <QString>

namespace ostrima {

struct ColumnDef;

enum class Backend { SQLite, PostgreSQL };

QString backendName(Backend backend);

// The few places where SQLite and PostgreSQL differ. Everything else is written once.
class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Backend backend);

    virtual Backend backend() const = 0;
    // Identifier as it must appear in statement text (PostgreSQL keeps case only when quoted).
    virtual QString quote(const QString& identifier) const = 0;
    // Column definition for CREATE TABLE / ALTER TABLE ADD COLUMN.
    virtual QString columnDefinition(const ColumnDef& column) const = 0;
    // Statements that prepare a new database (collations and the like).
    virtual QStringList databasePreparation() const = 0;
    // Statement opening a transaction that takes the write lock at once.
    virtual QString beginTransaction() const = 0;
    // Statement serialising takers of one counter inside a transaction; empty when the
    // transaction itself already serialises writers.
    virtual QString counterLock() const = 0;
    // The same for a lock named by two 32-bit numbers (:k1 the kind, :k2 the object), a key
    // space apart from counterLock()'s; empty when the transaction serialises writers.
    virtual QString pairLock() const = 0;
    // Statements preparing the connection on which counters are raised in transactions of
    // their own, apart from the operation that takes the number; none when the backend has
    // no such connection (its transactions serialise writers, so a counter is raised inside
    // the operation's own transaction).
    virtual bool countersOnOwnConnection() const = 0;
    virtual QStringList counterConnectionPreparation() const = 0;
    // Statements run on every new connection of a terminal.
    virtual QStringList sessionPreparation() const = 0;
    // The statement giving the key by which an operation's outcome can be looked up on
    // another connection when the link broke during its COMMIT, sent right after the BEGIN in
    // the transaction's first request so the key costs no round trip of its own; and the
    // statement giving that outcome for :k ("committed", "aborted", "in progress"). Both empty
    // where a COMMIT cannot be lost with a link (a local file).
    virtual QString transactionKey() const = 0;
    virtual QString commitOutcome() const = 0;

    // Statement giving a row when the table named :n exists in the database in use.
    virtual QString tableExists() const = 0;
    // How the database compares table and column names as the schema spells them.
    virtual Qt::CaseSensitivity nameCase() const = 0;

    // View expressions. `dateColumn` holds a day, `timeColumn` "hh:nn:ss" text.
    virtual QString dateTimeOf(const QString& dateColumn, const QString& timeColumn) const = 0;
    virtual QString monthNumber(const QString& dateColumn) const = 0;
    virtual QString yearNumber(const QString& dateColumn) const = 0;
    virtual QString weekdayNumber(const QString& dateColumn) const = 0; // 0 = Sunday
    // Turkish month name (Ocak .. Aralık) and weekday name (Pazar .. Cumartesi).
    QString monthName(const QString& dateColumn) const;
    QString weekdayName(const QString& dateColumn) const;
    // A COLLATE clause comparing text byte for byte: grouping by it skips the key collation's
    // cost where the program merges equal keys itself.
    virtual QString exactCollation() const = 0;
    // Names of the text key collation as used in DDL.
    virtual QString keyCollation() const = 0;
};

} // namespace ostrima
