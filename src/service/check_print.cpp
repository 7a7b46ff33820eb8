/*
 * Prints the current table's check. It first brings timed games up to date and sends the table
 * when that changes something. It then checks the hall's printer model, and numbers and logs the
 * check in one transaction under the table lock. After that it either prints the check or only
 * marks it printed. The printed mark is written in its own transaction after the number is
 * committed.
 */
#include "service/check_print.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "data/audit.h"
#include "data/counters.h"
#include "data/db.h"
#include "printing/check_document.h"
#include "service/check_document_reader.h"
#include "service/order_send.h"
#include "service/timed_games.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

QString checkPrinterFailure(const QString& printer, const QString& output, const QString& reason)
{
    // Fills in the printer's caption, its output and the reason the print failed.
    return u"%1 yazıcısına yazılamadı (%2): %3. Yazdırılmadı; yazıcıyı kontrol edip yeniden "
           "yazdırın."_s
        .arg(printer, output, reason);
}

CheckPrinter::CheckPrinter(const Terminal& terminal, OrderSender& sender)
    : m_t(terminal), m_sender(sender)
{
}

CheckPrintResult CheckPrinter::print()
{
    CheckPrintResult result;
    Session& session = m_t.session;
    // With no table, nothing is touched and done stays false.
    if (session.masano.trimmed().isEmpty())
        return result;

    const bool timed = updateTimedGames(m_t.db, session, m_t.clock);
    if (timed)
        m_sender.send();

    const HallSettings hall = HallSettings::read(m_t.db, session.pos_ed);
    if (hall.which_prnt == 0)
        throw UserError(u"Lütfen Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"_s);

    try {
        result.number = numberAndLog();
    } catch (const DbError&) {
        // Without timed games the database error passes on unchanged.
        if (!timed)
            throw;
        // The game fees were charged in a step of their own before the check was numbered.
        throw DbError(u"Oyun ücretleri hesaba işlendi, fakat adisyon numaralanamadı "
                      u"(veritabanı hatası). Yeniden \"Adisyon\" deneyiniz; ücretler tekrar "
                      u"eklenmez."_s);
    }
    result.done = true;

    if (!session.yazdirma) {
        // With "Yazdırma" off the model range and waiting orders are never checked.
        markPrintedAfter(result.number, false);
        result.markedOnly = true;
        return result;
    }

    if (hall.which_prnt < 1 || hall.which_prnt > 9)
        throw UserError(u"Yönetim Salon Tanımlarından Printer Seçimi Yapınız  !"_s);
    if (ordersWaiting(m_t.db, session.pos_ed, session.masano))
        throw UserError(ordersWaitingText());

    const CheckDocument doc = readCheckDocument(m_t.db, session, m_t.clock, hall);
    CheckPrint job = *checkLayout(hall.which_prnt, doc);
    if (!job.pacing.marker.isEmpty()) // a single sheet: the next one is asked for
        job.pacing = sheetPacing(m_t.ui);
    try {
        m_t.printer.print(job.job, job.workFile, hall.which_port, job.pacing, m_t.clock);
    } catch (const PrintError& e) {
        // The failure leaves done true but printed false, and the check is not marked.
        result.failed = checkPrinterFailure(u"Adisyon"_s, hall.which_port, e.reason());
        m_t.ui.tell(result.failed);
        return result;
    }
    markPrintedAfter(result.number, true);
    result.printed = true;
    return result;
}

QString CheckPrinter::numberAndLog()
{
    Session& session = m_t.session;
    const Params key = {{u"h"_s, session.pos_ed}, {u"m"_s, session.masano}};
    // Nothing here is kept unless commit is reached at the end.
    Transaction tx(m_t.db);
    // Two terminals printing one new check at the same moment give it one number. The
    // header is read with the lock, in one request, once the lock is held.
    const QString header =
        u"SELECT Adsno, total FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s;
    const ReadAhead ahead(m_t.db, {{header, key}});
    // Taken after the read-ahead; the header row is then read again while the lock is held.
    counters::serialiseTable(m_t.db, counters::WriterLock::CheckPrint, session.pos_ed,
                             session.masano);
    double number = 0;
    double total = 0;
    {
        Query q = m_t.db.exec(header, key);
        if (q.next()) {
            number = q.number(u"Adsno"_s);
            total = q.number(u"total"_s);
        }
    }
    // 0 means no number yet; a reprint reuses the stored number.
    if (number == 0) {
        number = double(counters::reserveCheckNumber(m_t.db));
        Params p = key;
        p.emplace_back(u"n"_s, number);
        m_t.db.write(u"UPDATE Q_master_table SET Adsno = :n WHERE hall_name = :h AND Masa = :m"_s,
                     p);
    }
    // Precision 15 keeps whole numbers plain: 1234567 gives "1234567", where the default precision
    // of 6 gives "1.23457e+06".
    const QString text = QString::number(number, 'g', 15);
    session.adi_ed = text;
    gunluk(m_t.db, session, m_t.clock, {u"Adisyon Yaz"_s, u"Ads: "_s + text, total, QString()});
    tx.commit();
    return text;
}

void CheckPrinter::markPrintedAfter(const QString& number, bool paperPrinted)
{
    try {
        markPrinted();
    } catch (const DbError&) {
        // The message says which steps were kept, according to whether paper was printed.
        throw DbError(
            paperPrinted
                ? u"Adisyon %1 yazıcıya gönderildi, fakat basıldığı veritabanına kaydedilemedi; "
                  u"masa basılmamış görünür. Yeniden \"Adisyon\" aynı numarayı basar."_s.arg(
                      number)
                : u"Adisyon %1 numaralandı, fakat basıldı işareti veritabanına kaydedilemedi. "
                  u"Yeniden \"Adisyon\" aynı numarayı kullanır."_s.arg(number));
    }
}

void CheckPrinter::markPrinted()
{
    Transaction tx(m_t.db);
    // Sets adisyaz for the session's hall and table in a transaction of its own.
    m_t.db.write(u"UPDATE Q_master_table SET adisyaz = :y WHERE hall_name = :h AND Masa = :m"_s,
                 {{u"y"_s, true}, {u"h"_s, m_t.session.pos_ed}, {u"m"_s, m_t.session.masano}});
    tx.commit();
}

} // namespace ostrima
