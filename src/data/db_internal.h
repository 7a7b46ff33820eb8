#pragma once

// What the connection's two halves share: the general one (db.cpp) and the PostgreSQL
// requests through libpq's pipeline (db_pipeline.cpp). Not for use outside src/data/db*.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "data/dialect.h"

struct pg_conn;

namespace ostrima::dbwire {

extern const QString kNoConnection;
extern const QString kRolledBack;
extern const QString kWriteUnknown;

// A value as the backend stores it (SQLite: dates and truth values as text and numbers).
QVariant forBackend(const QVariant& v, Backend backend);
// Whether a statement only reads (and may be repeated on a new connection).
bool isRead(const QString& sql);
// libpq's connection under the driver; null on another backend or without one.
pg_conn* pgConnection(const QSqlDatabase& handle);

} // namespace ostrima::dbwire
