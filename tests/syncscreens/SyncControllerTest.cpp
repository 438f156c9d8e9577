// The Synchronization screen with sign-in, the first synchronisation and the conflict screen,
// against the local sync server.
#include <filesystem>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/More/Sync/ConflictCell.h"
#include "Classes/UI/More/Sync/ConflictResolverController.h"
#include "Classes/UI/More/Sync/LoginController.h"
#include "Classes/UI/More/Sync/SyncController.h"
#include "Classes/UI/More/Sync/SyncInfoController.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "tests/syncscreens/SyncScreenTestSupport.h"

using nlohmann::json;

namespace {
// Drives the synchronisation screen by tapping and typing, and compares the outcome on three
// sides: the alerts and screen dump, the local services, and the rows the test server holds. Tests
// open the sign-in form through one shared helper, tap, and then run the main loop until a result
// shows, because synchronisation finishes there and not inside the tap. The alert history and the
// request list keep growing during a test, so they are cleared before a step whose own outcome
// matters. Server rows are looked up by lower-case guid, which is why guids taken from the device
// are converted first.
std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold, so each character
  // passes through unsigned char first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

class SyncControllerTest : public SyncScreenTest {
 protected:
  // The order matters: the base class creates the window that show() fills, and the server must
  // run with its address set before the screen can start a synchronisation.
  void SetUp() override {
    SyncScreenTest::SetUp();
    startServer();
    show(makeSyncController());
  }
  // Opens the sign-in screen from the account rows and types the name and password.
  Ref<LoginController> typeCredentials(const std::string& email, const std::string& password) {
    // The account row and the form's button carry the same text. Each tap searches a fresh dump,
    // so this one hits the row and a later one hits the button.
    tap("Sign in");
    auto login = top<LoginController>();
    EXPECT_TRUE(login);
    // ASSERT macros return void and cannot be used in a function that returns a value. A null
    // result tells the caller to stop, so callers assert on it.
    if (!login) return nullptr;
    EXPECT_TRUE(login->loginCell->nameValueField->isFirstResponder());
    login->loginCell->nameValueField->typeText(email);
    login->passwordCell->nameValueField->typeText(password);
    return login;
  }
  int64_t localTypes() { return CategoryService::sharedInstance().numberOfCategories(); }
};

TEST_F(SyncControllerTest, SignInThroughTheScreenShowsTheAccountAndNeverThePassword) {
  EXPECT_NE(dump().find("Sign up"), std::string::npos);
  auto login = typeCredentials(kEmail, kPassword);
  ASSERT_TRUE(login);
  // Dumped while the password is still in its field, so this checks what the field displays and
  // not just what remains after sign-in.
  const std::string typing = dump();
  EXPECT_EQ(typing.find(kPassword), std::string::npos) << typing;
  tap("Sign in");
  // An empty account: the first synchronisation merges at once and uploads the device's types.
  waitFor([] { return alertShown("Synced successfully / Everything is up to date"); });
  EXPECT_EQ(nav->topViewController()->kind(), "SyncController");
  const std::string screen = dump();
  EXPECT_NE(screen.find(kEmail), std::string::npos) << screen;
  EXPECT_NE(screen.find("Status: success"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Synchronize"), std::string::npos) << screen;
  EXPECT_EQ(UserService::sharedInstance().user()->accountStatus(), AccountStatusSignedIn);
  // Equal counts show that the upload covered the device's types; the account had none before.
  EXPECT_EQ(server->state(kEmail)["activityTypes"].size(), size_t(localTypes()));
  // A database copy was made before the first synchronisation.
  bool copied = false;
  // rfind with position 0 matches only at the start of the name, so "db-1" counts and "old-db-1"
  // does not. One match is enough, and other files are ignored.
  for (const auto& e :
       std::filesystem::directory_iterator(BackupService::sharedInstance().backupsDirectory()))
    copied |= e.path().filename().string().rfind("db-", 0) == 0;
  EXPECT_TRUE(copied);
  for (const auto& line : capture->lines())
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  // An alert may have no message; it is then read as empty text, which cannot contain the
  // password.
  for (const auto& a : ui::AlertController::history())
    EXPECT_EQ(a.message.value_or("").find(kPassword), std::string::npos);
}

TEST_F(SyncControllerTest, FailedSignInShowsWhyAndKeepsTheFields) {
  // This account has the right password but is disabled, so the refusal comes from its state and
  // not from the credentials.
  server->addAccount("off@example.com", "pw-off", /*disabled=*/true);
  // reachesServer separates refusals by the server from the empty password, which is caught on the
  // device before a request goes out.
  struct Case {
    std::string email, password, alert;
    bool reachesServer;
  } cases[] = {
      {kEmail, "wrong-one", "Login failed / Invalid login/password", true},
      {"off@example.com", "pw-off", "Login failed / Please activate your account. Check your email",
       true},
      {kEmail, "", "Login failed / Enter your email and password", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    // Without this, requests of the previous case would make the empty-password case look as if it
    // had reached the server.
    server->clearRequests();
    ui::AlertController::clearHistory();
    auto login = typeCredentials(c.email, c.password);
    ASSERT_TRUE(login);
    tap("Sign in");
    // Any alert ends the wait, and the exact text is compared afterwards. A wrong alert then fails
    // with its text instead of running into the time limit.
    waitFor([&] { return !ui::AlertController::history().empty(); });
    EXPECT_EQ(lastAlert(), c.alert);
    tap("Close");
    // Compares the object itself: the same form must still be on top, not a new one filled with
    // the same name.
    EXPECT_EQ(top<LoginController>(), login);
    EXPECT_EQ(login->loginCell->nameValueField->text, c.email);
    // For the empty password both sides are true: no requests, and none expected. For the other
    // two cases both sides are false.
    EXPECT_EQ(server->requests().empty(), !c.reachesServer);
    EXPECT_EQ(UserService::sharedInstance().user()->accountStatus(), AccountStatusNone);
    // Returns to the account rows, where the next round's helper looks for "Sign in".
    nav->popViewControllerAnimated(false);
  }
  // The server never answered "wrong password" with the typed text in a log line.
  for (const auto& line : capture->lines()) EXPECT_EQ(line.find("wrong-one"), std::string::npos);
}

TEST_F(SyncControllerTest, FirstSyncAsksToMergeOrReplaceWhenBothSidesHoldData) {
  // Each case signs in to its own account holding one type, then signs out again.
  struct Case {
    std::string email, choice;
    bool merge;
  } cases[] = {{"merge@example.com", "Merge", true},
               {"replace@example.com", "Delete local and use remote", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    // A separate account per case keeps the rows uploaded by the merge away from the replace case.
    // The device's own types are counted again each round.
    server->addAccount(c.email, kPassword);
    server->seed(c.email, {{"activityTypes",
                            {{{"guid", "aaaaaaaa-0000-0000-0000-000000000001"},
                              {"name", "Server type"},
                              {"color", 255},
                              {"imageId", "cat_1"}}}}});
    const int64_t before = localTypes();
    auto login = typeCredentials(c.email, kPassword);
    ASSERT_TRUE(login);
    tap("Sign in");
    // The wait also requires the progress overlay to be gone, so the choice can be tapped as soon
    // as this returns.
    waitFor([&] { return nav->presentedViewController() != nullptr; });
    // The choice screen is presented inside a navigation controller of its own, so it has to be
    // unwrapped before its figures can be read.
    auto choiceNav =
        std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(choiceNav);
    auto choice = std::dynamic_pointer_cast<SyncInfoController>(choiceNav->topViewController());
    ASSERT_TRUE(choice);
    // The figures offered to the person must match reality: the device's current count on one
    // side, the single seeded type on the other.
    EXPECT_EQ(choice->diffDictionary["local"]["types"].asInteger(), before);
    EXPECT_EQ(choice->diffDictionary["remote"]["types"].asInteger(), 1);
    EXPECT_EQ(choice->diffDictionary["remote"]["intervals"].asInteger(), 0);
    const std::string screen = dump();
    EXPECT_NE(screen.find("Types"), std::string::npos) << screen;
    tap(c.choice);
    waitFor([] {
      return alertShown("Synced successfully / Everything is up to date") ||
             alertShown("Sync finished / Synced successfully");
    });
    // With 13 local types, a merge gives 13 + 1 = 14, while replacing leaves just the account's 1.
    // The server must end with the same number as the device.
    EXPECT_EQ(localTypes(), c.merge ? before + 1 : 1);
    EXPECT_EQ(server->state(c.email)["activityTypes"].size(), size_t(c.merge ? before + 1 : 1));
    // A revision other than 0 marks the first synchronisation as done; the cancelled case below
    // keeps it at 0.
    EXPECT_NE(SyncService::sharedInstance().syncInfo()->syncRevision, 0);
    tap("Close");
    // Signs out by calling the screen directly. The unchecked cast relies on the root controller
    // being the one SetUp placed there.
    std::static_pointer_cast<SyncController>(nav->viewControllers()[0])->didLogout();
    // Otherwise the first case's success alert would satisfy the second case's wait before its
    // synchronisation had finished.
    ui::AlertController::clearHistory();
  }
}

// A device with nothing but the types a new database holds takes the account's data without
// asking (a database copy is made first).
TEST_F(SyncControllerTest, AnUntouchedDeviceTakesTheAccountsDataWithoutAsking) {
  // A precondition: a new database holds 13 types. Another number would mean the device is not in
  // the untouched state this test is about.
  ASSERT_EQ(localTypes(), 13);
  // The rows refer to each other by guid: the interval names its activity and type, and the
  // activity names its type.
  server->seed(kEmail, {{"activityTypes",
                         {{{"guid", "aaaaaaaa-0000-0000-0000-000000000003"},
                           {"name", "Server type"},
                           {"color", 255},
                           {"imageId", "cat_1"}}}},
                        {"activities",
                         {{{"guid", "bbbbbbbb-0000-0000-0000-000000000003"},
                           {"categoryGuid", "aaaaaaaa-0000-0000-0000-000000000003"},
                           {"comment", "from the account"}}}},
                        {"intervals",
                         {{{"guid", "cccccccc-0000-0000-0000-000000000003"},
                           {"activityGuid", "bbbbbbbb-0000-0000-0000-000000000003"},
                           {"categoryGuid", "aaaaaaaa-0000-0000-0000-000000000003"},
                           {"start", 1772442000},
                           {"finish", 1772445600}}}}});
  auto login = typeCredentials(kEmail, kPassword);
  ASSERT_TRUE(login);
  tap("Sign in");
  // Also stops when something is presented, so an unwanted question fails at the check below and
  // not by running out of time.
  waitFor([&] { return localTypes() == 1 || nav->presentedViewController() != nullptr; });
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController()))
      << "asked although the device was untouched";
  // One type means the 13 initial ones were replaced; a merge would have left 14.
  EXPECT_EQ(localTypes(), 1);
  EXPECT_TRUE(CategoryService::sharedInstance().findByName("Server type"));
}

TEST_F(SyncControllerTest, CancellingTheChoiceLeavesTheFirstSyncUndone) {
  server->seed(kEmail, {{"activityTypes",
                         {{{"guid", "aaaaaaaa-0000-0000-0000-000000000002"},
                           {"name", "Server type"},
                           {"color", 255}}}}});
  auto login = typeCredentials(kEmail, kPassword);
  ASSERT_TRUE(login);
  tap("Sign in");
  waitFor([&] { return nav->presentedViewController() != nullptr; });
  tap("Cancel");
  EXPECT_FALSE(nav->presentedViewController());
  // Revision 0 together with the unchanged server count shows that cancelling neither completed
  // the synchronisation nor uploaded the device's types.
  EXPECT_EQ(SyncService::sharedInstance().syncInfo()->syncRevision, 0);
  EXPECT_EQ(server->state(kEmail)["activityTypes"].size(), 1u);
}

TEST_F(SyncControllerTest, AManualConflictResolvedOnTheConflictScreenIsUploaded) {
  UserService::sharedInstance().user()->syncOptions->conflictResolveStrategy =
      ConflictResolveStrategyManual;
  auto login = typeCredentials(kEmail, kPassword);
  ASSERT_TRUE(login);
  tap("Sign in");
  // This first run gives both sides the same rows. The two edits that follow then collide on one
  // known row.
  waitFor([] { return alertShown("Synced successfully / Everything is up to date"); });
  tap("Close");

  // The same type changed here and, by another device, on the server.
  Ref<LogCategory> type = CategoryService::sharedInstance().categoriesOnly().front();
  const std::string guid = *type->guid;
  // The edit goes into a copy, so the object handed out by the service keeps its old name until
  // the save.
  Ref<LogCategory> edited = type->clone();
  edited->name = "Renamed here";
  ASSERT_TRUE(CategoryService::sharedInstance().saveOrUpdate(edited, nullptr));
  // Starts from the server's own row, so the name is the only field this test changes there.
  json row = server->state(kEmail)["activityTypes"][lower(guid)];
  row["name"] = "Renamed there";
  server->seed(kEmail, {{"activityTypes", {row}}});

  // The final wait looks for the same alert text that the first synchronisation produced, so the
  // old entry has to go.
  ui::AlertController::clearHistory();
  tap("Synchronize");
  waitFor([&] { return top<ConflictResolverController>() != nullptr; });
  auto resolver = top<ConflictResolverController>();
  EXPECT_EQ(resolver->headerTitles, std::vector<std::string>{"Activity types"});
  EXPECT_EQ(SyncService::sharedInstance().syncInfo()->lastSyncStatus, LastSyncStatusConflicts);

  // Nothing chosen yet: refused.
  tap("Continue");
  EXPECT_EQ(lastAlert(), "Cannot continue / Resolve all conflicts first");
  tap("Close");
  // A refused "Continue" must not upload anything.
  EXPECT_EQ(server->state(kEmail)["activityTypes"][lower(guid)]["name"], "Renamed there");

  // "Remote" for all, then this device's version for the only row: the top control follows.
  tap("Remote");
  EXPECT_EQ(resolver->resolutionControl->selectedSegmentIndex, 1);
  auto cell = std::dynamic_pointer_cast<ConflictCell>(
      resolver->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
  ASSERT_TRUE(cell);
  // The right-hand mark stands for the server's version. It is visible after "Remote" and hidden
  // again once the local one is picked.
  EXPECT_FALSE(cell->checkMarkViewRight->hidden);
  EXPECT_EQ(cell->nameLocal->text, "Renamed here");
  EXPECT_EQ(cell->nameRemote->text, "Renamed there");
  // Segment 0 is this device's version and 1 the server's. With a single row, changing that row
  // settles the choice for the whole list, so the top control moves to 0 as well.
  ASSERT_TRUE(cell->resolutionControl->select(0));
  EXPECT_EQ(resolver->resolutionControl->selectedSegmentIndex, 0);
  EXPECT_TRUE(cell->checkMarkViewRight->hidden);

  tap("Continue");
  waitFor([] { return alertShown("Synced successfully / Everything is up to date"); });
  // The chosen version has to win on both sides: uploaded to the server and kept on the device.
  EXPECT_EQ(server->state(kEmail)["activityTypes"][lower(guid)]["name"], "Renamed here");
  EXPECT_EQ(CategoryService::sharedInstance().anyCategoryByGUID(guid)->name, "Renamed here");
  EXPECT_EQ(nav->topViewController()->kind(), "SyncController");
  EXPECT_EQ(SyncService::sharedInstance().syncInfo()->lastSyncStatus, LastSyncStatusSuccess);
}

// A "Synchronize" right after an edit meets the silent synchronisation the edit started: it waits
// for it under the progress overlay, then runs on its result.
TEST_F(SyncControllerTest, SynchronizeWhileASilentSyncRunsWaitsForItAndSucceeds) {
  auto login = typeCredentials(kEmail, kPassword);
  ASSERT_TRUE(login);
  tap("Sign in");
  waitFor([] { return alertShown("Synced successfully / Everything is up to date"); });
  tap("Close");

  Ref<LogCategory> edited = CategoryService::sharedInstance().categoriesOnly().front()->clone();
  edited->name = "Edited here";
  ASSERT_TRUE(CategoryService::sharedInstance().saveOrUpdate(edited, nullptr));
  SyncService& sync = SyncService::sharedInstance();
  sync.syncSilently();
  // Guards the scenario: had the silent run already ended, the tap would test an ordinary
  // synchronisation.
  ASSERT_TRUE(sync.isSyncingSilently());
  ui::AlertController::clearHistory();
  tap("Synchronize");
  // Checked before the main loop runs again, so the overlay must appear within the tap itself.
  EXPECT_TRUE(ui::ProgressOverlay::isVisible());
  waitFor([] { return !ui::AlertController::history().empty(); });
  // The silent run has already carried the edit, so the run that follows it finds nothing to do.
  // The server row checked at the end shows the edit did arrive.
  EXPECT_EQ(lastAlert(), "Synced successfully / Nothing was changed");
  EXPECT_EQ(sync.syncInfo()->lastSyncStatus, LastSyncStatusSuccess);
  EXPECT_FALSE(sync.isSynchronising());
  EXPECT_TRUE(capture->contains("A synchronisation runs already; this one waits for it"));
  EXPECT_EQ(server->state(kEmail)["activityTypes"][lower(*edited->guid)]["name"], "Edited here");
}
