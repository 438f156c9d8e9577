/*
 * Shows a short grouped table whose first row pushes the tour onto the navigation stack and whose
 * optional second row hands a web address to the system. Row numbers alone tie the three table
 * methods together: row 0 is the tour in all of them, so only the last row can come and go.
 */
#include "Classes/UI/More/About/HelpController.h"

#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/More/About/AboutConfiguration.h"
#include "Classes/UI/More/About/QuickTourController.h"
#include "platform/foundation/Localization.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"

HelpController::HelpController() : AbstractViewController(ui::TableViewStyle::Grouped) {}

void HelpController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(LocalizedString("Help"));
  UsageAnalytics::second().track("OpenHelp");
}

int HelpController::numberOfRowsInSection(ui::TableView&, int) {
  // The translation doubles as a switch: a language whose "Videos" text is empty gets one row, so
  // row 1 is neither built nor tapped there.
  return LocalizedString("Videos").empty() ? 1 : 2;
}

Ref<ui::TableViewCell> HelpController::cellForRowAtIndexPath(ui::TableView& table,
                                                             ui::IndexPath indexPath) {
  auto cell = std::make_shared<DefaultViewCell>();
  if (indexPath.row == 0) {
    cell->titleLabel->text = LocalizedString("Quick Tour");
  } else {
    cell->titleLabel->text = LocalizedString("Videos");
    UsageAnalytics::second().track("OpenVideos");
  }
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void HelpController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row == 0) {
    auto tour = std::make_shared<QuickTourController>();
    tour->hidesBottomBarWhenPushed = true;
    // Without a navigation controller the tap does nothing.
    if (navigationController()) navigationController()->pushViewController(tour, true);
  } else {
    ui::Application::sharedApplication().openURL(AboutConfiguration::videosAddress());
  }
}
