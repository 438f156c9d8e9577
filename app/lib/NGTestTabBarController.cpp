/*
 * Places, draws and rotates the application's tab bar. The constructor gives the screen renderer a
 * set of functions through which it asks for the bar's thickness, side and item places and has the
 * bar drawn; these read the controller's current state at each call. Orientation changes go
 * through setupForInterfaceOrientation, which sets the position that the item size and the layout
 * depend on. Separately, two navigation hooks save and restore list scroll offsets around screens
 * that hide the bar.
 */
#include "app/lib/NGTestTabBarController.h"

#include "Classes/UI/Common/AbstractViewController.h"
#include <cmath>

#include "app/lib/NGTabBarItem.h"
#include "platform/graphics/Canvas.h"
#include "platform/services/Device.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ScreenRenderer.h"
#include "theme/ApplicationTheme.h"

namespace {
bool isPortrait(ui::InterfaceOrientation o) {
  return o == ui::InterfaceOrientation::Portrait ||
         o == ui::InterfaceOrientation::PortraitUpsideDown;
}
bool isPad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
// Where each tab's item lies in the bar: the delegate's item size, centred along the bar.
std::vector<ui::Rect> itemRects(NGTestTabBarController& tabs, ui::Rect bar) {
  bool side = tabs.position == NGTestTabBarController::Position::Left;
  ui::Size size = tabs.itemSize();
  const size_t count = tabs.viewControllers().size();
  double step = (side ? size.height : size.width) + tabs.itemPadding;
  // Each step includes padding, so the one after the last item is taken off. Five items 64 wide
  // without padding total 320; in a bar 390 wide they start at floor(70 / 2) = 35.
  double total = step * double(count) - tabs.itemPadding;
  double along = std::floor(((side ? bar.height() : bar.width()) - total) / 2);
  std::vector<ui::Rect> out;
  for (size_t i = 0; i < count; ++i, along += step)
    out.emplace_back(side ? bar.x() : bar.x() + along, side ? bar.y() + along : bar.y(), size.width,
                     size.height);
  return out;
}

// The bar as drawn: the theme's background colour and artwork, and one NGTabBarItem per tab at the
// delegate's item size, centred along the bar, the selected one selected.
void drawBar(NGTestTabBarController& tabs, ui::Canvas& canvas, ui::Rect bar) {
  const ui::TabBarStyle& tabBar = tabs.tabBar;
  bool side = tabs.position == NGTestTabBarController::Position::Left;
  // A temporary view tree is built for each drawing, so it needs no updating when the theme, tabs
  // or selection change.
  ui::View barView(bar);
  // A theme's bar colour is its look; the artwork serves the themes without one (the library's
  // default image would otherwise hide the colour).
  barView.backgroundColor = tabBar.barTintColor;
  if (!tabBar.barTintColor && tabBar.backgroundImage) {
    auto background = std::make_shared<ui::ImageView>(tabBar.backgroundImage);
    background->setFrame(barView.bounds());
    barView.addSubview(background);
  }
  if (tabs.drawGloss) {
    // The gloss: a soft white sheen over the half of the bar away from the screen's edge.
    auto gloss = std::make_shared<ui::View>(side ? ui::Rect(0, 0, bar.width() / 2, bar.height())
                                                 : ui::Rect(0, 0, bar.width(), bar.height() / 2));
    gloss->backgroundColor = ui::Color::colorWithWhite(1, 0.06);
    gloss->userInteractionEnabled = false;
    barView.addSubview(gloss);
  }
  ui::Size size = tabs.itemSize();
  const auto& screens = tabs.viewControllers();
  // Centred along the bar: across a bottom bar, down a side bar.
  const std::vector<ui::Rect> places = itemRects(tabs, ui::Rect(0, 0, bar.width(), bar.height()));
  for (size_t i = 0; i < screens.size(); ++i) {
    const ui::TabBarItem& data = screens[i]->tabBarItem();
    auto item = NGTabBarItem::itemWithTitle(data.title, data.image);
    Ref<ui::Image> selectedImage = data.selectedImage;
    // The block holds its own reference to the image. If the tab has no selected image it returns
    // null, and the item draws its tinted version instead.
    item->selectedImageBlock = [selectedImage] { return selectedImage; };
    // setSize keeps the origin, so the place is set first with an empty size.
    item->setFrame(ui::Rect(places[i].origin, ui::Size{}));
    item->setSize(size);
    item->setSelected(int(i) == tabs.selectedIndex());
    if (tabs.drawItemHighlight && item->isSelectedByUser()) {
      item->backgroundColor = ui::Color::colorWithWhite(1, 0.12);
      item->cornerRadius = 4;
    }
    barView.addSubview(item);
  }
  // This tree is in no window, so layout is run here to place the titles before drawing.
  barView.layoutIfNeeded();
  canvas.save();
  // The items were laid out from a zero origin; this shifts them to where the bar lies.
  canvas.translate(bar.x(), bar.y());
  barView.render(canvas);
  canvas.restore();
}

}  // namespace

NGTestTabBarController::NGTestTabBarController(ItemSizeProvider itemSize)
    : itemSize_(std::move(itemSize)) {
  // The screen renderer draws this bar: at the bottom, or at the left side.
  ui::ScreenRenderer::setTabBarLook(
      {[](ui::TabBarController& tabs) -> std::optional<double> {
         // The look is registered with the renderer, not with one controller, so it can be asked
         // about another kind of tab bar controller; nullopt tells it that this look gives no
         // thickness for that one.
         auto* own = dynamic_cast<NGTestTabBarController*>(&tabs);
         if (!own) return std::nullopt;
         return own->position == Position::Bottom ? own->itemSize().height : own->itemSize().width;
       },
       [](ui::TabBarController& tabs, ui::Canvas& canvas, ui::Rect bar) {
         // The static casts here and below hold only for a controller of this class, which the
         // first function's answer tells apart.
         drawBar(static_cast<NGTestTabBarController&>(tabs), canvas, bar);
       },
       [](ui::TabBarController& tabs) {
         return static_cast<NGTestTabBarController&>(tabs).position == Position::Left;
       },
       [](ui::TabBarController& tabs, ui::Rect bar) {
         return itemRects(static_cast<NGTestTabBarController&>(tabs), bar);
       }});
  // A starting image; the setup that follows replaces it when the theme has no bar colour.
  // applyItemImages is still empty then, so that first setup leaves the item images alone.
  tabBar.backgroundImage = ui::imageNamed("tb_bkgnd.png");
  setupForInterfaceOrientation(ui::Screen::mainScreen().orientation());
}

double NGTestTabBarController::barHeight() {
  return position == Position::Bottom ? itemSize().height : view()->bounds().height();
}

void NGTestTabBarController::setTabBarHidden(bool hidden, bool animated) {
  (void)animated;  // the bar never animates
  tabBar.hidden = hidden;
}

void NGTestTabBarController::setupForInterfaceOrientation(ui::InterfaceOrientation orientation) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Comes first, so the theme is set for this orientation before its background and item images
  // are used below.
  theme->updateTabBarImagesForOrientation(orientation);
  // Any value other than the two portrait ones puts the bar at the left.
  position = isPortrait(orientation) ? Position::Bottom : Position::Left;
  centeredLayout = true;
  if (!theme->tabBarBkgndColor)
    tabBar.backgroundImage =
        position == Position::Bottom ? theme->tabBarBkgnd() : theme->tabBarBkgndLandscapeIPad();
  // Gloss and highlight go together: both are on exactly when the theme defines a tab title
  // colour.
  drawGloss = drawItemHighlight = theme->tabTitleColor.has_value();
  if (!theme->tabBarBkgndColor && applyItemImages) applyItemImages();
}

bool NGTestTabBarController::controllerRotatePermission() {
  auto selected = selectedViewController();
  // With no tab selected nothing objects, so the answer is yes.
  return selected ? selected->shouldAutorotate() : true;
}

// Both must agree: a phone stays put even when its selected screen would rotate.
bool NGTestTabBarController::shouldAutorotate() { return controllerRotatePermission() && isPad(); }

unsigned NGTestTabBarController::supportedInterfaceOrientations() {
  return isPad() ? ui::kOrientationAll : ui::kOrientationPortrait;
}

void NGTestTabBarController::viewWillTransitionToSize(ui::Size size) {
  ui::TabBarController::viewWillTransitionToSize(size);
  // Runs before the selected screen is told, so that screen meets the bar in its new position.
  setupForInterfaceOrientation(ui::Screen::mainScreen().orientation());
  if (auto selected = selectedViewController()) selected->viewWillTransitionToSize(size);
}

int NGTestTabBarController::preferredStatusBarStyle(bool darkAppearance) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  std::string name = theme->name.value_or("");
  // Tested first, so in dark appearance a name containing "White" gives 3 even where the exact
  // name "White" would give 0 below.
  if (darkAppearance && name.find("White") != std::string::npos) return 3;
  // The leading "0" keeps std::stod from throwing on an empty version and leaves others unchanged
  // in value: "17.2" becomes "017.2", read as 17.2.
  if (name == "White" && std::stod("0" + Device::systemVersion()) >= 11) return 0;
  return theme->statusBarDark ? 0 : 1;
}

void NGTestTabBarController::keepScrollPositions(ui::NavigationController& nav) {
  // Both hooks capture this controller, so it must still exist whenever the navigation controller
  // calls them.
  nav.willShowViewController = [this](ui::NavigationController& n, ui::ViewController& shown,
                                       bool) {
    auto* screen = dynamic_cast<AbstractViewController*>(&shown);
    // Only a screen that hides the bar and is not marked as a pop leads to a save.
    if (!screen || !shown.hidesBottomBarWhenPushed || screen->isPop) return;
    const auto& stack = n.viewControllers();
    if (stack.empty()) return;
    // The list is the entry just below the top of the stack; with a single entry, that entry is
    // used.
    const Ref<ui::ViewController>& below = stack.size() >= 2 ? stack[stack.size() - 2] : stack[0];
    auto* list = dynamic_cast<AbstractViewController*>(below.get());
    if (!list || below->hidesBottomBarWhenPushed || !list->tableView) return;
    contentOffset = list->tableView->contentOffset;
    // Drops entries of destroyed screens and any older offset of this list, so a list has at most
    // one saved offset.
    std::erase_if(savedOffsets_, [&](const auto& e) {
      return e.first.expired() || e.first.lock() == below;
    });
    // Held weakly, so a saved offset does not keep its screen alive.
    savedOffsets_.emplace_back(below, contentOffset);
  };
  nav.didShowViewController = [this](ui::NavigationController&, ui::ViewController& shown, bool) {
    auto* screen = dynamic_cast<AbstractViewController*>(&shown);
    // Restores only on a return to a list that shows the bar; a screen shown for the first time
    // keeps its own position.
    if (!screen || shown.hidesBottomBarWhenPushed || !screen->isPop || !screen->tableView) return;
    for (auto it = savedOffsets_.begin(); it != savedOffsets_.end(); ++it) {
      // A destroyed screen locks to null and so cannot match the one shown.
      if (it->first.lock().get() != &shown) continue;
      screen->tableView->setContentOffset(it->second);
      // Each offset is used once. The erase invalidates the iterator, so the loop must end here.
      savedOffsets_.erase(it);
      return;
    }
  };
}
