// The backup list, details and editor: create, refuse bad names, rename, restore and delete,
// each through the screens.
#include <filesystem>

#include "Classes/Model/LogCategory.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/CategoryInfoCell.h"
#include "Classes/UI/More/Sync/BackupActionsCell.h"
#include "Classes/UI/More/Sync/BackupDetailsController.h"
#include "Classes/UI/More/Sync/BackupsController.h"
#include "Classes/UI/More/Sync/EditBackupController.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/Keyboard.h"
#include "tests/syncscreens/SyncScreenTestSupport.h"

namespace fs = std::filesystem;

class BackupScreensTest : public SyncScreenTest {
 protected:
  void SetUp() override {
    SyncScreenTest::SetUp();
    show(makeBackupsController());
    docs = BackupService::sharedInstance().backupsDirectory();
  }
  // The add button, a name typed over the proposed one, Save; waits for the outcome.
  void createBackup(const std::string& name) {
    tap("+");
    auto editor = top<EditBackupController>();
    ASSERT_TRUE(editor);
    editor->textField->replaceText(name);
    tap("Save");
    waitFor([&] { return top<EditBackupController>() == nullptr || !alertsEmpty(); });
  }
  static bool alertsEmpty() { return ui::AlertController::history().empty(); }
  // The buttons of the details' action row ("Send by email", "Restore").
  void tapAction(BackupDetailsController& details, bool restore) {
    auto cell = std::dynamic_pointer_cast<BackupActionsCell>(
        details.tableView->cellForRowAtIndexPath(ui::IndexPath{0, 2}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE((restore ? cell->secondButton : cell->firstButton)->tap());
  }
  bool exists(const std::string& file) { return fs::exists(docs + "/" + file); }
  std::string docs;
};

TEST_F(BackupScreensTest, CreateRenameRestoreAndDelete) {
  auto list = top<BackupsController>();
  ASSERT_TRUE(list);
  // The editor proposes a name from the pinned clock (09:00 is "09" on the 12-hour clock).
  tap("+");
  EXPECT_EQ(top<EditBackupController>()->textField->text, "backup_2026_03_02_09_00");
  // Its field has the keyboard, whose return key reads Done.
  EXPECT_EQ(ui::Keyboard::returnKeyTitle(), "Done");
  nav->popViewControllerAnimated(false);

  createBackup("first");
  EXPECT_TRUE(alertsEmpty()) << lastAlert();
  ASSERT_TRUE(exists("first.znr2bkp"));
  EXPECT_EQ(list->backups, std::vector<std::string>{"first.znr2bkp"});
  EXPECT_NE(dump().find("first.znr2bkp"), std::string::npos);

  // Refusals: an empty name, a taken name, names that would leave the folder.
  struct Case {
    std::string name, alert;
  } refusals[] = {
      {"", "Could not create backup / Name cannot be empty"},
      {"first", "Could not create backup / Backup with such name already exists"},
      {"../escape",
       "Could not create backup / A backup name cannot contain \"/\", \"\\\" or "
       "\"..\" and cannot begin with \".\""},
      {".hidden",
       "Could not create backup / A backup name cannot contain \"/\", \"\\\" or "
       "\"..\" and cannot begin with \".\""},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    ui::AlertController::clearHistory();
    createBackup(c.name);
    EXPECT_EQ(lastAlert(), c.alert);
    tap("Close");
    nav->popViewControllerAnimated(false);
  }
  EXPECT_FALSE(fs::exists(fs::path(docs).parent_path() / "escape.znr2bkp"));
  EXPECT_EQ(list->backups.size(), 1u);

  // Rename through the details: a hostile name is refused, a plain one is taken.
  tap("first.znr2bkp");
  auto details = top<BackupDetailsController>();
  ASSERT_TRUE(details);
  // The totals row of a phone's 20-point height carries its counts inside the row.
  auto totals = std::dynamic_pointer_cast<CategoryInfoCell>(
      details->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
  ASSERT_TRUE(totals);
  totals->layoutIfNeeded();
  EXPECT_EQ(totals->frame().height(), 20);
  EXPECT_EQ(totals->lblTotalTime->text.rfind("Total time: ", 0), 0u);
  EXPECT_EQ(totals->lblLogs->text, "Number of activities: 0");
  for (const auto& label : {totals->lblTotalTime, totals->lblLogs}) {
    const ui::Rect in = label->convertRect(label->bounds(), totals.get());
    EXPECT_GE(in.minY(), 0);
    EXPECT_LE(in.maxY(), 20);
    EXPECT_GT(in.width(), 60);
  }
  tap("first.znr2bkp");
  auto editor = top<EditBackupController>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->textField->text, "first");
  ui::AlertController::clearHistory();
  editor->textField->replaceText("../../outside");
  tap("Save");
  EXPECT_EQ(ui::AlertController::history().back().title, "Invalid backup name");
  tap("Close");
  EXPECT_EQ(top<EditBackupController>(), editor);
  editor->textField->replaceText("second");
  tap("Save");
  EXPECT_EQ(top<BackupDetailsController>(), details);
  EXPECT_TRUE(exists("second.znr2bkp"));
  EXPECT_FALSE(exists("first.znr2bkp"));
  EXPECT_NE(dump().find("second.znr2bkp"), std::string::npos);

  // Mail: the attachment is the renamed file.
  tapAction(*details, false);
  ASSERT_EQ(MailComposer::history().size(), 1u);
  EXPECT_EQ(MailComposer::history()[0].attachments[0].fileName, "second.znr2bkp");
  EXPECT_EQ(MailComposer::history()[0].attachments[0].mimeType, "application/x-znr2bkp");
  MailComposer::finish(MailComposeResult::Cancelled);

  // Restore: a type added after the backup is gone again.
  auto extra = std::make_shared<LogCategory>();
  extra->name = "After the backup";
  extra->imageGuid = "cat_1";
  ASSERT_TRUE(CategoryService::sharedInstance().saveOrUpdate(extra, nullptr));
  const int64_t withExtra = CategoryService::sharedInstance().numberOfCategories();
  ui::AlertController::clearHistory();
  tapAction(*details, true);
  EXPECT_EQ(lastAlert(),
            "Warning / Restore will delete old data and overwrites with backed up "
            "data. Are you sure?");
  tap("Restore");  // the alert's button
  waitFor([] { return alertShown("Restore complete / Restored successfully"); });
  EXPECT_EQ(CategoryService::sharedInstance().numberOfCategories(), withExtra - 1);
  tap("Close");

  // Delete from the list with a swipe.
  nav->popToRootViewControllerAnimated(false);
  ASSERT_TRUE(list->tableView->swipeToDelete(ui::IndexPath{0, 0}));
  EXPECT_EQ(lastAlert(), "Warning / Delete backup?");
  tap("Delete");
  EXPECT_FALSE(exists("second.znr2bkp"));
  EXPECT_TRUE(list->backups.empty());
}

TEST_F(BackupScreensTest, AFailedRestoreIsShownAndChangesNothing) {
  {
    std::FILE* f = std::fopen((docs + "/broken.znr2bkp").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("<backup><category><name>x</name>", f);
    std::fclose(f);
  }
  auto broken = std::make_shared<BackupInfo>();
  broken->fileName = "broken.znr2bkp";
  broken->shortFileName = "broken";
  broken->filePath = docs + "/broken.znr2bkp";
  auto details = std::make_shared<BackupDetailsController>();
  details->backup = broken;
  nav->pushViewController(details, false);
  const int64_t before = CategoryService::sharedInstance().numberOfCategories();
  tapAction(*details, true);
  tap("Restore");
  waitFor([] { return ui::AlertController::history().size() >= 2; });
  EXPECT_NE(lastAlert().find("xml"), std::string::npos) << lastAlert();
  EXPECT_EQ(CategoryService::sharedInstance().numberOfCategories(), before);
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
}
