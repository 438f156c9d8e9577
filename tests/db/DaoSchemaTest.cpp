/*
 * Each test puts a database file into a chosen state, opens it through DAO, and then looks at the
 * result from outside: through a second plain connection, captured log lines or the raw bytes of
 * the file. The starting states are a missing file, one already at version 26, files built at
 * older versions, and files that cannot be migrated or opened. Fixture connections sit in inner
 * blocks so that they are closed before DAO opens the same file or its bytes are read. Successful
 * migrations must reach one common schema, while failed ones must leave the bytes unchanged and be
 * reported by openError().
 */
#include <filesystem>
#include <fstream>

#include "Classes/Service/DAO.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/sqlite/Database.h"
#include "tests/db/OldDatabaseFixture.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

// Holds the schema check shared by new and migrated files, so both routes to version 26 are
// measured against the same lists in oldfixture. A new migration step means changing those lists
// and the literal numbers here together.
class DaoSchemaTest : public ZentrelTest {
 protected:
  // The "db" folder is not created by the fixture, so opening this path also requires DAO to make
  // the missing folder.
  std::string path() const { return home() + "/db/database.sqlite"; }
  static void expectFinalSchema(Database& db) {
    EXPECT_EQ(db.int64ForQuery("PRAGMA user_version"), 26);
    // Column lists are compared whole, so a migrated table must match in column order as well as
    // in names.
    for (const auto& t : oldfixture::finalColumns())
      EXPECT_EQ(db.columnNames(t.table), t.columns) << t.table;
    std::vector<std::string> indexes;
    // SQLite keeps NULL in the sql column for the indexes it makes itself for primary keys and
    // unique constraints. Filtering those out leaves the indexes made by CREATE INDEX, and sorting
    // by name gives a fixed order to compare.
    ResultSet rs = db.executeQuery(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    while (rs.next()) indexes.push_back(*rs.stringAt(0));
    EXPECT_EQ(indexes, oldfixture::finalIndexes());
    // The start beside the finish: a period's spanning intervals are found from the index alone.
    std::vector<std::string> finishColumns;
    ResultSet columns = db.executeQuery("PRAGMA index_info('time_interval_finish')");
    while (columns.next()) finishColumns.push_back(*columns.stringAt(2));
    EXPECT_EQ(finishColumns, (std::vector<std::string>{"finish", "start"}));
    // The loop over finalColumns() would not notice an extra table, such as a temporary copy left
    // by a step; the total count does.
    EXPECT_EQ(db.int64ForQuery("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 6);
  }
};

TEST_F(DaoSchemaTest, NewFileGetsVersion26WithDefaultTypesAndLogsEachStep) {
  // The capture must be in place before DAO is constructed, because the migration runs and logs
  // inside the constructor.
  auto log = Log::addCaptureLogger();
  DAO dao(path());  // the folder does not exist yet
  ASSERT_TRUE(dao.isReady());
  EXPECT_FALSE(dao.openError());
  // currentVersion() keeps the version found on opening, not the one reached: it is 0 here
  // although the file itself is now at 26.
  EXPECT_EQ(dao.currentVersion(), 0);
  EXPECT_FALSE(dao.secondsPrecision());

  std::vector<std::string> applied;
  for (const auto& l : log->lines())
    if (auto at = l.find("] Version "); at != std::string::npos) {
      EXPECT_NE(l.find("[INFO]"), std::string::npos) << l;
      // Skipping two characters drops the bracket and the space, so "...] Version 12 applied"
      // becomes "Version 12 applied".
      applied.push_back(l.substr(at + 2));
    }
  // Versions 2 to 26 make 25 steps, and index i holds version i + 2, which is why index 10 below
  // must be version 12.
  ASSERT_EQ(applied.size(), 25u);
  EXPECT_EQ(applied.front(), "Version 2 applied");
  EXPECT_EQ(applied[10], "Version 12 applied");
  EXPECT_EQ(applied.back(), "Version 26 applied");

  auto db = Database::open(path());
  expectFinalSchema(*db);
  // The default types all have order_num 0, so only rowid, the order of insertion, can show the
  // sequence in which they were created.
  ResultSet rs = db->executeQuery(
      "SELECT name, color, image_guid, order_num, sync_status, updated_on, is_archived, "
      "revision, guid FROM categories ORDER BY rowid");
  std::vector<std::string> names;
  while (rs.next()) {
    names.push_back(*rs.stringAt(0));
    EXPECT_EQ(rs.int64At(3), 0);
    // Defaults start out as local changes waiting to be sent (sync_status 1) and have no revision
    // yet, which is NULL rather than 0.
    EXPECT_EQ(rs.int64At(4), 1);
    EXPECT_EQ(rs.int64At(5), 0);
    EXPECT_EQ(rs.int64At(6), 0);
    EXPECT_TRUE(rs.isNull(7));
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(rs.stringAt(8)->size(), 36u);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Sleep", "Transport", "Work", "Eat", "Sport", "Read",
                                             "Shop", "Entertainment", "Housework", "Cinema", "Walk",
                                             "Study", "Internet"}));
  EXPECT_EQ(db->int64ForQuery("SELECT color FROM categories WHERE name = 'Work'"), 0xF38725);
  EXPECT_EQ(db->stringForQuery("SELECT image_guid FROM categories WHERE name = 'Walk'"), "cat_102");
  EXPECT_EQ(dao.categories().size(), 13u);
}

TEST_F(DaoSchemaTest, ReopeningAtVersion26ChangesAndLogsNothing) {
  { DAO first(path()); }
  // Comparing raw bytes catches even a write that leaves the rows alike, for example setting
  // user_version to 26 again.
  auto before = oldfixture::fileBytes(path());
  auto log = Log::addCaptureLogger();
  DAO dao(path());
  EXPECT_TRUE(dao.isReady());
  EXPECT_EQ(dao.currentVersion(), 26);
  EXPECT_FALSE(dao.needMigration());
  EXPECT_TRUE(log->lines().empty());
  EXPECT_EQ(dao.categories().size(), 13u);  // no second set of defaults
  EXPECT_EQ(oldfixture::fileBytes(path()), before);
}

TEST_F(DaoSchemaTest, DefaultPathIsTheDecodedAppGroupPathAndSpacesWork) {
  EXPECT_EQ(DAO::defaultPath(), Home::appGroup() + "/database.sqlite");
  // The "%20" here is part of the real folder name. The constructor must take the path literally;
  // decoding it a second time would create "My Files" instead, and the check below would fail.
  DAO dao(home() + "/with space/My%20Files/database.sqlite");
  EXPECT_TRUE(dao.isReady());
  EXPECT_TRUE(fs::exists(home() + "/with space/My%20Files/database.sqlite"));
}

// Files as versions 1, 8, 14 and 23 left them migrate to the same schema as a new file and
// keep their rows.
TEST_F(DaoSchemaTest, OldFilesMigrateTo26KeepingRows) {
  // Each version gets a file of its own, so no pass sees the result of an earlier one.
  for (int version : {1, 8, 14, 23}) {
    SCOPED_TRACE(version);
    std::string file = home() + "/v" + std::to_string(version) + ".sqlite";
    {
      auto db = oldfixture::buildAtVersion(file, version);
      ASSERT_TRUE(db);
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO categories (guid, name, color, order_num, sync_status, is_deleted) "
          "VALUES ('C1', 'Old type', 255, 3, 0, 0)"));
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO logs (guid, start_date, state, comment, category_guid, sync_status, "
          "is_deleted, revision) VALUES ('L1', NULL, 0, 'note', 'C1', 0, 0, 7)"));
      // The revision is 5 from version 14 on and NULL before. The sync_status check at the end of
      // the loop depends on this: the interval without a revision ends as 1, to be sent, and the
      // one with a revision keeps 0.
      ASSERT_TRUE(db->executeUpdate(
          "INSERT INTO time_intervals (guid, start, finish, log_guid, sync_status, is_deleted, "
          "revision) VALUES ('i1', 1772442942, 1772446542, 'L1', 0, 0, ?)",
          {version >= 14 ? SqlValue(5) : SqlValue()}));
    }
    DAO dao(file);
    ASSERT_TRUE(dao.isReady()) << (dao.openError() ? dao.openError()->failureReason : "");
    EXPECT_EQ(dao.currentVersion(), version);
    auto db = Database::open(file);
    expectFinalSchema(*db);
    EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM categories"), 1);  // no defaults added
    EXPECT_EQ(db->stringForQuery("SELECT name FROM categories WHERE guid = 'C1'"), "Old type");
    EXPECT_EQ(db->int64ForQuery("SELECT revision FROM logs WHERE guid = 'L1'"), 7);
    // Only the pass for version 1 comes here; the files at 8, 14 and 23 are already past steps 4
    // and 6.
    if (version < 4) {
      // Type and comment are copied into the interval by steps 4 and 6 (the GUID compared in
      // lower case).
      EXPECT_EQ(db->stringForQuery("SELECT category_guid FROM time_intervals"), "C1");
      EXPECT_EQ(db->stringForQuery("SELECT comment FROM time_intervals"), "note");
    }
    // Minutes are rounded down: 1772442942 is 42 seconds past a full minute and becomes
    // 1772442900. The file at 23 is left out, as its insert fills no minute columns.
    if (version < 15) {
      // 10:15:42 UTC -> 10:15:00 in the minute columns.
      EXPECT_EQ(db->int64ForQuery("SELECT start_m FROM time_intervals"), 1772442900);
      EXPECT_EQ(db->int64ForQuery("SELECT finish_m FROM time_intervals"), 1772446500);
      EXPECT_EQ(db->int64ForQuery("SELECT sync_status FROM time_intervals"), version < 14 ? 1 : 0);
    }
  }
}

// Follows values, rather than the schema, through the steps from 10 on, with one interval still
// open and goals of different types and deletion marks.
TEST_F(DaoSchemaTest, DataStepsOfGoalsAndIntervals) {
  std::string file = home() + "/v8.sqlite";
  {
    auto db = oldfixture::buildAtVersion(file, 8);
    db->executeUpdate("INSERT INTO categories (guid, name) VALUES ('C1', 'A')");
    db->executeUpdate("INSERT INTO logs (guid, category_guid, state) VALUES ('L1', 'C1', 0)");
    db->executeUpdate(
        "INSERT INTO time_intervals (guid, start, finish, log_guid, revision, sync_status) VALUES "
        "('a', 1772442942, NULL, 'L1', NULL, 0), ('b', 1772442942, 1772442999, 'L1', 4, 0)");
    // Goals arrive at version 9; fill them as that version would, then leave the file at 9.
    db->executeUpdate(
        "CREATE TABLE goals (guid TEXT PRIMARY KEY, name TEXT NOT NULL, category_guid TEXT NOT "
        "NULL, goal_type INTEGER DEFAULT 0, duration INTEGER DEFAULT 0, alert INTEGER DEFAULT 0, "
        "is_deleted INTEGER, FOREIGN KEY(category_guid) REFERENCES categories(guid))");
    db->executeUpdate(
        "INSERT INTO goals (guid, name, category_guid, goal_type, duration, alert, is_deleted) "
        "VALUES ('g0', 'zero', 'C1', 0, 60, 1, 0), ('G2', 'two', 'C1', 2, 120, 0, 2), "
        "('g3', 'three', 'C1', 3, 180, 0, 1)");
    // With user_version at 9, DAO starts at step 10 and does not try to create the goals table
    // made by hand above.
    db->executeUpdate("PRAGMA user_version = 9");
  }
  // The clock is pinned before DAO is built because the migration reads it: 1772442125.5 rounded
  // down to the minute is 1772442120.
  Clock::pin(Date(1772442000 + 125.5));  // NULL finish reads as now: 09:02:05 -> 09:02:00
  DAO dao(file);
  ASSERT_TRUE(dao.isReady());
  auto db = Database::open(file);
  EXPECT_EQ(db->int64ForQuery("SELECT finish_m FROM time_intervals WHERE guid = 'a'"), 1772442120);
  // Only the minute column takes the current time. The finish itself must stay NULL, or a running
  // interval would be ended by the migration.
  EXPECT_TRUE(*db->int64ForQuery("SELECT finish IS NULL FROM time_intervals WHERE guid = 'a'"));
  EXPECT_EQ(db->int64ForQuery("SELECT sync_status FROM time_intervals WHERE guid = 'a'"), 1);
  EXPECT_EQ(db->int64ForQuery("SELECT sync_status FROM time_intervals WHERE guid = 'b'"), 0);
  // Step 12 moved goals and their type into goal_category, step 13 gave them a sound, step 16
  // turned the old goal_type into the duration type, step 21 repaired is_deleted 2.
  ResultSet rs = db->executeQuery(
      "SELECT guid, goal_type, goal_duration_type, alert_sound, is_deleted, duration FROM goals "
      "ORDER BY guid");
  std::vector<std::tuple<std::string, int64_t, int64_t, std::string, int64_t>> goals;
  while (rs.next())
    goals.emplace_back(*rs.stringAt(0), rs.int64At(1), rs.int64At(2), *rs.stringAt(3),
                       rs.int64At(4));
  using G = std::tuple<std::string, int64_t, int64_t, std::string, int64_t>;
  // Text compares by byte value in SQLite, so "G2" sorts before "g0". The old types 0, 2 and 3 now
  // stand in the third field, and the deletion mark 2 has become 0 while 1 is kept.
  EXPECT_EQ(goals, (std::vector<G>{{"G2", 0, 2, "alarm3.aiff", 0},
                                   {"g0", 0, 0, "alarm3.aiff", 0},
                                   {"g3", 0, 3, "alarm3.aiff", 1}}));
  // The deleted goal g3 keeps its link too, hence three rows.
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM goal_category WHERE category_guid = 'C1'"), 3);
  EXPECT_EQ(db->int64ForQuery("SELECT COUNT(*) FROM goals2"), 3);
}

TEST_F(DaoSchemaTest, FailedStepLeavesTheFileAsItWasAndIsReported) {
  std::string file = home() + "/v9.sqlite";
  {
    auto db = oldfixture::buildAtVersion(file, 9);
    // Adding a column that already exists is an error in SQLite, so step 10 fails in a predictable
    // way.
    db->executeUpdate("ALTER TABLE categories ADD is_archived INTEGER DEFAULT 0");  // clashes at 10
    db->executeUpdate("INSERT INTO categories (guid, name) VALUES ('C1', 'kept')");
  }
  const std::string before = oldfixture::fileBytes(file);
  for (int attempt = 0; attempt < 2; ++attempt) {  // the next start tries again, same result
    auto log = Log::addCaptureLogger();
    DAO dao(file);
    EXPECT_FALSE(dao.isReady());
    ASSERT_TRUE(dao.openError());
    EXPECT_EQ(dao.openError()->code, DAO::kErrorMigration);
    EXPECT_EQ(dao.currentVersion(), 9);
    // The error text says "apply", not "applied", so it does not trip this check.
    EXPECT_FALSE(log->contains("applied"));  // steps before 10 were undone with it
    EXPECT_TRUE(log->contains("[ERROR]"));
    EXPECT_TRUE(log->contains("] Could not apply migration in version 10"));
    // Writes fail, reads are empty, nothing crashes.
    EXPECT_FALSE(dao.saveCategory(DAO::categoryWithName("x", 1, "cat_1")));
    EXPECT_TRUE(dao.categories().empty());
    // Checked after the refused save, so this covers both the failed migration and the write
    // attempt.
    EXPECT_EQ(oldfixture::fileBytes(file), before);
  }
}

TEST_F(DaoSchemaTest, FileThatIsNotADatabaseIsReportedAndNotOverwritten) {
  std::string file = home() + "/database.sqlite";
  {
    std::ofstream out(file, std::ios::binary);
    // SQLite takes an empty file for a new database, so the file needs real content, longer than
    // the 100-byte header, to be refused.
    for (int i = 0; i < 200; ++i) out << "this is not an SQLite file, just text\n";
  }
  const std::string before = oldfixture::fileBytes(file);
  DAO dao(file);
  EXPECT_FALSE(dao.isReady());
  ASSERT_TRUE(dao.openError());
  // SQLite reads the header only on first use, so this failure shows up after the file has been
  // opened; the text checked is SQLite's own message.
  EXPECT_NE(dao.openError()->failureReason.find("not a database"), std::string::npos)
      << dao.openError()->failureReason;
  EXPECT_FALSE(dao.saveCategory(DAO::categoryWithName("x", 1, "cat_1")));
  EXPECT_EQ(dao.numberOfCategories(), 0);
  EXPECT_EQ(oldfixture::fileBytes(file), before);
  EXPECT_FALSE(fs::exists(file + "-journal"));
}

TEST_F(DaoSchemaTest, UnopenableFileIsReported) {
  std::string dir = home() + "/blocked";
  fs::create_directories(dir + "/database.sqlite");  // a folder where the file should be
  DAO dao(dir + "/database.sqlite");
  EXPECT_FALSE(dao.isReady());
  ASSERT_TRUE(dao.openError());
  // Unlike a failed migration, here there is no connection at all: the code differs and dbQueue()
  // is null, yet reads must still return empty lists.
  EXPECT_EQ(dao.openError()->code, DAO::kErrorNotOpened);
  EXPECT_EQ(dao.dbQueue(), nullptr);
  EXPECT_TRUE(dao.allCategories().empty());
}
