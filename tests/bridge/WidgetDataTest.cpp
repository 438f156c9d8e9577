/*
 * Checks what WidgetManager reads from the database and what its writes leave there, with the
 * application's own log service used as the other party. A test usually stores rows through the
 * fixture's helpers, bends single columns with raw SQL, and then asks a manager for types or
 * activities. Writes are verified by counting matching rows in SQL, and the raised flag is checked
 * beside them, since a write has to store its rows and also signal the change. The later tests
 * cover a missing database file and two threads that write at the same moment.
 */
#include <thread>

#include "bridge/WidgetGroup.h"
#include "platform/foundation/Clock.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

class WidgetDataTest : public BridgeTest {};

// A type without a name becomes "?", so a missing name shows up as a mismatch at its position
// instead of an empty optional being dereferenced.
std::vector<std::string> names(const std::vector<Ref<WidgetType>>& types) {
  std::vector<std::string> out;
  for (const auto& t : types) out.push_back(t->name.value_or("?"));
  return out;
}

TEST_F(WidgetDataTest, TypeTreeLeavesOutArchivedAndDeletedAndKeepsEmptyGroups) {
  auto work = newGroup("Work");
  auto mail = newType("Mail", work->guid);
  auto read = newType("Read");
  auto empty = newGroup("Empty");
  auto old = newType("Old");
  auto gone = newType("Gone");
  exec("UPDATE categories SET is_archived = 1 WHERE guid = ?", {old->guid});
  exec("UPDATE categories SET is_deleted = 1 WHERE guid = ?", {gone->guid});
  // Mail falls into the ELSE branch and gets 4, which puts it last in the flat list although its
  // parent Work is first. That difference separates the order by order_num from the tree order
  // checked below.
  exec(
      "UPDATE categories SET order_num = CASE name WHEN 'Work' THEN 1 WHEN 'Read' THEN 2 "
      "WHEN 'Empty' THEN 3 ELSE 4 END");

  WidgetManager m = manager();
  EXPECT_EQ(names(m.findAllTypes()), (std::vector<std::string>{"Work", "Read", "Empty", "Mail"}));
  const auto root = m.findRoot();
  ASSERT_EQ(names(root), (std::vector<std::string>{"Work", "Read", "Empty"}));
  ASSERT_EQ(root[0]->kind(), WidgetModel::Kind::Group);
  const auto& children = static_cast<WidgetGroup&>(*root[0]).children;
  ASSERT_TRUE(children && children->size() == 1);
  EXPECT_EQ((*children)[0]->name, "Mail");
  ASSERT_EQ(root[2]->kind(), WidgetModel::Kind::Group);
  // A group without types has no children list at all, which is different from holding an empty
  // one.
  EXPECT_FALSE(static_cast<WidgetGroup&>(*root[2]).children.has_value());

  const auto flat = WidgetManager::flatten(root);
  // Flattening puts each child directly behind its group, so Mail moves from last place to second
  // and carries nesting level 1.
  EXPECT_EQ(names(flat), (std::vector<std::string>{"Work", "Mail", "Read", "Empty"}));
  EXPECT_EQ(flat[1]->nestingLevel, 1);
  // Mail (4) comes before Read (2), so this list follows the flattened tree with the groups taken
  // out, not order_num alone.
  EXPECT_EQ(names(m.findCategoriesOnly()), (std::vector<std::string>{"Mail", "Read"}));

  EXPECT_EQ(m.findByName("READ")->guid, read->guid);
  EXPECT_EQ(m.findByName("work")->kind(), WidgetModel::Kind::Group);  // groups match by name too
  EXPECT_EQ(m.findByName("Old"), nullptr);
  EXPECT_EQ(m.findById(upperCasedGUID(*mail->guid))->name, "Mail");
  EXPECT_EQ(m.findById("no-such-guid"), nullptr);
}

TEST_F(WidgetDataTest, EqualityFollowsExactClassAndAbsentFields) {
  WidgetType a, b;
  a.guid = b.guid = "G";
  a.name = b.name = "N";
  a.imageGuid = b.imageGuid = "cat_1";
  b.parentGuid = "";
  EXPECT_TRUE(a.isEqual(b));  // an absent parent equals the empty one
  WidgetGroup g;
  g.guid = a.guid;
  g.name = a.name;
  g.imageGuid = a.imageGuid;
  // Both directions are checked because the fields are equal and just the class differs; a test
  // for "is at least a WidgetType" would wrongly accept the group from one side.
  EXPECT_FALSE(a.isEqual(g));
  EXPECT_FALSE(g.isEqual(a));
  // An absent image does not equal "cat_1", although iconName falls back to that very icon.
  b.imageGuid.reset();
  EXPECT_FALSE(a.isEqual(b));
  WidgetType noGuid;
  // Without a guid two separate objects are unequal even when their fields agree; an object still
  // equals itself.
  EXPECT_FALSE(noGuid.isEqual(WidgetType()));
  EXPECT_TRUE(noGuid.isEqual(noGuid));

  WidgetActivity x, y;
  x.guid = y.guid = "A";
  x.categoryGuid = y.categoryGuid = "T";
  x.state = y.state = 2;
  x.start = Date(1);
  EXPECT_TRUE(x.isEqual(y));  // start only counts while running
  x.state = y.state = 1;
  EXPECT_FALSE(x.isEqual(y));
  auto copy = x.clone();
  x.updatedOn = 5;
  // updatedOn is 0 in the copy and 5 in x, so equality must ignore it, and the copy must not
  // follow later changes to x.
  EXPECT_TRUE(copy->isEqual(x));
  EXPECT_EQ(copy->updatedOn, 0);

  WidgetInterval i;
  i.from = Date(100.9);
  i.to = Date(160.2);
  // The span is 59.3 seconds and counts as 59. Cutting both ends to whole seconds first would give
  // 160 - 100 = 60.
  EXPECT_EQ(i.duration(), 59u);
  i.to = Date(50);
  // An end before the start gives 0; the result is unsigned, so a negative span must not wrap
  // round.
  EXPECT_EQ(i.duration(), 0u);
}

TEST_F(WidgetDataTest, OpenActivitiesAreRunningFirstThenPausedByLatestEnd) {
  auto type = newType("Read");
  auto stopped = storedLog(type, {{at(7, 0), at(7, 30)}});
  auto pausedEarly = storedLog(type, {{at(6, 0), at(6, 30)}});
  auto pausedLate = storedLog(type, {{at(8, 0), at(8, 10)}, {at(5, 0), at(5, 10)}});
  // With no interval there is no latest end to sort by, so this one is expected behind the other
  // paused activities.
  auto pausedBare = storedLog(type, {});
  auto runningOld = storedLog(type, {});
  auto runningNew = storedLog(type, {});
  auto deleted = storedLog(type, {});
  for (const auto& log : {pausedEarly, pausedLate, pausedBare})
    exec("UPDATE logs SET state = 2 WHERE guid = ?", {log->guid});
  exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = ?", {at(8, 0), runningOld->guid});
  // The later start, 8:30, has to come before 8:00, so the running activities are sorted newest
  // first.
  exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = ?", {at(8, 30), runningNew->guid});
  exec("UPDATE logs SET state = 1, is_deleted = 1 WHERE guid = ?", {deleted->guid});
  exec("UPDATE time_intervals SET is_deleted = 1 WHERE log_guid = ? AND start = ?",
       {pausedLate->guid, at(5, 0)});

  const auto open = manager().findActivities();
  std::vector<std::optional<std::string>> order;
  for (const auto& a : open) order.push_back(a->guid);
  EXPECT_EQ(order, (std::vector<std::optional<std::string>>{runningNew->guid, runningOld->guid,
                                                            pausedLate->guid, pausedEarly->guid,
                                                            pausedBare->guid}));
  ASSERT_EQ(open[2]->intervals.size(), 1u);  // the deleted interval is left out
  EXPECT_EQ(open[2]->intervals[0]->duration(), 600u);
  EXPECT_EQ(open[0]->start, at(8, 30));
  EXPECT_EQ(manager().findRunningActivities().size(), 2u);
  (void)stopped;
}

TEST_F(WidgetDataTest, MinutePrecisionReadsTheWholeMinuteCopies) {
  auto type = newType("Read");
  auto log = storedLog(type, {{at(8, 0, 20), at(8, 30, 50)}});
  exec("UPDATE logs SET state = 2 WHERE guid = ?", {log->guid});
  const auto seconds = manager().findActivities();
  ASSERT_EQ(seconds.size(), 1u);
  // From 8:00:20 to 8:30:50 is 30 minutes 30 seconds, or 1830. With minute precision the same row
  // reads as 8:00 to 8:30, or 1800.
  EXPECT_EQ(seconds[0]->intervals[0]->duration(), 1830u);
  setGroup("dateTimePrecision", 1);
  const auto minutes = manager().findActivities();
  EXPECT_EQ(minutes[0]->intervals[0]->from, at(8, 0));
  EXPECT_EQ(minutes[0]->intervals[0]->duration(), 1800u);
}

TEST_F(WidgetDataTest, AWriteMarksRowsChangedAndRaisesTheFlagTheApplicationReads) {
  auto type = newType("Read");
  // Creating the type must leave the flag down, otherwise the check after the start would prove
  // nothing.
  ASSERT_FALSE(flagRaised());
  ASSERT_TRUE(manager().startActivity(upperCasedGUID(*type->guid)));
  EXPECT_TRUE(flagRaised());
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE sync_status = 1 AND state = 1 AND "
                   "updated_on = ? AND category_guid = ?",
                   {static_cast<int64_t>(kPinnedNow), type->guid}),
            1);
  // The manager wrote the row without going through this service, so the cache is dropped to make
  // the service read the tables again.
  logs().cleanCache();
  ASSERT_EQ(logs().currentActivities().size(), 1u);
  EXPECT_EQ(logs().currentActivities()[0]->startDate, Clock::now());

  // Lowering the flag first makes a raise by the refused start visible; the row count must stay at
  // 1 as well.
  clearFlag();
  EXPECT_FALSE(manager().startActivity("unknown-type"));
  EXPECT_FALSE(flagRaised());
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs"), 1);
}

TEST_F(WidgetDataTest, SaveAlwaysGivesNewGuidsAndZeroSecondCopies) {
  auto type = newType("Read");
  auto a = std::make_shared<WidgetActivity>();
  a->guid = "OLD-GUID";
  a->categoryGuid = type->guid;
  a->state = 2;
  auto i = std::make_shared<WidgetInterval>();
  i->guid = "OLD-INTERVAL";
  i->from = at(8, 0, 42.5);
  i->to = at(8, 10, 7);
  a->intervals = {i};
  WidgetManager m = manager();
  ASSERT_TRUE(m.dao().save(a));
  EXPECT_NE(a->guid, "OLD-GUID");
  EXPECT_NE(i->guid, "OLD-INTERVAL");
  // The start 8:00:42.5 is also stored as 8:00 and the end 8:10:07 as 8:10. The interval was given
  // no category, so its category_guid has to come from the activity.
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE guid = ? AND log_guid = ? AND "
                   "start_m = ? AND finish_m = ? AND sync_status = 1 AND category_guid = ?",
                   {i->guid, a->guid, at(8, 0), at(8, 10), type->guid}),
            1);
}

TEST_F(WidgetDataTest, WithoutADatabaseFileNothingIsReadOrWritten) {
  WidgetManager m(home() + "/nowhere/database.sqlite");
  EXPECT_EQ(m.dao().db(), nullptr);
  EXPECT_TRUE(m.findActivities().empty());
  EXPECT_TRUE(m.findAllTypes().empty());
  auto a = std::make_shared<WidgetActivity>();
  a->guid = "X";
  EXPECT_FALSE(m.dao().save(a));
  EXPECT_FALSE(m.dao().update(a));
  EXPECT_FALSE(m.dao().removeLogSilently(a));
  EXPECT_FALSE(flagRaised());
}

TEST_F(WidgetDataTest, ApplicationAndExtensionWritingAtOnceLoseNothing) {
  auto type = newType("Read");
  constexpr int kEach = 25;
  std::thread extension([&] {
    // The manager is created inside the thread, so the two sides share the database but no manager
    // object.
    WidgetManager m = manager();
    for (int n = 0; n < kEach; ++n) EXPECT_TRUE(m.startActivity(*type->guid));
  });
  for (int n = 0; n < kEach; ++n) EXPECT_TRUE(logs().startForCategory(type, std::nullopt));
  // Joining first makes sure the 25 starts of the thread are stored before the rows are counted;
  // 25 from each side make 50.
  extension.join();
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 1"), 2 * kEach);
  EXPECT_TRUE(flagRaised());
  logs().cleanCache();
  EXPECT_EQ(logs().numberOfRunningActivities(), 2 * kEach);
}

}  // namespace
