/*
 * Computes rectangles from the controllers' current state and draws nothing itself. Screens are
 * placed by a recursive walk: a container takes its bar off the frame, hands the rest down to the
 * child on show, and reports the pieces to a callback, the child before the bar. Separate
 * functions then divide a bar, an alert card or the progress box into its parts. No result is kept
 * between calls, and the paddings and fonts used here must stay equal to those ScreenRenderer
 * draws with.
 */
#include "platform/uikit/ScreenLayout.h"

#include <algorithm>

#include "platform/graphics/Font.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TabBarController.h"

namespace ui {

namespace {

// A custom look may decline a given controller by returning no thickness; the standard height then
// applies.
double tabBarThickness(TabBarController& tabs) {
  const auto& look = ScreenRenderer::tabBarLook();
  if (look.thickness)
    if (auto t = look.thickness(tabs)) return *t;
  // The standard bar stands over the home indicator's strip too, its tabs above it.
  return ScreenRenderer::kTabBarHeight + Screen::mainScreen().safeAreaInsets().bottom;
}

// The side position counts only when the custom look also gives a thickness for this controller,
// so the standard bar stays at the bottom.
bool tabBarAtLeft(TabBarController& tabs) {
  const auto& look = ScreenRenderer::tabBarLook();
  return look.atLeft && look.thickness && look.thickness(tabs) && look.atLeft(tabs);
}

}  // namespace

Rect ScreenLayout::tabContent(TabBarController& tabs, Rect frame) {
  // A hidden bar counts as 0 and leaves the frame unchanged, which is how place() knows there is
  // no bar to report.
  double bar = tabs.isTabBarVisible() ? tabBarThickness(tabs) : 0;
  if (bar > 0 && tabBarAtLeft(tabs))
    return Rect(frame.minX() + bar, frame.minY(), frame.width() - bar, frame.height());
  return Rect(frame.minX(), frame.minY(), frame.width(), frame.height() - bar);
}

Rect ScreenLayout::navigationContent(NavigationController& nav, Rect frame, double statusBar) {
  double top = statusBar + (nav.navigationBarHidden ? 0 : ScreenRenderer::kNavigationBarHeight);
  return Rect(frame.minX(), frame.minY() + top, frame.width(), frame.height() - top);
}

void ScreenLayout::place(ViewController& vc, Rect frame, double statusBar,
                         const std::function<void(const Placed&)>& visit) {
  // A screen whose view is not loaded reports nothing, and neither do the screens inside it.
  if (!vc.isViewLoaded()) return;
  if (auto* tabs = dynamic_cast<TabBarController*>(&vc)) {
    Rect content = tabContent(*tabs, frame);
    // The selected screen goes first so that the bar is drawn over it. It still gets the status
    // bar height, since a tab bar does not cover that strip.
    if (auto selected = tabs->selectedViewController()) place(*selected, content, statusBar, visit);
    if (content != frame) {
      double bar = tabBarThickness(*tabs);
      // A bar at the side stands below the status bar, which spans the whole width.
      visit({Placed::Kind::TabBar, tabs,
             tabBarAtLeft(*tabs)
                 ? Rect(frame.minX(), frame.minY() + statusBar, bar, frame.height() - statusBar)
                 : Rect(frame.minX(), frame.maxY() - bar, frame.width(), bar),
             statusBar});
    }
    return;
  }
  if (auto* nav = dynamic_cast<NavigationController*>(&vc)) {
    auto top = nav->topViewController();
    if (nav->navigationBarHidden) {
      // Without a bar the screen gets the whole frame and the status bar height, so the renderer
      // can extend its background under the status bar.
      if (top) place(*top, frame, statusBar, visit);
      return;
    }
    double barH = statusBar + ScreenRenderer::kNavigationBarHeight;
    Rect content = navigationContent(*nav, frame, statusBar);
    // The content already starts below the status bar and the navigation bar, so 0 is passed on;
    // passing statusBar again would push the screen down twice.
    if (top) place(*top, content, 0, visit);
    visit({Placed::Kind::NavigationBar, nav,
           Rect(frame.minX(), frame.minY(), frame.width(), barH), statusBar});
    return;
  }
  visit({Placed::Kind::Content, &vc, frame, statusBar});
}

std::vector<View*> ScreenLayout::overlays(ViewController& root) {
  std::vector<View*> out;
  if (!root.isViewLoaded()) return out;
  // Views of the loaded child screens. A subview of the root that is not among them counts as an
  // overlay.
  std::vector<const View*> screens;
  auto note = [&](const Ref<ViewController>& vc) {
    if (vc && vc->isViewLoaded()) screens.push_back(vc->view().get());
  };
  if (auto* tab = dynamic_cast<TabBarController*>(&root))
    for (auto& vc : tab->viewControllers()) note(vc);
  if (auto* nav = dynamic_cast<NavigationController*>(&root))
    for (auto& vc : nav->viewControllers()) note(vc);
  for (auto& vc : root.childViewControllers()) note(vc);
  // With no child screen loaded, the subviews cannot be told from the root's own content, so none
  // is an overlay.
  if (screens.empty()) return out;
  for (const Ref<View>& sub : root.view()->subviews()) {
    if (std::find(screens.begin(), screens.end(), sub.get()) == screens.end())
      out.push_back(sub.get());
  }
  return out;
}

double ScreenLayout::barItemWidth(const BarButtonItem& item) {
  // The phone ignores a negative space: the items keep the bar's margin at its edges.
  if (item.systemItem == BarButtonSystemItem::FixedSpace) return std::max(0.0, item.width);
  if (item.systemItem == BarButtonSystemItem::FlexibleSpace) return 0;
  if (item.customView) return item.customView->frame().width();
  // The padding is part of the width an item takes but not of its rectangle: an image 24 points
  // wide takes 32, and navigationBar() takes the 8 off again. Custom views get none.
  const double pad = 8;
  if (item.image) return pad + item.image->size().width;
  if (item.systemItem == BarButtonSystemItem::Search) return pad + kMagnifierSize;
  std::string text = item.systemItem == BarButtonSystemItem::Add ? "+" : item.displayTitle();
  // The same font choice as in drawBarItem; if the two differ, the text no longer fits its
  // measured width.
  Font font = item.systemItem == BarButtonSystemItem::Add ? Font::systemFontOfSize(28)
              : item.style == BarButtonItemStyle::Done ? Font::boldSystemFontOfSize(17)
                                                       : Font::systemFontOfSize(17);
  return pad + font.widthOfText(text);
}

ScreenLayout::NavigationBar ScreenLayout::navigationBar(NavigationController& nav, Rect bar,
                                                        double statusBar) {
  NavigationBar out;
  out.row = Rect(bar.minX(), bar.minY() + statusBar, bar.width(), bar.height() - statusBar);
  auto top = nav.topViewController();
  // Without a top screen only the row is filled in.
  if (!top) return out;
  NavigationItem& item = top->navigationItem();
  const Rect& row = out.row;
  double left = row.minX() + 8;
  if (auto back = nav.backButtonTitle()) {
    // A long back title is cut to a third of the row; the 16 points added below hold the arrow
    // drawn before it.
    double w = std::min(Font::systemFontOfSize(17).widthOfText(*back), row.width() / 3);
    out.back = Rect(left, row.minY(), 16 + w, row.height());
    left += 16 + w;
  }
  // An item's rectangle: a custom view at its own height, the others the bar's height; the
  // padding before an item is not part of it.
  auto rectOf = [&row](const BarButtonItem& b, double from, double width) {
    if (b.customView) {
      double h = b.customView->frame().height();
      return Rect(from, row.midY() - h / 2, width, h);
    }
    const double pad = 8;
    return Rect(from + pad, row.minY(), std::max(0.0, width - pad), row.height());
  };
  // A back button replaces the left items unless the screen asks for both.
  if (!nav.backButtonTitle() || item.leftItemsSupplementBackButton) {
    for (const auto& b : item.leftBarButtonItems) {
      double w = barItemWidth(*b);
      if (!b->isSpace()) out.left.emplace_back(b.get(), rectOf(*b, left, w));
      left += w;
    }
  }
  // Right items are laid from the edge inwards, so the first in the list stands rightmost.
  double right = row.maxX() - 8;
  for (const auto& b : item.rightBarButtonItems) {
    double w = barItemWidth(*b);
    if (!b->isSpace()) {
      Rect r = rectOf(*b, right - w, w);
      // Padding sits on the item's right when it stands at the right.
      if (!b->customView) r = Rect(right - w, r.minY(), r.width(), r.height());
      out.right.emplace_back(b.get(), r);
    }
    right -= w;
  }
  // The title is centred on the bar, kept clear of the items on either side.
  double room = std::max(0.0, std::min(row.midX() - left, right - row.midX()) - 4);
  // The room reaches equally far both ways, limited by the tighter side. On a row from 0 to 320
  // with left at 90 and right at 280, it is min(70, 120) - 4 = 66 each way, from 94 to 226.
  out.titleRoom = Rect(row.midX() - room, row.minY(), 2 * room, row.height());
  if (item.titleView) {
    // The title view keeps its own size even when wider than the room; the renderer clips it to
    // titleRoom.
    Size s = item.titleView->frame().size;
    out.titleView = Rect(row.midX() - s.width / 2, row.midY() - s.height / 2, s.width, s.height);
  }
  return out;
}

std::vector<Rect> ScreenLayout::tabs(TabBarController& tabs, Rect bar) {
  const auto& look = ScreenRenderer::tabBarLook();
  if (look.tabs && look.thickness && look.thickness(tabs)) return look.tabs(tabs, bar);
  std::vector<Rect> out;
  const auto& items = tabs.viewControllers();
  if (items.empty()) return out;
  double w = bar.width() / double(items.size());
  // The cells stop at the standard height, so a bar made taller by the home indicator's strip
  // keeps its tabs above that strip.
  const double h = std::min(bar.height(), ScreenRenderer::kTabBarHeight);
  for (size_t i = 0; i < items.size(); ++i)
    out.emplace_back(bar.minX() + w * double(i), bar.minY(), w, h);
  return out;
}

ScreenLayout::Alert ScreenLayout::alert(AlertController& alert, Rect screen) {
  Alert out;
  bool sheet = alert.preferredStyle() == AlertControllerStyle::ActionSheet;
  double width = sheet ? screen.width() - 16 : 270;
  Font titleFont = Font::boldSystemFontOfSize(sheet ? 13 : 17);
  Font messageFont = Font::systemFontOfSize(13);
  double inner = width - 32;
  out.titleHeight = alert.alertTitle && !alert.alertTitle->empty()
                        ? titleFont.sizeOfText(*alert.alertTitle, inner).height
                        : 0;
  out.messageHeight = alert.message && !alert.message->empty()
                          ? messageFont.sizeOfText(*alert.message, inner).height
                          : 0;
  double th = out.titleHeight, mh = out.messageHeight;
  // 20 points above and below the texts and 4 before the message: a title of 20 and a message of
  // 16 give 80. With neither text there is no header.
  out.headerHeight = th + mh > 0 ? 20 + th + (mh > 0 ? 4 + mh : 0) + 20 : 0;
  double fieldsH = alert.textFields().size() * 30.0 + (alert.textFields().empty() ? 0 : 12);
  const double buttonH = sheet ? 57 : 44;
  const auto& actions = alert.actions();
  // Two actions share one row in an alert only. No cancel button is set apart there, so ordered
  // holds exactly two entries below.
  out.sideBySide = !sheet && actions.size() == 2;
  std::vector<AlertAction*> ordered;
  for (const auto& a : actions) {
    // An action sheet shows its cancel button apart, at the bottom.
    if (sheet && !out.cancel && a->style == AlertActionStyle::Cancel) {
      // Only the first cancel action is set apart; a further one stays among the other buttons.
      out.cancel = a.get();
      continue;
    }
    ordered.push_back(a.get());
  }
  double buttonsH = out.sideBySide ? buttonH : buttonH * double(ordered.size());
  double cardH = out.headerHeight + fieldsH + buttonsH;
  double cancelH = out.cancel ? buttonH + 8 : 0;
  // A sheet is stacked up from the bottom edge. On a screen 568 high with a margin of 8, a cancel
  // button (57 + 8) and two actions (114) with no header, the card runs from 381 to 495 and the
  // cancel button from 503 to 560.
  out.card = sheet ? Rect(screen.minX() + 8, screen.maxY() - sheetBottomMargin() - cancelH - cardH,
                          width, cardH)
                   : Rect(screen.midX() - width / 2, screen.midY() - cardH / 2, width, cardH);
  double y = out.card.minY() + out.headerHeight;
  for (const auto& field : alert.textFields()) {
    out.fields.emplace_back(field.get(), Rect(out.card.minX() + 16, y, inner, 26));
    // Each field is 26 high in a step of 30. These steps and the 12 after the last field must add
    // up to fieldsH, or the buttons miss the card's bottom edge.
    y += 30;
  }
  if (!alert.textFields().empty()) y += 12;
  if (out.sideBySide) {
    double half = width / 2;
    out.buttons.emplace_back(ordered[0], Rect(out.card.minX(), y, half, buttonH));
    out.buttons.emplace_back(ordered[1], Rect(out.card.minX() + half, y, half, buttonH));
  } else {
    for (AlertAction* a : ordered) {
      out.buttons.emplace_back(a, Rect(out.card.minX(), y, width, buttonH));
      y += buttonH;
    }
  }
  if (out.cancel) out.cancelRect = Rect(out.card.minX(), out.card.maxY() + 8, width, buttonH);
  return out;
}

double ScreenLayout::sheetBottomMargin() {
  // An inset of 34 gives 34, none gives 8.
  return std::max(8.0, Screen::mainScreen().safeAreaInsets().bottom);
}

bool ScreenLayout::isTabletPopover(const ViewController& vc) {
  // On other devices the same style is not a popover here, and drawWindow draws the screen over
  // the full bounds.
  return vc.modalPresentationStyle == ModalPresentationStyle::Popover &&
         Screen::mainScreen().idiom() == UserInterfaceIdiom::Pad;
}

std::optional<Rect> ScreenLayout::progressOverlay(Rect screen) {
  // drawOverlay tests the same two conditions and then dereferences the result unchecked, so a new
  // reason to return nothing must be added there too.
  if (!ProgressOverlay::isVisible() || !ProgressOverlay::kind()) return std::nullopt;
  const std::string status = ProgressOverlay::status();
  const Font font = Font::systemFontOfSize(15);
  // The cap of 200 keeps the box between 100 and 232 points wide; longer text wraps and adds
  // height instead.
  const double textW = status.empty() ? 0 : std::min(200.0, font.widthOfText(status));
  const double w = std::max(100.0, textW + 32);
  const double h = status.empty() ? 100 : 100 + font.sizeOfText(status, 200).height;
  return Rect(screen.midX() - w / 2, screen.midY() - h / 2, w, h);
}

}  // namespace ui
