// Where the screen renderer puts what it draws, in screen points: the screens' views inside the
// bars their containers draw, the bars' buttons, the tabs, an alert's card and buttons. The
// renderer draws from these rectangles and the touch path finds what lies under a finger from
// the same ones, so a touch lands where the picture shows it. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class AlertAction;
class AlertController;
class BarButtonItem;
class NavigationController;
class TabBarController;
class TextField;
class View;
class ViewController;
class Window;

class ScreenLayout {
 public:
  // One piece of a screen's frame in the order the renderer draws it (later lies over earlier).
  struct Placed {
    enum class Kind { Content, TabBar, NavigationBar } kind;
    ViewController* controller = nullptr;  // the screen (Content) or the container (bars)
    Rect rect;                             // where it is drawn
    double statusBar = 0;                  // Content: the status bar over its top; bars: ditto
  };
  // Walks a screen and the containers it is in as the renderer draws it into `frame`.
  static void place(ViewController& vc, Rect frame, double statusBar,
                    const std::function<void(const Placed&)>& visit);
  // Where the containers show their screens, the same for their layout and for drawing: a tab
  // bar controller its selected screen inside `frame` (less the bar while it shows, at the
  // bottom or at the left side), a navigation controller its top screen (below the status bar
  // lying over the frame's top `statusBar` points, and below its bar while that shows).
  static Rect tabContent(TabBarController& tabs, Rect frame);
  static Rect navigationContent(NavigationController& nav, Rect frame, double statusBar);

  // The views laid over a container's screens in its own view (hints, details), front last;
  // none for a plain screen, whose subviews are its content. Their frames are screen points.
  static std::vector<View*> overlays(ViewController& root);

  // A navigation bar's pieces: the back button, each bar item (spaces left out), the title's
  // room and the title view.
  struct NavigationBar {
    Rect row;  // below the status bar
    std::optional<Rect> back;
    std::vector<std::pair<BarButtonItem*, Rect>> left, right;
    Rect titleRoom;
    std::optional<Rect> titleView;
  };
  static NavigationBar navigationBar(NavigationController& nav, Rect bar, double statusBar);
  // The width a bar item takes (spaces by their width, a negative one none; flexible: none).
  static double barItemWidth(const BarButtonItem& item);
  // The system Search item is the platform's magnifier, this many points square.
  static constexpr double kMagnifierSize = 22;

  // The tabs of a tab bar drawn into `bar`, one rectangle per screen.
  static std::vector<Rect> tabs(TabBarController& tabs, Rect bar);

  // An alert's card (or action sheet) over the screen.
  struct Alert {
    Rect card;
    double headerHeight = 0, titleHeight = 0, messageHeight = 0;
    std::vector<std::pair<TextField*, Rect>> fields;
    std::vector<std::pair<AlertAction*, Rect>> buttons;  // in the order drawn
    bool sideBySide = false;
    AlertAction* cancel = nullptr;  // an action sheet's cancel button, drawn apart
    Rect cancelRect;
  };
  static Alert alert(AlertController& alert, Rect screen);
  // How far a sheet rising from the bottom edge (an action sheet, a system sheet's buttons)
  // stands above it: 8 points, or clear of the home indicator where the phone has one.
  static double sheetBottomMargin();
  // A screen presented as a popover on a tablet: drawn in its own frame over its presenter.
  static bool isTabletPopover(const ViewController& vc);
  // The progress overlay's box centred on the screen, while it shows.
  static std::optional<Rect> progressOverlay(Rect screen);
};

}  // namespace ui
