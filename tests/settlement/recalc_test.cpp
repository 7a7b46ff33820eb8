/*
 * Checks how servis_auto and servis_auto2 recompute a table header's total, subtotal, service
 * percentage and discount. The inputs are the table's lines, the hall's service and discount
 * settings, the header's own fields and the account's discount. Each case runs on a hall of its
 * own.
 */
#include "service/service_fixture.h"
#include "settlement/recalc.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

class RecalcTest : public ServiceTest {};

struct RecalcCase {
    const char* name;
    Row hall;
    Row header;
    // Each line is inserted with a quantity of 1 and this total.
    std::vector<std::pair<const char*, double>> lines; // product, line total
    double autoInd = 0;          // discount of the table's account "ACME"
    bool transferSource = false; // servis_auto2
    // These are the header values expected after the recalculation.
    double total, subtotal, servpercent, indtotal;
};

TEST_F(RecalcTest, HeaderFollowsLinesAndAdjustments)
{
    const QString h = s("SALON");
    const Row quota = {{s("servisac"), true}, {s("serviskota"), 500.0},
                       {s("add_service_percent"), 10.0}};
    // Above the quota: 600 > 500, so 10% is added and 600 becomes 660. A 15% account discount on
    // 200 is 30, leaving 170, and 10% of 123 is 12.3, leaving 110.7. Without lines the header
    // keeps total 50, and its subtotal reads 60 with kuv_tut 10.
    const std::vector<RecalcCase> cases = {
        {"below the service quota", quota, {}, {{"Kebap", 400}}, 0, false, 400, 400, 0, 0},
        {"above the service quota", quota, {}, {{"Kebap", 600}}, 0, false, 600, 660, 10, 0},
        {"stored service percentage keeps charging", quota, {{s("servpercent"), 10.0}},
         {{"Kebap", 300}}, 0, false, 300, 330, 10, 0},
        {"account discount", {{s("auto_cust_ind"), true}}, {{s("HESADI"), s("ACME")}},
         {{"Kebap", 200}}, 15, false, 200, 170, 0, 30},
        {"table discount", {}, {{s("indpercent"), 10.0}}, {{"Kebap", 123}}, 0, false, 123,
         110.7, 0, 12.3},
        {"no lines keep the header's amounts", {},
         {{s("total"), 50.0}, {s("subtotal"), 50.0}, {s("kuv_tut"), 10.0}}, {}, 0, false, 50, 60,
         0, 0},
        {"excluded product is charged in full", {{s("urunind"), true}},
         {{s("indpercent"), 10.0}}, {{"Kebap", 100}, {"Rakı", 50}}, 0, false, 150, 140, 0, 10},
        {"transfer source keeps its lowered total", {},
         {{s("total"), 100.0}, {s("subtotal"), 100.0}, {s("indpercent"), 10.0}},
         {{"Kebap", 130}}, 0, true, 100, 90, 0, 10},
    };
    // Listing Rakı here excludes it from discounts in halls with `urunind`: only Kebap's 100 loses
    // 10%, so 150 − 10 = 140.
    insertRow(*m_db, s("Q_ITEMS_IND"), {{s("ADI"), s("Rakı")}, {s("SFIYAT"), 50.0}});
    int n = 0;
    for (const RecalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbered hall names keep each case's rows apart.
        const QString hall = h + QString::number(++n);
        const QString masa = s("7");
        addHall(hall, c.hall);
        addTable(hall, masa, 1, c.header);
        for (const auto& [product, total] : c.lines)
            insertRow(*m_db, s("Q_master_detay"),
                      {{s("hall_name"), hall}, {s("masa"), masa}, {s("ReceteAdi"), s(product)},
                       {s("adet"), 1.0}, {s("total"), total}});
        if (c.autoInd > 0)
            insertRow(*m_db, s("Q_Customer"), {{s("HESADI"), s("ACME")}, {s("auto_ind"), c.autoInd}});
        // servis_auto2 keeps the header's stored total of 100 rather than the lines' 130, and 10%
        // off it gives 90.
        if (c.transferSource)
            servis_auto2(*m_db, hall, masa);
        else
            servis_auto(*m_db, hall, masa);
        EXPECT_NEAR(header(hall, masa, s("total")).toDouble(), c.total, 1e-9);
        EXPECT_NEAR(header(hall, masa, s("subtotal")).toDouble(), c.subtotal, 1e-9);
        EXPECT_NEAR(header(hall, masa, s("servpercent")).toDouble(), c.servpercent, 1e-9);
        EXPECT_NEAR(header(hall, masa, s("indtotal")).toDouble(), c.indtotal, 1e-9);
        // An account discount is applied without being stored as the table's percentage.
        if (c.autoInd > 0)
            EXPECT_EQ(header(hall, masa, s("indpercent")).toDouble(), 0);
    }
}

} // namespace
