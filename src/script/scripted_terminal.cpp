#include "script/scripted_terminal.h"

#include <algorithm>
#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "core/clock.h"
#include "auth/login.h"
#include "core/session.h"
#include "core/terminal.h"
#include "auth/auth_prompt.h"
#include "auth/prompt_rules.h"
#include "data/db.h"
#include "core/errors.h"
#include "data/turkish_collation.h"
#include "printing/print_job.h"
#include "service/check_panel_model.h"
#include "service/hall_map.h"
#include "service/order_entry.h"
#include "service/order_send.h"
#include "service/table_service.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

bool sameKey(const QString& a, const QString& b) { return compareTextKeys(a, b) == 0; }

// A line of the output: texts of several lines joined, so one event stays one line.
QString oneLine(const QString& text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    return t.trimmed();
}

// "N" counted from 1, or an entry's text; -1 when it names none of `entries`.
int pick(const QString& answer, const QStringList& entries)
{
    bool isNumber = false;
    const int n = answer.toInt(&isNumber);
    if (isNumber)
        return n >= 1 && n <= entries.size() ? n - 1 : -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].trimmed().compare(answer.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A command's argument: the rest of the line, without the quotes around it when quoted.
QString unquoted(const QString& rest)
{
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
        return rest.mid(1, rest.size() - 2);
    return rest;
}

QJsonObject toJson(const CheckView& view)
{
    const CheckHeader& h = view.header;
    QJsonObject header{
        {u"found"_s, h.found},
        {u"hall_name"_s, h.hall_name},
        {u"Masa"_s, h.Masa},
        {u"masaadi"_s, h.masaadi},
        {u"waiter"_s, h.waiter},
        {u"waipwd"_s, h.waipwd},
        {u"HESADI"_s, h.HESADI},
        {u"gelissaat"_s, h.gelissaat},
        {u"today"_s, h.today.isValid() ? h.today.toString(Qt::ISODate) : QString()},
        {u"subtotal"_s, h.subtotal},
        {u"total"_s, h.total},
        {u"pax"_s, h.pax},
        {u"Adsno"_s, h.Adsno},
        {u"servpercent"_s, h.servpercent},
        {u"servtotal"_s, h.servtotal},
        {u"indpercent"_s, h.indpercent},
        {u"indtotal"_s, h.indtotal},
        {u"manser"_s, h.manser},
        {u"manindyuz"_s, h.manindyuz},
        {u"kuv_tut"_s, h.kuv_tut},
        {u"adisyaz"_s, h.adisyaz},
    };
    QJsonArray lines;
    for (const CheckLine& l : view.lines) {
        lines.append(QJsonObject{{u"QD_ID"_s, double(l.QD_ID)},
                                 {u"sil"_s, l.sil},
                                 {u"ReceteAdi"_s, l.ReceteAdi},
                                 {u"ozellik"_s, l.ozellik},
                                 {u"adet"_s, l.adet},
                                 {u"total"_s, l.total},
                                 {u"sip_time"_s, l.sip_time},
                                 {u"yaz"_s, l.yaz},
                                 {u"waiter"_s, l.waiter}});
    }
    QJsonArray sums;
    for (const CheckSum& s : view.sums) {
        sums.append(QJsonObject{{u"ReceteAdi"_s, s.ReceteAdi},
                                {u"Miktar"_s, s.Miktar},
                                {u"Tutar"_s, s.Tutar},
                                {u"Mal"_s, s.Mal}});
    }
    const PanelButtons& b = view.buttons;
    QJsonObject buttons{{u"btnGonder"_s, b.btnGonder},
                        {u"btnAdisyon"_s, b.btnAdisyon},
                        {u"btnHesap"_s, b.btnHesap},
                        {u"btn1"_s, b.btn1},
                        {u"btnHizliHesap"_s, b.btnHizliHesap}};
    if (b.btnHesapBolme)
        buttons.insert(u"btnHesapBolme"_s, *b.btnHesapBolme);
    QJsonObject fields;
    for (const auto& [name, text] : view.fields)
        fields.insert(name, text);
    return QJsonObject{{u"hasTable"_s, view.hasTable}, {u"header"_s, header},
                       {u"lines"_s, lines},        {u"sums"_s, sums},
                       {u"unsent"_s, view.unsent}, {u"buttons"_s, buttons},
                       {u"fields"_s, fields}};
}

} // namespace

// --- answers ---------------------------------------------------------------------------------

ScriptInteraction::ScriptInteraction(Db& db, Session& session, QTextStream& out)
    : m_db(db)
    , m_session(session)
    , m_out(out)
{
}

int ScriptInteraction::ask(const TaskDialog& dialog)
{
    int index = std::clamp(dialog.defaultButton, 0, int(std::max<qsizetype>(dialog.buttons.size(), 1)) - 1);
    if (!answers.empty()) {
        const QString answer = answers.front();
        answers.pop_front();
        index = pick(answer, dialog.buttons);
        if (index < 0)
            throw ScriptError(u"answer \"%1\" names no button of the question \"%2\" (%3)"_s.arg(
                answer, oneLine(dialog.instruction), dialog.buttons.join(u", "_s)));
    }
    QStringList parts;
    for (const QString& part : {dialog.instruction, dialog.content, dialog.expandedText}) {
        if (!part.trimmed().isEmpty())
            parts << oneLine(part);
    }
    m_out << "ask: " << parts.join(u" | "_s) << " -> "
          << (index < dialog.buttons.size() ? dialog.buttons[index] : QString()) << "\n";
    m_out.flush();
    return 100 + index;
}

void ScriptInteraction::tell(const QString& message)
{
    told << oneLine(message);
    m_out << "tell: " << oneLine(message) << "\n";
    m_out.flush();
}

PromptResult ScriptInteraction::prompt(PromptMode promptMode)
{
    const int mode = modeNumber(promptMode);
    const QString caption = oneLine(promptCaption(promptMode));
    if (prompts.empty())
        throw ScriptError(u"unanswered prompt \"%1\" (mode %2): queue its entries with "
                          u"\"prompt CODE ...\" before the command"_s.arg(caption)
                              .arg(mode));
    const QStringList entries = prompts.front();
    prompts.pop_front();
    // The same prompt the screen shows, typed into key by key.
    AuthPrompt authPrompt(m_db, m_session);
    const PromptResult result = PromptResult::fromScreen(authPrompt.runScripted(promptMode, entries));
    m_out << "prompt: " << caption << " -> "
          << (result.isCancelled() ? u"cancelled"_s : u"passed"_s) << "\n";
    m_out.flush();
    return result;
}

QString ScriptInteraction::inputText(const QString& caption, const QString& label, bool* ok)
{
    if (texts.empty())
        throw ScriptError(u"unanswered text input \"%1\": queue it with \"text TEXT\""_s.arg(
            oneLine(label.isEmpty() ? caption : label)));
    const QString text = texts.front();
    texts.pop_front();
    if (ok)
        *ok = true;
    m_out << "text: " << oneLine(label.isEmpty() ? caption : label) << " -> " << text << "\n";
    m_out.flush();
    return text;
}

int ScriptInteraction::choose(const QString& caption, const QStringList& entries)
{
    if (choices.empty())
        throw ScriptError(
            u"unanswered choice \"%1\": queue it with \"choose N\""_s.arg(oneLine(caption)));
    const QString answer = choices.front();
    choices.pop_front();
    const int index = pick(answer, entries);
    if (index < 0)
        throw ScriptError(u"choice \"%1\" names no entry of \"%2\""_s.arg(answer, oneLine(caption)));
    m_out << "choose: " << oneLine(caption) << " -> " << entries[index] << "\n";
    m_out.flush();
    return index;
}

void ScriptInteraction::clearQueues()
{
    answers.clear();
    prompts.clear();
    texts.clear();
    choices.clear();
}

// --- the terminal ----------------------------------------------------------------------------

namespace {

// What a script does in the features dialog when it next opens.
struct FeatureAction {
    enum Kind { PickShared, PickOwn, Text, Clear, Ikram, Cancel } kind;
    QString text;
};

} // namespace

struct ScriptedTerminal::Impl {
    Impl(Db& db, const QString& siteDir, const QString& clientId, QTextStream& out,
         QTextStream& err, const Clock& clock)
        : db(db)
        , clientId(clientId)
        , out(out)
        , err(err)
        , clock(clock)
        , ui(db, session, out)
        , printer(siteDir)
        , terminal{db, session, ui, clock, printer}
        , tables(terminal)
        , panel(terminal)
        , sender(terminal)
    {
        session.lblpcadi = clientId;
        session.tarih = clock.today();
    }

    Db& db;
    QString clientId;
    QTextStream& out;
    QTextStream& err;
    const Clock& clock;
    Session session;
    ScriptInteraction ui;
    Printer printer;
    Terminal terminal;
    TableService tables;
    CheckPanel panel;
    OrderSender sender;
    std::unique_ptr<OrderEntry> order;
    bool orderOpen = false;
    bool stopOnError = true;
    std::deque<FeatureAction> featureActions;
    std::deque<QString> scaleReadings;

    void run(const QString& command, const QString& rest);

    void requireOrderScreen(const QString& command) const
    {
        if (!orderOpen)
            throw ScriptError(u"%1: the order screen is not open (open it with table, newtable "
                              u"or ekle)"_s.arg(command));
    }
    void requireMainScreen(const QString& command) const
    {
        if (orderOpen)
            throw ScriptError(u"%1: the order screen is open; leave it with send, save or hold"_s
                                  .arg(command));
    }
    void requireTable(const QString& command) const
    {
        if (session.masano.isEmpty())
            throw ScriptError(u"%1: no table is selected"_s.arg(command));
    }

    OrderEntry& orderEntry()
    {
        if (!order) {
            order = std::make_unique<OrderEntry>(terminal);
            order->openFeatures = [this](FeaturesEditor& editor) { features(editor); };
            auto serial = order->readScale;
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

    void openOrderScreen()
    {
        OrderEntry& entry = orderEntry();
        entry.show();
        orderOpen = true;
        out << "order screen: " << oneLine(entry.caption()) << "\n";
    }

    void afterClick(TableClick click)
    {
        switch (click) {
        case TableClick::OpenOrderScreen:
            openOrderScreen();
            return;
        case TableClick::ShowCheck:
            out << "table " << session.masano.trimmed() << ": check shown\n";
            return;
        case TableClick::NewTableRequested:
            out << "new table requested\n";
            return;
        case TableClick::TransferRequested:
            out << "transfer requested\n";
            return;
        case TableClick::Blocked:
            out << "table blocked\n";
            return;
        case TableClick::Cancelled:
            out << "cancelled\n";
            return;
        case TableClick::Nothing:
            out << "nothing to do\n";
            return;
        }
    }

    void features(FeaturesEditor& editor)
    {
        auto find = [](const QList<FeatureCard>& cards, const QString& text) {
            for (int i = 0; i < cards.size(); ++i) {
                if (sameKey(cards[i].text, text))
                    return i;
            }
            throw ScriptError(u"the features dialog has no card \"%1\""_s.arg(text));
        };
        std::deque<FeatureAction> actions;
        actions.swap(featureActions);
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
            case FeatureAction::Ikram:
                if (editor.ikram()) {
                    out << "features: ikram\n";
                    return;
                }
                break;
            case FeatureAction::Cancel:
                out << "features: closed\n";
                return;
            }
        }
        editor.ok();
        out << "features: " << oneLine(editor.text()) << "\n";
    }

    const ProductTile& productTile(const QString& name)
    {
        for (const ProductTile& tile : orderEntry().products()) {
            if (sameKey(tile.ADI, name))
                return tile;
        }
        throw ScriptError(u"no product tile \"%1\" in the group \"%2\""_s.arg(
            name, orderEntry().group()));
    }

    void send()
    {
        SendResult result;
        if (orderOpen) {
            result = order->gonder(sender);
            orderOpen = false;
        } else {
            requireTable(u"send"_s);
            result = sender.send();
        }
        if (result.suppressed)
            out << "sent: printing is off, nothing printed\n";
        else
            out << "sent: " << result.printed.join(u", "_s) << "\n";
        if (!result.failed.isEmpty())
            throw ScriptError(result.failed.join(u"; "_s));
    }

    void fire(const QString& name)
    {
        requireMainScreen(u"fire"_s);
        requireTable(u"fire"_s);
        int fired = 0;
        for (const HeldLine& line : sender.heldLines()) {
            if (!name.isEmpty() && !sameKey(line.MADI, name))
                continue;
            sender.fire(line);
            out << "fired: " << line.MADI << "\n";
            ++fired;
            if (!name.isEmpty())
                break;
        }
        if (fired == 0)
            throw ScriptError(name.isEmpty()
                                  ? u"fire: the table has no held lines"_s
                                  : u"fire: no held line \"%1\""_s.arg(name));
    }
};

ScriptedTerminal::ScriptedTerminal(Db& db, const QString& siteDir, const QString& clientId,
                                   QTextStream& out, QTextStream& err, const Clock& clock)
    : d(std::make_unique<Impl>(db, siteDir, clientId, out, err, clock))
{
}

ScriptedTerminal::~ScriptedTerminal() = default;

Session& ScriptedTerminal::session() { return d->session; }
ScriptInteraction& ScriptedTerminal::interaction() { return d->ui; }
bool ScriptedTerminal::orderScreenOpen() const { return d->orderOpen; }

int ScriptedTerminal::run(QTextStream& in)
{
    bool failed = false;
    int lineNumber = 0;
    QString line;
    // Line by line as it comes, so a terminal or a pipe can feed the script interactively.
    while (in.readLineInto(&line)) {
        ++lineNumber;
        if (!execute(line, lineNumber)) {
            failed = true;
            if (d->stopOnError)
                break;
        }
    }
    d->out.flush();
    d->err.flush();
    return failed ? kFailed : kOk;
}

bool ScriptedTerminal::execute(const QString& line, int lineNumber)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return true;
    const qsizetype space = trimmed.indexOf(u' ');
    const QString command = trimmed.left(space < 0 ? trimmed.size() : space).toLower();
    const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    QString failure;
    try {
        d->run(command, rest);
    } catch (const Error& e) {
        failure = e.text();
    }
    d->out.flush();
    if (failure.isNull())
        return true;
    // Answers queued for the failed command must not answer the next one's questions.
    d->ui.clearQueues();
    d->featureActions.clear();
    d->err << "line " << lineNumber << ": " << oneLine(failure) << "\n";
    d->err.flush();
    return false;
}

void ScriptedTerminal::Impl::run(const QString& command, const QString& rest)
{
    const QString arg = unquoted(rest);
    auto needArg = [&] {
        if (arg.isEmpty())
            throw ScriptError(u"%1 needs an argument"_s.arg(command));
    };
    auto noArg = [&] {
        if (!rest.isEmpty())
            throw ScriptError(u"%1 takes no argument"_s.arg(command));
    };

    static const QStringList kCommands = {
        u"onerror"_s, u"answer"_s, u"prompt"_s, u"text"_s, u"choose"_s, u"scale"_s,
        u"features"_s, u"login"_s, u"hall"_s, u"table"_s, u"dbltable"_s, u"newtable"_s,
        u"ekle"_s, u"waiter"_s, u"favourite"_s, u"fire"_s, u"lock"_s, u"check"_s, u"send"_s,
        u"group"_s, u"product"_s, u"dblproduct"_s, u"qty"_s, u"portion"_s, u"feature"_s,
        u"add"_s, u"extra"_s, u"mars"_s, u"code"_s, u"save"_s, u"hold"_s, u"note"_s};
    if (!kCommands.contains(command))
        throw ScriptError(u"unknown command \"%1\""_s.arg(command));

    // Script control and answer queues.
    if (command == u"onerror") {
        if (arg == u"continue")
            stopOnError = false;
        else if (arg == u"stop")
            stopOnError = true;
        else
            throw ScriptError(u"onerror takes continue or stop"_s);
    } else if (command == u"answer") {
        needArg();
        ui.answers.push_back(arg);
    } else if (command == u"prompt") {
        QStringList entries = QProcess::splitCommand(rest);
        if (entries == QStringList{u"cancel"_s})
            entries.clear();
        else if (entries.isEmpty())
            throw ScriptError(u"prompt needs the entries to type, or cancel"_s);
        ui.prompts.push_back(entries);
    } else if (command == u"text") {
        ui.texts.push_back(arg);
    } else if (command == u"choose") {
        needArg();
        ui.choices.push_back(arg);
    } else if (command == u"scale") {
        needArg();
        scaleReadings.push_back(arg);
    } else if (command == u"features") {
        const qsizetype space = rest.indexOf(u' ');
        const QString what = rest.left(space < 0 ? rest.size() : space);
        const QString text = space < 0 ? QString() : unquoted(rest.mid(space + 1).trimmed());
        static const std::pair<QString, FeatureAction::Kind> kinds[] = {
            {u"pick-shared"_s, FeatureAction::PickShared}, {u"pick-own"_s, FeatureAction::PickOwn},
            {u"text"_s, FeatureAction::Text},              {u"clear"_s, FeatureAction::Clear},
            {u"ikram"_s, FeatureAction::Ikram},            {u"cancel"_s, FeatureAction::Cancel}};
        const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](const auto& k) { return k.first == what; });
        if (kind == std::end(kinds))
            throw ScriptError(u"features takes pick-shared, pick-own, text, clear, ikram or "
                              u"cancel"_s);
        const bool takesText = kind->second == FeatureAction::PickShared ||
                               kind->second == FeatureAction::PickOwn ||
                               kind->second == FeatureAction::Text;
        if (takesText && text.isEmpty())
            throw ScriptError(u"features %1 needs a text"_s.arg(what));
        featureActions.push_back({kind->second, text});

    } else if (command != u"login" && session.cash_ed.isEmpty()) {
        throw ScriptError(u"%1: nobody is logged in (login CODE)"_s.arg(command));

    // The main screen.
    } else if (command == u"login") {
        needArg();
        requireMainScreen(command);
        const LoginResult result = login(db, session, clientId, arg);
        if (!result.matched)
            throw UserError(u"Kullanıcı Şifresi Hatalı / Wrong Password"_s);
        session.tarih = clock.today();
        out << "logged in: " << result.username << ", hall " << session.pos_ed << "\n";
    } else if (command == u"hall") {
        needArg();
        requireMainScreen(command);
        QString hall = arg;
        for (const QString& h : HallSettings::mapHalls(db)) {
            if (sameKey(h, arg))
                hall = h;
        }
        if (!HallSettings::read(db, hall).found)
            throw ScriptError(u"no hall \"%1\""_s.arg(arg));
        out << (tables.selectHall(hall) ? u"hall: "_s + hall : u"hall: cancelled"_s) << "\n";
    } else if (command == u"table") {
        needArg();
        requireMainScreen(command);
        // The map as the main screen draws it; the click gets the cell's own text.
        const HallMap map = sayfa(db, session, clock, std::nullopt);
        const MapCell* cell = nullptr;
        for (const MapCell& c : map.cells) {
            if (!c.newTableCell && sameKey(c.code, arg))
                cell = &c;
        }
        if (!cell)
            throw ScriptError(u"no table \"%1\" in the hall \"%2\""_s.arg(arg, session.pos_ed));
        afterClick(tables.gridClickCell(cell->text));
    } else if (command == u"dbltable") {
        noArg();
        requireMainScreen(command);
        requireTable(command);
        afterClick(tables.gridDblClickCell());
    } else if (command == u"newtable") {
        needArg();
        requireMainScreen(command);
        sayfa(db, session, clock, std::nullopt);
        if (!tables.canCreateTables(session.pos_ed))
            throw ScriptError(u"newtable: the hall does not create tables"_s);
        if (!tables.createAdHocTable(arg))
            throw ScriptError(u"newtable: the table \"%1\" was not created"_s.arg(arg));
        afterClick(tables.openNewTable(arg));
    } else if (command == u"ekle") {
        noArg();
        requireMainScreen(command);
        requireTable(command);
        if (panel.ekle())
            openOrderScreen();
        else
            out << "cancelled\n";
    } else if (command == u"waiter") {
        requireMainScreen(command);
        requireTable(command);
        if (!arg.isEmpty())
            ui.prompts.push_back({arg});
        out << (panel.garsonDegistir() ? u"waiter: "_s + session.waiter : u"waiter: cancelled"_s)
            << "\n";
    } else if (command == u"favourite") {
        needArg();
        requireMainScreen(command);
        requireTable(command);
        for (const Favourite& f : panel.favourites()) {
            if (sameKey(f.ADI, arg)) {
                panel.favouriteAdd(f, sender);
                out << "favourite: " << f.ADI << "\n";
                return;
            }
        }
        throw ScriptError(u"no favourite \"%1\""_s.arg(arg));
    } else if (command == u"fire") {
        fire(arg);
    } else if (command == u"lock") {
        requireMainScreen(command);
        if (!arg.isEmpty())
            ui.prompts.push_back({arg});
        tables.lock();
        out << "cashier: " << session.cash_ed << "\n";
    } else if (command == u"check") {
        noArg();
        const CheckView view = refreshCheck(db, session.pos_ed, session.masano);
        out << QString::fromUtf8(QJsonDocument(toJson(view)).toJson(QJsonDocument::Compact))
            << "\n";
    } else if (command == u"send") {
        noArg();
        send();

    // The order screen.
    } else if (command == u"group") {
        needArg();
        requireOrderScreen(command);
        for (const GroupTile& g : order->groups()) {
            if (sameKey(g.GRUP, arg)) {
                order->chooseGroup(g.GRUP);
                return;
            }
        }
        throw ScriptError(u"no group tile \"%1\""_s.arg(arg));
    } else if (command == u"product") {
        needArg();
        requireOrderScreen(command);
        order->chooseProduct(productTile(arg));
    } else if (command == u"dblproduct") {
        needArg();
        requireOrderScreen(command);
        order->addAtOnce(productTile(arg));
    } else if (command == u"qty") {
        needArg();
        requireOrderScreen(command);
        order->clearQuantity();
        for (const QChar ch : arg) {
            if (!ch.isDigit() && ch != u'.')
                throw ScriptError(u"qty takes digits and \".\""_s);
            order->key(QString(ch));
        }
    } else if (command == u"portion") {
        needArg();
        requireOrderScreen(command);
        static const std::pair<QString, Portion> portions[] = {
            {u"T"_s, Portion::T}, {u"D"_s, Portion::D}, {u"1.5"_s, Portion::OneAndHalf},
            {u"A"_s, Portion::A}};
        for (const auto& [text, portion] : portions) {
            if (arg.compare(text, Qt::CaseInsensitive) == 0) {
                order->setPortion(portion);
                return;
            }
        }
        throw ScriptError(u"portion takes T, D, 1.5 or A"_s);
    } else if (command == u"feature") {
        needArg();
        requireOrderScreen(command);
        // feature TEXT, or feature "TEXT" N for a quantity.
        QString text = arg;
        QString quantity = u"1"_s;
        if (rest.startsWith(u'"')) {
            const QStringList words = QProcess::splitCommand(rest);
            if (words.isEmpty() || words.size() > 2)
                throw ScriptError(u"feature takes TEXT or \"TEXT\" N"_s);
            text = words[0];
            if (words.size() == 2)
                quantity = words[1];
        }
        for (FeatureRow& row : order->features()) {
            if (sameKey(row.detay, text)) {
                row.sec = true;
                row.adet = quantity;
                return;
            }
        }
        throw ScriptError(u"no feature \"%1\" in the features list"_s.arg(text));
    } else if (command == u"add" || command == u"extra" || command == u"mars") {
        noArg();
        requireOrderScreen(command);
        const bool added = command == u"add"     ? order->add()
                           : command == u"extra" ? order->extra()
                                                 : order->mars();
        out << (added ? "added\n" : "not added\n");
    } else if (command == u"code") {
        needArg();
        requireOrderScreen(command);
        // Typed key by key, then Enter, each key judged on the box before it.
        QString box;
        bool added = false;
        for (const QChar ch : arg) {
            const CodeKeyResult r = order->codeKey(box, false);
            added = added || r.added;
            box = r.box;
            if (!r.swallowKey)
                box += ch;
        }
        const CodeKeyResult r = order->codeKey(box, true);
        added = added || r.added;
        out << (added ? "added\n" : "not added\n");
    } else if (command == u"save" || command == u"hold") {
        noArg();
        requireOrderScreen(command);
        if (command == u"save")
            order->kaydet();
        else
            order->beklet();
        orderOpen = false;
        out << (command == u"save" ? "saved\n" : "held\n");
    } else if (command == u"note") {
        requireOrderScreen(command);
        ui.texts.push_back(arg);
        order->masaNotu();
        out << "note: " << arg << "\n";
    }
}

} // namespace ostrima
