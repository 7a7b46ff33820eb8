// The answer queues: what the next dialog of an operation is answered with.
#include <algorithm>
#include <iterator>
#include <utility>

#include <QProcess>

#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Each queued answer is acknowledged by one line; codes are never echoed.
void queued(ScriptContext& c, const QString& what) { c.out << "queued: " << what << "\n"; }

// Appended to the end, so answers are queued in the order they are typed. The argument is kept
// exactly as written.
void answer(ScriptContext& c, const ScriptArgs& a)
{
    c.ui.answers.push_back(a.arg);
    queued(c, u"answer "_s + a.arg);
}

// splitCommand splits on blanks and honours quotes. A lone `cancel` (quoted or not) becomes an
// empty list, which queues a cancelled prompt. Only the number of entries is echoed, never the
// codes.
void prompt(ScriptContext& c, const ScriptArgs& a)
{
    QStringList entries = QProcess::splitCommand(a.rest);
    if (entries == QStringList{u"cancel"_s})
        entries.clear();
    else if (entries.isEmpty())
        throw ScriptUsageError(u"prompt needs the entries to type, or cancel"_s);
    c.ui.queuePrompt(entries);
    queued(c, entries.isEmpty() ? u"prompt cancel"_s
                                : u"prompt (%1 %2)"_s.arg(entries.size()).arg(
                                      entries.size() == 1 ? u"entry"_s : u"entries"_s));
}

// The text may be empty; the acknowledgement never repeats it.
void text(ScriptContext& c, const ScriptArgs& a)
{
    c.ui.texts.push_back(a.arg);
    queued(c, u"text"_s);
}

void choose(ScriptContext& c, const ScriptArgs& a)
{
    c.ui.choices.push_back(a.arg);
    queued(c, u"choose "_s + a.arg);
}

void scale(ScriptContext& c, const ScriptArgs& a)
{
    c.scaleReadings.push_back(a.arg);
    queued(c, u"scale "_s + a.arg);
}

// The first word is the action, matched case-sensitively. The rest, trimmed and unquoted, is its
// text: `features text "az pişmiş"` queues Text with `az pişmiş`. Only pick-shared, pick-own and
// text require a text; the other actions keep one if given.
void features(ScriptContext& c, const ScriptArgs& a)
{
    const qsizetype space = a.rest.indexOf(u' ');
    const QString what = a.rest.left(space < 0 ? a.rest.size() : space);
    const QString text = space < 0 ? QString() : unquoted(a.rest.mid(space + 1).trimmed());
    static const std::pair<QString, FeatureAction::Kind> kinds[] = {
        {u"pick-shared"_s, FeatureAction::PickShared}, {u"pick-own"_s, FeatureAction::PickOwn},
        {u"text"_s, FeatureAction::Text},              {u"clear"_s, FeatureAction::Clear},
        {u"ikram"_s, FeatureAction::Ikram},            {u"cancel"_s, FeatureAction::Cancel}};
    const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                    [&](const auto& k) { return k.first == what; });
    if (kind == std::end(kinds))
        throw ScriptUsageError(
            u"features takes pick-shared, pick-own, text, clear, ikram or cancel"_s);
    const bool takesText = kind->second == FeatureAction::PickShared ||
                           kind->second == FeatureAction::PickOwn ||
                           kind->second == FeatureAction::Text;
    if (takesText && text.isEmpty())
        throw ScriptUsageError(u"features %1 needs a text"_s.arg(what));
    c.featureActions.push_back({kind->second, text});
    queued(c, u"features "_s + what);
}

} // namespace

ScriptCommands answerCommands()
{
    using S = ScriptScreen;
    return {
        {u"answer"_s, S::None, u"N|CAPTION"_s, answer},
        {u"prompt"_s, S::None, u"CODE [CODE ...]|cancel"_s, prompt},
        {u"text"_s, S::None, u"[TEXT]"_s, text},
        {u"choose"_s, S::None, u"N|ENTRY"_s, choose},
        {u"features"_s, S::None,
         u"pick-shared TEXT|pick-own TEXT|text TEXT|clear|ikram|cancel"_s, features},
        {u"scale"_s, S::None, u"WEIGHT"_s, scale},
    };
}

} // namespace ostrima
