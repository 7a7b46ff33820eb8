// Closing the bill: the payment screen (tender rows, keypad, amount received, "Hesap Al",
// "Seç Kapat", "Oda Kredi", "Döviz Bozdurma", "Kapat"), the quick-close screen by card and
// the one-touch payment button.
#include "script/command_table.h"
#include "script/script_context.h"
#include "core/number_format.h"
#include "settlement/closing.h"
#include "settlement/currency_exchange.h"
#include "settlement/payment.h"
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

// "Hesap" is where the terminal's settings show it and the panel enables it.
void requirePaymentButton(ScriptContext& c, const QString& command)
{
    if (!c.main.layout().visible.value(u"btnHesap"_s, true))
        throw ScriptError(u"%1: the main screen of this terminal does not show btnHesap (its "
                          "settings hide it)"_s.arg(command));
    requireEnabled(c, command, &PanelButtons::btnHesap, u"Hesap"_s);
}

QString amountOut(double v) { return numfmt::asStored(v); }

// `hesap`: the payment screen on the selected table.
void hesap(ScriptContext& c, const ScriptArgs& a)
{
    requirePaymentButton(c, a.command);
    c.main.hesap();
    if (!c.paymentOpen) {
        const QString why = c.main.payment().refusal();
        throw ScriptError(why.isEmpty() ? u"payment screen not opened (cancelled)"_s : why);
    }
    const PaymentView v = c.main.payment().view();
    c.out << "payment screen: " << v.hall << " " << v.table << ", due " << amountOut(v.due)
          << "\n";
}

void showTender(ScriptContext& c)
{
    const PaymentView v = c.main.payment().view();
    const TenderRow& r = v.rows.at(v.current);
    c.out << "tender: " << r.odeme << " " << (r.tutar ? amountOut(*r.tutar) : QString()) << "\n";
}

void refuseIf(const QString& refusal)
{
    if (!refusal.isEmpty())
        throw UserError(refusal);
}

// `tender TYPE AMOUNT`: a touch on the row of TYPE, then AMOUNT on the keypad.
void tender(ScriptContext& c, const ScriptArgs& a)
{
    const QString rest = a.rest.trimmed();
    const qsizetype space = rest.lastIndexOf(u' ');
    if (space < 0)
        throw ScriptUsageError(u"tender needs a payment type and an amount"_s);
    const QString type = unquoted(rest.left(space).trimmed());
    QString amount = rest.mid(space + 1).trimmed();
    Payment& p = c.main.payment();
    p.selectRow(type);
    double v = 0;
    if (numfmt::parse(amount, &v) && v == 0) {
        p.setRowAmount(p.view().current, u"0"_s);
    } else {
        amount.replace(u',', u'.');
        for (QChar ch : amount)
            refuseIf(p.press(QString(ch)));
    }
    showTender(c);
}

// `row TYPE`: a touch on a grid row.
void row(ScriptContext& c, const ScriptArgs& a)
{
    Payment& p = c.main.payment();
    p.selectRow(a.arg);
    c.out << "row: " << p.view().rows.at(p.view().current).odeme << "\n";
}

// `key K ...`: keypad keys ("0"-"9", "00", ".", "Sil", "<") into the current target.
void key(ScriptContext& c, const ScriptArgs& a)
{
    Payment& p = c.main.payment();
    for (const QString& k : a.rest.split(u' ', Qt::SkipEmptyParts))
        refuseIf(p.press(k));
    const PaymentView v = p.view();
    if (v.target == PaymentView::Target::Received)
        c.out << "received: " << v.received << "\n";
    else
        c.out << "entry: " << v.entry << "\n";
}

void tumu(ScriptContext& c, const ScriptArgs&)
{
    c.main.payment().tumu();
    showTender(c);
}

void kalan(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.main.payment().selectRow(a.arg);
    c.main.payment().kalan();
    showTender(c);
}

// `received AMOUNT`: the amount the guest handed over; the change follows.
void received(ScriptContext& c, const ScriptArgs& a)
{
    Payment& p = c.main.payment();
    p.selectReceived();
    p.setReceived(a.arg);
    const PaymentView v = p.view();
    c.out << "received: " << v.received << ", change: "
          << (v.change ? amountOut(*v.change) : u"0"_s) << "\n";
}

void closedBy(ScriptContext& c, const CloseResult& r)
{
    if (!r.closed) {
        c.out << "not closed\n";
        return;
    }
    c.paymentOpen = false;
    report(c, r);
}

// `hesapal` (or `close`): "Hesap Al".
void hesapAl(ScriptContext& c, const ScriptArgs&) { closedBy(c, c.main.payment().hesapAl()); }

// `seckapat [TYPE]`: "Seç Kapat" on the current row (or on TYPE's).
void secKapat(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.main.payment().selectRow(a.arg);
    closedBy(c, c.main.payment().secKapat());
}

// `odakredi`: "Oda Kredi", the bill to the hotel room chosen as the check's account.
void odaKredi(ScriptContext& c, const ScriptArgs&)
{
    const CloseResult r = c.main.payment().odaKredi();
    if (!r.closed) {
        c.out << "not closed\n";
        return;
    }
    c.paymentOpen = false;
    c.out << "room charge: check " << r.checkNumber << "\n";
}

// `ikram [NOTE]` / `odenmez [NOTE]`: "Ikram" / "Ödenmez", the note screen answered with NOTE
// (or with the text queued before; empty when neither). A closing the allowance refuses
// fails the command, with nothing written.
void freeClose(ScriptContext& c, const ScriptArgs& a, bool ikram)
{
    if (!a.arg.isEmpty())
        c.ui.texts.push_front(a.arg);
    else if (c.ui.texts.empty())
        c.ui.texts.push_back(QString());
    Payment& p = c.main.payment();
    const CloseResult r = ikram ? p.ikram() : p.odenmez();
    if (!r.closed)
        throw ScriptError(u"%1: not closed"_s.arg(a.command));
    c.paymentOpen = false;
    report(c, r);
}

void ikram(ScriptContext& c, const ScriptArgs& a) { freeClose(c, a, true); }
void odenmez(ScriptContext& c, const ScriptArgs& a) { freeClose(c, a, false); }

// `urunikram LINE`: "Ürün Ikram" on LINE (its place on "Detay" or its product's name); the
// code comes from `prompt`.
void urunIkram(ScriptContext& c, const ScriptArgs& a)
{
    const auto [id, name] = c.checkLine(a.command, a.arg);
    if (!c.main.urunIkram(id))
        throw ScriptError(u"%1: not made complimentary (cancelled)"_s.arg(a.command));
    c.out << "complimentary: " << name << "\n";
}

// `kapat`: "Kapat", the tender rows go and the screen closes without closing the bill.
void kapat(ScriptContext& c, const ScriptArgs&)
{
    c.main.payment().kapat();
    c.paymentOpen = false;
    c.out << "payment screen closed\n";
}

// `exchange CODE AMOUNT [RATE]`: "Döviz Bozdurma" at the day's rate unless RATE is typed.
void exchange(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList words = a.rest.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || words.size() > 3)
        throw ScriptUsageError(u"exchange needs a currency and an amount"_s);
    CurrencyExchange ex(c.terminal);
    QString rate;
    if (words.size() == 3) {
        rate = words[2];
    } else if (const std::optional<double> r = ex.rate(words[0])) {
        rate = numfmt::asStored(*r);
    }
    const double local = ex.exchange(words[0], rate, words[1]);
    c.out << "exchange: " << words[1] << " " << words[0].toUpper() << " x " << rate << " = "
          << amountOut(local) << " NAKIT\n";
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
        {u"hesap"_s, S::Main, QString(), hesap, u"btnHesap"_s},
        {u"tender"_s, S::Payment, u"TYPE AMOUNT"_s, tender},
        {u"row"_s, S::Payment, u"TYPE"_s, row},
        {u"key"_s, S::Payment, u"KEY ..."_s, key},
        {u"tumu"_s, S::Payment, QString(), tumu},
        {u"kalan"_s, S::Payment, u"[TYPE]"_s, kalan},
        {u"received"_s, S::Payment, u"AMOUNT"_s, received},
        {u"hesapal"_s, S::Payment, QString(), hesapAl},
        {u"close"_s, S::Payment, QString(), hesapAl},
        {u"seckapat"_s, S::Payment, u"[TYPE]"_s, secKapat},
        {u"odakredi"_s, S::Payment, QString(), odaKredi},
        {u"exchange"_s, S::Payment, u"CODE AMOUNT [RATE]"_s, exchange},
        {u"kapat"_s, S::Payment, QString(), kapat},
        {u"ikram"_s, S::Payment, u"[NOTE]"_s, ikram},
        {u"odenmez"_s, S::Payment, u"[NOTE]"_s, odenmez},
        {u"urunikram"_s, S::Main, u"LINE"_s, urunIkram, u"btnUrunIkram"_s},
        {u"quickclose"_s, S::Main, u"CARD"_s, quickclose, u"btnHizliHesap"_s},
        {u"onetouch"_s, S::Main, QString(), onetouch, u"btn1"_s},
    };
}

bool ScriptNavigator::openPaymentScreen(Payment&)
{
    m_context.paymentOpen = true;
    return false;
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
