/*
 * Builds account printouts by loading a mustache template from the site directory, copying one
 * DataSet from CustomerAccounts into ReportData and filling the template through the report
 * engine. Both public functions go through the shared printout helper and differ only in template
 * file, title and the query used.
 */
#include "accounts/account_printouts.h"

#include "accounts/customer_accounts.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/terminal.h"
#include "reports/report_document.h"
#include "reports/report_engine.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Each printout has exactly one data set and no report period, and it is stamped with the terminal
// clock's current time rather than the system time.
std::unique_ptr<ReportDocument> printout(const Terminal& t, const QString& siteDir,
                                         const QString& file, const QString& title,
                                         const DataSet& rows)
{
    const ReportTemplate tmpl = ReportTemplate::load(siteDir, file);
    ReportData data;
    data.title = title;
    data.hasPeriod = false;
    data.printed = t.clock.now();
    // The set is built with the source's name and columns and an empty row list, then filled with
    // copies of every source row.
    ReportDataSet set{rows.name, rows.columns, {}};
    for (const QVariantList& r : rows.rows)
        set.rows.push_back(r);
    data.sets.push_back(std::move(set));
    return std::make_unique<ReportDocument>(fillReport(tmpl, data));
}

} // namespace

std::unique_ptr<ReportDocument> accountBalancePrintout(const Terminal& terminal,
                                                       const QString& siteDir,
                                                       const QString& hesno,
                                                       const QString& hesadi)
{
    // An empty hesno means no account was chosen; it throws before any template is loaded or query
    // is run.
    if (hesno.isEmpty())
        throw UserError(u"Önce Cari Seçiniz"_s);
    return printout(terminal, siteDir, u"cariislemdetay.mustache"_s,
                    u"Borç / Bakiye: %1 — %2"_s.arg(hesno, hesadi),
                    CustomerAccounts(terminal).movements(hesno));
}

std::unique_ptr<ReportDocument> cardListPrintout(const Terminal& terminal,
                                                 const QString& siteDir)
{
    return printout(terminal, siteDir, u"carikartlar.mustache"_s, u"Cari Kartlar"_s,
                    CustomerAccounts(terminal).cardList());
}

} // namespace ostrima
