#pragma once

#include <QString>
#include <QTime>

namespace ostrima {

class Clock;
class Db;
struct Session;

// A timed product (`Q_oyun`): the base fee covers `sure` minutes, each further `herbirsure`
// minutes (or part of them, pro rata) costs `ekfiyat`.
struct GameRate {
    QString oyun;
    double sure = 0, fiyat = 0, ekfiyat = 0, herbirsure = 0;
};

// Whole minutes played from the order time `start` to `now`, both times of day. A game
// started in the evening (after 19:00) and still running in the small hours (before 04:00)
// counts to 23:59 and on from midnight; any other game that crossed midnight counts the
// time across it, never a negative time.
int elapsedMinutes(const QTime& start, const QTime& now);
// The elapsed time as the check line's note shows it ("hh:mm:ss").
QString elapsedText(const QTime& start, const QTime& now);

// The fee of `minutes` played, rounded to a whole amount (halves upwards). Throws UserError,
// naming the product, when further minutes are to be charged and the rate has no step
// (`herbirsure` 0).
double gameFee(const GameRate& rate, int minutes);

// Brings the current table's timed games up to date: for each timed product, its first line
// on the table gets the elapsed time as its note and the fee as its cost and amount, and the
// header's totals are recalculated. One transaction (or the caller's). Returns false when no
// product is timed (`Q_oyun` empty): then nothing was touched.
bool updateTimedGames(Db& db, const Session& session, const Clock& clock);

} // namespace ostrima
