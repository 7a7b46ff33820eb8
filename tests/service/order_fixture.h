/*
 * Test fixture for order entry. SetUp builds on ServiceTest and fills the session with hall SALON,
 * table 5, terminal PC1 and waiter Ali. It then seeds one hall, one table, group Izgara with its
 * department and invoice rows, the terminal's display settings and product Kebap, and only then
 * creates and shows an OrderEntry. Tests add more products with addProduct, drive the screen with
 * pick, and read results with count and headerNumber.
 */
#pragma once

#include <memory>

#include "service/order_entry.h"
#include "service/service_fixture.h"

namespace ostrima::test {

// One hall "SALON" with table "5", a group "Izgara" made in the kitchen, and this terminal's
// settings; products are added per test.
class OrderTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        m_session.pos_ed = s("SALON");
        m_session.masano = s("5");
        m_session.lblpcadi = s("PC1");
        m_session.waiter = s("Ali");
        addHall(s("SALON"), {{s("fiyattipi"), 1.0}, {s("azyuzde"), 80.0}});
        addTable(s("SALON"), s("5"), 1);
        insertRow(*m_db, s("Q_Admin_Second"),
                  {{s("hall_name"), s("SALON")}, {s("GRUP"), s("Izgara")},
                   {s("DEPARTMENT"), s("MUTFAK")}, {s("articel_id"), 3}});
        insertRow(*m_db, s("Q_Grups"), {{s("Grup"), s("Izgara")}, {s("CATEGORY"), s("Yemek")},
                                        {s("fatura"), s("F1")}});
        insertRow(*m_db, s("q_admin_c"), {{s("clnum"), s("PC1")}, {s("grupfont"), 4.0},
                                          {s("urunfont"), 5.0}, {s("kritik"), true}});
        addProduct(s("Kebap"), s("100"), 15.0);
        m_entry = std::make_unique<OrderEntry>(terminal());
        m_entry->show();
    }

    // Columns in more are combined with the defaults through merged. Every product lands in group
    // Izgara as a sellable item with cost 5.
    void addProduct(const QString& name, const QString& code, double price, const Row& more = {})
    {
        insertRow(*m_db, s("Q_ITEMS"),
                  merged({{s("KODU"), code}, {s("ADI"), name}, {s("GRUP"), s("Izgara")},
                          {s("URUN"), true}, {s("SFIYAT"), price}, {s("MALIYET"), 5.0}},
                         more));
    }

    // Selects a product of the group and types the quantity.
    void pick(const QString& name, const QString& quantity = s("1"))
    {
        m_entry->chooseGroup(s("Izgara"));
        // If no tile carries that name, nothing is chosen and only the quantity is typed.
        for (const ProductTile& t : m_entry->products())
            if (t.ADI == name)
                m_entry->chooseProduct(t);
        // The quantity is cleared first so the typed digits start from empty, then entered one key
        // per character; "12" is two key presses.
        m_entry->clearQuantity();
        for (const QChar c : quantity)
            m_entry->key(QString(c));
    }

    int count(const QString& sql) { return m_db->scalar(sql).toInt(); }
    // Reads one column of the header row for SALON table 5 as a number.
    double headerNumber(const char* column)
    {
        return header(s("SALON"), s("5"), s(column)).toDouble();
    }

    std::unique_ptr<OrderEntry> m_entry;
};

} // namespace ostrima::test
