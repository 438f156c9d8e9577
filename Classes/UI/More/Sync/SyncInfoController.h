// The first-sync choice: the device's and the server's counts side by side, and the two ways on:
// replace the device's data with the account's, or merge both. Presented inside its own
// navigation controller; it dismisses itself. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Value.h"

class SyncInfoController : public AbstractViewController {
 public:
  static constexpr int kChoiceReplace = 0;
  static constexpr int kChoiceMerge = 1;
  // The order of the count rows.
  static constexpr const char* kCountKeys[] = {"types", "activities", "intervals", "goals"};

  SyncInfoController() = default;
  std::string kind() const override { return "SyncInfoController"; }

  Value diffDictionary;  // {"local": {key: count}, "remote": {key: count}}
  std::function<void(int choice)> handlerBlock;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 4 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  double heightForHeaderInSection(ui::TableView&, int section) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  void onCancel() override;
};
