// Opening of the database file: creation of version 1, the default activity types and the
// migration chain to version 24. All of it runs in one exclusive transaction, so a failed step
// leaves the file exactly as it was (same version, same rows) and the next start tries again.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <iterator>
#include <vector>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/GUID.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/DefaultTypes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {

// Keeps the schema as data (the version 1 tables, an ordered list of steps, a table of default
// types) and plays it against the file. open() makes the folder, opens the queue and hands each
// attempt to runOpening, which reads the stored version, builds the first tables in a fresh file
// and passes on to migrate. currentVersion_ is read anew on each attempt, so a retry after a busy
// lock starts from what the file says by then. The outcome of opening is left in dbQueue_ and
// openError_ instead of being returned. The repair of intervals that end before they start is a
// separate entry, which needs a ready store and the index made by step 25.
constexpr int kKeptFreeHeapBytes = 64 << 20;

// The application opens its data before its loggers exist; whoever waits is told on the
// terminal either way.
void sayWaiting(const std::string& text) {
  if (Log::isEnabled(LogLevel::Warning)) {
    ZLOG_WARN("{}", text);
  } else {
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// This text has to keep its version 1 shape, because a new file also runs the whole chain of steps
// afterwards. With is_archived already here, for example, the ALTER of step 10 would fail on a
// duplicate column and no new file could be opened.
const char* const kCreateCategoriesV1 =
    "CREATE TABLE categories (guid TEXT PRIMARY KEY, name TEXT NOT NULL, color INTEGER, "
    "image_guid TEXT, order_num INTEGER, is_group INTEGER DEFAULT 0, parent_guid TEXT, "
    "revision INTEGER, sync_status INTEGER, modified_date INTEGER, is_deleted INTEGER, "
    "FOREIGN KEY(parent_guid) REFERENCES categories(guid))";
const char* const kCreateLogsV1 =
    "CREATE TABLE logs (guid TEXT PRIMARY KEY, start_date INTEGER, state INTEGER, comment TEXT, "
    "category_guid TEXT NOT NULL, planned_duration INTEGER, revision INTEGER, "
    "sync_status INTEGER, modified_date INTEGER, is_deleted INTEGER, "
    "FOREIGN KEY(category_guid) REFERENCES categories(guid))";
// An interval has no type or comment of its own at this version. Steps 3 and 5 add the columns,
// and steps 4 and 6 fill them from the interval's log.
const char* const kCreateIntervalsV1 =
    "CREATE TABLE time_intervals (guid TEXT PRIMARY KEY, start INTEGER, finish INTEGER, "
    "log_guid TEXT NOT NULL, revision INTEGER, sync_status INTEGER, modified_date INTEGER, "
    "is_deleted INTEGER, FOREIGN KEY(log_guid) REFERENCES logs(guid))";
// A goal holds exactly one type here; step 12 turns that column into rows of goal_category.
const char* const kCreateGoalsV9 =
    "CREATE TABLE goals (guid TEXT PRIMARY KEY, name TEXT NOT NULL, category_guid TEXT NOT NULL, "
    "goal_type INTEGER DEFAULT 0, duration INTEGER DEFAULT 0, alert INTEGER DEFAULT 0, "
    "is_deleted INTEGER, FOREIGN KEY(category_guid) REFERENCES categories(guid))";
// The copy in step 12 names neither sync_status nor revision, so carried-over goals take the
// defaults 1 and 0 and count as changed rows for the next sync.
const char* const kCreateGoalsV12 =
    "CREATE TABLE goals (guid TEXT PRIMARY KEY, name TEXT NOT NULL, goal_type INTEGER DEFAULT 0, "
    "duration INTEGER DEFAULT 0, alert INTEGER DEFAULT 0, sync_status INTEGER DEFAULT 1, "
    "revision INTEGER DEFAULT 0, is_deleted INTEGER)";
// Nothing here stops the same pair from being stored twice. Code that writes links has to remove
// the old ones first, and code that reads them has to drop doubles.
const char* const kCreateGoalCategoryV12 =
    "CREATE TABLE goal_category (category_guid TEXT NOT NULL, goal_guid TEXT NOT NULL, "
    "FOREIGN KEY(category_guid) REFERENCES categories(guid), "
    "FOREIGN KEY(goal_guid) REFERENCES goals(guid))";

// Runs the statements in order; false at the first failure.
bool runAll(Database& db, const std::vector<const char*>& statements) {
  // An empty list succeeds, which the steps made only of data work rely on. Statements before a
  // failing one have already taken effect; undoing them is left to the rollback of the surrounding
  // transaction.
  for (const char* sql : statements)
    if (!db.executeUpdate(sql)) return false;
  return true;
}

// For each row of `select` (guid, value): "UPDATE ... SET <column> = ? WHERE LOWER(guid) = ?".
// Rows are written while the query is still being read, as the older versions did.
bool copyPerRow(Database& db, const char* select, const char* update) {
  ResultSet rs = db.executeQuery(select);
  if (!rs.valid()) return false;
  while (rs.next()) {
    std::string guid = rs.stringAt(0).value_or("");
    // The update compares with LOWER(guid), so the bound value must be lower case too: "AB-1" is
    // bound as "ab-1". The cast to unsigned char is needed because std::tolower is undefined for
    // negative values.
    for (auto& c : guid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Null is bound as null and not as empty text, so an interval whose log has no comment keeps a
    // null comment in step 6.
    SqlValue value = rs.isNull(1) ? SqlValue() : SqlValue(rs.stringAt(1));
    if (!db.executeUpdate(update, {value, guid})) return false;
  }
  // next() gives false at the end of the rows and also when reading breaks off, so the error flag
  // is what tells a complete copy from a partial one.
  return !rs.hadError();
}

// Gives a GUID the form that LOWER(guid) has in the updates of steps 15 and 16.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One version of the schema. migrate runs the statements, then the data work if there is any, then
// stores the version number; a failure in the first two ends the whole chain.
struct Step {
  int version;
  std::vector<const char*> statements;
  // Logged when the step fails, unless the data work has pointed the message at a more exact one.
  // Both are string literals, so the pointer stays valid after the data function returns.
  const char* failure;
  // Decides whether a failed write of user_version fails the step. When false, the step is judged
  // by its statements and data work alone.
  bool pragmaChecked;
  // Data work after the statements; returns false with the message to log in *failure.
  std::function<bool(Database&, const char** failure)> data;
};

// The list must stay in ascending order, as migrate walks it once from front to back: a file at
// version 22 runs 23, 24, 25 and 26. A new step goes at the end with the next number. Changing an
// existing step does nothing for files that are already past it.
std::vector<Step> migrationSteps() {
  return {
      {2,
       {"CREATE INDEX 'time_interval_start' ON 'time_intervals' ('start')",
        "CREATE INDEX 'time_interval_finish' ON 'time_intervals' ('finish')",
        "CREATE INDEX 'log_state' ON 'logs'('state')"},
       "Could not apply index update in version 2",
       true,
       nullptr},
      {3,
       {"ALTER TABLE time_intervals ADD category_guid TEXT NOT NULL DEFAULT ''"},
       "Could not apply migration in version 3",
       true,
       nullptr},
      {4,
       {},
       "Could not apply migration in version 4",
       false,
       [](Database& db, const char**) {
         // The stored type is copied as text; a log's category_guid is NOT NULL.
         return copyPerRow(db,
                           "SELECT ti.guid, l.category_guid FROM time_intervals ti INNER JOIN "
                           "logs l ON ti.log_guid=l.guid",
                           "UPDATE time_intervals SET category_guid = ? WHERE LOWER(guid) = ?");
       }},
      {5,
       {"ALTER TABLE time_intervals ADD comment TEXT"},
       "Could not apply migration in version 5",
       true,
       nullptr},
      {6,
       {},
       "Could not apply migration in version 6",
       false,
       [](Database& db, const char**) {
         // Needs the column added by step 5. An interval whose log_guid matches no log is not in
         // the join and keeps its null comment.
         return copyPerRow(db,
                           "SELECT ti.guid, l.comment FROM time_intervals ti INNER JOIN logs l ON "
                           "ti.log_guid=l.guid",
                           "UPDATE time_intervals SET comment = ? WHERE LOWER(guid) = ?");
       }},
      {7,
       {"ALTER TABLE logs ADD plan_type INTEGER", "ALTER TABLE logs ADD planned_finish INTEGER"},
       "Could not apply migration in version 7",
       true,
       nullptr},
      {8,
       {"ALTER TABLE logs ADD plan_alert_time INTEGER",
        "ALTER TABLE logs ADD plan_alert_repeat_interval INTEGER",
        "ALTER TABLE logs ADD plan_alert_repeat_times INTEGER"},
       "Could not apply migration in version 8",
       true,
       nullptr},
      {9, {kCreateGoalsV9}, "Could not apply migration in version 9", true, nullptr},
      {10,
       {"ALTER TABLE categories ADD is_archived INTEGER DEFAULT 0"},
       "Could not apply migration in version 10",
       true,
       nullptr},
      {11,
       {"CREATE INDEX 'intervals_log_guid' ON 'time_intervals' ('log_guid')",
        "CREATE INDEX 'intervals_cat_guid' ON 'time_intervals' ('category_guid')",
        "CREATE INDEX 'logs_cat_guid' ON 'logs' ('category_guid')"},
       "Could not apply migration in version 11",
       true,
       nullptr},
      {12,
       {"ALTER TABLE goals RENAME TO goals2", kCreateGoalsV12,
        "INSERT INTO goals (guid, name, goal_type, duration, alert, is_deleted) SELECT guid, name, "
        "goal_type, duration, alert, is_deleted FROM goals2",
        kCreateGoalCategoryV12,
        "INSERT INTO goal_category (goal_guid, category_guid) SELECT guid, category_guid FROM "
        "goals2"},
       "Could not apply migration in version 12",
       true,
       nullptr},
      {13,
       {"ALTER TABLE goals ADD alert_sound TEXT NULL"},
       "Could not apply migration in version 13",
       true,
       [](Database& db, const char**) {
         // Runs after the ALTER of the same step, since the column must exist first. It touches
         // only goals present at this moment; later ones get their sound when they are inserted.
         return db.executeUpdate("UPDATE goals SET alert_sound=?", {"alarm3.aiff"});
       }},
      {14,
       {"UPDATE time_intervals SET sync_status=1 WHERE revision IS NULL"},
       "Could not apply migration in version 14",
       true,
       nullptr},
      {15,
       {"ALTER TABLE time_intervals ADD start_m INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD finish_m INTEGER NOT NULL DEFAULT 0"},
       "Could not apply migration in version 15",
       false,
       [](Database& db, const char** failure) {
         *failure =
             "Could not apply migration in version 15, error while updating table with "
             "minute values";
         struct Row {
           std::string guid;
           Date start, finish;
         };
         // All rows are gathered first, and the inner block ends the query before the first
         // update, so the table is not changed while it is being read.
         std::vector<Row> rows;
         {
           ResultSet rs = db.executeQuery("SELECT guid, start, finish FROM time_intervals");
           if (!rs.valid()) return false;
           while (rs.next()) {
             // A missing time counts as now, in the minute columns only.
             rows.push_back({rs.stringAt(0).value_or(""), rs.dateAt(1).value_or(Clock::now()),
                             rs.dateAt(2).value_or(Clock::now())});
           }
           if (rs.hadError()) return false;
         }
         for (const auto& row : rows) {
           if (!db.executeUpdate(
                   "UPDATE time_intervals SET start_m = ?, finish_m = ? WHERE LOWER(guid) = ?",
                   {DateExtension::dateWithZeroSeconds(row.start),
                    DateExtension::dateWithZeroSeconds(row.finish), lower(row.guid)}))
             return false;
         }
         return true;
       }},
      {16,
       {"ALTER TABLE goals ADD goal_duration_type INTEGER NOT NULL DEFAULT 0"},
       "Could not apply migration in version 16",
       false,
       [](Database& db, const char** failure) {
         *failure = "Could not apply migration in version 16 while setting goal_duration_type";
         // The old goal_type moves into goal_duration_type row by row, and only then is goal_type
         // set to 0 for the whole table. A goal with goal_type 2 ends with goal_duration_type 2
         // and goal_type 0; in the reverse order, 0 would be copied everywhere.
         ResultSet rs = db.executeQuery("SELECT guid, goal_type FROM goals");
         if (!rs.valid()) return false;
         while (rs.next()) {
           if (!db.executeUpdate("UPDATE goals SET goal_duration_type = ? WHERE LOWER(guid) = ?",
                                 {rs.int64At(1), lower(rs.stringAt(0).value_or(""))}))
             return false;
         }
         if (rs.hadError()) return false;
         // Ends the read before the update of the whole table that follows.
         rs.close();
         db.executeUpdate("UPDATE goals SET goal_type = 0");  // result not checked
         return true;
       }},
      {17,
       {"ALTER TABLE goals ADD modified_date INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD modified_by TEXT",
        "ALTER TABLE categories ADD modified_by TEXT", "ALTER TABLE logs ADD modified_by TEXT",
        "ALTER TABLE goals ADD modified_by TEXT"},
       "Could not apply migration in version 17",
       false,
       nullptr},
      {18,
       {"CREATE INDEX 'time_interval_revision' ON 'time_intervals' ('revision')",
        "CREATE INDEX 'log_revision' ON 'logs' ('revision')",
        "CREATE INDEX 'category_revision' ON 'categories' ('revision')",
        "CREATE INDEX 'goal_revision' ON 'goals' ('revision')",
        "CREATE INDEX 'time_interval_status' ON 'time_intervals' ('sync_status')",
        "CREATE INDEX 'log_status' ON 'logs' ('sync_status')",
        "CREATE INDEX 'category_status' ON 'categories' ('sync_status')",
        "CREATE INDEX 'goal_status' ON 'goals' ('sync_status')"},
       "Could not apply migration in version 18",
       false,
       nullptr},
      {19,
       {"ALTER TABLE goals ADD order_num INTEGER NOT NULL DEFAULT 0"},
       "Could not apply migration in version 19",
       false,
       nullptr},
      {20,
       {"ALTER TABLE categories ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE logs ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE goals ADD updated_on INTEGER NOT NULL DEFAULT 0"},
       "Could not apply migration in version 20",
       false,
       nullptr},
      {21,
       {"UPDATE goals SET is_deleted = 0 WHERE is_deleted > 1"},
       "Could not apply migration in version 21",
       false,
       nullptr},
      {22,
       {"CREATE INDEX 'log_guid' ON 'logs' ('guid')"},
       "Could not apply migration in version 22",
       false,
       nullptr},
      {23,
       {"CREATE INDEX 'logs_updated_on' ON 'logs' ('updated_on')",
        "CREATE INDEX 'intervals_updated_on' ON 'time_intervals' ('updated_on')",
        "CREATE INDEX 'intervals_log_guid_finish' ON 'time_intervals' ('log_guid', 'finish');"},
       "Could not apply migration in version 23",
       false,
       nullptr},
      {24,
       {"CREATE INDEX 'logs_deleted_updated_on' ON 'logs' ('is_deleted', 'updated_on')"},
       "Could not apply migration in version 24",
       false,
       nullptr},
      // Only intervals that end before they start are in it, so the check on every opening reads
      // an empty index.
      {25,
       {"CREATE INDEX 'intervals_backwards' ON 'time_intervals' ('guid') WHERE finish < start"},
       "Could not apply migration in version 25",
       false,
       nullptr},
      // A period's intervals include those that span it whole (begun before, ended after): with
      // the start beside the finish in the index, those are found from the index alone instead
      // of reading every later interval's row.
      {26,
       {"DROP INDEX IF EXISTS 'time_interval_finish'",
        "CREATE INDEX 'time_interval_finish' ON 'time_intervals' ('finish', 'start')"},
       "Could not apply migration in version 26",
       false,
       nullptr},
  };
}

// A type offered in a new file. The name is passed through L() before it is stored, so the text
// here is the key and not necessarily what the user sees.
struct DefaultType {
  const char* name;
  uint64_t color;
  const char* image;
};
const DefaultType kDefaultTypes[] = {
    {"Sleep", 0x88697B, "cat_111"},    {"Transport", 0xC74A6C, "cat_81"},
    {"Work", 0xF38725, "cat_36"},      {"Eat", 0x999647, "cat_48"},
    {"Sport", 0x245C95, "cat_89"},     {"Read", 0x8A704D, "cat_96"},
    {"Shop", 0x32514B, "cat_80"},      {"Entertainment", 0x6EA6BF, "cat_98"},
    {"Housework", 0x8DB173, "cat_53"}, {"Cinema", 0x707175, "cat_45"},
    {"Walk", 0x62C0DC, "cat_102"},     {"Study", 0xBCA68E, "cat_27"},
    {"Internet", 0xADB9C7, "cat_69"},
};
}  // namespace

// Taken from the array itself, so an added or removed entry changes the count without further
// edits; with the present table it is 13.
int64_t DefaultTypes::count() { return static_cast<int64_t>(std::size(kDefaultTypes)); }

std::string DAO::defaultPath() {
  return (std::filesystem::path(Home::appGroup()) / kFileName).string();
}

void DAO::open() {
#ifdef __GLIBC__
  // A period read makes and frees several objects per interval. By default the C library hands
  // the freed top of the heap back to the system at once, and the next read faults it all in
  // again, which makes a read of years cost many times its share; keep up to this much instead.
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeapBytes);
#endif
  // The error code keeps the call from throwing and is not looked at: a folder that already exists
  // is no error, and one that could not be made shows when the file in it is opened.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  Error error;
  dbQueue_ = DatabaseQueue::open(path_, &error);
  if (!dbQueue_) {
    openError_ =
        Error{kErrorDomain, kErrorNotOpened, "Could not open the database", error.failureReason};
    ZLOG_ERROR("Could not open the database: {}", error.failureReason);
    return;
  }
  // Two flags, because the work can succeed and the commit still fail. Opening counts as done only
  // when both are true.
  bool migrated = false;
  bool committed = false;
  std::string reason;
  // Another process (an extension, a restore in progress) may hold the write lock for longer than
  // one busy timeout: opening waits for it, says so, and gives up only after kOpenWaitAttempts.
  // The first attempt waits briefly, so that the wait is announced at once.
  const int busyTimeout = dbQueue_->busyTimeoutMs();
  auto setBusyTimeout = [&](int ms) {
    dbQueue_->inDatabase([ms](Database& db) { db.setBusyTimeoutMs(ms); });
  };
  // Taking the smaller of the two means a queue already set to a shorter timeout is not made to
  // wait longer on the first attempt.
  setBusyTimeout(std::min(busyTimeout, kOpenFirstWaitMs));
  for (int attempt = 1;; ++attempt) {
    // Each attempt starts clean, so a message from an earlier busy attempt cannot be reported for
    // a later failure of another kind.
    reason.clear();
    error = Error{};
    migrated = false;
    committed = dbQueue_->inTransaction(
        [&](Database& db, bool& rollback) {
          migrated = runOpening(db, rollback);
          if (!migrated) {
            // Fetched inside the transaction, before the rollback runs on the same connection and
            // can replace the message.
            reason = db.lastErrorMessage();
            rollback = true;
          }
        },
        &error);
    // Only a busy error is worth another attempt. Success, any other error, or the last permitted
    // attempt ends the loop.
    if ((committed && migrated) || !Database::isBusyCode(static_cast<int>(error.code)) ||
        attempt >= kOpenWaitAttempts)
      break;
    // The short first wait is over, so from here on the queue's own timeout applies.
    if (attempt == 1) {
      sayWaiting("The data is busy: another program is changing it. Waiting for it to finish");
      setBusyTimeout(busyTimeout);
    } else {
      // Counts the full waits only, not the short first one. With a timeout of 5000 ms, the third
      // attempt reports 2 * 5000 / 1000 = 10 s.
      sayWaiting("The data is still busy after " +
                 std::to_string((attempt - 1) * busyTimeout / 1000) + " s; waiting");
    }
  }
  // Needed after success as well: when the first attempt gets through, the short timeout is still
  // set.
  setBusyTimeout(busyTimeout);
  dbQueue_->inDatabase([](Database& db) { db.sizeCachesForFile(); });
  if (!committed || !migrated) {
    // The reason is still empty when the work itself succeeded and the commit did not; the
    // transaction's own error then explains the failure.
    if (reason.empty()) reason = error.failureReason;
    openError_ = Error{kErrorDomain, kErrorMigration, "Could not open the database", reason};
    ZLOG_ERROR("Database opening failed; the file is left as it was: {}", reason);
  }
}

bool DAO::runOpening(Database& db, bool& rollback) {
  auto version = db.int64ForQuery("PRAGMA user_version");
  if (!version) return false;  // not a database, unreadable
  // Holds the version found in the file at the start of this attempt. migrate compares against it
  // and does not raise it as steps are applied.
  currentVersion_ = static_cast<int>(*version);
  // SQLite reports 0 for a file whose user_version was not set, so this is the branch for a new
  // file. currentVersion_ stays 0 after the tables are made, which does no harm, since the first
  // step has number 2 and both 0 and 1 lie below it.
  if (currentVersion_ <= 0) {
    // The foreign-key switch has no effect inside a transaction; kept as the files were made.
    ResultSet fk = db.executeQuery("PRAGMA foreign_keys = ON");
    bool ok = fk.valid();
    fk.close();
    // The chain stops at the first failure, so version 1 is stored only once all three tables
    // exist, and the default types are added only after that.
    if (ok && db.executeUpdate(kCreateCategoriesV1) && db.executeUpdate(kCreateLogsV1) &&
        db.executeUpdate(kCreateIntervalsV1) && db.executeUpdate("PRAGMA user_version = 1")) {
      initCategories(db);
    }
  }
  return migrate(db, rollback);
}

// Looks first in a read and starts a write only when there is something to repair, so an ordinary
// start does not ask for the write lock. Returns true when nothing needed repair, and false when
// the store is not ready or the read or write fails.
bool DAO::repairBackwardIntervals(Error* error) {
  if (!isReady()) return false;
  // The index holds only intervals that end before they start: with none, this reads nothing.
  bool any = false;
  // The query asks for the same rows the repair would change: not deleted and within the
  // repairable limit. An interval too far backwards stays in the index for good, and without the
  // limit it would cause a write each time. INDEXED BY makes SQLite reject the statement if the
  // index is absent.
  if (!read(
          [&](Database& db) {
            any = db.int64ForQuery(
                          "SELECT EXISTS (SELECT 1 FROM time_intervals INDEXED BY "
                          "intervals_backwards WHERE finish < start AND is_deleted = 0 AND "
                          "start - finish <= ?)",
                          {kRepairableBackwardsSeconds})
                      .value_or(0) != 0;
          },
          error))
    return false;
  if (!any) return true;
  return write("Repairing intervals that end before they start",
               [&](Database& db, bool&) { return repairBackwardIntervals(db); }, error);
}

bool DAO::repairBackwardIntervals(Database& db) {
  struct Backwards {
    std::string guid, log;
    double start, finish;
  };
  // The rows are collected before any update, because setting finish to start takes a row out of
  // the very index the query is walking.
  std::vector<Backwards> found;
  {
    ResultSet rs = db.executeQuery(
        "SELECT guid, log_guid, start, finish, is_deleted FROM time_intervals "
        "INDEXED BY intervals_backwards WHERE finish < start");
    while (rs.next()) {
      const double start = rs.doubleAt(2), finish = rs.doubleAt(3);
      if (rs.boolAt(4)) continue;
      if (!isRepairableBackwards(start, finish)) {
        ZLOG_WARN("Interval {} of activity {} ends {:.2f} s before it starts; left as it is",
                  rs.stringAt(0).value_or(""), rs.stringAt(1).value_or(""), start - finish);
        continue;
      }
      found.push_back({rs.stringAt(0).value_or(""), rs.stringAt(1).value_or(""), start, finish});
    }
  }
  // One time for the whole run, so all repaired rows carry the same updated_on.
  const int64_t at = Clock::now().seconds();
  for (const auto& b : found) {
    ZLOG_WARN("Interval {} of activity {} ended {:.2f} s before it started; stored as zero length",
              b.guid, b.log, b.start - b.finish);
    // With start 1000 and finish 999.5, a repairable row ends with finish 1000 and drops out of
    // the partial index. The minute columns are levelled in the same way, and sync_status 1
    // together with the new time sends the repair out with the next sync.
    if (!db.executeUpdate("UPDATE time_intervals SET finish = start, finish_m = start_m, "
                          "sync_status = 1, updated_on = ? WHERE guid = ?",
                          {at, b.guid}))
      return false;
  }
  return true;
}

bool DAO::migrate(Database& db, bool& rollback) {
  for (const Step& step : migrationSteps()) {
    if (step.version <= currentVersion_) continue;
    const char* failure = step.failure;
    bool ok = runAll(db, step.statements);
    if (ok && step.data) ok = step.data(db, &failure);
    if (ok) {
      bool pragma = db.executeUpdate("PRAGMA user_version = " + std::to_string(step.version));
      if (step.pragmaChecked) ok = pragma;
    }
    if (!ok) {
      // Undoes the whole chain and not just this step: a file at 22 that fails in step 25 is at 22
      // again afterwards.
      rollback = true;
      ZLOG_ERROR("{}", failure);
      return false;
    }
    ZLOG_INFO("Version {} applied", step.version);
  }
  return true;
}

Ref<LogCategory> DAO::categoryWithName(const std::string& name, uint64_t color,
                                       const std::string& image) {
  auto category = std::make_shared<LogCategory>();
  // The GUID is generated on each call, so two files created separately hold the same default
  // types under different GUIDs.
  category->guid = generateGUID();
  category->name = name;
  category->color = color;
  category->imageGuid = image;
  return category;
}

// Runs once in the life of a file, when its first tables are made. The translated name is what
// gets stored, so changing the language later does not rename these types.
void DAO::initCategories(Database& db) {
  for (const auto& type : kDefaultTypes)
    saveDefaultCategory(categoryWithName(L(type.name), type.color, type.image), db);
}

bool DAO::saveDefaultCategory(const Ref<LogCategory>& category, Database& db) {
  // May name only version 1 columns, because it runs before the migration steps. sync_status 1
  // marks the type as not yet uploaded, and is_deleted is written out because the column has no
  // default and null would not pass a test for 0.
  return db.executeUpdate(
      "INSERT INTO categories (guid, name, color, image_guid, is_group, parent_guid, order_num, "
      "sync_status, is_deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {category->guid, category->name, category->color, category->imageGuid, 0, nullptr, 0, 1, 0});
}
