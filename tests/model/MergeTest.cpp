/*
 * Checks when two versions of a record agree, for intervals, activities, activity types and their
 * common base. The receiver of merge is this device's version and the argument the server's; true
 * means that they agree, false that they conflict. Most tests run a table: two equal records are
 * built, an edit changes one or both, and the answer is compared with the expected one. isEqual is
 * tested separately because it compares other fields than merge. Loggers and the stored-log
 * look-up are set through static calls, so the tests that install them also remove them.
 */
#include <functional>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/LogCategory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "tests/model/ModelTestSupport.h"

namespace {

class MergeTest : public ModelTest {};

// ---- Intervals ----

Ref<TimeInterval> baseInterval() {
  // The start lies 0.2 s into its second, so a case can move it within that second or out of it.
  // Each call builds a new object, which lets a case edit one side without touching the other.
  auto i = interval(local(2026, 3, 2, 10, 0, 0.2), local(2026, 3, 2, 11), "A", "L", "C");
  return i;
}

// Agreement needs the same log, the same deletion flag, and starts and ends that match in whole
// seconds. The interval's own GUID takes no part, so rows created separately for the same stretch
// of time still agree.
TEST_F(MergeTest, IntervalRules) {
  using Edit = std::function<void(TimeInterval & mine, TimeInterval & theirs)>;
  const Date ten = local(2026, 3, 2, 10);
  struct Case {
    const char* name;
    Edit edit;
    bool expected;
  } cases[] = {
      {"equal apart from the GUID", [](auto&, auto& t) { t.guid = "B"; }, true},
      {"starts in the same whole second",
       [&](auto&, auto& t) { t.range->setFromDate(ten.dateByAddingTimeInterval(0.9)); }, true},
      {"starts in neighbouring seconds",
       [&](auto& m, auto& t) {
         // These starts are only 0.2 s apart but truncate to different seconds, so they conflict,
         // while the 0.7 s of the case before stays within one second and agrees. What counts is
         // the second, not the distance.
         m.range->setFromDate(ten.dateByAddingTimeInterval(-0.1));
         t.range->setFromDate(ten.dateByAddingTimeInterval(0.1));
       },
       false},
      {"truncation is toward zero, not down",
       [](auto& m, auto& t) {
         // Both starts truncate to 0; rounding down would give -1 and 0 and turn this into a
         // conflict.
         m.range->setFromDate(Date(-0.5));
         t.range->setFromDate(Date(0.4));
       },
       true},
      {"ends differ",
       [&](auto&, auto& t) { t.range->setToDateSeconds(t.range->toDateSeconds() + 1); }, false},
      {"other log", [](auto&, auto& t) { t.logGuid = "M"; }, false},
      {"no log on either side",
       [](auto& m, auto& t) {
         // An absent log matches nothing, not even another absent one.
         m.logGuid.reset();
         t.logGuid.reset();
       },
       false},
      {"deleted here only", [](auto& m, auto&) { m.deleted = true; }, false},
      {"deleted there only", [](auto&, auto& t) { t.deleted = true; }, false},
      {"deleted on both sides", [](auto& m, auto& t) { m.deleted = t.deleted = true; }, true},
      // The server never holds an interval's comment: a device's own commented row agrees.
      {"comment against none", [](auto& m, auto&) { m.comment = "x"; }, true},
      {"none against comment", [](auto&, auto& t) { t.comment = "x"; }, true},
      {"different comments",
       [](auto& m, auto& t) {
         m.comment = "x";
         t.comment = "y";
       },
       true},
      {"other type and sync fields are not compared",
       [](auto&, auto& t) {
         // The type is left out of merge but does count in isEqual, as the equality test below
         // shows.
         t.categoryGuid = "D";
         t.updatedOn = 99;
         t.syncStatus = 1;
       },
       true},
  };
  for (const auto& c : cases) {
    auto mine = baseInterval(), theirs = baseInterval();
    c.edit(*mine, *theirs);
    EXPECT_EQ(mine->merge(*theirs), c.expected) << c.name;
  }
  EXPECT_FALSE(baseInterval()->merge(TimeLog())) << "another kind of record never agrees";
}

TEST_F(MergeTest, IntervalMergeLogsItsDecision) {
  auto capture = Log::addCaptureLogger();
  // The capture has to be in place before merge runs. It stays readable through its own reference
  // after the loggers are removed, so removing them before the checks loses nothing. The line
  // labelled Interval1 must carry the receiver's start, not the one that is 5 s later.
  auto mine = baseInterval(), theirs = baseInterval();
  theirs->range->setFromDateSeconds(mine->range->fromDateSeconds() + 5);
  EXPECT_FALSE(mine->merge(*theirs));
  Log::removeAllLoggers();
  const std::string from = std::to_string(mine->range->fromDateSeconds());
  EXPECT_TRUE(capture->contains("Interval1: {guid: A, deleted: 0, updatedOn: 0, from: " + from));
  EXPECT_TRUE(capture->contains("m1"));
}

// isEqual and merge ask different questions: here the log is ignored and the type counts, while
// merge needs the same log and ignores the type.
TEST_F(MergeTest, IntervalEqualityAndHash) {
  auto a = baseInterval(), b = baseInterval();
  EXPECT_TRUE(a->isEqual(*b));
  EXPECT_EQ(a->hash(), b->hash());
  b->comment = "ignored";
  b->logGuid = "ignored too";
  EXPECT_TRUE(a->isEqual(*b));
  b->categoryGuid = "D";
  EXPECT_FALSE(a->isEqual(*b));
  auto noGuid1 = baseInterval(), noGuid2 = baseInterval();
  noGuid1->guid.reset();
  noGuid2->guid.reset();
  EXPECT_FALSE(noGuid1->isEqual(*noGuid2)) << "absent GUIDs are not equal";
  EXPECT_TRUE(noGuid1->isEqual(*noGuid1)) << "but an object equals itself";
}

// ---- Activities ----

Ref<TimeLog> baseLog() {
  // Both sides start out with the same updatedOn, so a case that leaves it alone tests the equally
  // new branch. The edits write through plan without creating it, so a new TimeLog must already
  // have one.
  auto l = std::make_shared<TimeLog>();
  l->guid = "G";
  l->setCategoryGuid("C");
  l->updatedOn = 100;
  return l;
}

// The log and type GUIDs are those of baseLog, so an interval built here belongs to the activity
// it is added to.
Ref<TimeInterval> logInterval(const char* guid, double from, double to) {
  return interval(Date(from), Date(to), guid, "G", "C");
}

// The rule has two levels. GUID, deletion, type and plan count whichever side is newer; start,
// state and intervals count only if the server's updatedOn is greater. A deletion on both sides
// settles the matter before the plans are compared.
TEST_F(MergeTest, ActivityRules) {
  using Edit = std::function<void(TimeLog & mine, TimeLog & theirs)>;
  const Date start = local(2026, 3, 2, 10);
  // The updatedOn values alone switch on the second level of the rule. Without this call a
  // difference in state or intervals would go unnoticed and the case would agree.
  auto serverNewer = [](TimeLog& m, TimeLog& t) {
    m.updatedOn = 100;
    t.updatedOn = 200;
  };
  auto running = [start](TimeLog& l, double offset) {
    l.state = ActivityState::kRunning;
    l.startDate = start.dateByAddingTimeInterval(offset);
  };
  struct Case {
    const char* name;
    Edit edit;
    bool expected;
  } cases[] = {
      {"equal", [](auto&, auto&) {}, true},
      // A deletion on one side is a conflict for the user's strategy, in both directions.
      {"deleted here only", [](auto& m, auto&) { m.deleted = true; }, false},
      {"deleted there only", [](auto&, auto& t) { t.deleted = true; }, false},
      {"deleted there, other interval count",
       [](auto&, auto& t) {
         t.deleted = true;
         t.timeIntervals.push_back(logInterval("I", 0, 10));
       },
       false},
      {"deleted on both sides, plans differ",
       [](auto& m, auto& t) {
         m.deleted = t.deleted = true;
         t.plan->setPlanType(1);
         t.plan->plannedDuration = 60;
       },
       true},
      {"other GUID", [](auto&, auto& t) { t.guid = "H"; }, false},
      {"no GUIDs",
       [](auto& m, auto& t) {
         m.guid.reset();
         t.guid.reset();
       },
       false},
      {"empty GUIDs count as none",
       [](auto& m, auto& t) {
         m.guid = "";
         t.guid = "";
       },
       false},
      {"type here only", [](auto&, auto& t) { t.setCategoryGuid(std::nullopt); }, false},
      {"type there only", [](auto& m, auto&) { m.setCategoryGuid(std::nullopt); }, false},
      {"no type on either side",
       [](auto& m, auto& t) {
         m.setCategoryGuid(std::nullopt);
         t.setCategoryGuid(std::nullopt);
       },
       true},
      {"empty type against none",
       [](auto& m, auto& t) {
         // For the type, an empty string and an absent value are the same, and two absent types
         // agree. The activity's own GUID is stricter: empty or absent on both sides is a
         // conflict.
         m.setCategoryGuid("");
         t.setCategoryGuid(std::nullopt);
       },
       true},
      {"other type", [](auto&, auto& t) { t.setCategoryGuid("D"); }, false},
      {"comment takes no part", [](auto& m, auto&) { m.comment = "x"; }, true},
      {"other plan type", [](auto&, auto& t) { t.plan->setPlanType(1); }, false},
      {"other planned duration",
       [](auto& m, auto& t) {
         // Both plans get the same type first, so that the planned duration is the only difference
         // left to cause the conflict.
         m.plan->setPlanType(1);
         t.plan->setPlanType(1);
         m.plan->plannedDuration = 60;
       },
       false},
      {"alerts take no part", [](auto&, auto& t) { t.plan->alertTime = 4; }, true},
      {"equal finish",
       [start](auto& m, auto& t) {
         m.plan->setPlanType(2);
         t.plan->setPlanType(2);
         // The same instant on both sides agrees. The two finish cases further down set it on one
         // side and conflict, although they leave the plan type at its default.
         m.plan->plannedFinish = t.plan->plannedFinish = start;
       },
       true},
      {"finish here only", [start](auto& m, auto&) { m.plan->plannedFinish = start; }, false},
      {"finish there only", [start](auto&, auto& t) { t.plan->plannedFinish = start; }, false},
      {"no plan object there reads as an empty plan", [](auto&, auto& t) { t.plan.reset(); }, true},
      // This device's version is as new or newer: only identity, type and plan count.
      {"newer here, other state and intervals",
       [&](auto& m, auto& t) {
         m.updatedOn = 300;
         running(m, 0);
         t.timeIntervals.push_back(logInterval("I", 0, 10));
       },
       true},
      {"equally new, other state", [&](auto& m, auto&) { running(m, 0); }, true},
      // The server's version is newer: start, state and intervals count too.
      {"server newer, starts 1.9 s apart",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         running(m, 0);
         // Starts less than 2 s apart count as the same start and exactly 2 s is already too much.
         // This is looser than the rule for intervals, which wants the same whole second.
         running(t, 1.9);
       },
       true},
      {"server newer, starts 2.0 s apart",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         running(m, 0);
         running(t, 2.0);
       },
       false},
      {"server newer, running here only",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         running(m, 0);
       },
       false},
      {"server newer, other state",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         t.state = ActivityState::kPaused;
       },
       false},
      {"server newer, other interval count",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         t.timeIntervals.push_back(logInterval("I", 0, 10));
       },
       false},
      {"server newer, same intervals in another order",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         m.timeIntervals = {logInterval("I", 0, 10), logInterval("J", 20, 30)};
         t.timeIntervals = {logInterval("J", 20, 30), logInterval("I", 0, 10)};
       },
       true},
      {"server newer, an interval moved",
       [&](auto& m, auto& t) {
         serverNewer(m, t);
         m.timeIntervals = {logInterval("I", 0, 10)};
         // The number of intervals is the same, so the conflict comes from comparing their
         // contents: one end is a second later.
         t.timeIntervals = {logInterval("I", 0, 11)};
       },
       false},
  };
  for (const auto& c : cases) {
    auto mine = baseLog(), theirs = baseLog();
    c.edit(*mine, *theirs);
    EXPECT_EQ(mine->merge(*theirs), c.expected) << c.name;
  }
}

TEST_F(MergeTest, ServerRunningMatchesAStoredIntervalWithoutWriting) {
  // Paused here, running on the server since an instant that this device already recorded as the
  // start of an interval: the stored log decides, read through the side-effect-free look-up.
  const Date start = local(2026, 3, 2, 10);
  auto stored = baseLog();
  stored->deleted = true;  // returned as it is; the look-up never restores it
  // The stored start is 1.5 s after the server's, within the limit of less than 2 s. The versions
  // therefore agree although one is paused without a start and the other is running.
  stored->timeIntervals = {
      logInterval("I", start.timeIntervalSince1970() + 1.5, start.timeIntervalSince1970() + 600)};
  std::vector<std::string> asked;
  // The callback refers to the locals stored and asked, so the look-up must be reset before the
  // test returns. Recording each GUID shows that merge asks exactly once, for the activity's own
  // GUID.
  ModelLookup::setStoredLogByGuid([&](const std::string& guid) {
    asked.push_back(guid);
    return stored;
  });
  auto mine = baseLog(), theirs = baseLog();
  mine->state = ActivityState::kPaused;
  theirs->updatedOn = 200;
  theirs->state = ActivityState::kRunning;
  theirs->startDate = start;
  EXPECT_TRUE(mine->merge(*theirs));
  EXPECT_EQ(asked, std::vector<std::string>{"G"});
  EXPECT_TRUE(stored->deleted);

  // The callback returns this same object, so the next merge sees the moved start without
  // installing the look-up again.
  stored->timeIntervals[0]->range->setFromDate(start.dateByAddingTimeInterval(2));
  EXPECT_FALSE(mine->merge(*theirs)) << "2 s apart is another start";

  ModelLookup::reset();
  EXPECT_FALSE(mine->merge(*theirs)) << "without a stored log the server's start decides";
}

TEST_F(MergeTest, ActivityMergeLogsBothVersions) {
  auto capture = Log::addCaptureLogger();
  auto mine = baseLog(), theirs = baseLog();
  theirs->state = ActivityState::kPaused;
  theirs->updatedOn = 250;
  // Only the log output matters here, so the result is dropped. Log1 must describe the receiver
  // and Log2 the argument, with the state written as its number: paused appears as 2.
  mine->merge(*theirs);
  Log::removeAllLoggers();
  EXPECT_TRUE(capture->contains("Log1: {guid: G, state: 0, deleted: 0, updatedOn: 100}"));
  EXPECT_TRUE(capture->contains("Log2: {guid: G, state: 2, deleted: 0, updatedOn: 250}"));
}

// Equality is about content: the comment counts here, though merge ignores it, and the sync fields
// updatedOn and deleted don't. An empty comment equals an absent one.
TEST_F(MergeTest, ActivityEquality) {
  using Edit = std::function<void(TimeLog&)>;
  struct Case {
    const char* name;
    Edit edit;
    bool expected;
  } cases[] = {
      {"equal", [](auto&) {}, true},
      {"sync fields ignored",
       [](auto& l) {
         l.updatedOn = 5;
         l.deleted = true;
       },
       true},
      {"empty comment against none", [](auto& l) { l.comment = ""; }, true},
      {"comment", [](auto& l) { l.comment = "x"; }, false},
      {"plan of type 0 with other fields ignored", [](auto& l) { l.plan->alertTime = 5; }, true},
      {"alert of a real plan", [](auto& l) { l.plan->setPlanType(1); }, false},
      {"start", [](auto& l) { l.startDate = Date(5); }, false},
      {"state", [](auto& l) { l.state = 2; }, false},
      {"intervals", [](auto& l) { l.timeIntervals.push_back(logInterval("I", 0, 1)); }, false},
      {"type", [](auto& l) { l.setCategoryGuid("D"); }, false},
  };
  for (const auto& c : cases) {
    auto a = baseLog(), b = baseLog();
    c.edit(*b);
    EXPECT_EQ(a->isEqual(*b), c.expected) << c.name;
  }
}

// ---- Types and the base rule ----

Ref<LogCategory> baseType() {
  auto c = std::make_shared<LogCategory>();
  c->guid = "T";
  c->name = "Work";
  c->color = 0x112233;
  c->imageGuid = "cat_1";
  return c;
}

// GUID, deletion flag, name, colour and icon must match. Absence is treated differently by field:
// two types without a name conflict, while two without an icon agree.
TEST_F(MergeTest, TypeRules) {
  using Edit = std::function<void(LogCategory & mine, LogCategory & theirs)>;
  struct Case {
    const char* name;
    Edit edit;
    bool expected;
  } cases[] = {
      {"equal", [](auto&, auto&) {}, true},
      {"order, parent, archive and group flag take no part",
       [](auto&, auto& t) {
         t.order = 9;
         t.parentGuid = "P";
         t.archived = true;
         t.is_group = true;
       },
       true},
      {"no names",
       [](auto& m, auto& t) {
         m.name.reset();
         t.name.reset();
       },
       false},
      {"other name", [](auto&, auto& t) { t.name = "Play"; }, false},
      {"other colour", [](auto&, auto& t) { t.color = 0; }, false},
      {"no icons",
       [](auto& m, auto& t) {
         m.imageGuid.reset();
         t.imageGuid.reset();
       },
       true},
      {"icon there only", [](auto& m, auto&) { m.imageGuid.reset(); }, false},
      {"deleted there", [](auto&, auto& t) { t.deleted = true; }, false},
      {"other GUID", [](auto&, auto& t) { t.guid = "U"; }, false},
  };
  for (const auto& c : cases) {
    auto mine = baseType(), theirs = baseType();
    c.edit(*mine, *theirs);
    EXPECT_EQ(mine->merge(*theirs), c.expected) << c.name;
  }
  // A group with the same five values agrees with a plain type, so this rule doesn't insist on the
  // same class, unlike an interval, which refuses an activity.
  CategoryGroup group;
  group.guid = "T";
  group.name = "Work";
  group.color = 0x112233;
  group.imageGuid = "cat_1";
  EXPECT_TRUE(baseType()->merge(group));
}

// The common rule asks for equal GUIDs that are neither absent nor empty, and then for equal
// deletion flags. Two fresh objects therefore conflict, although they hold the same values.
TEST_F(MergeTest, BaseRuleNeedsEqualPresentGuids) {
  SyncObject a, b;
  EXPECT_FALSE(a.merge(b));
  a.guid = b.guid = "";
  EXPECT_FALSE(a.merge(b));
  a.guid = b.guid = "X";
  EXPECT_TRUE(a.merge(b));
  b.deleted = true;
  EXPECT_FALSE(a.merge(b));
}

}  // namespace
