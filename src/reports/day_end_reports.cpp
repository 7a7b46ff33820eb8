/*
 * Gates and prepares the day-end reports: authoriseDayEndReports is asked first,
 * currentBusinessNight gives the opening period, and buildReport makes one document from a
 * template, the kind's data and the period. The three functions share no state.
 */
#include "reports/day_end_reports.h"

#include "core/errors.h"
#include "core/interaction.h"
#include "data/db.h"
#include "data/master_code.h"
#include "reports/report_document.h"
#include "reports/report_engine.h"
#include "reports/report_kinds.h"

namespace ostrima {

using namespace Qt::StringLiterals;

bool authoriseDayEndReports(Db& db, Interaction& ui)
{
    const PromptResult r = ui.prompt(PromptMode::Settings);
    if (r.isCancelled())
        return false;
    if (isSiteMasterCode(db, r.entry()))
        return true;
    // Any other code is taken as a user's password; it opens the reports only when a row matches
    // and its yonetim flag is set.
    Query q = db.exec(u"SELECT yonetim FROM Q_userkontrol WHERE pwd = :p"_s, {{u"p"_s, r.entry()}});
    if (!q.next())
        throw UserError(u"Kullanıcı Şifresi Hatalı"_s);
    if (!q.flag(u"yonetim"_s))
        throw UserError(u"Günsonu Raporları için Yonetim yetkiniz yok"_s);
    return true;
}

ReportPeriod currentBusinessNight(const QDateTime& now)
{
    const QDate today = now.date();
    // At 03:00 on the 10th this returns the night of the 9th.
    return ReportPeriod::businessNight(now.time() < QTime(7, 0) ? today.addDays(-1) : today);
}

std::unique_ptr<ReportDocument> buildReport(Db& db, const QString& siteDir,
                                            const ReportKind& kind, const ReportPeriod& period,
                                            const QDateTime& now)
{
    // The template first: a missing one is said before the database is asked.
    const ReportTemplate tmpl = ReportTemplate::load(siteDir, kind.templateFile());
    const ReportData data = readReport(db, kind, period, now);
    return std::make_unique<ReportDocument>(fillReport(tmpl, data));
}

} // namespace ostrima
