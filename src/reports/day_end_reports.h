#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "reports/report_period.h"

namespace ostrima {

class Db;
class Interaction;
class ReportDocument;
struct ReportKind;

// "Günsonu Raporları" on the main screen: the authorisation prompt for a code with the
// management right. False when it was cancelled; UserError when the code does not open it.
bool authoriseDayEndReports(Db& db, Interaction& ui);

// The period "Raporlar" shows first: the business night under way (07:00 to 05:59 the next
// morning), which before the morning's opening is the night that began yesterday.
ReportPeriod currentBusinessNight(const QDateTime& now);

// One report run, as "Listele" and `ostrimactl report` make it: the data sets read, the
// template of the site (else the shipped one) filled and laid out on pages.
std::unique_ptr<ReportDocument> buildReport(Db& db, const QString& siteDir,
                                            const ReportKind& kind, const ReportPeriod& period,
                                            const QDateTime& now);

} // namespace ostrima
