/*
 * Tests how ayar.INI is read and used. Parsing keeps the first line as the server and the second
 * as the database, cut to 30 and 20 characters. Reading a missing file throws a UserError with a
 * fixed text. Database names that hold a path are refused, and a plain name puts any SQLite file
 * directly in the site directory. A database that fails to open is reported with a message naming
 * it. The program itself, run as a child process, exits non-zero and explains why on stderr when
 * the file is missing or the server cannot be reached.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/ayar_ini.h"
#include "data/site_database.h"
#include "core/errors.h"

using namespace ostrima;

namespace {

// One parse case: name becomes the generated test's name, content is the raw file bytes, and
// server and database are the fields expected back.
struct AyarCase {
    const char* name;
    QByteArray content;
    QString server;
    QString database;
};

class AyarIniParse : public ::testing::TestWithParam<AyarCase> {};

TEST_P(AyarIniParse, ReadsServerAndDatabaseLineByLine)
{
    const AyarIni ini = AyarIni::parse(GetParam().content);
    EXPECT_EQ(ini.server, GetParam().server);
    EXPECT_EQ(ini.database, GetParam().database);
}

// In server_cut_to_30, line one has 33 characters and only the first 30 survive. CRLF endings
// leave no "\r" in either field, and a file with a single line gives an empty database. The lambda
// turns each case's name into its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, AyarIniParse,
    ::testing::Values(
        AyarCase{"two_lines", "db.local:5433\r\nlokanta\r\n", "db.local:5433", "lokanta"},
        AyarCase{"one_line_empties_database", "db.local", "db.local", ""},
        AyarCase{"empty_first_line_leaves_server_unset", "\nlokanta\n", "", "lokanta"},
        AyarCase{"server_cut_to_30", "abcdefghijabcdefghijabcdefghijXYZ\nx\n",
                 "abcdefghijabcdefghijabcdefghij", "x"},
        AyarCase{"database_cut_to_20", "\nabcdefghijabcdefghijKLM\n", "",
                 "abcdefghijabcdefghij"},
        AyarCase{"later_lines_ignored", "srv\ndb\nother\nmore\n", "srv", "db"},
        AyarCase{"empty_file", "", "", ""},
        AyarCase{"turkish_name", "\nşubeİki\n", "", QStringLiteral("şubeİki")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AyarIniRead, MissingFileGivesTheSystemsMessage)
{
    QTemporaryDir dir;
    try {
        // read takes the directory, not the file path. EXPECT_EQ below matches the text exactly,
        // including the two spaces after the file name.
        AyarIni::read(dir.path());
        FAIL() << "no error for a missing ayar.INI";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("File ayar.INI  BULUNAMADI"));
    }
}

// The database name cannot take the embedded file out of the site directory, on either
// backend; a name without a path stays as it is.
TEST(AyarIniDatabaseName, APathInTheNameIsRefused)
{
    struct Case {
        const char* content;
        bool refused;
    };
    // Refused: up-steps with either slash, absolute paths, a subfolder, a bare "..", and a path
    // even when a server line comes first. A dot inside a plain name is accepted.
    const Case cases[] = {{"\n../x\n", true},        {"\n..\\x\n", true},
                          {"\n/tmp/x\n", true},      {"\nalt/x\n", true},
                          {"\n..\n", true},          {"db.local\n../x\n", true},
                          {"\nlokanta\n", false},    {"\nşube.iki\n", false}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const AyarIni ini = AyarIni::parse(c.content);
        try {
            const ConnectionSettings cs = siteConnectionSettings(ini, dir.path());
            EXPECT_FALSE(c.refused);
            // Only the SQLite backend gives a file path, so only then is the file checked to sit
            // directly in dir.
            if (cs.backend == Backend::SQLite) {
                EXPECT_EQ(QFileInfo(cs.sqliteFile).absolutePath(), QDir(dir.path()).absolutePath());
            }
        } catch (const UserError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(e.text().contains(QStringLiteral("veritabanı adı"))) << qPrintable(e.text());
        }
    }
    // Working out the settings must create no file in the site directory, whether the name was
    // refused or taken.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A database that cannot be opened is reported in Turkish, naming what ayar.INI gave.
TEST(AyarIniDatabaseName, AFailedConnectionSaysWhichDatabaseInTurkish)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.backend = Backend::SQLite;
    // The "yok" folder is never created, so the file cannot be opened there.
    cs.sqliteFile = QDir(dir.path()).filePath(QStringLiteral("yok/lokanta.db"));
    try {
        openSiteDatabase(cs);
        FAIL() << "a file in a missing folder was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(
            QStringLiteral("\"ayar.INI\" dosyasındaki veritabanına bağlanılamadı")))
            << qPrintable(e.text());
        // The full path from the settings must appear, so the message shows exactly what ayar.INI
        // pointed to.
        EXPECT_TRUE(e.text().contains(cs.sqliteFile)) << qPrintable(e.text());
    }
}

// The program itself ends with a non-zero exit and says why, for a missing file and for a
// database that cannot be reached.
TEST(ProgramStart, FailsClearlyWithoutSettingsOrDatabase)
{
    QTemporaryDir dir;
    // The offscreen platform lets the GUI program start without a display. OSTRIMA_PROGRAM is a
    // string macro holding the program's path.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OSTRIMA_PROGRAM), {QStringLiteral("--site"), dir.path(),
                                              QStringLiteral("--client"), QStringLiteral("T1")});
    // Each run gets at most 60 seconds, so a hang fails the test instead of blocking it.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(
        QStringLiteral("File ayar.INI  BULUNAMADI")));

    // Second run: the settings file now exists but names a port with no listener, so the failure
    // moves from the missing file to the connection.
    QFile ini(QDir(dir.path()).filePath(QStringLiteral("ayar.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("127.0.0.1:1\r\nyok\r\n"); // nothing listens on port 1
    ini.close();
    p.start(QStringLiteral(OSTRIMA_PROGRAM), {QStringLiteral("--site"), dir.path(),
                                              QStringLiteral("--client"), QStringLiteral("T1")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The check is loose: any stderr text containing "connect", in any case, passes.
    EXPECT_TRUE(err.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << err.toStdString();
}

} // namespace
