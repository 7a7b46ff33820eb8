// The main screen's flow: log-in, the hall list, touches on the map, "Yeni Masa", the fire
// screen and "Kilit". The flow is the main-screen model's, the same the touch screen runs;
// the script's navigator stands in for the screens it opens.
#include <algorithm>
#include <optional>

#include "auth/login.h"
#include "core/clock.h"
#include "core/errors.h"
#include "script/command_table.h"
#include "script/script_context.h"
#include "service/hall_map.h"
#include "settings/main_visibility.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// What a command gives the screen its flow opens, for this command only.
class PendingAnswer {
public:
    PendingAnswer(QString& slot, const QString& value) : m_slot(slot) { m_slot = value; }
    ~PendingAnswer() { m_slot.clear(); }
    PendingAnswer(const PendingAnswer&) = delete;
    PendingAnswer& operator=(const PendingAnswer&) = delete;

private:
    QString& m_slot;
};

// What the main screen did after a touch on the map, said in one line.
void afterClick(ScriptContext& c, TableClick click)
{
    switch (click) {
    case TableClick::OpenOrderScreen: // opened through the navigator, which said so
        return;
    case TableClick::ShowCheck:
        c.out << "table " << c.session.masano.trimmed() << ": check shown\n";
        return;
    case TableClick::NewTableRequested:
        c.out << "new table requested\n";
        return;
    case TableClick::TransferRequested:
        c.out << transferReport(c.main.lastTransfer()) << "\n";
        return;
    case TableClick::Blocked:
        c.out << "table blocked\n";
        return;
    case TableClick::Cancelled:
        c.out << "cancelled\n";
        return;
    case TableClick::Nothing:
        c.out << "nothing to do\n";
        return;
    case TableClick::NotAllowed:
        throw ScriptError(u"newtable: the hall does not create tables"_s);
    }
}

void logIn(ScriptContext& c, const ScriptArgs& a)
{
    const LoginResult result = ostrima::login(c.db, c.session, c.clientId, a.arg);
    if (!result.matched)
        throw UserError(u"Kullanıcı Şifresi Hatalı / Wrong Password"_s);
    c.session.tarih = c.clock.today();
    // What the main screen reads when it is shown: its halls, its layout, the favourites.
    c.main.readSettings();
    c.out << "logged in: " << result.username << ", hall " << c.session.pos_ed << "\n";
}

// An entry of the hall list, the same list the main screen shows (takeaway halls are not on
// it).
void hall(ScriptContext& c, const ScriptArgs& a)
{
    // Read by the main screen when it was shown (log-in), as the screen's list is.
    const QStringList& halls = c.main.halls();
    const auto entry = std::find_if(halls.begin(), halls.end(),
                                    [&](const QString& h) { return sameKey(h, a.arg); });
    if (entry == halls.end())
        throw ScriptError(u"no hall \"%1\" in the hall list (%2)"_s.arg(a.arg, halls.join(u", "_s)));
    c.out << (c.main.selectHall(*entry) ? u"hall: "_s + *entry : u"hall: cancelled"_s) << "\n";
}

void table(ScriptContext& c, const ScriptArgs& a)
{
    // The map as the main screen draws it; the click gets the cell's own text.
    const HallMap map = c.main.map();
    const MapCell* cell = nullptr;
    for (const MapCell& m : map.cells) {
        if (!m.newTableCell && sameKey(m.code, a.arg))
            cell = &m;
    }
    if (!cell)
        throw ScriptError(u"no table \"%1\" in the hall \"%2\""_s.arg(a.arg, c.session.pos_ed));
    afterClick(c, c.main.gridClickCell(cell->text));
}

void dbltable(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    afterClick(c, c.main.gridDblClickCell());
}

void newtable(ScriptContext& c, const ScriptArgs& a)
{
    sayfa(c.db, c.session, c.clock, std::nullopt);
    PendingAnswer code(c.navigator.newTableCode, a.arg);
    afterClick(c, c.main.newTable());
}

// The fire screen's "Marş" on the held line NAME, or on every held line.
void fire(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    PendingAnswer name(c.navigator.fireName, a.arg);
    if (!c.main.fire())
        throw ScriptError(u"fire: the main screen has no \"Marş\" in the hall \"%1\" (it holds no "
                          u"lines for firing)"_s.arg(c.session.pos_ed));
}

void lock(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.ui.queuePrompt({a.arg});
    c.main.lock();
    c.out << "cashier: " << c.session.cash_ed << "\n";
}

} // namespace

ScriptCommands mainCommands()
{
    using S = ScriptScreen;
    return {
        {u"login"_s, S::Start, u"CODE"_s, logIn},
        {u"hall"_s, S::Main, u"NAME"_s, hall},
        {u"table"_s, S::Main, u"CODE"_s, table},
        {u"dbltable"_s, S::Main, QString(), dbltable},
        {u"newtable"_s, S::Main, u"CODE"_s, newtable, u"btnYeniMasa"_s},
        {u"fire"_s, S::Main, u"[NAME]"_s, fire, u"btnMars"_s},
        {u"lock"_s, S::Main, u"[CODE]"_s, lock, u"btnKilit"_s},
    };
}

} // namespace ostrima
