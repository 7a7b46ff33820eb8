/*
 * Builds a modal dialog for typing a number by finger: a right-aligned line edit above a
 * TouchKeypad, with İptal and OK below. Every key press goes through press(), which edits the box
 * at its cursor. The extra sign keys passed in are placed after 0 on the bottom row, and any
 * beyond two get a row of their own. text() and setText() read and preset the box.
 */
#include "ui/number_input_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/touch_keypad.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// press() compares key captions against these two strings, so a caption is also the key's
// identity; any other caption is typed as it stands.
const QString kBack = QStringLiteral("\u232b");
const QString kClear = QStringLiteral("Sil");

} // namespace

NumberInputDialog::NumberInputDialog(const QString& caption, const QString& signs,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"numberInput"_s);
    setWindowTitle(caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // The caption bar added below names the value.
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"numberInputEdit"_s);
    m_edit->setMinimumHeight(56);
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setStyleSheet(u"font-size: 24px;"_s);
    layout->addWidget(m_edit);

    // The signs fill the bottom row beside 0; more than two go on a row of their own.
    QStringList bottom{u"0"_s};
    QStringList extra;
    // The bottom row fills up to three entries, then the rest go to `extra`. For example, signs
    // ",-." give bottom {"0", ",", "-"} and extra {"."}.
    for (const QChar c : signs)
        (bottom.size() < 3 ? bottom : extra) << QString(c);
    // Short bottom rows are padded with empty captions to three entries, so a single sign ","
    // gives {"0", ",", ""}.
    while (bottom.size() < 3)
        bottom << QString();
    QList<QStringList> rows = {{u"7"_s, u"8"_s, u"9"_s, kBack},
                               {u"4"_s, u"5"_s, u"6"_s, kClear},
                               {u"1"_s, u"2"_s, u"3"_s, QString()},
                               bottom};
    if (!extra.isEmpty())
        rows << extra;
    m_keys = new TouchKeypad(rows, this);
    // The back key is one of the rows above, so key(kBack) finds it and gives it an object name.
    m_keys->key(kBack)->setObjectName(u"keyBack"_s);
    const int key = touch::keySize + 8; // four keys a row: room for larger ones
    m_keys->setStyleSheet(
        u"QPushButton { min-width: %1px; min-height: %1px; font-size: 24px; }"_s.arg(key));
    connect(m_keys, &TouchKeypad::keyPressed, this, &NumberInputDialog::press);
    layout->addWidget(m_keys, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    auto* cancel = new QPushButton(u"İptal"_s, this);
    cancel->setObjectName(u"btnIptal"_s);
    cancel->setAutoDefault(false);
    cancel->setMinimumHeight(touch::keySize);
    cancel->setStyleSheet(u"font-size: 20px;"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel, 1);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btnOK"_s);
    // OK is the default button, so Enter in the box accepts the dialog; İptal is kept from
    // becoming the automatic default.
    ok->setDefault(true);
    ok->setMinimumHeight(touch::keySize);
    ok->setStyleSheet(u"font-size: 20px;"_s);
    setButtonRole(ok, ButtonRole::Primary);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok, 1);
    layout->addLayout(buttons);
    // The box starts with the focus so a physical keyboard types straight into it.
    m_edit->setFocus();
    // Added after the layout is complete, because the strip is inserted at the top of that box
    // layout.
    screenfit::addCaptionBar(this, true);
}

QString NumberInputDialog::text() const
{
    return m_edit->text();
}

void NumberInputDialog::setText(const QString& text)
{
    m_edit->setText(text);
}

void NumberInputDialog::press(const QString& caption)
{
    // The back key deletes the character before the cursor, Sil empties the box, and any other
    // caption is inserted at the cursor, replacing a selection.
    if (caption == kBack)
        m_edit->backspace();
    else if (caption == kClear)
        m_edit->clear();
    else
        m_edit->insert(caption);
    // Gives the focus back to the box after each key so the cursor stays in it for the next key or
    // a physical keyboard.
    m_edit->setFocus();
}

} // namespace ostrima
