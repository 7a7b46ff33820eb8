#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/errors.h"
#include "core/interaction.h"

namespace ostrima {

class Clock;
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

    int ask(const TaskDialog& dialog) override;
    void tell(const QString& message) override;
    PromptResult prompt(PromptMode mode) override;
    QString inputText(const QString& caption, const QString& label, bool* ok) override;
    int choose(const QString& caption, const QStringList& entries) override;

    // Messages told since the caller last cleared the list.
    QStringList told;

    // Drops every queued answer (after a failed command, so they do not leak into the next).
    void clearQueues();

private:
    Db& m_db;
    Session& m_session;
    QTextStream& m_out;
};

// The scripted terminal: one command a line, run through the operations the screens use.
// See "Scripted terminal" in the README for the commands.
class ScriptedTerminal {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1; // at least one command failed

    ScriptedTerminal(Db& db, const QString& siteDir, const QString& clientId, QTextStream& out,
                     QTextStream& err, const Clock& clock);
    ~ScriptedTerminal();

    // Runs the lines of `in` to its end, or to the first failure unless the script said
    // "onerror continue". Returns kOk or kFailed.
    int run(QTextStream& in);
    // One line of a script; false when it failed (the reason is on `err`).
    bool execute(const QString& line, int lineNumber);

    Session& session();
    ScriptInteraction& interaction();
    bool orderScreenOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ostrima
