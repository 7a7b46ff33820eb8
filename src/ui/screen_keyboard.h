#pragma once

#include <QLineEdit>
#include <QWidget>


namespace ostrima {

class TouchKeypad;
class TurkishKeyboard;

// The on-screen keyboard ("Ekran Klavyesi"): a Turkish Q keyboard with Ç Ğ İ I Ö Ş Ü, digits,
// a space bar, a back key and a shift for small letters, typing into one text box. It is a
// tool window of the screen that owns the box, so it works while that screen is modal, and
// its keys never take the focus from the box.
class ScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit ScreenKeyboard(QWidget* parent);

    // Shows the keyboard under the box's window, typing into `target`.
    void showFor(QLineEdit* target);
    QLineEdit* target() const;
    TouchKeypad* keys() const;

private:
    TurkishKeyboard* m_keyboard = nullptr;
};

} // namespace ostrima
