/*
 * Lists backup file names and looks up the BackupInfo behind a name only when its row is opened or
 * deleted. The vector of names is the table's sole source: it is read on load, and read again
 * before each reload, after an update notification or a successful delete. Creating and renaming
 * happen in other screens, which this one follows through that notification.
 */
#include "Classes/UI/More/Sync/BackupsController.h"

#include "Classes/Service/Backup/BackupService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/BackupDetailsController.h"
#include "Classes/UI/More/Sync/EditBackupController.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"

void BackupsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Backups"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems = NavBarItemFactory::addButtonWithTarget([this] {
    if (auto* nav = navigationController())
      nav->pushViewController(std::make_shared<EditBackupController>(), true);
  });
  readBackups();
  NotificationCenter::defaultCenter().addObserver(
      kBackupUpdatedNotification, static_cast<AbstractViewController*>(this),
      [this](const Notification&) { onBackupsUpdate(); });
}

// When the service returns no list, the screen shows an empty table rather than an error.
void BackupsController::readBackups() {
  backups = BackupService::sharedInstance().backups().value_or(std::vector<std::string>{});
}

// The names are replaced before the reload because the row count and the cells both come from
// them.
void BackupsController::onBackupsUpdate() {
  readBackups();
  tableView->reloadData();
}

Ref<ui::TableViewCell> BackupsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                ui::IndexPath path) {
  auto cell = std::make_shared<DefaultViewCell>("CellId");
  cell->titleLabel->text = backups[size_t(path.row)];
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->prepareForTableView(table, path);
  return cell;
}

double BackupsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return syncscreens::largeIdiom() ? 66 : 44;
}

void BackupsController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  Ref<BackupInfo> info =
      BackupService::sharedInstance().backupInfoFromFile(backups[size_t(path.row)]);
  // A name for which the service gives no info opens nothing; the row is just deselected.
  if (!info) return;
  auto details = std::make_shared<BackupDetailsController>();
  details->backup = info;
  if (auto* nav = navigationController()) nav->pushViewController(details, true);
}

// Deletes in two steps: the swipe looks up the file and asks, and the confirmation removes it.
void BackupsController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                           ui::IndexPath path) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  Ref<BackupInfo> info =
      BackupService::sharedInstance().backupInfoFromFile(backups[size_t(path.row)]);
  if (!info) return;
  // The info is captured, not the row number, because the list may be read again while the
  // question is open and the row could then name another file.
  syncscreens::confirm(*this, L("Warning"), L("Delete backup?"), L("Delete"), [this, info] {
    Error error;
    if (BackupService::sharedInstance().deleteBackup(info, &error)) {
      // The list is read from the service again instead of erasing one entry, so it matches what
      // is stored. After a failure the row stays and the error is shown.
      onBackupsUpdate();
    } else {
      showAlertTitle(error.description, error.failureReason);
    }
  });
}
