// The demo's history for measuring: two days of it beside one check closed by the real paid
// close (cash, card and the rest on an account). The journals of both balance the same way:
// per payment type the register, the cash journal and the halls' account rows agree, an
// account's balance is what it charged less what it paid at the desk, each check's stock rows
// come to its amount, and the rows carry the columns the real close fills.
#include <set>

#include <gtest/gtest.h>

#include <QSqlRecord>

#include "core/errors.h"
#include "data/db.h"
#include "demo/demo_history.h"
#include "support/demo_script_test.h"

using namespace ostrima;
using namespace ostrima::test;
using namespace Qt::StringLiterals;

namespace {

class HistoryTest : public DemoScriptTest {
protected:
    double num(const QString& sql, const Params& p = {}) { return m_db->scalar(sql, p).toDouble(); }
    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }

    // The columns a row holds a value in (the key left out).
    std::set<QString> filled(const QString& table, const QString& key, const QString& where,
                             const Params& p = {})
    {
        Query q = m_db->exec(u"SELECT * FROM "_s + table + u" WHERE "_s + where
                                 + u" ORDER BY "_s + key,
                             p);
        std::set<QString> out;
        if (!q.next())
            return out;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (!q.value(i).isNull() && r.fieldName(i).compare(key, Qt::CaseInsensitive) != 0)
                out.insert(r.fieldName(i).toLower());
        return out;
    }

    // One check closed by the paid close: cash, card and the rest charged to the account.
    double realClose()
    {
        ScriptRun r = run(u"login 1111\nhall BAHÇE\nprompt 3333 2\ntable B1\ngroup ÇORBALAR\n"
                          "product Ezogelin Çorbası\nadd\ngroup IZGARALAR\nproduct Kuzu Şiş\n"
                          "add\nsend\nadisyon\n"_s);
        EXPECT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
        m_db->exec(u"UPDATE Q_master_table SET HESADI = :a WHERE hall_name = 'BAHÇE' AND "
                   "Masa = 'B1'"_s,
                   {{u"a"_s, u"Yıldız Tekstil A.Ş."_s}});
        r = run(u"login 1111\nhall BAHÇE\ntable B1\nhesap\ntender NAKIT 60\n"
                "tender \"KREDİ KARTI\" 40.50\nkalan KREDI\nanswer 1\nhesapal\n"_s);
        EXPECT_EQ(r.rc, ScriptedTerminal::kOk) << qPrintable(r.out + r.err);
        return num(u"SELECT MAX(adisyon) FROM Q_adisyon"_s);
    }
};

TEST_F(HistoryTest, TwoDaysBalanceLikeARealClose)
{
    HistoryOptions o;
    o.days = 2;
    o.checksPerDay = 300;
    o.lastDay = QDate(2026, 12, 11); // a Thursday and a Friday, when accounts pay
    const HistoryResult h = makeHistory(*m_db, o);
    EXPECT_EQ(h.checks, 600);
    const double real = realClose();
    ASSERT_GT(real, 0);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT adisyon) FROM Q_adisyon"_s), 601);

    // Per payment type: register = cash journal = the halls' own account rows.
    std::vector<std::pair<QString, double>> registered;
    {
        Query types =
            m_db->exec(u"SELECT islem, SUM(tutar) AS t FROM Q_adisyon GROUP BY islem"_s);
        while (types.next())
            registered.emplace_back(types.text(u"islem"_s), types.number(u"t"_s));
    }
    QStringList seen;
    for (const auto& [type, reg] : registered) {
        seen << type;
        EXPECT_NEAR(num(u"SELECT SUM(Alacak) FROM Q_kasa_detay WHERE ADEGIS IS NOT NULL AND "
                        "Q_odemetipi = :o"_s,
                        {{u"o"_s, type}}),
                    reg, 0.005)
            << qPrintable(type);
        EXPECT_NEAR(num(u"SELECT SUM(Borc) FROM Q_Customer_details WHERE ads IS NOT NULL AND "
                        "Grup = 'Kasa' AND Q_odemetipi = :o"_s,
                        {{u"o"_s, type}}),
                    reg, 0.005)
            << qPrintable(type);
    }
    for (const QString& type : {u"NAKIT"_s, u"KREDİ KARTI"_s, u"EURO"_s, u"DOLAR"_s, u"KREDI"_s})
        EXPECT_TRUE(seen.contains(type)) << qPrintable(type);

    // Each check: one register row, one cash row and one audit row per tender.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s),
              count(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE ADEGIS IS NOT NULL"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Q_adisyon"_s),
              count(u"SELECT COUNT(*) FROM Q_bugs WHERE sebep = 'HESAP ODEME'"_s));

    // The accounts: what they owe is what they charged less what they paid at the desk, and
    // each desk collection is paired with its account row.
    const double charged = num(u"SELECT SUM(tutar) FROM Q_adisyon WHERE islem = 'KREDI'"_s);
    const double paid = num(u"SELECT COALESCE(SUM(k.Alacak), 0) FROM Q_kasa_detay k WHERE "
                            "EXISTS (SELECT 1 FROM Q_Customer_details c WHERE "
                            "c.CARIHESAP_ID = k.KAYIT_NO)"_s);
    EXPECT_GT(paid, 0); // a Friday is in the period
    EXPECT_NEAR(num(u"SELECT SUM(Borc) - SUM(Alacak) FROM Q_Customer_details WHERE "
                    "Grup <> 'Kasa'"_s),
                charged - paid, 0.005);
    EXPECT_NEAR(num(u"SELECT SUM(Alacak - Borc) FROM Q_Customer_details WHERE "
                    "CARIHESAP_ID IS NOT NULL"_s),
                paid, 0.005);

    // The history's stock rows: each check's products come to its register amount.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT a.adisyon FROM Q_adisyon a "
                    "GROUP BY a.adisyon HAVING ABS(SUM(a.tutar) - (SELECT SUM(m.Tutar) FROM "
                    "Q_Items_mov m WHERE m.adsno = a.adisyon AND m.urun = :t)) > 0.005) x "
                    "WHERE x.adisyon <> :real"_s,
                    {{u"t"_s, true}, {u"real"_s, real}}),
              0);
    EXPECT_GT(count(u"SELECT COUNT(*) FROM Q_Items_mov WHERE urun = :f"_s, {{u"f"_s, false}}), 0);

    // The business night: checks close after midnight too, in every hall, by several waiters.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM Q_adisyon WHERE saat < '03:00:00'"_s), 0);
    EXPECT_GE(count(u"SELECT COUNT(DISTINCT hall_name) FROM Q_adisyon"_s), 3);
    EXPECT_GE(count(u"SELECT COUNT(DISTINCT garson) FROM Q_adisyon"_s), 2);

    // The history's rows carry the columns the real close fills.
    const Params realP = {{u"r"_s, real}};
    const struct {
        const char* table;
        const char* key;
        const char* realRow;
        const char* historyRow;
    } shapes[] = {
        {"Q_adisyon", "ADS_NO", "adisyon = :r AND islem = 'KREDI'",
         "adisyon <> :r AND islem = 'KREDI'"},
        {"Q_kasa_detay", "KAYIT_NO", "ADEGIS = :r AND Q_odemetipi = 'NAKIT'",
         "ADEGIS <> :r AND Q_odemetipi = 'NAKIT'"},
        {"Q_Customer_details", "KAYIT_NO", "ads = :r AND Grup <> 'Kasa'",
         "ads <> :r AND Grup <> 'Kasa'"},
        {"Q_Customer_details", "KAYIT_NO", "ads = :r AND Grup = 'Kasa'",
         "ads <> :r AND Grup = 'Kasa' AND Alacak > 0"},
        {"Q_bugs", "S_ID", "adisyon = :r AND sebep = 'HESAP ODEME'",
         "adisyon <> :r AND sebep = 'HESAP ODEME'"},
        {"Q_Items_mov", "S_ID", "adsno = :r AND urun = :t", "adsno <> :r AND urun = :t"},
        {"Q_Items_mov", "S_ID", "adsno = :r AND urun = :f AND Islem <> 'Zayi'",
         "adsno <> :r AND urun = :f AND Islem <> 'Zayi'"},
    };
    for (const auto& s : shapes) {
        Params p = realP;
        const QString realWhere = QString::fromLatin1(s.realRow);
        const QString histWhere = QString::fromLatin1(s.historyRow);
        if (realWhere.contains(u":t"_s))
            p.emplace_back(u"t"_s, true);
        if (realWhere.contains(u":f"_s))
            p.emplace_back(u"f"_s, false);
        const std::set<QString> a = filled(QString::fromLatin1(s.table),
                                           QString::fromLatin1(s.key), realWhere, p);
        const std::set<QString> b = filled(QString::fromLatin1(s.table),
                                           QString::fromLatin1(s.key), histWhere, p);
        ASSERT_FALSE(a.empty()) << s.table << " " << s.realRow;
        EXPECT_EQ(a, b) << s.table << " " << s.realRow;
    }

    // The same period is not made twice.
    EXPECT_THROW(makeHistory(*m_db, o), UserError);
}

} // namespace
