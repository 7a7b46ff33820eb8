#include "data/schema.h"

#include <utility>

#include "data/dialect.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

void addView(Schema& schema, QString name, QStringList columns,
             std::function<QString(const Dialect&)> sql)
{
    schema.views.push_back(ViewDef{std::move(name), std::move(columns), std::move(sql)});
}

// Cash-journal rows with their desk's KASAADI and ACIKLAMA; `where` selects the rows.
QString cashWithDesk(const Dialect& d, const QString& where)
{
    QString sql = u"SELECT "_s + d.dateTimeOf(u"Tarih"_s, u"Saat"_s) +
                  u" AS zaman, k.KASAADI, k.ACIKLAMA, c.HESADI, c.Tarih, c.Saat, c.Detay, "
                  u"c.Islem, c.Q_odemetipi, c.Borc, c.Alacak, c.Bakiye, c.CARIHESAP_ID, "
                  u"c.AHESAP, c.AADI, c.AGRUP "
                  u"FROM Q_kasa_detay c LEFT JOIN Q_Kasa k ON k.KASAADI = c.HESADI"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    return sql;
}

const QStringList cashWithDeskColumns = {
    u"zaman"_s,   u"KASAADI"_s, u"ACIKLAMA"_s,     u"HESADI"_s,       u"Tarih"_s,  u"Saat"_s,
    u"Detay"_s,   u"Islem"_s,   u"Q_odemetipi"_s,  u"Borc"_s,         u"Alacak"_s, u"Bakiye"_s,
    u"CARIHESAP_ID"_s, u"AHESAP"_s, u"AADI"_s,     u"AGRUP"_s,
};

} // namespace

void addCheckViews(Schema& schema)
{
    // Products with a quick-sale number. Category and department come from the lowest row of
    // the group, so a group listed twice still gives one row per product.
    addView(schema, u"Q_FAST_SALE"_s,
            {u"SATNO"_s, u"KODU"_s, u"ADI"_s, u"GRUP"_s, u"CATEGORY"_s, u"DEPARTMENT"_s,
             u"SFIYAT"_s, u"MALIYET"_s},
            [](const Dialect&) -> QString {
                return u"SELECT i.SATNO, i.KODU, i.ADI, i.GRUP, "
                       u"(SELECT g.CATEGORY FROM Q_Grups g WHERE g.Grup = i.GRUP "
                       u"ORDER BY g.GRUP_ID LIMIT 1) AS CATEGORY, "
                       u"(SELECT s.DEPARTMENT FROM Q_Admin_Second s WHERE s.GRUP = i.GRUP "
                       u"ORDER BY s.D_ID LIMIT 1) AS DEPARTMENT, "
                       u"i.SFIYAT, i.MALIYET "
                       u"FROM Q_ITEMS i "
                       u"WHERE i.SATNO IS NOT NULL AND i.SATNO <> 0"_s;
            });

    // The check discount's two parts of a table's lines: products it applies to, and products
    // excluded from it (`Q_ITEMS_IND`, by name). Together they hold every line once.
    addView(schema, u"Q_master_detay_w_n"_s, {u"hall_name"_s, u"masa"_s, u"total"_s},
            [](const Dialect&) -> QString {
                return u"SELECT d.hall_name, d.masa, COALESCE(SUM(d.total), 0) AS total "
                       u"FROM Q_master_detay d WHERE NOT EXISTS (SELECT 1 FROM Q_ITEMS_IND x "
                       u"WHERE x.ADI = d.ReceteAdi) GROUP BY d.hall_name, d.masa"_s;
            });
    addView(schema, u"Q_master_detay_w_y"_s, {u"hall_name"_s, u"masa"_s, u"total"_s},
            [](const Dialect&) -> QString {
                return u"SELECT d.hall_name, d.masa, COALESCE(SUM(d.total), 0) AS total "
                       u"FROM Q_master_detay d WHERE EXISTS (SELECT 1 FROM Q_ITEMS_IND x "
                       u"WHERE x.ADI = d.ReceteAdi) GROUP BY d.hall_name, d.masa"_s;
            });

    // Time of day of the last order of each table that has lines.
    addView(schema, u"Q_table_time"_s, {u"hall_name"_s, u"masa"_s, u"sonsip"_s},
            [](const Dialect&) -> QString {
                return u"SELECT hall_name, masa, MAX(sip_time) AS sonsip "
                       u"FROM Q_master_detay GROUP BY hall_name, masa"_s;
            });

    // Open amount per hall and its share, in percent, of all open amount.
    addView(schema, u"Q_acikmasa"_s, {u"MDY_ID"_s, u"hall_name"_s, u"toplam"_s, u"oran"_s},
            [](const Dialect&) -> QString {
                return u"SELECT MIN(m.Q_ID) AS MDY_ID, m.hall_name, "
                       u"COALESCE(SUM(m.subtotal), 0) AS toplam, "
                       u"CASE WHEN a.hepsi = 0 THEN 0 "
                       u"ELSE 100.0 * COALESCE(SUM(m.subtotal), 0) / a.hepsi END AS oran "
                       u"FROM Q_master_table m CROSS JOIN "
                       u"(SELECT COALESCE(SUM(subtotal), 0) AS hepsi FROM Q_master_table "
                       u"WHERE subtotal <> 0) a "
                       u"WHERE m.subtotal <> 0 "
                       u"GROUP BY m.hall_name, a.hepsi"_s;
            });
}

void addLedgerViews(Schema& schema)
{
    // The check register with the closing moment.
    addView(schema, u"Q_Ads"_s,
            {u"zaman"_s, u"ADS_NO"_s, u"tarih"_s, u"saat"_s, u"islem"_s, u"adisyon"_s,
             u"kasiyer"_s, u"garson"_s, u"cari"_s, u"detay"_s, u"tutar"_s, u"ind"_s,
             u"servis"_s, u"hall_name"_s, u"masa"_s, u"kuver"_s, u"pax"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"tarih"_s, u"saat"_s) +
                       u" AS zaman, ADS_NO, tarih, saat, islem, adisyon, kasiyer, garson, "
                       u"cari, detay, tutar, ind, servis, hall_name, masa, kuver, pax "
                       u"FROM Q_adisyon"_s;
            });

    addView(schema, u"Q_kasa_sorgu"_s,
            {u"zaman"_s, u"HESADI"_s, u"Q_odemetipi"_s, u"Borc"_s, u"Alacak"_s, u"Tarih"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"Tarih"_s, u"Saat"_s) +
                       u" AS zaman, HESADI, Q_odemetipi, Borc, Alacak, Tarih FROM Q_kasa_detay"_s;
            });

    // Money taken in that is neither an expense nor half of a desk transfer.
    addView(schema, u"Q_Kasiyer_islem_TAHSIL"_s, cashWithDeskColumns,
            [](const Dialect& d) -> QString {
                return cashWithDesk(d, u"c.CARIHESAP_ID IS NULL AND c.DOVIZ_ID IS NULL "
                                       u"AND c.Alacak > 0"_s);
            });

    addView(schema, u"Q_Kasiyer_islem_MASRAF"_s, cashWithDeskColumns,
            [](const Dialect& d) -> QString {
                return cashWithDesk(d, u"c.CARIHESAP_ID IS NOT NULL"_s);
            });

    addView(schema, u"Q_Kasiyer_bakiye"_s, cashWithDeskColumns,
            [](const Dialect& d) -> QString { return cashWithDesk(d, QString()); });

    // Expense rows with month and weekday names for the expense graphs.
    addView(schema, u"Q_Masraf_graf"_s,
            {u"KAYIT_NO"_s, u"CARIHESAP_ID"_s, u"HESNO"_s, u"HESADI"_s, u"DOVIZ_ID"_s,
             u"Grup"_s, u"Saat"_s, u"Tarih"_s, u"Detay"_s, u"Islem"_s, u"Q_odemetipi"_s,
             u"Borc"_s, u"Alacak"_s, u"Bakiye"_s, u"SIRKET"_s, u"AHESAP"_s, u"AADI"_s,
             u"AGRUP"_s, u"zaman"_s, u"AYY"_s, u"Gun"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT KAYIT_NO, CARIHESAP_ID, HESNO, HESADI, DOVIZ_ID, Grup, Saat, "
                       u"Tarih, Detay, Islem, Q_odemetipi, Borc, Alacak, Bakiye, SIRKET, "
                       u"AHESAP, AADI, AGRUP, "_s +
                       d.dateTimeOf(u"Tarih"_s, u"Saat"_s) + u" AS zaman, "_s +
                       d.monthName(u"Tarih"_s) + u" AS AYY, "_s + d.weekdayName(u"Tarih"_s) +
                       u" AS Gun FROM Q_kasa_detay WHERE CARIHESAP_ID IS NOT NULL"_s;
            });

    addView(schema, u"Q_CUSTOMER_MOVE"_s,
            {u"KAYIT_NO"_s, u"CARIHESAP_ID"_s, u"HESNO"_s, u"HESADI"_s, u"DOVIZ_ID"_s,
             u"Grup"_s, u"irsno"_s, u"fno"_s, u"Saat"_s, u"Tarih"_s, u"ads"_s, u"Detay"_s,
             u"Islem"_s, u"Q_odemetipi"_s, u"Borc"_s, u"Alacak"_s, u"Garson"_s, u"Salon"_s,
             u"Pax"_s, u"indirim"_s, u"mahsup"_s, u"toplu"_s, u"PC_NAME"_s, u"sirket"_s,
             u"sube"_s, u"subeonay"_s, u"zaman"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT KAYIT_NO, CARIHESAP_ID, HESNO, HESADI, DOVIZ_ID, Grup, irsno, "
                       u"fno, Saat, Tarih, ads, Detay, Islem, Q_odemetipi, Borc, Alacak, "
                       u"Garson, Salon, Pax, indirim, mahsup, toplu, PC_NAME, sirket, sube, "
                       u"subeonay, "_s +
                       d.dateTimeOf(u"Tarih"_s, u"Saat"_s) +
                       u" AS zaman FROM Q_Customer_details"_s;
            });

    // Movements summed per account and month. Grouping by the month name itself keeps the
    // select list valid on PostgreSQL; names and months correspond one to one.
    addView(schema, u"Q_CUSTOMER_MONTHLY2"_s,
            {u"Ay"_s, u"yil"_s, u"HESNO"_s, u"HESADI"_s, u"Borc"_s, u"Alacak"_s, u"indirim"_s,
             u"Bakiye"_s},
            [](const Dialect& d) -> QString {
                const QString month = d.monthName(u"Tarih"_s);
                const QString year = d.yearNumber(u"Tarih"_s);
                return u"SELECT "_s + month + u" AS Ay, "_s + year +
                       u" AS yil, HESNO, HESADI, "
                       u"COALESCE(SUM(Borc), 0) AS Borc, COALESCE(SUM(Alacak), 0) AS Alacak, "
                       u"COALESCE(SUM(indirim), 0) AS indirim, "
                       u"COALESCE(SUM(Borc), 0) - COALESCE(SUM(Alacak), 0) AS Bakiye "
                       u"FROM Q_Customer_details GROUP BY "_s +
                       year + u", "_s + month + u", HESNO, HESADI"_s;
            });
}

} // namespace ostrima

namespace ostrima {

using namespace Qt::StringLiterals;

// --- Day-end report views ------------------------------------------------------------------
// Every one carries `zaman`, the row's date and time together, which the reports filter: a
// business night runs past midnight, so a date column alone would cut it in two. Every one
// carries its rows' date column too: the reports narrow by it first, through its index. An alias
// that a table of the view spells otherwise ("urun", "ZAMAN") is quoted, so the view keeps
// the spelling the reports read.
void addReportViews(Schema& schema)
{
    const auto product = [](const Dialect& d) {
        // Sold menu items (product rows of the stock journal), with the moment they were sold.
        return d.dateTimeOf(u"m.tarih"_s, u"m.Saat"_s);
    };

    addView(schema, u"Q_ITEMS_MOVE_PRODUCT"_s,
            {u"zaman"_s, u"S_ID"_s, u"tarih"_s, u"Saat"_s, u"waiter"_s, u"Islem"_s, u"HESNO"_s,
             u"HESADI"_s, u"hesgrup"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s,
             u"department"_s, u"Adet"_s, u"Cikan"_s, u"Fiyat"_s, u"Tutar"_s, u"Maliyet"_s,
             u"Kdv"_s, u"hall_name"_s, u"adsno"_s, u"ack"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.S_ID, m.tarih, m.Saat, m.waiter, m.Islem, m.HESNO, "
                       u"m.HESADI, m.hesgrup, m.StokKodu, m.StokAdi, m.Grup, m.department, "
                       u"m.Adet, m.Cikan, m.Fiyat, COALESCE(m.Tutar, 0) AS Tutar, "
                       u"COALESCE(m.Maliyet, 0) AS Maliyet, m.Kdv, m.hall_name, m.adsno, m.ack "
                       u"FROM Q_Items_mov m WHERE m.urun = TRUE"_s;
            });

    addView(schema, u"Q_URUN_SAT_KDV"_s,
            {u"zaman"_s, u"Grup"_s, u"Kategori"_s, u"StokKodu"_s, u"Urun"_s, u"Maliyet"_s,
             u"Tutar"_s, u"Adet"_s, u"KDVORAN"_s, u"NETFIYAT"_s, u"KDVSI"_s, u"tarih"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.Grup, (SELECT g.CATEGORY FROM Q_Grups g WHERE g.Grup = "
                       u"m.Grup ORDER BY g.GRUP_ID LIMIT 1) AS Kategori, m.StokKodu, "
                       u"m.StokAdi AS \"Urun\", COALESCE(m.Maliyet, 0) AS Maliyet, "
                       u"COALESCE(m.Tutar, 0) AS Tutar, m.Adet, COALESCE(m.Kdv, 0) AS KDVORAN, "
                       u"COALESCE(m.Tutar, 0) / (1 + COALESCE(m.Kdv, 0) / 100.0) AS NETFIYAT, "
                       u"COALESCE(m.Tutar, 0) - COALESCE(m.Tutar, 0) / "
                       u"(1 + COALESCE(m.Kdv, 0) / 100.0) AS KDVSI, m.tarih "
                       u"FROM Q_Items_mov m WHERE m.urun = TRUE AND m.Islem <> 'Zayi'"_s;
            });

    // Checks split by the VAT rates of their items.
    addView(schema, u"Q_odemetipleri_kdv"_s,
            {u"zaman"_s, u"tarih"_s, u"saat"_s, u"ADS_NO"_s, u"islem"_s, u"adisyon"_s,
             u"KDVORAN"_s, u"tutar"_s, u"NETFIYAT"_s, u"KDVSI"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"a.tarih"_s, u"a.saat"_s) +
                       u" AS zaman, a.tarih, a.saat, a.ADS_NO, a.islem, a.adisyon, "
                       u"COALESCE(m.Kdv, 0) AS KDVORAN, SUM(COALESCE(m.Tutar, 0)) AS tutar, "
                       u"SUM(COALESCE(m.Tutar, 0) / (1 + COALESCE(m.Kdv, 0) / 100.0)) AS NETFIYAT, "
                       u"SUM(COALESCE(m.Tutar, 0) - COALESCE(m.Tutar, 0) / "
                       u"(1 + COALESCE(m.Kdv, 0) / 100.0)) AS KDVSI "
                       u"FROM Q_adisyon a JOIN Q_Items_mov m ON m.adsno = a.adisyon "
                       u"AND m.urun = TRUE AND m.Islem <> 'Zayi' "
                       u"GROUP BY a.tarih, a.saat, a.ADS_NO, a.islem, a.adisyon, "
                       u"COALESCE(m.Kdv, 0)"_s;
            });

    // One row per check: the reports sum discount, service, amount and the count per waiter.
    addView(schema, u"Q_Ads_wai_islem"_s,
            {u"zaman"_s, u"tarih"_s, u"garson"_s, u"islem"_s, u"indirim"_s, u"servis"_s,
             u"tutar"_s, u"adstop"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"tarih"_s, u"saat"_s) +
                       u" AS zaman, tarih, garson, islem, COALESCE(ind, 0) AS indirim, "
                       u"COALESCE(servis, 0) AS servis, COALESCE(tutar, 0) AS tutar, "
                       u"1 AS adstop FROM Q_adisyon WHERE adisyon IS NOT NULL"_s;
            });

    // Cover charges of the checks, with the hall (`Salon`) and the business moment.
    addView(schema, u"Q_kuver"_s,
            {u"zaman"_s, u"Tarih"_s, u"Salon"_s, u"adisyon"_s, u"kuver"_s, u"pax"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"tarih"_s, u"saat"_s) +
                       u" AS zaman, tarih AS \"Tarih\", hall_name AS Salon, adisyon, "
                       u"COALESCE(kuver, 0) AS kuver, COALESCE(pax, 0) AS pax "
                       u"FROM Q_adisyon WHERE COALESCE(kuver, 0) <> 0 OR COALESCE(pax, 0) <> 0"_s;
            });

    // Group and department keep the key collation through COALESCE (SQLite drops it), so the
    // groups sort alike on both backends. The category is the group's lowest row's: PostgreSQL
    // joins it once per group (a lookup for every journal row took it twice as long), SQLite
    // looks it up per row (its join took longer).
    addView(schema, u"Q_yiyecek_icecek_grup"_s,
            {u"zaman"_s, u"CATEGORY"_s, u"GRUP"_s, u"department"_s, u"Tutar"_s, u"tarih"_s},
            [product](const Dialect& d) -> QString {
                const bool join = d.backend() == Backend::PostgreSQL;
                return u"SELECT "_s + product(d) + u" AS zaman, "_s +
                       (join ? u"COALESCE(c.CATEGORY, '')"_s
                             : u"COALESCE((SELECT g.CATEGORY FROM Q_Grups g WHERE g.Grup = "
                               u"m.Grup ORDER BY g.GRUP_ID LIMIT 1), '')"_s) +
                       u" AS CATEGORY, COALESCE(m.Grup, '') COLLATE "_s + d.keyCollation() +
                       u" AS \"GRUP\", COALESCE(m.department, '') COLLATE "_s +
                       d.keyCollation() +
                       u" AS department, COALESCE(m.Tutar, 0) AS Tutar, m.tarih "
                       u"FROM Q_Items_mov m "_s +
                       (join ? u"LEFT JOIN (SELECT g.Grup, g.CATEGORY FROM Q_Grups g "
                               u"WHERE g.GRUP_ID = (SELECT MIN(f.GRUP_ID) FROM Q_Grups f "
                               u"WHERE f.Grup = g.Grup)) c ON c.Grup = m.Grup "_s
                             : QString()) +
                       u"WHERE m.urun = TRUE AND m.Islem <> 'Zayi'"_s;
            });

    // The return audit rows.
    addView(schema, u"Q_iadeler"_s,
            {u"zaman"_s, u"GUN"_s, u"garson"_s, u"username"_s, u"sebep"_s, u"hall_name"_s,
             u"masa"_s, u"adisyon"_s, u"URUN_ADI"_s, u"ADET"_s, u"total"_s, u"deta"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"GUN"_s, u"ZAMAN"_s) +
                       u" AS \"zaman\", GUN, garson, username, sebep, hall_name, masa, adisyon, "
                       u"URUN_ADI, ADET, total, deta FROM Q_bugs WHERE sebep = 'Iade'"_s;
            });

    // Items of complimentary and unpaid closings with their menu price.
    addView(schema, u"Q_Odenmez_ikramS"_s,
            {u"zaman"_s, u"tarih"_s, u"Saat"_s, u"Islem"_s, u"HESNO"_s, u"HESADI"_s,
             u"adsno"_s, u"hall_name"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s, u"Adet"_s,
             u"SFIYAT"_s, u"SFIYAT1"_s, u"Maliyet"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.tarih, m.Saat, m.Islem, m.HESNO, m.HESADI, m.adsno, "
                       u"m.hall_name, m.StokKodu, m.StokAdi, m.Grup, m.Adet, "
                       u"COALESCE(i.SFIYAT, 0) AS SFIYAT, "
                       u"COALESCE(i.SFIYAT, 0) * COALESCE(m.Adet, 0) AS SFIYAT1, "
                       u"COALESCE(m.Maliyet, 0) AS Maliyet "
                       u"FROM Q_Items_mov m LEFT JOIN Q_ITEMS i ON i.KODU = m.StokKodu "
                       u"WHERE m.urun = TRUE AND m.Islem IN ('IKRAM', 'ODENMEZ')"_s;
            });

    addView(schema, u"Q_urun_zayi"_s,
            {u"zaman"_s, u"tarih"_s, u"Saat"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s,
             u"department"_s, u"Adet"_s, u"Fiyat"_s, u"Tutar"_s, u"waiter"_s, u"Maliyet"_s},
            [](const Dialect& d) -> QString {
                return u"SELECT "_s + d.dateTimeOf(u"tarih"_s, u"Saat"_s) +
                       u" AS zaman, tarih, Saat, StokKodu, StokAdi, Grup, department, "
                       u"COALESCE(Adet, 0) AS Adet, COALESCE(Fiyat, 0) AS Fiyat, "
                       u"COALESCE(Tutar, 0) AS Tutar, waiter, COALESCE(Maliyet, 0) AS Maliyet "
                       u"FROM Q_Items_zayi"_s;
            });

    // Ingredients wasted (`Zayi`) and used up by sales (`Tuketim`).
    addView(schema, u"Q_zayi_tuketim"_s,
            {u"zaman"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s, u"department"_s, u"Zayi"_s,
             u"Tuketim"_s, u"Tutar"_s, u"tarih"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.StokKodu, m.StokAdi, m.Grup, m.department, "
                       u"CASE WHEN m.Islem = 'Zayi' THEN COALESCE(NULLIF(m.Zayi, 0), m.Cikan, 0) "
                       u"ELSE 0 END AS Zayi, "
                       u"CASE WHEN m.Islem = 'Zayi' THEN 0 ELSE COALESCE(m.Cikan, 0) END "
                       u"AS \"Tuketim\", COALESCE(m.Tutar, 0) AS Tutar, m.tarih "
                       u"FROM Q_Items_mov m WHERE m.urun = FALSE"_s;
            });

    // What the staff consumed: items of complimentary and unpaid closings charged to a card.
    addView(schema, u"Q_zayipersonel"_s,
            {u"zaman"_s, u"Islem"_s, u"HESADI"_s, u"adsno"_s, u"StokAdi"_s, u"Grup"_s,
             u"Adet"_s, u"SFIYAT1"_s, u"tarih"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.Islem, m.HESADI, m.adsno, m.StokAdi, m.Grup, m.Adet, "
                       u"COALESCE(i.SFIYAT, 0) * COALESCE(m.Adet, 0) AS SFIYAT1, m.tarih "
                       u"FROM Q_Items_mov m LEFT JOIN Q_ITEMS i ON i.KODU = m.StokKodu "
                       u"WHERE m.urun = TRUE AND m.Islem IN ('IKRAM', 'ODENMEZ') "
                       u"AND m.hesgrup <> 'Kasa'"_s;
            });

    // Sold items with their amount, for the average sale price over a period.
    addView(schema, u"Q_cikan_urun_ort"_s,
            {u"zaman"_s, u"Tarih"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s, u"Adet"_s,
             u"Tutar"_s},
            [product](const Dialect& d) -> QString {
                return u"SELECT "_s + product(d) +
                       u" AS zaman, m.tarih AS \"Tarih\", m.StokKodu, m.StokAdi, m.Grup, "
                       u"COALESCE(m.Adet, 0) AS Adet, COALESCE(m.Tutar, 0) AS Tutar "
                       u"FROM Q_Items_mov m WHERE m.urun = TRUE AND m.Islem = 'Satış'"_s;
            });
}

} // namespace ostrima
