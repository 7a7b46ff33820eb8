// The day-end reports: "Günsonu Raporları" with its prompt, a report chosen on "Raporlar"
// and "Listele". A script has no preview: it prints the report's data sets with their row
// counts and the sums the report's template shows.
#include "core/clock.h"
#include "core/errors.h"
#include "printing/print_job.h"
#include "reports/day_end_reports.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// `rapor KIND [FROMDATE FROMTIME TODATE TOTIME]`: the prompt (answered by `prompt`), then
// the report over the period the screen shows first (the business night under way) or the
// one given ("2026-12-13 07:00:00 2026-12-14 05:59:00"), with the screen's period checks.
void rapor(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList words = a.rest.split(u' ', Qt::SkipEmptyParts);
    if (words.size() != 1 && words.size() != 5)
        throw ScriptUsageError(u"rapor: a report and either no period or all four fields"_s);
    const ReportKind* kind = findReport(words[0]);
    if (!kind)
        throw ScriptUsageError(u"rapor: no report \"%1\""_s.arg(words[0]));
    if (!authoriseDayEndReports(c.db, c.ui))
        throw ScriptError(u"Günsonu Raporları: prompt cancelled"_s);
    ReportPeriod period = currentBusinessNight(c.clock.now());
    if (words.size() == 5) {
        const auto date = [](const QString& s) { return QDate::fromString(s, u"yyyy-MM-dd"_s); };
        const auto time = [](const QString& s) { return QTime::fromString(s, u"HH:mm:ss"_s); };
        period = ReportPeriod::checked(date(words[1]), time(words[2]), date(words[3]),
                                       time(words[4]));
    }
    const ReportTemplate tmpl = ReportTemplate::load(c.printer.siteDir(), kind->templateFile());
    const ReportData data = readReport(c.db, *kind, period, c.clock.now());
    c.out << "report: " << kind->caption;
    if (kind->usesPeriod)
        c.out << ", " << period.fromText() << " - " << period.toText();
    c.out << "\n";
    for (const ReportDataSet& set : data.sets) {
        c.out << "  " << set.name << ": " << set.rows.size() << " rows";
        for (const QString& column : tmpl.sums.value(set.name)) {
            const int i = set.column(column);
            double sum = 0;
            for (const QVariantList& r : set.rows)
                sum += r.value(i).toDouble();
            c.out << ", " << column << " " << plainValue(sum);
        }
        c.out << "\n";
    }
}

} // namespace

ScriptCommands reportCommands()
{
    return {{u"rapor"_s, ScriptScreen::Main, u"KIND [FROMDATE FROMTIME TODATE TOTIME]"_s, rapor,
             u"btnGunsonu"_s}};
}

} // namespace ostrima
