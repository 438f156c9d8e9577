/*
 * Plays the watch's side of the bridge against the phone: dictionaries go in through the session's
 * counterpart call, the manager acting as its delegate answers them, and the tests check the reply
 * and the stored rows. The session, the manager and the user settings are shared objects, so the
 * fixture sets the manager up before a message is sent. Changes are compared by their update times
 * and the clock is pinned, so the tests advance it wherever one change has to be newer than
 * another.
 */
#include "Classes/Model/User.h"
#include "bridge/WatchManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/Application.h"
#include "platform/watch/PairedWatchApp.h"
#include "platform/watch/WatchSession.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

class WatchManagerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    type = newType("Read");
    session = WatchSession::defaultSession();
    watch();  // the session's delegate from here on
  }
  WatchManager& watch() { return WatchManager::sharedInstance(); }
  // Goes through the session instead of calling the manager, so the choice by "action" and the
  // rejection of malformed messages are tested too.
  Value ask(Value::Dictionary message) {
    return session->counterpartSendMessage(Value(std::move(message)));
  }
  // The states are 0 for stopped, 1 for running and 2 for paused. The start is in seconds since
  // 1970 and matters for a running activity; the tests pass 0 for the others. With lastUpdated
  // left at 0 the watch's copy counts as older than the phone's.
  static Value entry(const std::string& guid, const std::string& typeId, int state, double start,
                     Value::Array intervals, int64_t lastUpdated = 0) {
    return Value(Value::Dictionary{{"guid", guid},
                                   {"typeId", typeId},
                                   {"state", state},
                                   {"start", start},
                                   {"lastUpdated", lastUpdated},
                                   {"intervals", Value(std::move(intervals))}});
  }
  // The order of the two dates is not checked, so a test can build a backwards interval. A deleted
  // one is made by changing the flag in a copy.
  static Value iv(const std::string& guid, Date from, Date to) {
    return Value(Value::Dictionary{
        {"guid", guid}, {"start", from.seconds()}, {"finish", to.seconds()}, {"deleted", false}});
  }
  // Each new batch needs its own message id, because the phone answers a known id with
  // "processedBefore" and does not merge it again.
  Value sync(const std::string& messageId, Value::Array activities, int64_t version = 0) {
    return ask({{"action", "syncData"},
                {"messageId", messageId},
                {"maxUpdated", version},
                {"data", Value(Value::Dictionary{{"activities", Value(std::move(activities))}})}});
  }
  static void setAction(int action) {
    auto user = UserService::sharedInstance().user();
    user->actionOnStartNewActivity = action;
    UserService::sharedInstance().updateUser(user);
  }
  Ref<TimeLog> stored(const std::string& guid) { return logs().logByGUID(guid); }

  Ref<LogCategory> type;
  Ref<WatchSession> session;
};

// Empty is a group without types and Old is archived, so both must be missing from the list, while
// Mail shows that a type inside a group is still sent.
TEST_F(WatchManagerTest, GetDataAnswersNoChangesOnlyForTheCurrentVersion) {
  auto group = newGroup("Work");
  newType("Mail", group->guid);
  newGroup("Empty");
  auto old = newType("Old");
  old->archived = true;
  ASSERT_TRUE(types().saveOrUpdate(old, nullptr));
  logs().startForCategory(type, std::nullopt);

  const Value full = ask({{"action", "getData"}, {"maxUpdated", 0}});
  ASSERT_EQ(full["status"], Value("success"));
  EXPECT_EQ(full["data"].size(), 10u);
  std::vector<std::string> names;
  for (const auto& t : full["data"]["types"].asArray()) names.push_back(t["name"].asString());
  EXPECT_EQ(std::count(names.begin(), names.end(), "Empty"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Old"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Mail"), 1);
  for (const auto& t : full["data"]["types"].asArray()) {
    // A type outside any group carries an empty parent_id; the key is not left out.
    if (t["name"] == Value("Read")) {
      EXPECT_EQ(t["parent_id"], Value(""));
    }
  }
  ASSERT_EQ(full["data"]["activities"].size(), 1u);
  EXPECT_EQ(full["data"]["activities"][0]["start"], Value(kPinnedNow));
  EXPECT_EQ(full["data"]["minDuration"], Value(10));

  // The whole reply is compared, so "noChanges" must come without a data key.
  const int64_t version = full["data"]["maxUpdated"].asInteger();
  EXPECT_EQ(ask({{"action", "getData"}, {"maxUpdated", version}}),
            Value(Value::Dictionary{{"status", "noChanges"}}));
  // An unknown action, a message that is no dictionary and a version that is no number all get the
  // same answer. A bad version is thus not taken as 0, which would return the full data.
  for (const Value& bad : {Value(Value::Dictionary{{"action", "fly"}}), Value("getData"),
                           Value(Value::Dictionary{{"action", "getData"}, {"maxUpdated", "x"}})})
    EXPECT_EQ(session->counterpartSendMessage(bad)["status"], Value("action not found"));
}

TEST_F(WatchManagerTest, StoppedListHoldsActivitiesStoppedAfterTheWatchVersion) {
  auto before = logs().startForCategory(type, std::nullopt);
  Clock::advance(100);
  ASSERT_TRUE(logs().stop(before, 0));
  // The version is read at second 100, right after the first stop. The second stop falls at second
  // 300, so only that GUID is newer than what the watch knows.
  const int64_t version = logs().maxUpdated();
  Clock::advance(100);
  auto after = logs().startForCategory(type, std::nullopt);
  Clock::advance(100);
  ASSERT_TRUE(logs().stop(after, 0));
  const Value reply = watch().getDataDictionary(version);
  EXPECT_EQ(reply["data"]["stopped"], Value(Value::Array{Value(*after->guid)}));
}

TEST_F(WatchManagerTest, ABatchIsMergedOnceAndTheIdListStaysShort) {
  const std::string guid = "a1b2c3d4-0000-4000-8000-000000000001";
  const Value batch =
      Value(Value::Array{entry(guid, *type->guid, 2, 0, {iv("i-1", at(8, 0), at(8, 30))})});
  const Value reply = sync("m-1", batch.asArray());
  EXPECT_EQ(reply["status"], Value("success"));
  auto log = stored(upperCasedGUID(guid));  // watch GUIDs are upper-cased on entry
  ASSERT_TRUE(log);
  EXPECT_EQ(log->state, 2);
  EXPECT_EQ(sync("m-1", batch.asArray())["status"], Value("processedBefore"));
  // The merge leaves the watch level with the phone, so the version last sent must equal the
  // newest one stored.
  EXPECT_EQ(watch().lastSentToWatch(), logs().maxUpdated());
  // Together with m-1 this makes 16 ids, of which 11 stay, newest first: x-14 down to x-4. The
  // oldest five, m-1 and x-0 to x-3, drop out.
  for (int n = 0; n < 15; ++n) watch().saveMessageId("x-" + std::to_string(n));
  EXPECT_EQ(watch().lastMessageIds().size(), 11u);
  EXPECT_EQ(watch().lastMessageIds()[0], "x-14");
}

TEST_F(WatchManagerTest, IntervalsMergeByGuidThenByStart) {
  auto phone = storedLog(type, {{at(8, 0), at(9, 0)}, {at(10, 0), at(11, 0)}});
  // Both sides are paused, so the batch brings no change of state and the test is about the
  // intervals alone.
  exec("UPDATE logs SET state = 2 WHERE guid = ?", {phone->guid});
  const auto phoneIntervals = stored(*phone->guid)->timeIntervals;
  std::string first, second;
  // The GUIDs are picked by start time, so the test does not depend on the order in which the
  // intervals are loaded.
  for (const auto& i : phoneIntervals)
    (i->range->fromDate() == at(8, 0) ? first : second) = *i->guid;

  // Starts that differ by a fraction of a second count as the same stretch, and the earlier end
  // wins. 10:00:00.5 matches 10:00, and 10:30 comes before 11:00, so the watch's interval is
  // taken; 8:00:00.4 matches 8:00, but 9:30 comes after 9:00, so the phone's is kept.
  sync("m-2", {entry(*phone->guid, *type->guid, 2, 0,
                     {iv(first, at(8, 5), at(8, 6)),               // same GUID: phone's stays
                      iv("W-EARLY", at(10, 0, 0.5), at(10, 30)),   // ends earlier: replaces
                      iv("W-LATE", at(8, 0, 0.4), at(9, 30))})});  // ends later: dropped
  auto merged = stored(*phone->guid);
  std::vector<std::string> live;
  for (const auto& i : merged->timeIntervals) live.push_back(*i->guid);
  std::sort(live.begin(), live.end());
  EXPECT_EQ(live, (std::vector<std::string>{first, "W-EARLY"}));
  // The replaced interval stays in the table as a row marked deleted, and the one matched by GUID
  // keeps its start of 8:00, not the watch's 8:05.
  EXPECT_EQ(number("SELECT is_deleted FROM time_intervals WHERE guid = ?", {second}), 1);
  EXPECT_EQ(number("SELECT start FROM time_intervals WHERE guid = ?", {first}), at(8, 0).seconds());
}

TEST_F(WatchManagerTest, StateFollowsTheNewerSideAndClosedStretchesStayClosed) {
  auto phone = logs().startForCategory(type, std::nullopt);  // running since 09:00
  // Ten minutes pass so that the phone's last change lies well before the time the watch gives,
  // which is five seconds after now.
  Clock::advance(600);
  // Stopped on the watch later: the phone takes the watch's state.
  sync("m-3", {entry(*phone->guid, *type->guid, 0, 0, {iv("W-1", at(9, 0), at(9, 5))},
                     Clock::now().seconds() + 5)});
  // Taking over the stopped state must also clear the running start, or the activity would be
  // stopped and still carry an open stretch.
  auto merged = stored(*phone->guid);
  EXPECT_EQ(merged->state, 0);
  EXPECT_FALSE(merged->startDate);

  // A running watch activity whose start matches a closed interval does not run again.
  sync("m-4", {entry(*phone->guid, *type->guid, 1, at(9, 0, 0.3).timeIntervalSince1970(), {})});
  // The start of 9:00:00.3 matches W-1, which the batch before stored from 9:00 to 9:05, so the
  // two batches have to run in this order.
  EXPECT_EQ(stored(*phone->guid)->state, 0);

  // Stopped with only deleted intervals: saved as deleted.
  Value gone = entry("B0000000-0000-4000-8000-000000000002", *type->guid, 0, 0, {});
  sync("m-5", {gone});
  // Both outcomes pass: the activity is not found, or it is found marked deleted. What must not
  // appear is a live activity without any stretch.
  EXPECT_FALSE(stored("B0000000-0000-4000-8000-000000000002") &&
               !stored("B0000000-0000-4000-8000-000000000002")->deleted);
}

TEST_F(WatchManagerTest, TheWatchsDeletedFlagNeverDeletesThePhonesActivity) {
  // The phone's activity has a live interval; the watch's copy says "deleted". The phone keeps
  // its activity and its interval.
  auto phone = storedLog(type, {{at(8, 0), at(9, 0)}});
  Value::Dictionary w =
      entry(*phone->guid, *type->guid, 0, 0, {iv("W-1", at(10, 0), at(10, 30))}).asDictionary();
  w["deleted"] = true;
  sync("m-d", {Value(std::move(w))});
  auto merged = stored(*phone->guid);
  ASSERT_TRUE(merged);
  EXPECT_FALSE(merged->deleted);
  EXPECT_EQ(number("SELECT is_deleted FROM logs WHERE guid = ?", {phone->guid}), 0);
  // The phone's 8:00 to 9:00 and the watch's 10:00 to 10:30 do not overlap, so both stay. The rest
  // of the entry is merged although its deleted flag is ignored.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE log_guid = ? AND is_deleted = 0",
                   {phone->guid}),
            2);
}

TEST_F(WatchManagerTest, TwoRunningActivitiesFollowTheActionSetting) {
  struct Case {
    int action;
    double watchStartedAt;  // hours
    int phoneState;
  };
  // The phone's activity starts at 9:00. One begun on the watch at 9:30 is the newer, so action 1
  // stops the phone's, 2 pauses it and 0 lets both run. In the last case the watch's began at
  // 8:30, so the phone's is the newer and keeps running even under action 1.
  const Case cases[] = {{1, 9.5, 0}, {2, 9.5, 2}, {0, 9.5, 1}, {1, 8.5, 1}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    // The rows were deleted by SQL, behind the back of the log service, so its cache has to be
    // dropped or the activity of the previous case could still be found.
    logs().cleanCache();
    setAction(c.action);
    // The phone's start is pinned to 9:00 and the merge to 10:00, so that a watch start of 9:30
    // falls between them.
    Clock::pin(Date(at(9, 0)));
    auto a = logs().startForCategory(type, std::nullopt);
    Clock::pin(Date(at(10, 0)));
    const Date watchStart = at(0, 0).dateByAddingTimeInterval(c.watchStartedAt * 3600);
    sync("m-run-" + std::to_string(n++),
         {entry("C0000000-0000-4000-8000-00000000000" + std::to_string(n), *type->guid, 1,
                watchStart.timeIntervalSince1970(), {})});
    auto phone = stored(*a->guid);
    EXPECT_EQ(phone->state, c.phoneState);
    if (c.phoneState != 1) {
      ASSERT_EQ(phone->timeIntervals.size(), 1u);
      // The closed stretch ends where the watch's began, at 9:30, and not at the time of the
      // merge, 10:00. The two activities then do not overlap.
      EXPECT_EQ(phone->timeIntervals[0]->range->toDate(), watchStart);
    }
  }
}

TEST_F(WatchManagerTest, UnknownTypesAndMalformedIntervalsAreSkipped) {
  // An unknown type drops the whole activity, while a bad interval drops only itself. Of the
  // second entry's three intervals, the one that ends before it starts and the one without a
  // finish go, and "ok" stays.
  sync("m-6", {entry("D0000000-0000-4000-8000-000000000001", "NO-SUCH-TYPE", 2, 0,
                     {iv("i", at(8, 0), at(9, 0))}),
               entry("D0000000-0000-4000-8000-000000000002", *type->guid, 2, 0,
                     {iv("ok", at(8, 0), at(9, 0)), iv("backwards", at(10, 0), at(9, 0)),
                      Value(Value::Dictionary{{"guid", "nofinish"}, {"start", 5}})})});
  EXPECT_FALSE(stored("D0000000-0000-4000-8000-000000000001"));
  auto kept = stored("D0000000-0000-4000-8000-000000000002");
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->timeIntervals.size(), 1u);
  EXPECT_EQ(kept->timeIntervals[0]->range->fromDate(), at(8, 0));

  // An interval the watch deleted does not block a live one over the same time.
  Value withDeleted = iv("gone", at(8, 30), at(9, 30));
  Value::Dictionary d = withDeleted.asDictionary();
  d["deleted"] = true;
  sync("m-7", {entry("D0000000-0000-4000-8000-000000000003", *type->guid, 0, 0,
                     {iv("live", at(8, 0), at(9, 0)), Value(d)})});
  // The deleted stretch from 8:30 to 9:30 overlaps the live one from 8:00 to 9:00 by half an hour,
  // yet the live one is kept whole and alone.
  auto both = stored("D0000000-0000-4000-8000-000000000003");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->timeIntervals.size(), 1u);
}

TEST_F(WatchManagerTest, ChangesReachTheWatchByTheRightRoute) {
  session->isComplicationEnabled = true;
  watch();  // set up: sends the (empty) data as context
  // Setting up may already have made a transfer, so later counts are taken relative to this one.
  const size_t transfersBefore = session->complicationTransfers().size();
  // In the background: application context, plus a complication transfer as activities changed.
  logs().startForCategory(type, std::nullopt);
  EXPECT_EQ(session->applicationContext()["data"]["activities"].size(), 1u);
  EXPECT_EQ(session->complicationTransfers().size(), transfersBefore + 1);
  // A type change alone leaves the activities as they were: no new transfer.
  Clock::advance(5);
  type->color = 0x123456;
  ASSERT_TRUE(types().saveOrUpdate(type, nullptr));
  EXPECT_EQ(session->complicationTransfers().size(), transfersBefore + 1);

  // The merge's own notification is not echoed.
  const Value context = session->applicationContext();
  Clock::advance(5);
  // Makes the stored data newer than what was last sent. Without this an unchanged context would
  // prove nothing, as there would be nothing to send anyway.
  exec("UPDATE logs SET updated_on = ?", {Clock::now().seconds()});
  watch().sendUpdateMessageToWatch(Value(Value::Dictionary{{"sender", "watchSync"}}));
  EXPECT_EQ(session->applicationContext(), context);

  // Active and reachable: a message; the watch's answer moves the version forward.
  ui::Application::sharedApplication().launch();
  session->isReachable = true;
  // An empty dictionary is enough of an answer: the version moves because the watch replied,
  // whatever the reply holds.
  session->setCounterpartReplyHandler([](const Value&) { return Value(Value::Dictionary{}); });
  watch().sendWatchData();
  ASSERT_FALSE(session->sentMessages().empty());
  EXPECT_EQ(watch().lastSentToWatch(), logs().maxUpdated());
  watch().resetLastSync();
  EXPECT_EQ(watch().lastSentToWatch(), 0);
}

TEST_F(WatchManagerTest, ADeactivatedSessionIsActivatedAgain) {
  watch();
  // The fixture has already set the session up, so only the increase by one is checked, not the
  // total.
  const int before = session->activationCount();
  session->counterpartDeactivate();
  EXPECT_EQ(session->activationCount(), before + 1);
}

// The watch stand-in: a batch the phone merged in the same second as the last one is stored
// after the watch's version, so the reply carries the merged data (not "noChanges"); it is
// merged, not kept to be sent again.
TEST_F(WatchManagerTest, ABatchMergedInTheSameSecondGetsTheMergedDataBack) {
  session->isReachable = true;
  PairedWatchApp app(session);
  Clock::advance(60);
  ASSERT_TRUE(app.refresh(nullptr));
  ASSERT_TRUE(app.start("Read", nullptr));
  EXPECT_EQ(app.send(true), "sent 1, the phone answered success");
  ASSERT_TRUE(app.refresh(nullptr));
  ASSERT_TRUE(app.pause("Read", nullptr));  // the clock is pinned: the same second
  EXPECT_EQ(app.send(true), "sent 1, the phone answered success");
  EXPECT_NE(app.describe().find("Read | paused | on the phone"), std::string::npos)
      << app.describe();
  // Nothing left pending means the watch took the reply as confirmation. The start and the pause
  // also end up in one row, since both batches concern the same activity.
  EXPECT_EQ(app.pendingCount(), 0u);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 2 AND is_deleted = 0"), 1);
  // Sends the last batch again under its old message id, which the phone recognises.
  EXPECT_EQ(app.repeat(), "the phone answered processedBefore");
}

}  // namespace
