// "Passcode Lock" settings: turn the lock on or off and change the passcode, each through an
// entry screen presented over this one; the screen reads the lock again when the entry screen
// reports a change. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Settings/PinLatchViewControllerDelegate.h"
#include "platform/uikit/Switch.h"

class PinLatchSettingsViewController : public AbstractViewController,
                                       public PinLatchViewControllerDelegate {
 public:
  PinLatchSettingsViewController() : AbstractViewController(ui::TableViewStyle::Grouped) {}
  std::string kind() const override { return "PinLatchSettingsViewController"; }

  Ref<ui::Switch> eraseDataSwitch;
  bool passcodeLockOn = false;
  bool eraseDataOn = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForFooterInSection(ui::TableView&, int section) override;

  void didSettingsChanged(PinLatchViewController&) override;

 private:
  void readLock();
  void presentEntry(unsigned mode);
  void eraseDataSwitched();
};
