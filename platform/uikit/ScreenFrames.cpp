#include "platform/uikit/ScreenFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Window.h"

namespace ui {

Rect intersection(const Rect& a, const Rect& b) {
  double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return Rect(a.minX(), a.minY(), 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

bool clips(const View& v) {
  return v.clipsToBounds || v.masksToBounds || dynamic_cast<const ScrollView*>(&v);
}

bool scrolls(const View& v) { return dynamic_cast<const ScrollView*>(&v) != nullptr; }

// Whether a scrolling view's content can move sideways: wider than the view, or moved already.
bool scrollsSideways(const View& v) {
  const auto& s = static_cast<const ScrollView&>(v);
  return s.contentSize.width > s.bounds().width() + 0.5 || s.contentOffset.x != 0;
}

constexpr double kFar = 1e7;

std::optional<Rect> cutBy(const std::optional<Rect>& cut, const Rect& r) {
  return cut ? intersection(*cut, r) : r;
}

struct Walk {
  Rect clip;
  int depth = 0;
  std::optional<Rect> fixedCut, scrollPort;
  Point shift;  // from where the views' frames put the screen to where it is drawn
};

void walk(View& v, const Walk& at, const PlacedView& base, std::vector<PlacedView>& out) {
  if (v.hidden || v.alpha <= 0) return;
  PlacedView placed = base;
  placed.view = &v;
  placed.frame = v.convertRect(v.bounds()).offsetBy(at.shift.x, at.shift.y);
  placed.visible = intersection(placed.frame, at.clip);
  placed.depth = at.depth;
  placed.fixedCut = at.fixedCut;
  placed.scrollPort = at.scrollPort;
  out.push_back(placed);
  Walk inner = at;
  inner.depth = at.depth + 1;
  if (clips(v)) {
    inner.clip = placed.visible;
    if (scrolls(v) && scrollsSideways(v)) {
      inner.scrollPort = cutBy(at.scrollPort, placed.frame);
    } else if (scrolls(v)) {
      // A list that scrolls only up and down hides what it scrolls above and below it, but
      // what sticks out at its sides is cut for good.
      const Rect& f = placed.frame;
      inner.scrollPort = cutBy(at.scrollPort, Rect(-kFar, f.minY(), 2 * kFar, f.height()));
      inner.fixedCut = cutBy(at.fixedCut, Rect(f.minX(), -kFar, f.width(), 2 * kFar));
    } else {
      inner.fixedCut = cutBy(at.fixedCut, placed.frame);
    }
  }
  for (const auto& sub : v.subviews()) walk(*sub, inner, placed, out);
}

// A screen's view drawn with its top left corner at `origin`, cut to `clip`.
void walkScreen(View& v, Point origin, const Rect& clip, ViewController* screen,
                std::vector<PlacedView>& out) {
  PlacedView base;
  base.screen = screen;
  base.screenFrame = clip;
  const Point framed = v.convertRect(v.bounds()).origin;
  walk(v, Walk{clip, 0, std::nullopt, std::nullopt, Point{origin.x - framed.x, origin.y - framed.y}},
       base, out);
}

}  // namespace

std::vector<PlacedView> ScreenFrames::visibleViews(Window& window) {
  window.layoutIfNeeded();
  std::vector<PlacedView> out;
  const Rect screen = window.bounds();
  const double status = ScreenRenderer::statusBarHeight(window);
  for (ViewController* vc = window.rootViewController.get(); vc;
       vc = vc->presentedViewController().get()) {
    if (!vc->isViewLoaded()) continue;
    if (ScreenLayout::isTabletPopover(*vc)) {
      // A popover's panel stands where its window put it.
      View& view = *vc->view();
      const Rect frame = view.convertRect(view.bounds());
      walkScreen(view, frame.origin, intersection(frame, screen), vc, out);
      continue;
    }
    // Each screen where the renderer draws it (below the status bar and the bars its containers
    // draw), cut at the edges of that area.
    ScreenLayout::place(*vc, screen, status, [&](const ScreenLayout::Placed& pl) {
      if (pl.kind != ScreenLayout::Placed::Kind::Content) return;
      const Rect content(pl.rect.minX(), pl.rect.minY() + pl.statusBar, pl.rect.width(),
                         pl.rect.height() - pl.statusBar);
      walkScreen(*pl.controller->view(), content.origin, intersection(content, screen),
                 pl.controller, out);
    });
    // Hints and panels a container lays over its screens.
    for (View* over : ScreenLayout::overlays(*vc)) {
      const Rect frame = over->convertRect(over->bounds());
      walkScreen(*over, frame.origin, screen, vc, out);
    }
  }
  return out;
}

std::vector<PlacedView> ScreenFrames::viewsOf(View& root) {
  root.layoutIfNeeded();
  std::vector<PlacedView> out;
  // Drawn alone, the view stands at the origin wherever its frame puts it.
  walkScreen(root, Point{}, root.bounds(), nullptr, out);
  return out;
}

std::optional<Rect> ScreenFrames::tabBarFrame(Window& window) {
  auto* tabs = dynamic_cast<TabBarController*>(window.rootViewController.get());
  if (!tabs || !tabs->isViewLoaded() || !tabs->isTabBarVisible()) return std::nullopt;
  Rect all = tabs->view()->convertRect(tabs->view()->bounds());
  Rect content = ScreenLayout::tabContent(*tabs, all);
  if (content == all) return std::nullopt;
  if (content.minX() > all.minX()) return Rect(all.minX(), all.minY(), content.minX(), all.height());
  return Rect(all.minX(), content.maxY(), all.width(), all.maxY() - content.maxY());
}

std::string ScreenFrames::textOf(const View& view) {
  if (auto* label = dynamic_cast<const Label*>(&view)) return label->text;
  if (auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
  if (auto* field = dynamic_cast<const TextField*>(&view)) return field->text;
  return "";
}

namespace {

// How a label shows its text when that is not the whole text at its font's size: the lines as
// drawn and the size drawn at.
std::string shownOf(const View& view) {
  auto* label = dynamic_cast<const Label*>(&view);
  if (!label || label->text.empty()) return "";
  const FittedText shown = label->fitted();
  if (!shown.cut && shown.font.pointSize() == label->font.pointSize()) return "";
  std::string lines;
  for (const std::string& line : shown.lines) lines += (lines.empty() ? "" : " / ") + line;
  char size[48];
  std::snprintf(size, sizeof size, "\" at %g pt", std::round(shown.font.pointSize() * 10) / 10);
  return " shown \"" + lines + size;
}

}  // namespace

std::string ScreenFrames::describe(Window& window) {
  std::string out;
  for (const PlacedView& p : visibleViews(window)) {
    if (p.visible.width() <= 0 || p.visible.height() <= 0) continue;
    char line[160];
    // Adding 0 turns a rounded -0 (a frame a millionth of a point left of 0) into 0.
    std::snprintf(line, sizeof line, "%*s%s %g,%g %gx%g", 2 * p.depth, "",
                  p.view->kind().c_str(), std::round(p.frame.x()) + 0.0,
                  std::round(p.frame.y()) + 0.0, std::round(p.frame.width()),
                  std::round(p.frame.height()));
    out += line;
    std::string text = textOf(*p.view);
    if (!text.empty()) out += " \"" + text + "\"";
    out += shownOf(*p.view) + "\n";
  }
  return out;
}

}  // namespace ui
