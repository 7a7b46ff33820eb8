// Load test: N scripted terminals working on one database at the same moment for a fixed
// time, each a process of its own with its own connection, as terminals on a site are.
//
//   load --site DIR [--terminals N] [--seconds S] [--client ID] [--hall NAME] [--outages]
//
// DIR is a site with the demo restaurant (`ostrimactl demo`), usually on PostgreSQL. Each
// terminal works on a table of its own in the hall (default SALON, tables 1..N) and repeats:
// open the table (waiter prompt; "Ekle" once it has lines), add a soup, add a kebab (double
// portion) with features, add a soup by a double touch, send; every fifth round print the
// check and close it by cash in one touch ("Hızlı Hesap"). Every terminal prints its
// tickets into a copy of the site directory of its own (DIR/load/tN), so the terminals share
// the database only. Prints operations per second, p50/p95/p99 latency, statements and
// requests (round trips, on the terminal's own connection) per operation and the failures.
//
// With --outages the run is meant to have its database connection killed, the server
// restarted or stopped for a while (scripts/bench --outage does that), and each terminal also
// checks what it was told: every command answers, no server text in a foreign language
// reaches the user, and the lines stored on its table are exactly the adds it was told were
// stored (outcomes told later, after the link came back, included).
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "core/clock.h"
#include "core/errors.h"
#include "data/db.h"
#include "data/site_database.h"
#include "script/scripted_terminal.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

struct Options {
    QString site;
    int terminals = 5;
    int seconds = 60;
    QString client = QStringLiteral("KASA-2");
    QString hall = QStringLiteral("SALON");
    bool outages = false;  // check answers and outcomes while the server comes and goes
    int worker = -1;       // this process is terminal `worker` (1-based)
    qint64 startAt = 0;    // ms since the epoch at which every terminal begins
};

int usage()
{
    std::fprintf(stderr, "usage: load --site DIR [--terminals N] [--seconds S] [--client ID] "
                         "[--hall NAME]\n");
    return 64;
}

bool parse(const QStringList& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--outages") {
            o.outages = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString v = args[++i];
        if (a == u"--site")
            o.site = v;
        else if (a == u"--terminals")
            o.terminals = v.toInt();
        else if (a == u"--seconds")
            o.seconds = v.toInt();
        else if (a == u"--client")
            o.client = v;
        else if (a == u"--hall")
            o.hall = v;
        else if (a == u"--worker")
            o.worker = v.toInt();
        else if (a == u"--start-at")
            o.startAt = v.toLongLong();
        else
            return false;
    }
    return !o.site.isEmpty() && o.terminals > 0 && o.seconds > 0;
}

bool copyTree(const QString& from, const QString& to, const QString& skip)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.absoluteFilePath() == skip)
            continue;
        const QString target = to + u'/' + f.fileName();
        if (f.isDir()) {
            if (!copyTree(f.absoluteFilePath(), target, skip))
                return false;
        } else {
            QFile::remove(target);
            if (!QFile::copy(f.absoluteFilePath(), target))
                return false;
        }
    }
    return true;
}

// --- one terminal ----------------------------------------------------------------------

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void pause(int ms) const override { Clock::system().pause(ms); }
};

// Rounds of orders a check takes before it is printed and closed (four lines a round).
constexpr int kRoundsPerCheck = 5;

// What closing a check leaves behind: no lines, nothing queued or held, a free header. Only
// for the start of an outage run, which must begin from an empty table.
void freeTable(Db& db, const QString& hall, const QString& table)
{
    const Params key = {{u"h"_s, hall}, {u"m"_s, table}};
    Transaction tx(db);
    for (const QString& t : {u"Q_master_detay"_s, u"Q_master_delete"_s, u"Q_mars"_s})
        db.exec(u"DELETE FROM "_s + t + u" WHERE hall_name = :h AND masa = :m"_s, key);
    db.exec(u"UPDATE Q_master_table SET waiter = '', subtotal = 0, total = 0 "
            u"WHERE hall_name = :h AND Masa = :m"_s,
            key);
    tx.commit();
}

bool tableHasLines(Db& db, const QString& hall, const QString& table)
{
    return db.scalar(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h AND masa = :m"_s,
                     {{u"h"_s, hall}, {u"m"_s, table}})
               .toInt() > 0;
}

// The line groups stored on a table: one per add told stored.
int storedGroups(Db& db, const QString& hall, const QString& table)
{
    return db.scalar(u"SELECT COUNT(DISTINCT sil) FROM Q_master_detay "
                     u"WHERE hall_name = :h AND masa = :m"_s,
                     {{u"h"_s, hall}, {u"m"_s, table}})
        .toInt();
}

// What a terminal was told (while the server came and went), and whether it was true: the
// line groups stored on its table are the adds it was told were stored, none lost, none
// doubled.
struct OutcomeCheck {
    int unanswered = 0;   // commands that printed nothing at all
    int foreignText = 0;  // answers carrying the server's or the driver's own words
    int mismatches = 0;   // checks where stored lines differ from the adds told stored
    int checks = 0;
    int storedAdds = 0;   // adds told stored since the table was last freed
    // An operation whose outcome is to be told once the link is back.
    enum class Pending { None, Add, Close, Other } pending = Pending::None;
    QStringList samples;

    static bool isAddCommand(const QString& command)
    {
        return command.startsWith(u"add"_s) || command.startsWith(u"dblproduct"_s);
    }

    // Told stored: an add's own "added" line ("not added" says it was not).
    static bool toldStored(const QString& command, bool ok, const QString& said)
    {
        return isAddCommand(command) && ok && said.contains(u"added\n"_s) &&
               !said.contains(u"not added"_s);
    }

    static bool foreign(const QString& said)
    {
        static const QRegularExpression words(
            u"FATAL|\\bERROR:|server closed|terminat|could not|connection to server|QSql|"
            u"timeout expired|no connection|database not open|SSL"_s);
        return said.contains(words);
    }

    // The last commands and what they were told, shown when a check finds an untrue outcome.
    QStringList recent;

    void told(const QString& command, bool ok, const QString& said)
    {
        recent << u"%1 [%2] %3"_s.arg(command, ok ? u"ok"_s : u"failed"_s, said.simplified());
        if (recent.size() > 60)
            recent.removeFirst();
        if (said.trimmed().isEmpty()) {
            ++unanswered;
            if (samples.size() < 5)
                samples << u"no answer to \"%1\""_s.arg(command);
        }
        if (foreign(said)) {
            ++foreignText;
            if (samples.size() < 5)
                samples << u"answer to \"%1\": %2"_s.arg(command,
                                                         said.simplified());
        }
        const bool isAdd = isAddCommand(command);
        const bool isClose = command.startsWith(u"quickclose"_s);
        const bool addedNow = toldStored(command, ok, said);
        // The outcome of an earlier operation, told once the link is back; this command ran
        // after that operation.
        if (said.contains(u"Bağlantı gelmeden önce"_s)) {
            if (said.contains(u"kaydedildi;"_s)) {
                if (pending == Pending::Add)
                    ++storedAdds;
                else if (pending == Pending::Close)
                    storedAdds = 0;
            }
            pending = Pending::None;
        }
        if (addedNow)
            ++storedAdds;
        if (!ok && said.contains(u"bildirilecek"_s))
            pending = isAdd ? Pending::Add : isClose ? Pending::Close : Pending::Other;
    }

    // Compares the table's line groups with the adds told stored; false when the database
    // could not be asked (the check is made at the next chance).
    bool verify(Db& db, const QString& hall, const QString& table)
    {
        if (pending != Pending::None)
            return false;
        try {
            const int stored = storedGroups(db, hall, table);
            ++checks;
            if (stored != storedAdds) {
                ++mismatches;
                if (samples.size() < 5) {
                    samples << u"table %1: %2 adds told stored, %3 stored"_s.arg(table)
                                   .arg(storedAdds)
                                   .arg(stored);
                    Query q = db.exec(u"SELECT sil, ReceteAdi, sip_time FROM Q_master_detay "
                                      u"WHERE hall_name = :h AND masa = :m ORDER BY QD_ID"_s,
                                      {{u"h"_s, hall}, {u"m"_s, table}});
                    while (q.next())
                        samples << u"  line %1 %2 %3"_s.arg(q.text(u"sil"_s),
                                                          q.text(u"ReceteAdi"_s),
                                                          q.text(u"sip_time"_s));
                    for (const QString& r : recent)
                        samples << u"  > "_s + r;
                }
            }
            return true;
        } catch (const Error&) {
            return false;
        }
    }
};

// Runs the scripted session and writes one line per timed operation to standard output:
// "<operation> <microseconds> <ok 1|0>", then the first failures' reasons on standard error.
int runTerminal(const Options& o)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    std::unique_ptr<Db> db = openSiteDatabase(o.site);
    SystemClock clock;
    ScriptedTerminal t(*db, o.site, o.client, out, err, clock);
    int lineNo = 0;
    OutcomeCheck check;
    auto run = [&](const QString& line) {
        const qsizetype outBefore = outText.size();
        const qsizetype errBefore = errText.size();
        const bool ok = t.execute(line, ++lineNo);
        if (o.outages)
            check.told(line, ok, outText.mid(outBefore) + errText.mid(errBefore));
        else if (OutcomeCheck::isAddCommand(line) &&
                 OutcomeCheck::toldStored(line, ok, outText.mid(outBefore)))
            ++check.storedAdds;
        return ok;
    };
    if (!run(QStringLiteral("onerror continue")) || !run(QStringLiteral("login 1111")) ||
        !run(u"hall "_s + o.hall)) {
        std::fprintf(stderr, "terminal %d: %s\n", o.worker, qPrintable(errText));
        return 1;
    }
    const QString table = QString::number(o.worker);
    if (o.outages)
        freeTable(*db, o.hall, table);
    else // what an earlier run left on the table
        check.storedAdds = storedGroups(*db, o.hall, table);
    bool hasLines = tableHasLines(*db, o.hall, table);

    const qint64 wait = o.startAt - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    const qint64 endAt = o.startAt + qint64(o.seconds) * 1000;

    struct Sample {
        const char* op;
        qint64 us;
        bool ok;
        qint64 statements; // on the terminal's connection
        qint64 requests;
    };
    std::vector<Sample> samples;
    samples.reserve(100000);
    QStringList reasons;
    QElapsedTimer timer;
    // One operation: its commands in turn, timed together; false when one failed.
    auto op = [&](const char* name, const QStringList& lines) {
        errText.clear();
        db->resetStatementCount();
        timer.start();
        bool ok = true;
        for (const QString& line : lines)
            ok = run(line) && ok;
        samples.push_back({name, timer.nsecsElapsed() / 1000, ok, db->statementCount(),
                           db->requestCount()});
        if (!ok && reasons.size() < 5)
            reasons << errText.trimmed();
        outText.clear();
        return ok;
    };

    int rounds = 0;
    while (QDateTime::currentMSecsSinceEpoch() < endAt) {
        const bool opened =
            hasLines ? op("open", {u"table "_s + table, u"prompt 3333"_s, u"ekle"_s})
                     : op("open", {u"prompt 3333"_s, u"table "_s + table});
        if (!opened || !t.orderScreenOpen()) {
            t.interaction().clearQueues();
            if (t.orderScreenOpen())
                run(u"hold"_s);
            if (o.outages) // the server is away: try again shortly, as a waiter would
                QThread::msleep(200);
            continue;
        }
        op("add", {u"group ÇORBALAR"_s, u"product Ezogelin Çorbası"_s, u"add"_s});
        op("add_features", {u"group IZGARALAR"_s, u"features pick-shared Soğansız"_s,
                            u"product Adana Kebap"_s, u"portion D"_s, u"feature Acılı"_s,
                            u"add"_s});
        op("add", {u"group ÇORBALAR"_s, u"dblproduct Ezogelin Çorbası"_s});
        if (op("send", {u"send"_s}))
            hasLines = true;
        if (t.orderScreenOpen()) {
            t.interaction().clearQueues();
            run(u"hold"_s);
        }
        // A real check is closed after a few rounds: printed, then closed by cash in one
        // touch, so checks keep a real table's size.
        if (++rounds % kRoundsPerCheck == 0) {
            if (!check.verify(*db, o.hall, table) && o.outages) {
                --rounds; // checked and closed at the next chance
                continue;
            }
            if (!op("close", {u"table "_s + table, u"adisyon"_s, u"quickclose NAKIT"_s}))
                --rounds;
            if (t.orderScreenOpen()) {
                t.interaction().clearQueues();
                run(u"hold"_s);
            }
            try {
                hasLines = tableHasLines(*db, o.hall, table);
                if (!hasLines)
                    check.storedAdds = 0;
            } catch (const Error&) {
                // asked again after the next close
            }
        }
    }
    if (o.outages) {
        // The server is back at the end of the run: what is still pending is told by the
        // next command, and then every add is accounted for.
        for (int i = 0; i < 50 && check.pending != OutcomeCheck::Pending::None; ++i) {
            run(u"hall "_s + o.hall);
            QThread::msleep(200);
        }
        if (check.pending != OutcomeCheck::Pending::None || !check.verify(*db, o.hall, table)) {
            ++check.mismatches;
            check.samples << u"table %1: outcome never settled"_s.arg(table);
        }
    } else if (!check.verify(*db, o.hall, table)) {
        ++check.mismatches;
        check.samples << u"table %1: stored lines could not be read at the end"_s.arg(table);
    }
    std::printf("check %d %d %d %d\n", check.unanswered, check.foreignText, check.mismatches,
                check.checks);
    for (const QString& s : check.samples)
        std::fprintf(stderr, "terminal %d: %s\n", o.worker, qPrintable(s));
    for (const Sample& s : samples)
        std::printf("%s %lld %d %lld %lld\n", s.op, static_cast<long long>(s.us), s.ok ? 1 : 0,
                    static_cast<long long>(s.statements), static_cast<long long>(s.requests));
    for (const QString& r : reasons)
        std::fprintf(stderr, "terminal %d: %s\n", o.worker, qPrintable(r));
    return 0;
}

// --- the run ---------------------------------------------------------------------------

double percentile(std::vector<qint64>& v, double p)
{
    if (v.empty())
        return 0;
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return double(v[i]) / 1000.0;
}

int runLoad(const Options& o, const QString& program)
{
    const QString root = QDir(o.site).absolutePath();
    const QString copies = root + u"/load"_s;
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 3000 + 150 * o.terminals;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 1; i <= o.terminals; ++i) {
        const QString dir = copies + u"/t"_s + QString::number(i);
        if (!copyTree(root, dir, copies)) {
            std::fprintf(stderr, "load: cannot copy the site to %s\n", qPrintable(dir));
            return 1;
        }
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        QStringList args = {u"--site"_s, dir, u"--client"_s, o.client, u"--hall"_s, o.hall,
                            u"--seconds"_s, QString::number(o.seconds), u"--worker"_s,
                            QString::number(i), u"--start-at"_s, QString::number(startAt)};
        if (o.outages)
            args << u"--outages"_s;
        p->start(program, args);
        procs.push_back(std::move(p));
    }
    std::map<QString, std::vector<qint64>> latencies;
    std::map<QString, int> failures;
    std::map<QString, std::pair<qint64, qint64>> talk; // statements, requests
    int broken = 0;
    int checkTotals[4] = {0, 0, 0, 0};
    QStringList reasons;
    for (auto& p : procs) {
        p->waitForFinished(-1);
        const QByteArray errs = p->readAllStandardError();
        if (!errs.trimmed().isEmpty() && reasons.size() < 10)
            reasons << QString::fromUtf8(errs).trimmed();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            ++broken;
            continue;
        }
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 5 && f[0] == "check") {
                for (int k = 0; k < 4; ++k)
                    checkTotals[k] += f[k + 1].toInt();
                continue;
            }
            if (f.size() != 5)
                continue;
            const QString name = QString::fromLatin1(f[0]);
            latencies[name].push_back(f[1].toLongLong());
            talk[name].first += f[3].toLongLong();
            talk[name].second += f[4].toLongLong();
            if (f[2] != "1")
                ++failures[name];
        }
    }
    qint64 total = 0;
    int failed = 0;
    for (auto& [name, v] : latencies)
        total += qint64(v.size());
    for (auto& [name, n] : failures)
        failed += n;
    std::printf("terminals %d, %d s, database %s\n", o.terminals, o.seconds, qPrintable(root));
    std::printf("operations %lld, %.1f ops/s, failures %d, terminals that broke off %d\n",
                static_cast<long long>(total), double(total) / o.seconds, failed, broken);
    std::printf("%-14s %8s %9s %9s %9s %9s %8s %8s %8s\n", "operation", "count", "ops/s",
                "p50 ms", "p95 ms", "p99 ms", "failed", "stmt/op", "req/op");
    for (auto& [name, v] : latencies) {
        const size_t n = v.size();
        const double p50 = percentile(v, 0.50);
        const double p95 = percentile(v, 0.95);
        const double p99 = percentile(v, 0.99);
        std::printf("%-14s %8zu %9.1f %9.2f %9.2f %9.2f %8d %8.1f %8.1f\n", qPrintable(name), n,
                    double(n) / o.seconds, p50, p95, p99, failures[name],
                    double(talk[name].first) / double(n), double(talk[name].second) / double(n));
    }
    for (const QString& r : reasons)
        std::printf("  %s\n", qPrintable(r));
    if (o.outages) {
        std::printf("outcomes: commands unanswered %d, answers in the server's words %d, "
                    "untrue outcomes %d (in %d checks of stored lines)\n",
                    checkTotals[0], checkTotals[1], checkTotals[2], checkTotals[3]);
        return broken == 0 && checkTotals[0] + checkTotals[1] + checkTotals[2] == 0 ? 0 : 1;
    }
    std::printf("stored lines: %d checks, %d tables with lines lost or doubled\n",
                checkTotals[3], checkTotals[2]);
    return broken == 0 && failed == 0 && checkTotals[2] == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), o))
        return usage();
    try {
        if (o.worker > 0)
            return runTerminal(o);
        return runLoad(o, app.applicationFilePath());
    } catch (const Error& e) {
        std::fprintf(stderr, "load: %s\n", qPrintable(e.text()));
        return 1;
    }
}
