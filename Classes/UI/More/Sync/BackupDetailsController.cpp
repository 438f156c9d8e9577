/*
 * Shows one BackupInfo in three fixed rows and runs the actions on its file. The owner must set
 * the backup before the table loads, since the cells read it without a check. A restore goes from
 * the confirmation to a background queue and returns to the main queue for the result. Both the
 * restore and the mail callback hold the screen weakly, so it may close while they are pending.
 */
#include "Classes/UI/More/Sync/BackupDetailsController.h"

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/CategoryInfoCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/BackupActionsCell.h"
#include "Classes/UI/More/Sync/EditBackupController.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/MailComposer.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"

void BackupDetailsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Backup details"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Backups"), [this] { onCancel(); });
  NotificationCenter::defaultCenter().addObserver(
      kBackupUpdatedNotification, static_cast<AbstractViewController*>(this),
      [this](const Notification&) { onBackupsUpdate(); });
}

void BackupDetailsController::onBackupsUpdate() { tableView->reloadData(); }

// The row number decides the cell: 0 is the file name, 1 the totals, 2 the actions. The heights
// and the tap handling use the same numbers, so a change of order must be made in all three
// methods.
Ref<ui::TableViewCell> BackupDetailsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                      ui::IndexPath path) {
  // Both buttons carry their own targets; a tap elsewhere in this row only deselects it.
  if (path.row == 2) {
    auto cell = std::make_shared<BackupActionsCell>("CategoryActionCellId");
    cell->setupWithFirstImage("cm_iconMail.png", L("Send by email"), "iconBackup.png",
                              L("Restore"));
    cell->firstButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onSendByEmail(); });
    cell->secondButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onRestore(); });
    cell->prepareForTableView(table, path);
    return cell;
  }
  if (path.row == 1) {
    // The totals row, as the type details draw theirs. The file holds no interval count; the
    // activity count is what it does hold.
    auto cell = std::make_shared<CategoryInfoCell>("InfoCellId");
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->setup(backup->timeLogged.value_or(0), backup->numberOfLogs, 0);
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>("CellId");
  cell->titleLabel->text = backup->fileName;
  cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->prepareForTableView(table, path);
  return cell;
}

double BackupDetailsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const bool large = syncscreens::largeIdiom();
  if (path.row == 0) return large ? 67 : 50;
  if (path.row == 1) return large ? 30 : 20;
  return large ? 54 : 44;
}

void BackupDetailsController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row != 0) return;
  auto editor = std::make_shared<EditBackupController>();
  // The editor shares this BackupInfo object rather than a copy, so a name changed on it appears
  // here at the next reload.
  editor->backupInfo = backup;
  if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

// The event is counted when the button is pressed, before the question, so declined restores are
// counted too.
void BackupDetailsController::onRestore() {
  UsageAnalytics::second().track("Restore");
  syncscreens::confirm(*this, L("Warning"),
                       L("Restore will delete old data and overwrites with backed up data. Are "
                         "you sure?"),
                       L("Restore"), [this] { restoreConfirmed(); });
}

void BackupDetailsController::restoreConfirmed() {
  // The path is built here and captured by value, so the background block needs nothing from the
  // screen.
  const std::string path =
      BackupService::sharedInstance().backupsDirectory() + "/" + backup->fileName;
  ui::ProgressOverlay::showWithStatus(L("Restoring backup..."));
  // A strong reference would keep the screen alive until the restore ends, even after the person
  // has left it.
  auto weak = std::weak_ptr<BackupDetailsController>(
      std::static_pointer_cast<BackupDetailsController>(shared_from_this()));
  // The restore runs off the main thread, which leaves the progress overlay free to draw.
  DispatchQueue::global().async([weak, path] {
    const std::string xmlSuffix = BackupService::kXmlExtension;
    // The file name's ending selects the reader: the XML extension goes to restoreBackup(), any
    // other to restoreOldBackupFromPath(). The length test comes first because the subtraction is
    // unsigned and would wrap for a shorter path. With a path of 20 characters and an extension of
    // 4, the comparison starts at 16. It is case-sensitive.
    const bool xml = path.size() >= xmlSuffix.size() &&
                     path.compare(path.size() - xmlSuffix.size(), xmlSuffix.size(), xmlSuffix) == 0;
    Error error;
    BackupService& service = BackupService::sharedInstance();
    const bool restored =
        xml ? service.restoreBackup(path, &error) : service.restoreOldBackupFromPath(path, &error);
    // Alerts and the overlay belong to the main thread. The result and the error are copied, as
    // the locals of the outer block are gone by then.
    DispatchQueue::main().async([weak, restored, error] {
      // Stands outside the screen check because the restored data needs it even when the screen
      // has closed.
      if (restored) enableGroupsIfNecessary();
      if (auto self = weak.lock()) {
        // Three outcomes: success, a failure that describes itself, and a failure without a
        // description, which gets a general title.
        if (restored) {
          syncscreens::alert(*self, L("Restore complete"), L("Restored successfully"), L("Close"));
        } else if (!error.description.empty()) {
          self->showAlertTitle(error.description, error.failureReason);
        } else {
          self->showAlertTitle(L("Restore failed"), "");
        }
      }
      // Also outside the screen check, or the overlay would stay up after the screen had closed.
      ui::ProgressOverlay::dismiss();
    });
  });
}

// Only ever switches groups on: restored data without a group leaves the setting alone. The first
// group found settles it, so the user is saved at most once.
void BackupDetailsController::enableGroupsIfNecessary() {
  Ref<User> user = UserService::sharedInstance().user();
  if (user->groupsEnabled) return;
  for (const auto& item : CategoryService::sharedInstance().categories()) {
    if (item->kind() == ModelKind::CategoryGroup) {
      user->groupsEnabled = true;
      UserService::sharedInstance().updateUser(user);
      return;
    }
  }
}

void BackupDetailsController::onSendByEmail() {
  // Checked before the file is read, so a device without mail gets its message at once.
  if (!MailComposer::canSendMail()) {
    syncscreens::alert(*this, L("Error"), L("The device cannot send mail"), L("OK"));
    return;
  }
  // A file removed or replaced since the screen opened is not mailed as an empty attachment.
  std::string data;
  Error readError;
  if (!BackupService::readBackupFile(backup->filePath, &data, &readError)) {
    showAlertTitle(readError.description, readError.failureReason);
    return;
  }
  MailMessage message;
  message.subject = L("Zentrel backup");
  // The data is moved, so the string is not to be used after this line.
  message.attachments.push_back(MailAttachment{std::move(data), kMailMimeType, backup->fileName});
  auto weak = std::weak_ptr<BackupDetailsController>(
      std::static_pointer_cast<BackupDetailsController>(shared_from_this()));
  // Only an error is reported; the compose result itself, such as a cancelled mail, is ignored.
  MailComposer::present(message, [weak](MailComposeResult, const std::optional<Error>& error) {
    auto self = weak.lock();
    if (self && error) self->showAlertTitle(error->description, error->failureReason);
  });
}
