// The backup files in Documents: listing, describing, renaming and deleting backups, names from
// outside that must stay inside the folder, database copies and automatic backups.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <thread>

#include "Classes/Model/User.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/Application.h"
#include "tests/backup/BackupTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the backup service against real files and checks both its answers and what is left on
// disk. Tests make backups through the service, or write one-letter files where just the name
// counts, and then list, rename, delete, restore or prune them. The automatic backup tests add a
// helper that runs the main loop until a background copy has ended. Update notifications are
// counted in the fixture, so a test can tell a real change from a refusal.
class BackupFilesTest : public BackupTest {
 protected:
  // Takes the name without its extension, which the service adds on saving. A failed save does not
  // stop the test here, so callers that need the result check it for null.
  Ref<BackupInfo> makeBackup(const std::string& name) {
    EXPECT_TRUE(service().saveXmlBackup(name, service().createXmlBackup2()->data(), nullptr));
    return service().backupInfoFromFile(name + ".znr2bkp");
  }
  int updates_ = 0;
  // Counts from the moment of the call, so it has to come before the actions whose notifications
  // matter.
  void observeUpdates() {
    NotificationCenter::defaultCenter().addObserver(kBackupUpdatedNotification,
                                                    [this](const auto&) { ++updates_; });
  }
  static void touch(const std::string& name) { writeFile(documentsFile(name), "x"); }
  static bool exists(const std::string& name) { return fs::exists(documentsFile(name)); }
};

TEST_F(BackupFilesTest, ListsAndDescribesBackups) {
  fillDatabase();
  Ref<BackupInfo> info = makeBackup("monday");
  touch("notes.txt");
  touch("old.znrbkp");
  touch("x.dbb");
  auto names = service().backups();
  ASSERT_TRUE(names);
  // The listing promises no order, so it is sorted before it is compared.
  std::sort(names->begin(), names->end());
  // Listing goes by extension alone: old.znrbkp holds just "x" and is still listed, though
  // describing it fails further down.
  EXPECT_EQ(*names, (std::vector<std::string>{"monday.znr2bkp", "old.znrbkp"}));
  EXPECT_EQ(service().dbBackups(), std::vector<std::string>{"x.dbb"});
  // A folder that cannot be listed gives no value, which is different from an empty list.
  EXPECT_FALSE(service().backupsInPath(home() + "/missing"));

  ASSERT_TRUE(info);
  EXPECT_FALSE(info->oldFormat);
  EXPECT_EQ(info->shortFileName, "monday");
  EXPECT_EQ(info->filePath, documentsFile("monday.znr2bkp"));
  EXPECT_EQ(info->createDate.timeIntervalSince1970(), 0.0);  // the writer writes no date
  // Only top-level types that are not deleted count; those inside a group are left out of the
  // number.
  EXPECT_EQ(info->numberOfCategories, int64_t(rows("SELECT guid FROM categories WHERE "
                                                   "parent_guid IS NULL AND is_deleted = 0")
                                                  .size()));
  EXPECT_EQ(info->numberOfLogs, 4);
  // Seconds, kept as separate terms to show the stretches behind the total of 12102.
  EXPECT_EQ(info->timeLogged, 3602 + 3000 + 1800 + 100 + 3600);
  EXPECT_FALSE(service().backupInfoFromFile("old.znrbkp"));  // "x" is no backup
  // A step to the parent folder is refused even where the path would lead back into Documents.
  EXPECT_FALSE(service().backupInfoFromFile("../Documents/monday.znr2bkp"));
  EXPECT_TRUE(service().isBackupURL("file:///a/b.znr2bkp"));
  EXPECT_FALSE(service().isBackupURL("file:///a/b.zip"));
}

TEST_F(BackupFilesTest, RenamesWithinTheFolderOnly) {
  observeUpdates();
  Ref<BackupInfo> info = makeBackup("first");
  Ref<BackupInfo> other = makeBackup("second");
  const std::string content = readFile(info->filePath);

  // Separators of both kinds, parent steps, an empty name and a leading dot all count as invalid
  // names, not as file errors.
  for (const char* hostile : {"../escaped", "a/b", "a\\b", "", ".hidden", "..", "x/../../y"}) {
    Error error;
    EXPECT_FALSE(service().renameBackup(info, hostile, &error)) << hostile;
    EXPECT_EQ(error.code, BackupService::kErrorInvalidName) << hostile;
  }
  Error error;
  EXPECT_FALSE(service().renameBackup(info, "second", &error));  // taken: nothing is replaced
  EXPECT_EQ(error.code, BackupService::kErrorExists);
  EXPECT_EQ(readFile(documentsFile("second.znr2bkp")), readFile(other->filePath));
  // Names are compared without regard to letter case, so this succeeds and the file keeps its old
  // spelling.
  EXPECT_TRUE(service().renameBackup(info, "FIRST", &error));  // same name: nothing to do
  EXPECT_TRUE(exists("first.znr2bkp"));
  // The observer was there before both backups were made, so zero means that saving, refused
  // renames and the rename to the same name all post nothing.
  EXPECT_EQ(updates_, 0);

  ASSERT_TRUE(service().renameBackup(info, "renamed one", &error)) << error.failureReason;
  // The rename updates the caller's object in place, which is why the same info can be passed to
  // deleteBackup afterwards.
  EXPECT_EQ(info->fileName, "renamed one.znr2bkp");
  EXPECT_EQ(info->filePath, documentsFile("renamed one.znr2bkp"));
  EXPECT_EQ(readFile(info->filePath), content);
  EXPECT_FALSE(exists("first.znr2bkp"));
  EXPECT_EQ(updates_, 1);

  ASSERT_TRUE(service().deleteBackup(info, &error));
  EXPECT_FALSE(exists("renamed one.znr2bkp"));
  EXPECT_EQ(updates_, 2);
  EXPECT_FALSE(service().deleteBackup(info, &error));  // already gone
  EXPECT_EQ(error.code, BackupService::kErrorFile);
  // The name is checked again at deletion, whatever the object was when it was made. The
  // invalid-name code, not the file code, shows that the check comes before any attempt to delete.
  info->fileName = "../second.znr2bkp";
  EXPECT_FALSE(service().deleteBackup(info, &error));
  EXPECT_EQ(error.code, BackupService::kErrorInvalidName);

  EXPECT_FALSE(service().saveXmlBackup("second", "<backup/>", &error));
  EXPECT_EQ(error.code, BackupService::kErrorExists);
  EXPECT_FALSE(service().saveXmlBackup("../up", "<backup/>", &error));
  // This is where "../up" would have landed had the name been joined to the folder unchecked.
  EXPECT_FALSE(fs::exists(home() + "/up.znr2bkp"));
}

TEST_F(BackupFilesTest, RestoresReceivedFilesOnlyFromDocumentsOrTemporaryFolder) {
  fillDatabase();
  const std::string data = service().createXmlBackup2()->data();
  TempDir outside;
  // The content is a good backup, so the refusal of this file can only come from where it lies.
  writeFile(outside.path() + "/b.znr2bkp", data);
  fs::create_directories(Home::documents() + "/Inbox");
  writeFile(Home::documents() + "/Inbox/in box.znr2bkp", data);
  writeFile(Home::tmp() + "/123.znr2bkp", data);
  // The link lies inside Documents but its target does not, and the target decides.
  fs::create_symlink(outside.path() + "/b.znr2bkp", Home::documents() + "/link.znr2bkp");
  const auto before = everything();

  const std::vector<std::string> refused = {"",
                                            "../b.znr2bkp",
                                            "..\\b.znr2bkp",
                                            ".hidden.znr2bkp",
                                            "Inbox/../../b.znr2bkp",
                                            outside.path() + "/b.znr2bkp",
                                            Home::documents() + "/../Documents/../b.znr2bkp",
                                            "link.znr2bkp",
                                            "file://" + outside.path() + "/b.znr2bkp",
                                            "notes.txt"};
  for (const auto& name : refused) {
    Error error;
    EXPECT_FALSE(service().restore(name, &error)) << name;
    EXPECT_FALSE(error.description.empty()) << name;
  }
  EXPECT_EQ(everything(), before);

  Error error;
  // The URL is decoded before use: in%20box names the file "in box.znr2bkp". Subfolders of
  // Documents are allowed.
  EXPECT_TRUE(service().restore("file://" + Home::documents() + "/Inbox/in%20box.znr2bkp", &error))
      << error.failureReason;
  EXPECT_TRUE(service().restore(Home::tmp() + "/123.znr2bkp", &error)) << error.failureReason;
  // Two successes after ten refusals: a refused restore posts nothing.
  EXPECT_EQ(restoredPosts_, 2);
}

TEST_F(BackupFilesTest, DatabaseCopiesAreSnapshotsAndTheThreeNewestStay) {
  fillDatabase();
  Error error;
  ASSERT_TRUE(service().saveDBFileInDocuments(&error)) << error.failureReason;
  // The pinned day is 2 March 2026.
  auto copy =
      Database::open(documentsFile("db-02-03-26.sqlite"), nullptr, Database::OpenMode::kReadOnly);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->int64ForQuery("SELECT COUNT(*) FROM time_intervals"),
            int64_t(rows("SELECT guid FROM time_intervals").size()));
  // Dated 2026, this copy would be the newest of all: it would take one of the three places kept
  // below and change the last-update day.
  ASSERT_TRUE(fs::remove(documentsFile("db-02-03-26.sqlite")));

  for (const char* name : {"db-05-03-24.sqlite", "db-06-03-24.sqlite", "db-07-03-24.sqlite",
                           "db-08-03-24.sqlite", "db-xx-yy-zz.sqlite", "db-1.sqlite"})
    touch(name);
  // Of the four dated 2024 copies the oldest, 5 March, goes. Names without a readable date are
  // neither deleted nor counted among the three.
  service().removeOldBackups();
  EXPECT_FALSE(exists("db-05-03-24.sqlite"));
  for (const char* kept : {"db-06-03-24.sqlite", "db-07-03-24.sqlite", "db-08-03-24.sqlite",
                           "db-xx-yy-zz.sqlite", "db-1.sqlite"})
    EXPECT_TRUE(exists(kept)) << kept;
  // The newest copy's day at midnight, so a copy is made at most every few days.
  EXPECT_EQ(service().dbFileLastUpdate(), Date(1709856000.0));  // 2024-03-08 00:00 UTC
}

class AutoBackupTest : public BackupFilesTest {
 protected:
  // Runs the check and, when a backup is due, waits until its background copy has finished.
  void runAutoBackup(int days, bool due) {
    UserService::sharedInstance().user()->automaticBackup = days;
    // Set beforehand so the wait below cannot end at once; the flag going back to false is the
    // sign that the copy has finished. When nothing is due it stays true, and the loop runs its
    // full 0.2 s to give an unwanted backup time to appear. A timeout is not reported here, so
    // callers check the files.
    ui::Application::sharedApplication().idleTimerDisabled = true;
    service().createAutoBackupIfNeeded();
    RunLoop::main().runUntil([] { return !ui::Application::sharedApplication().idleTimerDisabled; },
                             due ? 10 : 0.2);
  }
  static std::vector<std::string> autoBackups() {
    auto names = BackupService::sharedInstance().dbBackups().value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AutoBackupTest, NotDueDoesNothing) {
  touch("sqlautobackup-2026-Feb-28.dbb");  // two days before the pinned day
  // From 28 February to 2 March 2026 is two days, less than the three asked for.
  runAutoBackup(3, false);
  EXPECT_EQ(autoBackups(), std::vector<std::string>{"sqlautobackup-2026-Feb-28.dbb"});
  runAutoBackup(0, false);  // off
  EXPECT_EQ(autoBackups().size(), 1u);
}

TEST_F(AutoBackupTest, DueMakesOneAndKeepsThreeEarlier) {
  for (const char* name :
       {"sqlautobackup-2026-Feb-01.dbb", "sqlautobackup-2026-Feb-02.dbb",
        "sqlautobackup-2026-Feb-03.dbb", "sqlautobackup-2026-Feb-04.dbb",
        "sqlautobackup-2026-Feb-05.dbb", "sqlautobackup-.dbb", "sqlautobackup-garbage-here.dbb"})
    touch(name);
  runAutoBackup(1, true);
  // The new copy comes on top of the three newest earlier ones, so four dated files remain and 1
  // and 2 February are gone. The two names without a date stay untouched.
  EXPECT_EQ(autoBackups(), (std::vector<std::string>{
                               "sqlautobackup-.dbb", "sqlautobackup-2026-Feb-03.dbb",
                               "sqlautobackup-2026-Feb-04.dbb", "sqlautobackup-2026-Feb-05.dbb",
                               "sqlautobackup-2026-Mar-02.dbb", "sqlautobackup-garbage-here.dbb"}));
  auto copy = Database::open(documentsFile("sqlautobackup-2026-Mar-02.dbb"), nullptr,
                             Database::OpenMode::kReadOnly);
  ASSERT_TRUE(copy);
  EXPECT_GT(copy->int64ForQuery("SELECT COUNT(*) FROM categories").value_or(0), 0);
}

TEST_F(AutoBackupTest, DueDuringALongWriteWaitsForItAndCopiesWhatItCommitted) {
  // A bulk delete of many rows holds the file locked against readers once its changes outgrow
  // the page cache, and for as long as it takes; an automatic backup that falls due meanwhile
  // waits for it rather than fail as busy, then copies what it committed.
  ASSERT_TRUE(dao()->write("Filling", [](Database& db, bool&) {
    for (int i = 0; i < 3000; ++i)
      if (!db.executeUpdate("INSERT INTO time_intervals (guid, start, finish, log_guid, "
                            "category_guid, comment, is_deleted) VALUES (?, ?, ?, 'L', 'T', "
                            "'a comment long enough to fill some pages', 0)",
                            {"I-" + std::to_string(i), int64_t(1772000000 + i * 60),
                             int64_t(1772000000 + i * 60 + 30)}))
        return false;
    return true;
  }));
  std::promise<void> locked, release;
  std::thread deleting([&] {
    dao()->write("Removing a period", [&](Database& db, bool&) {
      db.executeUpdate("PRAGMA cache_size = 8");  // the delete outgrows the cache at once
      const bool ok = db.executeUpdate("UPDATE time_intervals SET is_deleted = 1");
      // Signalled after the update but inside the write, so the lock is still held when the main
      // thread goes on. The write then stays open until release is set.
      locked.set_value();
      release.get_future().wait();
      // Puts the connection back to about 2000 KiB of cache; a negative size is in KiB, a positive
      // one in pages.
      db.executeUpdate("PRAGMA cache_size = -2000");
      return ok;
    });
  });
  locked.get_future().wait();
  {
    // The file is locked against readers: one that does not wait is told it is busy.
    sqlite3* reader = nullptr;
    // A plain connection has no busy timeout, so it reports the lock at once. This proves the lock
    // is really there before the backup is tried.
    ASSERT_EQ(sqlite3_open_v2(dao()->path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const int rc = sqlite3_exec(reader, "SELECT COUNT(*) FROM time_intervals", nullptr, nullptr,
                                nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(rc, SQLITE_BUSY);
  }
  // The delete goes on for a second after the backup has started.
  std::thread finishing([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    release.set_value();
  });
  runAutoBackup(1, true);
  // Both threads are joined before the next ASSERT, because leaving the function with a joinable
  // std::thread would end the program.
  finishing.join();
  deleting.join();
  ASSERT_EQ(autoBackups(), std::vector<std::string>{"sqlautobackup-2026-Mar-02.dbb"});
  auto copy = Database::open(documentsFile("sqlautobackup-2026-Mar-02.dbb"), nullptr,
                             Database::OpenMode::kReadOnly);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->int64ForQuery("SELECT COUNT(*) FROM time_intervals").value_or(-1), 3000);
  // No row is left undeleted, so the copy was taken after the commit. The fallback of -1 keeps a
  // failed query from passing as the expected 0.
  EXPECT_EQ(copy->int64ForQuery("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0")
                .value_or(-1),
            0);
}

}  // namespace
