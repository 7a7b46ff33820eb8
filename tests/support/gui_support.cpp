/*
 * Helpers that drive widgets as a person would: clicking buttons found by object name or caption,
 * saving pictures on request, and deferring an action into a modal dialog's loop.
 */
#include "support/gui_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace ostrima::test {

void screenshot(QWidget& widget, const QString& file)
{
    const QString dir = qEnvironmentVariable("OSTRIMA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents(); // pending layouts first, as a person would see it
    widget.grab().save(QDir(dir).filePath(file));
}

void tap(QWidget& screen, const QString& name)
{
    auto* button = screen.findChild<QPushButton*>(name);
    // The assertion leaves only this function, and the calling test carries on.
    ASSERT_NE(button, nullptr) << qPrintable(name);
    button->click();
}

void typeOn(QWidget& keys, const QString& text)
{
    for (QChar ch : text) {
        QPushButton* key = keys.findChild<QPushButton*>(QStringLiteral("key") + ch);
        if (!key) {
            // Falls back to a visible button with the character as its caption; of several, the
            // last one found wins.
            for (auto* b : keys.findChildren<QPushButton*>()) {
                if (b->text() == QString(ch) && b->isVisible())
                    key = b;
            }
        }
        ASSERT_NE(key, nullptr) << "no key " << QString(ch).toStdString();
        key->click();
    }
}

void whenModal(std::function<void()> action)
{
    // A zero timer fires once an event loop runs again, which is the dialog's own when the caller
    // opens one next.
    QTimer::singleShot(0, [action = std::move(action)] { action(); });
}

} // namespace ostrima::test
