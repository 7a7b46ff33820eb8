#pragma once

#include <deque>
#include <optional>

#include "return_fixture.h"
#include "service/table_transfer.h"
#include "settlement/recalc.h"

namespace ostrima::test {

// Tables "5" and "6" of "SALON" and "5" of "BAHCE", all printing the kitchen to
// printers/mutfak.prn; the waiter Zeynep (code 4444).
class TransferTest : public ReturnTest {
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        addTable(s("SALON"), s("6"), 2);
        addHall(s("BAHCE"), {{s("fiyattipi"), 1.0}});
        addTable(s("BAHCE"), s("5"), 1);
        insertRow(*m_db, s("Q_Admin_Second"),
                  {{s("hall_name"), s("BAHCE")}, {s("GRUP"), s("Izgara")},
                   {s("DEPARTMENT"), s("MUTFAK")}, {s("articel_id"), 3}});
        insertRow(*m_db, s("Q_Admin_Details"),
                  {{s("hall_name"), s("BAHCE")}, {s("DEPARTMENT"), s("MUTFAK")},
                   {s("PRNT_PATH"), s("printers/mutfak.prn")}});
        addUser(s("Zeynep"), s("4444"));
    }

    void freshSite()
    {
        fresh();
        m_ui.amounts.clear();
        m_ui.amountRequests.clear();
    }

    void on(const QString& hall, const QString& table)
    {
        m_session.pos_ed = hall;
        m_session.masano = table;
    }

    // A line added to `table` of `hall` as the order screen adds it; the session stays there.
    qint64 lineOn(const QString& hall, const QString& table, const QString& name, double price,
                  double quantity, bool send = true)
    {
        on(hall, table);
        const QString code = name == s("Kebap") ? s("100") : s("101");
        return addLine(name, code, price, quantity, send);
    }

    TableTransfer transfer() { return TableTransfer(terminal()); }

    // "Masa Transfer" on the source, then the touch on the receiving table.
    TransferOutcome moveTable(const QString& fromHall, const QString& from, const QString& toHall,
                              const QString& to)
    {
        on(fromHall, from);
        TableTransfer t = transfer();
        EXPECT_TRUE(t.markTable());
        on(toHall, to);
        return t.complete();
    }

    // "Ürün Transfer" on a line of the source, then the touch on the receiving table.
    TransferOutcome moveItem(const QString& fromHall, const QString& from, qint64 id,
                             const QString& toHall, const QString& to)
    {
        on(fromHall, from);
        TableTransfer t = transfer();
        EXPECT_TRUE(t.markItem(id));
        on(toHall, to);
        return t.complete();
    }

    double number(const QString& hall, const QString& table, const char* column)
    {
        return header(hall, table, s(column)).toDouble();
    }
    double lineSum(const QString& hall, const QString& table)
    {
        return m_db
            ->scalar(s("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE hall_name = :h "
                       "AND masa = :m"),
                     {{s("h"), hall}, {s("m"), table}})
            .toDouble();
    }
    qint64 rows(const char* table, const QString& hall, const QString& masa,
                const char* masaColumn = "masa")
    {
        return m_db
            ->scalar(s("SELECT COUNT(*) FROM %1 WHERE hall_name = :h AND %2 = :m")
                         .arg(s(table), s(masaColumn)),
                     {{s("h"), hall}, {s("m"), masa}})
            .toLongLong();
    }

    // The header holds what the recalculation makes of its lines: running it again changes
    // nothing, and a table with lines has their sum as its total.
    void expectHeaderHoldsLines(const QString& hall, const QString& table)
    {
        SCOPED_TRACE(QString(hall + u' ' + table).toStdString());
        const char* columns[] = {"total", "subtotal", "indtotal", "servpercent"};
        std::vector<double> before;
        for (const char* c : columns)
            before.push_back(number(hall, table, c));
        servis_auto(*m_db, hall, table);
        for (size_t i = 0; i < std::size(columns); ++i)
            EXPECT_NEAR(number(hall, table, columns[i]), before[i], 1e-6) << columns[i];
        if (rows("Q_master_detay", hall, table) > 0) {
            EXPECT_NEAR(number(hall, table, "total"), lineSum(hall, table), 1e-6);
        }
    }

};

} // namespace ostrima::test
