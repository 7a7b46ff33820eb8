/*
 * Carries a table or item transfer across two touches. markTable or markItem stores the source on
 * the session: edtmasa and edtsalon for a whole table, or edturun, edtumasa and edtpos for one
 * line. complete runs when a receiving table is touched and dispatches on whichever mark is set,
 * to moveTable or moveItem. Both moves take the session's current hall and table as the target,
 * ask their questions, and hand the write to CheckLineWriter, turning its refusal into a message.
 * Some refusals keep the mark so the next table touched is tried; every other path ends in
 * clearMarks.
 */
#include "service/table_transfer.h"

#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/db.h"
#include "data/turkish_collation.h"
#include "settings/terminal_settings.h"
#include "settlement/closing.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Half a cent of slack when a line's total is compared with its table's total: a 30.00 line still
// moves off a 29.996 table (29.996 + 0.005 is above 30) but not off a 29.99 one.
constexpr double kCent = 0.005;

// A one-button information dialog; no caller in this file looks at its answer.
TaskDialog notice(const QString& instruction, const QString& content, const QString& detail)
{
    TaskDialog d;
    d.instruction = instruction;
    d.content = content;
    d.expandedText = detail;
    d.buttons = {u"Tamam"_s};
    return d;
}

// A two-button question naming the target table first and the source second, both codes trimmed;
// button 0, the go-ahead, is the default. Callers go on only when ask returns 100, so any other
// answer stops the transfer.
TaskDialog confirmation(const QString& title, const QString& to, const QString& from,
                        const QString& content)
{
    TaskDialog d;
    d.title = title;
    d.instruction = to.trimmed() + u"  Nolu Masaya  "_s + from.trimmed() + u"   Nolu Masadan"_s;
    d.content = content;
    d.expandedText = u"Devam Etmek İçin Onaylayınız"_s;
    d.buttons = {u"Devam Et Onaylıyorum"_s, u"İşlemi İptal Et"_s};
    d.defaultButton = 0;
    return d;
}

// Used both by the pre-check in moveTable and for the writer's own BothNumbered refusal, and in
// both cases the mark stays.
void tellBothNumbered(Interaction& ui)
{
    ui.ask(notice(u"Adisyon Yazdırılmış; Her İki masada da Adisyon Nosu var"_s,
                  u"Her iki Masada da Adisyon Yazdırılmış"_s,
                  u"Adisyon Yazdırılmış İki Masa da Transfer Yapılamaz"_s));
}

// Hall and table must both compare equal under compareTextKeys, so the same table code in two
// halls counts as two tables.
bool sameTable(const QString& hallA, const QString& tableA, const QString& hallB,
               const QString& tableB)
{
    return compareTextKeys(hallA, hallB) == 0 && compareTextKeys(tableA, tableB) == 0;
}

} // namespace

TableTransfer::TableTransfer(const Terminal& terminal) : m_t(terminal)
{
}

// True while either kind of mark is set; the hall fields alone do not count.
bool TableTransfer::pending() const
{
    return !m_t.session.edtmasa.isEmpty() || !m_t.session.edtumasa.isEmpty();
}

// Clears both kinds of mark together, so at most one transfer waits at a time and a new mark
// replaces the old one.
void TableTransfer::clearMarks()
{
    Session& s = m_t.session;
    s.edtmasa.clear();
    s.edtsalon.clear();
    s.edtumasa.clear();
    s.edtpos.clear();
    s.edturun.clear();
}

// The gate shared by both marks. It needs a current hall, a non-blank table, at least one line on
// that table in Q_master_detay, and a hall that is not prepaid (aqua). Only after all of that, and
// only when askCode is true, is the transfer prompt shown; cancelling it refuses the mark.
bool TableTransfer::markAllowed(bool askCode)
{
    const Session& s = m_t.session;
    if (s.pos_ed.isEmpty() || s.masano.trimmed().isEmpty())
        return false;
    const qint64 lines =
        m_t.db
            .scalar(u"SELECT COUNT(*) FROM Q_master_detay WHERE hall_name = :h AND masa = :m"_s,
                    {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}})
            .toLongLong();
    if (lines == 0)
        return false;
    // A prepaid hall's checks stay where their credit is.
    if (HallSettings::read(m_t.db, s.pos_ed).aqua)
        return false;
    // The code of a user with the transfer right; the prompt names the authoriser.
    return !askCode || !m_t.ui.prompt(PromptMode::Transfer).isCancelled();
}

// The hall's ask_bill_trnsfer flag decides whether the code prompt is shown. Marks are cleared
// only after the checks pass, so a refused or cancelled mark leaves any earlier mark in place.
bool TableTransfer::markTable()
{
    if (!markAllowed(HallSettings::read(m_t.db, m_t.session.pos_ed).ask_bill_trnsfer))
        return false;
    Session& s = m_t.session;
    clearMarks();
    s.edtmasa = s.masano;
    s.edtsalon = s.pos_ed;
    return true;
}

// The line must still belong to the current hall and table when it is marked. A QD_ID of 0 or
// below means no line is selected, and the user is told so. The hall's ask_item_trnsfer flag
// decides whether the prompt is shown.
bool TableTransfer::markItem(qint64 QD_ID)
{
    Session& s = m_t.session;
    if (s.pos_ed.isEmpty() || s.masano.trimmed().isEmpty())
        return false;
    if (QD_ID <= 0) {
        m_t.ui.tell(u"Transfer edilecek ürünü seçiniz."_s);
        return false;
    }
    const qint64 found =
        m_t.db
            .scalar(u"SELECT COUNT(*) FROM Q_master_detay WHERE QD_ID = :id AND "
                    u"hall_name = :h AND masa = :m"_s,
                    {{u"id"_s, QD_ID}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}})
            .toLongLong();
    if (found == 0) {
        m_t.ui.tell(u"Seçili satır artık masada değil; başka bir terminal değiştirmiş olabilir."_s);
        return false;
    }
    if (!markAllowed(HallSettings::read(m_t.db, s.pos_ed).ask_item_trnsfer))
        return false;
    clearMarks();
    // The line id is kept on the session as text and read back with toLongLong in moveItem.
    s.edturun = QString::number(QD_ID);
    s.edtumasa = s.masano;
    s.edtpos = s.pos_ed;
    return true;
}

// A table mark is checked first; since each mark clears the other kind, only one can be set. With
// neither set, the default outcome has kind None.
TransferOutcome TableTransfer::complete()
{
    if (!m_t.session.edtmasa.isEmpty())
        return moveTable();
    if (!m_t.session.edtumasa.isEmpty())
        return moveItem();
    return {};
}

TransferOutcome TableTransfer::moveTable()
{
    Session& s = m_t.session;
    Interaction& ui = m_t.ui;
    TransferOutcome out;
    // Stopped stays the kind until the writer reports success, so every early return below counts
    // as a refusal.
    out.kind = TransferOutcome::Kind::Stopped;
    out.fromHall = s.edtsalon;
    out.fromTable = s.edtmasa;
    // The current table is the target, so touching the source table again ends the transfer.
    if (sameTable(out.fromHall, out.fromTable, s.pos_ed, s.masano)) {
        ui.ask(notice(u"Masa Transferinde Aynı Masa Olamaz"_s, u"Aynı Masa Seçildi"_s,
                      u"Hedef Masa Hatalı"_s));
        clearMarks();
        return out;
    }
    // Asked before anything is held; the writer checks again under its locks.
    Query q = m_t.db.exec(
        u"SELECT SUM(CASE WHEN COALESCE(Adsno, 0) > 0 THEN 1 ELSE 0 END) AS numbered "
        u"FROM Q_master_table WHERE (hall_name = :sh AND Masa = :sm) OR "
        u"(hall_name = :th AND Masa = :tm)"_s,
        {{u"sh"_s, out.fromHall}, {u"sm"_s, out.fromTable}, {u"th"_s, s.pos_ed},
         {u"tm"_s, s.masano}});
    // numbered counts how many of the two headers carry a check number (Adsno above 0); 2 means
    // both checks are printed. With one or none printed, the transfer goes on to the question.
    if (q.next() && q.number(u"numbered"_s) >= 2) {
        tellBothNumbered(ui); // the mark stays: the next table touched is tried
        return out;
    }
    if (ui.ask(confirmation(u"MASA TRANSFER"_s, s.masano, out.fromTable,
                            u"Hesap Transfer Etmek istiyormusunuz?"_s))
        != 100) {
        clearMarks();
        return out;
    }
    // The writer does the move under its own locks and may still refuse; its result is kept on the
    // outcome for the caller.
    out.table = CheckLineWriter(m_t).writeTableMove({out.fromHall, out.fromTable});
    switch (out.table.refusal) {
    case TableMoveResult::Refusal::None:
        out.kind = TransferOutcome::Kind::TableMoved;
        break;
    // Like the pre-check, this refusal keeps the mark so another target can be touched.
    case TableMoveResult::Refusal::BothNumbered:
        tellBothNumbered(ui);
        return out;
    case TableMoveResult::Refusal::Empty:
        ui.tell(u"Masa %1 boş; transfer edilecek ürün kalmadı (başka bir terminal kapatmış "
                u"veya taşımış olabilir)."_s.arg(out.fromTable));
        break;
    case TableMoveResult::Refusal::Claimed:
        ui.tell(claimedByText(out.table.claimedBy));
        break;
    }
    clearMarks();
    return out;
}

std::optional<double> TableTransfer::askQuantity(double adet)
{
    // The keypad refuses 0 or less and more than the line holds with its own messages and
    // stays open; closed, it gives nothing.
    return m_t.ui.amount(AmountRequest{AmountMode::TransferQuantity, adet});
}

// Moves all or part of the marked line to the current table.
TransferOutcome TableTransfer::moveItem()
{
    Session& s = m_t.session;
    Interaction& ui = m_t.ui;
    TransferOutcome out;
    out.kind = TransferOutcome::Kind::Stopped;
    out.fromHall = s.edtpos;
    out.fromTable = s.edtumasa;
    // edturun holds the id that markItem stored.
    const qint64 id = s.edturun.toLongLong();
    // These refusals leave the mark: the next table touched is tried.
    if (s.pos_ed.isEmpty()) {
        ui.ask(notice(u"Lütfen Salon Seçimi Yapınız"_s, u"Ürün Transferi İçin Salon Seçilmeli"_s,
                      u"İşlem İptal Edilecek"_s));
        return out;
    }
    if (s.masano.trimmed().isEmpty()) {
        ui.ask(notice(u"Lütfen Masa Seçimi Yapınız"_s, u"Ürün Transferi İçin Masa Seçilmeli"_s,
                      u"İşlem İptal Edilecek"_s));
        return out;
    }
    // One read gathers the line's name, quantity and total, the source header's total through the
    // left join, and the target header's waiter. No row means the line has left the source table.
    Query line = m_t.db.exec(
        u"SELECT d.ReceteAdi, d.adet, d.total, h.total AS table_total, "
        u"(SELECT t.waiter FROM Q_master_table t WHERE t.hall_name = :th AND t.Masa = :tm) "
        u"AS target_waiter FROM Q_master_detay d LEFT JOIN Q_master_table h ON "
        u"h.hall_name = d.hall_name AND h.Masa = d.masa "
        u"WHERE d.QD_ID = :id AND d.hall_name = :sh AND d.masa = :sm"_s,
        {{u"id"_s, id}, {u"sh"_s, out.fromHall}, {u"sm"_s, out.fromTable},
         {u"th"_s, s.pos_ed}, {u"tm"_s, s.masano}});
    if (!line.next()) {
        ui.tell(u"Transfer edilecek satır artık masada değil; başka bir terminal değiştirmiş "
                u"olabilir."_s);
        clearMarks();
        return out;
    }
    const QString name = line.text(u"ReceteAdi"_s);
    const double adet = line.number(u"adet"_s), lineTotal = line.number(u"total"_s),
                 sourceTotal = line.number(u"table_total"_s);
    // A target with no header row or a blank waiter counts as free and needs a waiter below.
    const bool targetFree = line.text(u"target_waiter"_s).trimmed().isEmpty();
    // A zero quantity is reported, but the mark is kept.
    if (adet == 0) {
        ui.ask(notice(u"Adet Sıfır Olamaz"_s, u"Ürün Transferi İçin Adet Belirtilmedi"_s,
                      u"İşlem İptal Edilecek"_s));
        return out;
    }
    if (sameTable(out.fromHall, out.fromTable, s.pos_ed, s.masano)) {
        ui.ask(notice(u"Transfer Edilecek Masa Aynı Olamaz"_s,
                      u"Ürün Transferi İçin Farklı Masa Belirtilmeli"_s,
                      u"İşlem İptal Edilecek"_s));
        clearMarks();
        return out;
    }
    if (ui.ask(confirmation(u"URUN TRANSFER"_s, s.masano, out.fromTable,
                            name + u"... İsimli Ürünü Transfer Etmek istiyormusunuz?"_s))
        != 100) {
        clearMarks();
        return out;
    }
    // A line worth more than its table (a table lowered below its lines) is not moved.
    if (lineTotal > sourceTotal + kCent) {
        clearMarks();
        return out;
    }
    ItemMoveOrder order;
    order.fromHall = out.fromHall;
    order.fromTable = out.fromTable;
    order.QD_ID = id;
    if (targetFree) {
        // The free table is opened for the waiter whose code is given; a closed prompt
        // keeps the mark.
        const PromptResult code = ui.prompt(PromptMode::WaiterCode);
        if (code.isCancelled())
            return out;
        order.waiterCode = code.entry();
        // The waiter is the first user, in auto_no order, whose pwd equals the entered code. With
        // no match the move returns silently and the mark is kept.
        order.waiter = m_t.db
                           .scalar(u"SELECT username FROM Q_userkontrol WHERE pwd = :p "
                                   u"ORDER BY auto_no"_s,
                                   {{u"p"_s, code.entry()}})
                           .toString();
        if (order.waiter.isEmpty())
            return out;
    }
    // A line of one or less moves whole without asking, e.g. adet 0.5 moves 0.5. Adet 3 opens the
    // keypad, which accepts more than 0 and up to 3.
    if (adet <= 1) {
        order.quantity = adet;
    } else {
        const std::optional<double> q = askQuantity(adet);
        if (!q) {
            clearMarks();
            return out;
        }
        order.quantity = *q;
    }
    // The writer checks the line again under its locks. TooMuch reports what is left after another
    // terminal's change, grouped to two decimals.
    out.item = CheckLineWriter(m_t).writeItemMove(order);
    switch (out.item.refusal) {
    case ItemMoveResult::Refusal::None:
        out.kind = TransferOutcome::Kind::ItemMoved;
        break;
    case ItemMoveResult::Refusal::Gone:
        ui.tell(u"Transfer edilecek satır artık masada değil; başka bir terminal değiştirmiş "
                u"olabilir."_s);
        break;
    case ItemMoveResult::Refusal::TooMuch:
        ui.tell(u"Bu satırda başka bir terminalin işleminden sonra %1 kaldı; transfer "
                u"yapılmadı."_s.arg(numfmt::groupedUpTo2(out.item.remaining)));
        break;
    // OverTable is passed over without a message.
    case ItemMoveResult::Refusal::OverTable:
        break;
    case ItemMoveResult::Refusal::Claimed:
        ui.tell(claimedByText(out.item.claimedBy));
        break;
    }
    // Every writer result, success or refusal, clears the marks.
    clearMarks();
    return out;
}

} // namespace ostrima
