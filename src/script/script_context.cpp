/*
 * Builds the state of one scripted terminal and the helpers that commands use to find table lines
 * by place or name. The navigator and order-screen hooks answer the main screen's dialogs from
 * queues a script filled beforehand (new-table code, fire name, feature actions, scale readings),
 * clearing each queue as it is used so it applies to one run only. Lookups by name compare with
 * the database's key collation, and when several lines share a name the last one wins.
 */
#include "script/script_context.h"

#include <utility>

#include "core/clock.h"
#include "data/turkish_collation.h"

namespace ostrima {

using namespace Qt::StringLiterals;

bool sameKey(const QString& a, const QString& b) { return compareTextKeys(a, b) == 0; }

// Both quotes must be present and the text at least two characters long, so `"a b"` gives `a b`
// while a lone `"` stays as it is.
QString unquoted(const QString& rest)
{
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
        return rest.mid(1, rest.size() - 2);
    return rest;
}

// Members are built in their declaration order: ui and terminal need session, main needs terminal
// and navigator, and tables, panel and sender are references into main, so they come after it.
ScriptContext::ScriptContext(Db& db, const QString& siteDir, const QString& clientId,
                             QTextStream& out, const Clock& clock)
    : db(db)
    , clientId(clientId)
    , out(out)
    , clock(clock)
    , ui(db, session, out)
    , printer(siteDir)
    , terminal{db, session, ui, clock, printer}
    , navigator(*this)
    , main(terminal, siteDir, navigator)
    , tables(main.tables())
    , panel(main.checkPanel())
    , sender(main.sender())
{
    session.lblpcadi = clientId;
    session.tarih = clock.today();
}

void ScriptContext::requireTable(const QString& command) const
{
    if (session.masano.isEmpty())
        throw ScriptError(u"%1: no table is selected"_s.arg(command));
}

// The check is read again from the database on each call, so places match what `check` lists now.
std::pair<qint64, QString> ScriptContext::checkLine(const QString& command, const QString& arg)
{
    requireTable(command);
    const CheckView view = refreshCheck(db, session.pos_ed, session.masano);
    bool number = false;
    const int place = arg.toInt(&number);
    if (number) {
        if (place < 1 || place > view.lines.size())
            throw ScriptError(u"%1: the check has no line %2"_s.arg(command, arg));
        const CheckLine& l = view.lines.at(place - 1);
        return {l.QD_ID, l.ReceteAdi};
    }
    // The loop keeps overwriting found, so the last line with the name wins; a QD_ID of 0 is taken
    // as nothing found.
    std::pair<qint64, QString> found{0, QString()};
    for (const CheckLine& l : view.lines)
        if (sameKey(l.ReceteAdi, arg))
            found = {l.QD_ID, l.ReceteAdi};
    if (found.first == 0)
        throw ScriptError(u"%1: no line \"%2\" on the check"_s.arg(command, arg));
    return found;
}

namespace {

// The features dialog, worked through the actions the script queued for it.
void runFeatures(ScriptContext& c, FeaturesEditor& editor)
{
    auto find = [](const QList<FeatureCard>& cards, const QString& text) {
        for (int i = 0; i < cards.size(); ++i) {
            if (sameKey(cards[i].text, text))
                return i;
        }
        throw ScriptError(u"the features dialog has no card \"%1\""_s.arg(text));
    };
    // Swapping empties the context's queue first, so the actions run only once; if a card is not
    // found, the rest are dropped.
    std::deque<FeatureAction> actions;
    actions.swap(c.featureActions);
    for (const FeatureAction& a : actions) {
        switch (a.kind) {
        case FeatureAction::PickShared:
            editor.pickShared(find(editor.shared(), a.text));
            break;
        case FeatureAction::PickOwn:
            editor.pickOwn(find(editor.own(), a.text));
            break;
        case FeatureAction::Text:
            editor.setText(editor.text() + a.text);
            break;
        case FeatureAction::Clear:
            editor.clear();
            break;
        // An ikram that succeeds ends the dialog without ok(); one that fails goes on to the next
        // action.
        case FeatureAction::Ikram:
            if (editor.ikram()) {
                c.out << "features: ikram\n";
                return;
            }
            break;
        case FeatureAction::Cancel:
            c.out << "features: closed\n";
            return;
        }
    }
    // Reached only when neither Ikram nor Cancel ended the dialog.
    editor.ok();
    c.out << "features: " << oneLine(editor.text()) << "\n";
}

} // namespace

OrderEntry& ScriptContext::orderEntry()
{
    // Created on the first call and kept, so its hooks are wired only once.
    if (!order) {
        order = std::make_unique<OrderEntry>(terminal);
        order->openFeatures = [this](FeaturesEditor& editor) { runFeatures(*this, editor); };
        auto serial = order->readScale;
        // Queued readings are used front first; once the queue is empty, the original serial
        // reader answers.
        order->readScale = [this, serial](const QString& port) {
            if (scaleReadings.empty())
                return serial(port);
            const QString reading = scaleReadings.front();
            scaleReadings.pop_front();
            return reading;
        };
    }
    return *order;
}

void ScriptNavigator::openOrderScreen() { m_context.openOrderScreen(); }

QString ScriptNavigator::openNewTableScreen()
{
    // The code is cleared as it is taken, so a later open without `newtable` returns empty and
    // creates nothing.
    const QString code = std::exchange(newTableCode, QString());
    if (code.isEmpty())
        return {};
    if (!m_context.tables.createAdHocTable(code))
        throw ScriptError(u"newtable: the table \"%1\" was not created"_s.arg(code));
    return code;
}

void ScriptNavigator::openFireScreen(OrderSender& sender)
{
    const QString name = std::exchange(fireName, QString());
    int fired = 0;
    for (const HeldLine& line : sender.heldLines()) {
        if (!name.isEmpty() && !sameKey(line.MADI, name))
            continue;
        sender.fire(line);
        m_context.out << "fired: " << line.MADI << "\n";
        ++fired;
        // A named fire stops at the first match; with no name, every held line is fired.
        if (!name.isEmpty())
            break;
    }
    if (fired == 0)
        throw ScriptError(name.isEmpty() ? u"fire: the table has no held lines"_s
                                         : u"fire: no held line \"%1\""_s.arg(name));
}

void ScriptContext::openOrderScreen()
{
    OrderEntry& entry = orderEntry();
    entry.show();
    orderOpen = true;
    out << "order screen: " << oneLine(entry.caption()) << "\n";
}

} // namespace ostrima
