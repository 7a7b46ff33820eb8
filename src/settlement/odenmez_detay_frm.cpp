/*
 * Builds the note dialog for a complimentary or unpaid closing: a line edit capped at
 * kFreeClosingNoteLength above a Turkish on-screen keyboard that types into it, with "Tamam" added
 * to the keyboard's bottom row. run() empties the field, fits the dialog to the screen, runs it
 * modally and returns the text only when it was accepted.
 */
#include "settlement/odenmez_detay_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settlement/closing.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/touch_keypad.h"
#include "ui/turkish_keyboard.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

odenmez_detay_frm::odenmez_detay_frm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"odenmez_detay_frm"_s);
    setWindowTitle(QString::fromUtf16(kFreeClosingNoteCaption));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* label = new QLabel(u"Açıklama"_s, this);
    label->setObjectName(u"lblAciklama"_s);
    label->setStyleSheet(u"font-size: 20px; font-weight: bold;"_s);
    layout->addWidget(label);

    m_edt = new QLineEdit(this);
    m_edt->setObjectName(u"edt"_s);
    m_edt->setMaxLength(kFreeClosingNoteLength);
    m_edt->setMinimumHeight(56);
    m_edt->setStyleSheet(u"font-size: 24px;"_s);
    // Enter on the field or on the keyboard closes the screen with the note.
    connect(m_edt, &QLineEdit::returnPressed, this, &QDialog::accept);
    layout->addWidget(m_edt);

    m_keyboard = new TurkishKeyboard(this);
    m_keyboard->setTarget(m_edt);
    // The key edge comes from screenfit::keyEdge for 12 keys per row; the key area is at least 12
    // by 4 keys with 6 px each for spacing, so an edge of 64 gives 840 by 280.
    const int key = screenfit::keyEdge(12, 64);
    m_keyboard->setStyleSheet(
        u"QPushButton[role=\"key\"] { min-width: %1px; min-height: %1px; }"_s.arg(key));
    m_keyboard->keys()->setMinimumSize(12 * (key + 6), 4 * (key + 6));
    layout->addWidget(m_keyboard, 1);

    auto* enter = new QPushButton(u"Tamam ⏎"_s, this);
    enter->setObjectName(u"btnTamam"_s);
    // As the default button, "Tamam" takes Enter as well; the field's returnPressed also accepts.
    enter->setDefault(true);
    enter->setMinimumHeight(touch::keySize);
    enter->setStyleSheet(u"font-size: 20px;"_s);
    setButtonRole(enter, ButtonRole::Primary);
    connect(enter, &QPushButton::clicked, this, &QDialog::accept);
    m_keyboard->bottomRow()->addWidget(enter, 2);
    screenfit::addCaptionBar(this, true);
}

QString odenmez_detay_frm::run(bool* ok)
{
    m_edt->clear();
    m_edt->setFocus();
    screenfit::fitOnScreen(this);
    const bool accepted = exec() == QDialog::Accepted;
    // `ok` may be null, in which case only the note is returned.
    if (ok)
        *ok = accepted;
    const QString note = accepted ? m_edt->text() : QString();
    // The field is emptied after reading so the note does not remain in the hidden dialog.
    m_edt->clear();
    return note;
}
