#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace ostrima::test {

// With OSTRIMA_SCREENSHOT_DIR set, saves the widget there as a picture for a person to look at.
void screenshot(QWidget& widget, const QString& file);

// Clicks the push button named `name` on `screen`; fails the test when there is none.
void tap(QWidget& screen, const QString& name);

// Types on a keypad or keyboard whose keys are named after their captions ("key1", ...) or
// carry them as their text; fails the test at a key that is not there.
void typeOn(QWidget& keys, const QString& text);

// Runs `action` once the next modal dialog's event loop is running: the way a test answers a
// window that an operation opens and waits for.
void whenModal(std::function<void()> action);

} // namespace ostrima::test
