/*
 * Takes back a quantity of one line on the open table's check, and lists the returned lines that
 * wait for the fiscal form. `iade` reads the line, its table's total and any unsent deletion in
 * one query, then asks every question through the Interaction before the CheckLineWriter writes
 * anything. The writer can still refuse when another terminal changed the line in between. After
 * the write, the OrderSender sends the cancellation ticket, and a table left at 0 can be cancelled
 * through the same writer.
 */
#include "service/line_return.h"

#include <cmath>

#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/typed_text.h"
#include "data/db.h"
#include "data/schema.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Tolerance for money comparisons. A table total of 0.004 counts as 0, and a line may exceed its
// table by less than 0.005.
constexpr double kCent = 0.005;

// A notice with the single button "Tamam"; callers ignore which button closed it.
TaskDialog notice(const QString& instruction, const QString& content, const QString& detail)
{
    TaskDialog d;
    d.instruction = instruction;
    d.content = content;
    d.expandedText = detail;
    d.buttons = {u"Tamam"_s};
    return d;
}

void tellUnsent(Interaction& ui)
{
    ui.ask(notice(u"Silinmesi Gereken Ürün iade Olamaz"_s, u"Gönderilmemiş iade olamaz"_s,
                  u"Seçili Kayıt Gönderilmemiş Silme işlemi Yapınız"_s));
}

void tellGone(Interaction& ui)
{
    ui.tell(u"Seçili satır artık masada değil; başka bir terminal değiştirmiş olabilir."_s);
}

// The width the note has in the audit row's details, after "Önceki Tutar: <amount>  ".
int noteWidth()
{
    // With a declared width of 200, the note may take 160 characters.
    return declaredWidth(u"Q_bugs"_s, u"deta"_s) - 40;
}

} // namespace

QList<ReturnedLine> returnedLines(Db& db, const QString& hall, const QString& table)
{
    QList<ReturnedLine> out;
    // Rows come in MD_ID order for the given hall and table.
    Query q = db.exec(u"SELECT ReceteAdi, adet, total, ma_yaz FROM Q_master_detay_MA WHERE "
                      u"hall_name = :h AND masa = :m ORDER BY MD_ID"_s,
                      {{u"h"_s, hall}, {u"m"_s, table}});
    while (q.next())
        out.append({q.text(u"ReceteAdi"_s), q.number(u"adet"_s), q.number(u"total"_s),
                    q.flag(u"ma_yaz"_s)});
    return out;
}

LineReturn::LineReturn(const Terminal& terminal, OrderSender& sender)
    : m_t(terminal), m_sender(sender)
{
}

void LineReturn::tellTooMuch()
{
    m_t.ui.ask(notice(u"Girilen Miktar Hatalı"_s, u"Girilenden Fazla Miktar Silinemez"_s,
                      u"Miktarı Kontrol Ediniz"_s));
}

ReturnOutcome LineReturn::iade(qint64 QD_ID)
{
    ReturnOutcome out;
    Session& s = m_t.session;
    Interaction& ui = m_t.ui;
    // Without an open table the outcome stays Stopped and nothing is told.
    if (s.masano.trimmed().isEmpty())
        return out;
    if (QD_ID <= 0) {
        ui.tell(u"İade edilecek ürünü seçiniz."_s);
        return out;
    }
    // The WHERE also binds the line to the session's hall and table, so an id from another table
    // reads as gone. `pending` counts this line's deletions in Q_master_delete that are not yet
    // marked iade.
    Query q = m_t.db.exec(
        u"SELECT d.adet, d.total, d.ReceteAdi, h.total AS table_total, "
        u"(SELECT COUNT(*) FROM Q_master_delete qd WHERE qd.hall_name = d.hall_name AND "
        u"qd.masa = d.masa AND qd.sil = d.sil AND COALESCE(qd.iade, 0) = 0) AS pending "
        u"FROM Q_master_detay d LEFT JOIN Q_master_table h ON h.hall_name = d.hall_name AND "
        u"h.Masa = d.masa WHERE d.QD_ID = :id AND d.hall_name = :h AND d.masa = :m"_s,
        {{u"id"_s, QD_ID}, {u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    if (!q.next()) {
        tellGone(ui);
        return out;
    }
    const double adet = q.number(u"adet"_s);
    const double lineTotal = q.number(u"total"_s);
    const double tableTotal = q.number(u"table_total"_s);
    const QString name = q.text(u"ReceteAdi"_s);
    // A line with an unsent deletion cannot be returned until that deletion is sent.
    if (q.value(u"pending"_s).toLongLong() > 0) {
        tellUnsent(ui);
        return out;
    }

    // The quantity: with "iade Şifre Sor" a code with the return right, then the quantity;
    // else the quantity where more than one is on the line.
    const HallSettings hall = HallSettings::read(m_t.db, s.pos_ed);
    double quantity = 0;
    // A line of exactly 1 (within 1e-9) in a hall without a code returns 1 without any prompt.
    if (hall.ask_back || std::abs(adet - 1) > 1e-9) {
        const PromptResult r =
            ui.prompt(hall.ask_back ? PromptMode::Return : PromptMode::ReturnQuantity);
        // A cancelled prompt or an entry that does not parse stops silently.
        if (r.isCancelled() || !numfmt::parse(r.entry().trimmed(), &quantity))
            return out;
    } else {
        quantity = 1;
    }
    if (quantity <= 0)
        return out;
    // A line worth more than the table (a table lowered below its lines) is not returned.
    if (tableTotal + kCent < lineTotal)
        return out;
    // Adet 2 accepts up to 2 + 1e-9; anything more is refused with a notice.
    if (quantity > adet + 1e-9) {
        tellTooMuch();
        return out;
    }

    const TerminalSettings terminal = TerminalSettings::read(m_t.db, s.lblpcadi);
    LineReturnOrder order;
    order.QD_ID = QD_ID;
    order.quantity = quantity;
    if (terminal.iadenot) {
        bool ok = false;
        order.note = ui.inputText(u"DIKKAT"_s, u"Iade Açıklamasını Yazınız"_s, &ok);
        // A cancelled note input leaves an empty note rather than a partial one.
        if (!ok)
            order.note.clear();
        checkTypedText(order.note, u"Iade Açıklaması"_s, noteWidth());
    }
    if (terminal.zayi) {
        TaskDialog d;
        d.instruction = u"Iade Edilen Ürün Zayi Islensin mi"_s;
        d.content = name;
        d.buttons = {u"Evet"_s, u"Hayır"_s};
        // The default is "Hayır". Waste is set only when ask returns 100, the same value the
        // table-cancel question below takes as consent.
        d.defaultButton = 1;
        order.waste = ui.ask(d) == 100;
    }

    // The writer's refusals repeat the earlier checks inside its own write, since the rows may
    // have changed while dialogs were open.
    CheckLineWriter writer(m_t);
    out.line = writer.writeReturn(order);
    switch (out.line.refusal) {
    case LineReturnResult::Refusal::None:
        break;
    case LineReturnResult::Refusal::Gone:
        tellGone(ui);
        return out;
    case LineReturnResult::Refusal::Unsent:
        tellUnsent(ui);
        return out;
    case LineReturnResult::Refusal::TooMuch:
        ui.tell(u"Bu satırdan başka bir terminalde iade yapıldı; kalan miktar: %1"_s.arg(
            numfmt::groupedUpTo2(out.line.remaining)));
        return out;
    }
    // The return is done from here on; what follows only sends and may cancel the table.
    out.kind = ReturnOutcome::Kind::Returned;
    out.quantity = quantity;
    out.waste = order.waste;

    // Where the hall prints at once ("Auto Print") the cancellation ticket goes out now;
    // otherwise with the send that ends the return, unless the person keeps an emptied
    // table ("Hayır"), when it waits for the next "Gönder".
    auto sendNow = [&] {
        // Each send adds to `out.sent`. Printers are deduplicated so an auto-print and the final
        // send list one printer once, while failures are kept as reported.
        const SendResult sent = m_sender.send();
        out.sent.printed << sent.printed;
        out.sent.failed << sent.failed;
        out.sent.suppressed = out.sent.suppressed || sent.suppressed;
        out.sent.printed.removeDuplicates();
    };
    if (hall.auto_print)
        sendNow();

    Query h = m_t.db.exec(u"SELECT total, Adsno FROM Q_master_table WHERE hall_name = :h AND "
                          u"Masa = :m"_s,
                          {{u"h"_s, s.pos_ed}, {u"m"_s, s.masano}});
    // Emptied means a total within kCent of 0 and Adsno 0. A missing table row skips the offer.
    if (h.next() && std::abs(h.number(u"total"_s)) < kCent && h.number(u"Adsno"_s) == 0) {
        TaskDialog d;
        d.instruction = u"Masada hiç ürün Kalmadı Masa İptal Edilsinmi"_s;
        d.content = s.masano;
        d.buttons = {u"Evet"_s, u"Hayır"_s};
        d.defaultButton = 0;
        if (ui.ask(d) != 100)
            return out;
        // If another terminal refilled the table, the kind stays Returned.
        if (writer.cancelEmptiedTable() == TableCancel::Cancelled)
            out.kind = ReturnOutcome::Kind::TableCancelled;
        else
            ui.tell(u"Masaya başka bir terminalde ürün eklendi; masa iptal edilmedi."_s);
    }
    sendNow();
    return out;
}

} // namespace ostrima
