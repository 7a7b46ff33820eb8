/*
 * Runs a script one line at a time. run feeds each line to execute, which splits off the
 * lowercased command word and finds its row in the command table. checkRow then refuses the row
 * when the open screens, the login or the argument do not fit; otherwise the row's handler runs
 * with the shared ScriptContext. Any Error becomes one "line N: reason" line on the error stream.
 * A failed line also empties the interaction queues and featureActions, so nothing queued for it
 * answers the next command.
 */
#include "script/scripted_terminal.h"

#include <algorithm>

#include "data/db.h"
#include "core/typed_text.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// No command needs more: the longest texts (a feature text of 200 characters, a note of 80)
// fit many times over. A longer line is refused whole before anything of it runs.
constexpr qsizetype kLineLimit = 1000;

// The command word and what follows it, as a row's usage shows them.
QString usageLine(const ScriptCommand& row)
{
    // A row with no usage shows only its name, as "help"; otherwise it shows name and usage, as
    // "onerror continue|stop".
    return row.usage.isEmpty() ? row.name : row.name + u' ' + row.usage;
}

void onerror(ScriptContext& c, const ScriptArgs& a)
{
    // Only the exact lowercase words are accepted. The word is echoed so the output shows the
    // switch.
    if (a.arg == u"continue")
        c.stopOnError = false;
    else if (a.arg == u"stop")
        c.stopOnError = true;
    else
        throw ScriptUsageError(u"onerror takes continue or stop"_s);
    c.out << "onerror: " << a.arg << "\n";
}

void help(ScriptContext& c, const ScriptArgs&)
{
    // The usage is padded to 44 columns so the screen names line up in a column.
    for (const ScriptCommand& row : commandTable())
        c.out << usageLine(row).leftJustified(44) << u' ' << screenName(row.screen) << "\n";
}

// The checks every row gets from its screen and usage before its handler runs.
void checkRow(const ScriptContext& c, const ScriptCommand& row, const ScriptArgs& a)
{
    // The checks run in order, so an open definition screen is reported before any login or
    // screen-state problem of a service row.
    if (c.admin && row.screen != ScriptScreen::None && row.screen != ScriptScreen::Admin)
        throw ScriptError(u"%1: the %2 screen is open; leave it with admin close"_s.arg(
            row.name, adminScreenTitle(c.admin->screen)));
    if (row.screen == ScriptScreen::Admin && !c.admin)
        throw ScriptError(u"%1: no definition screen is open (admin ayarlar|kullanici|urunler|"
                          u"client)"_s.arg(row.name));
    // Rows for none, start and admin run without a login. For the others, an empty cash_ed means
    // nobody is logged in.
    if (row.screen != ScriptScreen::None && row.screen != ScriptScreen::Start &&
        row.screen != ScriptScreen::Admin && c.session.cash_ed.isEmpty())
        throw ScriptError(u"%1: nobody is logged in (login CODE)"_s.arg(row.name));
    // An empty usage allows no argument at all. A usage starting with "[" makes the argument
    // optional. Any other usage requires a non-empty argument.
    if (row.usage.isEmpty()) {
        if (!a.rest.isEmpty())
            throw ScriptUsageError(u"%1 takes no argument"_s.arg(row.name));
    } else if (!row.usage.startsWith(u'[') && a.arg.isEmpty()) {
        throw ScriptUsageError(u"%1 needs an argument"_s.arg(row.name));
    }
    switch (row.screen) {
    // Start and main rows are refused while the order, payment or split-bill screen is open. Each
    // message names the commands that leave that screen.
    case ScriptScreen::Start:
    case ScriptScreen::Main:
        if (c.orderOpen)
            throw ScriptError(
                u"%1: the order screen is open; leave it with send, save or hold"_s.arg(row.name));
        if (c.paymentOpen)
            throw ScriptError(u"%1: the payment screen is open; leave it with kapat, hesapal, "
                              u"seckapat, odakredi, ikram or odenmez"_s.arg(row.name));
        if (c.splitOpen)
            throw ScriptError(
                u"%1: the split-bill screen is open; leave it with bolkapat"_s.arg(row.name));
        break;
    case ScriptScreen::Split:
        if (!c.splitOpen)
            throw ScriptError(
                u"%1: the split-bill screen is not open (open it with hesapbol)"_s.arg(row.name));
        break;
    case ScriptScreen::Payment:
        if (!c.paymentOpen)
            throw ScriptError(
                u"%1: the payment screen is not open (open it with hesap)"_s.arg(row.name));
        break;
    case ScriptScreen::Order:
        if (!c.orderOpen)
            throw ScriptError(u"%1: the order screen is not open (open it with table, newtable "
                              u"or ekle)"_s.arg(row.name));
        break;
    case ScriptScreen::None:
    case ScriptScreen::Any:
    case ScriptScreen::Admin:
        break;
    }
    // control lists alternatives separated by "|": "a|b" passes when either control is shown. An
    // empty control skips the check.
    const QStringList controls = row.control.split(u'|', Qt::SkipEmptyParts);
    if (!controls.isEmpty()
        && std::none_of(controls.begin(), controls.end(),
                        [&](const QString& control) { return c.main.shows(control); }))
        throw ScriptError(u"%1: the main screen of this terminal does not show %2 (its "
                          u"settings hide it)"_s.arg(row.name, row.control));
}

} // namespace

QString screenName(ScriptScreen screen)
{
    switch (screen) {
    case ScriptScreen::None:
        return u"none"_s;
    case ScriptScreen::Start:
        return u"start"_s;
    case ScriptScreen::Main:
        return u"main"_s;
    case ScriptScreen::Order:
        return u"order"_s;
    case ScriptScreen::Any:
        return u"any"_s;
    case ScriptScreen::Admin:
        return u"admin"_s;
    case ScriptScreen::Payment:
        return u"payment"_s;
    case ScriptScreen::Split:
        return u"split"_s;
    }
    // Reached only for a value outside the enum's named cases.
    return {};
}

const ScriptCommands& commandTable()
{
    // Built once on the first call and shared after that. Rows keep the order of the parts, with
    // onerror and help last.
    static const ScriptCommands table = [] {
        ScriptCommands rows;
        for (ScriptCommands part : {answerCommands(), mainCommands(), checkPanelCommands(),
                                    settlementCommands(), accountCommands(), orderCommands(),
                                    wasteCommands(), adminCommands(), cashDeskCommands(),
                                    discountCommands(), transferCommands(), reportCommands(),
                                    splitCommands()})
            rows.insert(rows.end(), part.begin(), part.end());
        rows.push_back({u"onerror"_s, ScriptScreen::None, u"continue|stop"_s, onerror});
        rows.push_back({u"help"_s, ScriptScreen::None, QString(), help});
        return rows;
    }();
    return table;
}

const ScriptCommand* findCommand(const QString& name)
{
    for (const ScriptCommand& row : commandTable()) {
        // The name must match exactly, and the first row with that name wins. execute lowercases
        // the word first, so "HELP" finds "help".
        if (row.name == name)
            return &row;
    }
    // Returned pointers point into the static table, which never changes after it is built.
    return nullptr;
}

struct ScriptedTerminal::Impl {
    Impl(Db& db, const QString& siteDir, const QString& clientId, QTextStream& out,
         QTextStream& err, const Clock& clock)
        : context(db, siteDir, clientId, out, clock)
        , err(err)
    {
    }

    ScriptContext context;
    QTextStream& err;
};

ScriptedTerminal::ScriptedTerminal(Db& db, const QString& siteDir, const QString& clientId,
                                   QTextStream& out, QTextStream& err, const Clock& clock)
    : d(std::make_unique<Impl>(db, siteDir, clientId, out, err, clock))
{
}

ScriptedTerminal::~ScriptedTerminal() = default;

Session& ScriptedTerminal::session() { return d->context.session; }
ScriptInteraction& ScriptedTerminal::interaction() { return d->context.ui; }
bool ScriptedTerminal::orderScreenOpen() const { return d->context.orderOpen; }

int ScriptedTerminal::run(QTextStream& in)
{
    // failed stays set after "onerror continue", so a script with any failed line returns kFailed.
    bool failed = false;
    int lineNumber = 0;
    QString line;
    // Line by line as it comes, so a terminal or a pipe can feed the script interactively.
    while (in.readLineInto(&line)) {
        // Every line is counted, blank and comment lines too, so the numbers on err match the
        // script's own lines.
        ++lineNumber;
        if (!execute(line, lineNumber)) {
            failed = true;
            if (d->context.stopOnError)
                break;
        }
    }
    // Both streams are flushed at the end, also when a failure stopped the loop early.
    d->context.out.flush();
    d->err.flush();
    return failed ? kFailed : kOk;
}

bool ScriptedTerminal::execute(const QString& line, int lineNumber)
{
    const QString trimmed = line.trimmed();
    // Blank lines and "#" lines count as succeeded.
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return true;
    // Only a space ends the command word: "table  12 " gives the command "table" and the rest
    // "12".
    const qsizetype space = trimmed.indexOf(u' ');
    ScriptArgs args;
    args.command = trimmed.left(space < 0 ? trimmed.size() : space).toLower();
    args.rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    args.arg = unquoted(args.rest);

    ScriptContext& c = d->context;
    QString failure;
    bool ok = true;
    // A command is one user action: the settings rows it reads are read once.
    OperationScope operation(c.db);
    try {
        // Inside the try so an overlong line is reported like any other failure, with its line
        // number.
        if (trimmed.size() > kLineLimit)
            throw ScriptError(u"the line is longer than %1 characters; nothing of it was run"_s
                                  .arg(kLineLimit));
        // Arguments are typed text: a control character in one is refused in the system's
        // words before it reaches an operation.
        checkTypedText(trimmed, u"Komut satırı"_s);
        const ScriptCommand* row = findCommand(args.command);
        if (!row)
            throw ScriptError(u"unknown command \"%1\" (help lists the commands)"_s.arg(
                args.command));
        // A usage error is caught here, while the row is still known, and rethrown with the row's
        // usage added.
        try {
            checkRow(c, *row, args);
            row->handler(c, args);
        } catch (const ScriptUsageError& e) {
            throw ScriptError(u"%1 (usage: %2)"_s.arg(e.text(), usageLine(*row)));
        }
    } catch (const Error& e) {
        // Only Error and its subclasses are turned into a failed line.
        ok = false;
        failure = e.text().trimmed();
        // A failure always answers, even one whose reason came back empty.
        if (failure.isEmpty())
            failure = u"İşlem yapılamadı (neden bildirilmedi)."_s;
    }
    // What became known about an operation whose commit went with the link: its own line.
    if (const QString notice = c.db.takeNotice(); !notice.isEmpty())
        c.out << "note: " << oneLine(notice) << "\n";
    c.out.flush();
    if (ok)
        return true;
    // Answers queued for the failed command must not answer the next one's questions.
    c.ui.clearQueues();
    c.featureActions.clear();
    // The reason is flattened to one line so each failure stays one line of err.
    d->err << "line " << lineNumber << ": " << oneLine(failure) << "\n";
    d->err.flush();
    return false;
}

} // namespace ostrima
