/*
 * Puts an on-screen keyboard in a window of its own. It wraps a TurkishKeyboard whose keys are
 * sized to the screen and adds a Kapat key that hides the window. showFor() points the keyboard at
 * a line edit, places it centred along the bottom of the screen area and lifts the edit's window
 * when the keyboard would cover the edit. The window flags and attributes keep it on top and stop
 * it from taking the focus or activating.
 */
#include "ui/screen_keyboard.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/turkish_keyboard.h"
#include "ui/touch_keypad.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// A wide key never takes the focus, so tapping it leaves the target box focused, and it is kept
// from becoming an automatic default button.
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
    // Showing the keyboard leaves the target's window active.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_keyboard = new TurkishKeyboard(this);
    // The smaller of a slightly larger touch key and the edge that lets 12 keys share the area's
    // width after 48 pixels of margins.
    const int edge = std::min(touch::keySize + 4, screenfit::keyEdge(12, 48));
    m_keyboard->setStyleSheet(
        QStringLiteral("QPushButton[role=\"key\"] { min-width: %1px; min-height: %1px; }")
            .arg(edge));
    layout->addWidget(m_keyboard, 1);
    QPushButton* close = wideKey(QStringLiteral("Kapat"), QStringLiteral("keyKapat"), this);
    close->setStyleSheet(QStringLiteral("font-size: 18px;"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // Kapat goes on the keyboard's own bottom row, stretched to share that row's room.
    m_keyboard->bottomRow()->addWidget(close, 1);
}

void ScreenKeyboard::showFor(QLineEdit* target)
{
    m_keyboard->setTarget(target);
    // Polishing first applies the style sheets, so the size hint used next accounts for the larger
    // keys.
    ensurePolished();
    resize(sizeHint().expandedTo(minimumSizeHint()));
    // Along the bottom of the screen; the box's window moves up when the keyboard would
    // cover the box.
    if (QWidget* w = target ? target->window() : nullptr) {
        QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        // With no screen at all, the target's window geometry stands in for the area.
        const QRect area = screen ? screenfit::area() : w->geometry();
        // For example, on a 0,0 1024×768 area a 300-pixel-high keyboard gets top = 767 - 300 =
        // 467.
        const int top = area.bottom() - height();
        move(area.left() + (area.width() - width()) / 2, top);
        const int boxBottom = target->mapToGlobal(QPoint(0, target->height())).y();
        // With the box's bottom at y 500 and the keyboard's top at 467, the window moves up by 33
        // + 8 = 41 pixels, but never above the area's top.
        if (boxBottom > top && w != this)
            w->move(w->x(), std::max(area.top(), w->y() - (boxBottom - top) - 8));
    }
    // raise() puts the keyboard above windows that are already showing.
    show();
    raise();
}

QLineEdit* ScreenKeyboard::target() const { return m_keyboard->target(); }

TouchKeypad* ScreenKeyboard::keys() const { return m_keyboard->keys(); }

} // namespace ostrima
