// `ostrimactl report`: a day-end report without a screen, to PDF or CSV.
#include "commands.h"

#include <QDir>

#include "app/startup.h"
#include "core/errors.h"
#include "data/db.h"
#include "data/schema_upgrade.h"
#include "data/site_database.h"
#include "reports/report_document.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace ostrimactl {

namespace {

// "2026-12-13", "2026-12-13 07:00" or "2026-12-13 07:00:00".
QDateTime moment(const QString& text, const QString& option)
{
    // Tries the formats with seconds before those without, with either a space or a T between date
    // and time. The first valid parse is returned.
    for (const QString& f : {u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s,
                             u"yyyy-MM-ddTHH:mm:ss"_s, u"yyyy-MM-ddTHH:mm"_s}) {
        const QDateTime m = QDateTime::fromString(text, f);
        if (m.isValid())
            return m;
    }
    // A bare date stands for midnight at the start of that day.
    const QDate d = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    throw UserError(u"%1: tarih \"YYYY-AA-GG\" ya da \"YYYY-AA-GG SS:DD\" olmalı: %2"_s.arg(
        option, text));
}

} // namespace

// Parses its options by hand after the startup options, chooses the period and checks the schema.
// It reads the report data once and writes the CSV and/or PDF from that data. UserError exits with
// 64 and any other Error with 1.
int report(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        const StartupOptions startup = parseStartupOptions(args);
        QStringList rest = startup.rest;
        QString kindName, pdf, csv, from, to, day;
        bool list = false;
        for (int i = 0; i < rest.size(); ++i) {
            // Returns the next word as the value and moves i past it; at the end of the list it
            // throws.
            const auto value = [&] {
                if (i + 1 >= rest.size())
                    throw UserError(u"%1 needs a value"_s.arg(rest[i]));
                return rest[++i];
            };
            const QString a = rest[i];
            if (a == u"--pdf"_s)
                pdf = value();
            else if (a == u"--csv"_s)
                csv = value();
            else if (a == u"--from"_s)
                from = value();
            else if (a == u"--to"_s)
                to = value();
            else if (a == u"--day"_s)
                day = value();
            else if (a == u"--list"_s)
                list = true;
            else if (a.startsWith(u"--"_s) || !kindName.isEmpty())
                throw UserError(u"unknown option '%1'"_s.arg(a));
            else
                kindName = a;
        }
        // --list works without a site or an output, and prints each id padded to 22 columns beside
        // its caption.
        if (list) {
            for (const ReportKind& k : dayEndReports())
                out << k.id.leftJustified(22) << " " << k.caption << "\n";
            return 0;
        }
        // A kind, at least one output and --site are all required before anything is opened.
        if (kindName.isEmpty() || (pdf.isEmpty() && csv.isEmpty()) ||
            !args.contains(u"--site"_s))
            throw UserError(u"usage: ostrimactl report KIND --site DIR [--day DATE | --from "
                            "START --to END] --pdf FILE | --csv DIR"_s);
        const ReportKind* kind = findReport(kindName);
        if (!kind)
            throw UserError(u"Böyle bir rapor yok: %1 (ostrimactl report --list)"_s.arg(kindName));

        const QDateTime now = QDateTime::currentDateTime();
        ReportPeriod period;
        // --from or --to takes precedence over --day. An omitted end stays an invalid QDateTime,
        // whose date and time are passed to ReportPeriod::checked as they are.
        if (!from.isEmpty() || !to.isEmpty()) {
            const QDateTime f = from.isEmpty() ? QDateTime() : moment(from, u"--from"_s);
            const QDateTime t = to.isEmpty() ? QDateTime() : moment(to, u"--to"_s);
            period = ReportPeriod::checked(f.date(), f.time(), t.date(), t.time());
        } else if (!day.isEmpty()) {
            period = ReportPeriod::businessNight(moment(day, u"--day"_s).date());
        } else {
            // The business night under way: before the morning's opening it is last night's.
            const QDate today = now.date();
            // Before 07:00 the night under way began the day before: at 05:30 it is yesterday's
            // business night, and at 07:00 it is today's.
            period = ReportPeriod::businessNight(now.time() < QTime(7, 0) ? today.addDays(-1)
                                                                          : today);
        }

        auto db = openSiteDatabase(startup.siteDir);
        // A site whose schema is behind the program's is sent to init before any report query
        // runs.
        if (installedSchemaVersion(*db) < latestSchemaVersion())
            throw UserError(u"Veritabanı şeması bu programdan eski; önce: ostrimactl init "
                            "--site %1"_s.arg(startup.siteDir));
        // The same now that chose the default period is passed to readReport.
        const ReportData data = readReport(*db, *kind, period, now);
        if (!csv.isEmpty()) {
            for (const QString& f : writeReportCsv(data, csv))
                out << "wrote " << f << "\n";
        }
        if (!pdf.isEmpty()) {
            // The PDF is laid out from the kind's template, loaded for the site, and filled with
            // the same data used for the CSV.
            const ReportTemplate tmpl = ReportTemplate::load(startup.siteDir, kind->templateFile());
            const ReportDocument doc(fillReport(tmpl, data));
            doc.writePdf(pdf);
            out << "wrote " << pdf << " (" << doc.pageCount() << " sayfa)\n";
        }
        return 0;
    } catch (const UserError& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return 64;
    } catch (const Error& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return 1;
    }
}

} // namespace ostrimactl
