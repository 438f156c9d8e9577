/*
 * Names a new backup, or renames or deletes an existing one, depending on whether backupInfo is
 * set. Saving an existing backup renames it at once; saving a new one builds the XML on a
 * background queue and then stores it from the main queue. One text field, made in viewDidLoad,
 * moves into whichever name row the table asks for, so the typed text outlives a reload. Failures
 * raise an alert and leave the screen open, while success leaves through onCancel or, after a
 * deletion, by popping the navigation stack.
 */
#include "Classes/UI/More/Sync/EditBackupController.h"

#include <filesystem>

#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/XMLWriter.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "theme/ApplicationTheme.h"

// The name is not promised to be unique: 09:05 and 21:05 on one day both end in 09_05, and
// createBackup refuses the second while the first file exists.
std::string EditBackupController::defaultBackupName() {
  DateFormatter formatter("yyyy_MM_dd_hh_mm");
  return "backup_" + formatter.stringFromDate(Clock::now());
}

void EditBackupController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // backupInfo must be set before the view loads, because the title here and the field's starting
  // text below are taken from it only once.
  setTitle(backupInfo ? L("Edit backup") : L("Create backup"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  textField = std::make_shared<ui::TextField>(ui::Rect(5, 0, 296, 44));
  textField->font = theme->cellTextFieldLabelFont;
  textField->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  textField->backgroundColor = ui::Color::clearColor();
  textField->autocorrection = false;
  textField->returnKeyType = ui::ReturnKeyType::Done;
  textField->shouldReturn = [](ui::TextField& field) {
    field.resignFirstResponder();
    return true;
  };
  textField->text = backupInfo ? backupInfo->shortFileName : defaultBackupName();
  textField->becomeFirstResponder();
}

Ref<ui::TableViewCell> EditBackupController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   ui::IndexPath path) {
  if (path.section == 1) {
    auto cell = std::make_shared<ActionViewCell>("ActionCellId");
    cell->setActionType(ActionViewCell::kActionTypeDelete);
    cell->setTitle(L("Delete"));
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>("NameCellId");
  cell->titleLabel->text = "";
  // The same field serves each new name row, so it is taken out of the previous row before it
  // joins this one.
  textField->removeFromSuperview();
  cell->contentView()->addSubview(textField);
  // 296 wide in a 320-point row's content, moved right by the theme's cell margin (its right
  // end stays inside the row) and centred on the row; placed afresh for each new row (a reload
  // must not move it again) and following the row to its width and height.
  const ui::Rect content = cell->contentView()->bounds();
  const double margin = ApplicationTheme::currentTheme()->cellMargin;
  // The margin cancels out on the right: 5 + margin + width - 13 - margin puts the field's end 8
  // points before the content's edge under any theme. In a content 66 high, y is (66 - 44) / 2 =
  // 11.
  textField->setFrame(
      ui::Rect(5 + margin, (content.height() - 44) / 2, content.width() - 13 - margin, 44));
  textField->autoresizingMask = ui::kAutoresizingFlexibleWidth |
                                ui::kAutoresizingFlexibleTopMargin |
                                ui::kAutoresizingFlexibleBottomMargin;
  cell->prepareForTableView(table, path);
  return cell;
}

double EditBackupController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (!syncscreens::largeIdiom()) return 44;
  return path.section == 0 ? 66 : 54;
}

void EditBackupController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  // Section 1 exists only while backupInfo is set, so the deletion below has a backup to work on.
  if (path.section != 1) return;
  syncscreens::confirm(*this, L("Warning"), L("Delete backup?"), L("Delete"), [this] {
    Error error;
    if (!BackupService::sharedInstance().deleteBackup(backupInfo, &error)) {
      showAlertTitle(error.description, error.failureReason);
      return;
    }
    ui::NavigationController* nav = navigationController();
    // Index 1 is the screen directly above the root, so a deletion returns there past whatever
    // lies between; with a single screen on the stack nothing is popped.
    if (nav && nav->viewControllers().size() > 1)
      nav->popToViewController(nav->viewControllers()[1].get(), true);
  });
}

void EditBackupController::onSave() {
  const std::string name = textField->text;
  if (name.empty()) {
    showAlertTitle(L("Could not create backup"), L("Name cannot be empty"));
    return;
  }
  if (backupInfo) {
    Error error;
    if (!BackupService::sharedInstance().renameBackup(backupInfo, name, &error)) {
      showAlertTitle(error.description, error.failureReason);
      return;
    }
    // Reached only after the service has renamed the backup, so a refused name leaves the old one
    // in this object.
    backupInfo->shortFileName = name;
    onCancel();
    return;
  }
  UsageAnalytics::second().track("Backup");
  textField->resignFirstResponder();
  createBackup(name);
}

void EditBackupController::failCreate(const std::string& message) {
  showAlertTitle(L("Could not create backup"), message);
}

void EditBackupController::createBackup(const std::string& name) {
  // A name that would leave the backups folder is refused before anything is looked up.
  if (!BackupService::isSafeFileName(name)) {
    // This call is made for the error it fills in: its result is ignored and its failure reason
    // becomes the alert's text.
    Error error;
    BackupService::sharedInstance().saveXmlBackup(name, "", &error);
    failCreate(error.failureReason);
    return;
  }
  const std::string path = BackupService::sharedInstance().backupsDirectory() + "/" + name + "." +
                           BackupService::kXmlExtension;
  // With an error code passed, a failed file system query returns false instead of throwing, and
  // creation carries on to the save, which reports its own outcome.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    failCreate(L("Backup with such name already exists"));
    return;
  }
  syncscreens::beginBusy(L("Creating backup..."));
  // The screen may be closed while the XML is being built, so the work holds it weakly; the backup
  // is still saved and announced without it.
  auto weak = std::weak_ptr<EditBackupController>(
      std::static_pointer_cast<EditBackupController>(shared_from_this()));
  DispatchQueue::global().async([weak, name] {
    Ref<XMLWriter> writer = BackupService::sharedInstance().createXmlBackup2();
    // Without a writer the data is empty, and saveXmlBackup still decides whether this ends as a
    // success or as an alert.
    std::string data = writer ? writer->data() : std::string();
    DispatchQueue::main().async([weak, name, data = std::move(data)] {
      ui::Application::sharedApplication().idleTimerDisabled = false;
      Error error;
      const bool saved = BackupService::sharedInstance().saveXmlBackup(name, data, &error);
      auto self = weak.lock();
      if (saved) NotificationCenter::defaultCenter().post(kBackupUpdatedNotification);
      if (self) {
        if (saved) {
          self->onCancel();
        } else {
          // A file of this name can appear between the earlier check and this save, so that case
          // is told apart here as well.
          self->failCreate(error.code == BackupService::kErrorExists
                               ? L("Backup with such name already exists")
                               : L("Unknown error while creating file"));
        }
      }
      // Outside the check on self, so the overlay goes away even when the screen no longer exists.
      ui::ProgressOverlay::dismiss();
    });
  });
}
