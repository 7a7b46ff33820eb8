#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "script/script_interaction.h"

namespace ostrima {

struct ScriptContext;

// Where a command can run, checked before its handler runs.
enum class ScriptScreen {
    None,  // script control and answer queues: any screen, nobody need be logged in
    Start, // the main screen, before anybody is logged in (log-in)
    Main,  // the main screen, with a logged-in cashier
    Order, // the order screen, with a logged-in cashier
    Any,   // either screen, with a logged-in cashier
    Admin, // a definition screen opened with `admin` (no log-in needed on a site without users)
    Payment, // the payment screen opened with `hesap`
    Split,   // the split-bill screen opened with `hesapbol`
};

// The arguments a handler gets: the rest of the line as typed, and without its quotes.
struct ScriptArgs {
    QString command;
    QString rest;
    QString arg;
};

// One row of the scripted terminal's command table. The usage text says what follows the
// command word: empty for none, in brackets when it may be left out
// ("[CODE]"), else required; the interpreter checks that much before the handler runs.
struct ScriptCommand {
    QString name;
    ScriptScreen screen;
    QString usage;
    std::function<void(ScriptContext&, const ScriptArgs&)> handler;
    // The main screen's control the command touches: where this terminal's settings hide
    // it, the command is refused as the screen offers no such touch. Empty: always there;
    // "A|B": either of two buttons of one function.
    QString control = {};
};

using ScriptCommands = std::vector<ScriptCommand>;

// The rows of each subsystem, in the order `help` lists them.
ScriptCommands answerCommands();
ScriptCommands mainCommands();
ScriptCommands checkPanelCommands();
ScriptCommands orderCommands();
ScriptCommands settlementCommands();
ScriptCommands accountCommands();
ScriptCommands adminCommands();
// The order screen's recent list: removing unsent lines, waste.
ScriptCommands wasteCommands();
// The cash desk's movements and expenses.
ScriptCommands cashDeskCommands();
// Discounts, service, cover and prices.
ScriptCommands discountCommands();
ScriptCommands transferCommands();
// The split bill.
ScriptCommands splitCommands();

// What a touch on the receiving table of a transfer came to, in one line.
struct TransferOutcome;
QString transferReport(const TransferOutcome& outcome);
ScriptCommands reportCommands();

// A wrong argument: the interpreter adds the row's usage to the message.
class ScriptUsageError : public ScriptError {
public:
    using ScriptError::ScriptError;
};

// Every row: the subsystems' rows, then script control (onerror, help).
const ScriptCommands& commandTable();

// The screen as `help` and the README name it.
QString screenName(ScriptScreen screen);

} // namespace ostrima
