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

// The screen a container shows, down to one that is no container.
ViewController* shownScreen(ViewController* vc) {
  while (vc) {
    if (auto* tabs = dynamic_cast<TabBarController*>(vc)) {
      vc = tabs->selectedViewController().get();
    } else if (auto* nav = dynamic_cast<NavigationController*>(vc)) {
      vc = nav->topViewController().get();
    } else {
      return vc;
    }
  }
  return nullptr;
}

bool clips(const View& v) {
  return v.clipsToBounds || v.masksToBounds || dynamic_cast<const ScrollView*>(&v);
}

void walk(View& v, const Rect& clip, int depth, ViewController* screen,
          std::vector<PlacedView>& out) {
  if (v.hidden || v.alpha <= 0) return;
  Rect frame = v.convertRect(v.bounds());
  Rect visible = intersection(frame, clip);
  out.push_back(PlacedView{&v, frame, visible, depth, screen});
  Rect inner = clips(v) ? visible : clip;
  for (const auto& sub : v.subviews()) walk(*sub, inner, depth + 1, screen, out);
}

}  // namespace

std::vector<PlacedView> ScreenFrames::visibleViews(Window& window) {
  window.layoutIfNeeded();
  std::vector<PlacedView> out;
  const Rect screen = window.bounds();
  for (ViewController* vc = window.rootViewController.get(); vc;
       vc = vc->presentedViewController().get()) {
    ViewController* shown = shownScreen(vc);
    if (!shown || !shown->isViewLoaded()) continue;
    View& view = *shown->view();
    // A screen is drawn in its own frame and nowhere else: its content is cut at its edges.
    walk(view, intersection(view.convertRect(view.bounds()), screen), 0, shown, out);
    // Hints and panels a container lays over its screens.
    for (View* over : ScreenLayout::overlays(*vc)) walk(*over, screen, 0, vc, out);
  }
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

std::string ScreenFrames::describe(Window& window) {
  std::string out;
  for (const PlacedView& p : visibleViews(window)) {
    if (p.visible.width() <= 0 || p.visible.height() <= 0) continue;
    char line[160];
    std::snprintf(line, sizeof line, "%*s%s %g,%g %gx%g", 2 * p.depth, "",
                  p.view->kind().c_str(), std::round(p.frame.x()), std::round(p.frame.y()),
                  std::round(p.frame.width()), std::round(p.frame.height()));
    out += line;
    std::string text = textOf(*p.view);
    if (!text.empty()) out += " \"" + text + "\"";
    out += "\n";
  }
  return out;
}

}  // namespace ui
