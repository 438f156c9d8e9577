// One backup: its file name (a tap renames it), its totals, and the two actions "Send by email"
// and "Restore". A restore replaces the types, activities and intervals with the backup's behind
// the progress overlay. Redraws on "BackupUpdatedNotification" (the name may have changed).
// Main thread only.
#pragma once
#include <string>

#include "Classes/Service/Backup/BackupInfo.h"
#include "Classes/UI/Common/AbstractViewController.h"

class BackupDetailsController : public AbstractViewController {
 public:
  static constexpr const char* kMailMimeType = "application/x-znr2bkp";

  BackupDetailsController() = default;
  std::string kind() const override { return "BackupDetailsController"; }

  Ref<BackupInfo> backup;

  void viewDidLoad() override;
  void onBackupsUpdate();
  void onRestore();
  void onSendByEmail();
  // After a restore: a backup with groups switches groups on.
  static void enableGroupsIfNecessary();

  int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void restoreConfirmed();
};
