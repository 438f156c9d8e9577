// Whole synchronisations against the local test server: two devices (two database files) share
// one account; the sync service is pointed at one device at a time.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/sqlite/Database.h"
#include "platform/uikit/Application.h"
#include "tests/db/DaoTestSupport.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

using nlohmann::json;

namespace {
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "cycle-secret";

struct Device {
  std::string path;
  Ref<DAO> dao;
  std::optional<int64_t> revision;  // its "clientRevision" while another device is in use
};

struct Outcome {
  Ref<SyncResult> result;
  std::optional<Error> error;
};

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

class SyncCycleTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    Keychain::useMemoryStore(true);
    UserService::sharedInstance().user();  // composes the data layer before the devices
    server = std::make_unique<SyncTestServer>();
    server->addAccount(kEmail, kPassword);
    SyncService::setServerAddress(server->baseAddress());
    sync().saveUsername(kEmail, kPassword);
    a = device("a.sqlite");
    b = device("b.sqlite");
  }
  void TearDown() override {
    server.reset();
    ZentrelTest::TearDown();
  }

  SyncService& sync() { return SyncService::sharedInstance(); }
  UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

  Device device(const std::string& name) {
    Device d{home() + "/" + name, nullptr, std::nullopt};
    d.dao = std::make_shared<DAO>(d.path);
    EXPECT_TRUE(d.dao->isReady());
    // Start from no rows at all, so that each device holds only what a test gives it.
    auto db = Database::open(d.path);
    for (const char* t : {"categories", "logs", "time_intervals", "goals", "goal_category"})
      db->executeUpdate(std::string("DELETE FROM ") + t);
    return d;
  }

  void use(Device& d) {
    sync().setDAO(d.dao);
    if (d.revision) {
      sync().saveRevision(*d.revision);
    } else {
      defaults().removeObjectForKey(SettingsKeys::kClientRevision);
    }
    sync().resetSyncInfo();
  }
  void keep(Device& d) {
    Value v = defaults().objectForKey(SettingsKeys::kClientRevision);
    d.revision = v.isInteger() ? std::optional<int64_t>(v.asInteger()) : std::nullopt;
  }

  Outcome download(Device& d) {
    use(d);
    Outcome out;
    std::atomic<bool> done{false};
    sync().getChangesAndMerge([&](Ref<SyncResult> r, std::optional<Error> e) {
      out.result = r;
      out.error = e;
      done = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 20));
    keep(d);
    return out;
  }
  std::optional<Error> upload(Device& d, const Ref<SyncResult>& result) {
    use(d);
    std::optional<Error> error;
    bool done = false;
    sync().postResults(result, [&](Value, std::optional<Error> e) {
      error = e;
      done = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
    keep(d);
    return error;
  }
  // Download, merge and, when nothing is left open, upload and store: a manual synchronisation.
  Outcome cycle(Device& d) {
    Outcome out = download(d);
    if (!out.error && out.result->conflicts.empty()) out.error = upload(d, out.result);
    return out;
  }
  void syncedCycle(Device& d) {
    Outcome o = cycle(d);
    ASSERT_FALSE(o.error) << o.error->code << " " << o.error->description;
    ASSERT_TRUE(o.result->conflicts.empty());
  }

  // --- Rows ---
  void addType(Device& d, const std::string& guid, const std::string& name) {
    ASSERT_TRUE(d.dao->saveCategory(daotest::type(guid, name)));
  }
  // An activity of the type with one interval; returns the interval's GUID.
  std::string addActivity(Device& d, const std::string& guid, const std::string& type,
                          double from) {
    auto l = daotest::log(guid, type, {daotest::interval(from, from + 600)});
    EXPECT_TRUE(d.dao->saveLog(l));
    return *l->timeIntervals[0]->guid;
  }
  void rename(Device& d, const std::string& guid, const std::string& name) {
    for (auto& c : d.dao->categories()) {
      if (c->guid == guid) {
        c->name = name;
        ASSERT_TRUE(d.dao->updateCategory(c));
        return;
      }
    }
    FAIL() << "no type " << guid;
  }
  std::optional<std::string> column(Device& d, const std::string& table, const std::string& col,
                                    const std::string& guid) {
    auto db = Database::open(d.path);
    return db->stringForQuery("SELECT " + col + " FROM " + table + " WHERE guid = ?", {guid});
  }
  int64_t count(Device& d, const std::string& sql) {
    return Database::open(d.path)->int64ForQuery(sql).value_or(-1);
  }
  int64_t changedRows(Device& d) {
    return count(d,
                 "SELECT (SELECT COUNT(*) FROM categories WHERE sync_status = 1) + (SELECT "
                 "COUNT(*) FROM logs WHERE sync_status = 1) + (SELECT COUNT(*) FROM "
                 "time_intervals WHERE sync_status = 1) + (SELECT COUNT(*) FROM goals WHERE "
                 "sync_status = 1)");
  }
  json serverRow(const std::string& kind, const std::string& guid) {
    json rows = server->state(kEmail)[kind];
    return rows.contains(lower(guid)) ? rows[lower(guid)] : json();
  }
  void setStrategy(int strategy) {
    UserService::sharedInstance().user()->syncOptions->conflictResolveStrategy = strategy;
  }
  // "Delete local and use remote": the device takes the whole account.
  void replace(Device& d) {
    use(d);
    std::optional<Error> error;
    bool done = false;
    sync().getChanges([&](Ref<SyncResult>, std::optional<Error> e) {
      error = e;
      done = true;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
    keep(d);
    ASSERT_FALSE(error) << error->description;
  }

  std::unique_ptr<SyncTestServer> server;
  Device a, b;
};

TEST_F(SyncCycleTest, FullCycleUploadsLocalRowsAndStoresTheServers) {
  addType(a, "TA", "Work");
  std::string interval = addActivity(a, "LA", "TA", kPinnedNow - 3600);
  auto goal = std::make_shared<Goal>();
  goal->guid = "GA";
  goal->name = "Focus";
  goal->categories = std::vector<std::string>{"TA"};
  ASSERT_TRUE(a.dao->saveGoal(goal));
  const int64_t seeded = server->seed(
      kEmail, {{"activityTypes", {{{"guid", "ts"}, {"name", "Sport"}, {"color", 255}}}}});
  int finished = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(kSyncFinishedNotification,
                                                               [&](const auto&) { ++finished; });

  Outcome o = cycle(a);
  NotificationCenter::defaultCenter().removeObserver(token);
  ASSERT_FALSE(o.error) << o.error->description;
  EXPECT_EQ(finished, 1);
  // Uploaded with lower-case GUIDs, based on the server revision the download reported.
  json requests = server->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["path"], "sync/changes/0");
  json body = json::parse(requests[1]["body"].get<std::string>());
  EXPECT_EQ(body["updateRevision"], seeded);
  EXPECT_EQ(serverRow("activityTypes", "TA")["name"], "Work");
  EXPECT_EQ(serverRow("activities", "LA")["categoryGuid"], "ta");
  EXPECT_EQ(serverRow("intervals", interval)["activityGuid"], "la");
  EXPECT_EQ(serverRow("goals", "GA")["activityTypes"], json::array({"ta"}));
  // Stored here: the server's type upper-cased, every local row in step at the new revision.
  const int64_t n = server->state(kEmail)["revision"];
  EXPECT_EQ(a.revision, n);
  EXPECT_EQ(column(a, "categories", "name", "TS"), "Sport");
  EXPECT_EQ(changedRows(a), 0);
  EXPECT_EQ(column(a, "logs", "revision", "LA"), std::to_string(n));
  EXPECT_EQ(column(a, "categories", "revision", "TS"), std::to_string(seeded));

  // Nothing left to exchange.
  Outcome again = download(a);
  ASSERT_FALSE(again.error);
  EXPECT_FALSE(again.result->clientChanges->hasChanges());
  EXPECT_FALSE(again.result->serverChanges->hasChanges());
}

TEST_F(SyncCycleTest, TwoDevicesChangingDifferentRowsLoseNothing) {
  addType(a, "T1", "one");
  addType(a, "T2", "two");
  syncedCycle(a);
  syncedCycle(b);
  ASSERT_EQ(column(b, "categories", "name", "T2"), "two");

  rename(a, "T1", "one by A");
  addActivity(a, "LA", "T1", kPinnedNow - 600);
  rename(b, "T2", "two by B");
  addActivity(b, "LB", "T2", kPinnedNow - 300);
  syncedCycle(a);
  syncedCycle(b);
  syncedCycle(a);

  for (Device* d : {&a, &b}) {
    EXPECT_EQ(column(*d, "categories", "name", "T1"), "one by A");
    EXPECT_EQ(column(*d, "categories", "name", "T2"), "two by B");
    EXPECT_EQ(count(*d, "SELECT COUNT(*) FROM logs"), 2);
    EXPECT_EQ(count(*d, "SELECT COUNT(*) FROM time_intervals"), 2);
    EXPECT_EQ(changedRows(*d), 0);
  }
  EXPECT_EQ(serverRow("activityTypes", "T1")["name"], "one by A");
  EXPECT_EQ(serverRow("activityTypes", "T2")["name"], "two by B");
}

TEST_F(SyncCycleTest, SameRowOnTwoDevicesFollowsTheStrategy) {
  struct Case {
    int strategy;
    const char* stored;  // on device B and on the server after B's synchronisation
  } cases[] = {{ConflictResolveStrategyLocal, "by B"},
               {ConflictResolveStrategyRemote, "by A"},
               {ConflictResolveStrategyManual, nullptr}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strategy);
    const std::string guid = "X" + std::to_string(++round);
    setStrategy(ConflictResolveStrategyLocal);
    addType(a, guid, "original");
    syncedCycle(a);
    syncedCycle(b);
    rename(a, guid, "by A");
    syncedCycle(a);
    rename(b, guid, "by B");
    setStrategy(c.strategy);
    Outcome o = cycle(b);
    ASSERT_FALSE(o.error);
    if (c.stored) {
      EXPECT_TRUE(o.result->conflicts.empty());
      EXPECT_EQ(column(b, "categories", "name", guid), c.stored);
      EXPECT_EQ(serverRow("activityTypes", guid)["name"], c.stored);
      EXPECT_EQ(column(b, "categories", "sync_status", guid), "0");
      continue;
    }
    // Manual: left open and nothing stored or sent, until the user picks a version.
    ASSERT_EQ(o.result->conflicts.size(), 1u);
    EXPECT_EQ(column(b, "categories", "name", guid), "by B");
    EXPECT_EQ(column(b, "categories", "sync_status", guid), "1");
    EXPECT_EQ(serverRow("activityTypes", guid)["name"], "by A");
    auto& conflict = o.result->conflicts.begin()->second;
    conflict->resolvedSyncObject = conflict->serverObject;
    ASSERT_FALSE(upload(b, o.result));
    EXPECT_EQ(column(b, "categories", "name", guid), "by A");
    EXPECT_EQ(column(b, "categories", "sync_status", guid), "0");
    EXPECT_EQ(serverRow("activityTypes", guid)["name"], "by A");
  }
}

TEST_F(SyncCycleTest, DownloadFailuresStoreNothing) {
  addType(a, "T", "mine");
  syncedCycle(a);
  rename(a, "T", "edited");
  server->seed(kEmail, {{"activityTypes", {{{"guid", "s"}, {"name", "theirs"}}}}});
  const auto before = a.revision;
  struct Case {
    const char* name;
    json fault;
    long code;
  } cases[] = {
      {"wrong password", {{"status", 401}, {"body", "{}"}}, 401},
      {"not activated",
       {{"status", 401}, {"body", "{}"}, {"headers", {{"authentication_fail_reason", "disabled"}}}},
       402},
      {"server error", {{"status", 500}, {"body", "{}"}}, -1011},
      {"not JSON", {{"status", 200}, {"body", "<html>oops</html>"}}, -1016},
      {"empty body", {{"status", 200}, {"body", ""}}, -1016},
      {"no revision", {{"status", 200}, {"body", R"({"activityTypes": []})"}}, 1},
      {"revision 0", {{"status", 200}, {"body", R"({"updateRevision": 0})"}}, 1},
      {"dropped connection", {{"drop", true}}, -1005},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sync().saveUsername(kEmail, kPassword);  // a 401 clears it
    json fault = c.fault;
    fault["path"] = "sync/changes";
    server->fault(fault);
    Outcome o = cycle(a);
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, c.code);
    EXPECT_EQ(a.revision, before);
    EXPECT_EQ(column(a, "categories", "name", "T"), "edited");
    EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");
    EXPECT_FALSE(column(a, "categories", "name", "S"));
  }
  sync().saveUsername(kEmail, kPassword);
  server->stop();
  Outcome gone = cycle(a);
  ASSERT_TRUE(gone.error);
  EXPECT_EQ(gone.error->code, -1004);
  EXPECT_EQ(a.revision, before);
}

// Another process holds the write lock past the busy timeout (a restore, a long import): the
// local changes cannot be read, and that is no "nothing changed here". The sync fails and says
// why, uploads nothing, stores nothing and keeps its revision; once the lock is gone the next
// sync sends and receives everything.
TEST_F(SyncCycleTest, ABusyDatabaseFailsTheSyncAndTheNextOneExchangesEverything) {
  addType(a, "T", "mine");
  syncedCycle(a);
  rename(a, "T", "edited");
  addActivity(a, "LA", "T", kPinnedNow - 3600);
  server->seed(kEmail, {{"activityTypes", {{{"guid", "s"}, {"name", "theirs"}}}}});
  const json serverBefore = server->state(kEmail);
  const auto stored = a.revision;
  ASSERT_TRUE(stored);

  struct Case {
    const char* name;
    bool revisionStored;  // else it is read from the database
  } cases[] = {{"revision stored", true}, {"revision read from the data", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.revision = c.revisionStored ? stored : std::nullopt;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      close(fds[0]);
      auto db = Database::open(a.path);
      const bool locked = db && db->beginExclusiveTransaction();
      char ok = locked ? 'y' : 'n';
      (void)!write(fds[1], &ok, 1);
      std::this_thread::sleep_for(std::chrono::seconds(9));  // past the 5 s busy timeout
      _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    ASSERT_EQ(read(fds[0], &ok, 1), 1);
    close(fds[0]);
    ASSERT_EQ(ok, 'y');
    const size_t requestsBefore = server->requests().size();
    Outcome o = cycle(a);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, 1);
    EXPECT_EQ(o.error->description, "Could not read local changes");
    EXPECT_EQ(o.error->failureReason,
              "Another program is changing the data; try again in a moment");
    // Nothing went up, nothing came down, the revision did not move.
    json requests = server->requests();
    for (size_t i = requestsBefore; i < requests.size(); ++i)
      EXPECT_NE(requests[i]["path"], "sync/applyChanges");
    EXPECT_EQ(server->state(kEmail), serverBefore);
    EXPECT_EQ(a.revision, c.revisionStored ? stored : std::nullopt);
    EXPECT_FALSE(column(a, "categories", "name", "S"));
    EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");
    EXPECT_EQ(column(a, "logs", "sync_status", "LA"), "1");
  }

  a.revision = stored;
  syncedCycle(a);
  EXPECT_EQ(changedRows(a), 0);
  EXPECT_EQ(column(a, "categories", "name", "S"), "theirs");
  EXPECT_EQ(serverRow("activityTypes", "T")["name"], "edited");
  EXPECT_EQ(serverRow("activities", "LA")["categoryGuid"], "t");
  EXPECT_EQ(count(a, "SELECT COUNT(*) FROM categories WHERE guid = 'S'"), 1);
}

TEST_F(SyncCycleTest, UploadFailuresKeepLocalChangesForTheNextSync) {
  addType(a, "T", "mine");
  syncedCycle(a);
  rename(a, "T", "edited");
  struct Case {
    const char* name;
    json fault;
    long code;
  } cases[] = {
      {"wrong password", {{"status", 401}, {"body", "{}"}}, 401},
      {"refused", {{"status", 200}, {"body", R"({"success": false})"}}, 1},
      {"accepted without revision", {{"status", 200}, {"body", R"({"success": true})"}}, 1},
      {"server error", {{"status", 503}, {"body", "{}"}}, -1011},
      {"dropped before applying", {{"drop", true}}, -1005},
      {"dropped after applying", {{"drop", true}, {"apply", true}}, -1005},
  };
  const auto before = a.revision;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sync().saveUsername(kEmail, kPassword);
    json fault = c.fault;
    fault["path"] = "sync/applyChanges";
    server->fault(fault);
    Outcome o = cycle(a);
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->code, c.code);
    EXPECT_EQ(a.revision, before);
    EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");
  }
  // The server stored one upload whose reply was lost: the next synchronisation meets its own
  // rows again, finds them in agreement even with the manual strategy, and finishes.
  setStrategy(ConflictResolveStrategyManual);
  sync().saveUsername(kEmail, kPassword);
  syncedCycle(a);
  EXPECT_EQ(column(a, "categories", "sync_status", "T"), "0");
  EXPECT_EQ(serverRow("activityTypes", "T")["name"], "edited");
}

TEST_F(SyncCycleTest, AnUploadBasedOnAnOldRevisionIsRefused) {
  addType(a, "T", "mine");
  syncedCycle(a);
  syncedCycle(b);
  rename(a, "T", "by A");
  Outcome o = download(a);
  ASSERT_FALSE(o.error);
  rename(b, "T", "by B");
  syncedCycle(b);  // another device uploads in between
  std::optional<Error> error = upload(a, o.result);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 1);
  EXPECT_EQ(error->description, "Server returned success = false");
  EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");
  // The next synchronisation sees B's version and decides by the strategy.
  setStrategy(ConflictResolveStrategyRemote);
  syncedCycle(a);
  EXPECT_EQ(column(a, "categories", "name", "T"), "by B");
}

// Local writes made while a synchronisation runs are never overwritten by its store; they stay
// marked changed and go up with the next synchronisation. The clock is pinned, so these writes
// carry the same second as the collected rows.
TEST_F(SyncCycleTest, RowsWrittenDuringASyncAreNotOverwritten) {
  addType(a, "T1", "one");
  addType(a, "T2", "two");
  syncedCycle(a);
  syncedCycle(b);
  rename(a, "T1", "one, collected");
  rename(b, "T2", "two by B");
  syncedCycle(b);

  Outcome o = download(a);
  ASSERT_FALSE(o.error);
  ASSERT_EQ(o.result->clientChanges->categories.size(), 1u);
  ASSERT_EQ(o.result->serverChanges->categories.size(), 1u);
  rename(a, "T1", "one, newer");  // collected, then written again
  rename(a, "T2", "two, newer");  // the server's row, written here meanwhile
  ASSERT_FALSE(upload(a, o.result));
  EXPECT_EQ(column(a, "categories", "name", "T1"), "one, newer");
  EXPECT_EQ(column(a, "categories", "name", "T2"), "two, newer");
  EXPECT_EQ(column(a, "categories", "sync_status", "T1"), "1");
  EXPECT_EQ(column(a, "categories", "sync_status", "T2"), "1");

  setStrategy(ConflictResolveStrategyManual);
  syncedCycle(a);
  EXPECT_EQ(changedRows(a), 0);
  EXPECT_EQ(serverRow("activityTypes", "T1")["name"], "one, newer");
  EXPECT_EQ(serverRow("activityTypes", "T2")["name"], "two, newer");
}

TEST_F(SyncCycleTest, FirstSyncAfterSignInMergesOrReplaces) {
  addType(b, "TB", "from B");
  addActivity(b, "LB", "TB", kPinnedNow - 7200);
  syncedCycle(b);
  addType(a, "TA", "from A");
  addActivity(a, "LA", "TA", kPinnedNow - 3600);
  a.revision = 5;  // signed in elsewhere before
  use(a);
  sync().logout();
  keep(a);
  ASSERT_EQ(a.revision, 0);

  // Merge: both sets end up here and on the server, every row in step at the new revision.
  syncedCycle(a);
  const int64_t n = server->state(kEmail)["revision"];
  EXPECT_EQ(a.revision, n);
  EXPECT_EQ(count(a, "SELECT COUNT(*) FROM logs"), 2);
  EXPECT_EQ(count(a, "SELECT COUNT(*) FROM time_intervals WHERE revision = 0"), 0);
  EXPECT_EQ(changedRows(a), 0);
  EXPECT_EQ(serverRow("activities", "LA")["categoryGuid"], "ta");

  // Replace: local rows that the account does not hold are gone.
  addType(a, "LOCAL", "only here");
  use(a);
  sync().logout();
  std::optional<Error> error;
  bool done = false;
  sync().getChanges([&](Ref<SyncResult> r, std::optional<Error> e) {
    EXPECT_FALSE(r);
    error = e;
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
  keep(a);
  ASSERT_FALSE(error);
  EXPECT_FALSE(column(a, "categories", "name", "LOCAL"));
  EXPECT_EQ(column(a, "categories", "name", "TB"), "from B");
  EXPECT_EQ(count(a, "SELECT COUNT(*) FROM logs"), 2);
  EXPECT_EQ(a.revision, n);
}

// The server never holds an interval's comment, and its interval keeps the type it was uploaded
// with when only the activity's type changes later.
TEST_F(SyncCycleTest, ReceivedIntervalsShowTheirActivitysTypeAndComment) {
  addType(a, "T1", "Eat");
  addType(a, "T2", "NewT");
  auto made = daotest::log("LA", "T1", {daotest::interval(kPinnedNow - 600, kPinnedNow - 300)},
                           "net c");
  ASSERT_TRUE(a.dao->saveLog(made));
  const std::string interval = *made->timeIntervals[0]->guid;
  syncedCycle(a);
  EXPECT_FALSE(serverRow("intervals", interval).contains("comment"));
  syncedCycle(b);
  EXPECT_EQ(column(b, "time_intervals", "comment", interval), "net c");
  EXPECT_EQ(column(b, "time_intervals", "category_guid", interval), "T1");

  // A moves the activity to another type and changes its comment: its interval follows there
  // without being sent again, so the server's interval row keeps the old type.
  Ref<TimeLog> moved = a.dao->timeLogByGUID("LA");
  ASSERT_TRUE(moved);
  moved->setCategoryGuid("T2");
  moved->comment = "moved";
  ASSERT_TRUE(a.dao->updateLog(moved));
  syncedCycle(a);
  EXPECT_EQ(serverRow("intervals", interval)["categoryGuid"], "t1");

  // B takes the change; a new device C takes the whole account: both show what A shows.
  syncedCycle(b);
  Device c = device("c.sqlite");
  replace(c);
  for (Device* d : {&a, &b, &c}) {
    SCOPED_TRACE(d->path);
    EXPECT_EQ(column(*d, "time_intervals", "category_guid", interval), "T2");
    EXPECT_EQ(column(*d, "time_intervals", "comment", interval), "moved");
    EXPECT_EQ(changedRows(*d), 0);
  }
}

TEST_F(SyncCycleTest, ADevicesOwnCommentedIntervalsNeverComeBackAsConflicts) {
  setStrategy(ConflictResolveStrategyManual);
  addType(a, "T", "Study");
  ASSERT_TRUE(a.dao->saveLog(daotest::log(
      "LA", "T", {daotest::interval(kPinnedNow - 600, kPinnedNow - 300)}, "c1")));
  syncedCycle(a);
  // Signed out and in again, then "Merge": every row meets its own copy on the server.
  use(a);
  sync().logout();
  keep(a);
  Outcome o = download(a);
  ASSERT_FALSE(o.error);
  EXPECT_TRUE(o.result->conflicts.empty());
  ASSERT_FALSE(upload(a, o.result));
  EXPECT_EQ(changedRows(a), 0);
  EXPECT_EQ(column(a, "time_intervals", "comment", *a.dao->timeLogByGUID("LA")
                                                       ->timeIntervals.front()
                                                       ->guid),
            "c1");
}

// An activity deleted on A and edited on B: which version wins decides, on every device, whether
// the activity lives on and with it its time.
TEST_F(SyncCycleTest, AnActivityDeletedHereAndEditedElsewhereKeepsItsTimeWhenTheServerWins) {
  struct Case {
    const char* name;
    int strategy;
    bool manualPicksServer;  // the conflict screen's choice
    bool lives;
  } cases[] = {{"remote", ConflictResolveStrategyRemote, false, true},
               {"manual, server chosen", ConflictResolveStrategyManual, true, true},
               {"local", ConflictResolveStrategyLocal, false, false}};
  Device c = device("c.sqlite");
  int round = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string type = "T" + std::to_string(++round), log = "L" + std::to_string(round);
    setStrategy(ConflictResolveStrategyLocal);
    addType(a, type, "Read");
    const std::string interval = addActivity(a, log, type, kPinnedNow - 3600 * round);
    for (Device* d : {&a, &b, &c}) syncedCycle(*d);

    Ref<TimeLog> gone = a.dao->timeLogByGUID(log);
    ASSERT_TRUE(gone);
    ASSERT_TRUE(a.dao->removeLogSilently(gone));
    Ref<TimeLog> edited = b.dao->timeLogByGUID(log);
    ASSERT_TRUE(edited);
    edited->comment = "by B";
    ASSERT_TRUE(b.dao->updateLog(edited));
    syncedCycle(b);

    setStrategy(k.strategy);
    Outcome o = download(a);
    ASSERT_FALSE(o.error);
    if (k.manualPicksServer) {
      ASSERT_EQ(o.result->conflicts.size(), 1u);
      auto& conflict = o.result->conflicts.begin()->second;
      conflict->resolvedSyncObject = conflict->serverObject;
    }
    ASSERT_FALSE(upload(a, o.result));
    setStrategy(ConflictResolveStrategyLocal);
    syncedCycle(c);
    syncedCycle(b);

    const std::string deleted = k.lives ? "0" : "1";
    EXPECT_EQ(serverRow("activities", log)["deleted"], !k.lives);
    EXPECT_EQ(serverRow("intervals", interval)["deleted"], !k.lives);
    for (Device* d : {&a, &b, &c}) {
      SCOPED_TRACE(d->path);
      EXPECT_EQ(column(*d, "logs", "is_deleted", log), deleted);
      EXPECT_EQ(column(*d, "time_intervals", "is_deleted", interval), deleted);
      if (k.lives) {
        EXPECT_EQ(column(*d, "time_intervals", "comment", interval), "by B");
      }
      EXPECT_EQ(changedRows(*d), 0);
    }
  }
}

TEST_F(SyncCycleTest, CancelDuringDownloadStoresNothing) {
  addType(a, "T", "mine");
  server->fault({{"path", "sync/changes"}, {"delay", 1.5}});
  use(a);
  std::optional<Error> error;
  std::atomic<bool> done{false};
  sync().getChangesAndMerge([&](Ref<SyncResult>, std::optional<Error> e) {
    error = e;
    done = true;
  });
  RunLoop::main().runFor(0.2);
  sync().cancel();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }, 20));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 999);
  EXPECT_EQ(error->description, SyncService::kCancelledDescription);
  EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");
  EXPECT_TRUE(server->state(kEmail)["activityTypes"].empty());
}

// A newer local change cancels the silent synchronisation under way; once the server accepted
// the upload, it is stored all the same (except the row changed meanwhile), reported as
// cancelled, and the synchronisation runs again ten seconds later with the newer change.
TEST_F(SyncCycleTest, SilentSyncCancelledAtTheUploadStoresThenRunsAgain) {
  addType(a, "T1", "one");
  addType(a, "T2", "two");
  syncedCycle(a);
  use(a);
  ASSERT_TRUE(sync().syncNeeded());
  rename(a, "T1", "one, edited");
  server->clearRequests();
  server->fault({{"path", "sync/applyChanges"}, {"delay", 1.0}});
  int errors = 0;
  auto token = NotificationCenter::defaultCenter().addObserver(kSilentSyncErrorNotification,
                                                               [&](const auto&) { ++errors; });
  sync().syncSilently();
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        for (const auto& r : server->requests())
          if (r["path"] == "sync/applyChanges") return true;
        return false;
      },
      20));
  Clock::advance(1);
  rename(a, "T1", "one, edited again");
  sync().syncSilently();  // sees the newer write and asks the running one to stop
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !sync().isSyncingSilently(); }, 20));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(sync().syncInfo()->lastSyncStatus, LastSyncStatusFailed);
  // The upload was stored, except for the row written after it was collected.
  EXPECT_EQ(serverRow("activityTypes", "T1")["name"], "one, edited");
  EXPECT_EQ(column(a, "categories", "name", "T1"), "one, edited again");
  EXPECT_EQ(column(a, "categories", "sync_status", "T1"), "1");
  keep(a);
  EXPECT_EQ(a.revision, server->state(kEmail)["revision"].get<int64_t>());

  Clock::advance(10);
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !sync().isSyncingSilently(); }, 20));
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(sync().syncInfo()->lastSyncStatus, LastSyncStatusSuccess);
  EXPECT_EQ(serverRow("activityTypes", "T1")["name"], "one, edited again");
  EXPECT_EQ(changedRows(a), 0);
}

TEST_F(SyncCycleTest, SilentSyncOutcomes) {
  addType(a, "T", "mine");
  syncedCycle(a);
  syncedCycle(b);
  use(a);
  int errors = 0, finished = 0;
  auto& center = NotificationCenter::defaultCenter();
  auto t1 = center.addObserver(kSilentSyncErrorNotification, [&](const auto&) { ++errors; });
  auto t2 = center.addObserver(kSilentSyncFinishedNotification, [&](const auto&) { ++finished; });
  auto silent = [&] {
    use(a);
    sync().syncSilently();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !sync().isSyncingSilently(); }, 20));
    keep(a);
    return sync().syncInfo()->lastSyncStatus;
  };

  rename(a, "T", "edited");
  EXPECT_FALSE(BackupService::sharedInstance().dbFileLastUpdate());
  EXPECT_EQ(silent(), LastSyncStatusSuccess);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(BackupService::sharedInstance().dbFileLastUpdate());  // a copy before syncing
  EXPECT_EQ(ui::Application::sharedApplication().activeBackgroundTasks(), 0u);
  // The sync's events go to the second analytics service, as every event of this part does.
  auto events = UsageAnalytics::second().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "DidSuccessSync");
  EXPECT_EQ(serverRow("activityTypes", "T")["name"], "edited");

  // A download failure records the status without a notification.
  server->fault({{"path", "sync/changes"}, {"status", 500}, {"body", "{}"}});
  EXPECT_EQ(silent(), LastSyncStatusFailed);
  server->fault({{"path", "sync/changes"},
                 {"status", 401},
                 {"body", "{}"},
                 {"headers", {{"authentication_fail_reason", "disabled"}}}});
  EXPECT_EQ(silent(), LastSyncStatusNotActivated);
  EXPECT_EQ(errors, 0);

  // Conflicts left open: status 3, a notification, nothing stored.
  setStrategy(ConflictResolveStrategyManual);
  syncedCycle(b);
  rename(b, "T", "by B");
  syncedCycle(b);
  rename(a, "T", "by A");
  EXPECT_EQ(silent(), LastSyncStatusConflicts);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(column(a, "categories", "name", "T"), "by A");
  EXPECT_EQ(column(a, "categories", "sync_status", "T"), "1");

  // An upload failure notifies.
  setStrategy(ConflictResolveStrategyLocal);
  server->fault({{"path", "sync/applyChanges"}, {"status", 500}, {"body", "{}"}});
  EXPECT_EQ(silent(), LastSyncStatusFailed);
  EXPECT_EQ(errors, 2);

  // A wrong password stops silent synchronisation until the user signs in again.
  server->fault({{"path", "sync/changes"}, {"status", 401}, {"body", "{}"}});
  EXPECT_EQ(silent(), LastSyncStatusWrongPassword);
  EXPECT_FALSE(sync().syncNeeded());
  center.removeObserver(t1);
  center.removeObserver(t2);
}

// A process killed while it stores a result leaves the database as before or as after.
TEST_F(SyncCycleTest, KilledWhileStoringLeavesTheDatabaseWholeOrUntouched) {
  addType(a, "T", "mine");
  syncedCycle(a);
  json intervals = json::array();
  for (int i = 0; i < 3000; ++i) {
    intervals.push_back({{"guid", std::string("i").append(std::to_string(i))},
                         {"activityGuid", "l"},
                         {"categoryGuid", "t"},
                         {"start", 1700000000 + i * 10},
                         {"finish", 1700000005 + i * 10}});
  }
  server->seed(
      kEmail, {{"activities", {{{"guid", "l"}, {"categoryGuid", "t"}}}}, {"intervals", intervals}});
  Outcome o = download(a);
  ASSERT_FALSE(o.error);
  const int64_t n = static_cast<int64_t>(o.result->syncRevision);
  // Each round stores into a fresh copy of the database as it was before the store.
  namespace fs = std::filesystem;
  const std::string copy = home() + "/killed.sqlite";
  Device k{copy, nullptr, std::nullopt};
  // Runs the store in a child process on the copy; kills it `delay` after the store began
  // (never when delay is negative) and returns how long it ran. A child forked from this
  // many-threaded process can inherit an allocator lock that another thread held at the fork
  // (the sanitizer runtime's, for one) and then never get going; such a child is killed and the
  // round is run again, so only a real store decides the outcome.
  auto storeInChild = [&](std::chrono::microseconds delay) {
    using clock = std::chrono::steady_clock;
    for (int attempt = 0;; ++attempt) {
      fs::copy_file(a.path, copy, fs::copy_options::overwrite_existing);
      fs::remove(copy + "-journal");
      int ready[2];
      EXPECT_EQ(pipe(ready), 0);
      pid_t child = fork();
      if (child == 0) {
        close(ready[0]);
        // A connection of its own: the parent's is not carried across the fork.
        sync().setDAO(std::make_shared<DAO>(copy));
        if (write(ready[1], "x", 1) != 1) _exit(2);
        _exit(sync().saveResult(o.result, n) ? 0 : 1);
      }
      close(ready[1]);
      pollfd pfd{ready[0], POLLIN, 0};
      const bool started = poll(&pfd, 1, 20000) == 1 && [&] {
        char c;
        return read(ready[0], &c, 1) == 1;
      }();
      close(ready[0]);
      auto start = clock::now();
      int status = 0;
      bool finished = false;
      if (started && delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        finished = waitpid(child, &status, 0) == child;
      } else if (started) {
        for (auto until = start + std::chrono::seconds(60); clock::now() < until;) {
          if (waitpid(child, &status, WNOHANG) == child) {
            finished = true;
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      if (!finished) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (attempt < 5) continue;
        ADD_FAILURE() << "the store child never ran to its end";
      }
      if (delay.count() < 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
      return std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start);
    }
  };
  auto full = storeInChild(std::chrono::microseconds(-1));
  ASSERT_EQ(count(k, "SELECT COUNT(*) FROM time_intervals"), 3000);
  int before = 0, after = 0, midway = 0;
  for (int round = 0; round < 10; ++round) {
    storeInChild(full * (2 * round + 1) / 20);
    if (fs::exists(copy + "-journal") && fs::file_size(copy + "-journal") > 0) ++midway;
    const int64_t stored = count(k, "SELECT COUNT(*) FROM time_intervals");  // rolls back
    ASSERT_TRUE(stored == 0 || stored == 3000) << stored;
    EXPECT_EQ(count(k, "SELECT COUNT(*) FROM logs"), stored == 0 ? 0 : 1);
    (stored == 0 ? before : after)++;
  }
  RecordProperty("midway", midway);
  RecordProperty("untouched", before);
  RecordProperty("whole", after);
  // And the device still synchronises.
  syncedCycle(a);
  EXPECT_EQ(count(a, "SELECT COUNT(*) FROM time_intervals"), 3000);
  EXPECT_EQ(changedRows(a), 0);
}
