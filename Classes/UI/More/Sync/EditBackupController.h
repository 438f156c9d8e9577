// The backup editor: a name for a new backup (written from the current data on a background
// queue behind the progress overlay), or a new name for an existing one, which can also be
// deleted here. Names go through the backup service's checks, so a name cannot reach outside
// the backups folder. Main thread only.
#pragma once
#include <string>

#include "Classes/Service/Backup/BackupInfo.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/uikit/TextField.h"

class EditBackupController : public AbstractViewController {
 public:
  EditBackupController() = default;
  std::string kind() const override { return "EditBackupController"; }

  Ref<BackupInfo> backupInfo;  // absent: a new backup
  Ref<ui::TextField> textField;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return backupInfo ? 2 : 1; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  void onSave();
  void createBackup(const std::string& name);
  // "backup_yyyy_MM_dd_hh_mm" for now (12-hour clock hour, no AM/PM marker).
  static std::string defaultBackupName();

 private:
  void failCreate(const std::string& message);
};
