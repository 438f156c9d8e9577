// More → Backup/Restore: the backup files in the Documents folder, one row each. A tap opens the
// backup's details, a swipe deletes it, the add button creates a new one. The list is read from
// the backup service again whenever "BackupUpdatedNotification" arrives. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"

class BackupsController : public AbstractViewController {
 public:
  BackupsController() = default;
  std::string kind() const override { return "BackupsController"; }

  std::vector<std::string> backups;

  void viewDidLoad() override;
  void onBackupsUpdate();

  int numberOfRowsInSection(ui::TableView&, int) override { return int(backups.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                          ui::IndexPath path) override;

 private:
  void readBackups();
};
