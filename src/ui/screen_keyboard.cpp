#include "ui/screen_keyboard.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/style.h"
#include "ui/touch_keypad.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

const QString kSpace = QStringLiteral("Boşluk");
const QString kBack = QStringLiteral("\u232b");
const QString kShift = QStringLiteral("\u21e7");
const QString kClose = QStringLiteral("Kapat");

// The Turkish Q layout: Ğ Ü after P, Ş İ after L, Ö Ç after M; I is the dotless capital.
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
    if (capital == u"I")
        return u"ı"_s;
    if (capital == u"İ")
        return u"i"_s;
    return capital.toLower();
}

bool isLetter(const QString& caption)
{
    return caption.size() == 1 && caption[0].isLetter();
}

QPushButton* wideKey(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumHeight(touch::keySize);
    setButtonRole(b, ButtonRole::Key);
    return b;
}

} // namespace

ScreenKeyboard::ScreenKeyboard(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("ScreenKeyboard"));
    setWindowTitle(QStringLiteral("Ekran Klavyesi"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    m_keys = new TouchKeypad(rows(), this);
    for (QPushButton* key : m_keys->findChildren<QPushButton*>())
        key->setMinimumSize(touch::keySize + 4, touch::keySize + 4);
    m_keys->key(kShift)->setCheckable(true);
    m_keys->key(kShift)->setObjectName(QStringLiteral("keyShift"));
    m_keys->key(kBack)->setObjectName(QStringLiteral("keyBack"));
    connect(m_keys, &TouchKeypad::keyPressed, this, &ScreenKeyboard::press);
    layout->addWidget(m_keys, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    QPushButton* space = wideKey(kSpace, QStringLiteral("keySpace"), this);
    connect(space, &QPushButton::clicked, this, [this] { press(QStringLiteral(" ")); });
    bottom->addWidget(space, 4);
    QPushButton* close = wideKey(kClose, QStringLiteral("keyKapat"), this);
    close->setStyleSheet(QStringLiteral("font-size: 18px;"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    bottom->addWidget(close, 1);
    layout->addLayout(bottom);
}

void ScreenKeyboard::showFor(QLineEdit* target)
{
    m_target = target;
    ensurePolished();
    resize(sizeHint().expandedTo(minimumSizeHint()));
    // Along the bottom of the screen; the box's window moves up when the keyboard would
    // cover the box.
    if (QWidget* w = target ? target->window() : nullptr) {
        QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : w->geometry();
        const int top = area.bottom() - height();
        move(area.left() + (area.width() - width()) / 2, top);
        const int boxBottom = target->mapToGlobal(QPoint(0, target->height())).y();
        if (boxBottom > top && w != this)
            w->move(w->x(), std::max(area.top(), w->y() - (boxBottom - top) - 8));
    }
    show();
    raise();
}

void ScreenKeyboard::press(const QString& caption)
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
}

void ScreenKeyboard::setSmallLetters(bool small)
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
