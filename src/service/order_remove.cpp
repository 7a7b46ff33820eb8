// The order screen's removal of unsent lines and its waste booking ("ZAYI").
#include <cmath>

#include "core/interaction.h"
#include "core/number_format.h"
#include "core/terminal.h"
#include "data/audit.h"
#include "service/order_entry_impl.h"
#include "service/order_send.h"
#include "service/waste_book.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

void tellTooMuch(Interaction& ui)
{
    TaskDialog d;
    d.title = u"D İ K K A T . . ."_s;
    d.instruction = u"Silinecek Miktar Fazla  !"_s;
    d.buttons = {u"Tamam"_s};
    ui.ask(d);
}

} // namespace

bool OrderEntry::removeQueued(int row, bool whole, OrderSender& sender)
{
    Impl& s = *d;
    if (row < 0 || row >= s.recent.size()) {
        s.ui.tell(u"Silinecek ürünü Son Eklenenler listesinden seçiniz."_s);
        return false;
    }
    const QueueRow queued = s.recent.at(row);
    if (queued.iade) {
        s.ui.tell(u"Seçili satır bir iade fişi; mutfağa gitmesi gerektiği için silinemez."_s);
        return false;
    }
    // x is the quantity to take back: the row's whole quantity for a double touch, 1 for a row of
    // exactly one, else the prompted amount. For example, a row of 3 with 2 entered gives x = 2.
    double x = queued.adet;
    // The 1e-9 tolerance lets a stored 0.9999999999 still count as a row of one. A cancelled
    // prompt, an unparseable entry or an amount of 0 or less stops here with nothing written.
    if (!whole && std::abs(queued.adet - 1) > 1e-9) {
        const PromptResult r = s.ui.prompt(PromptMode::ReturnQuantity);
        if (r.isCancelled() || !numfmt::parse(r.entry().trimmed(), &x) || x <= 0)
            return false;
    } else if (!whole) {
        x = 1;
    }
    // The margin lets the row's full quantity pass despite rounding, while 2.5 asked of a row of 2
    // is refused.
    if (x > queued.adet + 1e-9) {
        tellTooMuch(s.ui);
        return false;
    }

    // The list is reread whatever the writer answered, so a row sent or deleted on another
    // terminal leaves the screen before the reason is told.
    const LineRemovalResult result = s.lines.writeRemoval({queued.QT_ID, x});
    s.readRecent();
    // Only a written removal sets the flag, and it stays set for the visit; leave() uses it to
    // free the table if it now holds nothing.
    s.tookBack = s.tookBack || result.written();
    switch (result.refusal) {
    case LineRemovalResult::Refusal::None:
        break;
    case LineRemovalResult::Refusal::Gone:
        s.ui.tell(u"%1 artık gönderilmeyi beklemiyor: mutfağa gönderilmiş ya da başka bir "
                  u"terminalde silinmiş. İade ile geri alınabilir."_s.arg(queued.ReceteAdi));
        return false;
    case LineRemovalResult::Refusal::TooMuch:
        tellTooMuch(s.ui);
        return false;
    case LineRemovalResult::Refusal::Cancellation:
        s.ui.tell(u"Seçili satır bir iade fişi; mutfağa gitmesi gerektiği için silinemez."_s);
        return false;
    }
    // The send comes only after a removal was written, and the list is reread because the send
    // deletes the queue rows of printed tickets.
    if (HallSettings::read(s.db, s.session.pos_ed).auto_print) {
        sender.send();
        s.readRecent();
    }
    return true;
}

bool OrderEntry::zayi()
{
    Impl& s = *d;
    if (!s.productChosen())
        return false;
    double x = 0;
    // An empty, unparseable or non-positive quantity falls back to 1.
    if (!numfmt::parse(s.quantity.trimmed(), &x) || x <= 0)
        x = 1;
    if (s.ui.prompt(PromptMode::Admin).isCancelled())
        return false;
    // The code taken when the product was touched comes first. The Q_ITEMS lookup by group and
    // name is the fallback, and an empty result means nothing is booked.
    QString code = s.touched ? s.touched->code : s.productCode;
    if (code.isEmpty()) {
        Query q = s.db.exec(u"SELECT KODU FROM Q_ITEMS WHERE URUN = :u AND GRUP = :g AND "
                            u"ADI = :a ORDER BY URUN_ID LIMIT 1"_s,
                            {{u"u"_s, true}, {u"g"_s, s.group}, {u"a"_s, s.product}});
        if (q.next())
            code = q.text(u"KODU"_s);
    }
    const Terminal& t = s.lines.terminal();
    bool booked = false;
    {
        Transaction tx(s.db);
        // The waste booking and its audit row are committed together; a failed booking leaves the
        // transaction without a commit.
        booked = !code.isEmpty() && bookWaste(t, code, x, s.checkWaiter);
        if (booked) {
            gunluk(s.db, s.session, s.clock,
                   AuditEntry{u"Zayi"_s, s.product, x, u"Zayi: "_s + s.session.actingUser()});
            tx.commit();
        }
    }
    // Told once the transaction is over: no dialog waits while rows are locked.
    if (!booked) {
        s.ui.tell(u"%1 menüde bulunamadı; zayi işlenmedi."_s.arg(s.product));
        return false;
    }
    // The keyed quantity is cleared only after a booking, so a refused one keeps what was typed.
    s.quantity = u"0"_s;
    return true;
}

} // namespace ostrima
