#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Model/NotifySettings.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/sqlite/Database.h"
#include "tests/settings/SettingsTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A database file with a marker table, standing for a file that holds the user's data.
void makeMarkedDatabase(const std::string& path, const std::string& marker) {
  fs::create_directories(fs::path(path).parent_path());
  auto db = Database::open(path);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->executeStatements(
      "CREATE TABLE marker (name TEXT); INSERT INTO marker VALUES ('" + marker + "');"));
}

std::optional<std::string> markerOf(const std::string& path) {
  auto db = Database::open(path);
  if (!db || !db->tableExists("marker")) return std::nullopt;
  return db->stringForQuery("SELECT name FROM marker");
}

int64_t schemaVersion(const std::string& path) {
  auto db = Database::open(path);
  return db ? db->int64ForQuery("PRAGMA user_version").value_or(-1) : -1;
}

class CompositionRootTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    log_ = Log::addCaptureLogger();
  }
  void TearDown() override {
    Log::removeAllLoggers();
    SettingsTest::TearDown();
  }
  std::shared_ptr<LogCapture> log_;
};

}  // namespace

TEST_F(CompositionRootTest, EmptyHomeGetsANewDatabaseSharedByEveryService) {
  UserService& s = UserService::sharedInstance();
  const std::string shared = UserService::dbPath();
  EXPECT_EQ(shared, (fs::path(Home::appGroup()) / "database.sqlite").string());
  EXPECT_EQ(shared, DAO::defaultPath());
  ASSERT_TRUE(s.dao());
  EXPECT_FALSE(s.databaseError());
  EXPECT_TRUE(s.dao()->isReady());
  EXPECT_EQ(s.dao()->path(), shared);
  EXPECT_EQ(schemaVersion(shared), DAO::kLastVersion);
  EXPECT_GT(s.dao()->numberOfCategories(), 0);  // the default activity types
  EXPECT_FALSE(fs::exists(UserService::databasePathForUser()));

  // One DAO for the whole process.
  EXPECT_EQ(CategoryService::sharedInstance().dao(), s.dao());
  EXPECT_EQ(LogService::sharedInstance().dao(), s.dao());
  EXPECT_EQ(SyncService::sharedInstance().dao(), s.dao());
  EXPECT_EQ(BackupService::sharedInstance().dao(), s.dao());
  EXPECT_EQ(GoalService::sharedInstance().dao(), s.dao());
  EXPECT_EQ(&UserService::sharedInstance(), &s);

  // The widget's sort order is handed over even before any settings load.
  EXPECT_EQ(group()->objectForKey("categoryOrderStyle"), Value(0));
}

TEST_F(CompositionRootTest, ALegacyDatabaseIsCopiedOnceAndKept) {
  const std::string legacy = UserService::databasePathForUser();
  EXPECT_EQ(
      legacy,
      (fs::path(Home::library()) / "Application Support" / "default" / "database.sqlite").string());
  makeMarkedDatabase(legacy, "legacy");

  UserService& s = UserService::sharedInstance();
  EXPECT_EQ(markerOf(UserService::dbPath()), "legacy");
  // Migrated in the shared place.
  EXPECT_EQ(schemaVersion(UserService::dbPath()), DAO::kLastVersion);
  EXPECT_TRUE(fs::exists(legacy));
  EXPECT_FALSE(s.databaseError());
}

TEST_F(CompositionRootTest, ACurrentDatabaseIsNeverReplaced) {
  makeMarkedDatabase(UserService::databasePathForUser(), "legacy");
  makeMarkedDatabase(UserService::dbPath(), "current");
  UserService::sharedInstance();
  EXPECT_EQ(markerOf(UserService::dbPath()), "current");

  // A second start changes nothing.
  SharedInstances::resetAll();
  UserService::sharedInstance();
  EXPECT_EQ(markerOf(UserService::dbPath()), "current");
  EXPECT_EQ(schemaVersion(UserService::dbPath()), DAO::kLastVersion);
}

TEST_F(CompositionRootTest, AFailedCopyIsLoggedAndStartUpGoesOn) {
  // A folder where the legacy file should be cannot be copied as a file.
  fs::create_directories(UserService::databasePathForUser());
  UserService& s = UserService::sharedInstance();
  EXPECT_TRUE(log_->contains("Error copying file to common path"));
  EXPECT_TRUE(s.dao()->isReady());
  EXPECT_EQ(schemaVersion(UserService::dbPath()), DAO::kLastVersion);
}

TEST_F(CompositionRootTest, AnUnusableDatabaseIsReportedNotHidden) {
  std::ofstream(UserService::dbPath()) << "this is not a database, and it holds data";
  UserService& s = UserService::sharedInstance();
  ASSERT_TRUE(s.databaseError());
  EXPECT_EQ(s.databaseError()->domain, DAO::kErrorDomain);
  EXPECT_TRUE(log_->contains("is not usable"));
  // The settings still work without the database.
  EXPECT_EQ(s.user()->automaticBackup, 7);
}

TEST_F(CompositionRootTest, TheAccountLivesOnlyInTheKeychain) {
  const std::string secret = "Tr0ub4dor&3-secret";
  Ref<User> u = service().user();
  u->username = "someone@example.com";
  u->password = "";
  u->firstName = "Ada";
  service().saveUser(u);
  EXPECT_EQ(service().user()->accountStatus(), AccountStatusWithoutPassword);

  u = service().user();
  u->password = secret;
  service().saveUser(u);
  u = service().user();
  EXPECT_EQ(u->username, "someone@example.com");
  EXPECT_EQ(u->password, secret);
  EXPECT_EQ(u->firstName, "Ada");
  EXPECT_EQ(u->accountStatus(), AccountStatusSignedIn);
  service().updateUser(u);  // every preference written too
  service().user();

  // Not in any preferences file, the shared container or the log.
  for (const auto& entry : fs::recursive_directory_iterator(Home::root())) {
    if (!entry.is_regular_file()) continue;
    if (entry.path().parent_path() == fs::path(Home::keychain())) continue;
    EXPECT_EQ(readFile(entry.path()).find(secret), std::string::npos) << entry.path();
  }
  for (const std::string& line : log_->lines()) EXPECT_EQ(line.find(secret), std::string::npos);
  // The keychain store is private to the user and outside the shared container.
  struct stat st {};
  ASSERT_EQ(stat(Keychain::path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Keychain::path().rfind(Home::appGroup(), 0), std::string::npos);

  // Signing in under another name moves the item; no trace of the first account stays.
  u->username = "other@example.com";
  service().saveUser(u);
  EXPECT_EQ(Keychain::accountsForService("password"),
            std::vector<std::string>{"other@example.com"});

  service().logout();
  u = service().user();
  EXPECT_EQ(u->accountStatus(), AccountStatusNone);
  EXPECT_EQ(u->username, "");
  EXPECT_EQ(u->password, "");
  EXPECT_FALSE(u->firstName.has_value());
  EXPECT_TRUE(standard().objectForKey("firstName").isNull());
}

// An extension is another process on the same home: it reads what the application saved from the
// shared suite, and the application reads back what it changed there.
TEST_F(CompositionRootTest, AnotherProcessReadsTheSharedSuite) {
  Ref<User> u = service().user();
  u->pauseEnabled = false;
  u->actionOnStartNewActivity = ActionOnStartNewActivityStop;
  u->notifySettings->minutes = 15;
  service().updateUser(u);

  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Nothing of the parent's memory: a fresh suite object reads the file.
    SharedInstances::resetAll();
    Ref<UserDefaults> g = UserDefaults::initWithSuiteName("group.com.quillmoss.zentrel2");
    bool ok = g && g->objectForKey("pauseEnabled") == Value(false) &&
              g->objectForKey("actionOnNewActivity") == Value(1) &&
              g->objectForKey("notifySettings")["notifyMinutes"] == Value(15);
    if (ok) {
      g->setInteger(2, "extensionMark");
      ok = g->synchronize();
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(group()->objectForKey("extensionMark"), Value(2));
}
