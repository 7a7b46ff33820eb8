// The order screen: tiles, quantity, portion, features, the add buttons, the code box and
// the ways out of the screen.
#include <utility>

#include <QProcess>

#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Returns the first tile of the current group whose ADI matches NAME by sameKey. If none matches,
// it throws a ScriptError that names the group being searched.
const ProductTile& productTile(ScriptContext& c, const QString& name)
{
    for (const ProductTile& tile : c.orderEntry().products()) {
        if (sameKey(tile.ADI, name))
            return tile;
    }
    throw ScriptError(
        u"no product tile \"%1\" in the group \"%2\""_s.arg(name, c.orderEntry().group()));
}

// Passes the tile's own GRUP text to chooseGroup, not the typed argument, so the stored spelling
// is used even when sameKey matched a differently written name.
void group(ScriptContext& c, const ScriptArgs& a)
{
    for (const GroupTile& g : c.order->groups()) {
        if (sameKey(g.GRUP, a.arg)) {
            c.order->chooseGroup(g.GRUP);
            c.out << "group: " << g.GRUP << "\n";
            return;
        }
    }
    throw ScriptError(u"no group tile \"%1\""_s.arg(a.arg));
}

void product(ScriptContext& c, const ScriptArgs& a)
{
    const ProductTile& tile = productTile(c, a.arg);
    // The name is copied before chooseProduct, so the printed name does not depend on the tile
    // reference after that call.
    const QString name = tile.ADI;
    c.order->chooseProduct(tile);
    c.out << "product: " << name << "\n";
}

// A stopped add drops what was queued for it, as a failed command does, so no answer meant
// for it lands on the next line.
void added(ScriptContext& c, bool added)
{
    // When the add fails, it clears both the UI queues and the feature actions.
    c.out << (added ? "added\n" : "not added\n");
    if (!added) {
        c.ui.clearQueues();
        c.featureActions.clear();
    }
}

void dblproduct(ScriptContext& c, const ScriptArgs& a)
{
    const ProductTile& tile = productTile(c, a.arg);
    const QString name = tile.ADI;
    // An empty result means the double tap made no add attempt, so neither "added" nor "not added"
    // is printed.
    const std::optional<bool> addedNow = c.order->doubleTap(tile);
    c.out << "dblproduct: " << name << "\n";
    if (addedNow)
        added(c, *addedNow);
}

void qty(ScriptContext& c, const ScriptArgs& a)
{
    // The quantity starts from empty, and each character is sent as its own keypad key: "2.5"
    // sends 2, then ".", then 5. A bad character throws after the keys before it have already been
    // sent.
    c.order->clearQuantity();
    for (const QChar ch : a.arg) {
        if (!ch.isDigit() && ch != u'.')
            throw ScriptUsageError(u"qty takes digits and \".\""_s);
        c.order->key(QString(ch));
    }
    c.out << "qty: " << c.order->quantity() << "\n";
}

void portion(ScriptContext& c, const ScriptArgs& a)
{
    // Matching ignores case, so "t" picks T and "1.5" picks OneAndHalf. The output prints the
    // table's own spelling.
    static const std::pair<QString, Portion> portions[] = {{u"T"_s, Portion::T},
                                                           {u"D"_s, Portion::D},
                                                           {u"1.5"_s, Portion::OneAndHalf},
                                                           {u"A"_s, Portion::A}};
    for (const auto& [text, p] : portions) {
        if (a.arg.compare(text, Qt::CaseInsensitive) == 0) {
            c.order->setPortion(p);
            c.out << "portion: " << text << "\n";
            return;
        }
    }
    throw ScriptUsageError(u"portion takes T, D, 1.5 or A"_s);
}

// feature TEXT, or feature "TEXT" N for a quantity.
void feature(ScriptContext& c, const ScriptArgs& a)
{
    QString text = a.arg;
    QString quantity = u"1"_s;
    // Only a REST that starts with a quote is split into words. For example, `feature "Az Pişmiş"
    // 2` gives the text Az Pişmiş and the quantity 2. Otherwise the whole ARG is the text and the
    // quantity is 1.
    if (a.rest.startsWith(u'"')) {
        const QStringList words = QProcess::splitCommand(a.rest);
        if (words.isEmpty() || words.size() > 2)
            throw ScriptUsageError(u"feature takes TEXT or \"TEXT\" N"_s);
        text = words[0];
        if (words.size() == 2)
            quantity = words[1];
    }
    // The quantity has to parse as a whole number from 1 to 9. "0", "10" and "2.5" are all
    // rejected before the list is searched.
    bool whole = false;
    const int wanted = quantity.toInt(&whole);
    if (!whole || wanted < 1 || wanted > 9)
        throw ScriptUsageError(u"feature: the quantity is 1 to 9, as the list's taps give it"_s);
    const QList<FeatureRow>& rows = c.order->features();
    for (int i = 0; i < rows.size(); ++i) {
        if (!sameKey(rows[i].detay, text))
            continue;
        // Taps on the row's quantity, as on the screen: each raises it by one and ticks it.
        for (int taps = 0; taps < 10 && !(rows[i].sec && rows[i].adet.toInt() == wanted); ++taps)
            c.order->tapFeature(i, true);
        // Taps stop after ten at most, so the row is printed as it then stands, even if it never
        // reached the wanted count.
        c.out << "feature: " << rows[i].detay << " x" << rows[i].adet << "\n";
        return;
    }
    throw ScriptError(u"no feature \"%1\" in the features list"_s.arg(text));
}


// Typed key by key, then Enter, each key judged on the box before it.
void code(ScriptContext& c, const ScriptArgs& a)
{
    // The length is checked first, so a code that is too long sends no key at all.
    if (a.arg.size() > OrderEntry::kCodeLimit)
        throw ScriptUsageError(
            u"the code box holds at most %1 characters"_s.arg(OrderEntry::kCodeLimit));
    QString box;
    bool any = false;
    for (const QChar ch : a.arg) {
        // Before each character, codeKey judges the box as it stands. That call may add a line,
        // rewrite the box, or swallow the key. For "AB" the calls see "" and then "A", and the
        // final Enter call sees "AB".
        const CodeKeyResult r = c.order->codeKey(box, false);
        any = any || r.added;
        box = r.box;
        if (!r.swallowKey)
            box += ch;
    }
    const CodeKeyResult r = c.order->codeKey(box, true);
    added(c, any || r.added);
}

void save(ScriptContext& c, const ScriptArgs&)
{
    // Clearing orderOpen makes a later `send` act on the main screen's selected table instead of
    // the order screen.
    c.order->kaydet();
    c.orderOpen = false;
    c.out << "saved\n";
}

void hold(ScriptContext& c, const ScriptArgs&)
{
    // Clearing orderOpen here works the same way as in save.
    c.order->beklet();
    c.orderOpen = false;
    c.out << "held\n";
}

void note(ScriptContext& c, const ScriptArgs& a)
{
    // The note is queued before masaNotu runs, so the text prompt it opens takes this value.
    c.ui.texts.push_back(a.arg);
    c.order->masaNotu();
    c.out << "note: " << a.arg << "\n";
}

} // namespace

ScriptCommands orderCommands()
{
    using S = ScriptScreen;
    // Every command in this list is bound to the Order screen. The add, extra and mars buttons
    // report through `added`, so a failed add drops whatever was queued for it.
    return {
        {u"group"_s, S::Order, u"NAME"_s, group},
        {u"product"_s, S::Order, u"NAME"_s, product},
        {u"dblproduct"_s, S::Order, u"NAME"_s, dblproduct},
        {u"qty"_s, S::Order, u"N"_s, qty},
        {u"portion"_s, S::Order, u"T|D|1.5|A"_s, portion},
        {u"feature"_s, S::Order, u"TEXT|\"TEXT\" N"_s, feature},
        {u"add"_s, S::Order, QString(),
         [](ScriptContext& c, const ScriptArgs&) { added(c, c.order->add()); }},
        {u"extra"_s, S::Order, QString(),
         [](ScriptContext& c, const ScriptArgs&) { added(c, c.order->extra()); }},
        {u"mars"_s, S::Order, QString(),
         [](ScriptContext& c, const ScriptArgs&) { added(c, c.order->mars()); }},
        {u"code"_s, S::Order, u"TEXT"_s, code},
        {u"save"_s, S::Order, QString(), save},
        {u"hold"_s, S::Order, QString(), hold},
        {u"note"_s, S::Order, u"[TEXT]"_s, note},
    };
}

} // namespace ostrima
