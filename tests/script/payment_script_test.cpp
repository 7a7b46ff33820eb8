// The payment screen as a new user tries it on the demo restaurant through the scripted
// terminal: the walk from the order to "Hesap Al", two terminals opening "Hesap" on one table,
// the room charge and the currency exchange.
#include <QJsonArray>
#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

#include "core/number_format.h"
#include "data/db.h"
#include "settlement/payment.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class PaymentScriptTest : public DemoScriptTest {
protected:
    // Returns the query's scalar result as an integer, for COUNT(*) checks.
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    // Returns the query's scalar result as a double, for sums and single amounts.
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }
    // The header's subtotal is read as the amount still due on that hall's table.
    double dueOf(const QString& hall, const QString& table)
    {
        return number(u"SELECT subtotal FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                      {{u"h"_s, hall}, {u"m"_s, table}});
    }
    // Two processes at once, each a terminal of its own.
    std::pair<QString, QString> runTogether(const QString& first, const QString& second)
    {
        // Starts two separate terminal processes on the same site, with different client ids, so
        // both sessions run at once against one database.
        QProcess terminals[2];
        const QString clients[2] = {u"T1"_s, u"KASA-2"_s};
        for (int i = 0; i < 2; ++i) {
            terminals[i].start(QStringLiteral(OSTRIMA_CTL),
                               {u"session"_s, u"--site"_s, site(), u"--client"_s, clients[i]});
            // Uses EXPECT, not ASSERT, because gtest's ASSERT macros cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(terminals[i].waitForStarted());
        }
        // Both scripts are written before either write channel is closed, so neither process gets
        // a head start from reaching end of input first.
        terminals[0].write(first.toUtf8());
        terminals[1].write(second.toUtf8());
        for (QProcess& p : terminals)
            p.closeWriteChannel();
        QString out[2];
        // Waits up to 120 seconds for each process. Stdout and stderr are joined so the caller can
        // search one string for the outcome.
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(terminals[i].waitForFinished(120000));
            out[i] = QString::fromUtf8(terminals[i].readAllStandardOutput())
                     + QString::fromUtf8(terminals[i].readAllStandardError());
        }
        return {out[0], out[1]};
    }
};

// A soup, lamb skewers and ayran for two guests of BAHÇE (cover 25 each), printed.
const QString kOrder = uR"(login 1111
hall BAHÇE
prompt 3333 2
table B1
group ÇORBALAR
product Ezogelin Çorbası
add
group IZGARALAR
product Kuzu Şiş
add
group SOĞUK İÇECEKLER
dblproduct Ayran
send
adisyon
)"_s;

// Pays cash 60 and card 40.50, puts the rest on credit, hands over 200, and expects the table to
// close free.
TEST_F(PaymentScriptTest, CashCardAndCreditWithChangeCloseTheTable)
{
    ScriptRun r = run(kOrder);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The check goes on an account that takes credit (chosen on the main screen beforehand).
    m_db->exec(u"UPDATE Q_master_table SET HESADI = :a WHERE hall_name = 'BAHÇE' AND "
               "Masa = 'B1'"_s,
               {{u"a"_s, u"Yıldız Tekstil A.Ş."_s}});
    const double due = dueOf(u"BAHÇE"_s, u"B1"_s);
    // The two fixed tenders add up to 100.5. The amount due must be larger, so that a positive
    // rest remains for KREDI.
    ASSERT_GT(due, 100.5);
    // The rest is rounded to cents. For example, a due of 245.377 gives 144.877 * 100 = 14487.7,
    // which rounds to 14488, so kredi is 144.88.
    const double kredi = std::round((due - 100.5) * 100) / 100;

    // "kalan KREDI" puts the remainder on credit. "answer 1" is queued before "hesapal" to answer
    // the question it asks. "check B1" shows the table after closing.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 60\n"
            "tender \"KREDİ KARTI\" 40.50\nkalan KREDI\nreceived 200\ncheck\n"
            "answer 1\nhesapal\ncheck B1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"payment screen: BAHÇE B1, due "_s)) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(u"tender: NAKIT 60\n"_s)) << qPrintable(r.out);
    // The terminal prints amounts with a decimal comma, so the 40.50 typed in appears as "40,5".
    EXPECT_TRUE(r.out.contains(u"tender: KREDİ KARTI 40,5\n"_s)) << qPrintable(r.out);
    // The screen's state while it is open: its rows and the change.
    const QStringList lines = r.out.split(u'\n');
    QJsonObject shown;
    // Every JSON line holding a "payment" object overwrites `shown`, so the last one printed while
    // the screen was open is the one checked.
    for (const QString& l : lines)
        if (l.startsWith(u'{') && l.contains(u"\"payment\""_s))
            shown = QJsonDocument::fromJson(l.toUtf8()).object()[u"payment"_s].toObject();
    ASSERT_FALSE(shown.isEmpty()) << qPrintable(r.out);
    EXPECT_DOUBLE_EQ(shown[u"due"_s].toDouble(), due);
    // Change is the amount received minus the amount due, not minus the tendered sum.
    EXPECT_DOUBLE_EQ(shown[u"change"_s].toDouble(), 200 - due);
    double sum = 0;
    // After "kalan", the tender rows together must cover the whole amount due, within a tenth of a
    // cent.
    for (const QJsonValue& row : shown[u"rows"_s].toArray())
        sum += row.toObject()[u"tutar"_s].toDouble();
    EXPECT_NEAR(sum, due, 0.001);
    EXPECT_TRUE(r.out.contains(u"ask: "_s)) << "the credit question";
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT 60 KREDİ KARTI 40,5 KREDI"_s))
        << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool()) << qPrintable(r.out);

    // The register equals the cash journal per payment type, and both the amount due.
    for (const char* type : {"NAKIT", "KREDİ KARTI", "KREDI"}) {
        const Params p = {{u"t"_s, QString::fromUtf8(type)}};
        EXPECT_NEAR(number(u"SELECT SUM(tutar) FROM Q_adisyon WHERE adisyon = 1 AND islem = :t"_s,
                           p),
                    number(u"SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = 1 AND "
                           "Q_odemetipi = :t"_s,
                           p),
                    0.001)
            << type;
    }
    // Across all types, the cash journal credits for check 1 equal the amount due.
    EXPECT_NEAR(number(u"SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = 1"_s), due, 0.001);
    // The credit part is added to the used credit of the account chosen above, which the test
    // expects to be customer C0002.
    EXPECT_NEAR(number(u"SELECT usedkredi FROM Q_Customer WHERE HESNO = 'C0002'"_s), kredi,
                0.001);
    // Closing removes every tender row the screen had written.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal"_s), 0);
}

TEST_F(PaymentScriptTest, KeypadRefusalsAreTheScreens)
{
    // "key ." after 12.5 is a second decimal point, which is refused. The entry still shows 12.5
    // and the run fails.
    ScriptRun r = run(kOrder + u"hesap\nrow NAKIT\nkey 1 2 . 5\nkey .\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.out.contains(u"entry: 12.5"_s)) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains(u"tek bir ondalık nokta"_s)) << qPrintable(r.err);
    // While the screen is open the main screen's commands are refused, as the screen is modal.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\nrow NAKIT\nhall SALON\n"_s);
    EXPECT_TRUE(r.err.contains(u"the payment screen is open"_s)) << qPrintable(r.err);
    // "seckapat NAKIT" closes the whole amount as cash. This is the first closing on this
    // database, hence check 1.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\nseckapat NAKIT\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT"_s)) << qPrintable(r.out);
}

TEST_F(PaymentScriptTest, TwoTerminalsOpeningHesapOnOneTable)
{
    ScriptRun r = run(kOrder);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const QString open = u"login 1111\nhall BAHÇE\ntable B1\nhesap\n"_s;
    auto [first, second] = runTogether(open + u"tender NAKIT 60\n"_s,
                                       open + u"tender \"KREDİ KARTI\" 25\n"_s);
    // Whichever terminal printed "payment screen:" got the screen. ASSERT_NE on the two flags
    // requires exactly one winner.
    const bool firstWon = first.contains(u"payment screen:"_s);
    const bool secondWon = second.contains(u"payment screen:"_s);
    ASSERT_NE(firstWon, secondWon) << qPrintable(first + u"\n---\n"_s + second);
    const QString& loser = firstWon ? second : first;
    // The loser's message names the winner's client id.
    EXPECT_TRUE(loser.contains(firstWon ? u"T1 terminalinde"_s : u"KASA-2 terminalinde"_s))
        << qPrintable(loser);
    // The winner's row stands, untouched by the other.
    const char* type = firstWon ? "NAKIT" : "KREDİ KARTI";
    const double amount = firstWon ? 60 : 25;
    // The winner's tender row is stored with its own type and amount.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1' AND odeme = :o AND "
                    "tutar = :a"_s,
                    {{u"o"_s, QString::fromUtf8(type)}, {u"a"_s, amount}}),
              1);
    // Only one row on B1 carries an amount, so the losing terminal's tender was never written.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1' AND tutar IS NOT NULL"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1'"_s), 9);
    // The table header records the winning client in hesapterm.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_table WHERE Masa = 'B1' AND hesapterm = :t"_s,
                    {{u"t"_s, firstWon ? u"T1"_s : u"KASA-2"_s}}),
              1);
}

TEST_F(PaymentScriptTest, RoomChargeToTheDemosOccupiedRoom)
{
    ScriptRun r = run(u"login 1111\nhall OTEL\nprompt 3333\ntable O1\ngroup ÇORBALAR\n"
                      "product Ezogelin Çorbası\nadd\nsend\nadisyon\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The guest's room, chosen from the room list beforehand.
    m_db->exec(u"UPDATE Q_master_table SET HESADI = '101' WHERE hall_name = 'OTEL' AND "
               "Masa = 'O1'"_s);
    const double due = dueOf(u"OTEL"_s, u"O1"_s);
    ASSERT_GT(due, 0);
    // "answer 1" is queued ahead of "odakredi" so the question it asks is answered.
    r = run(u"login 1111\nhall OTEL\ntable O1\nhesap\nanswer 1\nodakredi\ncheck O1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"room charge: check 1"_s)) << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool());
    // The whole amount due lands in one folio row for room 101 on reservation 5001, with debt,
    // total debt and remaining balance all equal.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM folioextra WHERE rezno = 5001 AND odano = '101' AND "
                    "musteriadi = 'Ahmet Yılmaz' AND borc = :b AND topborc = :b AND kalan = :b"_s,
                    {{u"b"_s, due}}),
              1);
    // The register books the room charge as KREDI, with the room number as its account.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1 AND islem = 'KREDI' AND "
                    "cari = '101' AND tutar = :b"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = '101' AND "
                    "Borc = :b"_s,
                    {{u"b"_s, due}}),
              1);
    // A room charge takes no cash, so the cash journal stays empty.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);
}

TEST_F(PaymentScriptTest, CurrencyExchangeOf100At30)
{
    // A zero amount is refused with a message. Only the message is checked, not the exit code.
    ScriptRun r = run(kOrder + u"hesap\nexchange USD 0 30\n"_s);
    EXPECT_TRUE(r.err.contains(u"Miktar hatalı"_s)) << qPrintable(r.err);
    // On the open table, 100 USD at a rate of 30 is exchanged, and then "kapat" leaves the screen.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\nexchange USD 100 30\nkapat\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"exchange: 100 USD x 30 = 3000 NAKIT"_s)) << qPrintable(r.out);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM exchanget WHERE miktar = 100 AND kur = 30 AND "
                    "toplam = 3000"_s),
              1);
    // An exchange writes two cash journal rows: USD credited by the foreign amount, and NAKIT
    // debited by the converted 3000.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'USD' AND "
                    "Alacak = 100"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'NAKIT' AND "
                    "Borc = 3000"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 2);
    // "Kapat" leaves the bill open and its tender rows gone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal"_s), 0);
    // The bill is still open with an amount due, because "kapat" closed the screen without
    // settling.
    EXPECT_GT(dueOf(u"BAHÇE"_s, u"B1"_s), 0);
}

} // namespace

// The walk a new user takes on the demo site, with the account chosen on the main screen.
class AccountPaymentScriptTest : public PaymentScriptTest {
protected:
    // A run on another terminal of the site (its own settings row), on the same clock.
    ScriptRun runOn(const QString& client, const QString& script)
    {
        // Builds a terminal in this process with the given client id. It shares the test's
        // database and its m_clock, so moving the clock also ages this terminal's claims.
        ScriptRun r;
        QString in = script;
        QTextStream input(&in);
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        ScriptedTerminal terminal(*m_db, site(), client, out, err, m_clock);
        // The run's exit code is kept along with everything the terminal wrote to out and err.
        r.rc = terminal.run(input);
        return r;
    }
    double sumOf(const QString& sql, const QString& type)
    {
        // Runs a query with one bound :t, the payment type.
        return number(sql, {{u"t"_s, type}});
    }
};

TEST_F(AccountPaymentScriptTest, OrderSendAdisyonCariHesapTendersKalanChangeHesapAl)
{
    const QString account = u"Ege Lojistik Ltd. Şti."_s; // 10 % off by itself, limit 25000
    // The check is printed before any account is set, giving the subtotal without the account's
    // discount.
    ScriptRun r = run(kOrder + u"check\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const double before = lastCheck(r.out)[u"header"_s].toObject()[u"subtotal"_s].toDouble();
    ASSERT_GT(before, 0) << qPrintable(r.out);

    // Setting the account on the main screen must show up in the check's "account" field.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncari "_s + account + u"\ncheck\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_EQ(lastCheck(r.out)[u"account"_s].toString(), account);
    const double due = dueOf(u"BAHÇE"_s, u"B1"_s);
    // Choosing the account is expected to lower the amount due below the earlier subtotal.
    EXPECT_LT(due, before) << "the account's own discount lowers the amount due";
    ASSERT_GT(due, 100.5);
    // Same cent rounding as in the plain test: the rest left after 60 + 40.50.
    const double kredi = std::round((due - 100.5) * 100) / 100;

    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 60\n"
            "tender \"KREDİ KARTI\" 40.50\nkalan KREDI\nreceived 200\ncheck\n"
            "answer 1\nhesapal\ncheck B1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The amount due in the output is formatted by numfmt::asStored, so the expected text is built
    // the same way.
    EXPECT_TRUE(r.out.contains(u"payment screen: BAHÇE B1, due %1"_s.arg(numfmt::asStored(due))))
        << qPrintable(r.out);
    // The KREDI row "kalan" creates carries exactly the rounded rest.
    EXPECT_TRUE(r.out.contains(u"tender: KREDI %1\n"_s.arg(numfmt::asStored(kredi))))
        << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(u"received: 200, change: "_s)) << qPrintable(r.out);
    QJsonObject shown;
    for (const QString& l : r.out.split(u'\n'))
        if (l.startsWith(u'{') && l.contains(u"\"payment\""_s))
            shown = QJsonDocument::fromJson(l.toUtf8()).object()[u"payment"_s].toObject();
    ASSERT_FALSE(shown.isEmpty()) << qPrintable(r.out);
    EXPECT_NEAR(shown[u"due"_s].toDouble(), due, 0.001);
    EXPECT_NEAR(shown[u"change"_s].toDouble(), 200 - due, 0.001);
    EXPECT_TRUE(r.out.contains(u"closed: check 1, NAKIT 60 KREDİ KARTI 40,5 KREDI"_s))
        << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool()) << qPrintable(r.out);

    // The journals: the register and the cash journal agree per payment type.
    const QString reg = u"SELECT COALESCE(SUM(tutar), 0) FROM Q_adisyon WHERE adisyon = 1 AND "
                        "islem = :t"_s;
    const QString cash = u"SELECT COALESCE(SUM(Alacak), 0) FROM Q_kasa_detay WHERE ADEGIS = 1 "
                         "AND Q_odemetipi = :t"_s;
    // For each payment type, the register and the cash journal must each equal that type's
    // tendered amount.
    const std::pair<const char*, double> types[] = {
        {"NAKIT", 60}, {"KREDİ KARTI", 40.5}, {"KREDI", kredi}};
    for (const auto& [type, amount] : types) {
        SCOPED_TRACE(type);
        const QString t = QString::fromUtf8(type);
        EXPECT_NEAR(sumOf(reg, t), amount, 0.001);
        EXPECT_NEAR(sumOf(cash, t), amount, 0.001);
    }
    // The register rows for check 1 add up to the amount due.
    EXPECT_NEAR(number(u"SELECT SUM(tutar) FROM Q_adisyon WHERE adisyon = 1"_s), due, 0.001);
    // The account: every tender as a movement, the paid ones settled at once, the credit part
    // left as its debt; its credit used raised by that part.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = :a AND "
                    "Q_odemetipi = 'KREDI' AND Borc = :k AND Alacak = 0"_s,
                    {{u"a"_s, account}, {u"k"_s, kredi}}),
              1);
    // The paid tenders net out on the account, leaving a balance of exactly the credit part.
    EXPECT_NEAR(number(u"SELECT SUM(Borc - Alacak) FROM Q_Customer_details WHERE HESADI = :a"_s,
                       {{u"a"_s, account}}),
                kredi, 0.001);
    // The used credit of customer C0001, the chosen account, rises by that part.
    EXPECT_NEAR(number(u"SELECT usedkredi FROM Q_Customer WHERE HESNO = 'C0001'"_s), kredi,
                0.001);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal"_s), 0);
}

TEST_F(AccountPaymentScriptTest, RoomChargeAfterCariOnTheOccupiedRoom)
{
    ScriptRun r = run(u"login 1111\nhall OTEL\nprompt 3333\ntable O1\ngroup ÇORBALAR\n"
                      "product Ezogelin Çorbası\nadd\nsend\nadisyon\ncari 101\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // This time "cari 101" picks the occupied room on the main screen, and the output confirms it.
    EXPECT_TRUE(r.out.contains(u"account: 101\n"_s)) << qPrintable(r.out);
    const double due = dueOf(u"OTEL"_s, u"O1"_s);
    ASSERT_GT(due, 0);
    r = run(u"login 1111\nhall OTEL\ntable O1\nhesap\nanswer 1\nodakredi\ncheck O1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"room charge: check 1"_s)) << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool()) << qPrintable(r.out);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM folioextra WHERE rezno = 5001 AND odano = '101' AND "
                    "borc = :b AND topborc = :b AND kalan = :b"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1 AND islem = 'KREDI' AND "
                    "cari = '101' AND tutar = :b"_s,
                    {{u"b"_s, due}}),
              1);
    // The whole check is one register row, the room's KREDI row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = '101' AND "
                    "Borc = :b AND Q_odemetipi = 'KREDI'"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);
}

// "KREDI" is a card's debt: without an account, or on a room (which takes "Oda Kredi"), the
// close is refused and nothing is written.
TEST_F(AccountPaymentScriptTest, CreditOnlyOnACard)
{
    ScriptRun r = run(u"login 1111\nhall OTEL\nprompt 3333\ntable O1\ngroup ÇORBALAR\n"
                      "product Ezogelin Çorbası\nadd\nsend\nadisyon\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    struct Case {
        const char* name;
        // An empty QString adds no line to the script, so no account is chosen.
        QString account; // chosen first; empty: none
        const char* told;
    };
    const Case cases[] = {
        {"no account", QString(), "Günlük Müşteri Borcu Krediye Kaldırılamaz"},
        {"the occupied room", u"cari 101\n"_s, "\"101\" bir cari kart değil"},
    };
    // Each case runs on the same table. A refusal writes nothing, so the second case starts from
    // the same state as the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r = run(u"login 1111\nhall OTEL\ntable O1\n"_s + c.account
                + u"hesap\nrow KREDI\ntumu\nanswer 1\nhesapal\n"_s);
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed) << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << qPrintable(r.err);
        // The refused close leaves every journal empty and the table's line in place.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE islem <> ''"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_master_detay WHERE masa = 'O1'"_s), 1);
    }
}

// While another terminal has the table's payment screen open, its account and with it the
// amount due stay as that screen shows them: "Cari Seç" and "Cari Iptal" are refused with the
// screen's message, and the other terminal's tender row stands.
TEST_F(AccountPaymentScriptTest, CariSecAndCariIptalWaitForAnotherTerminalsPaymentScreen)
{
    ScriptRun r = run(kOrder + u"cari Ege Lojistik Ltd. Şti.\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const double due = dueOf(u"BAHÇE"_s, u"B1"_s);
    // KASA-2 opens "Hesap" and stops with the screen open: its claim stands.
    r = runOn(u"KASA-2"_s, u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 60\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    const std::pair<const char*, QString> cases[] = {
        {"another card", u"cari Köşk Mimarlık Bürosu"_s},
        {"a room", u"cari 101"_s},
        {"no account", u"cariiptal"_s},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        // Each account change is tried from another session on the same table.
        r = run(u"login 1111\nhall BAHÇE\ntable B1\n"_s + command + u"\n"_s);
        EXPECT_EQ(r.rc, ScriptedTerminal::kFailed) << qPrintable(r.out);
        // The refusal names the terminal that holds the screen.
        EXPECT_TRUE(r.err.contains(u"KASA-2 terminalinde açık"_s)) << qPrintable(r.err);
        // The account and the amount due stay as KASA-2's screen shows them.
        EXPECT_EQ(m_db->scalar(u"SELECT HESADI FROM Q_master_table WHERE Masa = 'B1'"_s)
                      .toString(),
                  u"Ege Lojistik Ltd. Şti."_s);
        EXPECT_DOUBLE_EQ(dueOf(u"BAHÇE"_s, u"B1"_s), due);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1' AND odeme = 'NAKIT' "
                        "AND tutar = 60"_s),
                  1);
    }
    // Once the claim has lapsed (the terminal stopped), the account may change again.
    m_clock.set(m_clock.now().addSecs(Payment::claimSeconds() + 1));
    r = run(u"login 1111\nhall BAHÇE\ntable B1\ncariiptal\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // With the account removed, its discount no longer applies and the amount due rises again.
    EXPECT_GT(dueOf(u"BAHÇE"_s, u"B1"_s), due);
}
