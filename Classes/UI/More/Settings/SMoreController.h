// The root screen of the More tab: the application's secondary screens (synchronisation, goals
// or types, reports, backups, settings, bulk delete, help, about), each opening on the tab's
// navigation stack, and above them, when the features request asks for it and the maker's other
// application is not installed, an "Upgrade" row leading to that application's store page.
// The rows are rebuilt on every settings or theme change. Main thread only.
#pragma once
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Settings/MoreItem.h"

class SMoreController : public AbstractViewController {
 public:
  static constexpr const char* kShowUpgradeKey = "show-upgrade-more-tab";
  static constexpr const char* kAnalyticsPropertiesKey = "mixpanelProperties";
  static constexpr const char* kOtherAppURL = "corvella://";
  // The other application's store page (a build setting).
  static constexpr const char* kUpgradeStoreURL = "itms-apps://apps.apple.com/app/corvella";

  SMoreController();
  std::string kind() const override { return "SMoreController"; }

  std::vector<MoreItem> moreItems;
  bool showUpgrade = false;

  void viewDidLoad() override;
  bool hasProInstalled();
  void initCells();

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  void showUpgradeOffer();
  static void openStorePage();
};
