#pragma once

#include <deque>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/errors.h"
#include "core/interaction.h"

namespace ostrima {

class Db;
struct Session;

// A failure of the script itself rather than of an operation: an unknown command, a tile or
// table that is not there, a question nobody queued an answer for.
class ScriptError : public Error {
public:
    using Error::Error;
};

// Answers an operation's questions from queues the script fills. What is asked and told is
// written to `out`, one line each, so a script's output shows the dialogs it went through.
// Questions take the dialog's default button when nothing is queued; a prompt, a text input
// or a list choice with nothing queued throws ScriptError, so a script never hangs and never
// authorises by accident.
class ScriptInteraction : public Interaction {
public:
    ScriptInteraction(Db& db, Session& session, QTextStream& out);

    // ask(): a button number counted from 1, or a button's caption.
    std::deque<QString> answers;
    // prompt(): the entries typed into one prompt (clear, the characters, OK each); an empty
    // list cancels the prompt.
    std::deque<QStringList> prompts;
    std::deque<QString> texts;   // inputText()
    std::deque<QString> choices; // choose(): an entry number counted from 1, or its text
    std::deque<QString> keypad;  // the amount keypad: an entry, or empty to close it

    int ask(const TaskDialog& dialog) override;
    void tell(const QString& message) override;
    // The prompt typed into from the next queued entries. A prompt the entries leave open
    // (a refused code, a follow-up with no entry left) fails the command, as does cancelling
    // a prompt that cannot be cancelled: a script never mistakes a refusal for a cancel.
    PromptResult prompt(PromptMode mode) override;
    QString inputText(const QString& caption, const QString& label, bool* ok) override;
    int choose(const QString& caption, const QStringList& entries) override;

    // Messages told since the caller last cleared the list.
    QStringList told;

    // Queues the entries of one prompt; an entry longer than the prompt holds is refused, as
    // the keypad would cut it into another code.
    void queuePrompt(const QStringList& entries);

    // Drops every queued answer (after a failed command, so they do not leak into the next).
    void clearQueues();

private:
    Db& m_db;
    Session& m_session;
    QTextStream& m_out;
};

// A text of several lines as one line of the output, so one event stays one line.
QString oneLine(const QString& text);

} // namespace ostrima
