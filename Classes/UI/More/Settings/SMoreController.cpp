/*
 * Runs the root list of the tab from two pieces of state, showUpgrade and moreItems, which
 * initCells recomputes on load and after each settings or theme notification. Section 0 holds the
 * upgrade row or nothing, and section 1 mirrors moreItems by index. A tap in section 1 has
 * MoreScreenFactory build the screen named in the item and pushes it. A tap in section 0 presents
 * a modal offer, whose action opens the store page.
 */
#include "Classes/UI/More/Settings/SMoreController.h"

#include "Classes/Model/User.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "Classes/UI/More/Settings/MoreViewCell.h"
#include "Classes/UI/More/Settings/UpgradeOfferController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"

SMoreController::SMoreController() {
  // The root of a tab keeps the tab bar.
  hidesBottomBarWhenPushed = false;
}

void SMoreController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  hidesBottomBarWhenPushed = false;
  setTitle(L("More"));
  initCells();
  NotificationCenter& center = NotificationCenter::defaultCenter();
  // The rows themselves change with the settings and the theme, not only their look.
  center.removeObserver(this, kGlobalSettingsChangedNotification);
  // Added after the removal above, so a settings change reaches this object through this handler
  // alone and the rows are not rebuilt twice.
  center.addObserver(kGlobalSettingsChangedNotification, this,
                     [this](const Notification&) { initCells(); });
  center.addObserver(kThemeUpdatedNotification, this, [this](const Notification&) { initCells(); });
}

// Tests whether some installed application handles the URL scheme. iOS answers false for a scheme
// the application has not declared in its Info.plist as one it queries.
bool SMoreController::hasProInstalled() {
  return ui::Application::sharedApplication().canOpenURL(kOtherAppURL);
}

// Replaces the whole state before reloading, so the row counts and the cells come from the same
// list. It can run without a table, in which case only the state changes.
void SMoreController::initCells() {
  // With the other application installed the stored flag is not consulted. A flag that was never
  // set reads as false, which also hides the row.
  showUpgrade =
      hasProInstalled() ? false : UserDefaults::standardUserDefaults().boolForKey(kShowUpgradeKey);
  // The list offers whichever of the two screens the third tab does not show: Types when that tab
  // holds goals, Goals for every other value.
  const bool typesRow = currentUser()->thirdTab == ThirdTabTypeGoals;
  // The last argument is the name given to MoreScreenFactory; a name for which it returns null
  // leaves a row that does nothing when tapped.
  moreItems = {
      MoreItem::itemWithIcon("iconSync", L("Synchronization"), "SyncController"),
      typesRow ? MoreItem::itemWithIcon("iconTypes", L("Types"), "CategoriesController")
               : MoreItem::itemWithIcon("iconGoals", L("Goals"), "GoalsController"),
      MoreItem::itemWithIcon("iconReport", L("Reports"), "SelectReportDataViewController"),
      MoreItem::itemWithIcon("iconBackup", L("Backup/Restore"), "BackupsController"),
      MoreItem::itemWithIcon("iconSettings", L("Settings"), "SettingsController"),
      MoreItem::itemWithIcon("iconBulkDelete", L("Bulk Delete"), "BulkDeleteController"),
      MoreItem::itemWithIcon("iconHelp", L("Help"), "HelpController"),
      MoreItem::itemWithIcon("iconAbout", L("About"), "AboutViewController"),
  };
  if (tableView) tableView->reloadData();
}

// Section 0 exists even when it is empty, so the items stay in section 1 and their row numbers
// need no shift when the upgrade row comes or goes.
int SMoreController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return showUpgrade ? 1 : 0;
  return int(moreItems.size());
}

double SMoreController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone ? 66 : 52;
}

Ref<ui::TableViewCell> SMoreController::cellForRowAtIndexPath(ui::TableView& table,
                                                              ui::IndexPath indexPath) {
  auto cell =
      std::make_shared<MoreViewCell>(themedIdentifierForIdentifier("MoreCellId", table, indexPath));
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  if (indexPath.section == 0) {
    // Only the title and icon of this item are used; its controller name is not, since taps in
    // section 0 go to showUpgradeOffer.
    MoreItem upgrade =
        MoreItem::itemWithIcon("iconReport", L("Upgrade"), "SelectReportDataViewController");
    cell->setupWithTitle(upgrade.title, upgrade.icon);
    // Sent whenever the cell is built, so a reload that builds it again sends another event.
    UsageAnalytics::first().track("show-upgrade");
  } else {
    const MoreItem& item = moreItems[size_t(indexPath.row)];
    cell->setupWithTitle(item.title, item.icon);
  }
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void SMoreController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == 0) {
    showUpgradeOffer();
    // The offer is presented over this list, so the row's highlight is cleared here.
    table.deselectRowAtIndexPath(indexPath, true);
    return;
  }
  Ref<ui::ViewController> screen =
      MoreScreenFactory::make(moreItems[size_t(indexPath.row)].controller);
  if (!screen) return;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}

void SMoreController::openStorePage() {
  // Tracked first, because opening the store page takes the person out of the application.
  UsageAnalytics::first().track("click-upgrade");
  ui::Application::sharedApplication().openURL(kUpgradeStoreURL);
}

void SMoreController::showUpgradeOffer() {
  Value properties = UserDefaults::standardUserDefaults().objectForKey(kAnalyticsPropertiesKey);
  // The stored value may be missing or of another type; only a dictionary is passed on with the
  // event, anything else becomes an empty Value.
  if (properties.type() != Value::Type::Dictionary) properties = Value();
  UsageAnalytics::first().track("click-show-upgrade", properties);

  auto offer = std::make_shared<UpgradeOfferController>();
  offer->modalPresentationStyle = ui::ModalPresentationStyle::FormSheet;
  offer->pageTitle = L("Upgrade.single.title");
  offer->pageDescription = L("Upgrade.single.description");
  offer->actionTitle = L("Upgrade.single.action");
  // Captures nothing, as openStorePage is static, so the offer neither keeps this controller alive
  // nor depends on it.
  offer->onAction = [] { openStorePage(); };
  presentViewController(offer, true);
}
