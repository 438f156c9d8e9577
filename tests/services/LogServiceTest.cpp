/*
 * Drives the activity service through starting, pausing, stopping, editing, removing and batch
 * saving, and checks both the stored rows and the events posted. Time comes from a pinned clock
 * that tests move by hand, so durations are exact. State is read in three places that must agree:
 * the object passed in, the service's cached copies, and the rows read directly through the DAO or
 * SQL. Tests that change rows with SQL call cleanCache when the service may already hold them, and
 * empty logEvents before the step they measure.
 */
#include <atomic>
#include <functional>
#include <thread>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/ModelLookup.h"
#include "platform/foundation/Clock.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

// Adds two stored activity types and helpers that look past the service's cache, so a test can
// tell what was written from what is merely remembered.
class LogServiceTest : public ServiceTest {
 protected:
  // The base setup must run first, since newType already needs the service and database it
  // prepares.
  void SetUp() override {
    ServiceTest::SetUp();
    type = newType("Reading");
    other = newType("Work");
  }
  // The activity as stored, deleted or not.
  Ref<TimeLog> stored(const Ref<TimeLog>& log) {
    return dao->timeLogByGUIDIncludingDeleted(*log->guid);
  }
  int64_t deletedFlag(const Ref<TimeLog>& log) {
    return number("SELECT is_deleted FROM logs WHERE guid = ?", {*log->guid});
  }
  Ref<LogCategory> type;
  Ref<LogCategory> other;
};

// The interval of the list that starts at `from` (stored lists come newest first).
Ref<TimeInterval> startingAt(const TimeLog& log, Date from) {
  // Returns the interval held by the log itself, not a copy, so tests edit an activity by changing
  // the range they get back.
  for (const auto& i : log.timeIntervals)
    if (i->range->fromDate() == from) return i;
  // Marks the test as failed but lets it go on. The caller uses the result at once, so a
  // zero-length stand-alone interval is returned in place of null; changing it does not affect the
  // log.
  ADD_FAILURE() << "no interval starts there";
  auto none = std::make_shared<TimeInterval>();
  none->range = DateRange::dateRangeFrom(from, from);
  return none;
}

// Runs 1800 s, pauses 600 s, then runs 900 s. The stored duration must be 1800 + 900 = 2700 s,
// with the pause left out.
TEST_F(LogServiceTest, StartPauseResumeStopEachStoredAndAnnouncedOnce) {
  Ref<TimeLog> log = logs().startForCategory(type, std::string("device-1"));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->state, ActivityState::kRunning);
  EXPECT_EQ(log->startDate, Clock::now());
  EXPECT_EQ(log->modifiedBy, "device-1");
  EXPECT_EQ(logEvents, (std::vector<Value>{eventInfo("start")}));
  ASSERT_EQ(logs().currentActivities().size(), 1u);
  EXPECT_EQ(logs().numberOfRunningActivities(), 1);

  Clock::advance(1800);
  ASSERT_TRUE(logs().pause(log, 10));
  EXPECT_EQ(log->state, ActivityState::kPaused);
  // Pausing turns the running time into an interval and clears the start date. If the start
  // remained, the same 1800 s could be counted twice.
  EXPECT_FALSE(log->startDate);
  ASSERT_EQ(stored(log)->timeIntervals.size(), 1u);
  EXPECT_EQ(stored(log)->timeIntervals[0]->range->duration(), 1800);
  EXPECT_EQ(logs().numberOfRunningActivities(), 0);

  Clock::advance(600);
  // Resuming is announced with the same "start" event as a first start, which is why the final
  // list holds "start" twice.
  ASSERT_TRUE(logs().resume(log));
  EXPECT_EQ(logs().currentActivities()[0]->state, ActivityState::kRunning);
  Clock::advance(900);
  ASSERT_TRUE(logs().stop(log, 10));
  EXPECT_EQ(log->state, ActivityState::kStopped);

  Ref<TimeLog> s = stored(log);
  EXPECT_EQ(s->state, ActivityState::kStopped);
  EXPECT_FALSE(s->deleted);
  ASSERT_EQ(s->timeIntervals.size(), 2u);
  EXPECT_EQ(s->duration(), 2700);
  EXPECT_TRUE(logs().currentActivities().empty());
  EXPECT_EQ(logEvents, (std::vector<Value>{eventInfo("start"), eventInfo("pause"),
                                           eventInfo("start"), eventInfo("stop")}));
}

TEST_F(LogServiceTest, SeveralActivitiesRunTogetherInDisplayOrder) {
  auto first = logs().startForCategory(type, std::nullopt);
  // Separates the two start dates, as the display order depends on which activity started later.
  Clock::advance(60);
  auto second = logs().startForCategory(other, std::nullopt);
  auto current = logs().currentActivities();
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[0]->guid, second->guid);  // the later start first
  EXPECT_EQ(logs().numberOfRunningActivities(), 2);

  Clock::advance(60);
  ASSERT_TRUE(logs().pause(second, 0));
  current = logs().currentActivities();
  EXPECT_EQ(current[0]->guid, first->guid);  // running before paused
  EXPECT_EQ(current[1]->state, ActivityState::kPaused);

  // Switching pauses off stops the paused one silently.
  logEvents.clear();
  ASSERT_TRUE(logs().disablePauses());
  EXPECT_TRUE(logEvents.empty());
  current = logs().currentActivities();
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0]->guid, first->guid);
  // The paused activity is kept as stopped, not deleted, because its 60 s stretch was already
  // stored when it was paused.
  EXPECT_EQ(stored(second)->state, ActivityState::kStopped);
}

TEST_F(LogServiceTest, MinimumDurationDropsShortParts) {
  // Here "ran" is in seconds and may be negative. A part is dropped when shorter than the minimum:
  // 9 of 10 goes, exactly 10 stays, and 0 with no minimum stays. If no other interval is left, the
  // whole activity is deleted and the event is "pause", even when the call was a stop.
  struct Case {
    const char* what;
    bool pause;
    int ran;
    int minimum;
    bool earlierInterval;
    bool removed;
    size_t intervals;  // stored afterwards
    const char* event;
  } cases[] = {
      {"stop 9 s of 10, nothing else", false, 9, 10, false, true, 0, "pause"},
      {"stop 9 s of 10, an earlier part", false, 9, 10, true, false, 1, "stop"},
      {"stop exactly 10 s of 10", false, 10, 10, false, false, 1, "stop"},
      // Closed before its start (a clock that went back, or a start moved ahead): nothing of it
      // ran, so the part is dropped whatever the minimum.
      {"stop with the clock gone back, no minimum", false, -5, 0, false, true, 0, "pause"},
      {"stop with the clock gone back, 10 s minimum", false, -5, 10, false, true, 0, "pause"},
      {"pause with the clock gone back, an earlier part", true, -5, 0, true, false, 1, "pause"},
      {"pause 9 s of 10, nothing else", true, 9, 10, false, true, 0, "pause"},
      {"pause 0 s without minimum", true, 0, 0, false, false, 1, "pause"},
      {"pause 9 s of 10, an earlier part", true, 9, 10, true, false, 1, "pause"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<TimeLog> log = logs().startForCategory(type, std::nullopt);
    if (c.earlierInterval) {
      // The earlier part is written through the DAO, so it adds no event and gives the activity
      // something to keep when the current part is dropped.
      log->timeIntervals.push_back(iv(at(6, 0), at(7, 0)));
      ASSERT_TRUE(dao->updateLog(log));
    }
    Clock::advance(c.ran);
    // Drops the "start" event, leaving only what the pause or stop itself announces.
    logEvents.clear();
    ASSERT_TRUE(c.pause ? logs().pause(log, c.minimum) : logs().stop(log, c.minimum));
    EXPECT_EQ(logEvents, (std::vector<Value>{eventInfo(c.event)}));
    EXPECT_EQ(deletedFlag(log), c.removed ? 1 : 0);
    EXPECT_EQ(stored(log)->timeIntervals.size(), c.intervals);
    if (c.removed && !c.pause) {
      EXPECT_EQ(log->state, ActivityState::kRunning);  // left as it was in memory
    }
    // After a pause the activity may rightly still be listed as paused, so an empty list is
    // demanded only for stops.
    EXPECT_TRUE(logs().currentActivities().empty() || c.pause);
    // Puts the clock back and hides this case's rows before the next one. The SQL bypasses the
    // service, so its cache must be dropped too, or the old activity would still count as current.
    Clock::pin(Date(kPinnedNow));
    exec("UPDATE logs SET is_deleted = 1");
    logs().cleanCache();
  }
}

TEST_F(LogServiceTest, InvalidEditsAreRefusedAndStoreNothing) {
  Ref<TimeLog> log = storedLog(type, {{at(10, 0), at(11, 0)}, {at(12, 0), at(13, 0)}});
  const int64_t updated = dao->maxUpdated();
  // Moves time on so that a write made by a refused edit would carry a later update time than the
  // value just noted.
  Clock::advance(60);

  // Each edit is applied to a fresh copy. Overlaps give code 12, missing intervals or an unknown
  // type code 10, and a backwards interval 201 in its own error domain.
  struct Case {
    const char* what;
    std::function<void(TimeLog&)> edit;
    std::string domain;
    long code;
    const char* reason;
  } cases[] = {
      {"overlap with a stored interval",
       [](TimeLog& l) { startingAt(l, at(12, 0))->range->setFromDate(at(10, 59)); }, "", 12,
       "You have intersecting intervals in current time log"},
      {"two new intervals overlapping",
       [](TimeLog& l) {
         // The two intervals overlap from 14:30 to 15:00 and neither has been stored, so new
         // intervals must be compared with each other as well as with stored ones.
         l.timeIntervals.push_back(iv(at(14, 0), at(15, 0)));
         l.timeIntervals.push_back(iv(at(14, 30), at(16, 0)));
       },
       "", 12, "You have intersecting intervals in current time log"},
      {"an interval running backwards",
       [](TimeLog& l) { startingAt(l, at(10, 0))->range->setToDate(at(9, 0)); }, "IntervalError",
       201, "Negative duration"},
      {"stopped without intervals", [](TimeLog& l) { l.timeIntervals.clear(); }, "", 10,
       "At least one time interval should be set"},
      {"paused without intervals",
       [](TimeLog& l) {
         // A paused activity has no running part to fall back on, so it needs an interval just as
         // a stopped one does.
         l.timeIntervals.clear();
         l.state = ActivityState::kPaused;
       },
       "", 10, "At least one time interval should be set"},
      {"unknown type", [](TimeLog& l) { l.setCategoryGuid(std::string("NO-SUCH-TYPE")); }, "", 10,
       "Activity type should be selected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Looked up again for each case, because lookups hand out copies: the damage done by one edit
    // must not reach the next.
    Ref<TimeLog> copy = logs().logByGUID(*log->guid);
    ASSERT_NE(copy, nullptr);
    c.edit(*copy);
    Error error;
    EXPECT_FALSE(logs().saveOrUpdate(copy, &error));
    EXPECT_EQ(error.domain, c.domain);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.description, "Save error");
    EXPECT_EQ(error.failureReason, c.reason);
  }
  EXPECT_EQ(dao->maxUpdated(), updated);
  // Checks the rows as well as the update time: both intervals are still there and the second
  // still runs from 12:00 to 13:00.
  EXPECT_EQ(stored(log)->timeIntervals.size(), 2u);
  EXPECT_EQ(startingAt(*stored(log), at(12, 0))->range->toDate(), at(13, 0));
  EXPECT_TRUE(logEvents.empty());

  // Touching intervals do not overlap; a valid edit is stored and announced without userInfo.
  Ref<TimeLog> copy = logs().logByGUID(*log->guid);
  // The second interval becomes 11:00 to 13:00 and touches the first at 11:00. Together they make
  // 1 + 2 = 3 hours.
  startingAt(*copy, at(12, 0))->range->setFromDate(at(11, 0));
  Error error;
  ASSERT_TRUE(logs().saveOrUpdate(copy, &error));
  ASSERT_EQ(logEvents.size(), 1u);
  EXPECT_TRUE(logEvents[0].isNull());
  EXPECT_EQ(logs().logByGUID(*log->guid)->duration(), 3 * 3600);
}

TEST_F(LogServiceTest, OneIntervalEditTrimsNeighboursThatOverlapByLessThanAMinute) {
  // The saved activity covers 10:00 to 11:00. A neighbour ending at 10:00:30 overlaps by 30 s and
  // is cut back to 10:00; one ending at 10:01 overlaps by a full 60 s and stays. The one inside is
  // left alone, since cutting its end to 10:00 would put it before its start at 10:00:10.
  struct Case {
    const char* what;
    Date from, to;
    Date expectedFrom, expectedTo;
  } cases[] = {
      {"ends 30 s after the start", at(9, 0), at(10, 0, 30), at(9, 0), at(10, 0)},
      {"starts 30 s before the end", at(10, 59, 30), at(12, 0), at(11, 0), at(12, 0)},
      {"a minute of overlap stays", at(9, 0), at(10, 1), at(9, 0), at(10, 1)},
      {"inside, would run backwards", at(10, 0, 10), at(10, 0, 40), at(10, 0, 10), at(10, 0, 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The neighbour belongs to another activity. Overlap between activities is allowed, so the
    // save succeeds either way and only the neighbour's edges may move.
    Ref<TimeLog> neighbour = storedLog(other, {{c.from, c.to}});
    auto log = std::make_shared<TimeLog>();
    log->setCategoryGuid(type->guid);
    log->timeIntervals.push_back(iv(at(10, 0), at(11, 0)));
    Error error;
    ASSERT_TRUE(logs().saveOrUpdate(log, &error)) << error.failureReason;
    Ref<TimeLog> after = stored(neighbour);
    ASSERT_EQ(after->timeIntervals.size(), 1u);
    EXPECT_EQ(after->timeIntervals[0]->range->fromDate(), c.expectedFrom);
    EXPECT_EQ(after->timeIntervals[0]->range->toDate(), c.expectedTo);
    // Hides both the neighbour and the activity just saved, so they cannot overlap with the
    // intervals of the next case.
    exec("UPDATE logs SET is_deleted = 1");
    exec("UPDATE time_intervals SET is_deleted = 1");
    logs().cleanCache();
  }
}

TEST_F(LogServiceTest, SingleIntervalSavesCheckTheirActivity) {
  Ref<TimeLog> log = storedLog(type, {{at(10, 0), at(11, 0)}, {at(12, 0), at(13, 0)}});
  Ref<TimeLog> copy = logs().logByGUID(*log->guid);

  Error error;
  // The clone stands for an edited stored interval. Stretched to 12:30, it runs into its sibling
  // that starts at 12:00.
  auto moved = startingAt(*copy, at(10, 0))->clone();
  moved->range->setToDate(at(12, 30));
  EXPECT_FALSE(logs().saveOrUpdateInterval(moved, &error));
  EXPECT_EQ(error.code, 12);
  EXPECT_EQ(error.failureReason, "You have intersecting intervals in current time log");

  auto added = iv(at(12, 30), at(14, 0));  // new: no GUID yet, still checked
  // The activity's GUID is what ties a single interval to the siblings it must be checked against.
  added->logGuid = log->guid;
  EXPECT_FALSE(logs().saveOrUpdateInterval(added, &error));
  EXPECT_EQ(error.code, 12);
  EXPECT_TRUE(logEvents.empty());

  // Starting at 13:00 it only touches the interval that ends there, so the save is accepted. The
  // single event also shows that the two refusals announced nothing.
  added->range->setFromDate(at(13, 0));
  ASSERT_TRUE(logs().saveOrUpdateInterval(added, &error));
  EXPECT_EQ(logEvents.size(), 1u);
  EXPECT_EQ(logs().logByGUID(*log->guid)->timeIntervals.size(), 3u);
}

TEST_F(LogServiceTest, RemovingIntervalsRemovesActivitiesLeftEmpty) {
  // The only interval of a paused activity takes the activity with it; a running one stays.
  auto paused = storedLog(type, {{at(6, 0), at(7, 0)}});
  // The state is set with SQL to get a paused activity with exactly one interval, without running
  // the clock through a start and a pause.
  exec("UPDATE logs SET state = 2 WHERE guid = ?", {*paused->guid});
  auto running = storedLog(type, {{at(7, 0), at(8, 0)}});
  // A running activity also needs a start date. Its current part is still open, so losing its only
  // closed interval does not leave it empty.
  exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = ?",
       {static_cast<int64_t>(kPinnedNow), *running->guid});
  Error error;
  ASSERT_TRUE(logs().removeInterval(paused->timeIntervals[0], &error));
  ASSERT_TRUE(logs().removeInterval(running->timeIntervals[0], &error));
  EXPECT_EQ(deletedFlag(paused), 1);
  EXPECT_EQ(deletedFlag(running), 0);
  EXPECT_EQ(logEvents.size(), 2u);

  // Both intervals of one activity in one call: the activity goes too, and nothing is posted.
  auto both = storedLog(type, {{at(1, 0), at(2, 0)}, {at(3, 0), at(4, 0)}});
  // Loses one of its two intervals in the same call that empties the other activity, which shows
  // that the decision to delete is made for each activity separately.
  auto kept = storedLog(type, {{at(4, 0), at(5, 0)}, {at(5, 0), at(6, 0)}});
  logEvents.clear();
  ASSERT_TRUE(logs().removeIntervals(
      {both->timeIntervals[0], both->timeIntervals[1], kept->timeIntervals[0]}, &error));
  EXPECT_TRUE(logEvents.empty());
  EXPECT_EQ(deletedFlag(both), 1);
  EXPECT_EQ(deletedFlag(kept), 0);
  EXPECT_EQ(stored(kept)->timeIntervals.size(), 1u);

  // An interval whose activity is gone is removed on its own.
  exec("UPDATE logs SET is_deleted = 1 WHERE guid = ?", {*kept->guid});
  logs().cleanCache();
  // The object in hand still lists both intervals although the first is already removed, so index
  // 1 is the one whose row remains.
  ASSERT_TRUE(logs().removeInterval(kept->timeIntervals[1], &error));
  EXPECT_EQ(number("SELECT is_deleted FROM time_intervals WHERE guid = ?",
                   {*kept->timeIntervals[1]->guid}),
            1);
  auto unsaved = iv(at(1, 0), at(2, 0));
  // An interval without a GUID was never stored, so there is nothing to remove and the answer is
  // no.
  EXPECT_FALSE(logs().removeInterval(unsaved, &error));
  // A GUID that names nothing stored removes nothing and is not reported as removed.
  unsaved->guid = generateGUID();
  EXPECT_FALSE(logs().removeInterval(unsaved, &error));
}

TEST_F(LogServiceTest, LookupsNeverWriteAndHandOutCopies) {
  auto log = storedLog(type, {{at(1, 0), at(2, 0)}});
  // Gives the row a deleted flag and a sync status that are compared again after the lookup.
  // Reading a deleted activity must neither bring it back nor mark it as changed.
  exec("UPDATE logs SET is_deleted = 1, sync_status = 0 WHERE guid = ?", {*log->guid});
  const int64_t updated = dao->maxUpdated();

  Ref<TimeLog> found = logs().logByGUID(*log->guid);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->deleted);
  EXPECT_EQ(deletedFlag(log), 1);
  EXPECT_EQ(number("SELECT sync_status FROM logs WHERE guid = ?", {*log->guid}), 0);
  EXPECT_EQ(dao->maxUpdated(), updated);
  // The merge's look-up goes through the same side-effect-free path.
  EXPECT_TRUE(ModelLookup::storedLogByGUID(*log->guid)->deleted);

  // Damages the returned copy on purpose and then looks the activity up again: the service's own
  // version must still have its interval and its deleted flag.
  found->timeIntervals.clear();
  found->deleted = false;
  EXPECT_EQ(logs().logByGUID(*log->guid)->timeIntervals.size(), 1u);
  EXPECT_TRUE(logs().logByGUID(*log->guid)->deleted);
  // Records find their type through the activity-type service.
  EXPECT_EQ(found->category(), types().categoryByGUID(*type->guid));
}

TEST_F(LogServiceTest, RemovingAStoppedActivityDropsItsCachedCopy) {
  auto log = storedLog(type, {{at(1, 0), at(2, 0)}});
  // This lookup also brings the activity into the cache while it is not deleted, so the check
  // after the removal would fail if that copy were kept.
  ASSERT_FALSE(logs().logByGUID(*log->guid)->deleted);
  Error error;
  ASSERT_TRUE(logs().remove(log, &error));
  EXPECT_TRUE(logs().logByGUID(*log->guid)->deleted);
  ASSERT_EQ(logEvents.size(), 1u);
  EXPECT_TRUE(logEvents[0].isNull());
}

TEST_F(LogServiceTest, WatchBatchIsCheckedBeforeItIsStored) {
  // Builds an activity as it would arrive from outside, with its GUID already set. A null type
  // becomes a GUID that matches no stored type.
  auto make = [&](const std::string& guid, const Ref<LogCategory>& t,
                  std::vector<std::pair<Date, Date>> ranges) {
    auto l = std::make_shared<TimeLog>();
    l->guid = guid;
    l->setCategoryGuid(t ? t->guid : std::optional<std::string>("UNKNOWN"));
    for (auto [from, to] : ranges) l->timeIntervals.push_back(iv(from, to));
    return l;
  };
  // The GUID is given in small letters and looked up below in capitals, so it must be brought to
  // one form on saving.
  auto good = make("aaaaaaaa-0000-0000-0000-000000000001", type, {{at(1, 0), at(2, 0)}});
  auto unknownType = make("B1", nullptr, {{at(1, 0), at(2, 0)}});
  auto backwards = make("B2", type, {{at(2, 0), at(1, 0)}});
  auto overlapping = make("B3", type, {{at(1, 0), at(2, 0)}, {at(1, 30), at(3, 0)}});
  auto existing = storedLog(type, {{at(4, 0), at(5, 0)}});
  // Carries no intervals. That would be refused for an ordinary stopped activity, but a deletion
  // has to pass.
  auto deletion = make(*existing->guid, type, {});
  deletion->deleted = true;
  auto running = storedLog(type, {{at(6, 0), at(7, 0)}});
  auto runningUpdate = make(*running->guid, type, {{at(8, 0, 0.5), at(8, 30)}});
  runningUpdate->startDate = at(8, 0);

  // Entries are judged one by one: the deletion comes after three refused entries and must still
  // be carried out.
  logs().saveBatch({good, unknownType, backwards, overlapping, deletion, runningUpdate});
  EXPECT_TRUE(logEvents.empty());
  Ref<TimeLog> stored = dao->timeLogByGUID("AAAAAAAA-0000-0000-0000-000000000001");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->timeIntervals.size(), 1u);
  for (const char* guid : {"B1", "B2", "B3"}) EXPECT_EQ(dao->timeLogByGUID(guid), nullptr) << guid;
  EXPECT_EQ(deletedFlag(existing), 1);
  // Stored intervals come newest first, so 6:00 in front shows that the 8:00 interval from the
  // update was not stored.
  EXPECT_EQ(dao->timeLogByGUID(*running->guid)->timeIntervals[0]->range->fromDate(), at(6, 0));
}

TEST_F(LogServiceTest, FailedWritesAnswerNoAndPostNothing) {
  TempDir dir;
  auto broken = std::make_shared<DAO>(dir.path());
  ASSERT_FALSE(broken->isReady());
  // Only the activity service gets the DAO that cannot open its file. The types were already
  // stored through the working one during setup.
  logs().setDAO(broken);
  EXPECT_EQ(logs().startForCategory(type, std::nullopt), nullptr);
  // Built by hand, because with this storage no activity can be started to obtain one.
  auto log = std::make_shared<TimeLog>();
  log->guid = "X";
  log->state = ActivityState::kRunning;
  log->startDate = Clock::now();
  // Gives the stop 60 s to turn into an interval. When the write fails, the new state, the cleared
  // start date and the added interval must all be undone on the caller's object.
  Clock::advance(60);
  EXPECT_FALSE(logs().stop(log, 0));
  EXPECT_EQ(log->state, ActivityState::kRunning);  // put back as it was
  EXPECT_EQ(log->startDate, Date(kPinnedNow));
  EXPECT_TRUE(log->timeIntervals.empty());
  EXPECT_TRUE(logEvents.empty());
}

// The watch and bulk-delete queues use the service while the main thread changes activities.
TEST_F(LogServiceTest, CachesCanBeReadFromOtherThreadsDuringChanges) {
  auto log = storedLog(type, {{at(1, 0), at(2, 0)}});
  // Atomic because the main thread sets it while the readers poll it; a plain bool would be a data
  // race.
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!done) {
        // Reads intervals of the handed-out activities while the main thread starts and stops
        // others, so the service must not change an object it has already given out.
        for (const auto& current : logs().currentActivities()) (void)current->duration();
        auto found = logs().logByGUID(*log->guid);
        if (found) found->timeIntervals.clear();  // a copy: never seen by others
      }
    });
  // No fatal assertion belongs between here and the joins: returning early would destroy threads
  // that are still joinable, which ends the whole process.
  for (int i = 0; i < 20; ++i) {
    auto running = logs().startForCategory(type, std::nullopt);
    Clock::advance(30);
    logs().stop(running, 0);
  }
  // Readers loop until this is set, so it must come before the joins. The joins in turn must
  // finish before the locals the threads refer to are gone.
  done = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(logs().logByGUID(*log->guid)->timeIntervals.size(), 1u);
  EXPECT_TRUE(logs().currentActivities().empty());
  // Twenty rounds with one start and one stop each give 40 events. The reading threads add none.
  EXPECT_EQ(logEvents.size(), 40u);
}

}  // namespace
