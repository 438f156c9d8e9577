// The account details: sync frequency, conflict strategy, the account's e-mail notifications on
// the server, sign-out and deletion of the account. Every row reads the cached settings object at
// each reload; the screen keeps nothing of its own. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsControllerDelegate.h"

class SwitchViewCell;

class SyncInfoDetailsController : public AbstractViewController {
 public:
  // Records the last choice of the notification switch; the settings object reads it back
  // (UserService), so the switch shows the account's choice after a reload and a restart.
  static constexpr const char* kNotifyEmailKey = "notify_email";

  SyncInfoDetailsController() = default;
  std::string kind() const override { return "SyncInfoDetailsController"; }

  std::weak_ptr<SyncInfoDetailsControllerDelegate> delegate;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  void notifyEmailChange(bool on);
  void deleteAccount();

 private:
  void chooseFrequency();
  void chooseConflictStrategy();
  Ref<SwitchViewCell> notifyCell_;
};
