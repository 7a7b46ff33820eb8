#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "admin/master_data.h"
#include "admin/master_file.h"
#include "core/errors.h"
#include "demo/demo_restaurant.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class MasterFileTest : public SiteDbTest {
protected:
    std::unique_ptr<TestDatabase> otherSite()
    {
        return std::make_unique<TestDatabase>(s("site"), TestDatabase::SiteSchema);
    }
};

// A site's export loaded into a new site exports as the very same file.
TEST_F(MasterFileTest, ExportImportExportGivesTheSameFile)
{
    loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    // The later pages' rows travel too: service staff, scale codes, a required item.
    saveServiceStaff(*m_db, {AdminScreen::Users, {}, true}, {}, s("Kurye Ali"));
    saveScaleCode(*m_db, {AdminScreen::Settings, {}, true}, {},
                  {{s("Baslama"), s("3")}, {s("stokkodu"), s("5")}, {s("kilo"), s("2")},
                   {s("gram"), s("3")}});
    saveRequiredItem(*m_db, {AdminScreen::Products, {}, true}, {}, {{s("ADI"), s("Ayran")}});
    // An open check and a closed one are not master data.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', total = 5 WHERE Masa = '3'"));
    const QByteArray first = exportMasterData(*m_db);
    const QJsonObject tables = QJsonDocument::fromJson(first).object().value(s("tablolar")).toObject();
    EXPECT_EQ(tables.value(s("Q_Admin")).toArray().size(), 5);
    EXPECT_GT(tables.value(s("Q_ITEMS")).toArray().size(), 20);
    for (const char* t : {"Q_U_Arac", "Q_Terazi_par", "Q_Items_D_Urun"})
        EXPECT_EQ(tables.value(s(t)).toArray().size(), 1) << t;
    // The currencies the cash desk exchanges travel with the menu; their rates do not.
    EXPECT_EQ(tables.value(s("kurtanim")).toArray().size(), 3);
    EXPECT_FALSE(tables.contains(s("kur")));
    // Only the permanent tables' own columns; no row numbers.
    const QJsonObject table = tables.value(s("Q_master_table")).toArray().first().toObject();
    EXPECT_FALSE(table.contains(s("waiter")));
    EXPECT_FALSE(table.contains(s("Q_ID")));

    auto site = otherSite();
    auto db = site->open();
    EXPECT_GT(importMasterData(*db, first), 100);
    EXPECT_EQ(exportMasterData(*db), first);
    // The imported table is free.
    EXPECT_EQ(db->scalar(s("SELECT waiter FROM Q_master_table WHERE Masa = '3'")).toString(), s(""));
    // New products go on after the codes brought along, and the site works on.
    const AdminAccess products{AdminScreen::Products, {}, true};
    const QString code = saveProduct(*db, products, {},
                                     {{s("GRUP"), s("ÇORBALAR")}, {s("ADI"), s("Yeni Çorba")},
                                      {s("SFIYAT"), s("70")}});
    EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM Q_ITEMS WHERE KODU = :k"), {{s("k"), code}}).toInt(), 1);
}

// A refused file changes nothing, says where it is wrong, and only goes into an empty site.
TEST_F(MasterFileTest, ABadFileOrAFilledSiteIsRefused)
{
    loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    const QByteArray good = exportMasterData(*m_db);
    EXPECT_THROW(importMasterData(*m_db, good), UserError); // not an empty site

    auto edited = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject root = QJsonDocument::fromJson(good).object();
        QJsonObject tables = root.value(s("tablolar")).toObject();
        change(tables);
        root.insert(s("tablolar"), tables);
        return QJsonDocument(root).toJson();
    };
    auto inRow = [](const char* table, const char* column, const QJsonValue& v) {
        return [=](QJsonObject& tables) {
            QJsonArray rows = tables.value(s(table)).toArray();
            QJsonObject last = rows.last().toObject();
            last.insert(s(column), v);
            rows.replace(rows.size() - 1, last);
            tables.insert(s(table), rows);
        };
    };
    struct Case {
        QByteArray file;
        const char* message;
    };
    const Case cases[] = {
        {"{ not json", "JSON"},
        {"{\"bicim\": \"baska\"}", "ana veri dosyası değil"},
        {edited([](QJsonObject& t) { t.insert(s("Q_adisyon"), QJsonArray{}); }), "bilinmeyen tablo"},
        {edited(inRow("q_admin_c", "clnum", QString(81, u'x'))), "en fazla 80 karakter"},
        {edited(inRow("q_admin_c", "kolon", s("altı"))), "sayı olmalı"},
        {edited(inRow("q_admin_c", "mixedmod", 1)), "true ya da false"},
        {edited(inRow("q_admin_c", "ID_MS", 1)), "bilinmeyen sütun"},
        {edited(inRow("q_admin_c", "pcadi", s("a\x01"))), "kontrol karakteri"},
        {edited(inRow("kurtanim", "kisa", QString(11, u'U'))), "en fazla 10 karakter"},
    };
    for (const Case& c : cases) {
        auto site = otherSite();
        auto db = site->open();
        try {
            importMasterData(*db, c.file);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains(s(c.message))) << e.text().toStdString();
        }
        // Nothing of the earlier tables was written.
        EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM Q_Admin")).toInt(), 0) << c.message;
        EXPECT_EQ(db->scalar(s("SELECT COUNT(*) FROM Q_Department")).toInt(), 0) << c.message;
    }
}

} // namespace
