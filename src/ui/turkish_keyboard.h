#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

namespace ostrima {

class TouchKeypad;

// The touch keyboard with the Turkish letters: the Q layout with Ğ Ü Ş İ Ö Ç, digits, a back
// key, a shift for small letters (I/ı and İ/i kept apart) and a space bar, typing into one
// text box. The text dialog and the on-screen keyboard window both use it.
class TurkishKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TurkishKeyboard(QWidget* parent = nullptr);

    void setTarget(QLineEdit* target) { m_target = target; }
    QLineEdit* target() const { return m_target; }
    TouchKeypad* keys() const { return m_keys; }
    // The row of the space bar, for the owner's own buttons after it.
    QHBoxLayout* bottomRow() const { return m_bottom; }

private:
    void press(const QString& caption);
    void setSmallLetters(bool small);

    QPointer<QLineEdit> m_target;
    TouchKeypad* m_keys = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_small = false;
};

} // namespace ostrima
