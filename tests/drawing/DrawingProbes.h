// Probes for screenshots of the application: colours of pixels, views found in the screen's
// tree and their rectangles on screen, and the fixture that launches the application with its
// screens wired and runs shell commands in process. Test thread only.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "app/wiring/ScreenWiring.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"
#include "tests/app/AppTestSupport.h"

namespace drawingprobes {

// Straight RGBA of a colour, for comparing with a probed pixel.
inline ui::RGBA8 rgba(const ui::Color& c) {
  double r = 0, g = 0, b = 0, a = 1;
  c.getRed(&r, &g, &b, &a);
  auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return ui::RGBA8{byte(r), byte(g), byte(b), byte(a)};
}

inline bool near(ui::RGBA8 p, ui::RGBA8 q, int tolerance = 6) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

inline std::string str(ui::RGBA8 p) {
  std::ostringstream o;
  o << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
  return o.str();
}

inline double luminance(ui::RGBA8 p) { return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0; }

// Pixels of `image` in the point rectangle that are close to `colour`.
inline int countNear(const ui::Image& image, const ui::Rect& r, ui::RGBA8 colour) {
  int n = 0;
  double s = image.scale();
  for (int y = int(r.minY() * s); y < int(r.maxY() * s); ++y)
    for (int x = int(r.minX() * s); x < int(r.maxX() * s); ++x)
      if (near(image.pixelAt(x, y), colour, 10)) ++n;
  return n;
}

// The commonest opaque colour of an image (its ink).
inline ui::RGBA8 inkOf(const ui::Image& image) {
  std::map<uint32_t, int> counts;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      ui::RGBA8 p = image.pixelAt(x, y);
      if (p.a == 255) ++counts[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
    }
  uint32_t best = 0;
  int most = -1;
  for (auto [c, n] : counts)
    if (n > most) best = c, most = n;
  return ui::RGBA8{uint8_t(best >> 16), uint8_t(best >> 8), uint8_t(best), 255};
}

// The first view (depth first) that the predicate accepts.
inline ui::View* findView(ui::View& root, const std::function<bool(ui::View&)>& accept) {
  if (!root.isHiddenInHierarchy() && accept(root)) return &root;
  for (const auto& v : root.subviews())
    if (auto* found = findView(*v, accept)) return found;
  return nullptr;
}

// A view's rectangle in the coordinates of `top` (following frames and scroll offsets).
inline ui::Rect rectIn(const ui::View& v, const ui::View& top) {
  ui::Point p = v.frame().origin;
  for (const ui::View* s = v.superview(); s; s = s->superview()) {
    if (auto* scroll = dynamic_cast<const ui::ScrollView*>(s)) {
      p.x -= scroll->contentOffset.x;
      p.y -= scroll->contentOffset.y;
    }
    if (s == &top) break;
    p.x += s->frame().x();
    p.y += s->frame().y();
  }
  return ui::Rect(p, v.frame().size);
}

// Status bar and navigation bar over the content of a tab.
inline constexpr double kContentTop = 20 + ui::ScreenRenderer::kNavigationBarHeight;

}  // namespace drawingprobes

// The application launched in process with its screens wired; shell commands run as a person
// types them.
class ScreenDrawingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The screens as the application connects them (the history's chart and calendar modes).
    ScreenWiring::install();
  }
  void launchWithTheme(const std::string& theme) {
    Ref<User> user = UserService::sharedInstance().user();
    user->theme = theme;
    UserService::sharedInstance().updateUser(user);
    launch();
  }
  std::string run(const std::string& command) {
    ui::Shell shell(*delegate->window);
    std::ostringstream out;
    shell.execute(command, out);
    ui::Application::sharedApplication().runUntilIdle();
    return out.str();
  }
  Ref<ui::Image> shot() { return ui::ScreenRenderer::snapshot(*delegate->window); }
  // The view of the screen on show in the selected tab.
  ui::View& content() { return *delegate->window->topViewController()->view(); }
  ui::Size screen() { return ui::Screen::mainScreen().bounds().size; }
};

