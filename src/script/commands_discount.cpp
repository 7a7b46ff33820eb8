// Discounts, service, cover and prices on the selected table: the main screen's buttons with
// their prompts and the amount keypad, the "Yuvarla" check box, and the keypad's answer queue.
#include "core/number_format.h"
#include "script/command_table.h"
#include "script/script_context.h"
#include "settlement/check_adjustments.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

QString amountText(double v)
{
    return numfmt::groupedUpTo2(v);
}

// What is typed on the keypad: the value, or "close" for its close button.
void queueKeypad(ScriptContext& c, const QString& value)
{
    const QString v = value.trimmed();
    const bool closed = v.compare(u"close"_s, Qt::CaseInsensitive) == 0 ||
                        v.compare(u"cancel"_s, Qt::CaseInsensitive) == 0;
    c.ui.amounts.push_back(closed ? QString() : v);
}

// The function on the selected table. A keypad value the command gave and the function did
// not use (a closed code prompt) is dropped, never left for a later command.
AdjustmentResult adjust(ScriptContext& c, const ScriptArgs& a, Adjustment which,
                        qint64 QD_ID = 0)
{
    struct Drop {
        ScriptContext& c;
        ~Drop() { c.ui.amounts.clear(); }
    } drop{c};
    c.requireTable(a.command);
    return c.main.adjust(which, QD_ID);
}

void says(ScriptContext& c, const AdjustmentResult& r, const QString& set)
{
    switch (r.kind) {
    case AdjustmentResult::Kind::Stopped:
        c.out << "not changed\n";
        return;
    case AdjustmentResult::Kind::Removed:
        c.out << "discount removed\n";
        return;
    case AdjustmentResult::Kind::Set:
        c.out << set << "\n";
        return;
    }
}

void indirim(ScriptContext& c, const ScriptArgs& a)
{
    queueKeypad(c, a.arg);
    const AdjustmentResult r = adjust(c, a, Adjustment::DiscountPercent);
    says(c, r, u"discount: %1 %, %2"_s.arg(amountText(r.value), amountText(r.amount)));
}

void indtutar(ScriptContext& c, const ScriptArgs& a)
{
    queueKeypad(c, a.arg);
    const AdjustmentResult r = adjust(c, a, Adjustment::DiscountAmount);
    says(c, r, u"discount amount: "_s + amountText(r.value));
}

void servis(ScriptContext& c, const ScriptArgs& a)
{
    queueKeypad(c, a.arg);
    const AdjustmentResult r = adjust(c, a, Adjustment::ServicePercent);
    says(c, r, u"service: %1 %"_s.arg(amountText(r.value)));
}

void servistutar(ScriptContext& c, const ScriptArgs& a)
{
    queueKeypad(c, a.arg);
    const AdjustmentResult r = adjust(c, a, Adjustment::ServiceAmount);
    says(c, r, u"service amount: "_s + amountText(r.value));
}

void kisisayisi(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.ui.queuePrompt({a.arg});
    const AdjustmentResult r = adjust(c, a, Adjustment::Guests);
    says(c, r, u"guests: %1, cover %2"_s.arg(amountText(r.value), amountText(r.amount)));
}

void kisifiyati(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.ui.queuePrompt({a.arg});
    const AdjustmentResult r = adjust(c, a, Adjustment::CoverPrice);
    says(c, r, u"cover price: %1, cover %2"_s.arg(amountText(r.value), amountText(r.amount)));
}

// "Fiyat Değiştir" on LINE: its place on "Detay" (1 the first, as `check` lists them) or
// its product's name (its last line). The code and the price come from `prompt`.
void fiyat(ScriptContext& c, const ScriptArgs& a)
{
    const auto [id, name] = c.checkLine(a.command, a.arg);
    const AdjustmentResult r = adjust(c, a, Adjustment::Price, id);
    says(c, r, u"price: %1 %2 (%3%4)"_s.arg(name, amountText(r.value), r.amount > 0 ? u"+"_s : QString(),
                                          amountText(r.amount)));
}

void yuvarla(ScriptContext& c, const ScriptArgs& a)
{
    const QString v = a.arg.trimmed().toLower();
    if (v != u"on"_s && v != u"off"_s)
        throw ScriptUsageError(u"yuvarla takes on or off"_s);
    c.main.setYuvarla(v == u"on"_s);
    c.out << "yuvarla: " << v << "\n";
}

void keypad(ScriptContext& c, const ScriptArgs& a)
{
    queueKeypad(c, a.arg);
    c.out << "queued: keypad " << a.arg.trimmed() << "\n";
}

} // namespace

ScriptCommands discountCommands()
{
    using S = ScriptScreen;
    return {
        {u"indirim"_s, S::Main, u"PERCENT|close"_s, indirim, u"btnIndirim|btnIndirimYuzde"_s},
        {u"indtutar"_s, S::Main, u"AMOUNT|close"_s, indtutar, u"btnIndTutar|btnIndTutar2"_s},
        {u"servis"_s, S::Main, u"PERCENT|close"_s, servis, u"btnServis|btnServisYuzde"_s},
        {u"servistutar"_s, S::Main, u"AMOUNT|close"_s, servistutar,
         u"btnServisTutari|btnSTutar"_s},
        {u"kisisayisi"_s, S::Main, u"[N]"_s, kisisayisi},
        {u"kisifiyati"_s, S::Main, u"[PRICE]"_s, kisifiyati},
        {u"fiyat"_s, S::Main, u"LINE"_s, fiyat, u"btnFiyatDegistir"_s},
        {u"yuvarla"_s, S::Main, u"on|off"_s, yuvarla, u"yuvarla"_s},
        {u"keypad"_s, S::None, u"VALUE|close|cancel"_s, keypad},
    };
}

} // namespace ostrima
