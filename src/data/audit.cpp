/*
 * Writes audit rows to Q_bugs. Both gunluk overloads end in insertAuditRow, which fills every
 * column from the entry and the session. The short form first sets the business date to today and
 * reads the current table's total and check number from Q_master_table. The line form takes those
 * values from its caller. Missing numbers are written as NULL.
 */
#include "data/audit.h"

#include "core/clock.h"
#include "core/session.h"
#include "data/db.h"

namespace ostrima {

namespace {

void insertAuditRow(Db& db, Session& session, const Clock& clock, const AuditEntry& entry,
                    const QDate& gun, const QString& person, const QVariant& total,
                    const QVariant& adisyon, const QString& username,
                    const QVariant& servis = QVariant())
{
    // Hall and table joined by two blanks, written only into the transfer column that matches the
    // exact reason "U.Trans" or "H.Trans".
    const QString place = session.pos_ed + QStringLiteral("  ") + session.masano;
    const bool itemTransfer = entry.sebep == QLatin1String("U.Trans");
    const bool billTransfer = entry.sebep == QLatin1String("H.Trans");
    // A default QVariant binds as SQL NULL; the indirim column always receives it.
    const QVariant noNumber; // written as NULL: the operation gave no number

    // The time is the clock's "HH:mm:ss" text, so a FixedClock gives a repeatable row.
    db.write(QStringLiteral(
                "INSERT INTO Q_bugs (GUN,ZAMAN,garson,sebep,URUN_ADI,ADET,hall_name,masa,"
                "username,total,adisyon,item_trans,bill_trans,deta,indirim,servis) VALUES "
                "(:gun,:zaman,:garson,:sebep,:urun,:adet,:hall,:masa,:username,:total,:adisyon,"
                ":itrans,:btrans,:deta,:indirim,:servis)"),
            {{QStringLiteral("gun"), gun},
             {QStringLiteral("zaman"), clock.timeText()},
             {QStringLiteral("garson"), person},
             {QStringLiteral("sebep"), entry.sebep},
             {QStringLiteral("urun"), entry.urunAdi},
             {QStringLiteral("adet"), entry.adet ? QVariant(*entry.adet) : noNumber},
             {QStringLiteral("hall"), session.pos_ed},
             {QStringLiteral("masa"), session.masano},
             {QStringLiteral("username"), username.isEmpty() ? person : username},
             {QStringLiteral("total"), total.isNull() ? noNumber : total},
             {QStringLiteral("adisyon"), adisyon.isNull() ? noNumber : adisyon},
             {QStringLiteral("itrans"), itemTransfer ? place : QString()},
             {QStringLiteral("btrans"), billTransfer ? place : QString()},
             {QStringLiteral("deta"), entry.deta},
             {QStringLiteral("indirim"), noNumber},
             {QStringLiteral("servis"), servis.isNull() ? noNumber : servis}});
}

} // namespace

void gunluk(Db& db, Session& session, const Clock& clock, const AuditEntry& entry,
            const AuditLineContext& line)
{
    // The line's total is always written, even when it is zero; servis becomes NULL when the
    // caller gave none.
    insertAuditRow(db, session, clock, entry, line.gun, line.person, QVariant(line.total),
                   line.adisyon, line.username, line.servis ? QVariant(*line.servis) : QVariant());
}

void gunluk(Db& db, Session& session, const Clock& clock, const AuditEntry& entry)
{
    // Overwrites the session's business date as a side effect, before the acting user is resolved.
    session.tarih = clock.today();
    const QString person = session.actingUser();

    QVariant total;
    QVariant adisyon;
    {
        // When no header row matches the hall and table, total and check number stay null and are
        // written as NULL.
        Query header = db.exec(
            QStringLiteral("SELECT total, Adsno FROM Q_master_table WHERE hall_name = :h AND "
                           "Masa = :m"),
            {{QStringLiteral("h"), session.pos_ed}, {QStringLiteral("m"), session.masano}});
        if (header.next()) {
            total = header.value(QStringLiteral("total"));
            adisyon = header.value(QStringLiteral("Adsno"));
        }
    }
    insertAuditRow(db, session, clock, entry, session.tarih, person, total, adisyon, QString());
}

} // namespace ostrima
