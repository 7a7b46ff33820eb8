/*
 * Stands in for the person at the screen while a script runs. Each question an operation asks
 * takes the next answer from the public queue the script filled, and each event is echoed to the
 * output as one line. pick turns a queued answer into a zero-based index for ask and choose.
 * prompt does not return a stored result: it drives a real AuthPrompt key by key, so the prompt's
 * own checks decide the outcome.
 */
#include "script/script_interaction.h"

#include <algorithm>

#include "auth/auth_prompt.h"
#include "auth/prompt_rules.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// "N" counted from 1, or an entry's text; -1 when it names none of `entries`.
int pick(const QString& answer, const QStringList& entries)
{
    // A numeric answer is always read as a position and never compared with entry texts. With two
    // entries "2" gives 1, while "0" or "3" give -1.
    bool isNumber = false;
    const int n = answer.toInt(&isNumber);
    if (isNumber)
        return n >= 1 && n <= entries.size() ? n - 1 : -1;
    for (int i = 0; i < entries.size(); ++i) {
        // Both sides are trimmed and compared without case, so " evet" picks an entry "Evet ". The
        // first match wins when texts repeat.
        if (entries[i].trimmed().compare(answer.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString oneLine(const QString& text)
{
    QString t = text;
    // The CRLF pair is replaced first so it becomes one space, not two.
    t.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    return t.trimmed();
}

ScriptInteraction::ScriptInteraction(Db& db, Session& session, QTextStream& out)
    : m_db(db)
    , m_session(session)
    , m_out(out)
{
}

int ScriptInteraction::ask(const TaskDialog& dialog)
{
    // Keeps the default inside the buttons: a default of 5 with three buttons becomes 2. With no
    // buttons the range is 0 to 0, so the index is 0.
    int index = std::clamp(dialog.defaultButton, 0,
                           int(std::max<qsizetype>(dialog.buttons.size(), 1)) - 1);
    // A queued answer overrides the default. One that names no button fails the command rather
    // than falling back to the default.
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
    // The result is 100 plus the zero-based button: an answer "2" picks index 1 and returns 101.
    return 100 + index;
}

void ScriptInteraction::tell(const QString& message)
{
    told << oneLine(message);
    m_out << "tell: " << oneLine(message) << "\n";
    m_out.flush();
}

PromptResult ScriptInteraction::prompt(PromptMode mode)
{
    const QString caption = oneLine(promptCaption(mode));
    // Checked before the prompt is built, so an unqueued prompt fails without showing anything.
    if (prompts.empty())
        throw ScriptError(u"unanswered prompt \"%1\" (mode %2): queue its entries with "
                          u"\"prompt CODE ...\" before the command"_s.arg(caption)
                              .arg(modeNumber(mode)));
    const QStringList entries = prompts.front();
    prompts.pop_front();
    auto report = [&](const char* outcome) {
        m_out << "prompt: " << caption << " -> " << outcome << "\n";
        m_out.flush();
    };

    // The same prompt the screen shows, typed into key by key: clear, the characters, OK.
    AuthPrompt authPrompt(m_db, m_session);
    authPrompt.show(mode);
    // An empty entry list means cancel. A prompt that will not cancel fails the command instead of
    // being reported as cancelled.
    if (entries.isEmpty()) {
        if (!authPrompt.cancel())
            throw ScriptError(u"prompt \"%1\" cannot be cancelled"_s.arg(caption));
        report("cancelled");
        return PromptResult::cancelled();
    }
    for (const QString& typed : entries) {
        // Read before typing, because an entry can move the prompt on to a follow-up with another
        // mode and caption.
        const PromptMode typedInto = authPrompt.mode();
        const QString typedCaption = oneLine(authPrompt.caption());
        const bool masked = authPrompt.masked();
        authPrompt.clear();
        // The prompt can close before the entry's last character, and the rest of the entry is
        // then dropped.
        for (const QChar ch : typed) {
            authPrompt.press(QString(ch));
            if (authPrompt.closed())
                break;
        }
        if (!authPrompt.closed())
            authPrompt.ok();
        if (authPrompt.closed()) {
            const PromptResult result = PromptResult::fromScreen(authPrompt.result());
            report(result.isCancelled() ? "cancelled" : "passed");
            return result;
        }
        // Addresses are compared rather than texts, so a repeated entry earlier in the list does
        // not count as the last one.
        if (&typed != &entries.back())
            continue;
        // The entries ran out with the prompt still open. On the screen the person would
        // type again or close it; a script reports which and stops the command.
        const bool followUp = authPrompt.mode() != typedInto;
        const QString waiting = oneLine(authPrompt.caption());
        authPrompt.cancel(); // what closing it leaves behind (no table opened), where allowed
        if (followUp)
            throw ScriptError(
                u"prompt \"%1\": no entry queued for \"%2\""_s.arg(caption, waiting));
        report("refused");
        throw ScriptError(masked ? u"prompt \"%1\" refused the code typed and no further "
                                   u"entry is queued"_s.arg(typedCaption)
                                 : u"prompt \"%1\" refused \"%2\" and no further entry is "
                                   u"queued"_s.arg(typedCaption, typed));
    }
    return PromptResult::cancelled(); // not reached: the last entry closes the prompt or throws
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
    // Returns a zero-based index: a queued "1" picks entries[0].
    const int index = pick(answer, entries);
    if (index < 0)
        throw ScriptError(u"choice \"%1\" names no entry of \"%2\""_s.arg(answer, oneLine(caption)));
    m_out << "choose: " << oneLine(caption) << " -> " << entries[index] << "\n";
    m_out.flush();
    return index;
}

void ScriptInteraction::queuePrompt(const QStringList& entries)
{
    // Every entry is checked before anything is queued, so a refused list leaves the queue
    // unchanged.
    for (const QString& entry : entries) {
        if (entry.size() > AuthPrompt::kLimit)
            throw ScriptError(
                u"a prompt entry holds at most %1 characters"_s.arg(AuthPrompt::kLimit));
    }
    prompts.push_back(entries);
}

void ScriptInteraction::clearQueues()
{
    answers.clear();
    prompts.clear();
    texts.clear();
    choices.clear();
    keypad.clear();
}

} // namespace ostrima
