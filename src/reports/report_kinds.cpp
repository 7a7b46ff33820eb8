#include "reports/report_kinds.h"

#include <QHash>
#include <QRegularExpression>

#include "data/item_sums.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The period filter `{P:day}`: the views' `zaman` (date and time of the row together) from
// the first to the last moment. Beside it the row's date column `day` from the first date to
// the day after the last: that range holds every row the moments hold (a moment's date is
// its row's date) and lets the database take the rows through the journal's date index,
// which the computed moment cannot use. A row dated strictly between the first and the last
// date lies within the period whatever its time, so only the rows of the first and the last
// date have their moment computed. The ends are open so that a date stored with a time
// still falls in.
QString p(const char* sql)
{
    static const QRegularExpression filter(u"\\{P:([A-Za-z_]+)\\}"_s);
    return QString::fromUtf8(sql).replace(
        filter, u"(\\1 >= :BasGun AND \\1 < :BitGun AND (\\1 >= :IcBas AND \\1 < :IcBit OR "
                u"zaman BETWEEN :Bastar AND :BitTar))"_s);
}

ReportKind kind(const char* id, const char* caption, std::vector<ReportDataSetDef> sets,
                bool usesPeriod = true)
{
    return {QString::fromUtf8(id), QString::fromUtf8(caption), std::move(sets), usesPeriod};
}

ReportDataSetDef set(const char* name, const char* sql, Params values = {})
{
    return {QString::fromUtf8(name), p(sql), std::move(values)};
}

// The stock journal summed over a period, from its daily sums (`Q_Items_mov_gun`) for the
// dates strictly inside the period and from its rows (`Q_Items_mov_satir`) for the first and
// the last date, cut by the moment. `u` is the union of the two in the sums' columns; a text
// key is '' with a bit of `bosalan` where the journal held NULL, so `key(…)` gives it back and
// `keys(…)` groups by it. The daily sums come first: their columns give the union the key
// collation of the journal.
QString daily(const QString& select, const QString& where, const QString& groupBy,
              const QString& orderBy)
{
    const QString cols = itemSumColumns();
    // The first and the last date each by a range of its own, so that the database reads
    // only their rows through the date index (the last is none when the period ends on
    // the first date: `IcBit` is never before `IcBas`).
    const auto edge = [&cols](const QString& from, const QString& to) -> QString {
        return u" UNION ALL SELECT "_s + cols + u" FROM "_s +
               QString::fromLatin1(kItemRowsView) + u" WHERE tarih >= "_s + from +
               u" AND tarih < "_s + to + u" AND zaman BETWEEN :Bastar AND :BitTar"_s;
    };
    return u"SELECT "_s + select + u" FROM (SELECT "_s + cols + u" FROM "_s +
           QString::fromLatin1(kItemSumsTable) +
           u" WHERE tarih >= :IcBas AND tarih < :IcBit AND satir <> 0"_s +
           edge(u":BasGun"_s, u":IcBas"_s) + edge(u":IcBit"_s, u":BitGun"_s) + u") u WHERE "_s +
           where + u" GROUP BY "_s + groupBy + u" ORDER BY "_s + orderBy;
}

int nullBit(const QString& column)
{
    static const QHash<QString, int> bits = {{u"Islem"_s, 1},    {u"Grup"_s, 2},
                                             {u"department"_s, 4}, {u"StokKodu"_s, 8},
                                             {u"StokAdi"_s, 16}, {u"ack"_s, 32}};
    return bits.value(column);
}

// A text key of the union as the journal held it, named `as`.
QString key(const QString& column, const QString& as = QString())
{
    return u"CASE WHEN (u.bosalan & %1) = 0 THEN u.%2 END AS \"%3\""_s.arg(nullBit(column))
        .arg(column, as.isEmpty() ? column : as);
}

// The order of text keys as the journal's would sort: NULL where the backend puts it (first
// on SQLite, last on PostgreSQL), keys by the key collation (its name folds to the same on
// both).
QString sorted(const QStringList& columns)
{
    static const QStringList keyed = {u"Grup"_s, u"department"_s, u"StokKodu"_s};
    QStringList out;
    for (const QString& c : columns)
        out << u"CASE WHEN (u.bosalan & %1) = 0 THEN u.%2 END"_s.arg(nullBit(c)).arg(c) +
                   (keyed.contains(c) ? u" COLLATE TRKEY"_s : QString());
    return out.join(u", "_s);
}

QString keys(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << u"u."_s + c << u"(u.bosalan & %1)"_s.arg(nullBit(c));
    return out.join(u", "_s);
}

// SUM(Adet) of the journal: NULL when every row's is. (Functions, not constants: the reports
// are also made during static initialisation, by the benchmarks' registration.)
QString adetSum() { return u"CASE WHEN SUM(u.AdetSayisi) > 0 THEN SUM(u.Adet) END"_s; }
QString soldItems() { return u"u.urun = TRUE AND u.Islem = 'Satış'"_s; }
QString itemsNotWasted()
{
    return u"u.urun = TRUE AND u.Islem <> 'Zayi' AND (u.bosalan & 1) = 0"_s;
}

ReportDataSetDef dailySet(const char* name, const QString& sql)
{
    return {QString::fromUtf8(name), sql, {}};
}

// Rows of a report come in a fixed order (a key last), so a report and its CSV read the same
// on every backend.
std::vector<ReportKind> makeReports()
{
    const QString productSales = daily(
        key(u"Grup"_s) + u", "_s + key(u"StokKodu"_s) + u", "_s + key(u"StokAdi"_s) + u", "_s +
            adetSum() + u" AS \"Adet\", SUM(u.Maliyet) AS \"Maliyet\", "_s +
            u"SUM(u.Tutar) AS \"Tutar\""_s,
        soldItems(), keys({u"Grup"_s, u"StokKodu"_s, u"StokAdi"_s}),
        sorted({u"Grup"_s, u"StokAdi"_s, u"StokKodu"_s}));
    const QString hits = daily(
        key(u"StokKodu"_s) + u", "_s + key(u"StokAdi"_s) + u", "_s + key(u"Grup"_s) + u", "_s +
            adetSum() + u" AS \"Adet\", SUM(u.Tutar) AS \"Tutar\", CASE WHEN "_s + adetSum() +
            u" = 0 THEN 0 ELSE SUM(u.Tutar) / "_s + adetSum() + u" END AS \"Ortalama\""_s,
        soldItems(), keys({u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s}),
        u"\"Adet\" DESC, \"Tutar\" DESC, "_s + sorted({u"StokKodu"_s}));
    const QString stock = u"%1, %2, %3, SUM(u.%4) AS \"%4\", SUM(u.%4Tutar) AS \"Tutar\""_s.arg(
        key(u"department"_s), key(u"StokKodu"_s), key(u"StokAdi"_s));
    const QString stockKeys = keys({u"department"_s, u"StokKodu"_s, u"StokAdi"_s});
    const QString stockOrder = sorted({u"department"_s, u"StokAdi"_s, u"StokKodu"_s});
    const char* freeItems =
        "SELECT * FROM Q_Odenmez_ikramS WHERE {P:tarih} AND Islem = :xx "
        "ORDER BY HESADI, adsno, StokAdi, zaman";
    return {
        kind("reportpos1", "Salonlara Göre Satış Tutarları",
             {set("posi", "SELECT hall_name, islem, COUNT(*) AS adet, SUM(tutar) AS tutar, "
                          "SUM(ind) AS ind, SUM(servis) AS servis FROM Q_Ads WHERE {P:tarih} "
                          "AND tutar <> 0 GROUP BY hall_name, islem ORDER BY hall_name, islem")}),
        kind("urungruprap", "Ürün Grubu Satış Raporu", {dailySet("ugrups", productSales)}),
        kind("urungruprap2", "Ürün Grup Analiz",
             {dailySet("ugrups", productSales),
              dailySet("grptop2",
                       daily(key(u"Grup"_s) + u", SUM(u.Tutar) AS \"Tutar\", "_s + adetSum() +
                                 u" AS \"Adet\""_s,
                             soldItems(), keys({u"Grup"_s}), sorted({u"Grup"_s})))}),
        kind("urunsatisrap", "Ürün Satış Miktarları",
             {dailySet("usatis",
                       daily(key(u"StokKodu"_s) + u", "_s + key(u"StokAdi"_s) + u", "_s +
                                 key(u"Grup"_s) + u", "_s + adetSum() +
                                 u" AS \"Adet\", SUM(u.Maliyet) AS \"Maliyet\", "
                                 u"SUM(u.Tutar) AS \"Tutar\""_s,
                             soldItems(), keys({u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s}),
                             u"\"Tutar\" DESC, "_s + sorted({u"StokKodu"_s})))}),
        kind("odemetipleri", "Ödeme Tipleri",
             {set("odeme", "SELECT Q_odemetipi, COUNT(*) AS adet, "
                           "COALESCE(SUM(Alacak), 0) AS Alacak, COALESCE(SUM(Borc), 0) AS Borc, "
                           "COALESCE(SUM(Alacak), 0) - COALESCE(SUM(Borc), 0) AS Bakiye "
                           "FROM Q_kasa_sorgu WHERE {P:Tarih} GROUP BY Q_odemetipi "
                           "ORDER BY Q_odemetipi")}),
        kind("kasarapor", "Kasa Raporu",
             {set("kasa", "SELECT * FROM Q_Kasiyer_bakiye WHERE {P:Tarih} "
                          "ORDER BY HESADI, zaman, Detay, Q_odemetipi")}),
        kind("kuver", "Kuver Raporu",
             {set("kuverr", "SELECT * FROM Q_kuver WHERE {P:Tarih} "
                            "ORDER BY Salon, zaman, adisyon")}),
        kind("odetip2", "Günlük Kdv Tutarları",
             {set("odetiptops", "SELECT * FROM Q_odemetipleri_kdv WHERE {P:tarih} "
                                "ORDER BY islem, tarih, ADS_NO, KDVORAN")}),
        kind("kdvsizurunsatis", "Ürün Satış Net Kdv Ayrımı",
             {dailySet("kdvv",
                       daily(key(u"Grup"_s) + u", "_s + key(u"StokAdi"_s, u"Urun"_s) +
                                 u", u.Kdv AS \"KDVORAN\", "_s + adetSum() +
                                 u" AS \"Adet\", SUM(u.Tutar) AS \"Tutar\", "
                                 u"SUM(u.NETFIYAT) AS \"NETFIYAT\", SUM(u.KDVSI) AS \"KDVSI\""_s,
                             itemsNotWasted(), keys({u"Grup"_s, u"StokAdi"_s}) + u", u.Kdv"_s,
                             sorted({u"Grup"_s, u"StokAdi"_s}) + u", u.Kdv"_s))}),
        kind("adisyontutar", "Adisyon Tutarları",
             {set("adsrap", "SELECT * FROM Q_Ads WHERE {P:tarih} ORDER BY ADS_NO")}),
        kind("adisyondetay", "Adisyon Detayları",
             {set("adetay", "SELECT * FROM Q_Ads WHERE {P:tarih} ORDER BY ADS_NO"),
              set("adetaysatir", "SELECT adsno, StokAdi, Adet, Tutar FROM Q_ITEMS_MOVE_PRODUCT "
                                 "WHERE {P:tarih} ORDER BY adsno, S_ID")}),
        kind("acikmasalar", "Açık Masalar",
             {set("ackmasa", "SELECT hall_name, Masa, waiter, Adsno, pax, total, subtotal "
                             "FROM Q_master_table WHERE subtotal > 0 ORDER BY hall_name, Masa")},
             false),
        kind("hitsatilan", "Ürün Satış Tutarları Average", {dailySet("hitsatis", hits)}),
        kind("hitsatilan2", "En Hit Ürünler", {dailySet("hitsatpercent", hits)}),
        kind("salongelir", "Pos Ayrıntılı Adisyonlar",
             {set("salgelir9998", "SELECT * FROM Q_Ads WHERE {P:tarih} AND islem <> 'ODENMEZ' "
                                  "AND islem <> 'IKRAM' ORDER BY hall_name, ADS_NO")}),
        kind("serviseklenen", "Servis Eklenen Adisyonlar",
             {set("servi", "SELECT * FROM Q_Ads WHERE {P:tarih} AND servis <> 0 "
                           "ORDER BY kasiyer, islem, ADS_NO")}),
        kind("ikramrap", "Ikram Raporu",
             {set("odenmezrapor", freeItems, {{u"xx"_s, u"IKRAM"_s}})}),
        kind("odenmezrap", "Ödenmez Raporu",
             {set("odenmezrapor", freeItems, {{u"xx"_s, u"ODENMEZ"_s}})}),
        kind("yiyecek_icecek_grup", "Yiyecek İçecek Gelir Ayrımı",
             {dailySet("yice",
                       daily(u"SUM(u.Tutar) AS \"Tutar\", COALESCE((SELECT g.CATEGORY "
                             u"FROM Q_Grups g WHERE g.Grup = u.Grup ORDER BY g.GRUP_ID LIMIT 1), "
                             u"'') AS \"CATEGORY\", u.Grup AS \"GRUP\", "
                             u"u.department AS \"department\""_s,
                             itemsNotWasted(), u"u.Grup, u.department"_s,
                             u"\"CATEGORY\", u.Grup, u.department"_s))}),
        kind("iadeler", "iadeler",
             {set("iade", "SELECT * FROM Q_iadeler WHERE {P:GUN} ORDER BY zaman, URUN_ADI")}),
        kind("bonraporu", "Gün Bazında Garson Satışları",
             {set("garsonodetp", "SELECT garson, islem, SUM(adstop) AS adstop, "
                                 "SUM(indirim) AS indirim, SUM(servis) AS servis, "
                                 "SUM(tutar) AS tutar FROM Q_Ads_wai_islem WHERE {P:tarih} "
                                 "GROUP BY garson, islem ORDER BY garson, islem")}),
        kind("kasiyernakit", "Kasiyer Nakit Adisyonlar Raporu",
             {set("kasi_nakt", "SELECT * FROM Q_Ads WHERE {P:tarih} AND islem = 'NAKIT' "
                               "ORDER BY kasiyer, ADS_NO")}),
        kind("kasiyersade", "Kasiyer Adisyon Raporu",
             {set("adis2", "SELECT * FROM Q_Ads WHERE {P:tarih} AND islem <> 'ODENMEZ' "
                           "AND islem <> 'IKRAM' ORDER BY kasiyer, islem, ADS_NO")}),
        kind("indrapor", "Indirim Raporu",
             {set("indra", "SELECT * FROM Q_Ads WHERE {P:tarih} AND ind <> 0 "
                           "ORDER BY kasiyer, islem, ADS_NO")}),
        kind("carikredi", "Cari Kredi Listesi",
             {set("kred", "SELECT * FROM Q_CUSTOMER_MOVE WHERE {P:Tarih} AND Detay = 'KREDI' "
                          "AND HESNO <> COALESCE(Salon, '') ORDER BY HESADI, zaman, KAYIT_NO")}),
        kind("report5", "Satışa Göre Fiyat Ortalamaları",
             {dailySet("tarvof10",
                       daily(key(u"StokKodu"_s) + u", "_s + key(u"StokAdi"_s) + u", "_s +
                                 key(u"Grup"_s) +
                                 u", SUM(u.Adet) AS \"Adet\", SUM(u.Tutar) AS \"Tutar\", "
                                 u"CASE WHEN SUM(u.Adet) = 0 THEN 0 "
                                 u"ELSE SUM(u.Tutar) / SUM(u.Adet) END AS \"Ortalama\""_s,
                             soldItems(), keys({u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s}),
                             sorted({u"Grup"_s, u"StokAdi"_s, u"StokKodu"_s})))}),
        kind("zayiraporu", "Stok Zayi Raporu",
             {dailySet("zayirapor", daily(stock.arg(u"Zayi"_s),
                                          u"u.urun = FALSE AND u.ZayiSayisi <> 0"_s, stockKeys,
                                          stockOrder))}),
        kind("tuketimrapor", "Tüketim Raporu",
             {dailySet("tuketrapor", daily(stock.arg(u"Tuketim"_s),
                                           u"u.urun = FALSE AND u.TuketimSayisi <> 0"_s,
                                           stockKeys, stockOrder))}),
        kind("personeltuketim", "Personel Tüketim",
             {set("perso", "SELECT zaman, Islem, HESADI, adsno, StokAdi, Grup, Adet, SFIYAT1 "
                           "FROM Q_zayipersonel WHERE {P:tarih} "
                           "ORDER BY HESADI, zaman, adsno, StokAdi")}),
        kind("urunzayi", "Ürün Zayi Raporu",
             {set("urunzayi", "SELECT * FROM Q_urun_zayi WHERE {P:tarih} "
                              "ORDER BY Grup, StokAdi, zaman")}),
        kind("kkarson", "Garson Ürün Satışları",
             {dailySet("karsons",
                       daily(key(u"ack"_s) + u", "_s + key(u"StokKodu"_s) + u", "_s +
                                 key(u"StokAdi"_s) + u", "_s + adetSum() +
                                 u" AS \"Adet\", SUM(u.Tutar) AS \"Tutar\""_s,
                             soldItems(), keys({u"ack"_s, u"StokKodu"_s, u"StokAdi"_s}),
                             sorted({u"ack"_s, u"StokAdi"_s, u"StokKodu"_s})))}),
    };
}

} // namespace

const std::vector<ReportKind>& dayEndReports()
{
    static const std::vector<ReportKind> reports = makeReports();
    return reports;
}

const ReportKind* findReport(const QString& idOrCaption)
{
    for (const ReportKind& k : dayEndReports()) {
        if (k.id.compare(idOrCaption, Qt::CaseInsensitive) == 0 ||
            k.caption.compare(idOrCaption, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

} // namespace ostrima
