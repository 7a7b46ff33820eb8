/*
 * Fixture for closing tests: SetUp builds a hall whose check and receipt printers write to files
 * under the site directory, five payment types in order, three sold products and four raw
 * materials priced 0, recipes for the kebap and the soup with one wasting row, and two accounts.
 * One account has ustlimit -1, the other a limit of 100 with 80 already used. openTable then
 * writes a header, its lines and optionally a check number as printing leaves them, and points the
 * session at that table. count and number read one scalar for the tests' checks.
 */
#pragma once

#include <QDir>

#include "service/service_fixture.h"
#include "settlement/closing.h"

namespace ostrima::test {

// A hall with a closing receipt printer, products with recipes (one wasting), payment types
// and two named accounts; a table is opened with lines as the order screen leaves them.
class ClosingTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // The printers folder must exist before a close can write its port files there.
        QDir(m_database->siteDir()).mkpath(s("printers"));
        addHall(hall, {{s("which_port"), s("printers/adisyon.prn")},
                       {s("which_portad"), s("printers/fis.prn")},
                       {s("hesapkapanis"), true},
                       {s("caption1"), s("Lokanta Özgür")},
                       {s("adisyonyaz"), true}});
        // SIRA numbers the types 1 to 5 in the order listed, all marked for POS.
        int sira = 0;
        for (const char* name : {"NAKIT", "KREDI", "KART", "OTEL_KREDI", "GENIUS"})
            insertRow(*m_db, s("Q_odemetipi"),
                      {{s("odemetipi"), s(name)}, {s("SIRA"), ++sira}, {s("POS"), true}});
        auto item = [&](const char* kodu, const char* adi, double fiyat) {
            insertRow(*m_db, s("Q_ITEMS"),
                      {{s("KODU"), s(kodu)}, {s("ADI"), s(adi)}, {s("GRUP"), s("IZGARALAR")},
                       {s("SFIYAT"), fiyat}, {s("KDV"), 10.0}, {s("BIRIMAGR"), 0.0}});
        };
        item("IZG001", "Adana Kebap", 380);
        item("CRB001", "Mercimek Çorbası", 120);
        item("ICK001", "Ayran", 40);
        item("HM001", "Kıyma", 0);
        item("HM002", "Lavaş", 0);
        item("HM003", "Soğan", 0);
        item("HM004", "Mercimek", 0);
        // firetut is firemik × 100, so the Kıyma waste of 0.02 costs 2, the amount the stock test
        // expects on its waste row.
        auto recipe = [&](const char* urun, const char* stok, const char* adi, double miktar,
                          double tutar, double firemik = 0) {
            insertRow(*m_db, s("Q_ITEMS_DETAY"),
                      {{s("ReceteKodu"), s(urun)}, {s("StokKodu"), s(stok)},
                       {s("StokAdi"), s(adi)}, {s("Miktar"), miktar}, {s("Tutar"), tutar},
                       {s("AMBMIKTAR"), s("Kg")}, {s("firemik"), firemik},
                       {s("firetut"), firemik * 100}});
        };
        // The only recipe row with waste, so each check with a kebap gets exactly one waste row.
        recipe("IZG001", "HM001", "Kıyma", 0.18, 117, 0.02);
        recipe("IZG001", "HM002", "Lavaş", 1, 4);
        recipe("IZG001", "HM003", "Soğan", 0.03, 0.45);
        recipe("CRB001", "HM004", "Mercimek", 0.08, 5.6);
        recipe("CRB001", "HM003", "Soğan", 0.02, 0.3);
        // C001 has ustlimit -1; C002 leaves 100 − 80 = 20 of credit.
        insertRow(*m_db, s("Q_Customer"),
                  {{s("HESNO"), s("C001")}, {s("HESADI"), s("Gündoğdu Ltd.")},
                   {s("Grup"), s("Müşteri")}, {s("ustlimit"), -1.0}, {s("usedkredi"), 0.0},
                   {s("Telefon"), s("0216 555 12 34")}, {s("Adres"), s("Moda Cad. 1")}});
        insertRow(*m_db, s("Q_Customer"),
                  {{s("HESNO"), s("C002")}, {s("HESADI"), s("Limitli A.Ş.")},
                   {s("Grup"), s("Müşteri")}, {s("ustlimit"), 100.0}, {s("usedkredi"), 80.0}});
        m_session.pos_ed = hall;
        m_session.cash_ed = s("Ayşe");
        m_session.lblpcadi = s("T1");
    }

public:
    // A line as the order screen leaves it: adet portions with total the line's amount; the unit
    // price is derived from them.
    struct LineSpec {
        const char* kodu;
        const char* adi;
        double adet;
        double total;
    };

protected:

    // An open table with its lines, amounts and check number as printing left them.
    void openTable(const QString& masa, const std::vector<LineSpec>& lines, const Row& header = {},
                   double adsno = 0)
    {
        // The header's total and subtotal both start as the line sum, with no discount, service or
        // cover unless the caller's header fields override the defaults.
        double total = 0;
        for (const LineSpec& l : lines)
            total += l.total;
        addTable(hall, masa, 1,
                 merged({{s("waiter"), s("Ali")}, {s("pax"), 2.0}, {s("total"), total},
                         {s("subtotal"), total}, {s("Adsno"), adsno}, {s("adisyaz"), true}},
                        header));
        // bfiyat is the unit price total / adet, e.g. 380 / 2 = 190.
        for (const LineSpec& l : lines)
            insertRow(*m_db, s("Q_master_detay"),
                      {{s("hall_name"), hall}, {s("masa"), masa}, {s("ReceteKodu"), s(l.kodu)},
                       {s("ReceteAdi"), s(l.adi)}, {s("adet"), l.adet}, {s("total"), l.total},
                       {s("bfiyat"), l.total / l.adet}, {s("department"), s("MUTFAK")},
                       {s("mal"), 10.0}, {s("yaz"), true}, {s("waiter"), s("Ali")}});
        // A check number above 0 also puts a register row holding only that number; 0 leaves the
        // check unnumbered for the close to number.
        if (adsno > 0)
            insertRow(*m_db, s("Q_adisyon"), {{s("adisyon"), adsno}});
        // The session now points at this table, so a following close acts on it.
        m_session.masano = masa;
    }

    qint64 count(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toLongLong();
    }
    double number(const QString& sql, const Params& p = {})
    {
        return m_db->scalar(sql, p).toDouble();
    }

    // The hall name SetUp and openTable use.
    const QString hall = s("SALON");
};

} // namespace ostrima::test
