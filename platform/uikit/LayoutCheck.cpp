#include "platform/uikit/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/HomeScreen.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenFrames.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

// Half a point either way is rounding, not a fault.
constexpr double kSlack = 0.5;
// Below this, what lies over a text or meets another text is an antialiased edge.
constexpr double kTouch = 1;
constexpr double kMinimumContrast = 3;
// A text closer than this to the screen's side edge looks stuck to it.
constexpr double kEdgeMargin = 2;
// How far past its frame a view's own drawing is looked for.
constexpr double kSpillMargin = 12;
// Views larger than this (screens, lists, backgrounds) are judged by their frame, not drawn alone.
constexpr double kLargestDrawnAlone = 200 * 200;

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
    // The text as the label draws it: at the size and with the cut the metric model decides.
    const FittedText shown = label->fitted(frame.size);
    DrawnText d;
    d.readable = label->enabled;
    const double lines = double(shown.lines.size());
    const double height =
        label->numberOfLines == 1
            ? shown.font.pointSize()
            : lines * shown.font.lineHeight() - (shown.font.lineHeight() - shown.font.pointSize());
    d.glyphs = placed(frame, shown.width, height, label->textAlignment);
    if (shown.cut && label->numberOfLines == 1) {
      d.misfit = tooWide(shown.font.fontWithSize(label->fitRule().smallestSize(label->font))
                             .widthOfText(label->text),
                         frame.width());
    } else if (label->numberOfLines != 1) {
      // A label limited to some lines ends the last one with "…" itself; it must be given the
      // height for the lines it asks for.
      const size_t all = label->font.wrappedLines(label->text, frame.width()).size();
      const size_t wanted =
          label->numberOfLines > 0 ? std::min(all, size_t(label->numberOfLines)) : all;
      if (shown.lines.size() < wanted && shown.font.pointSize() >= label->font.pointSize())
        d.misfit = "taller than its frame (" + std::to_string(wanted) + " lines, room for " +
                   std::to_string(shown.lines.size()) + ")";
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
    const Label& titleLabel = *button->titleLabel();
    DrawnText d = oneLine(title, font, content, alignment,
                          titleLabel.fitRule().smallestSize(font) / font.pointSize());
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

// Where a view's own drawing (its fill, what it draws, its border; not its subviews) puts
// pixels on the screen, read from the view drawn alone with room around it: nothing when it
// draws nothing. A label's text is judged as text, so only its fill counts here.
std::optional<Rect> inkOf(const PlacedView& p) {
  View& v = *p.view;
  const bool fill = (v.backgroundColor && v.backgroundColor->alpha() > 0) || v.borderWidth > 0;
  if (dynamic_cast<const Label*>(&v)) return fill ? std::optional<Rect>(p.frame) : std::nullopt;
  const Rect b = v.bounds();
  if (empty(b)) return std::nullopt;
  if (b.width() * b.height() > kLargestDrawnAlone)
    return paints(v) ? std::optional<Rect>(p.frame) : std::nullopt;
  Canvas canvas(Size{b.width() + 2 * kSpillMargin, b.height() + 2 * kSpillMargin}, 1);
  canvas.translate(kSpillMargin - b.minX(), kSpillMargin - b.minY());
  if (v.clipsToBounds || v.masksToBounds) {
    // A view that clips keeps its own drawing (an image larger than it, say) inside too.
    canvas.beginPath();
    canvas.addRoundedRect(b, v.cornerRadius);
    canvas.clip();
  }
  if (v.backgroundColor) {
    canvas.beginPath();
    canvas.addRoundedRect(b, v.cornerRadius);
    canvas.setFillColor(*v.backgroundColor);
    canvas.fillPath();
  }
  v.drawRect(canvas, b);
  if (v.borderWidth > 0) {
    canvas.beginPath();
    canvas.addRect(b);
    canvas.setLineWidth(v.borderWidth);
    canvas.strokePath();
  }
  Ref<Image> image = canvas.makeImage();
  int x0 = image->pixelWidth(), y0 = image->pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < image->pixelHeight(); ++y) {
    for (int x = 0; x < image->pixelWidth(); ++x) {
      if (image->pixelAt(x, y).a < 64) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  const double s = image->scale();
  return Rect(p.frame.minX() - kSpillMargin + x0 / s, p.frame.minY() - kSpillMargin + y0 / s,
              (x1 - x0 + 1) / s, (y1 - y0 + 1) / s);
}

// The part of `ink` past `frame` on each side that is in `sight` (more than a point of it).
std::optional<Rect> spillInSight(const Rect& ink, const Rect& frame, const Rect& sight) {
  const Rect sides[] = {
      Rect(ink.minX(), ink.minY(), frame.minX() - ink.minX(), ink.height()),
      Rect(frame.maxX(), ink.minY(), ink.maxX() - frame.maxX(), ink.height()),
      Rect(ink.minX(), ink.minY(), ink.width(), frame.minY() - ink.minY()),
      Rect(ink.minX(), frame.maxY(), ink.width(), ink.maxY() - frame.maxY()),
  };
  for (const Rect& side : sides)
    if (side.width() > kTouch && side.height() > kTouch && meets(side, sight)) return side;
  return std::nullopt;
}

// The smallest size a view's own texts may be drawn at (none: not judged), and why.
std::optional<std::pair<double, std::string>> smallestAllowed(const View& v) {
  auto rule = [](const Label& l) -> std::pair<double, std::string> {
    const double smallest = l.fitRule().smallestSize(l.font);
    if (!l.adjustsFontSizeToFitWidth) return {smallest, "its label does not shrink"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "its label shrinks to %g pt at least",
                  std::round(smallest * 10) / 10);
    return {smallest, buf};
  };
  if (auto* label = dynamic_cast<const Label*>(&v)) return rule(*label);
  if (auto* button = dynamic_cast<const Button*>(&v)) return rule(*button->titleLabel());
  if (auto* field = dynamic_cast<const TextField*>(&v))
    return std::make_pair(field->font.pointSize(), std::string("a field does not shrink"));
  if (auto* text = dynamic_cast<const TextView*>(&v))
    return std::make_pair(text->font.pointSize(), std::string("a text view does not shrink"));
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
  // The texts as the canvas drew them (with who drew each), and the screen whose side edges no
  // text may come within kEdgeMargin of (unset: not judged).
  std::vector<CanvasText> drawn;
  std::optional<Rect> screen;
  // Where the navigation bars in sight put their titles (a title must stand out from its bar),
  // by the navigation controller each bar's texts are noted as drawn by; and the bars a screen
  // presented later covers with its own bar, whose texts are out of sight.
  struct BarTitle {
    const void* nav;
    Rect room;
  };
  std::vector<BarTitle> barTitles;
  std::vector<const void*> hiddenBars;
  // Whether a view cut at the bottom or the top is a fault: not on a surface drawn alone, which
  // may show less than its view on purpose (a widget cut to the height it asked for).
  bool topAndBottom = false;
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
    // A dimming the view paints on purpose over what is under it (a hint's) covers that too.
    for (const Rect& dim : p.view->dimmedRects()) {
      const Rect on = intersection(dim.offsetBy(p.frame.x(), p.frame.y()), p.visible);
      if (!empty(on)) s.covers.push_back(Cover{j, on});
    }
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

std::string edgeText(const Rect& glyphs, const Rect& screen) {
  const bool left = glyphs.minX() - screen.minX() < screen.maxX() - glyphs.maxX();
  const double gap = left ? glyphs.minX() - screen.minX() : screen.maxX() - glyphs.maxX();
  char buf[96];
  std::snprintf(buf, sizeof buf, ": text %g pt from the %s edge", std::round(gap * 10) / 10,
                left ? "left" : "right");
  return buf;
}

bool nearEdge(const Rect& glyphs, const Rect& screen) {
  return glyphs.minX() < screen.minX() + kEdgeMargin - kSlack ||
         glyphs.maxX() > screen.maxX() - kEdgeMargin + kSlack;
}

// Where a view's drawing leaves the area its screen is drawn in, cut off by that edge: at the
// screen's sides, or (topAndBottom) at the bottom or under the bars at the top
// (" past the bottom edge (955 > 852)").
std::optional<std::string> pastEdge(const Rect& drawn, const Rect& screen, bool topAndBottom) {
  if (empty(drawn)) return std::nullopt;
  struct Side {
    const char* name;
    double at, limit;
    bool past;
  };
  const Side sides[] = {
      {"left", drawn.minX(), screen.minX(), drawn.minX() < screen.minX() - kSlack},
      {"right", drawn.maxX(), screen.maxX(), drawn.maxX() > screen.maxX() + kSlack},
      {"top", drawn.minY(), screen.minY(), drawn.minY() < screen.minY() - kSlack},
      {"bottom", drawn.maxY(), screen.maxY(), drawn.maxY() > screen.maxY() + kSlack},
  };
  for (const Side& side : sides) {
    const bool vertical = &side >= &sides[2];
    if (!side.past || vertical != topAndBottom) continue;
    char buf[96];
    std::snprintf(buf, sizeof buf, " past the %s edge (%g %s %g)", side.name, std::round(side.at),
                  side.at < side.limit ? "<" : ">", std::round(side.limit));
    return std::string(buf);
  }
  return std::nullopt;
}

// A text the canvas had to cut to its room ("…" it was not drawn with).
bool cutByCanvas(const CanvasText& c) { return c.wantedWidth > c.room.width() + kSlack; }

// The texts a view drew itself.
std::vector<const CanvasText*> drawnBy(const Surface& s, const View& v) {
  std::vector<const CanvasText*> out;
  for (const CanvasText& c : s.drawn)
    if (c.owner == &v) out.push_back(&c);
  return out;
}

// A field being edited shows where typing goes: its caret in sight inside it, and the text
// before the caret drawn up to it, not cut short with "…".
void caretFaults(const Surface& s, std::vector<LayoutFault>& faults) {
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    auto* field = dynamic_cast<const TextField*>(p.view);
    if (!field || !field->isFirstResponder() || empty(p.visible)) continue;
    if (covered(s, i, p.visible, true)) continue;
    const Rect caret = field->textPlace().caret.offsetBy(p.frame.x(), p.frame.y());
    if (!inside(caret, p.visible)) {
      faults.push_back({"caret", name(p) + ": its caret at " + rectText(caret) + " is out of sight"});
      continue;
    }
    for (const CanvasText* c : drawnBy(s, *field)) {
      if (!cutByCanvas(*c)) continue;
      faults.push_back({"caret", name(p) + ": the text before its caret is cut to \"" + c->text + "\""});
      break;
    }
  }
}

// A text view shows its lines whole: each within its width (broken at words, never cut with
// "…"), and all of them, or the rest in reach by scrolling.
void textViewFaults(const Surface& s, std::vector<LayoutFault>& faults) {
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    auto* view = dynamic_cast<const TextView*>(p.view);
    if (!view || empty(p.visible) || covered(s, i, p.visible, true)) continue;
    for (const CanvasText* c : drawnBy(s, *view)) {
      if (!cutByCanvas(*c)) continue;
      faults.push_back({"clipped", name(p) + ": a line is cut to \"" + c->text + "\""});
      break;
    }
    if (!view->scrollEnabled && view->contentSize.height > view->bounds().height() + kSlack)
      faults.push_back({"clipped", name(p) + ": its lines run past its bottom and it does not scroll"});
  }
}

std::vector<LayoutFault> run(Surface& s, const Image* shot) {
  std::vector<LayoutFault> faults;
  auto fault = [&](const char* kind, const std::string& what) {
    faults.push_back(LayoutFault{kind, what});
  };

  std::vector<std::optional<Rect>> inks(s.views.size());
  for (size_t i = 0; i < s.views.size(); ++i)
    if (!empty(s.views[i].visible)) inks[i] = inkOf(s.views[i]);

  // Views drawn past an edge, past their own frame or under the tab bar; once a view is named,
  // what it holds is not again.
  std::vector<const View*> named;
  auto namedAbove = [&](const View& v) {
    return std::any_of(named.begin(), named.end(),
                       [&](const View* n) { return hasAncestor(v, *n); });
  };
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    if (!inks[i] || namedAbove(*p.view)) continue;
    // What a scrolling view scrolls out of its port is out of sight, not past an edge.
    Rect drawn = p.fixedCut ? intersection(*inks[i], *p.fixedCut) : *inks[i];
    if (p.scrollPort) drawn = intersection(drawn, *p.scrollPort);
    if (empty(drawn) || covered(s, i, drawn, true)) continue;
    const Rect& screen = p.screenFrame;
    if (auto past = pastEdge(drawn, screen, false)) {
      fault("edge", name(p) + *past);
      named.push_back(p.view);
      continue;
    }
    Rect sight = p.fixedCut ? intersection(*p.fixedCut, screen) : screen;
    if (p.scrollPort) sight = intersection(sight, *p.scrollPort);
    if (spillInSight(*inks[i], p.frame, sight)) {
      fault("spill", name(p) + " drawn past its frame, to " + rectText(*inks[i]));
      named.push_back(p.view);
      continue;
    }
    if (s.tabBar && p.screen == s.underTabBar && p.screen && meets(drawn, *s.tabBar)) {
      fault("tabbar", name(p) + " under the tab bar at " + rectText(*s.tabBar));
      named.push_back(p.view);
      continue;
    }
    // A view standing partly below the bottom of its screen's area or above its top (under the
    // bars) is cut there; what it draws past its own frame was named as a spill already.
    if (!s.topAndBottom) continue;
    if (auto past = pastEdge(intersection(drawn, p.frame), screen, true)) {
      fault("edge", name(p) + *past);
      named.push_back(p.view);
    }
  }

  // The smallest size each view's own texts were drawn at.
  std::map<const void*, size_t> placedAt;
  for (size_t i = 0; i < s.views.size(); ++i) placedAt[s.views[i].view] = i;
  std::map<const void*, double> smallestDrawn;
  for (const CanvasText& c : s.drawn) {
    if (!c.owner || !placedAt.count(c.owner)) continue;
    auto [it, added] = smallestDrawn.emplace(c.owner, c.font.pointSize());
    if (!added) it->second = std::min(it->second, c.font.pointSize());
  }
  // Drawn smaller than the view allows (none: it is not).
  auto shrunkTo = [&](const PlacedView& p) -> std::optional<double> {
    auto drawn = smallestDrawn.find(p.view);
    if (drawn == smallestDrawn.end()) return std::nullopt;
    const auto allowed = smallestAllowed(*p.view);
    if (!allowed || drawn->second >= allowed->first - 0.05) return std::nullopt;
    return drawn->second;
  };

  // Texts: cut, over one another, too faint, stuck to the screen's side.
  std::vector<TextInSight> texts;
  std::vector<size_t> order;  // each text's view's place in drawing order
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    if (empty(p.visible)) continue;
    const std::optional<DrawnText> d = drawnText(*p.view, p.frame);
    if (!d) continue;
    const Rect seen = intersection(d->glyphs, p.visible);
    if (empty(seen) || covered(s, i, seen, false)) continue;
    TextInSight t{name(p), d->glyphs, seen, d->misfit, std::nullopt, d->readable, p.view};
    // Drawn smaller than its view allows, the text is not cut where its view would cut it:
    // that it is shrunk is the one fault.
    if (shrunkTo(p)) t.misfit.clear();
    // Cut by what holds it, unless a scrolling view has scrolled part of it away.
    if (!p.scrollPort || inside(d->glyphs, *p.scrollPort))
      t.room = p.fixedCut ? intersection(*p.fixedCut, p.screenFrame) : p.screenFrame;
    if (s.screen && t.room && inside(t.glyphs, *t.room) && nearEdge(seen, *s.screen))
      fault("edge", t.name + edgeText(seen, *s.screen));
    texts.push_back(std::move(t));
    order.push_back(i);
  }
  textFaults(texts, shot, s.statusBar, faults);

  // An image drawn over a text: after it, or before it but smaller than its letters (an icon
  // the text runs into); an image drawn first and larger is the text's background.
  for (size_t i = 0; i < s.views.size(); ++i) {
    if (!inks[i] || s.views[i].view->kind() != "ImageView") continue;
    const Rect ink = intersection(*inks[i], s.views[i].visible);
    // An image hidden by what is drawn over it (a screen presented on top) is not in sight.
    if (empty(ink) || covered(s, i, ink, true)) continue;
    for (size_t t = 0; t < texts.size(); ++t) {
      const View& tv = *texts[t].view;
      if (&tv == s.views[i].view || hasAncestor(tv, *s.views[i].view)) continue;
      // Lines of several widths are judged by their widest: too rough to say an icon beside
      // a short line lies over it.
      if (auto* label = dynamic_cast<const Label*>(&tv); label && label->numberOfLines != 1)
        continue;
      if (!meets(ink, texts[t].seen)) continue;
      // Drawn before the text and larger than its letters: the text's background.
      const Rect& letters = texts[t].seen;
      if (i < order[t] && ink.width() * ink.height() >= letters.width() * letters.height())
        continue;
      fault("image", name(s.views[i]) + " drawn over " + texts[t].name);
    }
  }

  // Texts drawn at another size than their view allows; the bars' own texts (drawn by no view
  // of the screens) stuck to the screen's side.
  for (const CanvasText& c : s.drawn) {
    if ((c.owner && placedAt.count(c.owner)) || !s.screen) continue;
    if (std::find(s.hiddenBars.begin(), s.hiddenBars.end(), c.owner) != s.hiddenBars.end())
      continue;
    const Rect glyphs = intersection(
        placed(c.room, c.font.widthOfText(c.text), c.font.pointSize(), c.alignment), c.clip);
    if (empty(glyphs) || covered(s, 0, glyphs, true))
      continue;
    if (nearEdge(glyphs, *s.screen))
      fault("edge", "text " + rectText(c.room) + " \"" + c.text + "\"" + edgeText(glyphs, *s.screen));
    const bool title =
        c.owner && std::any_of(s.barTitles.begin(), s.barTitles.end(), [&](const auto& bar) {
          return bar.nav == c.owner && inside(glyphs, bar.room);
        });
    if (title && shot && glyphs.width() >= 2 && glyphs.height() >= 2) {
      const double ratio = LayoutCheck::strongestContrast(*shot, glyphs);
      if (ratio < kMinimumContrast) {
        char buf[64];
        std::snprintf(buf, sizeof buf, ": contrast %.2f:1 on its bar", ratio);
        fault("contrast", "title " + rectText(c.room) + " \"" + c.text + "\"" + buf);
      }
    }
  }
  for (const auto& [owner, size] : smallestDrawn) {
    const PlacedView& p = s.views[placedAt[owner]];
    if (!shrunkTo(p)) continue;
    if (empty(p.visible) || covered(s, placedAt[owner], p.visible, true)) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, ": drawn at %g pt, ", std::round(size * 10) / 10);
    fault("shrunk", name(p) + buf + smallestAllowed(*p.view)->second);
  }
  caretFaults(s, faults);
  textViewFaults(s, faults);
  return faults;
}

// Lists whose last row stays under the home indicator or the tab bar even scrolled to their end,
// where a person cannot bring it out to read or tap it ("unreachable"). A list held in another
// scrolling view moves with that one, which is judged instead.
void unreachableRows(const Surface& s, std::vector<LayoutFault>& faults) {
  if (!s.screen) return;
  const double strip = Screen::mainScreen().safeAreaInsets().bottom;
  for (size_t i = 0; i < s.views.size(); ++i) {
    const PlacedView& p = s.views[i];
    auto* list = dynamic_cast<ScrollView*>(p.view);
    if (!list || p.scrollPort || empty(p.visible) || covered(s, i, p.visible, true)) continue;
    if (!dynamic_cast<TableView*>(list) && !dynamic_cast<CollectionView*>(list)) continue;
    double end = list->contentSize.height;  // the last row's end in the content
    if (auto* table = dynamic_cast<TableView*>(list)) {
      const auto last = table->indexPathForOrdinal(table->totalRows() - 1);
      if (!last) continue;
      end = table->rectForRowAtIndexPath(*last).maxY();
    }
    if (end <= 0) continue;
    const double reach = list->scrollEnabled ? list->maximumContentOffset().y : list->contentOffset.y;
    const double endOnScreen = p.frame.minY() + end - reach;
    double clear = s.screen->maxY() - strip;
    std::string under = "the home indicator";
    if (s.tabBar && s.tabBar->width() > s.tabBar->height() && s.tabBar->minY() < clear &&
        s.tabBar->minX() < p.frame.maxX() && s.tabBar->maxX() > p.frame.minX()) {
      clear = s.tabBar->minY();
      under = "the tab bar";
    }
    if (endOnScreen <= clear + kSlack) continue;
    char buf[128];
    std::snprintf(buf, sizeof buf, ": its last row ends at %g, under %s from %g at its furthest",
                  std::round(endOnScreen), under.c_str(), std::round(clear));
    faults.push_back({"unreachable", name(p) + buf});
  }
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

// The texts a drawing puts on its canvas.
std::vector<CanvasText> textsDrawn(const std::function<void()>& draw) {
  CanvasTextLog log;
  draw();
  return log.texts();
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
  if (HomeScreen::cover(bounds)) {
    // The lock screen or the home screen stands in front of the application, which is out of
    // sight. Drawing makes the cover afresh and lets the last one go: read the views of the one
    // the texts were drawn from, after drawing.
    s.drawn = textsDrawn([&] { ScreenRenderer::snapshot(window, 1); });
    View* shown = HomeScreen::coverShown();
    s.views = ScreenFrames::viewsOf(shown ? *shown : *HomeScreen::cover(bounds));
    addViewCovers(s);
    return run(s, &shot);
  }
  s.views = ScreenFrames::visibleViews(window);
  s.topAndBottom = true;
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
  // The navigation bars of the screens from the root up; a bar under the bar of a screen
  // presented over it is out of sight.
  struct Bar {
    const void* nav;
    Rect rect, titleRoom;
    int layer;
  };
  std::vector<Bar> bars;
  int layer = 0;
  for (ViewController* vc = window.rootViewController.get(); vc;
       vc = vc->presentedViewController().get(), ++layer) {
    if (!vc->isViewLoaded() || ScreenLayout::isTabletPopover(*vc)) continue;
    ScreenLayout::place(*vc, bounds, s.statusBar, [&](const ScreenLayout::Placed& pl) {
      if (pl.kind != ScreenLayout::Placed::Kind::NavigationBar) return;
      auto& nav = static_cast<NavigationController&>(*pl.controller);
      bars.push_back(Bar{&nav, pl.rect,
                         ScreenLayout::navigationBar(nav, pl.rect, pl.statusBar).titleRoom, layer});
    });
  }
  for (const Bar& bar : bars) {
    const bool under = std::any_of(bars.begin(), bars.end(), [&](const Bar& over) {
      return over.layer > bar.layer && inside(bar.titleRoom, over.rect);
    });
    if (under)
      s.hiddenBars.push_back(bar.nav);
    else
      s.barTitles.push_back(Surface::BarTitle{bar.nav, bar.titleRoom});
  }
  s.screen = bounds;
  s.drawn = textsDrawn([&] { ScreenRenderer::snapshot(window, 1); });
  std::vector<LayoutFault> faults = run(s, &shot);
  unreachableRows(s, faults);
  return faults;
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
  s.screen = drawn;
  s.drawn = textsDrawn([&] { ScreenRenderer::snapshotView(view); });
  return run(s, &shot);
}

std::vector<LayoutFault> LayoutCheck::checkTexts(const std::vector<CanvasText>& drawn,
                                                 const Image& shot) {
  const Rect surface(0, 0, shot.pixelWidth() / shot.scale(), shot.pixelHeight() / shot.scale());
  std::vector<TextInSight> texts;
  for (const CanvasText& c : drawn) {
    // A line the drawing ended with "…" itself was cut on purpose; one the canvas had to cut
    // was not.
    DrawnText d = oneLine(c.text, c.font, c.room, c.alignment, 0);
    if (c.wantedWidth > c.room.width() + kSlack) d.misfit = tooWide(c.wantedWidth, c.room.width());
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
