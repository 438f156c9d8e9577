/*
 * Replays recorded schema statements into a SQLite database up to a chosen version, and lists the
 * columns and index names to expect at the end of the history. buildAtVersion walks the map from
 * history() in ascending key order, then stamps the version number. finalColumns and finalIndexes
 * are literal lists, not derived from that map, so a schema change has to be entered on both
 * sides. The map and both lists are function-local statics, built on the first call and handed out
 * by reference from then on. fileBytes stands apart and touches no database connection.
 */
#include "tests/db/OldDatabaseFixture.h"

#include <fstream>
#include <map>
#include <sstream>

namespace oldfixture {
namespace {
// Schema changes by version, as each version wrote them (data-only versions have none).
const std::map<int, std::vector<std::string>>& history() {
  // The key is the version whose upgrade runs the statements, and std::map keeps the keys
  // ascending, which the replay relies on. Order inside an entry matters too: version 12 must
  // rename goals to goals2 before it can create a new table called goals. SQLite accepts an added
  // NOT NULL column only with a non-null default, hence DEFAULT 0 or DEFAULT '' on those lines.
  // Versions 4, 6, 14 and 21 have no entry.
  static const std::map<int, std::vector<std::string>> h = {
      {1,
       {"CREATE TABLE categories (guid TEXT PRIMARY KEY, name TEXT NOT NULL, color INTEGER, "
        "image_guid TEXT, order_num INTEGER, is_group INTEGER DEFAULT 0, parent_guid TEXT, "
        "revision INTEGER, sync_status INTEGER, modified_date INTEGER, is_deleted INTEGER, "
        "FOREIGN KEY(parent_guid) REFERENCES categories(guid))",
        "CREATE TABLE logs (guid TEXT PRIMARY KEY, start_date INTEGER, state INTEGER, comment "
        "TEXT, category_guid TEXT NOT NULL, planned_duration INTEGER, revision INTEGER, "
        "sync_status INTEGER, modified_date INTEGER, is_deleted INTEGER, FOREIGN "
        "KEY(category_guid) REFERENCES categories(guid))",
        "CREATE TABLE time_intervals (guid TEXT PRIMARY KEY, start INTEGER, finish INTEGER, "
        "log_guid TEXT NOT NULL, revision INTEGER, sync_status INTEGER, modified_date INTEGER, "
        "is_deleted INTEGER, FOREIGN KEY(log_guid) REFERENCES logs(guid))"}},
      {2,
       {"CREATE INDEX time_interval_start ON time_intervals (start)",
        "CREATE INDEX time_interval_finish ON time_intervals (finish)",
        "CREATE INDEX log_state ON logs (state)"}},
      {3, {"ALTER TABLE time_intervals ADD category_guid TEXT NOT NULL DEFAULT ''"}},
      {5, {"ALTER TABLE time_intervals ADD comment TEXT"}},
      {7,
       {"ALTER TABLE logs ADD plan_type INTEGER", "ALTER TABLE logs ADD planned_finish INTEGER"}},
      {8,
       {"ALTER TABLE logs ADD plan_alert_time INTEGER",
        "ALTER TABLE logs ADD plan_alert_repeat_interval INTEGER",
        "ALTER TABLE logs ADD plan_alert_repeat_times INTEGER"}},
      {9,
       {"CREATE TABLE goals (guid TEXT PRIMARY KEY, name TEXT NOT NULL, category_guid TEXT NOT "
        "NULL, goal_type INTEGER DEFAULT 0, duration INTEGER DEFAULT 0, alert INTEGER DEFAULT 0, "
        "is_deleted INTEGER, FOREIGN KEY(category_guid) REFERENCES categories(guid))"}},
      {10, {"ALTER TABLE categories ADD is_archived INTEGER DEFAULT 0"}},
      {11,
       {"CREATE INDEX intervals_log_guid ON time_intervals (log_guid)",
        "CREATE INDEX intervals_cat_guid ON time_intervals (category_guid)",
        "CREATE INDEX logs_cat_guid ON logs (category_guid)"}},
      {12,
       {"ALTER TABLE goals RENAME TO goals2",
        "CREATE TABLE goals (guid TEXT PRIMARY KEY, name TEXT NOT NULL, goal_type INTEGER "
        "DEFAULT 0, duration INTEGER DEFAULT 0, alert INTEGER DEFAULT 0, sync_status INTEGER "
        "DEFAULT 1, revision INTEGER DEFAULT 0, is_deleted INTEGER)",
        "CREATE TABLE goal_category (category_guid TEXT NOT NULL, goal_guid TEXT NOT NULL, "
        "FOREIGN KEY(category_guid) REFERENCES categories(guid), FOREIGN KEY(goal_guid) "
        "REFERENCES goals(guid))"}},
      {13, {"ALTER TABLE goals ADD alert_sound TEXT NULL"}},
      {15,
       {"ALTER TABLE time_intervals ADD start_m INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD finish_m INTEGER NOT NULL DEFAULT 0"}},
      {16, {"ALTER TABLE goals ADD goal_duration_type INTEGER NOT NULL DEFAULT 0"}},
      {17,
       {"ALTER TABLE goals ADD modified_date INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD modified_by TEXT",
        "ALTER TABLE categories ADD modified_by TEXT", "ALTER TABLE logs ADD modified_by TEXT",
        "ALTER TABLE goals ADD modified_by TEXT"}},
      {18,
       {"CREATE INDEX time_interval_revision ON time_intervals (revision)",
        "CREATE INDEX log_revision ON logs (revision)",
        "CREATE INDEX category_revision ON categories (revision)",
        "CREATE INDEX goal_revision ON goals (revision)",
        "CREATE INDEX time_interval_status ON time_intervals (sync_status)",
        "CREATE INDEX log_status ON logs (sync_status)",
        "CREATE INDEX category_status ON categories (sync_status)",
        "CREATE INDEX goal_status ON goals (sync_status)"}},
      {19, {"ALTER TABLE goals ADD order_num INTEGER NOT NULL DEFAULT 0"}},
      {20,
       {"ALTER TABLE categories ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE logs ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE time_intervals ADD updated_on INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE goals ADD updated_on INTEGER NOT NULL DEFAULT 0"}},
      {22, {"CREATE INDEX log_guid ON logs (guid)"}},
      {23,
       {"CREATE INDEX logs_updated_on ON logs (updated_on)",
        "CREATE INDEX intervals_updated_on ON time_intervals (updated_on)",
        "CREATE INDEX intervals_log_guid_finish ON time_intervals (log_guid, finish)"}},
      {24, {"CREATE INDEX logs_deleted_updated_on ON logs (is_deleted, updated_on)"}},
  };
  return h;
}
}  // namespace

// Returns the open connection, owned by the caller, or null if the database can't be opened or a
// schema statement fails. The path should name a new or empty database: the CREATE statements have
// no IF NOT EXISTS, so a table left from an earlier build makes the first one fail. The version
// isn't range-checked: 0 creates no tables, and 30 runs the whole history and stamps 30.
std::unique_ptr<Database> buildAtVersion(const std::string& path, int version) {
  auto db = Database::open(path);
  if (!db) return nullptr;
  for (const auto& [v, statements] : history()) {
    // The keys ascend, so the first one past the target ends the replay. For version 4 the entries
    // 1, 2 and 3 run, key 5 stops the loop, and the database is still stamped 4 although no entry
    // has that number.
    if (v > version) break;
    // No transaction surrounds the replay here, so when a statement fails the earlier ones may
    // already be in the file. A caller that gets null should not go on to use what is at the path.
    for (const auto& sql : statements)
      if (!db->executeUpdate(sql)) return nullptr;
  }
  db->executeUpdate("PRAGMA user_version = " + std::to_string(version));
  return db;
}

// ALTER TABLE ADD puts a column at the end, so each list is the CREATE TABLE order followed by the
// additions in version order. For logs that means the ten columns of version 1, two from version
// 7, three from 8, then modified_by from 17 and updated_on from 20. The goals list starts from the
// table created in version 12, not the one from version 9. The older table stays as goals2, since
// no statement drops it, and keeps its seven columns.
const std::vector<TableColumns>& finalColumns() {
  static const std::vector<TableColumns> c = {
      {"categories",
       {"guid", "name", "color", "image_guid", "order_num", "is_group", "parent_guid", "revision",
        "sync_status", "modified_date", "is_deleted", "is_archived", "modified_by", "updated_on"}},
      {"logs",
       {"guid", "start_date", "state", "comment", "category_guid", "planned_duration", "revision",
        "sync_status", "modified_date", "is_deleted", "plan_type", "planned_finish",
        "plan_alert_time", "plan_alert_repeat_interval", "plan_alert_repeat_times", "modified_by",
        "updated_on"}},
      {"time_intervals",
       {"guid", "start", "finish", "log_guid", "revision", "sync_status", "modified_date",
        "is_deleted", "category_guid", "comment", "start_m", "finish_m", "modified_by",
        "updated_on"}},
      {"goals",
       {"guid", "name", "goal_type", "duration", "alert", "sync_status", "revision", "is_deleted",
        "alert_sound", "goal_duration_type", "modified_date", "modified_by", "order_num",
        "updated_on"}},
      {"goal_category", {"category_guid", "goal_guid"}},
      {"goals2", {"guid", "name", "category_guid", "goal_type", "duration", "alert", "is_deleted"}},
  };
  return c;
}

// The names are in ascending byte order, so a list read from the database has to be sorted the
// same way before the two are compared element by element. The indexes SQLite makes by itself for
// the TEXT primary keys, named sqlite_autoindex_ and so on, are not listed and must be filtered
// out first.
const std::vector<std::string>& finalIndexes() {
  static const std::vector<std::string> i = {"category_revision",
                                             "category_status",
                                             "goal_revision",
                                             "goal_status",
                                             "intervals_backwards",
                                             "intervals_cat_guid",
                                             "intervals_log_guid",
                                             "intervals_log_guid_finish",
                                             "intervals_updated_on",
                                             "log_guid",
                                             "log_revision",
                                             "log_state",
                                             "log_status",
                                             "logs_cat_guid",
                                             "logs_deleted_updated_on",
                                             "logs_updated_on",
                                             "time_interval_finish",
                                             "time_interval_revision",
                                             "time_interval_start",
                                             "time_interval_status"};
  return i;
}

// Reads only the file at the path. Changes that SQLite still keeps in a -wal file beside it don't
// show in the result.
std::string fileBytes(const std::string& path) {
  // Binary mode keeps line-end translation from altering the bytes on platforms that do it.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // Copies the stream buffer in one go, zero bytes included. If the file can't be opened nothing
  // is copied and the result is an empty string, the same as for an empty file, so two equal
  // results prove nothing unless they are also non-empty.
  out << in.rdbuf();
  return out.str();
}

}  // namespace oldfixture
