/*
 * Base fixture for service tests. It writes halls, tables, order lines, queue rows and users
 * straight into the site database with defaults that each call can override, and reads single
 * columns back from a table's header row. It also builds a Terminal from the fixture's session,
 * scripted interaction, fixed clock and a printer created on first use. The helpers use m_db and
 * m_database from SiteDbTest, so they can only be called after its SetUp.
 */
#pragma once

#include <algorithm>
#include <memory>

#include <QDateTime>

#include "core/clock.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/row_writer.h"
#include "printing/print_job.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

namespace ostrima::test {

// A site with halls, tables, open lines and users written directly, as other terminals would
// have left them.
class ServiceTest : public SiteDbTest {
protected:
    // Converts UTF-8 literals so Turkish names compare exactly.
    static QString s(const char* text) { return QString::fromUtf8(text); }

    // `fields` replace the defaults or add to them.
    static Row merged(Row row, const Row& fields)
    {
        // The search is linear by column name. An existing column keeps its place and takes the
        // new value; a new column is appended. Example: defaults {RNK "255"} merged with {RNK "0",
        // sira 2} give {RNK "0", sira 2}. If `fields` repeats a column, the later value wins.
        for (const auto& [column, value] : fields) {
            auto it = std::find_if(row.begin(), row.end(),
                                   [&](const auto& p) { return p.first == column; });
            if (it != row.end())
                it->second = value;
            else
                row.emplace_back(column, value);
        }
        return row;
    }

    void addHall(const QString& hall, const Row& settings = {})
    {
        // Without `settings`, a hall gets an empty password, takeaway false, "255" for RNK and 110
        // and 90 for dcolumn and drow.
        insertRow(*m_db, s("Q_Admin"),
                  merged({{s("hall_name"), hall}, {s("hall_pwd"), s("")}, {s("takeaway"), false},
                          {s("RNK"), s("255")}, {s("dcolumn"), 110.0}, {s("drow"), 90.0}},
                         settings));
    }

    void addTable(const QString& hall, const QString& masa, int sira, const Row& fields = {})
    {
        // Without `fields`, a table starts empty: no waiter, a zero subtotal, adisyaz false and an
        // empty HESADI.
        insertRow(*m_db, s("Q_master_table"),
                  merged({{s("hall_name"), hall}, {s("Masa"), masa}, {s("sira"), sira},
                          {s("RNK"), s("0")}, {s("waiter"), s("")}, {s("subtotal"), 0.0},
                          {s("adisyaz"), false}, {s("HESADI"), s("")}, {s("masaadi"), s("Masa")}},
                         fields));
    }

    void addLine(const QString& hall, const QString& masa, const QString& product, double adet,
                 const QString& sipTime = s("12:00:00"))
    {
        // Writes only hall, table, product, quantity and time; every other column is left to the
        // database.
        insertRow(*m_db, s("Q_master_detay"),
                  {{s("hall_name"), hall},
                   {s("masa"), masa},
                   {s("ReceteAdi"), product},
                   {s("adet"), adet},
                   {s("sip_time"), sipTime}});
    }

    void addQueueRow(const QString& hall, const QString& masa)
    {
        // Queue rows always carry gndr "gonder", iade 0, product "Ayran" and quantity 1.
        insertRow(*m_db, s("Q_master_delete"),
                  {{s("hall_name"), hall}, {s("masa"), masa}, {s("gndr"), s("gonder")},
                   {s("iade"), 0}, {s("ReceteAdi"), s("Ayran")}, {s("adet"), 1.0}});
    }

    void addUser(const QString& name, const QString& pwd, const QString& bolum = s("Garson"))
    {
        // Users default to the "Garson" bolum.
        insertRow(*m_db, s("Q_userkontrol"),
                  {{s("username"), name}, {s("pwd"), pwd}, {s("bolum"), bolum}});
    }

    QVariant header(const QString& hall, const QString& masa, const QString& column)
    {
        // `column` is pasted into the SQL text, so it must be a column name; the hall and table
        // are bound as parameters.
        return m_db->scalar(
            s("SELECT %1 FROM Q_master_table WHERE hall_name = :h AND Masa = :m").arg(column),
            {{s("h"), hall}, {s("m"), masa}});
    }

    // The context operations take; tickets go to files under the test's site directory.
    Terminal terminal()
    {
        // The printer is created on first use and shared by every Terminal built afterwards. The
        // returned Terminal refers to fixture members, so it must not outlive the test.
        if (!m_printer)
            m_printer = std::make_unique<Printer>(m_database->siteDir());
        return Terminal{*m_db, m_session, m_ui, m_clock, *m_printer};
    }

    Session m_session;
    ScriptedInteraction m_ui;
    // A fixed clock makes timestamps written by the operations predictable.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9))};
    std::unique_ptr<Printer> m_printer;
};

} // namespace ostrima::test
