#pragma once

// A site holding the demo restaurant (terminal "T1") and a scripted terminal on it, to try
// the program as a new user would through the script.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "core/clock.h"
#include "demo/demo_restaurant.h"
#include "script/scripted_terminal.h"
#include "support/test_database.h"

namespace ostrima::test {

struct ScriptRun {
    int rc = -1;
    QString out, err;
};

class DemoScriptTest : public SiteDbTest {
protected:
    void SetUp() override
    {
        SiteDbTest::SetUp();
        loadDemoRestaurant(*m_db, site(), QStringLiteral("T1"));
    }

    QString site() const { return m_database->siteDir(); }

    ScriptRun run(const QString& script)
    {
        ScriptRun r;
        QString in = script;
        QTextStream input(&in);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        ScriptedTerminal terminal(*m_db, site(), QStringLiteral("T1"), out, err, m_clock);
        r.rc = terminal.run(input);
        return r;
    }

    // What the demo's printer output `file` (under printers/) holds.
    QByteArray printed(const QString& file) const
    {
        QFile f(QDir(site()).filePath(QStringLiteral("printers/") + file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The last `check` line of a run's output.
    static QJsonObject lastCheck(const QString& out)
    {
        const QStringList lines = out.split(u'\n');
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->startsWith(u'{'))
                return QJsonDocument::fromJson(it->toUtf8()).object();
        }
        return {};
    }

    FixedClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(19, 30, 0))};
};

} // namespace ostrima::test
