// The payment screen as a new user tries it on the demo restaurant through the scripted
// terminal: the walk from the order to "Hesap Al", two terminals opening "Hesap" on one table,
// the room charge and the currency exchange.
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

#include "data/db.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class PaymentScriptTest : public DemoScriptTest {
protected:
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }
    double dueOf(const QString& hall, const QString& table)
    {
        return number(u"SELECT subtotal FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                      {{u"h"_s, hall}, {u"m"_s, table}});
    }
    // Two processes at once, each a terminal of its own.
    std::pair<QString, QString> runTogether(const QString& first, const QString& second)
    {
        QProcess terminals[2];
        const QString clients[2] = {u"T1"_s, u"KASA-2"_s};
        for (int i = 0; i < 2; ++i) {
            terminals[i].start(QStringLiteral(OSTRIMA_CTL),
                               {u"session"_s, u"--site"_s, site(), u"--client"_s, clients[i]});
            EXPECT_TRUE(terminals[i].waitForStarted());
        }
        terminals[0].write(first.toUtf8());
        terminals[1].write(second.toUtf8());
        for (QProcess& p : terminals)
            p.closeWriteChannel();
        QString out[2];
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

TEST_F(PaymentScriptTest, CashCardAndCreditWithChangeCloseTheTable)
{
    ScriptRun r = run(kOrder);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    // The check goes on an account that takes credit (chosen on the main screen beforehand).
    m_db->exec(u"UPDATE Q_master_table SET HESADI = :a WHERE hall_name = 'BAHÇE' AND "
               "Masa = 'B1'"_s,
               {{u"a"_s, u"Yıldız Tekstil A.Ş."_s}});
    const double due = dueOf(u"BAHÇE"_s, u"B1"_s);
    ASSERT_GT(due, 100.5);
    const double kredi = std::round((due - 100.5) * 100) / 100;

    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 60\n"
            "tender \"KREDİ KARTI\" 40.50\nkalan KREDI\nreceived 200\ncheck\n"
            "answer 1\nhesapal\ncheck B1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"payment screen: BAHÇE B1, due "_s)) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(u"tender: NAKIT 60\n"_s)) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(u"tender: KREDİ KARTI 40,5\n"_s)) << qPrintable(r.out);
    // The screen's state while it is open: its rows and the change.
    const QStringList lines = r.out.split(u'\n');
    QJsonObject shown;
    for (const QString& l : lines)
        if (l.startsWith(u'{') && l.contains(u"\"payment\""_s))
            shown = QJsonDocument::fromJson(l.toUtf8()).object()[u"payment"_s].toObject();
    ASSERT_FALSE(shown.isEmpty()) << qPrintable(r.out);
    EXPECT_DOUBLE_EQ(shown[u"due"_s].toDouble(), due);
    EXPECT_DOUBLE_EQ(shown[u"change"_s].toDouble(), 200 - due);
    double sum = 0;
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
    EXPECT_NEAR(number(u"SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS = 1"_s), due, 0.001);
    EXPECT_NEAR(number(u"SELECT usedkredi FROM Q_Customer WHERE HESNO = 'C0002'"_s), kredi,
                0.001);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal"_s), 0);
}

TEST_F(PaymentScriptTest, KeypadRefusalsAreTheScreens)
{
    ScriptRun r = run(kOrder + u"hesap\nrow NAKIT\nkey 1 2 . 5\nkey .\n"_s);
    EXPECT_EQ(r.rc, ScriptedTerminal::kFailed);
    EXPECT_TRUE(r.out.contains(u"entry: 12.5"_s)) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains(u"tek bir ondalık nokta"_s)) << qPrintable(r.err);
    // While the screen is open the main screen's commands are refused, as the screen is modal.
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\nrow NAKIT\nhall SALON\n"_s);
    EXPECT_TRUE(r.err.contains(u"the payment screen is open"_s)) << qPrintable(r.err);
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
    const bool firstWon = first.contains(u"payment screen:"_s);
    const bool secondWon = second.contains(u"payment screen:"_s);
    ASSERT_NE(firstWon, secondWon) << qPrintable(first + u"\n---\n"_s + second);
    const QString& loser = firstWon ? second : first;
    EXPECT_TRUE(loser.contains(firstWon ? u"T1 terminalinde"_s : u"KASA-2 terminalinde"_s))
        << qPrintable(loser);
    // The winner's row stands, untouched by the other.
    const char* type = firstWon ? "NAKIT" : "KREDİ KARTI";
    const double amount = firstWon ? 60 : 25;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1' AND odeme = :o AND "
                    "tutar = :a"_s,
                    {{u"o"_s, QString::fromUtf8(type)}, {u"a"_s, amount}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1' AND tutar IS NOT NULL"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal WHERE Masa = 'B1'"_s), 9);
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
    r = run(u"login 1111\nhall OTEL\ntable O1\nhesap\nanswer 1\nodakredi\ncheck O1\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"room charge: check 1"_s)) << qPrintable(r.out);
    EXPECT_TRUE(lastCheck(r.out)[u"free"_s].toBool());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM folioextra WHERE rezno = 5001 AND odano = '101' AND "
                    "musteriadi = 'Ahmet Yılmaz' AND borc = :b AND topborc = :b AND kalan = :b"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE adisyon = 1 AND islem = 'KREDI' AND "
                    "cari = '101' AND tutar = :b"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_Customer_details WHERE HESADI = '101' AND "
                    "Borc = :b"_s,
                    {{u"b"_s, due}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 0);
}

TEST_F(PaymentScriptTest, CurrencyExchangeOf100At30)
{
    ScriptRun r = run(kOrder + u"hesap\nexchange USD 0 30\n"_s);
    EXPECT_TRUE(r.err.contains(u"Miktar hatalı"_s)) << qPrintable(r.err);
    r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\nexchange USD 100 30\nkapat\n"_s);
    ASSERT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(u"exchange: 100 USD x 30 = 3000 NAKIT"_s)) << qPrintable(r.out);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM exchanget WHERE miktar = 100 AND kur = 30 AND "
                    "toplam = 3000"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'USD' AND "
                    "Alacak = 100"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = 'NAKIT' AND "
                    "Borc = 3000"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_kasa_detay"_s), 2);
    // "Kapat" leaves the bill open and its tender rows gone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_sanal"_s), 0);
    EXPECT_GT(dueOf(u"BAHÇE"_s, u"B1"_s), 0);
}

} // namespace
