#include "platform/uikit/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/WrappedText.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DynamicIsland.h"
#include "platform/uikit/HomeScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/SystemSheet.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

Color systemTint() { return Color::colorWithRed(0, 122 / 255.0, 1); }
Color hairline() { return Color::colorWithWhite(0, 0.3); }

// A template image is drawn in one colour through its shape; other images as they are.
void drawImage(Canvas& c, const Image& image, const Rect& r, const std::optional<Color>& tint) {
  if (!tint || image.renderingMode() != ImageRenderingMode::AlwaysTemplate) {
    c.drawImage(image, r);
    return;
  }
  c.save();
  c.clipToMask(r, image);
  c.setFillColor(*tint);
  c.fillRect(r);
  c.restore();
}

// Draws a view (and its subviews) with its top left corner at `at`, inside `clip`.
void drawView(Canvas& c, View& v, Point at, const Rect& clip) {
  // Bar items and title views live outside the window's tree: they are laid out here.
  v.layoutIfNeeded();
  c.save();
  c.clipToRect(clip);
  c.translate(at.x, at.y);
  v.render(c);
  c.restore();
}

// One bar button item in the rectangle the layout gave it.
void drawBarItem(Canvas& c, const BarButtonItem& item, const Rect& r, const Rect& row,
                 const Color& barTint) {
  Color tint = item.tintColor.value_or(barTint);
  if (!item.enabled) tint = tint.colorWithAlphaComponent(0.35);
  if (item.customView) {
    drawView(c, *item.customView, r.origin, row);
    return;
  }
  if (item.image) {
    Size s = item.image->size();
    drawImage(c, *item.image, Rect(r.minX(), row.midY() - s.height / 2, s.width, s.height), tint);
    return;
  }
  if (item.systemItem == BarButtonSystemItem::Search) {
    // The magnifier: a ring with its handle down to the right.
    const double size = ScreenLayout::kMagnifierSize, radius = size * 0.3;
    const Point centre{r.midX() - size * 0.1, row.midY() - size * 0.1};
    c.setStrokeColor(tint);
    c.setLineWidth(2);
    c.beginPath();
    c.addArc(centre.x, centre.y, radius, 0, 2 * M_PI, true);
    c.strokePath();
    c.setLineWidth(2.5);
    c.beginPath();
    c.moveTo(centre.x + radius * 0.72, centre.y + radius * 0.72);
    c.lineTo(centre.x + size * 0.42, centre.y + size * 0.42);
    c.strokePath();
    return;
  }
  std::string text = item.systemItem == BarButtonSystemItem::Add ? "+" : item.displayTitle();
  Font font = item.systemItem == BarButtonSystemItem::Add ? Font::systemFontOfSize(28)
              : item.style == BarButtonItemStyle::Done ? Font::boldSystemFontOfSize(17)
                                                       : Font::systemFontOfSize(17);
  c.drawText(text, Rect(r.minX(), row.minY(), r.width(), row.height()), font, tint,
             TextAlignment::Center);
}

// The alert card (or action sheet) over a dimmed screen.
void drawAlert(Canvas& c, AlertController& alert, const Rect& screen) {
  c.setFillColor(Color::colorWithWhite(0, 0.4));
  c.fillRect(screen);
  bool sheet = alert.preferredStyle() == AlertControllerStyle::ActionSheet;
  const ScreenLayout::Alert layout = ScreenLayout::alert(alert, screen);
  const Rect& card = layout.card;
  double width = card.width(), inner = width - 32;
  double headerH = layout.headerHeight, titleH = layout.titleHeight, messageH = layout.messageHeight;
  const bool fields = !layout.fields.empty();
  Font titleFont = Font::boldSystemFontOfSize(sheet ? 13 : 17);
  Font messageFont = Font::systemFontOfSize(13);
  Color face = Color::colorWithWhite(0.97, 0.98);
  c.beginPath();
  c.addRoundedRect(card, 13);
  c.setFillColor(face);
  c.fillPath();
  double y = card.minY();
  if (headerH > 0) {
    y += 20;
    if (titleH > 0) {
      drawWrappedText(c, *alert.alertTitle, Rect(card.minX() + 16, y, inner, titleH), titleFont,
                      sheet ? Color::colorWithWhite(0.45) : Color::blackColor(),
                      TextAlignment::Center);
      y += titleH + 4;
    }
    if (messageH > 0) {
      drawWrappedText(c, *alert.message, Rect(card.minX() + 16, y, inner, messageH), messageFont,
                      sheet ? Color::colorWithWhite(0.45) : Color::blackColor(),
                      TextAlignment::Center);
    }
  }
  for (const auto& [field, fr] : layout.fields) {
    c.setFillColor(Color::whiteColor());
    c.fillRect(fr);
    c.setStrokeColor(Color::colorWithWhite(0.75));
    c.setLineWidth(0.5);
    c.strokeRect(fr);
    Rect tr = fr.insetBy(5, 0);
    if (field->text.empty()) {
      c.drawText(field->placeholder, tr, Font::systemFontOfSize(13), Color::colorWithWhite(0.7));
    } else {
      std::string shown =
          field->secureTextEntry ? std::string(Font::codePoints(field->text), '*') : field->text;
      c.drawText(shown, tr, Font::systemFontOfSize(13), Color::blackColor());
    }
  }
  auto button = [&](const AlertAction& a, const Rect& r, bool separatorAbove) {
    if (separatorAbove) {
      c.setFillColor(hairline());
      c.fillRect(Rect(r.minX(), r.minY(), r.width(), 0.5));
    }
    bool preferred = alert.preferredAction ? alert.preferredAction.get() == &a
                                           : a.style == AlertActionStyle::Cancel;
    Color color = a.style == AlertActionStyle::Destructive ? Color::colorWithRed(1, 0.23, 0.19)
                                                           : systemTint();
    if (!a.enabled) color = Color::colorWithWhite(0.6);
    Font f = preferred ? Font::boldSystemFontOfSize(sheet ? 20 : 17)
                       : Font::systemFontOfSize(sheet ? 20 : 17);
    c.drawText(a.title, r.insetBy(8, 0), f, color, TextAlignment::Center);
  };
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const auto& [action, r] = layout.buttons[i];
    button(*action, r, layout.sideBySide || headerH > 0 || i > 0 || fields);
  }
  if (layout.sideBySide) {
    c.setFillColor(hairline());
    c.fillRect(Rect(card.minX() + width / 2 - 0.25, layout.buttons[0].second.minY(), 0.5,
                    layout.buttons[0].second.height()));
  }
  if (layout.cancel) {
    const Rect& cr = layout.cancelRect;
    c.beginPath();
    c.addRoundedRect(cr, 13);
    c.setFillColor(Color::whiteColor());
    c.fillPath();
    button(*layout.cancel, cr, false);
  }
}

// The heads-up display of the progress overlay, centred on the screen.
void drawOverlay(Canvas& c, const Rect& screen) {
  auto kind = ProgressOverlay::kind();
  if (!ProgressOverlay::isVisible() || !kind) return;
  std::string status = ProgressOverlay::status();
  Font font = Font::systemFontOfSize(15);
  const Rect box = *ScreenLayout::progressOverlay(screen);
  const double w = box.width(), h = box.height();
  c.beginPath();
  c.addRoundedRect(box, 14);
  c.setFillColor(Color::colorWithWhite(0.95, 0.95));
  c.fillPath();
  Point mid{box.midX(), box.minY() + 50};
  Color ink = Color::colorWithWhite(0.2);
  c.setStrokeColor(ink);
  c.setLineWidth(3);
  c.beginPath();
  switch (*kind) {
    case ProgressOverlay::Kind::Spinner:
      c.addArc(mid.x, mid.y, 16, 0, M_PI * 1.5, true);
      break;
    case ProgressOverlay::Kind::Progress:
      c.setStrokeColor(Color::colorWithWhite(0.2, 0.2));
      c.addArc(mid.x, mid.y, 16, 0, 2 * M_PI, true);
      c.strokePath();
      c.setStrokeColor(ink);
      c.beginPath();
      c.addArc(mid.x, mid.y, 16, -M_PI / 2,
               -M_PI / 2 + 2 * M_PI * std::clamp(ProgressOverlay::progress(), 0.0, 1.0), true);
      break;
    case ProgressOverlay::Kind::Success:
      c.moveTo(mid.x - 14, mid.y);
      c.lineTo(mid.x - 4, mid.y + 10);
      c.lineTo(mid.x + 15, mid.y - 12);
      break;
    case ProgressOverlay::Kind::Error:
      c.moveTo(mid.x - 12, mid.y - 12);
      c.lineTo(mid.x + 12, mid.y + 12);
      c.moveTo(mid.x + 12, mid.y - 12);
      c.lineTo(mid.x - 12, mid.y + 12);
      break;
    case ProgressOverlay::Kind::Info:
      c.addArc(mid.x, mid.y, 16, 0, 2 * M_PI, true);
      c.moveTo(mid.x, mid.y - 3);
      c.lineTo(mid.x, mid.y + 9);
      c.moveTo(mid.x, mid.y - 9);
      c.lineTo(mid.x, mid.y - 7);
      break;
  }
  c.strokePath();
  if (!status.empty()) {
    drawWrappedText(c, status, Rect(box.minX() + 16, box.minY() + 82, w - 32, h - 96), font, ink,
                    TextAlignment::Center);
  }
}

// The ink that reads over a part of the picture: white over a dark part, black over a light one.
Color inkOver(Canvas& under, const Rect& r) {
  double sum = 0;
  int n = 0;
  for (double x = r.minX() + 2; x < r.maxX(); x += 7) {
    for (double y = r.minY() + 1; y < r.maxY(); y += 3) {
      RGBA8 p = under.pixelAtPoint(x, y);
      double a = p.a / 255.0;
      // Unpainted pixels read as the white the screen would show.
      sum += (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0 * a + (1 - a);
      ++n;
    }
  }
  return n > 0 && sum / n < 0.5 ? Color::whiteColor() : Color::blackColor();
}

void drawBattery(Canvas& c, const Color& ink, Point centre) {
  Rect battery(centre.x - 12, centre.y - 5.5, 22, 11);
  c.beginPath();
  c.addRoundedRect(battery, 3);
  c.setStrokeColor(ink.colorWithAlphaComponent(0.5));
  c.setLineWidth(1);
  c.strokePath();
  c.setFillColor(ink);
  c.beginPath();
  c.addRoundedRect(battery.insetBy(2, 2), 1.5);
  c.fillPath();
  c.fillRect(Rect(battery.maxX() + 1, battery.midY() - 2, 1.5, 4));
}

// The status bar, dark or light ink by what lies beneath, as the screens choose their status-bar
// style to suit their bars. A notched phone shows the time and the battery in the corners beside
// the notch, over the whole top inset; a tablet the time and date at the left; the other phones
// the time in the middle.
void drawStatusBar(Canvas& c, double width, double height) {
  const Color ink = inkOver(c, Rect(0, 0, width, height));
  const Date now = Clock::now();
  const std::string time = DateFormatter("HH:mm").stringFromDate(now);
  if (Screen::mainScreen().isNotched()) {
    // The expanded island lies over the whole bar; a compact one may reach into the corners,
    // whose time and battery then move to the edges.
    if (DynamicIsland::isExpanded()) return;
    const DynamicIsland::StatusItems items =
        DynamicIsland::statusItemsBeside(DynamicIsland::shownFrame(), width, height);
    c.drawText(time, items.clock.insetBy(-8, 0), DynamicIsland::statusClockFont(), ink,
               TextAlignment::Center);
    drawBattery(c, ink, Point{items.battery.minX() + 12, items.battery.midY()});
    return;
  }
  Rect band(0, 0, width, height);
  if (Screen::mainScreen().idiom() == UserInterfaceIdiom::Pad) {
    c.drawText(time + "  " + DateFormatter("EEE d MMM").stringFromDate(now),
               Rect(12, 0, width / 3, height), Font::boldSystemFontOfSize(12), ink);
  } else {
    c.drawText(time, band, Font::boldSystemFontOfSize(12), ink, TextAlignment::Center);
  }
  drawBattery(c, ink, Point{width - 22, band.midY()});
}

// The pill of a phone with an island, over everything the screen shows.
void drawIsland(Canvas& c) {
  const Rect pill = DynamicIsland::restingFrame();
  if (pill.isEmpty()) return;
  c.beginPath();
  c.addRoundedRect(pill, pill.height() / 2);
  c.setFillColor(Color::blackColor());
  c.fillPath();
}

// The home indicator of a phone without a home button: a short bar above the bottom edge that
// reads over whatever the screen shows there.
void drawHomeIndicator(Canvas& c, const Rect& screen) {
  const double inset = Screen::mainScreen().safeAreaInsets().bottom;
  if (inset <= 0) return;
  const double w = std::round(screen.width() * 0.36);
  Rect bar(screen.midX() - w / 2, screen.maxY() - 8 - 5, w, 5);
  c.beginPath();
  c.addRoundedRect(bar, 2.5);
  c.setFillColor(inkOver(c, bar.insetBy(-4, -4)));
  c.fillPath();
}

// The status bar and the home indicator over a finished picture, each in the ink that reads over
// what lies under it (the two never overlap).
Ref<Image> finishDeviceEdges(Canvas& c, const Rect& screen, double statusBar) {
  drawStatusBar(c, screen.width(), statusBar);
  drawHomeIndicator(c, screen);
  drawIsland(c);
  return c.takeImage();
}

// ---- Standard bars --------------------------------------------------------------------------

// A bar's background (its artwork, else its colour, else the standard light bar) and its edge
// towards the content (its shadow artwork, else a hairline): above a bottom bar, below a top one.
void drawBarBackground(Canvas& c, const Rect& bar, const Ref<Image>& image,
                       const std::optional<Color>& colour, const Ref<Image>& shadow, bool bottom) {
  if (image) {
    c.drawImage(*image, bar);
  } else {
    c.setFillColor(colour.value_or(Color::colorWithWhite(0.97)));
    c.fillRect(bar);
  }
  if (shadow) {
    double h = shadow->size().height;
    c.drawImage(*shadow, Rect(bar.minX(), bottom ? bar.minY() - h : bar.maxY(), bar.width(), h));
  } else {
    c.setFillColor(hairline());
    c.fillRect(Rect(bar.minX(), bottom ? bar.minY() : bar.maxY() - 0.5, bar.width(), 0.5));
  }
}

void drawStandardTabBar(TabBarController& tabs, Canvas& c, Rect bar) {
  const TabBarStyle& tabBar = tabs.tabBar;
  drawBarBackground(c, bar, tabBar.backgroundImage, tabBar.barTintColor, tabBar.shadowImage, true);
  const auto& items = tabs.viewControllers();
  if (items.empty()) return;
  const std::vector<Rect> cells = ScreenLayout::tabs(tabs, bar);
  Color selectedTint = tabBar.tintColor.value_or(systemTint());
  Color normalTint = tabBar.unselectedItemTintColor.value_or(Color::colorWithWhite(0.57));
  for (size_t i = 0; i < items.size(); ++i) {
    TabBarItem& item = items[i]->tabBarItem();
    bool selected = int(i) == tabs.selectedIndex();
    Color tint = selected ? selectedTint : normalTint;
    const Rect& cell = cells[i];
    Ref<Image> image = selected && item.selectedImage ? item.selectedImage : item.image;
    double titleH = item.title.empty() ? 0 : 12;
    if (image) {
      Size s = image->size();
      Rect r(cell.midX() - s.width / 2, cell.minY() + (cell.height() - titleH - s.height) / 2,
             s.width, s.height);
      drawImage(c, *image, r, tint);
    }
    if (titleH > 0) {
      Rect tr(cell.minX() + 2, image ? cell.maxY() - titleH - 3 : cell.minY(), cell.width() - 4,
              image ? titleH : cell.height());
      c.drawText(item.title, tr, Font::systemFontOfSize(10), tint, TextAlignment::Center);
    }
    if (item.badgeValue) {
      Font f = Font::systemFontOfSize(12);
      double bw = std::max(18.0, f.widthOfText(*item.badgeValue) + 10);
      Rect badge(cell.midX() + 6, cell.minY() + 2, bw, 18);
      c.beginPath();
      c.addRoundedRect(badge, 9);
      c.setFillColor(Color::colorWithRed(1, 0.23, 0.19));
      c.fillPath();
      c.drawText(*item.badgeValue, badge, f, Color::whiteColor(), TextAlignment::Center);
    }
  }
}

void drawTabBar(TabBarController& tabs, Canvas& c, Rect bar) {
  const auto& look = ScreenRenderer::tabBarLook();
  if (look.thickness && look.thickness(tabs) && look.draw) {
    look.draw(tabs, c, bar);
  } else {
    drawStandardTabBar(tabs, c, bar);
  }
}

void drawNavigationBar(NavigationController& nav, Canvas& c, Rect bar, double statusBar) {
  // The bar's texts are noted as its own, so a check can tell them from those of a bar drawn
  // over it.
  CanvasTextLog::Owner owner(&nav);
  const NavigationBarStyle& style = nav.navigationBar;
  drawBarBackground(c, bar, style.backgroundImage, style.barTintColor, style.shadowImage, false);
  auto top = nav.topViewController();
  if (!top) return;
  NavigationItem& item = top->navigationItem();
  const ScreenLayout::NavigationBar layout = ScreenLayout::navigationBar(nav, bar, statusBar);
  const Rect& row = layout.row;
  Color tint = style.tintColor.value_or(systemTint());
  if (auto back = nav.backButtonTitle(); back && layout.back) {
    const double left = layout.back->minX();
    c.setStrokeColor(tint);
    c.setLineWidth(3);
    c.beginPath();
    c.moveTo(left + 10, row.midY() - 10);
    c.lineTo(left + 1, row.midY());
    c.lineTo(left + 10, row.midY() + 10);
    c.strokePath();
    c.drawText(*back, Rect(left + 16, row.minY(), layout.back->width() - 16, row.height()),
               Font::systemFontOfSize(17), tint);
  }
  for (const auto& [b, r] : layout.left) drawBarItem(c, *b, r, row, tint);
  for (const auto& [b, r] : layout.right) drawBarItem(c, *b, r, row, tint);
  if (item.titleView && layout.titleView) {
    drawView(c, *item.titleView, layout.titleView->origin, layout.titleRoom);
  } else if (!item.title.empty()) {
    c.drawText(item.title, layout.titleRoom, Font::boldSystemFontOfSize(17),
               style.titleTextColor.value_or(Color::blackColor()), TextAlignment::Center);
  }
}

// What the root screen (tabs, navigation) holds over its children and bars: views added to its
// own view that are no child's view (coach marks, a details panel), drawn last in screen points,
// as the platform draws the later subviews on top and as the touch path finds them.
void drawOverlays(Canvas& c, ViewController& root, const Rect& screen) {
  for (View* sub : ScreenLayout::overlays(root)) {
    if (sub->hidden || sub->alpha <= 0) continue;
    sub->layoutIfNeeded();
    Rect f = sub->frame();
    c.save();
    c.clipToRect(screen);
    c.translate(f.minX(), f.minY());
    sub->render(c);
    c.restore();
  }
}

// A popover in the frame its window gave it, over the presenter left in view: a white rounded
// panel with a grey edge and the arrow pointing up at the rectangle it came from.
void drawPopover(Canvas& c, ViewController& vc) {
  const Rect panel = vc.view()->frame();
  const double arrow = Window::kPopoverArrowHeight, radius = 8;
  double tipX = panel.midX();
  if (auto source = vc.popoverPresentation.sourceView.lock())
    tipX = source->convertRect(vc.popoverPresentation.sourceRect).midX();
  tipX = std::clamp(tipX, panel.minX() + radius + arrow, panel.maxX() - radius - arrow);
  c.save();
  c.beginPath();
  c.addRoundedRect(panel.insetBy(-1, -1), radius + 1);
  c.moveTo(tipX - arrow - 1, panel.minY());
  c.lineTo(tipX, panel.minY() - arrow - 1);
  c.lineTo(tipX + arrow + 1, panel.minY());
  c.closePath();
  c.setFillColor(Color::colorWithWhite(0.55));
  c.fillPath();
  c.beginPath();
  c.addRoundedRect(panel, radius);
  c.moveTo(tipX - arrow, panel.minY() + 0.5);
  c.lineTo(tipX, panel.minY() - arrow);
  c.lineTo(tipX + arrow, panel.minY() + 0.5);
  c.closePath();
  c.setFillColor(vc.view()->backgroundColor.value_or(Color::whiteColor()));
  c.fillPath();
  c.restore();
  vc.layoutIfNeeded();
  c.save();
  c.beginPath();
  c.addRoundedRect(panel, radius);
  c.clip();
  drawView(c, *vc.view(), panel.origin, panel);
  c.restore();
}

}  // namespace

double ScreenRenderer::statusBarHeight(const Window& window) {
  return std::max(20.0, window.safeAreaInsets().top);
}

double ScreenRenderer::statusBarHeight() {
  Window* window = Application::sharedApplication().keyWindow();
  return window ? statusBarHeight(*window) : 20;
}

void ScreenRenderer::drawController(Canvas& c, ViewController& vc, Rect frame, double statusBar) {
  ScreenLayout::place(vc, frame, statusBar, [&c](const ScreenLayout::Placed& p) {
    switch (p.kind) {
      case ScreenLayout::Placed::Kind::TabBar:
        if (p.rect.height() > p.rect.width() && p.statusBar > 0) {
          // A bar at the side leaves the status bar's band to the screen beside it, whose bar
          // colour reaches across it.
          Ref<Image> drawn = c.makeImage();
          RGBA8 beside = drawn->pixelAtPoint(p.rect.maxX() + 1, p.rect.minY() - p.statusBar + 1);
          c.setFillColor(Color::colorWithRed(beside.r / 255.0, beside.g / 255.0, beside.b / 255.0));
          c.fillRect(Rect(p.rect.minX(), p.rect.minY() - p.statusBar, p.rect.width(), p.statusBar));
        }
        c.save();
        drawTabBar(static_cast<TabBarController&>(*p.controller), c, p.rect);
        c.restore();
        return;
      case ScreenLayout::Placed::Kind::NavigationBar:
        c.save();
        drawNavigationBar(static_cast<NavigationController&>(*p.controller), c, p.rect,
                          p.statusBar);
        c.restore();
        return;
      case ScreenLayout::Placed::Kind::Content:
        break;
    }
    View& v = *p.controller->view();
    const Rect& frame = p.rect;
    if (p.statusBar > 0 && v.backgroundColor) {
      // The screen reaches under the status bar with its background.
      c.setFillColor(*v.backgroundColor);
      c.fillRect(Rect(frame.minX(), frame.minY(), frame.width(), p.statusBar));
    }
    Rect content(frame.minX(), frame.minY() + p.statusBar, frame.width(),
                 frame.height() - p.statusBar);
    drawView(c, v, content.origin, content);
  });
}

Ref<Image> ScreenRenderer::snapshot(Window& window) {
  return snapshot(window, Screen::mainScreen().scale());
}

Ref<Image> ScreenRenderer::snapshot(Window& window, double scale) {
  window.layoutIfNeeded();
  Rect bounds = Screen::mainScreen().bounds();
  Canvas c(bounds.size, scale, true);
  c.setFillColor(window.backgroundColor.value_or(Color::whiteColor()));
  c.fillRect(bounds);
  double status = statusBarHeight(window);
  if (View* cover = HomeScreen::cover(bounds)) {
    // The lock screen or the home screen stands in front of the application.
    drawView(c, *cover, bounds.origin, bounds);
    return finishDeviceEdges(c, bounds, status);
  }
  drawWindow(c, window, bounds, status);
  return finishDeviceEdges(c, bounds, status);
}

Ref<Image> ScreenRenderer::snapshotContent(Window& window) {
  window.layoutIfNeeded();
  Rect bounds = Screen::mainScreen().bounds();
  Canvas c(bounds.size, Screen::mainScreen().scale(), true);
  c.setFillColor(window.backgroundColor.value_or(Color::whiteColor()));
  c.fillRect(bounds);
  drawWindow(c, window, bounds, statusBarHeight(window));
  return c.takeImage();
}

void ScreenRenderer::drawWindow(Canvas& c, Window& window, Rect bounds, double status) {
  ViewController* vc = window.rootViewController.get();
  if (vc) {
    drawController(c, *vc, bounds, status);
    drawOverlays(c, *vc, bounds);
  }
  // The keyboard stands over the screens and under an alert, which dims it.
  bool keyboardDrawn = false;
  auto drawKeyboard = [&c, &keyboardDrawn] {
    if (!keyboardDrawn) Keyboard::draw(c);
    keyboardDrawn = true;
  };
  for (ViewController* p = vc ? vc->presentedViewController().get() : nullptr; p;
       p = p->presentedViewController().get()) {
    if (auto* alert = dynamic_cast<AlertController*>(p)) {
      drawKeyboard();
      drawAlert(c, *alert, bounds);
    } else if (p->isViewLoaded() && ScreenLayout::isTabletPopover(*p)) {
      drawPopover(c, *p);
    } else if (p->isViewLoaded()) {
      p->layoutIfNeeded();
      drawController(c, *p, bounds, status);
    }
  }
  drawKeyboard();
  for (const SystemSheet& sheet : SystemSheet::onShow(bounds, status)) sheet.draw(c, bounds);
  drawOverlay(c, bounds);
}

Ref<Image> ScreenRenderer::snapshotView(View& view) {
  view.layoutIfNeeded();
  Canvas c(view.bounds().size, Screen::mainScreen().scale());
  view.render(c);
  return c.takeImage();
}

bool ScreenRenderer::savePNG(Window& window, const std::string& path, std::string* error) {
  Ref<Image> image = snapshot(window);
  if (image->writePNG(path)) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

ScreenRenderer::TabBarLook& ScreenRenderer::look() {
  static TabBarLook look;
  return look;
}

void ScreenRenderer::setTabBarLook(TabBarLook look) { ScreenRenderer::look() = std::move(look); }

}  // namespace ui
