// The island of the phones that have one (393 x 852 and 430 x 932 points): a black pill at the top
// of the screen in portrait, drawn over every picture. While the application is away (the home
// screen on show) the system shows the application's Live Activities in it: one activity's
// compact presentation on both sides of the pill; with several, the minimal presentations (the
// first joined to the pill, the next in a bubble beside it). Holding the island opens the first
// activity's expanded presentation over the top of the screen, which a touch outside it, or the
// application's return, closes. A tap on the island outside an expanded presentation's buttons
// opens the application. What each presentation shows is drawn by whoever carries the Live
// Activities' views (setPresentations), for the room the island gives. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class View;

class DynamicIsland {
 public:
  // The most room each compact side may take (between the pill and the status bar's items) and
  // the width of the expanded island's content.
  struct Room {
    double compactLeading = 0, compactTrailing = 0, expandedWidth = 0;
  };
  // One Live Activity's presentations as views, each as large as what it shows (the compact
  // ones within their room, the expanded one `expandedWidth` wide), their buttons live. A view
  // may be missing; that presentation then shows nothing.
  struct Presentation {
    Ref<View> compactLeading, compactTrailing, minimal, expanded;
  };
  using Presentations = std::function<std::vector<Presentation>(const Room& room)>;
  static void setPresentations(Presentations source);

  // The pill at rest; empty on a device without an island or in landscape.
  static Rect restingFrame();
  // The island as it stands over the home screen of `bounds` now: made afresh on each call, null
  // when the phone has no island or no Live Activity is running. With the expanded presentation
  // it covers the screen, so a touch outside the island closes it.
  static Ref<View> view(Rect bounds);
  // Where the island reaches as last made (empty when it showed nothing beyond the pill).
  static Rect shownFrame();
  static bool isExpanded();
  // The application came back or the home screen went: the island rests.
  static void rest();

  static constexpr double kHoldSeconds = 0.5;  // the press that opens the expanded presentation

  // Where a notched phone's status bar, `height` tall over a screen `width` wide, draws its time
  // (in statusClockFont) and its battery, which the island keeps clear of: each in the middle of
  // its corner beside the notch, or with `atEdges` the time at the far left and the battery at
  // the far right, where each stands while the island reaches into its corner.
  struct StatusItems {
    Rect clock, battery;
  };
  static StatusItems statusItems(double width, double height, bool atEdges = false);
  // The same beside the island as it is shown (`island`, empty when it rests): each item moves
  // to its edge when the island comes within 4 points of it in its corner.
  static StatusItems statusItemsBeside(Rect island, double width, double height);
  static Font statusClockFont() { return Font::boldSystemFontOfSize(15); }
};

}  // namespace ui
