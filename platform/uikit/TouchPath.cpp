/*
 * Turns points of the screen into actions on what is drawn there, and tells where on the screen a
 * view, bar item, tab or alert button is. hitTest() settles which layer owns a point, and taps,
 * holds, scrolls and pinches act on its answer at once. A drag keeps its state in touch_ from
 * touchBegan() through touchMoved() to touchEnded(): the first move past the slop picks one
 * follower, and some followers act during the moves, others at the lift. The frameOf functions go
 * the other way, from an object to its rectangle, using the same ScreenLayout pieces as hitTest().
 */
#include "platform/uikit/TouchPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/HomeScreen.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/PageControl.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/PickerView.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/SegmentedControl.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/SystemSheet.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/TouchArea.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

using Result = TouchPath::Result;

Result done() { return {true, ""}; }
Result refused(std::string why) { return {false, std::move(why)}; }

Point operator-(Point a, Point b) { return Point{a.x - b.x, a.y - b.y}; }
Point operator+(Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; }

bool inside(const Rect& r, Point p) { return r.contains(p); }

// Subviews of a scroll view are placed in its content, so going down the tree adds this offset and
// going up takes it off. Other views give zero, so callers can apply it without asking what kind
// they have.
Point scrollOffset(const View& v) {
  auto* s = dynamic_cast<const ScrollView*>(&v);
  return s ? s->contentOffset : Point{};
}

// The deepest visible view at a point of `v`'s own coordinates that takes touches: the front
// subviews first, nothing outside a view's bounds unless the view takes touches there.
View* deepest(View& v, Point local, Point* at) {
  // Any one of these takes the view's whole subtree out of the search, and the touch goes to what
  // lies behind it.
  if (v.hidden || v.alpha < 0.01 || !v.userInteractionEnabled) return nullptr;
  if (!inside(v.bounds(), local)) {
    auto* r = dynamic_cast<const TouchResponder*>(&v);
    if (!r || !r->takesTouchOutsideBounds(local)) return nullptr;
  }
  // `local` counts from the view's visible corner, so the offset is added for the subviews only.
  // In a list scrolled by 100, a touch at 20 reaches a subview at 110 as 20 + 100 - 110 = 10.
  const Point offset = scrollOffset(v);
  const auto subviews = v.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (View* hit = deepest(**it, local + offset - (*it)->frame().origin, at)) return hit;
  }
  *at = local;
  return &v;
}

// The screen on top that is not an alert, and the topmost alert over it (none: null).
std::pair<ViewController*, AlertController*> topScreens(Window& window) {
  ViewController* base = window.rootViewController.get();
  AlertController* alert = nullptr;
  for (ViewController* v = base; v; v = v->presentedViewController().get()) {
    // Once an alert is met, base no longer moves. For a root that presents a form sheet that
    // presents an alert, the pair is the form sheet and the alert.
    if (auto* a = dynamic_cast<AlertController*>(v)) alert = a;
    else if (!alert) base = v;
  }
  return {base, alert};
}

// Walks the pieces of the screen on top as the renderer draws them.
// A tablet's popover is its panel alone, where the window put it.
void placeTop(Window& window, const std::function<void(const ScreenLayout::Placed&)>& visit) {
  ViewController* base = topScreens(window).first;
  if (!base) return;
  if (ScreenLayout::isTabletPopover(*base)) {
    // A popover whose view is not loaded has nothing on show, so nothing is visited. The 0 leaves
    // no room for a status bar: the content starts at the panel's own top.
    if (base->isViewLoaded())
      visit({ScreenLayout::Placed::Kind::Content, base, base->view()->frame(), 0});
    return;
  }
  ScreenLayout::place(*base, Screen::mainScreen().bounds(), ScreenRenderer::statusBarHeight(window),
                      visit);
}

// The search starts at `v` itself, so a caller that wants something strictly above passes the
// superview. A null `v` gives null.
template <class T>
T* ancestorOfKind(View* v) {
  for (; v; v = v->superview())
    if (auto* t = dynamic_cast<T*>(v)) return t;
  return nullptr;
}

// A table row or collection item the view lies in: the cell and its list.
struct RowOf {
  TableView* table = nullptr;
  CollectionView* collection = nullptr;
  IndexPath path;
};
// On success exactly one of table and collection is set. A cell its list has no path for does not
// end the walk, which goes on to the cells further out.
std::optional<RowOf> rowOf(View* v) {
  for (; v; v = v->superview()) {
    if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
      if (auto* t = ancestorOfKind<TableView>(cell->superview()))
        if (auto p = t->indexPathForCell(*cell)) return RowOf{t, nullptr, *p};
    }
    if (auto* cell = dynamic_cast<CollectionViewCell*>(v)) {
      if (auto* c = ancestorOfKind<CollectionView>(cell->superview()))
        if (auto p = c->indexPathForCell(*cell)) return RowOf{nullptr, c, *p};
    }
  }
  return std::nullopt;
}

// A wheel's column and the row drawn at a point (its rows stand around the band in the middle).
std::pair<int, int> wheelRowAt(PickerView& picker, Point local) {
  // The columns share the width equally: with three in a width of 300, x = 250 falls in column 2.
  // The clamp keeps a point on the right edge in the last column.
  int components = std::max(1, picker.componentCount());
  Rect b = picker.bounds();
  int component = std::clamp(int(local.x / (b.width() / components)), 0, components - 1);
  // Counted from the selected row in the middle: 1.4 row heights below it gives 1, and 1.6 above
  // it gives -2. The resulting row may lie past either end of the wheel; turnWheel() brings it
  // back.
  int steps = int(std::lround((local.y - b.midY()) / PickerView::kRowHeight));
  return {component, picker.selectedRowInComponent(component) + steps};
}

Result turnWheel(PickerView& picker, int component, int row) {
  int rows = picker.rowCount(component);
  // This has to come before the clamp below, whose upper bound would be -1 for an empty wheel,
  // under its lower bound of 0. With ten rows, asking for row 12 picks row 9.
  if (rows <= 0) return refused("the wheel is empty");
  if (!picker.pick(std::clamp(row, 0, rows - 1), component)) return refused("the wheel is disabled");
  return done();
}

const char* kNothingTaps = "nothing there answers a tap";

// The form sheet on top that a drag down closes; null when the top screen is no such sheet.
ViewController* sheetClosedByDrag(Window& window) {
  auto [base, alert] = topScreens(window);
  // An alert has to be answered before the sheet under it can go, and the root screen was not
  // presented, so there is nothing to dismiss. touchEnded() asks again at the lift, since the
  // answer can change during a drag.
  if (alert || !base || base == window.rootViewController.get()) return nullptr;
  if (base->modalPresentationStyle != ModalPresentationStyle::FormSheet || base->modalInPresentation)
    return nullptr;
  return base;
}

}  // namespace

// The touch in progress: where it went down, what was under it and what follows its drag.
struct TouchPath::Touch {
  // Sheet: a system sheet's content; Dismiss: a form sheet pulled down.
  enum class Follower { None, Responder, Slider, Area, Reorder, RowSwipe, Wheel, Pages, Scroll, Sheet, Dismiss };
  // Both are points of the screen. `start` stays put for distances over the whole drag, while
  // `last` moves along so that touchMoved() can tell the latest step.
  Point start, last;
  Hit hit;
  // Held weakly because the screen may drop the view while the finger is down. It is locked before
  // each use, and an empty result means that the view is gone.
  std::weak_ptr<View> view;  // the view under the finger when it went down
  // The lock or home screen the finger went down on: what it touched stays until the lift, should
  // that screen be made afresh meanwhile.
  Ref<View> cover;
  // Once set, it stays set for the rest of the touch, so a finger that comes back to where it
  // started does not end in a tap.
  bool dragging = false;
  Follower follower = Follower::None;
  std::weak_ptr<View> followed;  // the view following the drag
  // Scrolling is worked out from this offset and the whole distance moved, not added up step by
  // step, so clamping at an end leaves no drift when the finger turns back.
  Point followedStartOffset;     // a scroll view's offset when the drag began
  std::weak_ptr<ViewController> sheet;  // the form sheet a drag down closes
};

TouchPath::TouchPath(Window& window) : window_(window) {}
// Defined here because Touch is a complete type only in this file, and destroying touch_ needs the
// complete type.
TouchPath::~TouchPath() = default;

// The layers are tried from the front to the back, and the first that claims the point returns, so
// the order of the checks is what decides who gets a touch. A layer left at None means that
// nothing takes it, except that `popover` may then be set.
TouchPath::Hit TouchPath::hitTest(Point p) {
  Hit hit;
  Rect screen = Screen::mainScreen().bounds();
  if (View* cover = HomeScreen::cover(screen)) {
    // Only the lock screen or the home screen is on show.
    cover->layoutIfNeeded();
    Point local;
    if (View* v = deepest(*cover, p, &local)) {
      hit.layer = Hit::Layer::Overlay;
      hit.view = v;
      hit.local = local;
    }
    return hit;
  }
  // The checks below compare the point with frames, so pending layout has to be done first or they
  // would go by old positions.
  window_.layoutIfNeeded();
  if (ProgressOverlay::isBusy()) {
    hit.layer = Hit::Layer::Blocked;
    hit.why = "busy: " + ProgressOverlay::status() + " (no touch reaches the screen until it is done)";
    return hit;
  }
  if (auto sheets = SystemSheet::onShow(screen, ScreenRenderer::statusBarHeight(window_));
      !sheets.empty()) {
    // The sheet on top takes every touch: its buttons answer, the rest of it does nothing.
    const SystemSheet& top = sheets.back();
    hit.layer = Hit::Layer::Sheet;
    // A button wins. A point off the panel gets the sheet's `outside` action, and one on the panel
    // between the buttons leaves press empty, which tap() refuses.
    if (const SystemSheet::Button* b = top.buttonAt(p)) hit.press = b->press;
    else if (!inside(top.panel, p)) hit.press = top.outside;
    // Set independently of press, so a finger that goes down on a button in the scrolling part can
    // still drag the content.
    if (top.scroll && inside(top.scrollArea, p)) hit.scrollSheet = top.scroll;
    return hit;
  }
  auto [base, alert] = topScreens(window_);
  if (!base || !inside(screen, p)) return hit;
  if (alert) {
    const ScreenLayout::Alert layout = ScreenLayout::alert(*alert, screen);
    hit.alert = alert;
    for (const auto& [field, r] : layout.fields)
      if (inside(r, p)) hit.alertField = field;
    for (const auto& [action, r] : layout.buttons)
      if (inside(r, p)) hit.action = action;
    if (layout.cancel && inside(layout.cancelRect, p)) hit.action = layout.cancel;
    // A point beside the buttons and fields is Blocked and not None, so that the screen under the
    // alert stays out of reach and the caller is told why.
    if (hit.action || hit.alertField) {
      hit.layer = Hit::Layer::Alert;
    } else {
      hit.layer = Hit::Layer::Blocked;
      hit.why = "an alert is open: answer it first";
    }
    return hit;
  }
  if (auto keys = Keyboard::frame(); keys && inside(*keys, p)) {
    // The accessory view is tested before the keys because its frame lies within the keyboard's.
    // Where none of its views takes the point, the hit is returned empty and does not fall through
    // to a key.
    if (View* accessory = Keyboard::accessoryView(); accessory && inside(accessory->frame(), p)) {
      Point local;
      if (View* v = deepest(*accessory, p - accessory->frame().origin, &local)) {
        hit.layer = Hit::Layer::Overlay;
        hit.view = v;
        hit.local = local;
      }
      return hit;
    }
    hit.layer = Hit::Layer::Keyboard;
    hit.local = p;
    return hit;
  }
  if (base == window_.rootViewController.get()) {
    // Views over the whole root screen lie in its coordinates, over the bars too.
    auto over = ScreenLayout::overlays(*base);
    // The last overlay is asked first. One that has no view taking the point lets it through to
    // the next, and in the end to the bars and the content.
    for (auto it = over.rbegin(); it != over.rend(); ++it) {
      Point local;
      if (View* v = deepest(**it, p - (*it)->frame().origin, &local)) {
        hit.layer = Hit::Layer::Overlay;
        hit.view = v;
        hit.local = local;
        return hit;
      }
    }
  }
  // Only a popover's panel takes touches; a tap anywhere else closes it.
  if (ScreenLayout::isTabletPopover(*base) && !inside(base->view()->frame(), p)) {
    // The layer stays None and no view is set: tap() closes the popover, while a drag or a scroll
    // from here is refused.
    hit.popover = base;
    return hit;
  }
  std::vector<ScreenLayout::Placed> placed;
  placeTop(window_, [&placed](const ScreenLayout::Placed& pl) { placed.push_back(pl); });
  // The renderer draws in this order: what comes later lies on top.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    const ScreenLayout::Placed& pl = *it;
    if (!inside(pl.rect, p)) continue;
    switch (pl.kind) {
      case ScreenLayout::Placed::Kind::TabBar: {
        auto& tabs = static_cast<TabBarController&>(*pl.controller);
        hit.layer = Hit::Layer::TabBar;
        hit.tabs = &tabs;
        const auto cells = ScreenLayout::tabs(tabs, pl.rect);
        // Between two cells the tab keeps its starting value, and tap() refuses a negative one.
        for (size_t i = 0; i < cells.size(); ++i)
          if (inside(cells[i], p)) hit.tab = int(i);
        return hit;
      }
      case ScreenLayout::Placed::Kind::NavigationBar: {
        auto& nav = static_cast<NavigationController&>(*pl.controller);
        hit.layer = Hit::Layer::NavigationBar;
        const auto bar = ScreenLayout::navigationBar(nav, pl.rect, pl.statusBar);
        if (bar.back && inside(*bar.back, p)) {
          hit.back = &nav;
          return hit;
        }
        for (const auto* side : {&bar.left, &bar.right}) {
          for (const auto& [item, r] : *side) {
            if (!inside(r, p)) continue;
            // Set even for an item with a custom view. If no part of that view takes the point,
            // the view is null and tap() falls back to the item itself.
            hit.barItem = item;
            if (item->customView) {
              Point local;
              hit.view = deepest(*item->customView, p - r.origin, &local);
              hit.local = local;
            }
            return hit;
          }
        }
        auto top = nav.topViewController();
        // A title view can be wider than the room between the bar's items. A touch counts only
        // where it is in both rectangles, the same cut that frameOf() makes with titleRoom as the
        // clip.
        if (bar.titleView && top && top->navigationItem().titleView &&
            inside(*bar.titleView, p) && inside(bar.titleRoom, p)) {
          Point local;
          hit.view = deepest(*top->navigationItem().titleView, p - bar.titleView->origin, &local);
          hit.local = local;
        }
        return hit;
      }
      case ScreenLayout::Placed::Kind::Content: {
        // The placed rectangle includes the status bar strip: one at y 0 with height 800 and a
        // status bar of 20 gives content from 20 with height 780. frameOf() builds its anchor by
        // the same sum, and the two have to stay alike.
        Rect content(pl.rect.minX(), pl.rect.minY() + pl.statusBar, pl.rect.width(),
                     pl.rect.height() - pl.statusBar);
        if (!inside(content, p)) return hit;  // the status bar
        Point local;
        if (View* v = deepest(*pl.controller->view(), p - content.origin, &local)) {
          hit.layer = Hit::Layer::Content;
          hit.view = v;
          hit.local = local;
        }
        // The frontmost piece ends the search even when none of its views takes the point, so a
        // touch does not go through it to a piece behind.
        return hit;
      }
    }
  }
  return hit;
}

namespace {

// A point of `from`'s coordinates in `to`'s, `to` being `from` or one of its ancestors.
Point convertUp(const View& from, Point p, const View& to) {
  // The reverse of the step deepest() makes: add the view's origin, then take off the parent's
  // scroll offset. Point 5 of a cell at 110 in a list scrolled by 100 is 5 + 110 - 100 = 15 in the
  // list.
  for (const View* v = &from; v && v != &to; v = v->superview()) {
    p = p + v->frame().origin;
    if (v->superview()) p = p - scrollOffset(*v->superview());
  }
  return p;
}

// A tap on a view or the first view above it that answers one.
Result tapView(View& hitView, Point local) {
  // Handlers run inside this pool, so what they autorelease goes when the tap is over and does not
  // pile up over many taps.
  AutoreleasePool::Scope event;
  Ref<View> keep = hitView.shared_from_this();  // the tap may take it off the screen
  for (View* v = &hitView; v; v = v->superview()) {
    Point p = convertUp(hitView, local, *v);
    // The responder is asked before the view's kind is looked at. If it answers false, the same
    // view still gets its turn as a control, text or cell, and then the views above it.
    if (auto* r = dynamic_cast<TouchResponder*>(v); r && r->tapped(p)) return done();
    if (auto* c = dynamic_cast<Control*>(v)) {
      // A control takes the touch whether or not it does anything with it.
      if (!c->isInteractive()) return refused("it is disabled");
      if (auto* b = dynamic_cast<Button*>(c)) return b->tap() ? done() : refused("it is disabled");
      if (auto* s = dynamic_cast<Switch*>(c)) return s->toggle() ? done() : refused("it is disabled");
      if (auto* seg = dynamic_cast<SegmentedControl*>(c)) {
        if (seg->numberOfSegments() == 0) return refused(kNothingTaps);
        // With three segments in a width of 300, x = 210 gives 2.1 and so segment 2, and x = 300
        // gives 3, which is brought back to 2. The max() keeps a negative x out of the unsigned
        // conversion, and the check above rules out a division by zero.
        double w = seg->bounds().width() / double(seg->numberOfSegments());
        size_t i = std::min(seg->numberOfSegments() - 1, size_t(std::max(0.0, p.x / w)));
        return seg->select(i) ? done() : refused("that segment is disabled");
      }
      if (auto* f = dynamic_cast<TextField*>(c))
        return f->becomeFirstResponder() ? done() : refused("the field takes no typing");
      if (auto* a = dynamic_cast<TouchArea*>(c)) return a->touchAt(p) ? done() : refused("it is disabled");
      // The left half goes a page back and the right half a page on; a tap does not jump to the
      // dot under the finger.
      if (auto* pc = dynamic_cast<PageControl*>(c))
        return pc->swipe(p.x < pc->bounds().midX() ? -1 : 1) ? done() : refused("no page that way");
      if (dynamic_cast<Slider*>(c)) return refused("a slider is dragged");
      // Reached only by controls of none of the kinds above, which act through their targets. One
      // without targets ends the tap here too: it is not passed to the views around it.
      if (c->targetCount() > 0) {
        c->sendActionsForControlEvents(kTouchDown);
        c->sendActionsForControlEvents(kTouchUpInside);
        return done();
      }
      return refused(kNothingTaps);
    }
    if (auto* tv = dynamic_cast<TextView*>(v))
      return tv->becomeFirstResponder() ? done() : refused("the text takes no typing");
    if (auto* picker = dynamic_cast<PickerView*>(v)) {
      auto [component, row] = wheelRowAt(*picker, p);
      return turnWheel(*picker, component, row);
    }
    if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
      if (auto row = rowOf(cell); row && row->table) {
        if (!cell->userInteractionEnabled) return refused("the row is disabled");
        return row->table->tapRow(row->path) ? done() : refused("the row does not answer");
      }
    }
    if (auto* cell = dynamic_cast<CollectionViewCell*>(v)) {
      if (auto row = rowOf(cell); row && row->collection)
        return row->collection->tapItem(row->path) ? done() : refused("the item does not answer");
    }
  }
  return refused(kNothingTaps);
}

}  // namespace

// Taps inside one tree from a point of its own coordinates. It does not go through hitTest(), so
// an alert, a sheet or a busy overlay on the screen plays no part.
TouchPath::Result TouchPath::tapIn(View& root, Point local) {
  Point at;
  View* hit = deepest(root, local, &at);
  if (!hit) return refused(kNothingTaps);
  return tapView(*hit, at);
}

TouchPath::Result TouchPath::tap(Point at) {
  Hit hit = hitTest(at);
  switch (hit.layer) {
    case Hit::Layer::None:
      if (hit.popover) {
        // Dismissing can drop the last other reference to the controller while its own method is
        // still running, so one is held here. The alert below is held for the same reason.
        Ref<ViewController> keep = hit.popover->shared_from_this();
        hit.popover->dismissViewControllerAnimated(true);
        return done();
      }
      return refused(kNothingTaps);
    case Hit::Layer::Blocked:
      return refused(hit.why);
    case Hit::Layer::Sheet: {
      if (!hit.press) return refused(kNothingTaps);
      AutoreleasePool::Scope event;
      return hit.press() ? done() : refused(kNothingTaps);
    }
    case Hit::Layer::Alert: {
      if (hit.alertField)
        return hit.alertField->becomeFirstResponder() ? done() : refused("the field takes no typing");
      Ref<ViewController> keep = hit.alert->shared_from_this();
      return hit.alert->answer(hit.action->title) ? done() : refused("it is disabled");
    }
    case Hit::Layer::Keyboard: {
      AutoreleasePool::Scope event;
      return Keyboard::press(at) ? done() : refused("no key there takes it");
    }
    case Hit::Layer::TabBar:
      if (hit.tab < 0) return refused(kNothingTaps);
      return hit.tabs->tapTab(hit.tab) ? done() : refused("that tab does not open now");
    case Hit::Layer::NavigationBar:
      // The order matters: the back button first, then a view inside a custom item or title, and
      // the plain item last, as an item with a custom view can have both view and barItem set.
      if (hit.back) return hit.back->goBack() ? done() : refused("no way back");
      if (hit.view) return tapView(*hit.view, hit.local);
      if (hit.barItem) {
        if (!hit.barItem->enabled) return refused("it is disabled");
        return hit.barItem->tap() ? done() : refused("it is disabled");
      }
      return refused(kNothingTaps);
    case Hit::Layer::Overlay:
    case Hit::Layer::Content:
      // hitTest() sets these two layers only together with a view, so the pointer needs no check.
      // A new place that sets either layer has to keep to that.
      return tapView(*hit.view, hit.local);
  }
  return refused(kNothingTaps);
}

TouchPath::Result TouchPath::doubleTap(Point at) {
  Hit hit = hitTest(at);
  // Views inside a navigation bar are not offered a double tap; they get the two taps below.
  if (hit.view && (hit.layer == Hit::Layer::Content || hit.layer == Hit::Layer::Overlay)) {
    AutoreleasePool::Scope event;
    Ref<View> keep = hit.view->shared_from_this();
    for (View* v = hit.view; v; v = v->superview()) {
      if (auto* r = dynamic_cast<TouchResponder*>(v);
          r && r->doubleTapped(convertUp(*hit.view, hit.local, *v)))
        return done();
    }
  }
  // Nothing reads a double tap there: it is two taps.
  Result first = tap(at);
  // If the first tap is refused, no second follows. Once the first has been taken the gesture
  // counts as done, whatever the second one meets.
  if (!first) return first;
  // Lets the work started by the first tap finish. The second tap() makes its own hit test, so it
  // lands on the screen as the first one left it.
  Application::sharedApplication().runUntilIdle();
  tap(at);
  return done();
}

TouchPath::Result TouchPath::hold(Point at, std::optional<double> seconds) {
  Hit hit = hitTest(at);
  if (hit.layer == Hit::Layer::Blocked) return refused(hit.why);
  if (hit.view && LongPressGestureRecognizer::minimumFor(*hit.view)) {
    // A false answer means that the press was not taken, for example because it was shorter than
    // the minimum, and the gesture then goes on as a tap at the same point.
    if (LongPressGestureRecognizer::press(*hit.view, seconds)) return done();
    if (seconds) {
      // Lifted before the press was long enough: the lift is a tap.
      return tap(at);
    }
  }
  // Nothing there answers a hold: the finger's lift is a tap, as on the device.
  return tap(at);
}

bool TouchPath::touchInProgress() const { return bool(touch_); }

TouchPath::Result TouchPath::touchBegan(Point at) {
  // Replaces any touch left over. A blocked touch is stored as well, so that the moves and the
  // lift that follow are refused for the same reason.
  touch_ = std::make_unique<Touch>();
  touch_->start = touch_->last = at;
  touch_->hit = hitTest(at);
  if (touch_->hit.view) touch_->view = touch_->hit.view->weak_from_this();
  if (touch_->hit.layer == Hit::Layer::Overlay)
    if (View* cover = HomeScreen::coverShown()) touch_->cover = cover->shared_from_this();
  if (touch_->hit.layer == Hit::Layer::Blocked) return refused(touch_->hit.why);
  return done();
}

TouchPath::Result TouchPath::touchMoved(Point at) {
  if (!touch_) return refused("no finger is down");
  Touch& t = *touch_;
  Point prev = t.last;
  t.last = at;
  if (t.hit.layer == Hit::Layer::Blocked) return refused(t.hit.why);
  if (!t.dragging) {
    // A move within the slop is accepted but reaches no view, as it may still turn out to be a
    // tap.
    if (std::hypot(at.x - t.start.x, at.y - t.start.y) < kDragSlop) return done();
    t.dragging = true;
    // The first step is measured from where the finger went down, so the distance covered inside
    // the slop is not lost to the follower.
    prev = t.start;
    // Who follows the drag: the first view from the finger up that reads one.
    Ref<View> under = t.view.lock();
    const double dx = at.x - t.start.x, dy = at.y - t.start.y;
    // An exact diagonal counts as up or down, because the comparison is strict.
    const bool across = std::abs(dx) > std::abs(dy);
    for (View* v = under.get(); v && t.follower == Touch::Follower::None; v = v->superview()) {
      // Views are asked about the point where the finger went down, not where it is now: the drag
      // belongs to what was touched first.
      Point p = convertUp(*under, t.hit.local, *v);
      Touch::Follower f = Touch::Follower::None;
      if (auto* r = dynamic_cast<TouchResponder*>(v); r && r->dragBegan(p)) {
        f = Touch::Follower::Responder;
      } else if (auto* s = dynamic_cast<Slider*>(v); s && s->isInteractive()) {
        f = Touch::Follower::Slider;
      } else if (auto* a = dynamic_cast<TouchArea*>(v); a && a->isInteractive()) {
        f = Touch::Follower::Area;
      } else if (auto* pc = dynamic_cast<PageControl*>(v); pc && across) {
        // Only a sideways drag gets here. An up or down one leaves the follower at None, and the
        // walk goes on to a scroll view around the page control. The wheel below does the
        // opposite.
        f = Touch::Follower::Pages;
      } else if (dynamic_cast<PickerView*>(v) && !across) {
        f = Touch::Follower::Wheel;
      } else if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
        auto row = rowOf(cell);
        // In an editing table a drag in any direction moves the row. Otherwise only a leftward one
        // is the row's, and the rest go on to the scroll views around the cell.
        if (row && row->table && row->table->isEditing()) f = Touch::Follower::Reorder;
        else if (row && row->table && across && dx < 0) f = Touch::Follower::RowSwipe;
      } else if (auto* sv = dynamic_cast<ScrollView*>(v); sv && sv->scrollEnabled) {
        const Point room = sv->maximumContentOffset();
        // A scroll view with no room in the drag's direction leaves it to one further out, so a
        // sideways strip inside a tall list does not stop the list from scrolling. A paged view
        // takes the drag even without room.
        if ((across && room.x > 0) || (!across && room.y > 0) || sv->pagingEnabled) {
          f = Touch::Follower::Scroll;
          t.followedStartOffset = sv->contentOffset;
        }
      }
      if (f != Touch::Follower::None) {
        t.follower = f;
        t.followed = v->weak_from_this();
      }
    }
    // A hit on a system sheet carries no view, so the walk above found nothing; the layer alone
    // decides.
    if (t.hit.layer == Hit::Layer::Sheet) t.follower = Touch::Follower::Sheet;
    // A form sheet goes with a drag down that nothing else takes, or that pulls a list at its top.
    const bool pulled = t.follower == Touch::Follower::None ||
                        (t.follower == Touch::Follower::Scroll && t.followedStartOffset.y <= 0);
    if (!across && dy > 0 && pulled &&
        (t.hit.layer == Hit::Layer::Content || t.hit.layer == Hit::Layer::NavigationBar)) {
      // This can replace a Scroll follower chosen above: pulling down a list that is already at
      // its top moves the sheet and leaves the list alone.
      if (ViewController* sheet = sheetClosedByDrag(window_)) {
        t.follower = Touch::Follower::Dismiss;
        t.sheet = sheet->shared_from_this();
      }
    }
  }
  if (t.follower == Touch::Follower::Sheet) {
    // The sign is that of scroll(): a finger going up from 300 to 280 gives 20, which moves on to
    // later content.
    if (t.hit.scrollSheet) t.hit.scrollSheet(prev.y - at.y);
    return done();
  }
  Ref<View> followed = t.followed.lock();
  // Empty when no view reads the drag or when the one that did is gone. The moves still count as
  // taken, and touchEnded() gives the refusal.
  if (!followed) return done();
  auto localOf = [this, &followed](Point screen) {
    auto frame = frameOf(*followed);
    return frame ? screen - frame->origin + scrollOffset(*followed) : screen;
  };
  switch (t.follower) {
    case Touch::Follower::Responder:
      dynamic_cast<TouchResponder&>(*followed).dragMoved(localOf(prev), localOf(at));
      break;
    case Touch::Follower::Slider: {
      auto& s = static_cast<Slider&>(*followed);
      double w = std::max(1.0, s.bounds().width());
      // The position within the width becomes the share of the range: on a slider from 0 to 10
      // that is 200 wide, x = 50 gives 2.5. A finger past either end holds the nearest limit, and
      // the minimum width of 1 avoids dividing by zero.
      double x = std::clamp(localOf(at).x / w, 0.0, 1.0);
      s.slideTo(s.minimumValue + x * (s.maximumValue - s.minimumValue));
      break;
    }
    case Touch::Follower::Area: {
      auto& a = static_cast<TouchArea&>(*followed);
      Point p = localOf(at);
      Rect b = a.bounds();
      // A finger that leaves the area goes on working it at the nearest edge, so touchAt() gets
      // points within the width and height.
      a.touchAt(Point{std::clamp(p.x, 0.0, b.width()), std::clamp(p.y, 0.0, b.height())});
      break;
    }
    case Touch::Follower::Scroll: {
      auto& sv = static_cast<ScrollView&>(*followed);
      // The content goes with the finger: 30 up from a starting offset of 100 gives 130.
      Point offset{t.followedStartOffset.x - (at.x - t.start.x),
                   t.followedStartOffset.y - (at.y - t.start.y)};
      const Point end = sv.maximumContentOffset();
      offset.x = std::clamp(offset.x, 0.0, end.x);
      offset.y = std::clamp(offset.y, 0.0, end.y);
      // Held against an end, the offset stops changing and scrollTo() is not called again for each
      // move.
      if (offset.x != sv.contentOffset.x || offset.y != sv.contentOffset.y) sv.scrollTo(offset);
      break;
    }
    default:
      break;  // the others act when the finger lifts
  }
  return done();
}

TouchPath::Result TouchPath::touchEnded(Point at, double heldSeconds) {
  if (!touch_) return refused("no finger is down");
  if (touch_->hit.layer == Hit::Layer::Blocked) {
    // Copied first, because the reset frees the Touch that holds the text.
    std::string why = touch_->hit.why;
    touch_.reset();
    return refused(why);
  }
  // A lift far from the start with no move in between is still a drag. This call picks the
  // follower and gives it the whole distance.
  if (!touch_->dragging && std::hypot(at.x - touch_->start.x, at.y - touch_->start.y) >= kDragSlop)
    touchMoved(at);
  // Taken out of touch_ before anything acts, so the handlers run below find no touch in progress
  // and can begin one of their own. It also ends the touch on every return from here.
  std::unique_ptr<Touch> t = std::move(touch_);
  if (!t->dragging) {
    Ref<View> under = t->view.lock();
    if (under && heldSeconds > 0) {
      if (auto minimum = LongPressGestureRecognizer::minimumFor(*under); minimum && heldSeconds >= *minimum)
        return hold(t->start, heldSeconds);
    }
    // Uses the point where the finger went down, but with a new hit test, so the tap goes to what
    // is there at the lift.
    return tap(t->start);
  }
  const double dx = at.x - t->start.x, dy = at.y - t->start.y;
  // The content was already scrolled by the moves, so the lift only reports whether there was
  // anything to scroll.
  if (t->follower == Touch::Follower::Sheet)
    return t->hit.scrollSheet ? done() : refused("nothing there follows a drag");
  if (t->follower == Touch::Follower::Dismiss) {
    Ref<ViewController> sheet = t->sheet.lock();
    // During the drag the sheet may have been closed, covered by an alert or had another screen
    // presented over it. Only the sheet that is still on top may be dismissed.
    if (!sheet || sheet.get() != sheetClosedByDrag(window_)) return refused("the sheet is gone");
    // Measured at the lift and not at the furthest point: on a screen 800 high the finger has to
    // end at least 200 below its start, so moving back up calls the closing off.
    if (dy < Screen::mainScreen().bounds().height() / 4)
      return refused("drag further down to close the sheet");
    AutoreleasePool::Scope event;
    sheet->dismissByDrag();
    return done();
  }
  Ref<View> followed = t->followed.lock();
  if (!followed) return refused("nothing there follows a drag");
  AutoreleasePool::Scope event;
  switch (t->follower) {
    case Touch::Follower::Responder: {
      auto frame = frameOf(*followed);
      Point p = frame ? at - frame->origin + scrollOffset(*followed) : at;
      dynamic_cast<TouchResponder&>(*followed).dragEnded(p);
      return done();
    }
    // The moves have already set the value, so nothing is left to do.
    case Touch::Follower::Slider:
    case Touch::Follower::Area:
      return done();
    case Touch::Follower::Scroll: {
      auto& sv = static_cast<ScrollView&>(*followed);
      if (sv.pagingEnabled) {
        // A paged view settles on the page the drag went towards.
        const double w = std::max(1.0, sv.bounds().width()), h = std::max(1.0, sv.bounds().height());
        const bool across = std::abs(dx) > std::abs(dy);
        Point offset = t->followedStartOffset;
        if (across) {
          // Counted from the offset at the start, so one drag turns one page however long it is.
          // With pages 320 wide and a start at 320, a leftward drag gives page 1 + 1 = 2 and
          // offset 640.
          double page = std::round(offset.x / w) + (dx < 0 ? 1 : -1);
          // The inner max() keeps the clamp's upper bound from falling below 0 when the content is
          // narrower than a page.
          offset.x = std::clamp(page * w, 0.0, std::max(0.0, sv.contentSize.width - w));
        } else {
          double page = std::round(offset.y / h) + (dy < 0 ? 1 : -1);
          offset.y = std::clamp(page * h, 0.0, std::max(0.0, sv.contentSize.height - h));
        }
        sv.scrollTo(offset);
      }
      // No coasting is played after the lift, so the scroll view is told at once that it has come
      // to rest. This follows the paging above so that the handler sees the final offset.
      if (sv.didEndDecelerating) sv.didEndDecelerating(sv);
      return done();
    }
    case Touch::Follower::Pages: {
      auto& pc = static_cast<PageControl&>(*followed);
      return pc.swipe(dx < 0 ? 1 : -1) ? done() : refused("no page that way");
    }
    case Touch::Follower::Wheel: {
      auto& picker = static_cast<PickerView&>(*followed);
      Ref<View> under = t->view.lock();
      Point p = under ? convertUp(*under, t->hit.local, picker) : Point{};
      // Only the column is wanted, and it comes from where the finger went down, so drifting
      // sideways does not turn a neighbouring wheel.
      auto [component, row] = wheelRowAt(picker, p);
      (void)row;
      // Pulling down brings earlier rows to the middle: two row heights down gives -2.
      int steps = int(std::lround(-dy / PickerView::kRowHeight));
      return turnWheel(picker, component, picker.selectedRowInComponent(component) + steps);
    }
    case Touch::Follower::Reorder: {
      auto* table = ancestorOfKind<TableView>(followed->superview());
      auto from = rowOf(followed.get());
      // The row under the lift is found by a new hit test. A collection item there has a null
      // table and so fails the comparison below, as does a row of another list.
      Hit end = hitTest(at);
      auto to = end.view ? rowOf(end.view) : std::nullopt;
      if (!table || !from || !to || to->table != table) return refused("drop it on a row of the same list");
      return table->moveRow(from->path, to->path) ? done() : refused("that row does not move");
    }
    case Touch::Follower::RowSwipe: {
      // A swipe across most of the row runs its first action, as a full swipe does.
      auto row = rowOf(followed.get());
      // A row 320 wide needs the finger to end at least 160 to the left of its start, so sliding
      // back before the lift cancels the swipe.
      if (!row || -dx < followed->bounds().width() / 2) return refused("swipe further to act");
      return row->table->swipeToDelete(row->path) ? done() : refused("the row has no swipe action");
    }
    case Touch::Follower::None:
    case Touch::Follower::Sheet:    // answered above
    case Touch::Follower::Dismiss:
      break;
  }
  return refused("nothing there follows a drag");
}

TouchPath::Result TouchPath::drag(Point from, Point to) {
  Result r = touchBegan(from);
  if (!r) {
    // touchEnded() is not reached on this path, so the refused touch has to be cleared here or
    // touchInProgress() would go on saying yes.
    touch_.reset();
    return r;
  }
  const int steps = 8;
  // Goes in equal steps so that followers see a movement and not one jump; the last step lands
  // exactly on `to`. If the whole way is shorter than the slop, touchEnded() makes it a tap at
  // `from`.
  for (int i = 1; i <= steps; ++i) {
    double f = double(i) / steps;
    touchMoved(Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  return touchEnded(to);
}

TouchPath::Result TouchPath::scroll(Point at, double dy) {
  Hit hit = hitTest(at);
  if (hit.layer == Hit::Layer::Blocked) return refused(hit.why);
  if (hit.layer == Hit::Layer::Sheet) {
    if (!hit.scrollSheet) return refused("nothing there scrolls");
    return hit.scrollSheet(dy) ? done() : refused("it is scrolled to its end");
  }
  if (!hit.view) return refused("nothing there scrolls");
  for (View* v = hit.view; v; v = v->superview()) {
    if (auto* r = dynamic_cast<TouchResponder*>(v);
        r && r->scrolled(convertUp(*hit.view, hit.local, *v), dy))
      return done();
    if (auto* picker = dynamic_cast<PickerView*>(v)) {
      auto [component, row] = wheelRowAt(*picker, convertUp(*hit.view, hit.local, *picker));
      (void)row;
      // One call turns the wheel by one row, whether dy is 5 or 500; only its sign counts, and 0
      // keeps the selected row.
      int steps = dy > 0 ? 1 : dy < 0 ? -1 : 0;
      return turnWheel(*picker, component, picker->selectedRowInComponent(component) + steps);
    }
    auto* sv = dynamic_cast<ScrollView*>(v);
    if (!sv || !sv->scrollEnabled) continue;
    const double end = sv->maximumContentOffset().y;
    // A view with no room up or down passes the scroll to the next one out. One that has room but
    // stands at its end stops the walk with a refusal below, so the outer view does not start to
    // move.
    if (end <= 0) continue;
    // A positive dy goes towards the end: from 90 by 50 with an end of 100 stops at 100.
    double y = std::clamp(sv->contentOffset.y + dy, 0.0, end);
    if (y == sv->contentOffset.y) return refused("it is scrolled to its end");
    sv->scrollTo(Point{sv->contentOffset.x, y});
    return done();
  }
  return refused("nothing there scrolls");
}

TouchPath::Result TouchPath::pinch(Point centre, double scale) {
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(scale > 0) || !std::isfinite(scale)) return refused("a pinch scales by a positive factor");
  Hit hit = hitTest(centre);
  if (hit.layer == Hit::Layer::Blocked) return refused(hit.why);
  if (!hit.view) return refused("nothing there answers a pinch");
  AutoreleasePool::Scope event;
  // Holds the touched view through the walk, because a responder may take it off the screen while
  // it answers.
  Ref<View> keep = hit.view->shared_from_this();
  for (View* v = hit.view; v; v = v->superview()) {
    if (auto* r = dynamic_cast<TouchResponder*>(v);
        r && r->pinched(convertUp(*hit.view, hit.local, *v), scale))
      return done();
  }
  return refused("nothing there answers a pinch");
}

// ---- Where things are -------------------------------------------------------------------------

namespace {

// Where a view placed at the top of a tree (an anchor) is, and the part of the screen it is cut to.
struct Anchor {
  const View* view;
  // The screen point of the view's own top left corner; its frame's origin is not added again.
  Point at;
  Rect clip;
};

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
  double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  // Rectangles that only share an edge have no area in common and count as not overlapping: 0 to
  // 10 and 10 to 20 give nothing.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The part of `view` on show: its frame placed from the anchor its tree hangs from, cut by the
// scrolling and clipping views around it.
std::optional<Rect> placeUnder(const View& view, const std::vector<Anchor>& anchors) {
  std::vector<const View*> chain;
  const Anchor* top = nullptr;
  // Climbs until it meets an anchor, so the nearest one counts. A screen's content is placed by
  // its own anchor even though the root view may lie further up.
  for (const View* v = &view; v && !top; v = v->superview()) {
    chain.push_back(v);
    for (const Anchor& a : anchors)
      if (a.view == v) top = &a;
  }
  // The view hangs from nothing that is on show.
  if (!top) return std::nullopt;
  Point at = top->at;
  std::optional<Rect> shown = top->clip;
  for (size_t i = chain.size(); i-- > 0;) {
    const View* v = chain[i];
    // The anchor itself, last in the chain, is already placed. For the others the parent's scroll
    // comes off: from an anchor at 64, a cell at 110 in a list scrolled by 100 lands at 64 + 110 -
    // 100 = 74.
    if (i + 1 < chain.size()) at = at + v->frame().origin - scrollOffset(*chain[i + 1]);
    Rect r(at, v->frame().size);
    // Tested before the clipping below, because a view's own clipping cuts its subviews and not
    // itself.
    if (v == &view) return intersect(*shown, r);
    if (v->clipsToBounds || v->masksToBounds || dynamic_cast<const ScrollView*>(v)) {
      shown = intersect(*shown, r);
      if (!shown) return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Rect> TouchPath::frameOf(const View& view) {
  if (view.isHiddenInHierarchy()) return std::nullopt;
  Rect screen = Screen::mainScreen().bounds();
  // While the lock or home screen is on show, its tree is the only one that counts, so a view of
  // the app behind it gets no rectangle.
  if (HomeScreen::isShown() || LockScreen::isLocked()) {
    View* cover = HomeScreen::coverShown();
    if (!cover) return std::nullopt;
    return placeUnder(view, {{cover, Point{}, screen}});
  }
  window_.layoutIfNeeded();
  // The alert is left out on purpose: the answer is where the view is drawn, even if an alert over
  // it would take the touch.
  auto [base, alert] = topScreens(window_);
  (void)alert;
  if (!base) return std::nullopt;
  // The tops of the trees on show: a screen's view where the renderer placed it, a bar's view
  // where the bar lays it, the root's view at the screen's origin.
  std::vector<Anchor> anchors;
  placeTop(window_, [&anchors](const ScreenLayout::Placed& pl) {
    if (pl.kind == ScreenLayout::Placed::Kind::Content) {
      Rect content(pl.rect.minX(), pl.rect.minY() + pl.statusBar, pl.rect.width(),
                   pl.rect.height() - pl.statusBar);
      anchors.push_back({pl.controller->view().get(), content.origin, content});
      return;
    }
    if (pl.kind != ScreenLayout::Placed::Kind::NavigationBar) return;
    auto& nav = static_cast<NavigationController&>(*pl.controller);
    auto bar = ScreenLayout::navigationBar(nav, pl.rect, pl.statusBar);
    // A custom item view is cut to the bar's row, and the title view below to the room between the
    // items.
    for (const auto* side : {&bar.left, &bar.right})
      for (const auto& [item, r] : *side)
        if (item->customView) anchors.push_back({item->customView.get(), r.origin, bar.row});
    if (auto top = nav.topViewController(); top && bar.titleView && top->navigationItem().titleView)
      anchors.push_back({top->navigationItem().titleView.get(), bar.titleView->origin, bar.titleRoom});
  });
  // Gives views that lie over the whole root screen a place when they are in none of the pieces
  // above.
  if (base == window_.rootViewController.get() && base->isViewLoaded())
    anchors.push_back({base->view().get(), Point{}, screen});
  return placeUnder(view, anchors);
}

std::optional<Rect> TouchPath::frameOf(const BarButtonItem& item) {
  std::optional<Rect> found;
  placeTop(window_, [&](const ScreenLayout::Placed& pl) {
                        if (pl.kind != ScreenLayout::Placed::Kind::NavigationBar) return;
                        auto bar = ScreenLayout::navigationBar(
                            static_cast<NavigationController&>(*pl.controller), pl.rect, pl.statusBar);
                        // The item is matched by its address, so another item with the same title
                        // is not mistaken for it. One on no bar that is on show gives nothing.
                        for (const auto* side : {&bar.left, &bar.right})
                          for (const auto& [it, r] : *side)
                            if (it == &item) found = r;
                      });
  return found;
}

std::optional<Rect> TouchPath::frameOfTab(const TabBarController& tabs, int index) {
  std::optional<Rect> found;
  placeTop(window_, [&](const ScreenLayout::Placed& pl) {
                        if (pl.kind != ScreenLayout::Placed::Kind::TabBar || pl.controller != &tabs)
                          return;
                        auto cells =
                            ScreenLayout::tabs(static_cast<TabBarController&>(*pl.controller), pl.rect);
                        // An index outside the laid out tabs leaves the result empty.
                        if (index >= 0 && index < int(cells.size())) found = cells[size_t(index)];
                      });
  return found;
}

std::optional<Rect> TouchPath::frameOfBackButton(const NavigationController& nav) {
  std::optional<Rect> found;
  placeTop(window_, [&](const ScreenLayout::Placed& pl) {
                        if (pl.kind != ScreenLayout::Placed::Kind::NavigationBar || pl.controller != &nav)
                          return;
                        // The bar's layout has no back rectangle when it shows no back button, and
                        // that empty value is passed on as it is.
                        found = ScreenLayout::navigationBar(
                                    static_cast<NavigationController&>(*pl.controller), pl.rect,
                                    pl.statusBar)
                                    .back;
                      });
  return found;
}

std::optional<Rect> TouchPath::frameOf(const AlertAction& action) {
  auto [base, alert] = topScreens(window_);
  (void)base;
  if (!alert) return std::nullopt;
  auto layout = ScreenLayout::alert(*alert, Screen::mainScreen().bounds());
  // The layout keeps the cancel button apart from the others, so it has to be compared separately,
  // as in hitTest().
  if (layout.cancel == &action) return layout.cancelRect;
  for (const auto& [a, r] : layout.buttons)
    if (a == &action) return r;
  return std::nullopt;
}

std::optional<Rect> TouchPath::frameOfAlertField(const TextField& field) {
  auto [base, alert] = topScreens(window_);
  (void)base;
  if (!alert) return std::nullopt;
  auto layout = ScreenLayout::alert(*alert, Screen::mainScreen().bounds());
  // Alert fields are looked up in the alert's layout, where hitTest() finds them too, and not by
  // climbing superviews as frameOf() does for a view.
  for (const auto& [f, r] : layout.fields)
    if (f == &field) return r;
  return std::nullopt;
}

}  // namespace ui
