#pragma once

#include <vector>

#include <QHash>
#include <QMetaType>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

struct pg_result;

namespace ostrima {

// The rows of one statement that went to PostgreSQL through libpq's pipeline, handed over as
// the Qt driver hands over its own: the same value types for the same column types.
class PgRows {
public:
    // Takes the result over; `statement` names it in messages.
    PgRows(pg_result* result, QString statement);
    ~PgRows();
    PgRows(const PgRows&) = delete;
    PgRows& operator=(const PgRows&) = delete;

    bool next();
    QVariant value(int column) const;
    // The column's number, its name compared without case as the driver's record does; -1
    // when there is none.
    int columnIndex(const QString& name) const;
    // The current row's columns and values (the columns alone before the first row).
    QSqlRecord record() const;
    int rowsAffected() const;
    const QString& statement() const { return m_statement; }

private:
    pg_result* m_result;
    QString m_statement;
    int m_row = -1;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<QMetaType::Type> m_types;
    mutable QHash<QString, int> m_index;
    mutable std::vector<quint32> m_folded; // each column name's hash without case (ASCII)
};

// The Qt type the driver gives a column of the PostgreSQL type `oid`.
QMetaType::Type pgValueType(unsigned oid);
// A value of that type from the server's text form.
QVariant pgValue(const char* text, QMetaType::Type type);

} // namespace ostrima
