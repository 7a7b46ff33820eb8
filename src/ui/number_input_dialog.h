#pragma once

#include <QDialog>

class QLineEdit;

namespace ostrima {

class TouchKeypad;

// A number typed with a finger: a text box above the keys 0 to 9, a back key, "Sil" (clear)
// and the signs the field takes (a decimal comma, a minus, the point of a date), with "OK" and
// "İptal". The box takes a physical keyboard as well; what it holds is checked where it is
// stored, as any typed text.
class NumberInputDialog : public QDialog {
    Q_OBJECT
public:
    // `signs`: the extra keys, each one character (",", "-", ".").
    NumberInputDialog(const QString& caption, const QString& signs, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* edit() const { return m_edit; }
    TouchKeypad* keys() const { return m_keys; }

private:
    void press(const QString& caption);

    QLineEdit* m_edit = nullptr;
    TouchKeypad* m_keys = nullptr;
};

} // namespace ostrima
