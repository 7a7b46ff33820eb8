/*
 * Each override records what it was given and takes the front of its queue, or asks its handler
 * first where one is set. An empty queue fails the test with ADD_FAILURE, yet still returns a
 * harmless value, so the operation under test runs on instead of hanging.
 */
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

namespace ostrima::test {

int ScriptedInteraction::ask(const TaskDialog& dialog)
{
    asked.push_back(dialog);
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << dialog.instruction.toStdString();
        // Numbered like the scripted answers, 100 for the first button, so an unscripted question
        // takes the dialog's default.
        return 100 + dialog.defaultButton;
    }
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedInteraction::tell(const QString& message) { told << message; }

PromptResult ScriptedInteraction::prompt(PromptMode promptMode)
{
    const int mode = modeNumber(promptMode);
    promptedModes.push_back(mode);
    // A set handler answers every prompt, and promptResults is then left untouched.
    if (promptHandler)
        return PromptResult::fromScreen(promptHandler(mode));
    if (promptResults.empty()) {
        ADD_FAILURE() << "unscripted prompt in mode " << mode;
        return PromptResult::cancelled();
    }
    const QString r = promptResults.front();
    promptResults.pop_front();
    return PromptResult::fromScreen(r);
}

QString ScriptedInteraction::inputText(const QString& caption, const QString&, bool* ok)
{
    if (texts.empty()) {
        ADD_FAILURE() << "unscripted text input: " << caption.toStdString();
        // An unscripted input looks like a cancelled one.
        if (ok)
            *ok = false;
        return {};
    }
    const QString t = texts.front();
    texts.pop_front();
    if (ok)
        *ok = true;
    return t;
}

int ScriptedInteraction::choose(const QString& caption, const QStringList&)
{
    if (choices.empty()) {
        ADD_FAILURE() << "unscripted choice: " << caption.toStdString();
        // -1 lies outside every index of the entries.
        return -1;
    }
    const int c = choices.front();
    choices.pop_front();
    return c;
}

std::optional<double> ScriptedInteraction::amount(const AmountRequest& request)
{
    amountRequests.push_back(request);
    if (amountHandler)
        return amountHandler(request);
    if (amounts.empty()) {
        ADD_FAILURE() << "unscripted amount keypad in mode " << modeNumber(request.mode);
        return std::nullopt;
    }
    // The front may itself be empty, scripting a closed keypad.
    const std::optional<double> v = amounts.front();
    amounts.pop_front();
    return v;
}

} // namespace ostrima::test
