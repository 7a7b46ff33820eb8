#pragma once

#include <memory>

#include <QDir>
#include <QFile>

#include "order_fixture.h"
#include "service/check_lines.h"
#include "service/line_return.h"
#include "service/order_send.h"

namespace ostrima::test {

// Table "5" of "SALON" with the kitchen MUTFAK printing to printers/mutfak.prn, and the
// products Kebap (15, cost 5) and Pide (20); lines are added as the order screen adds them
// and sent as "Gönder" sends them.
class ReturnTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        ASSERT_TRUE(QDir(m_database->siteDir()).mkpath(s("printers")));
        insertRow(*m_db, s("Q_Admin_Details"),
                  {{s("hall_name"), s("SALON")}, {s("DEPARTMENT"), s("MUTFAK")},
                   {s("PRNT_PATH"), s("printers/mutfak.prn")}});
        addProduct(s("Pide"), s("101"), 20.0);
        m_session.cash_ed = s("Ayşe");
        m_sender = std::make_unique<OrderSender>(terminal());
    }

    // A new site for the next case of a table.
    void fresh()
    {
        m_sender.reset();
        m_entry.reset();
        m_printer.reset();
        TearDown();
        m_ui = ScriptedInteraction();
        m_session = Session();
        SetUp();
    }

    // A line of `name` written as the order screen writes it; sent unless told otherwise.
    qint64 addLine(const QString& name, const QString& code, double price, double quantity,
                   bool send = true, bool complimentary = false)
    {
        CheckLineOrder o = CheckLineOrder::favourite();
        o.code = code;
        o.name = name;
        o.group = s("Izgara");
        o.quantity = quantity;
        o.unitPrice = price;
        o.unitCost = 5;
        o.complimentary = complimentary;
        CheckLineWriter(terminal()).write(o);
        const qint64 id =
            m_db->scalar(s("SELECT MAX(QD_ID) FROM Q_master_detay WHERE ReceteKodu = :k"),
                         {{s("k"), code}})
                .toLongLong();
        if (send)
            m_sender->send();
        return id;
    }

    ReturnOutcome iade(qint64 id)
    {
        LineReturn operation(terminal(), *m_sender);
        return operation.iade(id);
    }

    double scalarNumber(const QString& sql)
    {
        return m_db->scalar(sql, {{s("h"), s("SALON")}, {s("m"), s("5")}}).toDouble();
    }

    // The header holds what the recalculation makes of its lines (no service, discount or
    // cover in this hall: the amount due is the line sum).
    void expectHeaderEqualsLines()
    {
        const double lines = scalarNumber(
            s("SELECT COALESCE(SUM(total), 0) FROM Q_master_detay WHERE hall_name = :h "
              "AND masa = :m"));
        EXPECT_NEAR(headerNumber("total"), lines, 1e-6);
        EXPECT_NEAR(headerNumber("subtotal"), lines, 1e-6);
    }

    QString printed()
    {
        QFile f(QDir(m_database->siteDir()).filePath(s("printers/mutfak.prn")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    void setTerminal(const char* column, bool on)
    {
        m_db->exec(s("UPDATE q_admin_c SET %1 = :v WHERE clnum = :c").arg(s(column)),
                   {{s("v"), on}, {s("c"), s("PC1")}});
    }
    void setHall(const char* column, bool on)
    {
        m_db->exec(s("UPDATE Q_Admin SET %1 = :v WHERE hall_name = :h").arg(s(column)),
                   {{s("v"), on}, {s("h"), s("SALON")}});
    }

    bool askedAbout(const QString& instruction) const
    {
        for (const TaskDialog& d : m_ui.asked)
            if (d.instruction == instruction)
                return true;
        return false;
    }

    std::unique_ptr<OrderSender> m_sender;
};

} // namespace ostrima::test
