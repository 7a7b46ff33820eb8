/*
 * Works out the fees of timed products and writes them onto the current table's check lines.
 * elapsedMinutes and elapsedText turn an order time and the clock's time into whole minutes and an
 * hh:mm:ss note. gameFee turns those minutes into a whole fee from a Q_oyun rate. updateTimedGames
 * reads all rates and the table's lines, updates the first line of each timed product, has
 * servis_auto recalculate the header, and commits once at the end.
 */
#include "service/timed_games.h"

#include <cmath>
#include <vector>

#include "core/clock.h"
#include "core/errors.h"
#include "core/session.h"
#include "data/db.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr int kDay = 24 * 60 * 60;

// An intermediate result as its shortest text of 15 significant digits, read back.
double settled(double v) { return QString::number(v, 'g', 15).toDouble(); }

// A negative difference means midnight was crossed: start 23:00:00 and now 00:30:00 give -81000 +
// 86400 = 5400 seconds.
int secondsPlayed(const QTime& start, const QTime& now)
{
    const int s = start.secsTo(now);
    return s < 0 ? s + kDay : s;
}

} // namespace

int elapsedMinutes(const QTime& start, const QTime& now)
{
    const QString s = start.toString(u"HH:mm:ss"_s);
    const QString n = now.toString(u"HH:mm:ss"_s);
    // The times compare as fixed-width hh:mm:ss text. For example, start 22:30:00 and now 01:15:00
    // give 5340 / 60 = 89 minutes up to 23:59, plus 75 minutes from midnight, 164 in all.
    if (n > u"00:00:00"_s && n < u"04:00:00"_s && s > u"19:00:00"_s && s < u"23:59:59"_s)
        return start.secsTo(QTime(23, 59)) / 60 + QTime(0, 0).secsTo(now) / 60;
    return secondsPlayed(start, now) / 60;
}

QString elapsedText(const QTime& start, const QTime& now)
{
    return QTime(0, 0).addSecs(secondsPlayed(start, now)).toString(u"HH:mm:ss"_s);
}

double gameFee(const GameRate& rate, int minutes)
{
    double fee = rate.fiyat;
    if (minutes > rate.sure) {
        if (rate.herbirsure == 0)
            throw UserError(u"\"%1\" oyununun ücreti hesaplanamıyor: ek süre (herbirsure) 0 "
                            "olamaz. Oyun tanımını düzeltiniz."_s
                                .arg(rate.oyun));
        // Each step is settled to 15 significant digits. Example: fiyat 50, sure 60, ekfiyat 10,
        // herbirsure 15 and 70 minutes give d 10, s 0.666666666666667, x 6.66666666666667 and fee
        // 56.6666666666667.
        const double d = settled(minutes - rate.sure);
        const double s = settled(d / rate.herbirsure);
        const double x = settled(rate.ekfiyat * s);
        fee = settled(rate.fiyat + x);
    }
    // The fee is rounded to cents first and then halves go up: 56.67 becomes 57, and 12.499
    // becomes 12.50 and then 13.
    const double cents = std::round(fee * 100) / 100;
    const double whole = std::floor(cents);
    return cents - whole >= 0.5 ? whole + 1 : whole;
}

bool updateTimedGames(Db& db, const Session& session, const Clock& clock)
{
    std::vector<GameRate> rates;
    {
        Query q = db.exec(u"SELECT oyun, sure, fiyat, ekfiyat, herbirsure FROM Q_oyun "
                          "ORDER BY O_ID"_s);
        while (q.next()) {
            rates.push_back({q.text(u"oyun"_s), q.number(u"sure"_s), q.number(u"fiyat"_s),
                             q.number(u"ekfiyat"_s), q.number(u"herbirsure"_s)});
        }
    }
    if (rates.empty())
        return false;
    // The fees are charged in one transaction; a site without timed games opens none.
    Transaction tx(db);

    const Params key = {{u"h"_s, session.pos_ed}, {u"m"_s, session.masano}};
    struct Line {
        qint64 QD_ID;
        QString ReceteAdi;
        QString sip_time;
    };
    std::vector<Line> lines;
    {
        Query q = db.exec(u"SELECT QD_ID, ReceteAdi, sip_time FROM Q_master_detay "
                          "WHERE masa = :m AND hall_name = :h ORDER BY QD_ID"_s,
                          key);
        while (q.next())
            lines.push_back({q.value(0).toLongLong(), q.text(u"ReceteAdi"_s),
                             q.text(u"sip_time"_s)});
    }
    const QTime now = clock.time();
    for (const GameRate& rate : rates) {
        for (const Line& l : lines) {
            if (l.ReceteAdi != rate.oyun)
                continue;
            // A sip_time that does not parse as hh:mm:ss leaves the line unchanged, yet the break
            // below still ends the search for that product.
            const QTime start = QTime::fromString(l.sip_time.trimmed(), u"HH:mm:ss"_s);
            if (start.isValid()) {
                // The minutes are worked out at each print, never read back from a fee.
                const double fee = gameFee(rate, elapsedMinutes(start, now));
                // The same fee is written as both the cost mal and the amount total.
                db.exec(u"UPDATE Q_master_detay SET ozellik = :z, mal = :f, total = :f "
                        "WHERE QD_ID = :id"_s,
                        {{u"z"_s, elapsedText(start, now)}, {u"f"_s, fee}, {u"id"_s, l.QD_ID}});
            }
            break; // the first line of the product only
        }
    }
    // The header totals are recalculated inside the same transaction, before the commit.
    servis_auto(db, session.pos_ed, session.masano);
    tx.commit();
    return true;
}

} // namespace ostrima
