#include "platform/uikit/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenFrames.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

// Half a point either way is rounding, not a fault.
constexpr double kSlack = 0.5;
// Below this, what lies over a text or meets another text is an antialiased edge.
constexpr double kTouch = 1;
constexpr double kMinimumContrast = 3;

bool meets(const Rect& a, const Rect& b, double by = kTouch) {
  const Rect i = intersection(a, b);
  return i.width() > by && i.height() > by;
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool empty(const Rect& r) { return r.width() <= 0 || r.height() <= 0; }

std::string rectText(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g,%g %gx%g", std::round(r.x()), std::round(r.y()),
                std::round(r.width()), std::round(r.height()));
  return buf;
}

std::string name(const PlacedView& p) {
  std::string out = p.view->kind() + " " + rectText(p.frame);
  const std::string text = ScreenFrames::textOf(*p.view);
  if (!text.empty()) out += " \"" + text + "\"";
  return out;
}

// What a view paints itself: a plain container without background or border paints nothing,
// so it cannot be seen past an edge or under a bar.
bool paints(const View& v) {
  if (v.kind() != "View") return true;
  return (v.backgroundColor && v.backgroundColor->alpha() > 0) || v.borderWidth > 0;
}

// A text as drawn: where its glyphs stand (the text's extent placed by its alignment inside
// the room it is drawn in, its lines centred vertically) and whether it fits that room.
struct DrawnText {
  Rect glyphs;       // the lines' extent, a line as high as the font's size
  bool readable = true;  // drawn as an enabled text (a disabled control's grey is meant dim)
  std::string misfit;    // why the text does not fit its room ("" when it does)
};

Rect placed(const Rect& room, double width, double height, TextAlignment alignment) {
  width = std::min(width, room.width());
  double x = room.minX();
  if (alignment == TextAlignment::Center) x = room.midX() - width / 2;
  if (alignment == TextAlignment::Right) x = room.maxX() - width;
  return Rect(x, room.midY() - height / 2, width, height);
}

std::string tooWide(double width, double room) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "wider than its frame (%g > %g)", std::round(width * 10) / 10,
                std::round(room * 10) / 10);
  return buf;
}

// One line of text in `room`: the renderer shrinks a wider text into it, which a person sees
// as a cramped or cut text unless the label asks for it.
DrawnText oneLine(const std::string& text, const Font& font, const Rect& room,
                  TextAlignment alignment, double allowedShrink) {
  DrawnText d;
  const double width = font.widthOfText(text);
  d.glyphs = placed(room, width, font.pointSize(), alignment);
  if (width * allowedShrink > room.width() + kSlack) d.misfit = tooWide(width, room.width());
  return d;
}

std::optional<DrawnText> drawnText(const View& v, const Rect& frame) {
  if (auto* label = dynamic_cast<const Label*>(&v)) {
    if (label->text.empty()) return std::nullopt;
    const Font& font = label->font;
    if (label->numberOfLines == 1) {
      const double shrink = !label->adjustsFontSizeToFitWidth ? 1
                            : label->minimumScaleFactor > 0   ? label->minimumScaleFactor
                                                              : 0.5;
      DrawnText d = oneLine(label->text, font, frame, label->textAlignment, shrink);
      d.readable = label->enabled;
      return d;
    }
    // Wrapped lines: a label limited to some lines ends the last one with "…" itself; one
    // that asks for every line must be given the height for them.
    const std::vector<std::string> lines = font.wrappedLines(label->text, frame.width());
    const size_t fits = std::max<size_t>(1, size_t((frame.height() + kSlack) / font.lineHeight()));
    const size_t wanted = label->numberOfLines > 0
                              ? std::min(lines.size(), size_t(label->numberOfLines))
                              : lines.size();
    const size_t shown = std::min(wanted, fits);
    double width = 0;
    for (size_t i = 0; i < shown; ++i) width = std::max(width, font.widthOfText(lines[i]));
    DrawnText d;
    d.readable = label->enabled;
    d.glyphs = placed(frame, width,
                      double(shown) * font.lineHeight() - (font.lineHeight() - font.pointSize()),
                      label->textAlignment);
    if (wanted > fits) {
      d.misfit = "taller than its frame (" + std::to_string(wanted) + " lines, room for " +
                 std::to_string(fits) + ")";
    }
    return d;
  }
  if (auto* button = dynamic_cast<const Button*>(&v)) {
    const std::string title = button->currentTitle();
    if (title.empty()) return std::nullopt;
    const Font& font = button->titleLabel()->font;
    Rect content = insetRect(frame, button->contentEdgeInsets);
    TextAlignment alignment = button->titleLabel()->textAlignment;
    if (auto image = button->currentImage()) {
      // Image and title side by side, centred together, the title after the image.
      const double imageWidth = image->size().width;
      const double x = content.midX() - (imageWidth + font.widthOfText(title)) / 2 + imageWidth;
      content = Rect(x, content.minY(), content.maxX() - x, content.height());
      alignment = TextAlignment::Left;
    }
    DrawnText d = oneLine(title, font, content, alignment, 1);
    d.readable = button->enabled;
    return d;
  }
  if (auto* field = dynamic_cast<const TextField*>(&v)) {
    if (field->text.empty()) return std::nullopt;
    // A field's text runs on past its end as it is typed: only where it stands counts.
    DrawnText d = oneLine(field->text, field->font, frame.insetBy(6, 0), field->textAlignment, 0);
    d.readable = field->enabled;
    return d;
  }
  return std::nullopt;
}

// Something drawn over the views before it (index `after` in drawing order) in `rect`: an
// opaque view, a popover's panel, an alert, the progress overlay.
struct Cover {
  size_t after;
  Rect rect;
};

struct Surface {
  std::vector<PlacedView> views;
  std::vector<Cover> covers;
  std::optional<Rect> tabBar;
  ViewController* underTabBar = nullptr;  // the screen the tab bar is kept clear of
  double statusBar = 0;                   // the band at the top the status bar is drawn over
};

bool opaqueEnough(const View& v) {
  return v.backgroundColor && v.backgroundColor->alpha() * v.alpha >= 0.35;
}

void addViewCovers(Surface& s) {
  for (size_t j = 0; j < s.views.size(); ++j) {
    const PlacedView& p = s.views[j];
    if (empty(p.visible)) continue;
    const bool panel = p.depth == 0 && p.screen && ScreenLayout::isTabletPopover(*p.screen);
    if (opaqueEnough(*p.view) || panel) s.covers.push_back(Cover{j, p.visible});
  }
}

bool covered(const Surface& s, size_t i, const Rect& what, bool wholly) {
  for (const Cover& c : s.covers) {
    if (c.after <= i) continue;
    if (wholly ? inside(what, c.rect) : meets(what, c.rect)) return true;
  }
  return false;
}

bool hasAncestor(const View& v, const View& ancestor) {
  for (const View* up = v.superview(); up; up = up->superview())
    if (up == &ancestor) return true;
  return false;
}

std::optional<Rect> cut(const PlacedView& p) {
  return p.fixedCut ? std::optional<Rect>(intersection(p.frame, *p.fixedCut)) : p.frame;
}

// A text in sight, as the checks of texts read it.
struct TextInSight {
  std::string name;
  Rect glyphs;               // where its lines stand
  Rect seen;                 // the part of them in sight
  std::string misfit;        // why it does not fit its room ("" when it does)
  std::optional<Rect> room;  // what it must stay inside to be whole (unset: not judged)
  bool readable = true;      // drawn as an enabled text
  const View* view = nullptr;
};

void textFaults(const std::vector<TextInSight>& texts, const Image* shot, double statusBar,
                std::vector<LayoutFault>& faults) {
  for (const TextInSight& t : texts) {
    if (!t.misfit.empty()) faults.push_back({"clipped", t.name + ": " + t.misfit});
    if (t.room && !inside(t.glyphs, *t.room)) {
      faults.push_back({"clipped", t.name + ": cut at " + rectText(*t.room) + " (text at " +
                                       rectText(t.glyphs) + ")"});
    }
    if (!shot || !t.readable) continue;
    const Rect band = intersection(t.seen, Rect(0, statusBar, 1e9, 1e9));
    if (band.width() < 2 || band.height() < 2) continue;
    const double ratio = LayoutCheck::strongestContrast(*shot, band);
    if (ratio < kMinimumContrast) {
      char buf[48];
      std::snprintf(buf, sizeof buf, ": contrast %.2f:1", ratio);
      faults.push_back({"contrast", t.name + buf});
    }
  }
  for (size_t a = 0; a < texts.size(); ++a) {
    for (size_t b = a + 1; b < texts.size(); ++b) {
      const View* va = texts[a].view;
      const View* vb = texts[b].view;
      if (va && vb && (hasAncestor(*va, *vb) || hasAncestor(*vb, *va))) continue;
      if (meets(texts[a].seen, texts[b].seen))
        faults.push_back({"overlap", texts[a].name + " / " + texts[b].name});
    }
  }
}

std::vector<LayoutFault> run(Surface& s, const Image* shot) {
  std::vector<LayoutFault> faults;
  auto fault = [&](const char* kind, const std::string& what) {
    faults.push_back(LayoutFault{kind, what});
  };

  // Views past an edge or under the tab bar; once a view is named, what it holds is not again.
  std::vector<const View*> named;
  auto namedAbove = [&](const View& v) {
    return std::any_of(named.begin(), named.end(),
                       [&](const View* n) { return hasAncestor(v, *n); });
  };
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    if (!paints(*p.view) || namedAbove(*p.view)) continue;
    // What a scrolling view scrolls out of its port is out of sight, not past an edge.
    const Rect drawn = p.scrollPort ? intersection(*cut(p), *p.scrollPort) : *cut(p);
    if (empty(drawn) || covered(s, i, drawn, true)) continue;
    const Rect& screen = p.screenFrame;
    if (drawn.minX() < screen.minX() - kSlack || drawn.maxX() > screen.maxX() + kSlack) {
      const bool left = drawn.minX() < screen.minX() - kSlack;
      char buf[96];
      std::snprintf(buf, sizeof buf, " past the %s edge (%g %s %g)", left ? "left" : "right",
                    std::round(left ? drawn.minX() : drawn.maxX()), left ? "<" : ">",
                    std::round(left ? screen.minX() : screen.maxX()));
      fault("edge", name(p) + buf);
      named.push_back(p.view);
      continue;
    }
    if (s.tabBar && p.screen == s.underTabBar && p.screen && meets(drawn, *s.tabBar)) {
      fault("tabbar", name(p) + " under the tab bar at " + rectText(*s.tabBar));
      named.push_back(p.view);
    }
  }

  // Texts: cut, over one another, too faint.
  std::vector<TextInSight> texts;
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    if (empty(p.visible)) continue;
    const std::optional<DrawnText> d = drawnText(*p.view, p.frame);
    if (!d) continue;
    const Rect seen = intersection(d->glyphs, p.visible);
    if (empty(seen) || covered(s, i, seen, false)) continue;
    TextInSight t{name(p), d->glyphs, seen, d->misfit, std::nullopt, d->readable, p.view};
    // Cut by what holds it, unless a scrolling view has scrolled part of it away.
    if (!p.scrollPort || inside(d->glyphs, *p.scrollPort))
      t.room = p.fixedCut ? intersection(*p.fixedCut, p.screenFrame) : p.screenFrame;
    texts.push_back(std::move(t));
  }
  textFaults(texts, shot, s.statusBar, faults);
  return faults;
}

// The screen the root shows in its tab bar controller's content area, down its containers.
ViewController* tabContentScreen(Window& window) {
  auto* tabs = dynamic_cast<TabBarController*>(window.rootViewController.get());
  if (!tabs) return nullptr;
  ViewController* vc = tabs->selectedViewController().get();
  while (auto* nav = dynamic_cast<NavigationController*>(vc)) vc = nav->topViewController().get();
  return vc;
}

double luminance(RGBA8 p) {
  auto channel = [](double v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // A pixel left unpainted shows what is behind the surface: read it as white.
  const double a = p.a / 255.0;
  auto over = [&](uint8_t v) { return v * a + 255 * (1 - a); };
  return 0.2126 * channel(over(p.r)) + 0.7152 * channel(over(p.g)) + 0.0722 * channel(over(p.b));
}

}  // namespace

double LayoutCheck::strongestContrast(const Image& shot, Rect band) {
  std::map<uint32_t, int> counts;
  std::vector<RGBA8> pixels;
  const int x0 = std::max(0, int(band.minX() * shot.scale()));
  const int y0 = std::max(0, int(band.minY() * shot.scale()));
  const int x1 = std::min(shot.pixelWidth(), int(band.maxX() * shot.scale()));
  const int y1 = std::min(shot.pixelHeight(), int(band.maxY() * shot.scale()));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const RGBA8 p = shot.pixelAt(x, y);
      pixels.push_back(p);
      ++counts[uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a];
    }
  }
  if (counts.empty()) return 1;
  const uint32_t common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->first;
  const double background = luminance(RGBA8{uint8_t(common >> 24), uint8_t(common >> 16),
                                            uint8_t(common >> 8), uint8_t(common)});
  double best = 1;
  for (const RGBA8& p : pixels) {
    const double l = luminance(p);
    best = std::max(best, (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05));
  }
  return best;
}

std::vector<LayoutFault> LayoutCheck::check(Window& window, const Image& shot) {
  const Rect bounds = Screen::mainScreen().bounds();
  Surface s;
  s.statusBar = ScreenRenderer::statusBarHeight(window);
  if (LockScreen::isLocked()) {
    s.views = ScreenFrames::viewsOf(LockScreen::view(bounds));
    addViewCovers(s);
    return run(s, &shot);
  }
  s.views = ScreenFrames::visibleViews(window);
  s.tabBar = ScreenFrames::tabBarFrame(window);
  s.underTabBar = tabContentScreen(window);
  // A screen presented over the root keeps the tab bar out of sight.
  if (window.rootViewController && window.rootViewController->presentedViewController() &&
      !ScreenLayout::isTabletPopover(*window.rootViewController->presentedViewController()))
    s.tabBar.reset();
  addViewCovers(s);
  // An alert (drawn by the renderer, over a dimmed screen) or the mail sheet hides all under
  // it; the alert's own view holds nothing drawn.
  bool alert = MailComposer::isPresenting();
  for (ViewController* p = window.rootViewController.get(); p;
       p = p->presentedViewController().get())
    alert = alert || dynamic_cast<AlertController*>(p);
  if (alert) {
    std::erase_if(s.views, [](const PlacedView& p) {
      return dynamic_cast<AlertController*>(p.screen) != nullptr;
    });
    s.covers.push_back(Cover{s.views.size(), bounds});
  }
  if (auto box = ScreenLayout::progressOverlay(bounds))
    s.covers.push_back(Cover{s.views.size(), *box});
  return run(s, &shot);
}

std::vector<LayoutFault> LayoutCheck::checkView(View& view, const Image& shot) {
  Surface s;
  s.views = ScreenFrames::viewsOf(view);
  // The drawing may show less than the view (a widget cut to the height it asked for).
  const Rect drawn(0, 0, shot.pixelWidth() / shot.scale(), shot.pixelHeight() / shot.scale());
  for (PlacedView& p : s.views) {
    p.visible = intersection(p.visible, drawn);
    p.screenFrame = intersection(p.screenFrame, drawn);
  }
  addViewCovers(s);
  return run(s, &shot);
}

std::vector<LayoutFault> LayoutCheck::checkTexts(const std::vector<CanvasText>& drawn,
                                                 const Image& shot) {
  const Rect surface(0, 0, shot.pixelWidth() / shot.scale(), shot.pixelHeight() / shot.scale());
  std::vector<TextInSight> texts;
  for (const CanvasText& c : drawn) {
    // A line the drawing ended with "…" itself was cut on purpose.
    const bool ownEllipsis = c.text.size() >= 3 && c.text.compare(c.text.size() - 3, 3, "…") == 0;
    DrawnText d = oneLine(c.text, c.font, c.room, c.alignment, ownEllipsis ? 0 : 1);
    const Rect seen = intersection(d.glyphs, surface);
    if (empty(seen)) continue;
    texts.push_back(TextInSight{"text " + rectText(c.room) + " \"" + c.text + "\"", d.glyphs, seen,
                                d.misfit, surface, true, nullptr});
  }
  std::vector<LayoutFault> faults;
  textFaults(texts, &shot, 0, faults);
  return faults;
}

std::string LayoutCheck::describe(const std::vector<LayoutFault>& faults) {
  if (faults.empty()) return "no layout faults\n";
  std::string out;
  for (const LayoutFault& f : faults) out += f.kind + "\t" + f.what + "\n";
  return out;
}

bool LayoutCheck::recording() {
  const char* file = std::getenv("ZENTREL_LAYOUT_FAULTS");
  return file && *file;
}

void LayoutCheck::record(const std::string& png, const std::vector<LayoutFault>& faults) {
  if (!recording() || faults.empty()) return;
  std::ofstream out(std::getenv("ZENTREL_LAYOUT_FAULTS"), std::ios::app);
  for (const LayoutFault& f : faults) out << png << "\t" << f.kind << "\t" << f.what << "\n";
}

}  // namespace ui
