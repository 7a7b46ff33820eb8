/*
 * Builds the period a report covers, either a fixed business night or one checked from the
 * screen's date and time fields, and turns it into the named values the report queries bind and
 * the texts the reports print.
 */
#include "reports/report_period.h"

#include <algorithm>

#include "core/errors.h"

namespace ostrima {

using namespace Qt::StringLiterals;

ReportPeriod ReportPeriod::businessNight(const QDate& day)
{
    return {QDateTime(day, QTime(7, 0)), QDateTime(day.addDays(1), QTime(5, 59))};
}

ReportPeriod ReportPeriod::checked(const QDate& fromDate, const QTime& fromTime,
                                   const QDate& toDate, const QTime& toTime)
{
    if (!fromDate.isValid())
        throw UserError(u"Lütfen Başlangıç Tarihini Boş Bırakmayınız"_s);
    if (!toDate.isValid())
        throw UserError(u"Lütfen Bitiş Tarihini Boş Bırakmayınız"_s);
    if (toDate < fromDate)
        throw UserError(u"Başlangıç Tarihi Bitiş Tarihinden Önce Olamaz"_s);
    // An invalid or midnight end time becomes 23:59, so a period ending on a date covers that
    // whole date; the end keeps whole minutes only.
    QTime end = toTime.isValid() ? toTime : QTime(0, 0);
    if (end == QTime(0, 0))
        end = QTime(23, 59);
    const QTime start = fromTime.isValid() ? fromTime : QTime(0, 0);
    ReportPeriod p{QDateTime(fromDate, QTime(start.hour(), start.minute(), start.second())),
                   QDateTime(toDate, QTime(end.hour(), end.minute()))};
    // Reached only when both dates are equal and the start time is later, e.g. 22:00 to 08:00.
    if (p.to < p.from)
        throw UserError(u"Başlangıç Tarihi Bitiş Tarihinden Önce Olamaz"_s);
    return p;
}

Params ReportPeriod::bindings() const
{
    // Example: from 07:00 on the 1st to 05:59 on the 2nd gives BitTar 05:59:59, BasGun the 1st,
    // BitGun the 3rd, and IcBas and IcBit both the 2nd, so no date lies wholly inside.
    const QDateTime last = to.addSecs(59);
    return {{u"Bastar"_s, from},
            {u"BitTar"_s, last},
            {u"BasGun"_s, from.date()},
            {u"BitGun"_s, last.date().addDays(1)},
            {u"IcBas"_s, from.date().addDays(1)},
            // Never before IcBas: the dates strictly inside are none then, and the last
            // date's own rows start after the first date's.
            {u"IcBit"_s, std::max(last.date(), from.date().addDays(1))}};
}

QString ReportPeriod::fromText() const { return from.toString(u"dd.MM.yyyy HH:mm:ss"_s); }
QString ReportPeriod::toText() const { return to.toString(u"dd.MM.yyyy HH:mm:ss"_s); }

} // namespace ostrima
