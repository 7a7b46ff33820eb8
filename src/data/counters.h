#pragma once

#include <QString>
#include <QtGlobal>

namespace ostrima {

class Db;

// Numbers that must go to one taker only, also when several terminals take one at the same
// moment. Where transactions serialise writers anyway (SQLite) a number is taken inside the
// caller's transaction and a rollback gives it back. On PostgreSQL it is taken in a short
// transaction of its own on the terminal's counter connection and committed at once, so an
// operation never holds the counter for the rest of its work and the terminals' operations
// run side by side; a number whose operation rolls back stays unused (a gap, never a
// duplicate).
namespace counters {

// Keys of the locks that serialise writers who must not run at the same moment.
enum class WriterLock : qint64 {
    SetupRow = 0x6f73740001,
    CheckNumber = 0x6f73740002,
    TableCreation = 0x6f73740010,
    TableSend = 0x6f73740020,
    CheckPrint = 0x6f73740030,
    TableClose = 0x6f73740040,
    Folio = 0x6f73740050,
    AccountCards = 0x6f73740101,   // new cards and account numbers
    AccountPosting = 0x6f73740102, // the monthly posting
    AccountTotals = 0x6f73740103,  // the refresh of the stored totals
};

// Inside a transaction: waits until no other terminal holds `lock`, and holds it until the
// transaction ends (PostgreSQL advisory lock; SQLite's write lock already does this).
void serialise(Db& db, WriterLock lock);

// The same for one table: writers of `lock` on the same hall and table wait for each other,
// writers on other tables do not. Hall and table are taken as keys compare them (case and
// blanks ignored), so "12 " and "12" are one table.
void serialiseTable(Db& db, WriterLock lock, const QString& hall, const QString& table);

// Next line group number (`SILME_NO` of `Q_SETUP`, which always holds the last number given):
// the line, its feature lines and its kitchen-queue row share it. Only ever grows.
qint64 nextSilmeNo(Db& db);
// Asks for the next line group number to come with the first request of the transaction just
// begun (where counters have a connection of their own): nextSilmeNo() then takes it without
// a round trip. Elsewhere, or when asked too late, it does nothing.
void raiseSilmeNoOnTheWay(Db& db);
// After an operation that asked for a number on the way and stopped before taking it: the
// number is given back when no terminal has taken one since, so a refused add leaves the
// counter as it found it; otherwise it stays a gap.
void giveBackSilmeNo(Db& db);

// Next number for a new product's code (`URUNNO` of `Q_SETUP`, which always holds the last
// number given), taken as the line group counter is: two terminals adding products at the
// same moment get different numbers. Only ever grows.
qint64 nextProductNumber(Db& db);

// Next check number: 1 + the largest `adisyon` of the register, reserved at once by a
// number-only `Q_adisyon` row.
qint64 reserveCheckNumber(Db& db);

// The server's side of the counters, written anew with the schema (PostgreSQL): the check
// number is reserved by one statement that takes the lock, reads the largest number and
// inserts, so the lock is held for the server's moment only, never across a round trip.
void writeCounterFunctions(Db& db);

} // namespace counters
} // namespace ostrima
