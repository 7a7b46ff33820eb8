#pragma once

#include <memory>

#include <QString>
#include <QTextStream>

#include "script/script_interaction.h"

namespace ostrima {

class Clock;
class Db;
struct Session;

// The scripted terminal: one command a line, run through the operations the screens use.
// The commands are the rows of the command table (command_table.h); see "Scripted terminal"
// in the README.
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
