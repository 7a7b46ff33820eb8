/*
 * Makes one check line complimentary. urunIkram() needs a chosen table and a selected line, asks
 * for the complimentary prompt and then calls write(). write() opens a transaction, serialises
 * table writers, holds the table's header, reads the amount due and the payment-screen claim, and
 * hands the line to CheckLineWriter; servis_auto and the commit happen only when the line was
 * written. The writer's refusals become UserError after the transaction block has ended.
 */
#include "settlement/line_complimentary.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/table_header.h"
#include "service/check_lines.h"
#include "settlement/closing.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// A non-empty name from claimHolderOtherThan means another terminal holds the payment screen on
// this table, and the write is refused with that name.
void requireNoPaymentScreenElsewhere(const Terminal& t, const QString& holder,
                                     const QDateTime& at)
{
    const QString other =
        claimHolderOtherThan(holder, at, t.session.lblpcadi, t.clock.now());
    if (!other.isEmpty())
        throw UserError(claimedByText(other));
}

} // namespace

LineComplimentary::LineComplimentary(const Terminal& terminal) : m_t(terminal) {}

LineComplimentaryOutcome LineComplimentary::urunIkram(qint64 QD_ID)
{
    if (m_t.session.masano.trimmed().isEmpty())
        throw UserError(u"Masa Seçiniz !"_s);
    if (QD_ID <= 0)
        throw UserError(u"İkram edilecek ürünü seçiniz."_s);
    // A cancelled prompt returns the default outcome, with made false and nothing written.
    if (m_t.ui.prompt(PromptMode::Complimentary).isCancelled())
        return {};
    return write(QD_ID);
}

LineComplimentaryOutcome LineComplimentary::write(qint64 QD_ID)
{
    Db& db = m_t.db;
    Session& s = m_t.session;
    const Params key = {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}};
    LineComplimentaryResult w;
    {
        Transaction tx(db);
        // The amount due decides what may be given: held until the write is done, so a
        // discount or another terminal's line cannot change it in between.
        counters::serialiseTable(db, counters::WriterLock::TableClose, s.pos_ed, s.masano);
        holdTableHeader(db, key);
        Query q = db.exec(u"SELECT total, subtotal, Adsno, hesapterm, hesapzaman FROM "
                          u"Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                          key);
        if (!q.next())
            throw UserError(u"Bu masada açık hesap yok."_s);
        requireNoPaymentScreenElsewhere(m_t, q.text(u"hesapterm"_s),
                                        q.value(u"hesapzaman"_s).toDateTime());
        // The session's date when it is set, otherwise today's date from the clock.
        const QDate day = s.tarih.isValid() ? s.tarih : m_t.clock.today();
        w = CheckLineWriter(m_t).writeComplimentary(
            LineComplimentaryOrder{QD_ID, q.number(u"total"_s), q.number(u"subtotal"_s),
                                   q.number(u"Adsno"_s), day});
        // Recalculation and commit happen only for a written line, so a refused line leaves the
        // table's totals uncommitted.
        if (w.written()) {
            servis_auto(db, s.pos_ed, s.masano);
            tx.commit();
        }
    }
    // The refusal is turned into a message only after the transaction block is left, outside the
    // held table.
    switch (w.refusal) {
    case LineComplimentaryResult::Refusal::None:
        break;
    case LineComplimentaryResult::Refusal::Gone:
        throw UserError(
            u"Seçili satır artık masada değil; başka bir terminal değiştirmiş olabilir."_s);
    case LineComplimentaryResult::Refusal::Already:
        throw UserError(u"Bu ürün zaten ikram edilmiş: %1"_s.arg(w.name));
    case LineComplimentaryResult::Refusal::OverAmountDue:
        throw UserError(u"Ürün tutarı masanın ödenecek tutarından büyük; ikram edilemez: %1"_s.arg(
            w.name));
    }
    return {true, w.name, w.amount};
}

} // namespace ostrima
