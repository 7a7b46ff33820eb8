/*
 * Keeps top-level windows on the usable screen area. area() gives that rectangle: a fixed
 * override, else the primary screen's available geometry, else 1024×768. fillScreen() and
 * fitWindow() mark a window with two dynamic properties. ShowFilter, installed for the whole
 * application by install(), reads those properties at every Show event to fill the area again,
 * leave the window alone or fit it. addCaptionBar() gives a frameless dialog its own title strip,
 * and TitleFollower keeps the strip's text equal to the window title.
 */
#include "ui/screen_fit.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/style.h"

namespace ostrima::screenfit {

namespace {

// Set only by setArea(); while empty, area() follows the primary screen.
std::optional<QRect> g_area;

// "Fills" makes ShowFilter reset the window to the whole area at each show; "free" makes it leave
// the window where fitWindow() put it. A window with neither property is fitted by fitOnScreen().
constexpr const char* kFills = "ostrimaFillsScreen";
constexpr const char* kFree = "ostrimaFreeWindow";

// Only top-level windows of these five types are handled, so popups, tooltips and child widgets
// pass through untouched.
bool managed(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet ||
           type == Qt::SplashScreen || type == Qt::Tool;
}

// Keeps a caption strip's text equal to its dialog's title.
class TitleFollower : public QObject {
public:
    // The follower is a child of the label, so it is destroyed with the strip; it copies the
    // current title at once and then each WindowTitleChange.
    TitleFollower(QWidget* window, QLabel* label) : QObject(label), m_label(label)
    {
        window->installEventFilter(this);
        m_label->setText(window->windowTitle());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            m_label->setText(static_cast<QWidget*>(watched)->windowTitle());
        // Returning false lets the title change reach the window as usual.
        return false;
    }

private:
    QLabel* m_label;
};

class ShowFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application, so it sees every object's Show; non-widgets are
        // dropped before the cast.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (managed(w) && !w->property(kFree).toBool()) {
                if (w->property(kFills).toBool())
                    w->setGeometry(area());
                else
                    fitOnScreen(w);
            }
        }
        return false;
    }
};

} // namespace

QRect area()
{
    if (g_area)
        return *g_area;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return {0, 0, 1024, 768};
}

void setArea(std::optional<QRect> a) { g_area = a; }

void fillScreen(QWidget* window)
{
    // Setting the flags replaces any earlier ones, and the maximum size is lifted next so the
    // window can take the whole area.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setProperty(kFills, true);
    // Clears a "free" mark from an earlier fitWindow() so ShowFilter fills the window again.
    window->setProperty(kFree, false);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(area());
}

void fitWindow(QWidget* window, QSize wanted)
{
    const QRect a = area();
    window->setProperty(kFills, false);
    window->setProperty(kFree, true);
    window->setWindowFlag(Qt::FramelessWindowHint, false);
    // Room for the window manager's frame around it.
    const QSize size = wanted.boundedTo(a.size() - QSize(40, 60));
    window->resize(size);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(a.center());
    window->move(r.topLeft());
}

void fitOnScreen(QWidget* w)
{
    const QRect a = area();
    QSize size = w->size();
    // A window nobody has sized (or one with an empty size) starts from its size hint.
    if (!w->testAttribute(Qt::WA_Resized) || size.isEmpty())
        size = w->sizeHint();
    // Minimum size first, then maximum, then the area. For example, a hint of 600×900 on a
    // 1024×768 area becomes 600×768.
    size = size.expandedTo(w->minimumSize()).boundedTo(w->maximumSize()).boundedTo(a.size());
    if (size != w->size())
        w->resize(size);
    // Where the window placed itself (a dialog over its parent, an alert in a corner) it
    // stays, as long as it is wholly on the screen; else it moves onto it.
    QRect r(w->pos(), w->size().boundedTo(a.size()));
    // The size is already at most the area's, so moving the right and bottom edges in and then the
    // left and top edges leaves the whole rectangle inside the area.
    if (r.right() > a.right())
        r.moveRight(a.right());
    if (r.bottom() > a.bottom())
        r.moveBottom(a.bottom());
    if (r.left() < a.left())
        r.moveLeft(a.left());
    if (r.top() < a.top())
        r.moveTop(a.top());
    if (r.topLeft() != w->pos())
        w->move(r.topLeft());
}

int keyEdge(int columns, int margins)
{
    // For example, a 1024-pixel area with 12 columns and 48 pixels of margins gives (976 / 12) - 6
    // = 75 before clamping; a zero column count is treated as one.
    const int room = (area().width() - margins) / std::max(1, columns) - 6;
    return std::clamp(room, touch::targetSize, touch::keySize);
}

QWidget* addCaptionBar(QDialog* dialog, bool closable)
{
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    auto* bar = new QWidget(dialog);
    bar->setObjectName(QStringLiteral("captionBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral(
        "QWidget#captionBar { background: %1; border-radius: 6px; }"
        "QLabel#lblCaption { color: white; font-size: 18px; font-weight: bold; padding: 0 8px; }"
        "QPushButton#btnCaptionClose { background: %2; color: white; font-size: 22px;"
        "  font-weight: bold; border: none; border-radius: 6px; min-width: %3px;"
        "  max-width: %3px; min-height: %4px; max-height: %4px; padding: 0; }"
        "QPushButton#btnCaptionClose:pressed { background: #8e1c1c; }")
                           .arg(touch::navigation.name(), touch::danger.name())
                           .arg(kCloseBoxWidth)
                           .arg(kCloseBoxHeight));
    // The strip keeps its height whatever room the dialog has to share out.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 2, 2);
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("lblCaption"));
    // An ignored horizontal policy keeps a long title from widening the dialog.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumHeight(44);
    // The follower is owned by the label, so nothing else has to delete it.
    new TitleFollower(dialog, label);
    row->addWidget(label, 1);
    if (closable) {
        auto* close = new QPushButton(QStringLiteral("✕"), bar);
        close->setObjectName(QStringLiteral("btnCaptionClose"));
        // A finger's size whatever the dialog's own style sheet says of its buttons.
        close->setMinimumSize(kCloseBoxWidth, kCloseBoxHeight);
        close->setFocusPolicy(Qt::NoFocus);
        close->setAutoDefault(false);
        QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
        row->addWidget(close);
    }
    // The strip goes in at index 0, above everything the layout already holds, so the dialog's
    // layout must be set before this call.
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout()))
        box->insertWidget(0, bar);
    // Without a window manager's frame the dialog's edge is its own.
    const QString selector = dialog->objectName().isEmpty()
                                 ? QStringLiteral("QDialog")
                                 : QStringLiteral("QDialog#") + dialog->objectName();
    // Appended, so the dialog's own earlier rules still apply.
    dialog->setStyleSheet(dialog->styleSheet() + selector +
                          QStringLiteral(" { border: 2px solid %1; }").arg(touch::navigation.name()));
    return bar;
}

// The filter is a child of the application and lives as long as it does.
void install(QApplication& app) { app.installEventFilter(new ShowFilter(&app)); }

} // namespace ostrima::screenfit
