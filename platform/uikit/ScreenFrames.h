// The views a window shows, each with where it lies on the screen and the part of it left in
// sight (cut by the screen, by clipping or scrolling ancestors, and by the bars over the screens),
// in drawing order: what a layout check or a screenshot tour reads to find a view past the
// screen's edge or under a bar. Reads the laid-out frames (it lays the window out first).
// Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;
class ViewController;
class Window;

struct PlacedView {
  View* view = nullptr;
  Rect frame;    // the whole view on the screen
  Rect visible;  // the part in sight (empty size when none is)
  int depth = 0;  // 0 for a screen's own view, 1 for its subviews, ...
  ViewController* screen = nullptr;  // the screen whose view holds it
  Rect screenFrame;  // where that screen is drawn (the whole surface for overlays, lone views)
  // The part of the surface the view's clipping ancestors that do not scroll leave it (none
  // clip: unset), and the part its scrolling ancestors show (none: unset): what is cut by a
  // scrolling view is scrolled out of sight, what is cut otherwise is cut for good.
  std::optional<Rect> fixedCut, scrollPort;
};

class ScreenFrames {
 public:
  // Every view not hidden (itself or through an ancestor) and not fully transparent, screen by
  // screen: the root's screen on show, then what is presented over it.
  static std::vector<PlacedView> visibleViews(Window& window);
  // The same for a view drawn alone (an extension's surface) with its top left corner at the
  // origin.
  static std::vector<PlacedView> viewsOf(View& root);
  // Where the tab bar of the root's tab bar controller stands, when it shows.
  static std::optional<Rect> tabBarFrame(Window& window);
  // The text a view shows (a label's text, a button's title, a field's text), else empty.
  static std::string textOf(const View& view);
  // One line per placed view in sight ("Label 16,72 200x20 "text""), for the shell.
  static std::string describe(Window& window);
};

// The overlap of two rectangles (an empty size at a's origin when they do not meet).
Rect intersection(const Rect& a, const Rect& b);

}  // namespace ui
