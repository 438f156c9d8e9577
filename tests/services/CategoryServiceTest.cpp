/*
 * Runs the activity type service against stored rows and checks the tree it builds, its ordering,
 * lookups, validation, removal and behaviour on damaged data. Tests create groups and types
 * through the fixture, or insert rows with SQL when the service itself would refuse them, and then
 * read back through the service. The service keeps a built tree, so a test that changes the sort
 * mode or writes rows directly calls cleanCache before looking again. Announcements collect in
 * typeEvents, which tests empty just before the step whose events they count.
 */
#include <algorithm>

#include "Classes/Model/User.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

// Reduces a list to its names in list order, so one comparison checks content, count and order
// together. An entry without a name shows as "?" instead of failing on the empty optional.
std::vector<std::string> names(const std::vector<Ref<LogCategory>>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) out.push_back(c->name.value_or("?"));
  return out;
}

using CategoryServiceTest = ServiceTest;

// The tree is Home holding Inner (which holds Reading) and Cooking, with Work beside Home. Two
// levels of groups are needed to tell direct children from everything below.
TEST_F(CategoryServiceTest, TreeHasLevelsPathsAndTheLookupsBelowGroups) {
  auto home = newGroup("Home");
  auto inner = newGroup("Inner", home->guid);
  auto reading = newType("Reading", inner->guid);
  auto cooking = newType("Cooking", home->guid);
  auto work = newType("Work");

  EXPECT_EQ(names(types().categories()), (std::vector<std::string>{"Home", "Work"}));
  // Flattening goes depth first with each group ahead of its contents, so Reading at level 2 comes
  // before Cooking at level 1, because Inner is finished before Home's next child.
  auto flat = types().flatten(types().categories());
  EXPECT_EQ(names(flat), (std::vector<std::string>{"Home", "Inner", "Reading", "Cooking", "Work"}));
  std::vector<uint64_t> levels;
  for (const auto& c : flat) levels.push_back(c->nestingLevel);
  EXPECT_EQ(levels, (std::vector<uint64_t>{0, 1, 2, 1, 0}));

  EXPECT_EQ(types().fullNameForCategory(types().categoryByGUID(*reading->guid)),
            "Home/Inner/Reading");
  EXPECT_EQ(types().fullNameForCategory(types().categoryByGUID(*work->guid)), "Work");
  // The chain runs from the top group down and ends with the type itself, the same order in which
  // the full name joins its parts with slashes.
  EXPECT_EQ(names(types().hierarchyForType(types().categoryByGUID(*reading->guid))),
            (std::vector<std::string>{"Home", "Inner", "Reading"}));

  auto homeNode = types().categoryByGUID(*home->guid);
  // For a group the answer holds plain types at any depth: Reading is found through Inner, but the
  // GUID of Inner itself is left out.
  EXPECT_EQ(types().typeOrChildTypeGuids(homeNode),
            (std::vector<std::string>{*reading->guid, *cooking->guid}));
  // A plain type answers with its own GUID, so callers can pass either kind without checking which
  // one they have.
  EXPECT_EQ(types().typeOrChildTypeGuids(types().categoryByGUID(*work->guid)),
            (std::vector<std::string>{*work->guid}));
  // childCategories also reaches through Inner to Reading and skips groups, while
  // getAllChildCategories below keeps the groups and starts with the node it was given.
  EXPECT_EQ(names(types().childCategories(homeNode)),
            (std::vector<std::string>{"Reading", "Cooking"}));
  EXPECT_EQ(names(types().getAllChildCategories(homeNode)),
            (std::vector<std::string>{"Home", "Inner", "Reading", "Cooking"}));
  EXPECT_EQ(types().allGroups().size(), 2u);
  EXPECT_EQ(names(types().categoriesOnly()),
            (std::vector<std::string>{"Reading", "Cooking", "Work"}));
  // Only one of the two groups is listed here, while allGroups gives both Home and Inner. The
  // count of 5 on the next line covers the two groups plus the three types.
  EXPECT_EQ(types().groups().size(), 1u);
  EXPECT_EQ(types().numberOfCategories(), 5);

  // Archived types stay in the tree (screens filter them); the flag is stored.
  auto archived = types().categoryByGUID(*cooking->guid);
  archived->archived = true;
  Error error;
  ASSERT_TRUE(types().saveOrUpdate(archived, &error));
  EXPECT_TRUE(types().categoryByGUID(*cooking->guid)->archived);
  EXPECT_EQ(names(types().childCategories(types().categoryByGUID(*home->guid))),
            (std::vector<std::string>{"Reading", "Cooking"}));

  // An empty group has no types below it and tracks nothing.
  auto empty = newGroup("Empty");
  EXPECT_TRUE(types().typeOrChildTypeGuids(types().categoryByGUID(*empty->guid)).empty());
  EXPECT_EQ(types().totalStatisticsByGUID(*empty->guid).duration, 0);
}

// Totals are chosen so that each mode gives a different order: apple 4 h, Group 1 + 2 = 3 h, Two
// and Same 2 h each. The equal pair shows that a tie on time falls back to the manual order.
TEST_F(CategoryServiceTest, SortModesOrderEveryLevel) {
  auto group = newGroup("Group");
  auto a = newType("a", group->guid);     // 1 h inside the group
  auto b = newType("Zeta", group->guid);  // 2 h inside the group
  auto two = newType("Two");              // 2 h
  auto same = newType("Same");            // 2 h, after Two in manual order
  auto apple = newType("apple");          // 4 h
  storedLog(a, {{at(1, 0), at(2, 0)}});
  storedLog(b, {{at(2, 0), at(4, 0)}});
  storedLog(two, {{at(5, 0), at(7, 0)}});
  storedLog(same, {{at(7, 0), at(9, 0)}});
  storedLog(apple, {{at(10, 0), at(14, 0)}});

  // By name, capitals sort ahead of small letters, so "Zeta" precedes "a" and "apple" comes last.
  // The value 7 matches no mode and must give the manual order. The same rule has to hold at the
  // top level and inside the group.
  struct Case {
    int order;
    std::vector<std::string> top;
    std::vector<std::string> inGroup;
  } cases[] = {
      {CategoryOrderStyleManual, {"Group", "Two", "Same", "apple"}, {"a", "Zeta"}},
      {CategoryOrderStyleByName, {"Group", "Same", "Two", "apple"}, {"Zeta", "a"}},
      {CategoryOrderStyleByTimeTracked, {"apple", "Group", "Two", "Same"}, {"Zeta", "a"}},
      {7, {"Group", "Two", "Same", "apple"}, {"a", "Zeta"}},
  };
  for (const auto& c : cases) {
    // The tree is built with the settings' sort mode.
    UserService::sharedInstance().user()->categoryOrder = c.order;
    // Without dropping the cached tree, categories() could answer with the order built for the
    // previous case.
    types().cleanCache();
    auto top = types().categories();
    EXPECT_EQ(names(top), c.top) << c.order;
    // The children list belongs to CategoryGroup, hence the cast. It is unchecked, and valid here
    // because this GUID came from newGroup.
    auto g = std::static_pointer_cast<CategoryGroup>(types().categoryByGUID(*group->guid));
    EXPECT_EQ(names(g->children), c.inGroup) << c.order;
  }
  // A group counts every type below it.
  types().sortIfNeeded(types().categories(), CategoryOrderStyleByTimeTracked);
  // The loop ended on mode 7, so the sort by time is asked for explicitly first. One hour from "a"
  // and two from "Zeta" make 3 * 3600 = 10800 seconds on the group.
  EXPECT_EQ(types().categoryByGUID(*group->guid)->duration, 3 * 3600);
}

// Sorting by time tracked reads every type's total in one grouped statement, and reads it again
// only when the file has changed: through this connection, or through another process's.
TEST_F(CategoryServiceTest, TimeTrackedTotalsComeFromOneReadKeptUntilTheDataChanges) {
  auto group = newGroup("Group");
  auto a = newType("a", group->guid);
  auto b = newType("b");
  newType("c");
  storedLog(a, {{at(1, 0), at(3, 0)}});
  storedLog(b, {{at(4, 0), at(5, 0)}});
  UserService::sharedInstance().user()->categoryOrder = CategoryOrderStyleByTimeTracked;
  int grouped = 0, perType = 0;
  // The observer sees the SQL of executed statements and counts only those that sum interval
  // lengths, split by whether they read all types at once or one type at a time.
  Database::setWorkObserver([&](const std::string& sql, const Statement::Work&) {
    if (sql.find("SUM(finish - start)") == std::string::npos) return;
    (sql.find("GROUP BY") != std::string::npos ? grouped : perType)++;
  });
  // Resets the counters before rebuilding, so they describe this one rebuild and not the writes or
  // rebuilds before it.
  auto rebuild = [&] {
    grouped = perType = 0;
    types().cleanCache();
    return names(types().categories());
  };
  // Group has 2 h through "a", b has 1 h and c has none, which still leaves c in the list at the
  // end.
  EXPECT_EQ(rebuild(), (std::vector<std::string>{"Group", "b", "c"}));
  EXPECT_EQ(grouped, 1);
  EXPECT_EQ(perType, 0);
  // cleanCache throws away the tree but not the totals, so a second rebuild over unchanged data
  // needs no summing statement at all.
  rebuild();
  EXPECT_EQ(grouped, 0) << "nothing changed";

  // Three more hours bring b to 1 + 3 = 4 h, past Group's 2 h, so stale totals would show up as
  // the old order.
  storedLog(b, {{at(6, 0), at(9, 0)}});
  EXPECT_EQ(rebuild(), (std::vector<std::string>{"b", "Group", "c"}));
  EXPECT_EQ(grouped, 1);

  // An extension's write, through a connection of its own.
  {
    // The second connection lives only in this block. Its write does not pass through the service
    // or its DAO, so the change has to be noticed from the database file itself.
    auto other = Database::open(dao->path());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->executeUpdate(
        "UPDATE time_intervals SET finish = start + 86400 WHERE log_guid IN (SELECT guid FROM logs "
        "WHERE category_guid = ?)",
        {a->guid}));
  }
  // The stretch of "a" is now 86400 seconds, 24 h against b's 4 h, which puts Group first again.
  EXPECT_EQ(rebuild(), (std::vector<std::string>{"Group", "b", "c"}));
  EXPECT_EQ(grouped, 1);
  // The observer refers to this test's local counters, so it must be removed before they go out of
  // scope.
  Database::setWorkObserver(nullptr);
}

TEST_F(CategoryServiceTest, LookupsByGuidAndName) {
  // The pseudo types exist even with an empty table.
  EXPECT_EQ(types().categoryByGUID("unlogged")->guid, "unlogged");
  EXPECT_EQ(types().categoryByGUID("other")->guid, "other");

  auto group = newGroup("Straße");
  auto cafe = newType("Café Straße", group->guid);
  newType("twin");
  newType("TWIN");
  // Matching ignores case beyond ASCII: É equals é, and ß equals SS. Both lookups must return the
  // same shared object, since the comparison is between pointers.
  EXPECT_EQ(types().findByName("CAFÉ STRASSE"), types().categoryByGUID(*cafe->guid));
  EXPECT_EQ(types().findByName("twin"), nullptr);     // two matches
  EXPECT_EQ(types().findByName("strasse"), nullptr);  // groups never match
  EXPECT_EQ(types().findByName("nothing"), nullptr);

  // A removed type is found only among all rows.
  Error error;
  // Removal only marks the row as deleted. The ordinary lookup then answers null, while
  // anyCategoryByGUID still finds the row with its name intact.
  ASSERT_TRUE(types().remove(types().categoryByGUID(*cafe->guid), &error));
  EXPECT_EQ(types().categoryByGUID(*cafe->guid), nullptr);
  ASSERT_NE(types().anyCategoryByGUID(*cafe->guid), nullptr);
  EXPECT_EQ(types().anyCategoryByGUID(*cafe->guid)->name, "Café Straße");
}

TEST_F(CategoryServiceTest, SaveValidatesAndAnnouncesWithTheGuid) {
  // Inserted with SQL as an already deleted row with order 41, so the next type saved must receive
  // 41 + 1 = 42.
  exec(
      "INSERT INTO categories (guid, name, image_guid, order_num, is_deleted) "
      "VALUES ('OLD', 'Old', 'cat_1', 41, 1)");
  auto t = newType("New");
  EXPECT_EQ(t->order, 42u);  // deleted rows count for the largest order
  ASSERT_TRUE(t->hasGuid());
  EXPECT_EQ(t->syncStatus, 1);
  ASSERT_EQ(typeEvents.size(), 1u);
  EXPECT_EQ(typeEvents[0], Value(Value::Dictionary{{"categoryGuid", *t->guid}}));

  auto outer = newGroup("Outer");
  auto middle = newGroup("Middle", outer->guid);
  // Counted after the valid groups are stored, so any row added by a refused save below would show
  // as a difference.
  const int64_t rows = types().numberOfCategories();
  typeEvents.clear();

  struct Case {
    const char* what;
    Ref<LogCategory> object;
    long code;
    const char* reason;
  };
  // Lacks both name and icon but expects code 101, which fixes the order of the checks: the name
  // is tested before the icon.
  auto noNameNoIcon = std::make_shared<LogCategory>();
  auto noIcon = std::make_shared<LogCategory>();
  noIcon->name = "Icon missing";
  // Works on a clone, so giving the group a bad parent does not alter the object the service holds
  // in its tree.
  auto selfParent = types().categoryByGUID(*outer->guid)->clone();
  selfParent->parentGuid = outer->guid;
  // Middle already sits under Outer, so this would close the loop Outer, Middle, Outer. The check
  // has to follow the whole chain of parents and not just compare a group with its own GUID.
  auto underDescendant = types().categoryByGUID(*outer->guid)->clone();
  underDescendant->parentGuid = middle->guid;
  Case cases[] = {
      {"empty name, no icon", noNameNoIcon, 101, "Activity type name cannot be empty"},
      {"no icon", noIcon, 102, "Select icon"},
      {"group under itself", selfParent, 103, "Group contains recursive reference"},
      {"group under its child", underDescendant, 103, "Group contains recursive reference"},
  };
  for (const auto& c : cases) {
    Error error;
    EXPECT_FALSE(types().saveOrUpdate(c.object, &error)) << c.what;
    EXPECT_EQ(error.domain, "CategoryError") << c.what;
    EXPECT_EQ(error.code, c.code) << c.what;
    EXPECT_EQ(error.description, "Save error") << c.what;
    EXPECT_EQ(error.failureReason, c.reason) << c.what;
  }
  // The unchanged count shows that the two new objects were not inserted, and the query after it
  // that Outer still has no parent, so the refused moves were not written either.
  EXPECT_EQ(types().numberOfCategories(), rows);
  EXPECT_EQ(number("SELECT COUNT(*) FROM categories WHERE guid = ? AND parent_guid IS NULL",
                   {*outer->guid}),
            1);
  EXPECT_TRUE(typeEvents.empty());

  // A type moved under a group's descendant is no cycle; a group moved elsewhere is fine.
  auto moved = types().categoryByGUID(*t->guid);
  moved->parentGuid = middle->guid;
  Error error;
  EXPECT_TRUE(types().saveOrUpdate(moved, &error));
  EXPECT_EQ(types().fullNameForCategory(types().categoryByGUID(*t->guid)), "Outer/Middle/New");
}

// Removing the top group must mark Group, Nested and Deep, three rows, and also the one interval
// recorded for Deep, while Kept stays untouched.
TEST_F(CategoryServiceTest, RemoveTakesEverythingBelowAndIsIdempotent) {
  auto group = newGroup("Group");
  auto nested = newGroup("Nested", group->guid);
  auto deep = newType("Deep", nested->guid);
  auto kept = newType("Kept");
  auto log = storedLog(deep, {{at(1, 0), at(2, 0)}});
  logs().logByGUID(*log->guid);  // cached before the removal
  typeEvents.clear();

  Error error;
  ASSERT_TRUE(types().remove(group, &error));
  // One event is posted for the group that was passed in, not one for each row removed beneath it.
  ASSERT_EQ(typeEvents.size(), 1u);
  EXPECT_EQ(typeEvents[0], Value(Value::Dictionary{{"categoryGuid", *group->guid}}));
  EXPECT_EQ(names(types().categories()), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM categories WHERE is_deleted = 1"), 3);
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 1"), 1);
  EXPECT_TRUE(logs().logByGUID(*log->guid)->deleted);  // the activity caches were dropped

  // Removed already, or never stored: nothing happens and the answer is yes.
  const int64_t updated = dao->maxUpdated();
  typeEvents.clear();
  EXPECT_TRUE(types().remove(group, &error));
  EXPECT_TRUE(types().remove(types().categoryByGUID("unlogged"), &error));
  EXPECT_TRUE(typeEvents.empty());
  EXPECT_EQ(dao->maxUpdated(), updated);
  EXPECT_EQ(types().numberOfCategories(), 1);
  (void)kept;
}

TEST_F(CategoryServiceTest, ManualOrderIsStoredAndAnnouncedWithoutUserInfo) {
  auto x = newType("X");
  auto y = newType("Y");
  auto z = newType("Z");
  typeEvents.clear();
  Error error;
  // The position in the list becomes the stored order. The event carries no GUID, unlike a save,
  // because the change concerns several types at once.
  ASSERT_TRUE(types().updateOrder({z, x, y}, &error));
  EXPECT_EQ(names(types().categories()), (std::vector<std::string>{"Z", "X", "Y"}));
  ASSERT_EQ(typeEvents.size(), 1u);
  EXPECT_TRUE(typeEvents[0].isNull());
}

// Synced data can bring parents that loop, name a plain type or name nothing. The tree must be
// built, walked and edited without hanging; such rows stay reachable by GUID.
TEST_F(CategoryServiceTest, BrokenStoredParentsNeitherHangNorCrash) {
  // These rows go in with SQL because saveOrUpdate refuses a group whose parents loop. The
  // placeholders are GUID, name, group flag, parent and order.
  const char* insert =
      "INSERT INTO categories (guid, name, image_guid, is_group, parent_guid, order_num, "
      "is_deleted) VALUES (?, ?, 'cat_1', ?, ?, ?, 0)";
  exec(insert, {"A", "A", 1, "B", 1});  // A and B are each other's parent
  exec(insert, {"B", "B", 1, "A", 2});
  exec(insert, {"SELF", "Self", 1, "SELF", 3});
  exec(insert, {"E", "E", 0, "A", 4});  // below the loop
  exec(insert, {"T", "T", 0, SqlValue(), 5});
  exec(insert, {"C", "C", 0, "T", 6});     // parent is a plain type
  exec(insert, {"D", "D", 0, "GONE", 7});  // parent names nothing
  // The rows were written without the service knowing, so any tree it already holds must be
  // dropped.
  types().cleanCache();

  // Only T has no parent and so starts a branch. C names T as its parent but is not attached,
  // since T is a plain type.
  EXPECT_EQ(names(types().flatten(types().categories())), (std::vector<std::string>{"T"}));
  for (const char* guid : {"A", "B", "SELF", "C", "D", "E"})
    EXPECT_NE(types().categoryByGUID(guid), nullptr) << guid;

  auto a = types().categoryByGUID("A");
  // The walk up the parents stops at the first one already visited: from A to B, then A again,
  // giving "B/A". From E the same rule gives B, A, E.
  EXPECT_EQ(types().fullNameForCategory(a), "B/A");
  EXPECT_EQ(names(types().hierarchyForType(types().categoryByGUID("E"))),
            (std::vector<std::string>{"B", "A", "E"}));
  EXPECT_EQ(types().fullNameForCategory(types().categoryByGUID("SELF")), "Self");
  // Going down from A yields A and E. B is left out although its row names A as its parent,
  // because it is part of the loop.
  EXPECT_EQ(names(types().getAllChildCategories(a)), (std::vector<std::string>{"A", "E"}));
  EXPECT_TRUE(types().hasRecursiveReferences(a));
  EXPECT_EQ(types().findByName("c"), nullptr);  // not in the tree

  for (int order : {CategoryOrderStyleByName, CategoryOrderStyleByTimeTracked}) {
    UserService::sharedInstance().user()->categoryOrder = order;
    types().cleanCache();
    EXPECT_EQ(types().categories().size(), 1u);
  }

  // Editing a looped group is refused; removing one takes what hangs below it.
  Error error;
  // The group is saved as it was read, with no edit. The loop in its stored parents is enough for
  // code 103.
  EXPECT_FALSE(types().saveOrUpdate(a, &error));
  EXPECT_EQ(error.code, 103);
  EXPECT_TRUE(types().remove(a, &error));
  EXPECT_EQ(types().categoryByGUID("A"), nullptr);
  EXPECT_EQ(types().categoryByGUID("E"), nullptr);
  // B outlives the removal of A, matching the walk down from A above, which did not include it.
  EXPECT_NE(types().categoryByGUID("B"), nullptr);
}

TEST_F(CategoryServiceTest, StorageFailureIsReportedAndNotAnnounced) {
  TempDir dir;
  // A folder where the file should be: the DAO cannot open it.
  auto broken = std::make_shared<DAO>(dir.path());
  ASSERT_FALSE(broken->isReady());
  types().setDAO(broken);
  // Name and icon are filled in so that validation passes and the refusal can only come from the
  // storage.
  auto t = std::make_shared<LogCategory>();
  t->name = "T";
  t->imageGuid = "cat_1";
  Error error;
  EXPECT_FALSE(types().saveOrUpdate(t, &error));
  EXPECT_FALSE(error.failureReason.empty());
  EXPECT_TRUE(typeEvents.empty());
  EXPECT_TRUE(types().categories().empty());
}

}  // namespace
