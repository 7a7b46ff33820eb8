/*
 * Books a menu product as waste. It looks the product up in Q_ITEMS, writes one Zayi row to
 * Q_Items_zayi, and writes one Zayi stock movement to Q_Items_mov for each recipe ingredient, all
 * stamped with the same time and business day. businessDate supplies that day: the session's date
 * when it is valid, otherwise the clock's today.
 */
#include "service/waste_book.h"

#include <vector>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/row_writer.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

QDate businessDate(const Terminal& t)
{
    return t.session.tarih.isValid() ? t.session.tarih : t.clock.today();
}

} // namespace

bool bookWaste(const Terminal& t, const QString& code, double q, const QString& waiter)
{
    Db& db = t.db;
    const QString& hall = t.session.pos_ed;
    // The product is the first with this code by URUN_ID. Its department is the first
    // Q_Admin_Second row, by D_ID, that routes the product's group in the current hall, and the
    // store is empty when no row does.
    Query item = db.exec(
        u"SELECT i.KODU, i.ADI, i.GRUP, i.SFIYAT, i.MALIYET, "
        u"(SELECT s.DEPARTMENT FROM Q_Admin_Second s WHERE s.hall_name = :h AND "
        u"s.GRUP = i.GRUP ORDER BY s.D_ID LIMIT 1) AS store "
        u"FROM Q_ITEMS i WHERE i.KODU = :k ORDER BY i.URUN_ID LIMIT 1"_s,
        {{u"h"_s, hall}, {u"k"_s, code}});
    if (!item.next())
        return false; // not a product of the menu (a feature line): nothing to book
    const QString store = item.text(u"store"_s);
    const QString itemCode = item.text(u"KODU"_s), itemName = item.text(u"ADI"_s),
                  itemGroup = item.text(u"GRUP"_s);
    const double price = item.number(u"SFIYAT"_s), cost = item.number(u"MALIYET"_s);
    const QString now = t.clock.timeText();
    const QDate day = businessDate(t);
    // The row is priced at sale price and costed at cost, each multiplied by q: q 2 with SFIYAT 40
    // and MALIYET 15 gives Tutar 80 and Maliyet 30. The unit fields are written as 0.
    insertRow(db, u"Q_Items_zayi"_s,
              {{u"Saat"_s, now},
               {u"Islem"_s, u"Zayi"_s},
               {u"tarih"_s, day},
               {u"StokKodu"_s, itemCode},
               {u"StokAdi"_s, itemName},
               {u"Grup"_s, itemGroup},
               {u"department"_s, store},
               {u"Olcu"_s, u"0"_s},
               {u"Birim"_s, u"0"_s},
               {u"BIRIMMIK"_s, 0.0},
               {u"Adet"_s, q},
               {u"Fiyat"_s, price},
               {u"Tutar"_s, price * q},
               {u"urun"_s, true},
               {u"waiter"_s, waiter},
               {u"Maliyet"_s, cost * q}});
    // An ingredient's group and unit come from its own Q_ITEMS row through the left join, so an
    // ingredient with no such row still gets a movement.
    Query recipe = db.exec(
        u"SELECT r.StokKodu, r.StokAdi, r.AMBMIKTAR, r.Miktar, r.Fiyati, r.afiyat, "
        u"g.GRUP, g.BIRIMAGR FROM Q_ITEMS_DETAY r LEFT JOIN Q_ITEMS g ON g.KODU = r.StokKodu "
        u"WHERE r.ReceteKodu = :k ORDER BY r.StokAdi"_s,
        {{u"k"_s, code}});
    struct Ingredient {
        QString code, name, group, olcu, birim;
        double miktar, fiyati, afiyat;
    };
    // All ingredients are read before the first insert, so no insert runs while the recipe query
    // is still being stepped.
    std::vector<Ingredient> rows;
    while (recipe.next())
        rows.push_back({recipe.text(u"StokKodu"_s), recipe.text(u"StokAdi"_s),
                        recipe.text(u"GRUP"_s), recipe.text(u"AMBMIKTAR"_s),
                        numfmt::asStored(recipe.number(u"BIRIMAGR"_s)),
                        recipe.number(u"Miktar"_s), recipe.number(u"Fiyati"_s),
                        recipe.number(u"afiyat"_s)});
    for (const Ingredient& r : rows) {
        // Quantities scale by q: Miktar 0.15 with q 2 gives Adet and Zayi 0.3. Tutar and Maliyet
        // are q times Fiyati and afiyat.
        insertRow(db, u"Q_Items_mov"_s,
                  {{u"tarih"_s, day},
                   {u"Saat"_s, now},
                   {u"Islem"_s, u"Zayi"_s},
                   {u"StokKodu"_s, r.code},
                   {u"StokAdi"_s, r.name},
                   {u"Grup"_s, r.group},
                   {u"department"_s, store},
                   {u"Olcu"_s, r.olcu},
                   {u"Birim"_s, r.birim},
                   {u"BIRIMMIK"_s, r.miktar},
                   {u"Adet"_s, q * r.miktar},
                   {u"urun"_s, false},
                   {u"Fiyat"_s, r.fiyati},
                   {u"Tutar"_s, q * r.fiyati},
                   {u"Zayi"_s, q * r.miktar},
                   {u"Maliyet"_s, q * r.afiyat}});
    }
    // A product with no recipe rows still counts as booked, with only its waste row written.
    return true;
}

} // namespace ostrima
