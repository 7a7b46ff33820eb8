// Closing the bill: tender rows and "Hesap Al" (until the payment screen brings its own
// commands), the quick-close screen by card and the one-touch payment button.
#include "script/command_table.h"
#include "script/script_context.h"
#include "settlement/closing.h"
#include "settlement/quick_close.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The panel enables the settlement buttons only once the check is printed; what it does not
// enable, the script refuses too.
void requireEnabled(ScriptContext& c, const QString& command, bool PanelButtons::*button,
                    const QString& caption)
{
    c.requireTable(command);
    if (!(refreshCheck(c.db, c.session.pos_ed, c.session.masano).buttons.*button))
        throw ScriptError(
            u"%1: \"%2\" is not enabled until the check is printed"_s.arg(command, caption));
}

void report(ScriptContext& c, const CloseResult& r)
{
    c.out << "closed: check " << r.checkNumber << ","
          << (r.paymentText.startsWith(u' ') ? r.paymentText : u" "_s + r.paymentText);
    if (r.receiptPrinted)
        c.out << ", receipt printed";
    c.out << "\n";
    // The close stands; a printer that did not take its receipt fails the command all the same.
    if (!r.printFailures.isEmpty())
        throw ScriptError(r.printFailures.join(u"; "_s));
}

// The payment screen is not built yet; its commands go where the terminal's settings show
// "Hesap" and the panel enables it.
void requirePaymentScreen(ScriptContext& c, const QString& command)
{
    if (!c.main.layout().visible.value(u"btnHesap"_s, true))
        throw ScriptError(u"%1: the main screen of this terminal does not show btnHesap (its "
                          "settings hide it)"_s.arg(command));
    requireEnabled(c, command, &PanelButtons::btnHesap, u"Hesap"_s);
}

// `tender TYPE AMOUNT`: the amount of one payment type on the payment screen.
void tender(ScriptContext& c, const ScriptArgs& a)
{
    requirePaymentScreen(c, a.command);
    const QString rest = a.rest.trimmed();
    const qsizetype space = rest.lastIndexOf(u' ');
    if (space < 0)
        throw ScriptUsageError(u"tender needs a payment type and an amount"_s);
    const QString type = unquoted(rest.left(space).trimmed());
    const QString amount = rest.mid(space + 1);
    BillClosing(c.terminal).setTender(type, amount);
    c.out << "tender: " << type << " " << amount << "\n";
}

// `close`: "Hesap Al" on the tender rows.
void closeBill(ScriptContext& c, const ScriptArgs& a)
{
    requirePaymentScreen(c, a.command);
    const CloseResult r = BillClosing(c.terminal).paidClose();
    if (!r.closed) {
        c.out << "not closed\n";
        return;
    }
    report(c, r);
}

// `quickclose CARD`: "Hızlı Hesap", then the card.
void quickclose(ScriptContext& c, const ScriptArgs& a)
{
    requireEnabled(c, a.command, &PanelButtons::btnHizliHesap, u"Hızlı Hesap"_s);
    c.navigator.quickCloseCard = a.arg;
    c.navigator.quickCloseResult.reset();
    const bool closed = c.main.hizliHesap();
    if (!closed || !c.navigator.quickCloseResult) {
        const QString why = c.main.quickClose().refusal();
        throw ScriptError(why.isEmpty() ? u"quick close cancelled"_s : why);
    }
    report(c, *c.navigator.quickCloseResult);
}

// `onetouch`: the one-touch payment button.
void onetouch(ScriptContext& c, const ScriptArgs& a)
{
    requireEnabled(c, a.command, &PanelButtons::btn1, u"btn1"_s);
    const std::optional<CloseResult> r = c.main.oneTouchPay();
    if (!r) {
        const QString why = c.main.quickClose().refusal();
        throw ScriptError(why.isEmpty() ? u"one-touch payment cancelled"_s : why);
    }
    report(c, *r);
}

} // namespace

ScriptCommands settlementCommands()
{
    using S = ScriptScreen;
    return {
        {u"tender"_s, S::Main, u"TYPE AMOUNT"_s, tender},
        {u"close"_s, S::Main, QString(), closeBill},
        {u"quickclose"_s, S::Main, u"CARD"_s, quickclose, u"btnHizliHesap"_s},
        {u"onetouch"_s, S::Main, QString(), onetouch, u"btn1"_s},
    };
}

bool ScriptNavigator::openQuickCloseScreen(QuickClose& model)
{
    for (const QString& card : model.cards()) {
        if (sameKey(card, quickCloseCard)) {
            quickCloseResult = model.closeWithCard(card);
            return quickCloseResult->closed;
        }
    }
    throw ScriptError(u"no payment card \"%1\""_s.arg(quickCloseCard));
}

} // namespace ostrima
