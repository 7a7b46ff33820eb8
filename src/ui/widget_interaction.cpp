/*
 * Answers an operation's questions with Qt dialogs, each parented to window(), which prefers the
 * active modal widget over the stored main window. The auto-answer delay is one value for the
 * whole program, passed to every task dialog. Prompt and amount go through installed handlers, and
 * inputText() tries a handler registered for the caption before the keyboard dialog.
 */
#include "ui/widget_interaction.h"

#include <QApplication>

#include "ui/choice_dialog.h"
#include "ui/task_dialog.h"
#include "ui/text_input_dialog.h"

namespace ostrima {

namespace {
int g_autoAnswerMs = 0;
} // namespace

void setAutoAnswerMs(int ms)
{
    // Negative values count as 0, never.
    g_autoAnswerMs = ms > 0 ? ms : 0;
}

int autoAnswerMs()
{
    return g_autoAnswerMs;
}

QWidget* WidgetInteraction::window() const
{
    // A dialog over the topmost modal window stays reachable; over anything else it would
    // open behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_window.data();
}

int WidgetInteraction::ask(const TaskDialog& dialog)
{
    return TaskDialogBox::ask(dialog, g_autoAnswerMs, window());
}

void WidgetInteraction::tell(const QString& message)
{
    TaskDialog d;
    d.title = QApplication::applicationName();
    d.instruction = message;
    d.buttons = QStringList{QStringLiteral("Tamam")};
    TaskDialogBox::ask(d, g_autoAnswerMs, window());
}

PromptResult WidgetInteraction::prompt(PromptMode mode)
{
    // Without a handler the prompt counts as cancelled.
    return m_prompt ? PromptResult::fromScreen(m_prompt(mode))
                    : PromptResult::cancelled();
}

std::optional<double> WidgetInteraction::amount(const AmountRequest& request)
{
    return m_amount ? m_amount(request) : std::nullopt;
}

QString WidgetInteraction::inputText(const QString& caption, const QString& label, bool* ok)
{
    // A registered but empty handler falls back to the dialog.
    if (const auto it = m_texts.constFind(caption); it != m_texts.constEnd() && *it)
        return (*it)(ok);
    return TextInputDialog::getText(caption, label, ok, window());
}

int WidgetInteraction::choose(const QString& caption, const QStringList& entries)
{
    return ChoiceDialog::choose(caption, entries, window());
}

} // namespace ostrima
