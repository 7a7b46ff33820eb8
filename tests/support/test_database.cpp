#include "support/test_database.h"

#include <atomic>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/schema_upgrade.h"
#include "data/site_database.h"

namespace ostrima::test {

namespace {

QString pgHost() { return qEnvironmentVariable("OSTRIMA_TEST_PGHOST"); }
int pgPort() { return qEnvironmentVariableIntValue("OSTRIMA_TEST_PGPORT"); }

// Names carry the process id, so test programs running at the same time on one server never
// meet each other's databases. A test database's name is read back from ayar.INI, which
// keeps 20 characters of it.
QString uniqueName(const QString& purpose)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("t_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(purpose.toLower());
}

QString sqliteFileIn(const QTemporaryDir& dir, const QString& purpose)
{
    return dir.filePath(purpose + QStringLiteral(".db"));
}

// A database with the site schema, built once per test program on first use and copied for
// every test that wants one: building the schema takes many statements, a copy takes one.
class SchemaTemplate {
public:
    static SchemaTemplate& instance()
    {
        static SchemaTemplate t;
        return t;
    }

    // Makes the database `target` names as a copy of the template.
    void copyTo(const ConnectionSettings& target)
    {
        if (!m_built)
            build();
        if (target.backend == Backend::SQLite) {
            if (!QFile::copy(m_settings.sqliteFile, target.sqliteFile))
                throw DbError(QStringLiteral("Cannot copy the schema template to ") +
                              target.sqliteFile);
        } else {
            // The template has no connection (none is allowed), as a copy requires.
            pgAdmin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"")
                        .arg(target.database, m_settings.database));
        }
    }

    void drop()
    {
        if (m_settings.backend == Backend::PostgreSQL && !m_settings.database.isEmpty()) {
            try {
                pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                            .arg(m_settings.database));
            } catch (const DbError&) {
            }
        }
        m_dir.reset();
        m_settings = {};
        m_built = false;
    }

private:
    void build()
    {
        drop();
        m_settings.backend = testBackend();
        if (m_settings.backend == Backend::SQLite) {
            m_dir = std::make_unique<QTemporaryDir>();
            m_settings.database = QStringLiteral("template");
            m_settings.sqliteFile = sqliteFileIn(*m_dir, m_settings.database);
        } else {
            m_settings.host = pgHost();
            m_settings.port = pgPort();
            m_settings.user = QStringLiteral("kor");
            m_settings.database = uniqueName(QStringLiteral("template"));
            pgAdmin(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_settings.database));
        }
        try {
            {
                auto db = Db::open(m_settings, &siteSqlNames());
                upgradeSchema(*db);
                if (m_settings.backend == Backend::SQLite)
                    db->execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
            // Closed now. SQLite: the last connection folds the write-ahead log into the file
            // and removes it, so the file alone is the whole database. PostgreSQL: no one may
            // connect any more, so nothing is open while a copy is made.
            if (m_settings.backend == Backend::SQLite) {
                const QFileInfo wal(m_settings.sqliteFile + QStringLiteral("-wal"));
                if (wal.exists() && wal.size() > 0)
                    throw DbError(QStringLiteral("The schema template's log was not written "
                                                 "back: ") +
                                  wal.filePath());
            } else {
                pgAdmin(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false")
                            .arg(m_settings.database));
            }
        } catch (...) {
            drop();
            throw;
        }
        m_built = true;
    }

    bool m_built = false;
    ConnectionSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir; // SQLite: holds the template file
};

class DatabaseEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { SchemaTemplate::instance().drop(); }
};

} // namespace

::testing::Environment* databaseEnvironment() { return new DatabaseEnvironment; }

Backend testBackend()
{
    const QString b = qEnvironmentVariable("OSTRIMA_TEST_BACKEND", QStringLiteral("sqlite"));
    return b == QLatin1String("postgresql") ? Backend::PostgreSQL : Backend::SQLite;
}

void pgAdmin(const QString& sql)
{
    if (pgHost().isEmpty() || pgPort() == 0)
        throw DbError(QStringLiteral("PostgreSQL tests need OSTRIMA_TEST_PGHOST and "
                                     "OSTRIMA_TEST_PGPORT (scripts/test sets them)"));
    const QString name = QStringLiteral("ostrima_test_admin");
    {
        QSqlDatabase c = QSqlDatabase::contains(name)
                             ? QSqlDatabase::database(name)
                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        c.setHostName(pgHost());
        c.setPort(pgPort());
        c.setDatabaseName(QStringLiteral("postgres"));
        c.setUserName(QStringLiteral("kor"));
        if (!c.isOpen() && !c.open())
            throw DbError(c.lastError().text());
        QSqlQuery q(c);
        if (!q.exec(sql))
            throw DbError(q.lastError().text(), sql);
    }
}

TestDatabase::TestDatabase(const QString& purpose, Content content)
{
    m_settings.backend = testBackend();
    if (m_settings.backend == Backend::SQLite) {
        m_settings.database = purpose;
        m_settings.sqliteFile = sqliteFileIn(m_dir, purpose);
    } else {
        m_settings.host = pgHost();
        m_settings.port = pgPort();
        m_settings.user = QStringLiteral("kor");
        m_settings.database = uniqueName(purpose);
    }
    if (content == SiteSchema)
        SchemaTemplate::instance().copyTo(m_settings);
    else if (m_settings.backend == Backend::PostgreSQL)
        pgAdmin(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_settings.database));
    QFile ini(m_dir.filePath(QStringLiteral("ayar.INI")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write((ayarIniServer() + QStringLiteral("\r\n") + m_settings.database +
                   QStringLiteral("\r\n"))
                      .toUtf8());
}

TestDatabase::~TestDatabase()
{
    if (m_settings.backend == Backend::PostgreSQL) {
        try {
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                        .arg(m_settings.database));
        } catch (const DbError&) {
        }
    }
}

QString TestDatabase::ayarIniServer() const
{
    if (m_settings.backend == Backend::SQLite)
        return {};
    return QStringLiteral("%1:%2").arg(m_settings.host).arg(m_settings.port);
}

std::unique_ptr<Db> TestDatabase::open() const { return Db::open(m_settings, &siteSqlNames()); }

void SiteDbTest::SetUp()
{
    m_database = std::make_unique<TestDatabase>(QStringLiteral("site"), TestDatabase::SiteSchema);
    m_db = m_database->open();
}

void SiteDbTest::TearDown()
{
    m_db.reset();
    m_database.reset();
}

} // namespace ostrima::test
