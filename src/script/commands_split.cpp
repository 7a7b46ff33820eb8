// The split bill: the screen "Hesap Bölme" with its partial bill, discount, payment type and
// payment, through the same model as the touch screen.
#include <cmath>

#include "script/command_table.h"
#include "script/script_context.h"
#include "core/number_format.h"
#include "settlement/split_bill.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

QString amountOut(double v) { return numfmt::asStored(v); }

void show(ScriptContext& c)
{
    const SplitBill& b = c.main.splitBill();
    int n = 0;
    for (const SplitRow& r : b.rows())
        c.out << "bill " << ++n << ": " << r.urun << " x " << amountOut(r.adet) << " = "
              << amountOut(r.toplam) << "\n";
    c.out << "partial: sum " << amountOut(b.partialSum()) << ", discount "
          << amountOut(b.discountAmount()) << ", total " << amountOut(b.partialTotal())
          << ", type " << (b.paymentType().isEmpty() ? u"-"_s : b.paymentType()) << "\n";
}

// `hesapbol`: "Hesap Bölme" on the selected table.
void hesapbol(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    c.main.hesapBolme();
    if (!c.splitOpen) {
        const QString why = c.main.splitBill().refusal();
        throw ScriptError(why.isEmpty() ? u"split-bill screen not opened"_s : why);
    }
    const QList<SplitTableLine> lines = c.main.splitBill().tableLines();
    c.out << "split screen: " << c.session.pos_ed << " " << c.session.masano.trimmed() << ", "
          << lines.size() << " lines\n";
    int n = 0;
    for (const SplitTableLine& l : lines)
        c.out << "line " << ++n << ": " << l.ReceteAdi << " x " << amountOut(l.adet) << " = "
              << amountOut(l.total) << "\n";
}

// `bol LINE [QTY]`: "Aktar" on a table line (its place in the left grid, or its product's
// name: the last such line); QTY answers the quantity prompt of a line of more than one.
void bol(ScriptContext& c, const ScriptArgs& a)
{
    QStringList words = a.rest.split(u' ', Qt::SkipEmptyParts);
    QString quantity;
    double ignored = 0;
    if (words.size() > 1 && numfmt::parse(words.last(), &ignored))
        quantity = words.takeLast();
    const QString which = unquoted(words.join(u' '));
    SplitBill& b = c.main.splitBill();
    const QList<SplitTableLine> lines = b.tableLines();
    const SplitTableLine* line = nullptr;
    bool number = false;
    const int place = which.toInt(&number);
    if (number) {
        if (place < 1 || place > lines.size())
            throw ScriptError(u"bol: the table has no line %1"_s.arg(which));
        line = &lines.at(place - 1);
    } else {
        for (const SplitTableLine& l : lines)
            if (sameKey(l.ReceteAdi, which))
                line = &l;
        if (!line)
            throw ScriptError(u"bol: no line \"%1\" on the table"_s.arg(which));
    }
    const bool asks = std::abs(line->adet - 1) > 1e-9;
    if (asks && !quantity.isEmpty())
        c.ui.queuePrompt({quantity});
    switch (b.move(line->QD_ID)) {
    case SplitBill::Move::Added:
        break;
    case SplitBill::Move::Cancelled:
        c.out << "not moved (cancelled)\n";
        return;
    case SplitBill::Move::AlreadyAdded:
        throw UserError(u"Ürün zaten eklenmiş"_s);
    case SplitBill::Move::TooMuch:
        throw UserError(u"Girilen miktar satırdaki miktardan fazla."_s);
    case SplitBill::Move::Gone:
        throw UserError(u"Ürün masada yok."_s);
    }
    show(c);
}

// `bolsil ROW`: "Aktar" on a row of the partial bill (1 the first).
void bolsil(ScriptContext& c, const ScriptArgs& a)
{
    bool number = false;
    const int row = a.arg.toInt(&number);
    SplitBill& b = c.main.splitBill();
    if (!number || row < 1 || row > int(b.rows().size()))
        throw ScriptError(u"bolsil: the partial bill has no row %1"_s.arg(a.arg));
    b.remove(row - 1);
    show(c);
}

// `bolindirim AMOUNT`: "Indirim Tutarı" with AMOUNT typed on the keypad (a code queued with
// `prompt` where the hall asks for one).
void bolindirim(ScriptContext& c, const ScriptArgs& a)
{
    c.ui.amounts.push_back(a.arg);
    const std::size_t queued = c.ui.amounts.size();
    const bool given = c.main.splitBill().discount();
    // Not asked (nothing to discount, the code prompt cancelled): the amount is not left over.
    if (c.ui.amounts.size() == queued)
        c.ui.amounts.pop_back();
    if (!given)
        c.out << "no discount\n";
    show(c);
}

// `boltip TYPE`: a payment-type card.
void boltip(ScriptContext& c, const ScriptArgs& a)
{
    c.main.splitBill().setPaymentType(a.arg);
    show(c);
}

// `bolode`: "Hesap Al".
void bolode(ScriptContext& c, const ScriptArgs&)
{
    const SplitPayment p = c.main.splitBill().pay();
    c.out << "split paid: check " << p.checkNumber << ", " << amountOut(p.amount);
    if (p.discount > 0)
        c.out << " (discount " << amountOut(p.discount) << ")";
    if (p.printed)
        c.out << ", printed";
    if (p.tableCleared) {
        c.out << ", table closed";
        c.splitOpen = false;
    }
    c.out << "\n";
    if (!p.printFailures.isEmpty())
        throw ScriptError(p.printFailures.join(u"; "_s));
}

void bolgoster(ScriptContext& c, const ScriptArgs&) { show(c); }

// `bolkapat`: "Kapat"; the partial bill goes, nothing is written.
void bolkapat(ScriptContext& c, const ScriptArgs&)
{
    c.main.splitBill().reset();
    c.splitOpen = false;
    c.out << "split-bill screen closed\n";
}

} // namespace

ScriptCommands splitCommands()
{
    using S = ScriptScreen;
    return {
        {u"hesapbol"_s, S::Main, QString(), hesapbol, u"btnHesapBolme"_s},
        {u"bol"_s, S::Split, u"LINE [QTY]"_s, bol},
        {u"bolsil"_s, S::Split, u"ROW"_s, bolsil},
        {u"bolindirim"_s, S::Split, u"AMOUNT"_s, bolindirim},
        {u"boltip"_s, S::Split, u"TYPE"_s, boltip},
        {u"bolode"_s, S::Split, QString(), bolode},
        {u"bolgoster"_s, S::Split, QString(), bolgoster},
        {u"bolkapat"_s, S::Split, QString(), bolkapat},
    };
}

void ScriptNavigator::openSplitScreen(SplitBill&)
{
    m_context.splitOpen = true;
}

} // namespace ostrima
