#include "reports/report_kinds.h"

#include <QRegularExpression>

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

// Rows of a report come in a fixed order (a key last), so a report and its CSV read the same
// on every backend.
std::vector<ReportKind> makeReports()
{
    const char* productSales =
        "SELECT Grup, StokKodu, StokAdi, SUM(Adet) AS Adet, SUM(Maliyet) AS Maliyet, "
        "SUM(Tutar) AS Tutar FROM Q_ITEMS_MOVE_PRODUCT WHERE {P:tarih} AND Islem = 'Satış' "
        "GROUP BY Grup, StokKodu, StokAdi ORDER BY Grup, StokAdi, StokKodu";
    const char* hits =
        "SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar, "
        "CASE WHEN SUM(Adet) = 0 THEN 0 ELSE SUM(Tutar) / SUM(Adet) END AS \"Ortalama\" "
        "FROM Q_ITEMS_MOVE_PRODUCT WHERE {P:tarih} AND Islem = 'Satış' "
        "GROUP BY StokKodu, StokAdi, Grup ORDER BY Adet DESC, Tutar DESC, StokKodu";
    const char* freeItems =
        "SELECT * FROM Q_Odenmez_ikramS WHERE {P:tarih} AND Islem = :xx "
        "ORDER BY HESADI, adsno, StokAdi, zaman";
    return {
        kind("reportpos1", "Salonlara Göre Satış Tutarları",
             {set("posi", "SELECT hall_name, islem, COUNT(*) AS adet, SUM(tutar) AS tutar, "
                          "SUM(ind) AS ind, SUM(servis) AS servis FROM Q_Ads WHERE {P:tarih} "
                          "AND tutar <> 0 GROUP BY hall_name, islem ORDER BY hall_name, islem")}),
        kind("urungruprap", "Ürün Grubu Satış Raporu", {set("ugrups", productSales)}),
        kind("urungruprap2", "Ürün Grup Analiz",
             {set("ugrups", productSales),
              set("grptop2", "SELECT Grup, SUM(Tutar) AS Tutar, SUM(Adet) AS Adet "
                             "FROM Q_ITEMS_MOVE_PRODUCT WHERE {P:tarih} AND Islem = 'Satış' "
                             "GROUP BY Grup ORDER BY Grup")}),
        kind("urunsatisrap", "Ürün Satış Miktarları",
             {set("usatis", "SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, "
                            "SUM(Maliyet) AS Maliyet, SUM(Tutar) AS Tutar "
                            "FROM Q_ITEMS_MOVE_PRODUCT WHERE {P:tarih} AND Islem = 'Satış' "
                            "GROUP BY StokKodu, StokAdi, Grup ORDER BY Tutar DESC, StokKodu")}),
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
             {set("kdvv", "SELECT Grup, Urun, KDVORAN, SUM(Adet) AS Adet, SUM(Tutar) AS Tutar, "
                          "SUM(NETFIYAT) AS NETFIYAT, SUM(KDVSI) AS KDVSI FROM Q_URUN_SAT_KDV "
                          "WHERE {P:tarih} GROUP BY Grup, Urun, KDVORAN "
                          "ORDER BY Grup, Urun, KDVORAN")}),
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
        kind("hitsatilan", "Ürün Satış Tutarları Average", {set("hitsatis", hits)}),
        kind("hitsatilan2", "En Hit Ürünler", {set("hitsatpercent", hits)}),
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
             {set("yice", "SELECT SUM(Tutar) AS Tutar, CATEGORY, GRUP, department "
                          "FROM Q_yiyecek_icecek_grup WHERE {P:tarih} "
                          "GROUP BY CATEGORY, GRUP, department "
                          "ORDER BY CATEGORY, GRUP, department")}),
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
             {set("tarvof10", "SELECT StokKodu, StokAdi, Grup, SUM(Adet) AS Adet, "
                              "SUM(Tutar) AS Tutar, CASE WHEN SUM(Adet) = 0 THEN 0 "
                              "ELSE SUM(Tutar) / SUM(Adet) END AS \"Ortalama\" "
                              "FROM Q_cikan_urun_ort WHERE {P:Tarih} "
                              "GROUP BY StokKodu, StokAdi, Grup "
                              "ORDER BY Grup, StokAdi, StokKodu")}),
        kind("zayiraporu", "Stok Zayi Raporu",
             {set("zayirapor", "SELECT department, StokKodu, StokAdi, SUM(Zayi) AS Zayi, "
                               "SUM(Tutar) AS Tutar FROM Q_zayi_tuketim WHERE {P:tarih} "
                               "AND Zayi <> 0 "
                               "GROUP BY department, StokKodu, StokAdi "
                               "ORDER BY department, StokAdi, StokKodu")}),
        kind("tuketimrapor", "Tüketim Raporu",
             {set("tuketrapor", "SELECT department, StokKodu, StokAdi, SUM(Tuketim) AS Tuketim, "
                                "SUM(Tutar) AS Tutar FROM Q_zayi_tuketim WHERE {P:tarih} "
                                "AND Tuketim <> 0 GROUP BY department, StokKodu, StokAdi "
                                "ORDER BY department, StokAdi, StokKodu")}),
        kind("personeltuketim", "Personel Tüketim",
             {set("perso", "SELECT zaman, Islem, HESADI, adsno, StokAdi, Grup, Adet, SFIYAT1 "
                           "FROM Q_zayipersonel WHERE {P:tarih} "
                           "ORDER BY HESADI, zaman, adsno, StokAdi")}),
        kind("urunzayi", "Ürün Zayi Raporu",
             {set("urunzayi", "SELECT * FROM Q_urun_zayi WHERE {P:tarih} "
                              "ORDER BY Grup, StokAdi, zaman")}),
        kind("kkarson", "Garson Ürün Satışları",
             {set("karsons", "SELECT ack, StokKodu, StokAdi, SUM(Adet) AS Adet, "
                             "SUM(Tutar) AS Tutar FROM Q_ITEMS_MOVE_PRODUCT WHERE {P:tarih} "
                             "AND Islem = 'Satış' GROUP BY ack, StokKodu, StokAdi "
                             "ORDER BY ack, StokAdi, StokKodu")}),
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
