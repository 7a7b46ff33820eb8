/*
 * Implements the site commands of ostrimactl: init, demo, check, session, client-id, export and
 * import. Every one except client-id runs its body inside guarded, which prints a thrown UserError
 * or DbError to err and returns 64 or 1. The site commands parse their options first:
 * parseSiteArgs does this for init, demo, check and session, on top of parseStartupOptions, and it
 * requires --site. They then open the site database. init and demo write ayar.INI when it is
 * missing, upgrade the schema and describe the result before they do their own work. demo --force
 * deletes an embedded database before any of this, so the rest of the run builds it again.
 */
#include <cstdio>
#include "commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "data/ayar_ini.h"
#include "core/clock.h"
#include "script/scripted_terminal.h"
#include "app/startup.h"
#include "core/errors.h"
#include "demo/demo_history.h"
#include "demo/demo_restaurant.h"
#include "admin/master_file.h"
#include "data/master_code.h"
#include "data/schema.h"
#include "data/schema_upgrade.h"
#include "data/site_database.h"
#include "settings/client_id.h"

using namespace ostrima;

namespace ostrimactl {

namespace {

// Exit code for a bad command line. It is the same 64 that main returns for a missing or unknown
// command.
constexpr int kUsageError = 64;
// Exit code for a failure after the command line was accepted, such as a database error or a
// refused import file.
constexpr int kFailure = 1;

// Options of the site commands that remain after the shared startup options are taken out. The
// demo-only fields keep their defaults for the other commands.
struct SiteArgs {
    StartupOptions startup;
    QString server;
    QString database;
    // Kept apart from server, so an explicit empty --server still counts as given and makes
    // ensureAyarIni refuse an existing ayar.INI.
    bool serverGiven = false;
    bool force = false; // demo: start the embedded site's database afresh
    int historyDays = 0;     // demo --history DAYS
    int historyChecks = 1400; // demo --checks N: checks a day of history
};

// Parses what parseStartupOptions leaves in rest. allowCreate admits --server and --database
// (init, demo), and allowForce admits --force, --history and --checks (demo). Any other word
// throws UserError. Example: --history 30 --checks 200 sets historyDays to 30 and historyChecks to
// 200.
SiteArgs parseSiteArgs(const QStringList& args, bool allowCreate, bool allowForce = false)
{
    SiteArgs s;
    s.startup = parseStartupOptions(args);
    QStringList rest = s.startup.rest;
    for (int i = 0; i < rest.size(); ++i) {
        // Returns the next word as the option's value and moves i past it, so the loop does not
        // read the value as an option. At the end of the list it throws instead.
        auto value = [&](const QString& option) {
            if (i + 1 >= rest.size())
                throw UserError(QStringLiteral("%1 needs a value").arg(option));
            return rest[++i];
        };
        if (allowCreate && rest[i] == QLatin1String("--server")) {
            s.server = value(rest[i]);
            s.serverGiven = true;
        } else if (allowCreate && rest[i] == QLatin1String("--database")) {
            s.database = value(rest[i]);
        } else if (allowForce && rest[i] == QLatin1String("--force")) {
            s.force = true;
        } else if (allowForce && (rest[i] == QLatin1String("--history")
                                  || rest[i] == QLatin1String("--checks"))) {
            // Copied before value() advances i, because rest[i] then holds the value, not the
            // option.
            const QString option = rest[i];
            bool ok = false;
            const int n = value(option).toInt(&ok);
            // Refuses zero, negative numbers and text that is not a number, e.g. --checks 0 or
            // --history ten.
            if (!ok || n < 1)
                throw UserError(QStringLiteral("%1 needs a whole number of at least 1").arg(option));
            (option == QLatin1String("--history") ? s.historyDays : s.historyChecks) = n;
        } else {
            throw UserError(QStringLiteral("unknown option '%1'").arg(rest[i]));
        }
    }
    // Checked on the raw args, because rest no longer holds --site: the loop above would have
    // rejected it. Both --site DIR and --site=DIR are accepted.
    if (!args.contains(QLatin1String("--site")) &&
        !std::any_of(args.begin(), args.end(),
                     [](const QString& a) { return a.startsWith(QLatin1String("--site=")); }))
        throw UserError(QStringLiteral("--site DIR is required"));
    return s;
}

// A new site gets an ayar.INI naming its database; an existing one is left as it is.
void ensureAyarIni(const SiteArgs& s, QTextStream& out)
{
    // Creates the site directory, with any missing parents, when it does not exist.
    QDir dir(s.startup.siteDir);
    if (!dir.exists() && !QDir().mkpath(s.startup.siteDir))
        throw UserError(QStringLiteral("cannot create the site directory %1")
                            .arg(s.startup.siteDir));
    const QString path = dir.filePath(QStringLiteral("ayar.INI"));
    // An existing ayar.INI is never rewritten. Giving --server or --database for such a site is an
    // error rather than being ignored.
    if (QFile::exists(path)) {
        if (s.serverGiven || !s.database.isEmpty())
            throw UserError(QStringLiteral("%1 exists already; edit it instead of giving "
                                           "--server/--database")
                                .arg(path));
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
    // The file has two lines, each ending in CRLF: the server first (empty when --server was not
    // given), then the database. Without --database the database is kBuiltInDatabase.
    const QString database =
        s.database.isEmpty() ? QString::fromLatin1(kBuiltInDatabase) : s.database;
    f.write((s.server + QStringLiteral("\r\n") + database + QStringLiteral("\r\n")).toUtf8());
    out << "wrote " << path << "\n";
}

// Runs a command body and maps its exceptions to exit codes: UserError to 64 and DbError to 1,
// each printed to err with the ostrimactl prefix. Any other exception passes through.
template <typename F>
int guarded(QTextStream& err, F&& body)
{
    try {
        return body();
    } catch (const UserError& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return kUsageError;
    } catch (const DbError& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return kFailure;
    }
}

// Compares the version recorded before upgradeSchema with the version installed now. Before 0
// means the schema was just created, and an equal version means nothing changed. Example: before 3
// and now 5 prints an upgrade from 3 to 5, followed by the backend name.
void describeUpgrade(Db& db, int before, QTextStream& out)
{
    const int now = installedSchemaVersion(db);
    if (before == 0)
        out << "created schema version " << now;
    else if (before == now)
        out << "schema version " << now << " is current";
    else
        out << "upgraded schema from version " << before << " to " << now;
    out << " (" << backendName(db.backend()) << ")\n";
}

// A site gets its own master code once; it is printed then and never again.
void tellNewMasterCode(Db& db, QTextStream& out)
{
    // An empty result prints nothing, so the code appears only on the run that got one back.
    const QString code = ensureSiteMasterCode(db);
    if (!code.isEmpty())
        out << "master code of this site (printed only now; it opens \"Client Setup\", "
               "change it there): "
            << code << "\n";
}

// FILE, or standard input/output for "-".
QString fileArgument(QStringList& rest, const QString& command)
{
    // Exactly one positional word must remain. The message says "output" for export and "input"
    // for import.
    if (rest.size() != 1)
        throw UserError(QStringLiteral("%1 needs one FILE (- for standard %2)")
                            .arg(command, command == QLatin1String("export")
                                              ? QStringLiteral("output")
                                              : QStringLiteral("input")));
    // Removes the file from rest as it returns it.
    return rest.takeFirst();
}

} // namespace

// Opens the site database without upgrading it, serialises its master data and writes it to FILE,
// or straight to stdout when FILE is -.
int exportData(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        StartupOptions o = parseStartupOptions(args);
        if (!args.contains(QLatin1String("--site")))
            throw UserError(QStringLiteral("--site DIR is required"));
        const QString path = fileArgument(o.rest, QStringLiteral("export"));
        auto db = openSiteDatabase(o.siteDir);
        const QByteArray data = exportMasterData(*db);
        if (path == QLatin1String("-")) {
            // Flushes out first, so any text buffered in it comes before the raw bytes and does
            // not mix with them.
            out.flush();
            // The bytes go through stdio rather than the QTextStream, so the exported data is
            // written exactly as exportMasterData produced it.
            std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout);
            std::fflush(stdout);
            return 0;
        }
        QFile f(path);
        // A failed open and a short write both throw DbError, so either gives exit code 1.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
            throw DbError(QStringLiteral("%1 yazılamadı: %2").arg(path, f.errorString()));
        out << "exported master data to " << path << "\n";
        return 0;
    });
}

// Reads the whole file, or stdin, before opening the database. It then refuses a site whose schema
// is behind latestSchemaVersion.
int importData(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        StartupOptions o = parseStartupOptions(args);
        if (!args.contains(QLatin1String("--site")))
            throw UserError(QStringLiteral("--site DIR is required"));
        const QString path = fileArgument(o.rest, QStringLiteral("import"));
        QFile f;
        if (path == QLatin1String("-")) {
            // The QFile wraps the already open stdin handle here instead of a named file.
            if (!f.open(stdin, QIODevice::ReadOnly))
                throw UserError(QStringLiteral("standard input cannot be read"));
        } else {
            f.setFileName(path);
            if (!f.open(QIODevice::ReadOnly))
                throw UserError(QStringLiteral("%1 okunamadı: %2").arg(path, f.errorString()));
        }
        const QByteArray data = f.readAll();
        auto db = openSiteDatabase(o.siteDir);
        // An older or empty schema stops the import with a pointer to init, before any row is
        // written.
        if (installedSchemaVersion(*db) < latestSchemaVersion())
            throw UserError(QStringLiteral("the site's schema is not current; run ostrimactl init"));
        // This inner catch makes a refused file exit with 1 instead of the 64 that guarded gives a
        // UserError. A DbError still reaches guarded.
        try {
            const int rows = importMasterData(*db, data);
            out << "imported " << rows << " rows into " << o.siteDir << "\n";
        } catch (const UserError& e) {
            // A refused file is a failure of the data, not of the command line.
            err << "ostrimactl: " << e.text() << "\n";
            return kFailure;
        }
        return 0;
    });
}

// ayar.INI is written before the database is opened from the site directory, and the schema is
// upgraded before it is described or a master code is made.
int init(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        const SiteArgs s = parseSiteArgs(args, true);
        ensureAyarIni(s, out);
        auto db = openSiteDatabase(s.startup.siteDir);
        const int before = upgradeSchema(*db);
        describeUpgrade(*db, before, out);
        tellNewMasterCode(*db, out);
        return 0;
    });
}

// `demo --force`: the site's embedded database goes (its file and the files of its log), and
// with it everything tried there, so the demo starts again. A server's database is not
// dropped from here: that is its administrator's step.
void removeEmbeddedDatabase(const SiteArgs& s, QTextStream& out)
{
    // A site without ayar.INI has no database to remove yet, so --force does nothing here.
    const QString ini = QDir(s.startup.siteDir).filePath(QStringLiteral("ayar.INI"));
    if (!QFile::exists(ini))
        return;
    const ConnectionSettings c = siteConnectionSettings(AyarIni::read(s.startup.siteDir),
                                                       s.startup.siteDir);
    // Only an embedded SQLite database is deleted. For a server site, --force is a usage error
    // that names the host.
    if (c.backend != Backend::SQLite)
        throw UserError(QStringLiteral("--force starts only an embedded database again; the "
                                       "site %1 uses the server %2: drop and create its "
                                       "database there, then run demo without --force")
                            .arg(s.startup.siteDir, c.host));
    // Removes the database file and its -wal and -shm files. A missing file is skipped; one that
    // cannot be removed stops the run.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = c.sqliteFile + suffix;
        if (QFile::exists(file) && !QFile::remove(file))
            throw UserError(QStringLiteral("cannot remove %1 (is a terminal still running on "
                                           "the site?)")
                                .arg(file));
    }
    out << "removed the database " << c.sqliteFile << "\n";
}

// `demo --history DAYS`: busy days of closed checks and the desks' movements up to
// yesterday, with the time it took.
static int makeDemoHistory(Db& db, const SiteArgs& s, QTextStream& out)
{
    // The timer runs across the whole generation, so each progress line shows the total seconds so
    // far.
    QElapsedTimer timer;
    timer.start();
    HistoryOptions o;
    o.days = s.historyDays;
    o.checksPerDay = s.historyChecks;
    // The last generated day is yesterday by the local clock.
    o.lastDay = QDate::currentDate().addDays(-1);
    const HistoryResult r = makeHistory(db, o, [&](const QDate& day, qint64 checks) {
        // Prints progress only for the first day of a month and for the last day, flushing so the
        // line appears while the work goes on. Example: a 10-day run inside one month prints just
        // the last day's line.
        if (day.day() == 1 || day == o.lastDay) {
            out << "  " << day.toString(Qt::ISODate) << ": " << checks << " checks, "
                << timer.elapsed() / 1000.0 << " s\n";
            out.flush();
        }
    });
    // Summary built from the totals that makeHistory returned. The seconds are the timer's
    // milliseconds divided by 1000.0.
    out << "history: " << o.days << " days, " << r.checks << " checks, " << r.rows
        << " journal rows in " << timer.elapsed() / 1000.0 << " s\n";
    return 0;
}

// Steps: an optional --force removal, ayar.INI, schema upgrade. If the site is already loaded,
// only history is added; otherwise the demo restaurant is loaded, followed by history if --history
// was given.
int demo(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        const SiteArgs s = parseSiteArgs(args, true, true);
        if (s.force)
            removeEmbeddedDatabase(s, out);
        ensureAyarIni(s, out);
        auto db = openSiteDatabase(s.startup.siteDir);
        const int before = upgradeSchema(*db);
        describeUpgrade(*db, before, out);
        // Any row in Q_Admin marks the site as loaded. That decides whether this run adds history
        // or loads the restaurant.
        const bool loaded = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Admin")).toInt() > 0;
        // A loaded site still accepts --history, so history can be added without loading the
        // restaurant again.
        if (loaded && s.historyDays > 0)
            return makeDemoHistory(*db, s, out);
        if (loaded)
            throw UserError(QStringLiteral("the site %1 already has halls; the demo restaurant "
                                           "goes only into a new site (--force starts an "
                                           "embedded site again)")
                                .arg(s.startup.siteDir));
        // Loaded for the client id taken from the startup options. The master code is reported
        // after this.
        loadDemoRestaurant(*db, s.startup.siteDir, s.startup.clientId);
        tellNewMasterCode(*db, out);
        out << "demo restaurant loaded into " << s.startup.siteDir << " for client "
            << s.startup.clientId << "\n";
        out << "users (role, name, code):\n";
        // Prints each demo user's bolum, username and pwd, separated by tabs.
        for (const auto& u : demoUsers())
            out << "  " << u.bolum << "\t" << u.username << "\t" << u.pwd << "\n";
        // On a new site, history is generated in the same run, after the restaurant is loaded.
        if (s.historyDays > 0)
            return makeDemoHistory(*db, s, out);
        return 0;
    });
}

// Runs outside guarded with its own checks: any argument gives 64, and an empty id from
// machineClientId gives 1.
int clientId(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (!args.isEmpty()) {
        err << "ostrimactl: client-id takes no options\n";
        return kUsageError;
    }
    const QString id = machineClientId();
    if (id.isEmpty()) {
        err << "ostrimactl: this machine exposes neither a disk serial nor a machine id\n";
        return kFailure;
    }
    out << id << "\n";
    return 0;
}

// Reads ayar.INI itself instead of opening by site directory, so the connection details it prints
// are the ones it connects with.
int check(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        const SiteArgs s = parseSiteArgs(args, false);
        const AyarIni ini = AyarIni::read(s.startup.siteDir);
        const ConnectionSettings cs = siteConnectionSettings(ini, s.startup.siteDir);
        auto db = openSiteDatabase(cs);
        out << "site:      " << s.startup.siteDir << "\n";
        out << "backend:   " << backendName(db->backend());
        if (db->backend() == Backend::SQLite)
            out << " (" << cs.sqliteFile << ")\n";
        else
            out << " (" << cs.host << ":" << cs.port << ", database " << cs.database
                << ", user " << cs.user << ")\n";
        out << "client:    " << s.startup.clientId << "\n";
        const int version = installedSchemaVersion(*db);
        out << "schema:    version " << version << " (program knows " << latestSchemaVersion()
            << ")\n";
        // Version 0 means there is no schema. The table counts are skipped and the exit code is 1.
        if (version == 0) {
            err << "ostrimactl: the database has no schema; run ostrimactl init --site "
                << s.startup.siteDir << "\n";
            return kFailure;
        }
        out << "rows:\n";
        // Counts every table in siteSchema with one SELECT COUNT(*) each, names padded to 22
        // columns.
        for (const auto& t : siteSchema().tables) {
            const qint64 n =
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)).toLongLong();
            out << "  " << t.name.leftJustified(22) << " " << n << "\n";
        }
        // Looks up this client's row with a bound parameter. A null result means there is no row;
        // this is printed but does not change the exit code.
        const bool terminal =
            !db->scalar(QStringLiteral("SELECT clnum FROM q_admin_c WHERE clnum = :c"),
                        {{QStringLiteral("c"), s.startup.clientId}})
                 .isNull();
        out << "terminal:  " << (terminal ? "settings row found" : "NO settings row for this "
                                                                    "client number")
            << "\n";
        // An old schema is reported after all the counts and gives exit code 1. A current schema
        // gives 0.
        if (version < latestSchemaVersion()) {
            err << "ostrimactl: the schema is older than this program; run ostrimactl init\n";
            return kFailure;
        }
        return 0;
    });
}

// Opens the site database as it is, without an upgrade, and hands the input stream to a
// ScriptedTerminal on the system clock. The result of run becomes the exit code.
int session(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err)
{
    return guarded(err, [&] {
        const SiteArgs s = parseSiteArgs(args, false);
        auto db = openSiteDatabase(s.startup.siteDir);
        ScriptedTerminal terminal(*db, s.startup.siteDir, s.startup.clientId, out, err,
                                  Clock::system());
        return terminal.run(in);
    });
}

} // namespace ostrimactl
