// The main screen's flow: log-in, the hall list, touches on the map, "Yeni Masa", the fire
// screen and "Kilit". Each handler is a few calls into the table service, so that the flow
// can move behind one model shared with the screen.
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

// What the main screen does after a touch on the map, said in one line.
void afterClick(ScriptContext& c, TableClick click)
{
    switch (click) {
    case TableClick::OpenOrderScreen:
        c.openOrderScreen();
        return;
    case TableClick::ShowCheck:
        c.out << "table " << c.session.masano.trimmed() << ": check shown\n";
        return;
    case TableClick::NewTableRequested:
        c.out << "new table requested\n";
        return;
    case TableClick::TransferRequested:
        c.out << "transfer requested\n";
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
    }
}

void logIn(ScriptContext& c, const ScriptArgs& a)
{
    const LoginResult result = ostrima::login(c.db, c.session, c.clientId, a.arg);
    if (!result.matched)
        throw UserError(u"Kullanıcı Şifresi Hatalı / Wrong Password"_s);
    c.session.tarih = c.clock.today();
    c.out << "logged in: " << result.username << ", hall " << c.session.pos_ed << "\n";
}

// An entry of the hall list, the same list the main screen shows (takeaway halls are not on
// it).
void hall(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList halls = HallSettings::mapHalls(c.db);
    const auto entry = std::find_if(halls.begin(), halls.end(),
                                    [&](const QString& h) { return sameKey(h, a.arg); });
    if (entry == halls.end())
        throw ScriptError(u"no hall \"%1\" in the hall list (%2)"_s.arg(a.arg, halls.join(u", "_s)));
    c.out << (c.tables.selectHall(*entry) ? u"hall: "_s + *entry : u"hall: cancelled"_s) << "\n";
}

void table(ScriptContext& c, const ScriptArgs& a)
{
    // The map as the main screen draws it; the click gets the cell's own text.
    const HallMap map = sayfa(c.db, c.session, c.clock, std::nullopt);
    const MapCell* cell = nullptr;
    for (const MapCell& m : map.cells) {
        if (!m.newTableCell && sameKey(m.code, a.arg))
            cell = &m;
    }
    if (!cell)
        throw ScriptError(u"no table \"%1\" in the hall \"%2\""_s.arg(a.arg, c.session.pos_ed));
    afterClick(c, c.tables.gridClickCell(cell->text));
}

void dbltable(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    afterClick(c, c.tables.gridDblClickCell());
}

void newtable(ScriptContext& c, const ScriptArgs& a)
{
    sayfa(c.db, c.session, c.clock, std::nullopt);
    if (!c.tables.canCreateTables(c.session.pos_ed))
        throw ScriptError(u"newtable: the hall does not create tables"_s);
    if (!c.tables.createAdHocTable(a.arg))
        throw ScriptError(u"newtable: the table \"%1\" was not created"_s.arg(a.arg));
    afterClick(c, c.tables.openNewTable(a.arg));
}

// The fire screen's "Marş" on the held line NAME, or on every held line.
void fire(ScriptContext& c, const ScriptArgs& a)
{
    c.requireTable(a.command);
    if (!fireAvailable(HallSettings::read(c.db, c.session.pos_ed), c.session.masano))
        throw ScriptError(u"fire: the main screen has no \"Marş\" in the hall \"%1\" (it holds no "
                          u"lines for firing)"_s.arg(c.session.pos_ed));
    int fired = 0;
    for (const HeldLine& line : c.sender.heldLines()) {
        if (!a.arg.isEmpty() && !sameKey(line.MADI, a.arg))
            continue;
        c.sender.fire(line);
        c.out << "fired: " << line.MADI << "\n";
        ++fired;
        if (!a.arg.isEmpty())
            break;
    }
    if (fired == 0)
        throw ScriptError(a.arg.isEmpty() ? u"fire: the table has no held lines"_s
                                          : u"fire: no held line \"%1\""_s.arg(a.arg));
}

void lock(ScriptContext& c, const ScriptArgs& a)
{
    if (!a.arg.isEmpty())
        c.ui.prompts.push_back({a.arg});
    c.tables.lock();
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
        {u"newtable"_s, S::Main, u"CODE"_s, newtable},
        {u"fire"_s, S::Main, u"[NAME]"_s, fire},
        {u"lock"_s, S::Main, u"[CODE]"_s, lock},
    };
}

} // namespace ostrima
