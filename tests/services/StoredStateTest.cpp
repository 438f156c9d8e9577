// The services decide from what is stored, not from the caller's copy: copies that went stale
// while another connection (another process) changed the same activity, reads that fail while
// the file is locked, saves that fail half-way, and copies of deleted records.
#include <atomic>
#include <chrono>
#include <thread>

#include "Classes/Model/ActivityState.h"
#include "platform/foundation/Clock.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

class StoredStateTest : public ServiceTest {
 protected:
  // Another process's connection to the same file.
  std::unique_ptr<Database> other() {
    auto db = Database::open(dao->path());
    EXPECT_TRUE(db);
    return db;
  }
  // Runs `block` while another connection holds the write lock; the DAO gives up after 100 ms.
  void whileLocked(const std::function<void()>& block) {
    dao->dbQueue()->inDatabase([](Database& db) { db.setBusyTimeoutMs(100); });
    auto locker = other();
    ASSERT_TRUE(locker->beginExclusiveTransaction());
    block();
    locker->rollback();
    dao->dbQueue()->inDatabase(
        [](Database& db) { db.setBusyTimeoutMs(Database::kDefaultBusyTimeoutMs); });
  }
  int64_t liveIntervals(const Ref<TimeLog>& log) {
    return number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0 AND log_guid = ?",
                  {log->guid});
  }
  // An interval another process appends to the activity, as the extensions write it.
  void storeElsewhere(const Ref<TimeLog>& log, Date from, Date to, int state) {
    auto db = other();
    ASSERT_TRUE(db->beginExclusiveTransaction());
    ASSERT_TRUE(db->executeUpdate(
        "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
        "sync_status, is_deleted, category_guid) VALUES (?, ?, ?, 0, 0, ?, 1, 0, ?)",
        {generateGUID(), from, to, log->guid, log->categoryGuid()}));
    ASSERT_TRUE(db->executeUpdate("UPDATE logs SET state = ?, start_date = NULL WHERE guid = ?",
                                  {state, log->guid}));
    ASSERT_TRUE(db->commit());
  }
};

// The application's copy shows the activity running; another process closes the stretch. Each
// of the application's own changes then writes nothing twice and drops nothing it did not read.
TEST_F(StoredStateTest, ChangesOfAStaleCopyDecideFromWhatIsStored) {
  auto work = newType("Work");
  struct Case {
    const char* name;
    int storedState;  // what the other process left
    std::function<bool(const Ref<TimeLog>&)> change;
    bool succeeds;
    int stateAfter;
  };
  const std::vector<Case> cases = {
      {"stop after a stop", ActivityState::kStopped,
       [](const Ref<TimeLog>& l) { return logs().stop(l, 0); }, true, ActivityState::kStopped},
      {"stop after a pause", ActivityState::kPaused,
       [](const Ref<TimeLog>& l) { return logs().stop(l, 0); }, true, ActivityState::kStopped},
      {"pause after a pause", ActivityState::kPaused,
       [](const Ref<TimeLog>& l) { return logs().pause(l, 0); }, true, ActivityState::kPaused},
      {"pause after a stop", ActivityState::kStopped,
       [](const Ref<TimeLog>& l) { return logs().pause(l, 0); }, false, ActivityState::kStopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::advance(-120);
    auto copy = logs().startForCategory(work, std::nullopt);
    Clock::advance(60);
    ASSERT_TRUE(copy);
    storeElsewhere(copy, *copy->startDate, Clock::now(), c.storedState);
    Clock::advance(60);
    EXPECT_EQ(c.change(copy), c.succeeds);
    EXPECT_EQ(liveIntervals(copy), 1) << "the other process's interval stays, alone";
    EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 1"), 0);
    EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {copy->guid}), c.stateAfter);
    if (c.succeeds) {
      // The copy now holds what is stored.
      EXPECT_EQ(copy->state, c.stateAfter);
      EXPECT_EQ(copy->timeIntervals.size(), 1u);
    }
  }
}

// An edit saved from a copy read before another process added an interval keeps that interval;
// one the copy read and then dropped goes.
TEST_F(StoredStateTest, SavingACopyRemovesOnlyWhatItReadAndDropped) {
  auto work = newType("Work");
  auto log = storedLog(work, {{at(9, 0), at(10, 0)}, {at(11, 0), at(12, 0)}});
  auto copy = logs().logByGUID(*log->guid)->clone();
  storeElsewhere(log, at(13, 0), at(14, 0), ActivityState::kStopped);
  // The user removes 9:00-10:00 in the editor and saves.
  std::erase_if(copy->timeIntervals, [&](const Ref<TimeInterval>& i) {
    return i->range->fromDate() == at(9, 0);
  });
  Error error;
  ASSERT_TRUE(logs().saveOrUpdate(copy, &error)) << error.failureReason;
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0 AND log_guid = ? "
                   "AND start IN (?, ?)",
                   {log->guid, at(11, 0), at(13, 0)}),
            2);
  EXPECT_EQ(liveIntervals(log), 2);
}

// An editor's save is decided against the version it loaded: a stop made elsewhere since then
// refuses it, and so does a save of the stale running copy without that version, whose running
// part would overlap the stop's interval. Sync bookkeeping and the copy the application's own
// pause left (its times finer than storage keeps) are no change.
TEST_F(StoredStateTest, AnEditorsSaveOverAChangeMadeElsewhereWritesNothing) {
  auto work = newType("Work");
  struct Case {
    const char* name;
    std::function<void(const Ref<TimeLog>& log)> change;
    bool loadedAfterTheChange;  // else the editor loaded before it
    bool withLoaded;
    bool saved;
  };
  auto stop = [this](const Ref<TimeLog>& log) {
    storeElsewhere(log, *log->startDate, Clock::now(), ActivityState::kStopped);
  };
  const Case cases[] = {
      {"stopped elsewhere", stop, false, true, false},
      {"stopped elsewhere, saved without the loaded version", stop, false, false, false},
      {"synchronised meanwhile",
       [this](const Ref<TimeLog>& log) {
         ASSERT_TRUE(other()->executeUpdate(
             "UPDATE logs SET sync_status = 0, revision = 7, updated_on = updated_on + 5 "
             "WHERE guid = ?",
             {log->guid}));
       },
       false, true, true},
      {"paused here, stored to the minute",
       [this](const Ref<TimeLog>& log) {
         dao->setSecondsPrecision(false);
         ASSERT_TRUE(logs().pause(log, 0));
       },
       true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dao->setSecondsPrecision(true);
    Clock::advance(-90.5);
    auto log = logs().startForCategory(work, std::nullopt);
    ASSERT_TRUE(log);
    Clock::advance(60.25);
    Ref<TimeLog> loaded = log->clone();
    c.change(log);
    if (c.loadedAfterTheChange) loaded = log->clone();
    auto edited = loaded->clone();
    edited->comment = "edited";
    const int64_t stateBefore = number("SELECT state FROM logs WHERE guid = ?", {log->guid});
    Error error;
    const bool saved = c.withLoaded ? logs().saveOrUpdate(edited, *loaded, &error)
                                    : logs().saveOrUpdate(edited, &error);
    EXPECT_EQ(saved, c.saved) << error.failureReason;
    if (!c.saved) {
      EXPECT_EQ(error.code, LogService::kErrorChangedElsewhere);
      EXPECT_EQ(error.failureReason, "The activity was changed elsewhere; it now shows as stored");
    }
    EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {log->guid}), stateBefore);
    EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE guid = ? AND comment = 'edited'",
                     {log->guid}),
              c.saved ? 1 : 0);
    EXPECT_LE(liveIntervals(log), 1);
    ASSERT_TRUE(logs().stop(logs().logByGUID(*log->guid), 0));
    Clock::advance(60);
  }
}

// A record deleted after the screen read it stays deleted, whatever is saved from the copy.
TEST_F(StoredStateTest, CopiesOfDeletedRecordsAreNeverWrittenBack) {
  auto work = newType("Work");
  auto log = storedLog(work, {{at(9, 0), at(10, 0)}});
  auto copy = logs().logByGUID(*log->guid)->clone();
  auto interval = copy->timeIntervals.front()->clone();
  Error error;
  ASSERT_TRUE(logs().remove(logs().logByGUID(*log->guid), &error));

  copy->state = ActivityState::kRunning;
  copy->startDate = at(11, 0);
  EXPECT_FALSE(logs().saveOrUpdate(copy, &error));
  EXPECT_EQ(error.code, DAO::kErrorNotFound);
  interval->range = DateRange::dateRangeFrom(at(9, 0), at(9, 30));
  EXPECT_FALSE(logs().saveOrUpdateInterval(interval, &error));
  EXPECT_FALSE(logs().stop(copy, 0));
  EXPECT_FALSE(logs().resume(copy));
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE is_deleted = 0"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0"), 0);
  // A type edited in a stale editor does not come back either.
  auto read = newType("Read");
  auto typeCopy = read->clone();
  ASSERT_TRUE(types().remove(read, &error));
  typeCopy->name = "Reading";
  EXPECT_FALSE(types().saveOrUpdate(typeCopy, &error));
  EXPECT_EQ(number("SELECT is_deleted FROM categories WHERE guid = ?", {read->guid}), 1);
}

// An interval GUID that belongs to another activity is not taken away from it.
TEST_F(StoredStateTest, AnIntervalOfAnotherActivityIsNotMoved) {
  auto work = newType("Work");
  auto first = storedLog(work, {{at(9, 0), at(10, 0)}});
  auto second = storedLog(work, {{at(11, 0), at(12, 0)}});
  auto copy = logs().logByGUID(*second->guid);
  auto stolen = first->timeIntervals.front()->clone();
  stolen->range = DateRange::dateRangeFrom(at(13, 0), at(14, 0));
  copy->timeIntervals.push_back(stolen);
  Error error;
  EXPECT_FALSE(logs().saveOrUpdate(copy, &error));
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE guid = ? AND log_guid = ?",
                   {stolen->guid, first->guid}),
            1);
  EXPECT_EQ(liveIntervals(first), 1);
  EXPECT_EQ(liveIntervals(second), 1);
}

// While another process holds the file past the busy timeout, a read fails: it is reported, not
// cached as "nothing runs", and nothing is decided on it.
TEST_F(StoredStateTest, AFailedReadIsReportedAndNotCached) {
  auto work = newType("Work");
  auto read = newType("Read");
  const auto running = logs().startForCategory(work, std::nullopt);
  ASSERT_TRUE(running);
  logs().cleanCache();
  types().cleanCache();
  whileLocked([&] {
    // A look-up that failed is counted for its thread, so that no one takes it for "not stored".
    const uint64_t failedBefore = LogService::failedLookupsOnThisThread();
    EXPECT_FALSE(logs().logByGUID(*running->guid));
    Error lookup;
    EXPECT_EQ(LogService::failedLookupsOnThisThread(&lookup), failedBefore + 1);
    EXPECT_EQ(lookup.code, DAO::kErrorBusy);
    Error error;
    EXPECT_TRUE(logs().currentActivities(&error).empty());
    EXPECT_EQ(error.code, DAO::kErrorBusy);
    EXPECT_FALSE(logs().startForCategory(read, std::nullopt, LogService::OnStart::kPauseOthers, 0,
                                         std::nullopt, &error));
    EXPECT_EQ(error.code, DAO::kErrorBusy);
    // A new type is not saved with a made-up order, and the object stays new.
    auto fresh = std::make_shared<LogCategory>();
    fresh->name = "Kept input";
    fresh->imageGuid = "cat_1";
    fresh->order = 7;
    EXPECT_FALSE(types().saveOrUpdate(fresh, &error));
    EXPECT_FALSE(fresh->hasGuid());
    EXPECT_EQ(fresh->order, 7u);
    EXPECT_TRUE(types().categories().empty());
  });
  // After the lock: read again, the running activity is there, and the type list is whole.
  ASSERT_EQ(logs().currentActivities().size(), 1u);
  EXPECT_TRUE(logs().logByGUID(*running->guid));
  EXPECT_EQ(types().categories().size(), 2u);
  // The start that failed changed nothing; the next one pauses Work as the rule says.
  ASSERT_TRUE(logs().startForCategory(read, std::nullopt, LogService::OnStart::kPauseOthers, 0));
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 1 AND is_deleted = 0"), 1);
}

// A start with a comment, and the pausing of what ran, is one change: all of it or none.
TEST_F(StoredStateTest, AStartWithItsRuleAndCommentIsOneTransaction) {
  auto work = newType("Work");
  auto read = newType("Read");
  Clock::advance(-60);
  ASSERT_TRUE(logs().startForCategory(work, std::nullopt));
  Clock::advance(60);
  auto started = logs().startForCategory(read, std::nullopt, LogService::OnStart::kStopOthers, 0,
                                         std::string("chapter 3"));
  ASSERT_TRUE(started);
  EXPECT_EQ(started->comment, "chapter 3");
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE comment = 'chapter 3' AND state = 1"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 0 AND category_guid = ?",
                   {work->guid}),
            1);
  // When the new activity cannot be stored, the others are not stopped either.
  exec("CREATE TRIGGER refuse BEFORE INSERT ON logs BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(logs().startForCategory(work, std::nullopt, LogService::OnStart::kStopOthers, 0));
  EXPECT_EQ(number("SELECT state FROM logs WHERE guid = ?", {started->guid}),
            ActivityState::kRunning);
}

}  // namespace
