#pragma once

#include <deque>
#include <functional>

#include <QStringList>

#include "core/interaction.h"

namespace ostrima::test {

// Answers an operation's questions from a script, and records what it was told and asked.
// An unscripted question fails the test (it would hang a real terminal's operator, too).
class ScriptedInteraction : public Interaction {
public:
    std::deque<int> answers;             // ask(): 100, 101, ...
    std::deque<QString> promptResults;   // prompt(mode) when no promptHandler is set
    std::function<QString(int mode)> promptHandler;
    std::deque<QString> texts;           // inputText()
    std::deque<int> choices;             // choose()
    // amount(): the value taken, or none for a closed keypad; or from `amountHandler`.
    std::deque<std::optional<double>> amounts;
    std::function<std::optional<double>(const AmountRequest&)> amountHandler;
    std::vector<AmountRequest> amountRequests;

    std::vector<TaskDialog> asked;
    QStringList told;
    std::vector<int> promptedModes;

    int ask(const TaskDialog& dialog) override;
    void tell(const QString& message) override;
    // Answers from `promptHandler` or `promptResults`, where "0" stands for cancelled.
    PromptResult prompt(PromptMode mode) override;
    QString inputText(const QString& caption, const QString& label, bool* ok) override;
    int choose(const QString& caption, const QStringList& entries) override;
    std::optional<double> amount(const AmountRequest& request) override;
};

} // namespace ostrima::test
