// The one way a finger reaches the screen by point: the shell's point commands and the desktop
// window's mouse both come here. Points are in screen points (the renderer's picture at scale 1,
// origin at the top left, the status bar included). A point is found where the renderer draws:
// the lock screen or the home screen when the device shows one in front of the application; a
// system sheet (mail, post, options menu, browser: its buttons; the rest of it answers nothing);
// an alert or action sheet over everything (its buttons and fields; the dimmed rest refuses),
// then views laid over the whole screen, the tab bar and the navigation bar (back button, items,
// title view), then the screens' views, down to the deepest visible view that takes touches.
// From there a touch goes up the views to the first that answers it, as on the device:
//  - tap: a key of the keyboard, a view reading touches itself (TouchResponder), a button, switch, segment, text field,
//    colour field, page dots, a wheel's row, any control with actions (a calendar tile), a table
//    row or a collection item;
//  - double tap: a TouchResponder's doubleTapped, else two taps;
//  - hold: the long-press recogniser on the view or above it; without one the lift is a tap;
//  - drag: a TouchResponder that follows it, a slider, a colour field, a row being reordered, a
//    row swiped fully to the left (its first swipe action), a wheel, page dots, else the nearest
//    scroll view (a paged one settles on a page); on a form sheet a drag down that nothing
//    else follows (or that pulls a list at its top) closes the sheet when it goes a quarter of
//    the screen down, unless the screen may not be left that way (a lock screen);
//  - scroll: a TouchResponder that takes it (a date wheel), the nearest scroll view that can move
//    that way, or a wheel;
//  - pinch: a TouchResponder's pinched.
// While work runs under the progress overlay nothing is reached.
// One TouchPath per window; it holds the touch in progress between touchBegan and touchEnded.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

class AlertAction;
class AlertController;
class BarButtonItem;
class NavigationController;
class TabBarController;
class ViewController;
class TextField;
class View;
class Window;

class TouchPath {
 public:
  explicit TouchPath(Window& window);
  ~TouchPath();
  TouchPath(const TouchPath&) = delete;
  TouchPath& operator=(const TouchPath&) = delete;

  // What lies under a screen point.
  struct Hit {
    enum class Layer { None, Blocked, Sheet, Alert, Keyboard, Overlay, TabBar, NavigationBar, Content };
    Layer layer = Layer::None;
    View* view = nullptr;  // the deepest view taking touches there (content, overlay, a bar's view)
    Point local;           // the point in that view's coordinates
    TabBarController* tabs = nullptr;
    int tab = -1;
    NavigationController* back = nullptr;  // the back button of this navigation bar
    BarButtonItem* barItem = nullptr;
    AlertController* alert = nullptr;
    AlertAction* action = nullptr;
    TextField* alertField = nullptr;
    std::string why;  // Blocked: why nothing there can be reached
    ViewController* popover = nullptr;  // the popover a touch outside it closes
    // Sheet: what the touch presses (a button of the sheet, or beside a sheet that closes so);
    // none where the sheet answers nothing.
    std::function<bool()> press;
    // Sheet: what a drag or the wheel there moves (the mail sheet's message); none: nothing.
    std::function<bool(double dy)> scrollSheet;
  };
  Hit hitTest(Point screen);

  // What a touch did: ok, or why nothing happened ("nothing there answers a tap", "it is
  // disabled", "an alert is open: answer it first", ...).
  struct Result {
    bool ok = false;
    std::string why;
    explicit operator bool() const { return ok; }
  };

  Result tap(Point at);
  Result doubleTap(Point at);
  // A long press held `seconds` (the recogniser's minimum when absent).
  Result hold(Point at, std::optional<double> seconds = std::nullopt);
  // A finger put down at `from`, moved in steps to `to` and lifted there.
  Result drag(Point from, Point to);
  // The same, live (the window's mouse): a finger that barely moved before lifting is a tap, or
  // a hold when it stayed down `heldSeconds` long enough for a long press there.
  Result touchBegan(Point at);
  Result touchMoved(Point at);
  Result touchEnded(Point at, double heldSeconds = 0);
  bool touchInProgress() const;
  // A scroll wheel or two-finger scroll over a point: `dy` points of content move up (positive
  // shows what lies further down).
  Result scroll(Point at, double dy);
  // A tap on a view tree no window's screen shows (an extension's widget in its host's window):
  // `local` is in `root`'s coordinates; the deepest view there that takes touches, or the first
  // above it that answers, takes it as on a screen.
  static Result tapIn(View& root, Point local);
  Result pinch(Point centre, double scale);

  // Where a view is on the screen: the part of it on show, cut by the lists and clipping views
  // around it; absent when none of it is on show (scrolled away, hidden).
  std::optional<Rect> frameOf(const View& view);
  // Where a bar item, a tab or an alert's button is drawn; absent when it is not on show.
  std::optional<Rect> frameOf(const BarButtonItem& item);
  std::optional<Rect> frameOfTab(const TabBarController& tabs, int index);
  std::optional<Rect> frameOfBackButton(const NavigationController& nav);
  std::optional<Rect> frameOf(const AlertAction& action);
  std::optional<Rect> frameOfAlertField(const TextField& field);

  // How far a finger moves before its touch is a drag rather than a tap.
  static constexpr double kDragSlop = 10;

 private:
  struct Touch;
  Window& window_;
  std::unique_ptr<Touch> touch_;
};

}  // namespace ui
