#pragma once

#include <functional>

#include <QHash>

#include <QPointer>
#include <QWidget>

#include "core/interaction.h"

namespace ostrima {

// Time after which the main screen's message dialogs answer themselves (0 = never); the
// main screen sets it from the terminal's settings.
void setAutoAnswerMs(int ms);
int autoAnswerMs();

// The screens' answer to an operation's questions: task dialogs, messages, the authorisation
// prompt (through the handler the program installs), text input and list choice, each a
// touch dialog over the window given.
class WidgetInteraction : public Interaction {
public:
    using PromptHandler = std::function<QString(PromptMode mode)>;
    using AmountHandler = std::function<std::optional<double>(const AmountRequest& request)>;
    // A screen of its own for the text asked under one caption: the text, `ok` false when
    // the screen was closed without one.
    using TextHandler = std::function<QString(bool* ok)>;

    explicit WidgetInteraction(QWidget* window = nullptr) : m_window(window) {}

    void setWindow(QWidget* window) { m_window = window; }
    void setPromptHandler(PromptHandler handler) { m_prompt = std::move(handler); }
    void setAmountHandler(AmountHandler handler) { m_amount = std::move(handler); }
    void setTextHandler(const QString& caption, TextHandler handler)
    {
        m_texts.insert(caption, std::move(handler));
    }

    int ask(const TaskDialog& dialog) override;
    void tell(const QString& message) override;
    // "0" (refused) when no prompt handler is installed.
    PromptResult prompt(PromptMode mode) override;
    QString inputText(const QString& caption, const QString& label, bool* ok) override;
    int choose(const QString& caption, const QStringList& entries) override;
    // None (closed) when no keypad handler is installed.
    std::optional<double> amount(const AmountRequest& request) override;

private:
    QWidget* window() const;

    QPointer<QWidget> m_window;
    PromptHandler m_prompt;
    AmountHandler m_amount;
    QHash<QString, TextHandler> m_texts;
};

} // namespace ostrima
