/*
 * Covers the exchange of records with the server as DAO sees it: which rows are offered for
 * sending, how a download is stored, and how sent rows are marked as in step. Two columns carry
 * the state throughout: sync_status 1 marks a local change still to be sent, and revision tells
 * how new the server's copy is. Records are saved through DAO or written straight into the tables
 * with peek(), then read back either way. Most tests work beside the 13 default types that a new
 * file receives, so counts of types include them unless they were removed.
 */
#include "Classes/Service/DAO.h"
#include "Classes/Service/WatchSyncReset.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "tests/db/DaoTestSupport.h"
#include "tests/support/ZentrelTest.h"

using namespace daotest;

namespace {
// Stands in for the watch side and counts the calls, so a test can tell that a reset was requested
// once or not at all.
struct WatchRecorder : WatchSyncReset {
  int resets = 0;
  void resetLastSync() override { ++resets; }
};

// Builds a goal in memory without saving it. The list of types is set even when it is empty; a
// test that wants a goal with no list at all must reset categories itself.
Ref<Goal> goal(const std::string& guid, std::vector<std::string> types, uint64_t order = 1) {
  auto g = std::make_shared<Goal>();
  g->guid = guid;
  g->name = "goal " + guid;
  g->categories = std::move(types);
  g->duration = 3600;
  g->order = order;
  g->alertSoundFile = "alarm1.aiff";
  return g;
}
}  // namespace

class DaoSyncTest : public ZentrelTest {
 protected:
  // The assertion ends a test early if the file did not open; otherwise each later check would
  // fail for that reason alone.
  void SetUp() override {
    ZentrelTest::SetUp();
    dao = std::make_unique<DAO>(home() + "/database.sqlite");
    ASSERT_TRUE(dao->isReady());
    watch = std::make_shared<WatchRecorder>();
    dao->setWatchSyncReset(watch);
  }
  std::unique_ptr<DAO> dao;
  std::shared_ptr<WatchRecorder> watch;
};

TEST_F(DaoSyncTest, SyncReadsTakeLocalChangesAndNewerRevisions) {
  {
    auto db = peek(*dao);
    // The default types are pending local changes as well, so they would all turn up in
    // categoriesForSync().
    db->executeUpdate("DELETE FROM categories");
    // Against revision 10, 'a' qualifies by its local change despite revision 3, 'b' by revision
    // 12, and 'c' not at all, because 10 is not newer than 10.
    db->executeUpdate(
        "INSERT INTO logs (guid, category_guid, state, sync_status, revision, is_deleted) VALUES "
        "('a', 'T', 0, 1, 3, 0), ('b', 'T', 0, 0, 12, 0), ('c', 'T', 0, 0, 10, 1)");
    db->executeUpdate(
        "INSERT INTO categories (guid, name, sync_status, revision, is_deleted) VALUES "
        "('T', 'gone', 1, 5, 1)");
  }
  std::set<std::string> guids;
  for (auto& l : dao->logsForSync(10)) guids.insert(*l->guid);
  EXPECT_EQ(guids, (std::set<std::string>{"a", "b"}));
  auto types = dao->categoriesForSync(10);
  ASSERT_EQ(types.size(), 1u);
  // Ordinary lists hide deleted rows, but a sync must offer them or the deletion would not reach
  // the server.
  EXPECT_TRUE(types[0]->deleted);
  // Revisions past 32 bits read and compare whole.
  const int64_t big = 5'000'000'000LL;
  peek(*dao)->executeUpdate("UPDATE logs SET revision = ? WHERE guid = 'b'", {big});
  EXPECT_EQ(dao->maxRevision(), big);
  // 'b' is newer by exactly one and 'a' is still pending, which makes two. Cut to 32 bits,
  // 5,000,000,000 would read as 705,032,704 and 'b' would drop out.
  EXPECT_EQ(dao->logsForSync(big - 1).size(), 2u);
}

TEST_F(DaoSyncTest, MaxUpdatedIsTheLatestWriteAcrossTablesAsInt64) {
  EXPECT_GT(dao->maxUpdated(), -1);
  Clock::pin(Date(kPinnedNow));
  ASSERT_TRUE(dao->saveCategory(type("T", "t")));
  Clock::advance(500);
  ASSERT_TRUE(dao->saveLog(log("L", "T")));
  // The writes happen at +0, +500 and +300 seconds, each in a different table. The answer must be
  // +500, which is neither the last write nor the one in the first table.
  Clock::advance(-200);
  auto i = interval(kPinnedNow, kPinnedNow + 1);
  i->logGuid = "L";
  ASSERT_TRUE(dao->saveOrUpdateInterval(i));
  EXPECT_EQ(dao->maxUpdated(), static_cast<int64_t>(kPinnedNow) + 500);
  // Past 2038 and past the old 2027 cut-off: still the real latest value.
  Clock::pin(Date(4102444800.0));
  ASSERT_TRUE(dao->saveCategory(type("T2", "later")));
  EXPECT_EQ(dao->maxUpdated(), 4102444800LL);
}

TEST_F(DaoSyncTest, SyncResultIsAllOrNothingAndNamesEveryFailure) {
  ASSERT_TRUE(dao->saveCategory(type("T", "t")));
  std::vector<Ref<TimeLog>> fromServer;
  for (int n = 0; n < 5; ++n) {
    auto l = log("S" + std::to_string(n), "T");
    l->revision = 9;
    l->updatedOn = 100;
    // The bad row sits in the middle, so rows before it have had their turn when the failure comes
    // and must be undone.
    if (n == 2) l->setCategoryGuid(std::nullopt);  // cannot be stored
    fromServer.push_back(l);
  }
  auto log_ = Log::addCaptureLogger();
  // The second, fourth, sixth and eighth lists carry the downloaded types, activities, intervals
  // and goals. After them come the flag that empties the tables first and the revision.
  EXPECT_FALSE(dao->syncTypesToUpdateOnServer({}, {}, {}, fromServer, {}, {}, {}, {}, false, 9));
  EXPECT_TRUE(log_->contains("Rolling back transaction because of activity: S2"));
  EXPECT_EQ(dao->numberOfActivities(), 0);
  EXPECT_EQ(watch->resets, 0);

  fromServer[2]->setCategoryGuid("T");
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({}, {}, {}, fromServer, {}, {}, {}, {}, false, 9));
  EXPECT_EQ(dao->numberOfActivities(), 5);
  // The rows have revision 9 and no local change, so asking for anything newer than 9 finds none.
  EXPECT_TRUE(dao->logsForSync(9).empty());  // stored in step with the server
}

TEST_F(DaoSyncTest, DeleteAllEmptiesGoalLinksAndTellsTheWatch) {
  // Types A and B were not saved, only linked; a goal may refer to a type that has no row.
  ASSERT_TRUE(dao->saveGoal(goal("G", {"A", "B"})));
  auto fromServer = goal("G", {"A"});
  fromServer->revision = 4;
  // With the flag set, stored records are dropped before the download goes in. If the links of G
  // survived that, the goal would come back with B or with A twice.
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({type("A", "a")}, {type("N", "n")}, {}, {}, {}, {}, {},
                                             {fromServer}, true, 4));
  EXPECT_EQ(watch->resets, 1);
  auto goals = dao->goals();
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0]->categories, (std::vector<std::string>{"A"}));  // no stale or doubled link
  // The 13 default types are gone as well, which leaves N alone.
  EXPECT_EQ(dao->categories().size(), 1u);  // only the server's type; "A" was not stored any more
}

// A type deleted on another device takes its goal links with it when the deletion is stored,
// as a deletion made here does, and a goal arriving later does not bring the link back.
TEST_F(DaoSyncTest, ATypeDeletedElsewhereLeavesNoGoalLinks) {
  ASSERT_TRUE(dao->saveCategory(type("READ", "Read")));
  ASSERT_TRUE(dao->saveCategory(type("GUITAR", "Guitar")));
  ASSERT_TRUE(dao->saveGoal(goal("G", {"READ", "GUITAR"})));
  // Clears the mark left by the local save, so that a mark found later could only come from
  // storing the deletion.
  peek(*dao)->executeUpdate("UPDATE goals SET sync_status = 0");

  auto gone = type("GUITAR", "Guitar");
  gone->deleted = true;
  gone->revision = 2;
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({}, {gone}, {}, {}, {}, {}, {}, {}, false, 2));
  ASSERT_EQ(dao->goals().size(), 1u);
  // The row of GUITAR stays, marked as deleted, and that is what lets the next download recognise
  // its link as dead.
  EXPECT_EQ(dao->goals()[0]->categories, (std::vector<std::string>{"READ"}));
  EXPECT_TRUE(dao->goalsForSync(2).empty()) << "the goal itself is not marked changed";

  // The goal is newer than the stored one and names GUITAR first, yet only the link to READ may be
  // stored.
  auto late = goal("G", {"GUITAR", "READ"});
  late->revision = 3;
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({}, {}, {}, {}, {}, {}, {}, {late}, false, 3));
  EXPECT_EQ(dao->goals()[0]->categories, (std::vector<std::string>{"READ"}));
}

// Downloaded rows are matched by GUID whatever its case, and a row whose GUID a stored record of
// another kind holds is left out (logged) while the rest of the download is stored.
TEST_F(DaoSyncTest, DownloadedRowsMatchStoredGuidsOfTheirOwnKindOnly) {
  ASSERT_TRUE(dao->saveCategory(type("T", "t")));
  ASSERT_TRUE(dao->saveLog(log("act-1", "T", {interval(kPinnedNow, kPinnedNow + 60)})));
  // Gives the only interval a known GUID in lower case, so the download can use the same one in
  // upper case.
  peek(*dao)->executeUpdate("UPDATE time_intervals SET guid = 'iv-1'");
  auto sameActivity = log("ACT-1", "T");  // the stored row, in the other case
  sameActivity->comment = "from the server";
  // This interval carries the GUID of a stored activity, while its logGuid correctly names that
  // activity, so the GUID alone is the reason to leave it out.
  auto activityAsInterval = interval(kPinnedNow + 100, kPinnedNow + 200, "ACT-1");
  activityAsInterval->logGuid = "act-1";
  auto intervalAsActivity = log("IV-1", "T");
  auto intervalAsGoal = goal("IV-1", {"T"});
  auto fresh = log("NEW", "T");
  auto freshInterval = interval(kPinnedNow + 300, kPinnedNow + 400, "NEW-IV");
  freshInterval->logGuid = "NEW";
  auto capture = Log::addCaptureLogger();
  // Returns true although three rows are refused: a GUID held by another kind skips that row,
  // unlike a row that cannot be stored, which undoes the whole download.
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({}, {}, {}, {sameActivity, intervalAsActivity, fresh},
                                             {}, {activityAsInterval, freshInterval}, {},
                                             {intervalAsGoal}, false, 5));
  auto db = peek(*dao);
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM logs WHERE LOWER(guid) = 'act-1'"), 1);
  // Of the two GUIDs only NEW may be present, since IV-1 belongs to the stored interval.
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM logs WHERE guid IN ('IV-1', 'NEW')"), 1);
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM time_intervals"), 2);  // iv-1 and NEW-IV
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM goals"), 0);
  // Each refused row must be named in the log with its kind and the GUID as the server wrote it.
  for (const char* refused : {"interval ACT-1", "activity IV-1", "goal IV-1"})
    EXPECT_TRUE(capture->contains(std::string("the server's ") + refused)) << refused;
}

TEST_F(DaoSyncTest, ServerRowsKeepLocalArchiveFlagAndCarryGoalOrderAndKnownSound) {
  auto local = type("T", "t");
  local->archived = true;
  ASSERT_TRUE(dao->saveCategory(local));
  auto server = type("T", "renamed");
  server->archived = false;
  auto g = goal("G", {"T"}, 7);
  // Not the name of a known sound, so it must be stored as empty, while the rest of the goal,
  // including order 7, is kept.
  g->alertSoundFile = "../../etc/passwd";
  ASSERT_TRUE(dao->syncTypesToUpdateOnServer({}, {server}, {}, {}, {}, {}, {}, {g}, false, 3));
  auto types = dao->categories();
  // The 13 default types and T, which was updated in place and not added again.
  ASSERT_EQ(types.size(), 14u);
  auto it = std::find_if(types.begin(), types.end(), [](auto& c) { return c->guid == "T"; });
  EXPECT_EQ((*it)->name, "renamed");
  // The archive flag belongs to this device: the server's false does not replace it, though the
  // new name is taken over.
  EXPECT_TRUE((*it)->archived);
  auto goals = dao->goalsForSync(0);
  ASSERT_EQ(goals.size(), 0u);  // in step now
  auto stored = dao->goals();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->order, 7u);
  EXPECT_EQ(stored[0]->alertSoundFile, "");
}

TEST_F(DaoSyncTest, GoalsGatherTypesAndLocalUpdatesNeverUndelete) {
  ASSERT_TRUE(dao->saveGoal(goal("G1", {"A", "B"}, 2)));
  ASSERT_TRUE(dao->saveGoal(goal("G0", {}, 1)));
  auto none = goal("G2", {}, 3);
  // No list at all, as opposed to the empty list of G0; it must read back as no value.
  none->categories.reset();
  ASSERT_TRUE(dao->saveGoal(none));
  auto goals = dao->goals();
  ASSERT_EQ(goals.size(), 3u);
  // Saved in the order G1, G0, G2 but returned by their order field 1, 2, 3.
  EXPECT_EQ(goals[0]->guid, "G0");
  EXPECT_EQ(goals[1]->categories, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(goals[2]->categories.has_value());
  EXPECT_EQ(dao->goalsForSync(0).size(), 3u);

  auto changed = goal("G1", {"C"}, 2);
  ASSERT_TRUE(dao->updateGoal(changed));
  goals = dao->goals();
  // An update replaces the links instead of adding to them, so A and B are gone.
  EXPECT_EQ(goals[1]->categories, (std::vector<std::string>{"C"}));
  ASSERT_TRUE(dao->removeGoal(changed));
  EXPECT_FALSE(dao->updateGoal(changed));  // removed meanwhile: reported, stays removed
  EXPECT_EQ(dao->goals().size(), 2u);
  EXPECT_FALSE(dao->saveGoal(goal("G0", {})));  // duplicate: reported
}

TEST_F(DaoSyncTest, UnsyncAndMarkingInStepAfterAFirstSync) {
  ASSERT_TRUE(dao->saveCategory(type("T", "t")));
  auto sent = log("L1", "T", {interval(kPinnedNow, kPinnedNow + 60)});
  ASSERT_TRUE(dao->saveLog(sent));
  // Taken after L1 is saved and before L2 and L3 are, this marks the moment up to which the sync
  // has seen the data.
  const int64_t snapshot = dao->maxUpdated();
  Clock::advance(10);
  ASSERT_TRUE(dao->saveLog(log("L2", "T")));  // written during the sync: not sent
  auto edited = log("L3", "T");
  ASSERT_TRUE(dao->saveLog(edited));
  // L1 is listed and no newer than the snapshot, so it gets revision 8 and leaves the pending set.
  // L3 is listed too but was written 10 seconds later, so marking it would lose that change; L2 is
  // not listed.
  ASSERT_TRUE(dao->updateActivitiesAndIntervalsRevision(8, snapshot, {"L1", "L3"},
                                                        {*sent->timeIntervals[0]->guid}));
  std::set<std::string> pending;
  for (auto& l : dao->logsForSync(8)) pending.insert(*l->guid);
  EXPECT_EQ(pending, (std::set<std::string>{"L2", "L3"}));
  EXPECT_TRUE(dao->timeIntervalsForSync(8).empty());

  ASSERT_TRUE(dao->saveGoal(goal("G", {"T"})));
  ASSERT_TRUE(dao->unsync());
  auto db = peek(*dao);
  for (const char* table : {"categories", "logs", "time_intervals", "goals"}) {
    // Counts the rows that break the rule, so 0 means every table was reset. The builder sets
    // modifiedBy to "device-1" on the activities, which gives the last condition something to
    // find.
    EXPECT_EQ(db->int64ForQuery(std::string("SELECT COUNT(*) FROM ") + table +
                                " WHERE sync_status != 1 OR revision != 0 OR modified_by != ''"),
              0)
        << table;
  }
  // L1 was in step before unsync() and is now offered again together with L2 and L3.
  EXPECT_EQ(dao->logsForSync(0).size(), 3u);
}
