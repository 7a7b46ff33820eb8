/*
 * An on-screen Turkish keyboard typing into one line edit. The four rows from rows() become a
 * TouchKeypad whose keyPressed(), like the separate space bar, goes to press(), which backspaces
 * or inserts into the target held by a QPointer. Without a target set by setTarget(), only the
 * shift key does anything. The shift state relabels the letter keys and lowercases inserted
 * letters, with the Turkish I/ı and İ/i pairs kept apart.
 */
#include "ui/turkish_keyboard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/style.h"
#include "ui/touch_keypad.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Captions double as the keys by which buttons are looked up, so each must be unique across the
// rows.
const QString kSpace = QStringLiteral("Boşluk");
const QString kBack = QStringLiteral("\u232b");
const QString kShift = QStringLiteral("\u21e7");

// Ğ Ü after P, Ş İ after L, Ö Ç after M; I is the dotless capital.
const QList<QStringList>& rows()
{
    static const QList<QStringList> r = {
        {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"0"_s,
         u"-"_s, kBack},
        {u"Q"_s, u"W"_s, u"E"_s, u"R"_s, u"T"_s, u"Y"_s, u"U"_s, u"I"_s, u"O"_s, u"P"_s,
         u"Ğ"_s, u"Ü"_s},
        {u"A"_s, u"S"_s, u"D"_s, u"F"_s, u"G"_s, u"H"_s, u"J"_s, u"K"_s, u"L"_s, u"Ş"_s,
         u"İ"_s, u","_s},
        {kShift, u"Z"_s, u"X"_s, u"C"_s, u"V"_s, u"B"_s, u"N"_s, u"M"_s, u"Ö"_s, u"Ç"_s,
         u"."_s, u"/"_s},
    };
    return r;
}

QString smallLetter(const QString& capital)
{
    // QString::toLower() maps by Unicode, not by Turkish rules, so the dotless and dotted capitals
    // are matched first.
    if (capital == u"I")
        return u"ı"_s;
    if (capital == u"İ")
        return u"i"_s;
    return capital.toLower();
}

bool isLetter(const QString& caption)
{
    // One character that is a letter: digits, punctuation, the back and shift symbols and "Boşluk"
    // are not.
    return caption.size() == 1 && caption[0].isLetter();
}

} // namespace

TurkishKeyboard::TurkishKeyboard(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_keys = new TouchKeypad(rows(), this);
    m_keys->key(kShift)->setCheckable(true);
    m_keys->key(kShift)->setObjectName(QStringLiteral("keyShift"));
    m_keys->key(kBack)->setObjectName(QStringLiteral("keyBack"));
    connect(m_keys, &TouchKeypad::keyPressed, this, &TurkishKeyboard::press);
    layout->addWidget(m_keys, 1);

    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(6);
    auto* space = new QPushButton(kSpace, this);
    space->setObjectName(QStringLiteral("keySpace"));
    space->setFocusPolicy(Qt::NoFocus);
    space->setAutoDefault(false);
    space->setMinimumHeight(touch::keySize);
    setButtonRole(space, ButtonRole::Key);
    connect(space, &QPushButton::clicked, this, [this] { press(QStringLiteral(" ")); });
    m_bottom->addWidget(space, 3);
    layout->addLayout(m_bottom);
}

void TurkishKeyboard::press(const QString& caption)
{
    if (caption == kShift) {
        setSmallLetters(!m_small);
        return;
    }
    if (!m_target)
        return;
    if (caption == kBack)
        m_target->backspace();
    else
        m_target->insert(m_small && isLetter(caption) ? smallLetter(caption) : caption);
    // In a dialog the box keeps the focus; a keyboard window of its own never takes it.
    if (m_target->window() == window())
        m_target->setFocus();
}

void TurkishKeyboard::setSmallLetters(bool small)
{
    m_small = small;
    m_keys->key(kShift)->setChecked(small);
    for (const QStringList& row : rows()) {
        for (const QString& caption : row) {
            if (isLetter(caption))
                m_keys->key(caption)->setText(small ? smallLetter(caption) : caption);
        }
    }
}

} // namespace ostrima
