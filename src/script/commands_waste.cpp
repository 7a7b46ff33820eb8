// The order screen's recent list ("Son Eklenenler"): listing the lines that wait to be sent,
// taking one back whole or in part, and booking the chosen product as waste ("ZAYI").
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// ROW is the place on the recent list (1 the first, as `recent` numbers them) or the
// product's name (the last row of that name).
int recentRow(ScriptContext& c, const ScriptArgs& a)
{
    const QList<QueueRow>& rows = c.order->recent();
    bool number = false;
    const int place = a.arg.toInt(&number);
    if (number) {
        if (place < 1 || place > rows.size())
            throw ScriptError(u"the recent list has no row %1"_s.arg(a.arg));
        return place - 1;
    }
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (sameKey(rows[i].ReceteAdi, a.arg))
            return i;
    }
    throw ScriptError(u"no row \"%1\" on the recent list"_s.arg(a.arg));
}

void recent(ScriptContext& c, const ScriptArgs&)
{
    const QList<QueueRow>& rows = c.order->recent();
    for (int i = 0; i < rows.size(); ++i) {
        c.out << i + 1 << ". " << rows[i].ReceteAdi;
        if (!rows[i].ozellik.isEmpty())
            c.out << " [" << rows[i].ozellik << "]";
        c.out << " x" << rows[i].adet << (rows[i].iade ? " (iade)" : "") << "\n";
    }
    c.out << "recent: " << rows.size() << " rows\n";
}

void removed(ScriptContext& c, bool done)
{
    c.out << (done ? "removed\n" : "not removed\n");
    if (!done)
        c.ui.clearQueues();
}

} // namespace

ScriptCommands wasteCommands()
{
    using S = ScriptScreen;
    return {
        {u"recent"_s, S::Order, QString(), recent},
        // A double touch on the row: its whole quantity.
        {u"remove"_s, S::Order, u"ROW"_s,
         [](ScriptContext& c, const ScriptArgs& a) {
             removed(c, c.order->removeQueued(recentRow(c, a), true, c.sender));
         }},
        // "Seçili Ürünü Sil": one of a row of one, else the quantity from `prompt QTY`.
        {u"removepart"_s, S::Order, u"ROW"_s,
         [](ScriptContext& c, const ScriptArgs& a) {
             removed(c, c.order->removeQueued(recentRow(c, a), false, c.sender));
         }},
        // "ZAYI": the chosen product in the keyed quantity, with an Admin code from `prompt`.
        {u"zayi"_s, S::Order, QString(),
         [](ScriptContext& c, const ScriptArgs&) {
             const bool booked = c.order->zayi();
             c.out << (booked ? "waste booked\n" : "no waste booked\n");
             if (!booked)
                 c.ui.clearQueues();
         }},
    };
}

} // namespace ostrima
