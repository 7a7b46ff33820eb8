#pragma once

#include <QDialog>

class QLineEdit;

namespace ostrima {
class TurkishKeyboard;
}

// The note of a complimentary or unpaid closing ("Ödenmez + İkram Detay"): a text field
// (`edt`) above an on-screen keyboard. Enter (or "Tamam") closes it with the note; the close
// box leaves the table open.
class odenmez_detay_frm : public QDialog {
    Q_OBJECT
public:
    explicit odenmez_detay_frm(QWidget* parent = nullptr);

    // Shows it emptied; the note, `ok` false when it was closed with the close box.
    QString run(bool* ok);
    QLineEdit* edt() const { return m_edt; }

private:
    QLineEdit* m_edt = nullptr;
    ostrima::TurkishKeyboard* m_keyboard = nullptr;
};
