#include "data/pg_rows.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>

#include <libpq-fe.h>

namespace ostrima {

// Type numbers of the server's catalog (pg_type), as the driver reads them.
QMetaType::Type pgValueType(unsigned oid)
{
    switch (oid) {
    case 16: // bool
        return QMetaType::Bool;
    case 20: // int8
        return QMetaType::LongLong;
    case 21: // int2
    case 23: // int4
    case 26: // oid
    case 24: // regproc
    case 28: // xid
    case 29: // cid
        return QMetaType::Int;
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return QMetaType::Double;
    case 1082: // date
        return QMetaType::QDate;
    case 1083: // time
    case 1266: // timetz
        return QMetaType::QTime;
    case 1114: // timestamp
    case 1184: // timestamptz
        return QMetaType::QDateTime;
    case 17: // bytea
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

QVariant pgValue(const char* text, QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Bool:
        return QVariant(text[0] == 't');
    case QMetaType::LongLong: {
        // As the driver: a positive number comes unsigned.
        const QByteArray digits = QByteArray::fromRawData(text, qstrlen(text));
        if (text[0] == '-')
            return QVariant(digits.toLongLong());
        return QVariant(digits.toULongLong());
    }
    case QMetaType::Int:
        return QVariant(QByteArray::fromRawData(text, qstrlen(text)).toInt());
    case QMetaType::Double: {
        bool ok = false;
        const double d = QByteArray::fromRawData(text, qstrlen(text)).toDouble(&ok);
        if (ok)
            return QVariant(d);
        if (qstricmp(text, "NaN") == 0)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (qstricmp(text, "Infinity") == 0)
            return QVariant(std::numeric_limits<double>::infinity());
        if (qstricmp(text, "-Infinity") == 0)
            return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant(d);
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(text), Qt::ISODate));
    case QMetaType::QDateTime: {
        // As the driver: an offset of hours gets its minutes, and the moment is local time.
        QString s = QString::fromLatin1(text);
        if (s.size() < 10)
            return QVariant(QDateTime());
        const QChar sign = s[s.size() - 3];
        if (sign == u'-' || sign == u'+')
            s += QLatin1String(":00");
        return QVariant(QDateTime::fromString(s, Qt::ISODate).toLocalTime());
    }
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(length));
        PQfreemem(raw);
        return QVariant(bytes);
    }
    default:
        return QVariant(QString::fromUtf8(text));
    }
}

PgRows::PgRows(PGresult* result, QString statement)
    : m_result(result), m_statement(std::move(statement))
{
    if (PQresultStatus(m_result) == PGRES_TUPLES_OK) {
        m_rows = PQntuples(m_result);
        m_columns = PQnfields(m_result);
    }
    m_types.reserve(size_t(m_columns));
    for (int c = 0; c < m_columns; ++c)
        m_types.push_back(pgValueType(PQftype(m_result, c)));
}

PgRows::~PgRows() { PQclear(m_result); }

bool PgRows::next()
{
    if (m_row + 1 >= m_rows) {
        m_row = m_rows;
        return false;
    }
    ++m_row;
    return true;
}

QVariant PgRows::value(int column) const
{
    if (m_row < 0 || m_row >= m_rows || column < 0 || column >= m_columns)
        return {};
    const QMetaType::Type type = m_types[size_t(column)];
    if (PQgetisnull(m_result, m_row, column))
        return QVariant(QMetaType(type));
    return pgValue(PQgetvalue(m_result, m_row, column), type);
}

namespace {

constexpr unsigned asciiLower(unsigned x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; }

// FNV-1a over ASCII letters taken without case.
quint32 foldedHash(const char* name)
{
    quint32 h = 2166136261u;
    for (; *name != '\0'; ++name)
        h = (h ^ asciiLower(static_cast<unsigned char>(*name))) * 16777619u;
    return h;
}

// The same for a name asked by the program; nullopt when it holds a character beyond ASCII.
std::optional<quint32> foldedHash(const QString& name)
{
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        h = (h ^ asciiLower(c.unicode())) * 16777619u;
    }
    return h;
}

// Whether the server's column name `field` is the ASCII `name`, letters compared without case.
bool sameAsciiName(const char* field, const QString& name)
{
    const qsizetype n = name.size();
    const QChar* c = name.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(field[i]);
        if (b == 0 || asciiLower(b) != asciiLower(c[i].unicode()))
            return false;
    }
    return field[n] == '\0';
}

} // namespace

// Rows are read a column or two at a time, mostly once: a name is found by the hashes of the
// column names, taken once per result, without a copy of it; the first of two alike wins.
int PgRows::columnIndex(const QString& name) const
{
    if (const std::optional<quint32> h = foldedHash(name)) {
        if (m_folded.empty() && m_columns > 0) {
            m_folded.reserve(size_t(m_columns));
            for (int c = 0; c < m_columns; ++c)
                m_folded.push_back(foldedHash(PQfname(m_result, c)));
        }
        for (int c = 0; c < m_columns; ++c) {
            if (m_folded[size_t(c)] == *h && sameAsciiName(PQfname(m_result, c), name))
                return c;
        }
        return -1;
    }
    if (m_index.isEmpty() && m_columns > 0) {
        for (int c = m_columns - 1; c >= 0; --c) // the first of two alike names wins
            m_index.insert(QString::fromUtf8(PQfname(m_result, c)).toLower(), c);
    }
    return m_index.value(name.toLower(), -1);
}

QSqlRecord PgRows::record() const
{
    QSqlRecord r;
    for (int c = 0; c < m_columns; ++c) {
        QSqlField f(QString::fromUtf8(PQfname(m_result, c)), QMetaType(m_types[size_t(c)]));
        if (m_row >= 0 && m_row < m_rows)
            f.setValue(value(c));
        r.append(f);
    }
    return r;
}

int PgRows::rowsAffected() const
{
    const char* n = PQcmdTuples(m_result);
    return n == nullptr || n[0] == '\0' ? -1 : QByteArray(n).toInt();
}

} // namespace ostrima
