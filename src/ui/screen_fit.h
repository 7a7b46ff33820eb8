#pragma once

#include <optional>

#include <QRect>

class QApplication;
class QDialog;
class QWidget;

namespace ostrima {

// Every window of a terminal lies on its screen, whatever the screen's size and whether or not
// a window manager runs (a kiosk terminal has none, so nothing would move, size or decorate a
// window for it): the main screen and the order screen fill the screen, every other window is
// sized to fit and centred. Windows draw their own caption strip, since without a window
// manager there is no title bar and no close box.
namespace screenfit {

// The area windows use: the available geometry of the primary screen, or what was fixed.
QRect area();
// Fixes the area (a test lays the screens out for 1024×768 and 1920×1080 on one display);
// nullopt goes back to the screen's.
void setArea(std::optional<QRect> area);

// The window fills the area from now on (frameless; again at every show).
void fillScreen(QWidget* window);
// A window of its own size that opens with the window manager's frame where there is one:
// at most the area's size, centred on it (`--window`).
void fitWindow(QWidget* window, QSize wanted);
// Sizes the window to fit the area (its preferred size, at most the area) and moves it wholly
// onto the area where it lies partly off it. Done at every show by install().
void fitOnScreen(QWidget* window);

// The edge of a keyboard key when `columns` keys and `margins` pixels share the area's width:
// the touch style's key, smaller on a narrow screen (never below a finger's target).
int keyEdge(int columns, int margins);

// The caption strip's close box ("btnCaptionClose"): at least this wide and high.
inline constexpr int kCloseBoxWidth = 56;
inline constexpr int kCloseBoxHeight = 44;

// Makes a dialog frameless and puts a caption strip at the top of its layout: the window
// title (kept current) and, when the dialog can be closed, a finger-sized close box that
// rejects it. The dialog's layout must be a box layout.
QWidget* addCaptionBar(QDialog* dialog, bool closable);

// Fits every window onto the screen when it is shown (an application-wide event filter).
void install(QApplication& app);

} // namespace screenfit

} // namespace ostrima
