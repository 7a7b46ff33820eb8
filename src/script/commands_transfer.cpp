// "Masa Transfer" and "Ürün Transfer": marking the source; the touch on the receiving table is
// the `table` command, which reports what the transfer came to.
#include "core/number_format.h"
#include "core/session.h"
#include "script/command_table.h"
#include "script/script_context.h"
#include "service/check_panel_model.h"
#include "service/table_transfer.h"

namespace ostrima {

using namespace Qt::StringLiterals;

QString transferReport(const TransferOutcome& o)
{
    const QString from = o.fromTable.trimmed() + u" ("_s + o.fromHall + u')';
    switch (o.kind) {
    case TransferOutcome::Kind::None:
        return u"nothing to do"_s;
    case TransferOutcome::Kind::Stopped:
        return u"transfer not done"_s;
    case TransferOutcome::Kind::TableMoved:
        return u"table moved: %1, %2 lines, %3%4"_s.arg(from)
            .arg(o.table.lines)
            .arg(numfmt::plain2(o.table.amount), o.table.merged ? u", merged"_s : QString());
    case TransferOutcome::Kind::ItemMoved:
        return u"item moved: %1 x %2, %3 from %4%5%6"_s.arg(
            o.item.name, numfmt::groupedUpTo2(o.item.quantity), numfmt::plain2(o.item.amount),
            from,
            o.item.remaining > 0
                ? u", %1 left"_s.arg(numfmt::groupedUpTo2(o.item.remaining))
                : QString(),
            o.item.sourceFreed ? u", source free"_s : QString());
    }
    return {};
}

namespace {

void marked(ScriptContext& c, bool ok, const QString& what)
{
    if (!ok) {
        c.out << "not marked\n";
        return;
    }
    c.out << "marked: " << what << ", touch the receiving table\n";
}

// "Masa Transfer" on the selected table.
void masatransfer(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    const bool ok = c.main.masaTransfer();
    marked(c, ok, u"table %1 (%2)"_s.arg(c.session.edtmasa.trimmed(), c.session.edtsalon));
}

// "Ürün Transfer" on a line of the selected table: LINE is its place on "Detay" (1 the first,
// as `check` lists them) or its product's name (its last line).
void uruntransfer(ScriptContext& c, const ScriptArgs& a)
{
    const auto [id, name] = c.checkLine(a.command, a.arg);
    const bool ok = c.main.urunTransfer(id);
    marked(c, ok, u"%1 on table %2 (%3)"_s.arg(name, c.session.edtumasa.trimmed(),
                                               c.session.edtpos));
}

} // namespace

ScriptCommands transferCommands()
{
    using S = ScriptScreen;
    return {
        {u"masatransfer"_s, S::Main, QString(), masatransfer, u"btnMasaTransfer"_s},
        {u"uruntransfer"_s, S::Main, u"LINE"_s, uruntransfer, u"btnUrunTransfer"_s},
    };
}

} // namespace ostrima
