/*
 * Turns a site's ayar.INI values into connection settings and opens the site database with the
 * names of the site schema. siteConnectionSettings picks the embedded SQLite file when no server
 * is given, or PostgreSQL with an optional port split off the server. openSiteDatabase(siteDir)
 * reads the INI and runs both steps in turn. openSiteDatabase(settings) rethrows any DbError with
 * the file or server it tried prepended.
 */
#include "data/site_database.h"

#include <QDir>

#include "data/ayar_ini.h"
#include "data/schema.h"
#include "data/sql_names.h"

namespace ostrima {

const SqlNames& siteSqlNames()
{
    // Built once, on the first call. Q_SCHEMA_VERSION is added on top of siteSchema() so that
    // statements naming it, or its version and applied columns, are respelled like any schema
    // table.
    static const SqlNames names = [] {
        SqlNames n(siteSchema());
        n.addTable(QStringLiteral("Q_SCHEMA_VERSION"),
                   {QStringLiteral("version"), QStringLiteral("applied")});
        return n;
    }();
    return names;
}

namespace {

// The embedded database is a file in the site directory and nowhere else: a name that could
// climb out of it or into a sub-folder is refused rather than followed.
void checkDatabaseName(const QString& name)
{
    // Runs before the backend is chosen, so the PostgreSQL database name is checked too. An empty
    // name passes.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        throw UserError(QStringLiteral("\"ayar.INI\" dosyasının 2. satırındaki veritabanı adı "
                                       "\"%1\" geçersiz: ad \"/\", \"\\\" ya da \"..\" "
                                       "içeremez, veritabanı site klasöründe kalır.")
                            .arg(name));
}

} // namespace

ConnectionSettings siteConnectionSettings(const AyarIni& ini, const QString& siteDir)
{
    checkDatabaseName(ini.database);
    ConnectionSettings s;
    if (ini.server.isEmpty()) {
        s.backend = Backend::SQLite;
        // Example: an empty server and an empty database in the INI give name "zodavur" and the
        // file <siteDir>/zodavur.db.
        const QString name =
            ini.database.isEmpty() ? QString::fromLatin1(kBuiltInDatabase) : ini.database;
        s.database = name;
        s.sqliteFile = QDir(siteDir).absoluteFilePath(name + QStringLiteral(".db"));
        return s;
    }
    s.backend = Backend::PostgreSQL;
    s.host = ini.server;
    // lastIndexOf splits at the last colon: "srv:5433" gives host "srv" and port 5433. "srv:abc"
    // fails toInt and keeps the whole text as host. A colon at index 0 is not split. Without a
    // colon the port keeps its ConnectionSettings default.
    const int colon = ini.server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = ini.server.mid(colon + 1).toInt(&ok);
        if (ok) {
            s.host = ini.server.left(colon);
            s.port = port;
        }
    }
    s.database = ini.database; // empty: the login's default database
    s.user = QString::fromLatin1(kDatabaseUser);
    return s;
}

std::unique_ptr<Db> openSiteDatabase(const ConnectionSettings& settings)
{
    try {
        return Db::open(settings, &siteSqlNames());
    } catch (const DbError& e) {
        // The message names a file for SQLite and host, port and database for PostgreSQL.
        const QString where = settings.backend == Backend::SQLite
                                  ? QStringLiteral("dosya \"%1\"").arg(settings.sqliteFile)
                                  : QStringLiteral("sunucu \"%1:%2\", veritabanı \"%3\"")
                                        .arg(settings.host)
                                        .arg(settings.port)
                                        .arg(settings.database);
        throw DbError(QStringLiteral("\"ayar.INI\" dosyasındaki veritabanına bağlanılamadı "
                                     "(%1). Veritabanının yanıtı: %2")
                          .arg(where, e.text()));
    }
}

std::unique_ptr<Db> openSiteDatabase(const QString& siteDir)
{
    return openSiteDatabase(siteConnectionSettings(AyarIni::read(siteDir), siteDir));
}

} // namespace ostrima
