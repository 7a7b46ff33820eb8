#pragma once

#include <QDateTime>
#include <QString>

#include "data/db.h"

namespace ostrima {

// The period a day-end report covers. A business night runs from the morning's opening to
// the next morning, so a check closed at 02:00 belongs to the evening before.
struct ReportPeriod {
    QDateTime from;
    QDateTime to; // the last minute of the period, taken whole (05:59 covers 05:59:59)

    // The business night that starts on `day`: 07:00:00 to 05:59:00 of the next day.
    static ReportPeriod businessNight(const QDate& day);

    // The period the screen's fields give, after its checks ("Lütfen Başlangıç Tarihini Boş
    // Bırakmayınız", "Lütfen Bitiş Tarihini Boş Bırakmayınız", "Başlangıç Tarihi Bitiş
    // Tarihinden Önce Olamaz"; UserError). An end time of 00:00:00 means the end of that day.
    static ReportPeriod checked(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                                const QTime& toTime);

    // `Bastar` and `BitTar` for `zaman BETWEEN :Bastar AND :BitTar`: the end is the last
    // second of the end minute, so nothing of the period's last minute is left out.
    // `BasGun` and `BitGun` for the date column beside it (`>= :BasGun AND < :BitGun`): the
    // first date and the day after the last; `IcBas` and `IcBit` bound the dates wholly inside
    // the period (`>= :IcBas AND < :IcBit`): the day after the first date, and the last date.
    Params bindings() const;

    // The period as the reports print it (`xxx.tarvotar1`, `xxx.tarvotar2`).
    QString fromText() const;
    QString toText() const;
};

} // namespace ostrima
