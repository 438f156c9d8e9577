// Draws what the phone's screen shows for a window into a bitmap at the screen's scale: the
// screens' views in the frames the layout gave them, the bars their containers draw (navigation
// bar with back button, title and items; tab bar), presented screens, an alert over the dimmed
// screen, the progress overlay, and the status bar on top. A container places its child's view
// below the bars it draws, as the phone insets content under its bars. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace ui {

class Canvas;
class TabBarController;
class View;
class ViewController;
class Window;

class ScreenRenderer {
 public:
  static constexpr double kNavigationBarHeight = 44;
  static constexpr double kTabBarHeight = 49;

  // The whole screen as the person sees it.
  static Ref<Image> snapshot(Window& window);
  // The same at `scale` pixels per point (a desktop window's own scale).
  static Ref<Image> snapshot(Window& window, double scale);
  // The application's own picture: what its window draws, without what the device lays over it
  // (the status bar, the home indicator, the island).
  static Ref<Image> snapshotContent(Window& window);
  // Writes the snapshot as PNG; false (and a reason) when the file cannot be written.
  static bool savePNG(Window& window, const std::string& path, std::string* error = nullptr);
  // Any view alone, in its own bounds, at the screen's scale (what an extension shows).
  static Ref<Image> snapshotView(View& view);

  // Draws a screen and what it contains into `frame`; `statusBar` is the height of the status
  // bar lying over the frame's top (0 when none does).
  static void drawController(Canvas& canvas, ViewController& vc, Rect frame, double statusBar);
  // The height the status bar takes on this device.
  static double statusBarHeight(const Window& window);
  // The same for the key window (20 points when there is none).
  static double statusBarHeight();


  // A tab bar controller that draws its own bar: the thickness of its bar (nothing: not such a
  // controller, the standard bar is drawn), whether the bar stands at the left side instead of
  // the bottom, its drawing into the bar's rectangle, and where each tab lies in that rectangle
  // (where a touch finds it).
  struct TabBarLook {
    std::function<std::optional<double>(TabBarController&)> thickness;
    std::function<void(TabBarController&, Canvas&, Rect)> draw;
    std::function<bool(TabBarController&)> atLeft;
    std::function<std::vector<Rect>(TabBarController&, Rect)> tabs;
  };
  static void setTabBarLook(TabBarLook look);
  static const TabBarLook& tabBarLook() { return look(); }

 private:
  static TabBarLook& look();
  // The window's screens, keyboard, alerts, sheets and overlay, under a status bar `status` tall.
  static void drawWindow(Canvas& canvas, Window& window, Rect bounds, double status);
};

}  // namespace ui
