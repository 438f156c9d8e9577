/*
 * Runs the DAO against a real SQLite file, covering how activities, their intervals and their
 * types are saved, changed, removed, searched and paged. The fixture opens the database and stores
 * two types that the tests hang their logs on. Tests write through the DAO, then check the result
 * through its own reads or, for bookkeeping columns and deleted rows, with SQL on a separate
 * `peek` connection. The clock stands still unless a test advances it, so time stamps can be
 * compared exactly. The last tests cover a call from inside the database queue and two connections
 * writing to one file.
 */
#include <thread>

#include "Classes/Service/DAO.h"
#include "platform/foundation/Clock.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "tests/db/DaoTestSupport.h"
#include "tests/support/ZentrelTest.h"

using namespace daotest;

class DaoActivitiesTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    dao = std::make_unique<DAO>(home() + "/database.sqlite");
    ASSERT_TRUE(dao->isReady());
    // With this on, reads return times to the second; off, they return whole minutes. Most of the
    // intervals here are shorter than or not aligned to a minute, so the tests need the exact
    // times.
    dao->setSecondsPrecision(true);
    // The name matters: the search test finds this type's activity by the "ab" in "Lab".
    ASSERT_TRUE(dao->saveCategory(type("T1", "Lab")));
    ASSERT_TRUE(dao->saveCategory(type("T2", "Other")));
  }
  // An hour after the pinned clock, so a row's `updated_on` cannot be mistaken for one of its
  // interval times.
  static constexpr double k10 = kPinnedNow + 3600;  // 10:00 UTC
  std::unique_ptr<DAO> dao;
};

TEST_F(DaoActivitiesTest, SaveAndReadBackWithBookkeeping) {
  auto l =
      log("L1", "T1", {interval(k10, k10 + 600, "OLD"), interval(k10 + 700, k10 + 942.5)}, "note");
  ASSERT_TRUE(dao->saveLog(l));
  // Saving writes the new GUID back into the caller's object, so the same objects can be used
  // afterwards to look up their rows.
  EXPECT_NE(l->timeIntervals[0]->guid, "OLD");  // stored under new GUIDs
  auto db = peek(*dao);
  ResultSet rs = db->executeQuery(
      "SELECT sync_status, updated_on, modified_by, category_guid, comment, finish_m FROM "
      "time_intervals ORDER BY start");
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.int64At(0), 1);
  EXPECT_EQ(rs.int64At(1), static_cast<int64_t>(kPinnedNow));
  EXPECT_EQ(rs.stringAt(2), "device-1");
  EXPECT_EQ(rs.stringAt(3), "T1");
  EXPECT_EQ(rs.stringAt(4), "note");
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.int64At(5), static_cast<int64_t>(k10 + 900));  // seconds cut off
  // Only two rows were stepped through, so the statement has not reached its end. Closing it ends
  // the read before the DAO is used again.
  rs.close();

  auto back = dao->timeLogByGUID("L1");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->timeIntervals.size(), 2u);
  EXPECT_EQ(back->timeIntervals[0]->range->toDate(), Date(k10 + 942.5));  // newest first
  // Precision is chosen when reading: with no save in between, the same interval now ends at k10 +
  // 900 instead of k10 + 942.5.
  dao->setSecondsPrecision(false);
  EXPECT_EQ(dao->timeLogByGUID("L1")->timeIntervals[0]->range->toDate(), Date(k10 + 900));
  EXPECT_EQ(dao->numberOfActivities(), 1);
  EXPECT_EQ(dao->numberOfIntervals(), 2);
  auto totals = dao->totalStatisticsForCategories({"T1"});
  // The intervals last 600 s and 242.5 s; the sum of 842.5 is reported as 842.
  EXPECT_EQ(totals.duration, 842);
  EXPECT_EQ(totals.numberOfActivities, 1);
  // An empty list of types selects nothing, rather than standing for all types.
  EXPECT_EQ(dao->totalStatisticsForCategories({}).numberOfIntervals, 0);
}

TEST_F(DaoActivitiesTest, FailedWriteReportsFailureAndRollsBack) {
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)})));
  EXPECT_FALSE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)})));  // duplicate key
  auto noType = log("L2", "T1", {interval(k10, k10 + 60)});
  noType->setCategoryGuid(std::nullopt);
  EXPECT_FALSE(dao->saveLog(noType));
  EXPECT_FALSE(dao->saveCategory(type("T1", "again")));
  // Only the first save counts. The refused logs each came with an interval, and neither may be
  // left behind without its activity.
  EXPECT_EQ(dao->numberOfIntervals(), 1);
}

TEST_F(DaoActivitiesTest, LogWhoseIntervalsAreAllDeletedIsStillFound) {
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)})));
  auto stored = dao->timeLogByGUID("L1");
  ASSERT_TRUE(dao->removeTimeInterval(stored->timeIntervals[0]));
  // The activity must be found by its own row. A look-up that went only through undeleted
  // intervals would lose it, and also L0 below, which never had one.
  auto found = dao->timeLogByGUID("L1");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->timeIntervals.empty());
  EXPECT_FALSE(dao->timeLogByGUID("nope"));
  ASSERT_TRUE(dao->saveLog(log("L0", "T1")));  // no intervals at all
  ASSERT_TRUE(dao->timeLogByGUID("L0"));
}

TEST_F(DaoActivitiesTest, UpdateLogWritesOnlyChangesAndRestoresADeletedInterval) {
  ASSERT_TRUE(dao->saveLog(log(
      "L1", "T1",
      {interval(k10, k10 + 60), interval(k10 + 100, k10 + 160), interval(k10 + 200, k10 + 260)})));
  auto l = dao->timeLogByGUIDIncludingDeleted("L1");
  ASSERT_EQ(l->timeIntervals.size(), 3u);
  // Stored order is file order; sort by start to name them.
  std::sort(l->timeIntervals.begin(), l->timeIntervals.end(),
            [](auto& a, auto& b) { return *a->range->fromDate() < *b->range->fromDate(); });
  // `changed` runs from 0 to 60 s after k10, `unchanged` from 100 to 160 and `dropped` from 200 to
  // 260.
  auto changed = l->timeIntervals[0], unchanged = l->timeIntervals[1],
       dropped = l->timeIntervals[2];
  changed->range = DateRange::dateRangeFrom(Date(k10), Date(k10 + 90));
  // The list is taken as the complete set: a stored interval missing from it gets marked deleted,
  // and one not yet stored is added.
  l->timeIntervals = {changed, unchanged, interval(k10 + 300, k10 + 360)};
  l->comment = "new comment";
  // Moves the clock so that `updated_on` tells rows written by the update from rows left alone
  // since the first save.
  Clock::advance(100);
  ASSERT_TRUE(dao->updateLog(l));
  auto db = peek(*dao);
  auto updatedOn = [&](const Ref<TimeInterval>& i) {
    return db->int64ForQuery("SELECT updated_on FROM time_intervals WHERE guid = ?", {i->guid});
  };
  const int64_t later = static_cast<int64_t>(kPinnedNow) + 100;
  EXPECT_EQ(updatedOn(changed), later);
  EXPECT_EQ(updatedOn(unchanged), static_cast<int64_t>(kPinnedNow));  // not rewritten
  EXPECT_EQ(updatedOn(dropped), later);
  EXPECT_EQ(
      db->int64ForQuery("SELECT is_deleted FROM time_intervals WHERE guid = ?", {dropped->guid}),
      1);
  // The four rows are the changed, the unchanged, the new and the deleted one. The unchanged row
  // gets the comment too, yet keeps its old `updated_on`.
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM time_intervals WHERE comment = 'new comment'"),
            4);  // copied into every row of the activity

  // Putting the dropped interval back brings its row back instead of losing it.
  l->timeIntervals.push_back(dropped);
  // The row still exists under this GUID with its deleted mark, so the update has to revive it;
  // inserting it as new would clash with the stored key.
  ASSERT_TRUE(dao->updateLog(l));
  auto back = dao->timeLogByGUID("L1");
  EXPECT_EQ(back->timeIntervals.size(), 4u);
}

TEST_F(DaoActivitiesTest, SavedIntervalTakesItsActivitysTypeAndComment) {
  ASSERT_TRUE(dao->saveLog(log("L1", "T2", {}, "c")));
  // The interval carries only its activity's GUID. Type and comment have to be taken from the
  // stored activity, which is why the search by T2 below finds it.
  auto i = interval(k10, k10 + 60);
  i->logGuid = "L1";
  ASSERT_TRUE(dao->saveOrUpdateInterval(i));
  ASSERT_TRUE(i->hasGuid());
  // A null range sets no limit in time.
  auto found = dao->dateIntervalsForDateRange(nullptr, {"T2"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->comment, "c");
  i->range = DateRange::dateRangeFrom(Date(k10), Date(k10 + 120));
  // The first save gave the interval a GUID, so this one updates that row and the count stays at
  // 1.
  ASSERT_TRUE(dao->saveOrUpdateInterval(i));
  EXPECT_EQ(dao->numberOfIntervals(), 1);
}

TEST_F(DaoActivitiesTest, DateRangeOverlapSelectsOnlyRealOverlaps) {
  const double h = 3600;
  // The range asked for is 10:00 to 11:00. Intervals that only touch it, 9:00 to 10:00 and 11:00
  // to 11:30, stay out. The zero-length one at 10:00 is in, though a plain "finish after range
  // start" test would drop it.
  struct Case {
    double from, to;
    bool selected;
  } cases[] = {{k10 - h / 2, k10 + h / 2, true},
               {k10 + h / 4, k10 + 3 * h / 4, true},
               {k10 + h / 2, k10 + 3 * h / 2, true},
               {k10 - h, k10 + 2 * h, true},
               {k10 - h, k10, false},
               {k10 + h, k10 + 3 * h / 2, false},
               {k10, k10, true}};
  std::vector<Ref<TimeInterval>> intervals;
  // Kept in the order of `cases`, so index n names the same interval in both. The GUIDs compared
  // below are those given by the save.
  for (const auto& c : cases) intervals.push_back(interval(c.from, c.to));
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", intervals)));
  auto found = dao->dateIntervalsForDateRange(DateRange::dateRangeFrom(Date(k10), Date(k10 + h)));
  for (size_t n = 0; n < std::size(cases); ++n) {
    bool present = std::any_of(found.begin(), found.end(),
                               [&](auto& i) { return i->guid == intervals[n]->guid; });
    EXPECT_EQ(present, cases[n].selected) << "case " << n;
  }
}

TEST_F(DaoActivitiesTest, SearchMatchesPercentUnderscoreAndBackslashLiterally) {
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)}, "ABOUT")));
  ASSERT_TRUE(dao->saveLog(log("L2", "T2", {interval(k10, k10 + 60)}, "100% done")));
  ASSERT_TRUE(dao->saveLog(log("L3", "T2", {interval(k10, k10 + 60)}, "snake_case")));
  // The decoy: if the signs worked as LIKE wildcards, "0% d" would match "100 done" and "e_c"
  // would match "eXc", and L4 would turn up in the results.
  ASSERT_TRUE(dao->saveLog(log("L4", "T2", {interval(k10, k10 + 60)}, "100 done, snakeXcase")));
  ASSERT_TRUE(dao->saveLog(log("L5", "T2", {interval(k10, k10 + 60)}, "a\\b")));
  auto logsOf = [&](const std::string& text) {
    std::set<std::string> logs;
    for (auto& i : dao->dateIntervalsForSearchString(text)) logs.insert(*i->logGuid);
    return logs;
  };
  EXPECT_EQ(logsOf("ab"), (std::set<std::string>{"L1"}));  // type "Lab" and "ABOUT" (both L1)
  EXPECT_EQ(logsOf("%"), (std::set<std::string>{"L2"}));
  EXPECT_EQ(logsOf("0% d"), (std::set<std::string>{"L2"}));
  EXPECT_EQ(logsOf("e_c"), (std::set<std::string>{"L3"}));
  EXPECT_EQ(logsOf("_"), (std::set<std::string>{"L3"}));
  EXPECT_EQ(logsOf("a\\b"), (std::set<std::string>{"L5"}));
  // The quote and the SQL are searched for as ordinary text; the count below shows the table still
  // there with its five rows.
  EXPECT_EQ(logsOf("'; DROP TABLE logs; --"), (std::set<std::string>{}));
  EXPECT_EQ(dao->numberOfActivities(), 5);
}

TEST_F(DaoActivitiesTest, SearchIgnoresCaseInEveryScript) {
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)}, "Äpfel pflücken")));
  ASSERT_TRUE(dao->saveLog(log("L2", "T2", {interval(k10, k10 + 60)}, "ЧТЕНИЕ книги")));
  auto logsOf = [&](const std::string& text) {
    std::set<std::string> logs;
    for (auto& i : dao->dateIntervalsForSearchString(text)) logs.insert(*i->logGuid);
    return logs;
  };
  // SQLite's built-in LIKE folds case for ASCII letters only, so it would miss "ÄP" in "Äpfel" and
  // the Cyrillic words below. The search needs its own folding.
  for (const char* text : {"äp", "ÄP", "PFLÜCK"}) EXPECT_EQ(logsOf(text), (std::set<std::string>{"L1"})) << text;
  for (const char* text : {"чтение", "Чтение", "КНИГИ"}) EXPECT_EQ(logsOf(text), (std::set<std::string>{"L2"})) << text;
}

TEST_F(DaoActivitiesTest, PagesCountActivitiesSoNoneIsSplit) {
  ASSERT_TRUE(dao->saveLog(
      log("A", "T1",
          {interval(k10, k10 + 1), interval(k10 + 2, k10 + 3), interval(k10 + 4, k10 + 5)})));
  ASSERT_TRUE(dao->saveLog(log("B", "T1", {interval(k10 + 6, k10 + 7)})));
  auto t1 = type("T1", "Lab");
  // The arguments after the type are the page size and the number of activities to skip. A limit
  // of 1 on joined rows would return A with one of its three intervals.
  auto page1 = dao->logsForCategory(t1, 1, 0);
  auto page2 = dao->logsForCategory(t1, 1, 1);
  ASSERT_EQ(page1.size(), 1u);
  ASSERT_EQ(page2.size(), 1u);
  EXPECT_EQ(page1[0]->guid, "A");
  EXPECT_EQ(page1[0]->timeIntervals.size(), 3u);
  EXPECT_EQ(page2[0]->guid, "B");
  // Skipping both activities gives an empty page, which can serve as the end of paging.
  EXPECT_TRUE(dao->logsForCategory(t1, 1, 2).empty());
  EXPECT_EQ(dao->logsForCategory(t1).size(), 2u);
}

TEST_F(DaoActivitiesTest, RemovingTypesIsAllOrNothingAndNamesTheFailure) {
  ASSERT_TRUE(dao->saveCategory(type("T3", "Third")));
  ASSERT_TRUE(dao->saveLog(log("L1", "T1", {interval(k10, k10 + 60)})));
  {
    auto db = peek(*dao);  // make the second type's removal fail
    // The trigger is stored in the database file, so it also fires for the DAO's own connection.
    // It refuses only T2, the second of the three, so T1 has already been processed when the
    // removal fails.
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON categories WHEN NEW.guid = 'T2' AND "
        "NEW.is_deleted = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  Error error;
  EXPECT_FALSE(dao->removeCategoriesSilently(
      {type("T1", "Lab"), type("T2", "Other"), type("T3", "Third")}, &error));
  // The message carries the name of the type that failed, not its GUID.
  EXPECT_NE(error.description.find("Other"), std::string::npos);
  // T1, T2 and T3 plus the 13 types already in a new database. T1's removal has to be undone
  // together with that of its activity.
  EXPECT_EQ(dao->categories().size(), 16u);  // nothing removed, the first type neither
  EXPECT_EQ(dao->numberOfActivities(), 1);
  ASSERT_TRUE(dao->removeCategorySilently(type("T1", "Lab")));
  // Removing a type takes its activities with it.
  EXPECT_EQ(dao->numberOfActivities(), 0);
  EXPECT_EQ(dao->numberOfCategories(), 15);
  // Removal only marks the row: `numberOfCategories` leaves T1 out, while `allCategories` still
  // returns it.
  EXPECT_EQ(dao->allCategories().size(), 16u);
}

TEST_F(DaoActivitiesTest, GroupUpdateBringsChildrenInLine) {
  auto group = std::make_shared<CategoryGroup>();
  group->guid = "G";
  group->name = "Group";
  auto a = type("A", "a"), b = type("B", "b"), c = type("C", "c");
  for (auto& t : {a, b, c}) ASSERT_TRUE(dao->saveCategory(t));
  group->children = {a, b, c};
  ASSERT_TRUE(dao->saveCategory(group));
  group->children = {c, a};
  // The place in `children` becomes `order_num`, so {c, a} gives C 0 and A 1. B is no longer
  // listed and loses its parent, but its row stays.
  ASSERT_TRUE(dao->updateCategory(group));
  auto db = peek(*dao);
  EXPECT_EQ(db->int64ForQuery("SELECT order_num FROM categories WHERE guid = 'C'"), 0);
  EXPECT_EQ(db->int64ForQuery("SELECT order_num FROM categories WHERE guid = 'A'"), 1);
  EXPECT_EQ(db->stringForQuery("SELECT parent_guid FROM categories WHERE guid = 'B'"),
            std::nullopt);
  EXPECT_EQ(db->int64ForQuery("SELECT order_num FROM categories WHERE guid = 'B'"), 0);  // kept
  auto all = dao->categories();
  // The group comes back in the same list as plain types and is told apart by its kind.
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto& x) {
    return x->guid == "G" && x->kind() == ModelKind::CategoryGroup;
  }));
}

TEST_F(DaoActivitiesTest, CurrentActivitiesAndRunningStartDate) {
  auto running = log("R", "T1", {interval(k10, k10 + 60)});
  running->state = ActivityState::kRunning;
  ASSERT_TRUE(dao->saveLog(running));  // no start date stored
  auto paused = log("P", "T1");
  paused->state = ActivityState::kPaused;
  ASSERT_TRUE(dao->saveLog(paused));
  ASSERT_TRUE(dao->saveLog(log("S", "T1")));
  auto current = dao->currentActivities();
  // R and P are current, S with its default state is not. P has no intervals and must be listed
  // all the same.
  ASSERT_EQ(current.size(), 2u);
  for (auto& l : current) {
    if (l->guid == "R") {
      // The missing start date is filled in with the current time on the returned object only; the
      // check after the loop reads the activity again and finds none stored.
      EXPECT_EQ(l->startDate, Clock::now());
      EXPECT_EQ(l->timeIntervals.size(), 1u);
    }
  }
  EXPECT_FALSE(dao->timeLogByGUID("R")->startDate.has_value());
}

TEST_F(DaoActivitiesTest, OperationFromInsideTheQueueIsRefusedNotDeadlocked) {
  // Starts as true so that only the refused call can make it false.
  bool inner = true;
  // The callback already occupies the queue, so a nested operation that waited for its turn would
  // wait for itself. It has to be detected and turned down at once.
  dao->dbQueue()->inTransaction(
      [&](Database&, bool&) { inner = dao->saveCategory(type("X", "x")); });
  EXPECT_FALSE(inner);
  // The same save works once the queue is free, which also shows that the refused one stored
  // nothing: a second save of X would fail.
  EXPECT_TRUE(dao->saveCategory(type("X", "x")));
}

// The app and an extension: two connections on one file, both writing at once.
TEST_F(DaoActivitiesTest, TwoConnectionsWriteWithoutLosingRows) {
  DAO other(dao->path());
  ASSERT_TRUE(other.isReady());
  constexpr int kEach = 60;
  // Each thread has its own DAO, GUID prefix and counter, so keys cannot clash and the counters
  // need no lock. They are read only after both joins.
  auto writer = [&](DAO* d, const std::string& prefix, int* ok) {
    for (int n = 0; n < kEach; ++n)
      if (d->saveLog(log(prefix + std::to_string(n), "T1", {interval(k10 + n, k10 + n + 1)})))
        ++*ok;
  };
  int okA = 0, okB = 0;
  std::thread a(writer, dao.get(), "A", &okA), b(writer, &other, "B", &okB);
  a.join();
  b.join();
  // A save that gave up because the other connection held the write lock would return false and
  // leave the count under 60.
  EXPECT_EQ(okA, kEach);
  EXPECT_EQ(okB, kEach);
  EXPECT_EQ(dao->numberOfActivities(), 2 * kEach);
  // Asked through the second connection, so it must also see the rows written by the first: 60
  // from each, 120 in all.
  EXPECT_EQ(other.numberOfIntervals(), 2 * kEach);
}
