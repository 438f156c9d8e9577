/*
 * Drives one table from two pieces of shared state: `types`, the visible rows, and allTopLevel_,
 * the count before archived items are dropped. categoriesUpdated refreshes both from the service.
 * Reordering is a separate mode: activateReorder turns table editing on, moveRowAtIndexPath
 * rearranges `types` in memory, then onUpdate stores that order or onCancelEdit discards it. The
 * row methods answer differently while the table is editing, so the flag has to change before the
 * reload that follows it. The bar buttons depend on theme and sort order and are rebuilt when
 * either changes.
 */
#include "types/CategoriesController.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TabBarController.h"
#include "theme/ApplicationTheme.h"
#include "types/ArchivedCategoriesController.h"
#include "types/CategoryDetailsController.h"
#include "types/CategoryViewCell.h"
#include "types/EditCategoryController.h"
#include "types/NSArrayArchivedCategories.h"
#include "types/SelectCategoryOrGroupController.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/foundation/ErrorExtension.h"

namespace {
// The position in this array is the value kept in User::categoryOrder, so 0 is Manual. Both arrays
// run in parallel; a new entry needs a title, an icon and a larger loop bound in viewDidLoad.
const char* const kMenuTitles[] = {"Manual", "By name", "By time tracked"};
const char* const kMenuIcons[] = {"iconUser.png", "iconAscending.png", "iconPopular.png"};
// Every idiom other than Phone gets the larger layout, not just tablets.
bool pad() { return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone; }
}  // namespace

std::string CategoriesController::imageName() {
  return ApplicationTheme::currentTheme()->categoriesTabImageName.value_or("");
}

void CategoriesController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  navBarButton->titleColor(theme->navBarTitleColor.value_or(ui::Color::blackColor()),
                           theme->navBarTitleShadowColor);
  Ref<User> user = currentUser();
  if (!pad() && user && user->thirdTab != 0) {
    navigationItem().leftBarButtonItems =
        NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
  }
  navigationItem().rightBarButtonItems = addButtonAndReorderButton();
  // Touch and hold on the list starts reordering, as the reorder button does.
  if (tableView)
    ui::LongPressGestureRecognizer::attach(*tableView, kLongPressDuration,
                                           [this](ui::View&) { handleLongPress(); });
  setTitle(L("tab.category"));
  navigationItem().title = L("tab.category");
  navBarButton->setTitle(L("tab.category"));
  std::vector<std::string> items, icons;
  for (int i = 0; i < 3; ++i) {
    items.push_back(L(kMenuTitles[i]));
    icons.push_back(kMenuIcons[i]);
  }
  // The menu has to be filled before categoriesUpdated runs below, because that method looks up
  // the name of the current sort mode in menuTableView->items().
  menuTableView->setItems(items);
  menuTableView->setIcons(icons);
  categoriesUpdated();
  showCoachMarks();
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.addObserver(kCategoryUpdatedNotification, this,
                     [this](const Notification&) { categoriesUpdated(); });
  center.addObserver(kBackupRestoredNotification, this,
                     [this](const Notification&) { categoriesUpdated(); });
}

void CategoriesController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  fadeMenuTableView();
}

void CategoriesController::updateTheme() {
  // The add and reorder items carry the theme's tint or images, so they are built anew rather than
  // recoloured.
  AbstractViewController::updateTheme();
  navigationItem().rightBarButtonItems = addButtonAndReorderButton();
  navigationItem().leftBarButtonItems.clear();
}

// Reads the list again and redraws title and rows. The null checks on navBarButton and tableView
// let it run while those views do not exist; the two row counts are refreshed even then.
void CategoriesController::categoriesUpdated() {
  std::vector<Ref<LogCategory>> all = CategoryService::sharedInstance().categories();
  // Counted before the filter: the difference from types.size() is what later reveals that
  // archived items exist.
  allTopLevel_ = all.size();
  types = withoutArchived(all);
  if (navBarButton) {
    Ref<User> user = currentUser();
    const int order = user ? user->categoryOrder : 0;
    const auto& items = menuTableView->items();
    // An order outside the menu, negative or too large, yields an empty mode name instead of an
    // out-of-range read. With order 1 the detail title reads "Sort : By name", each part
    // localized.
    const std::string mode =
        order >= 0 && size_t(order) < items.size() ? items[size_t(order)] : std::string();
    navBarButton->setDetailTitle(L("Sort") + " : " + mode);
  }
  if (tableView) tableView->reloadData();
}

double CategoriesController::heightForMenuItem(unsigned long) { return pad() ? 64 : 52; }

// Stores the chosen mode and refreshes the screen. The order is set and the service's cache
// dropped before the notification goes out, so that categoriesUpdated, which observes it, does not
// read a list cached under the former order. Without a user nothing is stored, but the list is
// still refreshed.
void CategoriesController::didSelectMenuItem(unsigned long item) {
  Ref<User> user = currentUser();
  if (user) {
    user->categoryOrder = int(item);
    CategoryService::sharedInstance().cleanCache();
    UserService::sharedInstance().updateUser(user);
  }
  NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification);
  tableView->reloadData();
  // The reorder button exists only for order 0, so a change of mode can add or remove it.
  navigationItem().rightBarButtonItems = addButtonAndReorderButton();
  fadeMenuTableView();
}

void CategoriesController::handleLongPress() {
  if (types.empty()) return;
  activateReorder();
}

void CategoriesController::activateReorder() {
  Ref<User> user = currentUser();
  // A long press arrives here in whatever sort mode is set, so the mode is checked again although
  // the reorder button is hidden outside Manual. A missing user counts as Manual, as it does in
  // categoriesUpdated and addButtonAndReorderButton.
  if (user && user->categoryOrder != 0) {
    ui::ProgressOverlay::showErrorWithStatus(
        L("Reorder is available only for Manual mode. Switch to Manual mode"));
    return;
  }
  hideTabBar();
  fadeMenuTableView();
  // Editing goes on before the reload because numberOfRowsInSection then leaves out the archived
  // row, so that each row on show is an entry of `types` that can be moved.
  tableView->setEditing(true, true);
  tableView->reloadData();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onUpdate(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancelEdit(); });
}

void CategoriesController::onUpdate() {
  // The service numbers the list 1, 2, 3 ...; archived items keep their numbers. A failed store
  // is shown and the stored order read back.
  Error error;
  if (!CategoryService::sharedInstance().updateOrder(types, &error)) {
    showAlertView(error);
    // `types` still holds the order that could not be stored. Dropping the cache first makes
    // categoriesUpdated replace it with what the service loads afresh.
    CategoryService::sharedInstance().cleanCache();
    categoriesUpdated();
  }
  // Editing ends on success and on failure alike, and before the reload, so that the archived row
  // can come back.
  tableView->setEditing(false, true);
  tableView->reloadData();
  SyncService::sharedInstance().syncSilently();
  showTabBar();
  navigationItem().leftBarButtonItems.clear();
  navigationItem().rightBarButtonItems = addButtonAndReorderButton();
}

// The moves changed nothing but `types`, so rebuilding it from the service is enough to undo them.
// Editing is switched off first because the reload inside categoriesUpdated counts rows by that
// flag.
void CategoriesController::onCancelEdit() {
  fadeMenuTableView();
  tableView->setEditing(false, true);
  categoriesUpdated();
  showTabBar();
  navigationItem().rightBarButtonItems = addButtonAndReorderButton();
  navigationItem().leftBarButtonItems.clear();
}

void CategoriesController::onAdd() {
  fadeMenuTableView();
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  Ref<User> user = currentUser();
  // With groups enabled the user first chooses between a type and a group; otherwise the editor
  // for a new type opens directly.
  if (user && user->groupsEnabled) {
    nav->pushViewController(std::make_shared<SelectCategoryOrGroupController>(), true);
  } else {
    nav->pushViewController(std::make_shared<EditCategoryController>(), true);
  }
}

// Does nothing unless the title button is selected, so callers need not know whether the menu is
// open.
void CategoriesController::fadeMenuTableView() {
  if (navBarButton && navBarButton->selected) shouldFade();
}

void CategoriesController::showTabBar() { setTabBarHidden(false); }

void CategoriesController::hideTabBar() { setTabBarHidden(true); }

// If there is neither a delegate with a tab bar controller nor an enclosing one, the call has no
// effect.
void CategoriesController::setTabBarHidden(bool hidden) {
  ZentrelAppDelegate* app = ZentrelAppDelegate::shared();
  if (app && app->tabBarController) {
    app->tabBarController->setTabBarHidden(hidden, true);
  } else if (ui::TabBarController* tabs = tabBarController()) {
    // Without the application delegate (a screen shown on its own) the enclosing tab bar.
    tabs->tabBar.hidden = hidden;
  }
}

// Builds fresh items from the current theme and user, with a spacer first. In the iOS 7 style,
// order 0 gives spacer, add and reorder, while order 1 gives spacer and add. The older style has
// no reorder button, which leaves the long press as the way into reordering.
std::vector<Ref<ui::BarButtonItem>> CategoriesController::addButtonAndReorderButton() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  std::vector<Ref<ui::BarButtonItem>> items;
  items.push_back(NavBarItemFactory::space(theme->ios7StyleTheme ? 0 : -11));
  if (theme->ios7StyleTheme) {
    auto add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add,
                                                 [this](ui::BarButtonItem&) { onAdd(); });
    add->tintColor = theme->navBarItemsColor;
    items.push_back(add);
    Ref<User> user = currentUser();
    if (!user || user->categoryOrder == 0) {
      auto reorder =
          ui::BarButtonItem::withImage(ui::imageNamed("reorder.png"), ui::BarButtonItemStyle::Plain,
                                       [this](ui::BarButtonItem&) { activateReorder(); });
      reorder->tintColor = theme->navBarItemsColor;
      reorder->accessibilityLabel = "reorder.png";
      items.push_back(reorder);
    }
  } else {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, 49, 44));
    button->setImage(theme->navBarItemAddImgNormal, ui::ControlState::Normal);
    button->setImage(theme->navBarItemAddImgHighlighted, ui::ControlState::Highlighted);
    button->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onAdd(); });
    items.push_back(ui::BarButtonItem::withCustomView(button));
  }
  return items;
}

Ref<EmptyDataSetCell> CategoriesController::categoriesEmptyDataSetCell() {
  std::string title = L("No activity types");
  // The lambda takes unsigned char because std::toupper is undefined for negative values other
  // than EOF, and bytes above 127 are negative where char is signed. The conversion goes byte by
  // byte, not by whole multi-byte characters.
  std::transform(title.begin(), title.end(), title.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return EmptyDataSetCell::emptyDataCellWithTitle(
      title, L("You can't track anything without activity types. Click «+» to add activity type"));
}

void CategoriesController::showCoachMarks() {
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  if (defaults.boolForKey(kCoachMarksShownKey)) return;
  // The flag is written before the overlay is built, so later loads return early at the check
  // above.
  defaults.setBool(true, kCoachMarksShownKey);
  defaults.synchronize();
  ZentrelAppDelegate* app = ZentrelAppDelegate::shared();
  if (!app || !app->tabBarController) return;
  // The overlay goes on the tab bar controller's view rather than this screen's own, since the
  // first mark has to frame the navigation bar, which lies outside this screen's content.
  const Ref<ui::View>& host = app->tabBarController->view();
  const double w = view()->frame().width();
  // The marks are measured from the bottom of the status bar, which is taller on the notched
  // phones: the first one frames the navigation bar and its title menu whatever the phone.
  const double top = ui::ScreenRenderer::statusBarHeight();
  // With a status bar of 20 and a width of 320, the first mark is at (40, 25) sized 240 by 60 and
  // the second at (20, 90) sized 280 by 150.
  std::vector<CoachMarksView::Mark> marks{
      {ui::Rect(40, top + 5, w - 80, 60), L("You can change activity types order in upper menu")},
      {ui::Rect(20, top + 70, w - 40, 150),
       L("Tapping and holding a cell on 'Types' tab will allow you to edit activity types "
         "order. ")}};
  coachMarks = std::make_shared<CoachMarksView>(host->bounds(), std::move(marks));
  host->addSubview(coachMarks);
  coachMarks->start();
}

// Five top-level items of which two are archived give 3 + 1 = 4 rows, or 3 while editing. If all
// five are archived, `types` is empty but allTopLevel_ is 5, so the single row is the archived one
// and not the empty notice.
int CategoriesController::numberOfRowsInSection(ui::TableView& table, int) {
  if (table.isEditing()) return int(types.size());
  if (showsEmptyState()) return 1;
  return int(types.size()) + (types.size() != allTopLevel_ ? 1 : 0);
}

Ref<ui::TableViewCell> CategoriesController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   ui::IndexPath path) {
  if (!table.isEditing() && showsEmptyState()) return categoriesEmptyDataSetCell();
  const size_t row = size_t(path.row);
  // Rows below types.size() map straight to `types`; the one row after them is the archived entry.
  // didSelectRowAtIndexPath splits rows the same way, so both must change together.
  if (row < types.size()) {
    auto cell = std::make_shared<CategoryViewCell>(
        themedIdentifierForIdentifier("CellId", table, path));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->showChildrenCount = true;
    cell->setupWithCategory(types[row]);
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>();
  cell->titleLabel->text = L("Archived types");
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->prepareForTableView(table, path);
  return cell;
}

double CategoriesController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath) {
  // The notice's height comes from the cell itself, so one is built here just to be measured.
  if (!table.isEditing() && showsEmptyState()) return categoriesEmptyDataSetCell()->height;
  return pad() ? 64 : 52;
}

void CategoriesController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  // Neither the empty notice nor a row being reordered opens anything.
  if (table.isEditing() || showsEmptyState()) return;
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  const size_t row = size_t(path.row);
  if (row < types.size()) {
    auto details = std::make_shared<CategoryDetailsController>();
    details->category = types[row];
    nav->pushViewController(details, true);
  } else {
    // parentGuid is left unset, which makes that screen list the archived items of the top level.
    nav->pushViewController(std::make_shared<ArchivedCategoriesController>(), true);
  }
}

// Changes only the in-memory order; nothing is stored until onUpdate. The target is the position
// after the item has been taken out: moving row 0 of A B C D to 2 leaves B C D, then inserts at 2
// to give B C A D.
void CategoriesController::moveRowAtIndexPath(ui::TableView& table, ui::IndexPath from,
                                              ui::IndexPath to) {
  // A negative row becomes a huge size_t and is turned away by the bounds check.
  const size_t src = size_t(from.row);
  if (src >= types.size()) return;
  Ref<LogCategory> item = types[src];
  types.erase(types.begin() + long(src));
  // Clamped against the already shortened list: a negative target becomes 0, and one past the end
  // appends.
  const size_t dst = std::min(size_t(std::max(0, to.row)), types.size());
  types.insert(types.begin() + long(dst), item);
  table.reloadData();
}
