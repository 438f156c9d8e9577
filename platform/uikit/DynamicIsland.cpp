#include "platform/uikit/DynamicIsland.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/Screen.h"

namespace ui {

namespace {

struct State {
  DynamicIsland::Presentations source;
  bool expanded = false;
  Rect shown;
};

State& state() {
  static auto* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] { *made = State(); });
    return made;
  }();
  return *s;
}

// The pill at rest, and the spaces the island keeps around what it shows.
constexpr double kPillWidth = 126, kPillHeight = 37, kPillTop = 11;
constexpr double kEndPadding = 6;  // between a compact side and the island's rounded end
constexpr double kCameraGap = 4;   // between a compact side and the pill's own area
// What is left of the two when a side needs the room: its text still clears the rounded end.
constexpr double kTightEndPadding = 2;
constexpr double kItemsGap = 4;    // kept free before the status bar's time and battery
constexpr double kBubbleGap = 6;   // between the island and the second activity's bubble
constexpr double kExpandedSide = 8, kExpandedPadding = 14, kExpandedRadius = 40;

// The island's top inset: the phones with an island keep 59 points.
bool hasIsland() {
  const Screen& screen = Screen::mainScreen();
  return screen.idiom() == UserInterfaceIdiom::Phone && !screen.isLandscape() &&
         screen.safeAreaInsets().top >= 59;
}

void openApplication(Control&) { Application::sharedApplication().enterForeground(); }

// A black part of the island: a tap opens the application, a hold the expanded presentation.
// Plain controls, so that the buttons an expanded presentation holds are reached inside them.
Ref<Control> islandPart(const Rect& frame, double radius, const std::string& name) {
  auto part = std::make_shared<Control>(frame);
  part->backgroundColor = Color::blackColor();
  part->cornerRadius = radius;
  part->accessibilityLabel = name;
  part->addTarget(kTouchUpInside, openApplication);
  LongPressGestureRecognizer::attach(*part, DynamicIsland::kHoldSeconds,
                                     [](View&) { state().expanded = true; });
  return part;
}

// `content` inside `part`, at `x`, in the middle of its height; a picture takes no touch.
void place(Control& part, const Ref<View>& content, double x) {
  if (!content) return;
  const Size size = content->frame().size;
  content->setFrame(Rect(x, (part.frame().height() - size.height) / 2, size.width, size.height));
  content->userInteractionEnabled = false;
  part.addSubview(content);
}

std::string nameOf(const Ref<View>& a, const Ref<View>& b = nullptr) {
  std::string name;
  for (const Ref<View>& v : {a, b})
    if (v && !v->accessibilityLabel.empty())
      name += (name.empty() ? "" : "  ") + v->accessibilityLabel;
  return name.empty() ? "Live Activity" : name;
}

double widthOf(const Ref<View>& v) { return v ? v->frame().width() : 0; }

// How far a compact side showing `content` points reaches beyond the pill when it may reach
// `limit` points at most, and its padding at the island's end: the paddings give way before the
// island comes closer to the status bar's items (content wider still reaches past the limit, as
// the timer is never cut).
struct CompactSide {
  double reach = 0, endPadding = 0;
};
CompactSide compactSide(double content, double limit) {
  if (content <= 0) return {};
  if (kCameraGap + content + kEndPadding <= limit) return {kCameraGap + content + kEndPadding, kEndPadding};
  const double reach = std::max(limit, content + kTightEndPadding);
  const double spare = reach - content;
  return {reach, std::max(std::min(kTightEndPadding, spare), spare - kCameraGap)};
}

}  // namespace

void DynamicIsland::setPresentations(Presentations source) { state().source = std::move(source); }

Rect DynamicIsland::restingFrame() {
  if (!hasIsland()) return Rect();
  const double width = Screen::mainScreen().bounds().width();
  return Rect((width - kPillWidth) / 2, kPillTop, kPillWidth, kPillHeight);
}

DynamicIsland::StatusItems DynamicIsland::statusItems(double width, double height, bool atEdges) {
  // Each corner beside the notch is a little over a quarter of the width; at the edges the time
  // and the battery's body keep the same 12 points from their sides.
  const double corner = std::round(width * 0.28);
  const double clock =
      statusClockFont().widthOfText(DateFormatter("HH:mm").stringFromDate(Clock::now()));
  const double clockX = atEdges ? 12 : corner / 2 - clock / 2;
  const double battery = atEdges ? width - 22 : width - corner / 2;
  return {Rect(clockX, 0, clock, height), Rect(battery - 12, height / 2 - 5.5, 24.5, 11)};
}

DynamicIsland::StatusItems DynamicIsland::statusItemsBeside(Rect island, double width,
                                                            double height) {
  StatusItems items = statusItems(width, height);
  if (island.isEmpty()) return items;
  const StatusItems edges = statusItems(width, height, true);
  if (island.minX() < items.clock.maxX() + kItemsGap) items.clock = edges.clock;
  if (island.maxX() > items.battery.minX() - kItemsGap) items.battery = edges.battery;
  return items;
}

Rect DynamicIsland::shownFrame() { return state().shown; }
bool DynamicIsland::isExpanded() { return state().expanded && !state().shown.isEmpty(); }

void DynamicIsland::rest() {
  state().expanded = false;
  state().shown = Rect();
}

Ref<View> DynamicIsland::view(Rect bounds) {
  State& st = state();
  st.shown = Rect();
  const Rect pill = restingFrame();
  if (pill.isEmpty() || !st.source) {
    st.expanded = false;
    return nullptr;
  }
  const double status = Screen::mainScreen().safeAreaInsets().top;
  // The compact sides may reach as far as the time and the battery standing at the edges.
  const StatusItems items = statusItems(bounds.width(), status, true);
  // Leading and trailing follow the interface language: its leading side is the right one when
  // it is written right to left.
  const bool rtl = LanguageChoice::isRightToLeft(Localization::language());
  const double leftLimit = std::max(0.0, pill.minX() - (items.clock.maxX() + kItemsGap));
  const double rightLimit = std::max(0.0, items.battery.minX() - kItemsGap - pill.maxX());
  const double leftRoom = std::max(0.0, leftLimit - kTightEndPadding);
  const double rightRoom = std::max(0.0, rightLimit - kTightEndPadding);
  Room room;
  room.compactLeading = rtl ? rightRoom : leftRoom;
  room.compactTrailing = rtl ? leftRoom : rightRoom;
  room.expandedWidth = bounds.width() - 2 * (kExpandedSide + kExpandedPadding);
  std::vector<Presentation> shows;
  {
    // The presentations are pictures made here, in their own coordinates: what they draw is
    // not text on the screen for a check to place.
    CanvasTextLog aside;
    shows = st.source(room);
  }
  if (shows.empty()) {
    st.expanded = false;
    return nullptr;
  }
  const Presentation& first = shows.front();

  if (st.expanded && first.expanded) {
    // Over the whole screen: a touch outside the island closes it.
    auto cover = std::make_shared<Control>(Rect(Point{}, bounds.size));
    cover->accessibilityLabel = "Close the island";
    cover->addTarget(kTouchUpInside, [](Control&) { state().expanded = false; });
    const Size content = first.expanded->frame().size;
    auto island = std::make_shared<Control>(Rect(kExpandedSide, pill.minY(),
                                                 bounds.width() - 2 * kExpandedSide,
                                                 content.height + 2 * kExpandedPadding));
    island->backgroundColor = Color::blackColor();
    island->cornerRadius = kExpandedRadius;
    island->accessibilityLabel = nameOf(first.expanded);
    island->addTarget(kTouchUpInside, openApplication);
    first.expanded->setFrame(
        Rect(kExpandedPadding, kExpandedPadding, content.width, content.height));
    island->addSubview(first.expanded);
    cover->addSubview(island);
    st.shown = island->frame();
    return cover;
  }
  st.expanded = false;

  if (shows.size() == 1) {
    // The compact presentation: its leading side before the pill, its trailing side after it.
    const Ref<View>& onLeft = rtl ? first.compactTrailing : first.compactLeading;
    const Ref<View>& onRight = rtl ? first.compactLeading : first.compactTrailing;
    const double trail = widthOf(onRight);
    const CompactSide leftSide = compactSide(widthOf(onLeft), leftLimit);
    const CompactSide rightSide = compactSide(trail, rightLimit);
    const double left = pill.minX() - leftSide.reach;
    const double right = pill.maxX() + rightSide.reach;
    Ref<Control> island =
        islandPart(Rect(left, pill.minY(), right - left, pill.height()), pill.height() / 2,
                   nameOf(first.compactLeading, first.compactTrailing));
    place(*island, onLeft, leftSide.endPadding);
    place(*island, onRight, island->frame().width() - rightSide.endPadding - trail);
    st.shown = island->frame();
    return island;
  }

  // Several: the first one's minimal joined to the pill at its leading side, the second's in a
  // round bubble beside it.
  auto both = std::make_shared<View>(Rect(Point{}, Size{bounds.width(), pill.maxY()}));
  const double side = pill.height();
  Ref<Control> island = islandPart(
      Rect(rtl ? pill.minX() : pill.minX() - side, pill.minY(), pill.width() + side, side),
      side / 2, nameOf(first.minimal));
  place(*island, first.minimal, (rtl ? pill.width() : 0) + (side - widthOf(first.minimal)) / 2);
  Ref<Control> bubble = islandPart(
      Rect(rtl ? island->frame().minX() - kBubbleGap - side : island->frame().maxX() + kBubbleGap,
           pill.minY(), side, side),
      side / 2, nameOf(shows[1].minimal));
  place(*bubble, shows[1].minimal, (side - widthOf(shows[1].minimal)) / 2);
  both->addSubview(island);
  both->addSubview(bubble);
  const double from = std::min(island->frame().minX(), bubble->frame().minX());
  const double to = std::max(island->frame().maxX(), bubble->frame().maxX());
  st.shown = Rect(from, pill.minY(), to - from, side);
  return both;
}

}  // namespace ui
