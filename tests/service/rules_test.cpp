/*
 * Checks the service layer's rule functions directly, with fixed inputs and no database or screen.
 * The cases cover the new-table keypad's code editing, the enter counter, hall-map cell codes and
 * colour numbers, the main caption text, and the monthly mail. The mail test first proves that a
 * missing settings file gives nothing. It then writes "mail.ini" into a temporary directory, reads
 * it back, and builds the message text from those settings and a composed mail.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "service/hall_map.h"
#include "service/main_caption.h"
#include "service/monthly_mail.h"
#include "service/table_service.h"

using namespace ostrima;

namespace {

// Converts UTF-8 literals so that non-ASCII keys such as "Ç" and captions compare exactly as the
// code under test sees them.
QString s(const char* text) { return QString::fromUtf8(text); }

TEST(NewTableKeypad, KeysAppendUpToFiveCharacters)
{
    // Each case gives the code before a key, the key pressed, and the code expected after it.
    struct Case {
        const char* code;
        const char* key; // "<" is the back key
        const char* after;
    };
    // Traced cases: "0" + "7" gives "7", so a lone zero is replaced. "12345" + "6" stays "12345",
    // so five characters is the cap. "X", "Ç" and lower-case "a" leave the code as it was. Back on
    // "1" gives "0", and back on "" stays "".
    const Case cases[] = {
        {"", "7", "7"},         {"0", "7", "7"},         {"0", "0", "0"},
        {"12", "A", "12A"},     {"1234", "Z", "1234Z"},  {"12345", "6", "12345"},
        {"12", "X", "12"},      {"12", "Ç", "12"},       {"12", "a", "12"},
        {"12", "<", "1"},       {"1", "<", "0"},         {"0", "<", "0"},
        {"", "<", ""},
    };
    for (const Case& c : cases) {
        // The back key goes to newTableCodeAfterBack and every other key to newTableCodeAfterKey,
        // so one table covers both functions.
        const QString after = s(c.key) == s("<") ? newTableCodeAfterBack(s(c.code))
                                                 : newTableCodeAfterKey(s(c.code), s(c.key));
        EXPECT_EQ(after, s(c.after)) << c.code << " + " << c.key;
    }
    // The keypad is expected to hold ten digits and 25 letters, which fits "X" being refused
    // above.
    EXPECT_EQ(newTableKeys().size(), 10 + 25);
}

TEST(MainScreenRules, EnterCounterAndMasterCode)
{
    EnterCounter enter;
    // Only the third press reports true. The five presses after it all report false, so the
    // counter fires once and does not fire again within those presses.
    EXPECT_FALSE(enter.press());
    EXPECT_FALSE(enter.press());
    EXPECT_TRUE(enter.press());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(enter.press());
}

TEST(MainScreenRules, CellCodesAndColours)
{
    // The cases show the code is the part before the first "\r". Trailing spaces are dropped and
    // short codes are padded to five characters ("7" gives "7" plus four spaces). Longer codes
    // such as "BAHCE12" are kept whole, and a null string gives a null string.
    EXPECT_EQ(tableCodeOfCell(s("7     \rAli\r5,00")), s("7    "));
    EXPECT_EQ(tableCodeOfCell(s("12345     ")), s("12345"));
    EXPECT_EQ(tableCodeOfCell(s("BAHCE12     \rAli\r5,00")), s("BAHCE12"));
    EXPECT_EQ(tableCodeOfCell(QString()), QString());

    // Read together, these two cases show the lowest byte of the number becomes red and the third
    // byte becomes blue.
    EXPECT_EQ(colourFromNumber(s("255")), qRgb(255, 0, 0));
    EXPECT_EQ(colourFromNumber(s("16711680")), qRgb(0, 0, 255));
    // Negative, empty and non-numeric texts all give an empty result.
    EXPECT_FALSE(colourFromNumber(s("-16777201"))); // a system colour, not a number of ours
    EXPECT_FALSE(colourFromNumber(s("")));
    EXPECT_FALSE(colourFromNumber(s("mavi")));
}

TEST(MainScreenRules, Caption)
{
    // A fixed moment keeps the caption deterministic. The expected text holds the date with month
    // and weekday names, the time with seconds, the count 0 and the cashier's name.
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 4, 5));
    EXPECT_EQ(mainCaption(at, 0, s("Ayşe")),
              s("ostrima POS  1 Mart 2026 Pazar  09:04:05  Açık-Masa : 0   Cashier: Ayşe"));
}

TEST(MonthlyMail, DayMessageAndSettings)
{
    // Only the first day of a month counts here, and an invalid date gives false.
    EXPECT_TRUE(isMonthlyMailDay(QDate(2026, 3, 1)));
    EXPECT_FALSE(isMonthlyMailDay(QDate(2026, 3, 2)));
    EXPECT_FALSE(isMonthlyMailDay(QDate()));

    // With an empty second argument, the subject is the first and third arguments separated by two
    // spaces, and the body is the fourth argument.
    const MonthlyMail mail =
        composeMonthlyMail(s("ÇINARLI KONAK"), s(""), s("Afiyet olsun"), s("Çınarlı Konak"));
    EXPECT_EQ(mail.subject, s("ÇINARLI KONAK  Afiyet olsun"));
    EXPECT_EQ(mail.body, s("Çınarlı Konak"));

    QTemporaryDir site;
    // No "mail.ini" exists yet, so there are no settings.
    EXPECT_FALSE(readMailSettings(site.path()));
    QFile ini(site.filePath(s("mail.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The password is quoted because it holds a comma and a semicolon; it must come back without
    // the quotes. The "to" value is split at the comma with surrounding spaces dropped.
    ini.write("[smtp]\nurl=smtps://mail.example.com:465\nuser=pos\npassword=\"gi,z;li\"\n"
              "from=pos@example.com\nto=owner@example.com, muhasebe@example.com\n");
    ini.close();
    const std::optional<MailSettings> settings = readMailSettings(site.path());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->url, s("smtps://mail.example.com:465"));
    EXPECT_EQ(settings->password, s("gi,z;li"));
    EXPECT_EQ(settings->to, QStringList({s("owner@example.com"), s("muhasebe@example.com")}));

    // The text must use CRLF header lines and angle-bracketed recipients. The subject must be a
    // base64 UTF-8 encoded-word, and the body must be base64 after a blank line.
    const QByteArray text = mailText(*settings, mail, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_TRUE(text.contains("To: <owner@example.com>, <muhasebe@example.com>\r\n"));
    EXPECT_TRUE(text.contains(QByteArray("Subject: =?UTF-8?B?" + mail.subject.toUtf8().toBase64() +
                                          "?=\r\n")));
    EXPECT_TRUE(text.endsWith(QByteArray("\r\n\r\n" + mail.body.toUtf8().toBase64() + "\r\n")));
}

} // namespace
