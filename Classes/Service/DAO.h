// The data-access object over the one SQLite file "database.sqlite" in the app-group container.
// It alone creates and migrates the schema (to version 25), and every read and write of activity
// types, activities, intervals, goals and the sync bookkeeping goes through it.
//
// Not a singleton: the composition root makes one with the file's path and hands it to the
// services. Thread-safe: every operation runs as one exclusive transaction on the DAO's serial
// queue and blocks its caller until done. Operations taking `Database& db, bool& rollback` run
// inside a transaction the caller already opened on dbQueue() (sync apply, backup restore) and
// must only be called from such a block; calling any other DAO operation from inside a queue
// block is refused (it fails) instead of deadlocking.
//
// Every write returns whether it was stored; a failing statement is logged and its transaction
// rolled back. Reads run in a shared (deferred) transaction; the reads whose answer is cached or
// decided on take an `Error*` and report a failure (kErrorBusy when another process held the file
// past the busy timeout) instead of answering "nothing". When the file could not be opened or
// migrated, openError() says why, writes fail and reads return nothing.
//
// A change that depends on what is stored (a state change, an edit of an activity that another
// process may have changed) reads it inside the exclusive transaction that writes it: write()
// with the operations that take `Database& db, bool& rollback`.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/DateRange.h"
#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/IntervalSpans.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class Database;
class DatabaseQueue;
class ResultSet;
class SqlValue;
class StoredGuids;
class WatchSyncReset;

// Per-type totals over live rows (the statistics service copies them into its own record).
struct CategoryTotals {
  int64_t duration = 0;  // seconds, sum of finish - start
  int64_t numberOfIntervals = 0;
  int64_t numberOfActivities = 0;
};

class DAO {
 public:
  static constexpr const char* kFileName = "database.sqlite";
  static constexpr const char* kErrorDomain = "DAO";
  static constexpr int kLastVersion = 26;
  // Error codes of openError() and of failed operations.
  static constexpr long kErrorNotOpened = 1;  // the file could not be opened
  static constexpr long kErrorMigration = 2;  // opening or a migration step failed
  static constexpr long kErrorStatement = 3;  // a statement of an operation failed
  // The rows a new activity and a new interval are stored as (bulk loads bind the same).
  static constexpr const char* kInsertLogSql =
      "INSERT INTO logs (guid, start_date, state, comment, planned_duration, plan_type, "
      "planned_finish, plan_alert_time, plan_alert_repeat_interval, plan_alert_repeat_times, "
      "category_guid, sync_status, is_deleted, modified_by, updated_on) VALUES (?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  static constexpr const char* kInsertIntervalSql =
      "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
      "sync_status, is_deleted, category_guid, comment, modified_by, updated_on) VALUES (?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  static constexpr long kErrorNotFound = 4;   // the row to change is not stored (or deleted)
  static constexpr long kErrorBusy = 5;       // another process held the file past the timeout
  // Busy timeouts the opening waits through while another process holds the file (about a minute).
  static constexpr int kOpenWaitAttempts = 13;
  static constexpr int kOpenFirstWaitMs = 300;  // the first attempt, before the wait is announced

  // Earlier builds could close a stretch at a time read before another process's start, so it
  // ended up to this many seconds before it began. Such a stretch is stored as zero length
  // (finish = start) wherever it is met: on opening, on restore and from a sync; one that ends
  // even earlier is not the race's and is refused as before.
  static constexpr double kRepairableBackwardsSeconds = 2;
  static bool isRepairableBackwards(double start, double finish) {
    return finish < start && start - finish <= kRepairableBackwardsSeconds;
  }

  // Stores each live interval the race above left as zero length, logged and marked for upload
  // (the application does so once at start-up, after its logging is set up). One indexed
  // look-up when there is none. False (and *error) when the read or the write failed.
  bool repairBackwardIntervals(Error* error = nullptr);

  // The decoded filesystem path of "database.sqlite" in the app-group container.
  static std::string defaultPath();

  // Creates the file's folder, opens the file (creating it when missing) and brings its schema
  // to version 25. Never fails outright: see openError().
  explicit DAO(const std::string& path);
  ~DAO();
  DAO(const DAO&) = delete;
  DAO& operator=(const DAO&) = delete;

  // --- Opening state ---
  const std::string& path() const { return path_; }
  // The queue of the DAO's one connection; null when the file could not be opened.
  DatabaseQueue* dbQueue() const { return dbQueue_.get(); }
  int currentVersion() const { return currentVersion_; }  // user_version as found on opening
  int lastVersion() const { return kLastVersion; }
  bool needMigration() const { return currentVersion_ < kLastVersion; }
  // False when the file could not be opened or migrated; openError() then tells why.
  bool isReady() const { return dbQueue_ && !openError_; }
  const std::optional<Error>& openError() const { return openError_; }
  // Which interval time columns readers take: true start/finish, false the whole-minute copies.
  bool secondsPrecision() const { return secondsPrecision_; }
  void setSecondsPrecision(bool on) { secondsPrecision_ = on; }
  // The watch bridge, told to resend everything after a sync result that deleted all data.
  void setWatchSyncReset(std::shared_ptr<WatchSyncReset> bridge) { watchSyncReset_ = bridge; }

  // A new, unsaved type with a new GUID and these values (order 0, no parent).
  static Ref<LogCategory> categoryWithName(const std::string& name, uint64_t color,
                                           const std::string& image);

  // Runs `block` as one exclusive transaction: what it reads cannot change before it writes.
  // False (and *error: kErrorBusy, kErrorNotOpened/kErrorMigration, else kErrorStatement) when
  // not ready, refused, busy, failed (the block answered false) or rolled back.
  bool write(const char* what, const std::function<bool(Database& db, bool& rollback)>& block,
             Error* error = nullptr);

  // --- Activity types and groups ---
  std::vector<Ref<LogCategory>> categories();     // not deleted, by order_num
  std::vector<Ref<LogCategory>> allCategories();  // deleted included (their flag not read)
  std::vector<Ref<LogCategory>> categories(bool includeDeleted, Error* error = nullptr);
  bool saveCategory(const Ref<LogCategory>& category);
  bool saveCategory(const Ref<LogCategory>& category, Database& db, bool& rollback);
  bool updateCategory(const Ref<LogCategory>& category);
  bool updateCategory(const Ref<LogCategory>& category, Database& db, bool& rollback);
  bool updateOrders(const std::vector<Ref<LogCategory>>& categories);  // order_num 1, 2, 3, ...
  bool removeCategorySilently(const Ref<LogCategory>& category, Error* error = nullptr);
  // Removes every type or none; *error names the first type that failed.
  bool removeCategoriesSilently(const std::vector<Ref<LogCategory>>& categories,
                                Error* error = nullptr);
  // The live type or group, inside the caller's transaction; empty when not stored or deleted.
  Ref<LogCategory> storedCategory(const std::string& guid, Database& db);
  uint64_t maxOrder(Error* error = nullptr);  // deleted rows included; 0 for no rows
  int64_t numberOfCategories();  // rows not deleted (types and groups, archived included)

  // --- Activities ---
  // Running and paused, intervals newest first.
  std::vector<Ref<TimeLog>> currentActivities(Error* error = nullptr);
  std::vector<Ref<TimeLog>> currentActivities(Database& db, bool& rollback);
  // The activity (also when deleted) with its live intervals; absent when not stored (or, with
  // *error set, when the read failed).
  Ref<TimeLog> timeLogByGUID(const std::string& guid, Error* error = nullptr);
  Ref<TimeLog> timeLogByGUIDIncludingDeleted(const std::string& guid);
  Ref<TimeLog> timeLogByGUIDIncludingDeleted(const std::string& guid, Database& db, bool& rollback);
  // Live activities of the type that have live intervals, by GUID. The paged form counts
  // activities (each comes back whole, on one page only).
  std::vector<Ref<TimeLog>> logsForCategory(const Ref<LogCategory>& category);
  std::vector<Ref<TimeLog>> logsForCategory(const Ref<LogCategory>& category, uint64_t limit,
                                            uint64_t offset);
  // The same activities as the unpaged form, each with its intervals oldest first, handed to
  // `each` one at a time from one read; false when the read failed. `each` must not use the DAO.
  bool eachLogOfCategory(const Ref<LogCategory>& category,
                         const std::function<void(const Ref<TimeLog>&)>& each);
  // Most recently updated activities, deleted ones included (`deleted` does not filter).
  std::vector<Ref<TimeLog>> lastActivitiesLimit(uint64_t limit, uint64_t offset, bool deleted);
  std::vector<std::string> lastDeletedActivities(uint64_t count);  // GUIDs, newest first
  bool saveLog(const Ref<TimeLog>& log);
  bool saveLog(const Ref<TimeLog>& log, Database& db, bool& rollback);
  // Rewrites the stored, live activity from the object: inserts its new intervals, updates the
  // changed ones and removes only the stored intervals the object was read with and no longer
  // lists (one stored after the object was read stays). Fails, changing nothing, for an activity
  // that is not stored or is stored as deleted (a copy never brings a deleted row back).
  bool updateLog(const Ref<TimeLog>& log);
  bool updateLog(const Ref<TimeLog>& log, Database& db, bool& rollback);
  bool removeLogSilently(const Ref<TimeLog>& log, Database& db, bool& rollback);
  // The activity's live intervals by GUID (guid, range, logGuid, syncStatus).
  std::map<std::string, Ref<TimeInterval>> intervalsForLogGuid(const std::string& logGuid,
                                                               Database& db);
  bool removeLogSilently(const Ref<TimeLog>& log);

  // --- Intervals ---
  // Live intervals overlapping the range (absent: any time) of the types (empty: any type),
  // newest start first.
  std::vector<Ref<TimeInterval>> dateIntervalsForDateRange(
      const Ref<DateRange>& range, const std::vector<std::string>& categories);
  std::vector<Ref<TimeInterval>> dateIntervalsForDateRange(const Ref<DateRange>& range);
  // The same intervals of any type as spans, in no order.
  IntervalSpans intervalSpansForDateRange(const Ref<DateRange>& range);
  // At most 500 live intervals of live types whose type name or comments contain the text
  // literally (any case), newest first.
  std::vector<Ref<TimeInterval>> dateIntervalsForSearchString(const std::string& text);
  std::vector<Ref<TimeInterval>> lastIntervalsForTypes(const std::vector<std::string>& categories,
                                                       uint64_t limit);
  // Updates the interval's row, or inserts it under a new GUID (set on the object) with its
  // activity's type and comment.
  // Refused for an activity not stored or deleted, and (changing nothing) for an interval that was
  // removed: a stale copy never brings it back.
  bool saveOrUpdateInterval(const Ref<TimeInterval>& interval);
  bool saveOrUpdateInterval(const Ref<TimeInterval>& interval, Database& db, bool& rollback);
  // Live intervals overlapping the range (of any type), inside the caller's transaction.
  std::vector<Ref<TimeInterval>> dateIntervalsForDateRange(const Ref<DateRange>& range,
                                                           Database& db);
  bool removeTimeInterval(const Ref<TimeInterval>& interval);
  // The live interval with its true times (whatever the precision setting); empty when not
  // stored or deleted. Inside the caller's transaction.
  Ref<TimeInterval> storedInterval(const std::string& guid, Database& db);
  bool removeTimeInterval(const Ref<TimeInterval>& interval, Database& db, bool& rollback);

  // --- Counts and totals ---
  int64_t numberOfActivities();
  int64_t numberOfIntervals();
  CategoryTotals totalStatisticsForCategories(const std::vector<std::string>& categories);
  // Seconds tracked per type over live intervals, from one grouped read kept until the file
  // changes (through this connection, or another's: an extension's or a sync's write).
  std::unordered_map<std::string, int64_t> trackedDurationByType();

  // --- Whole database (inside the caller's transaction) ---
  // Sync delete-all: intervals, activities, types, goals and goal links.
  bool deleteAll(Database& db, bool& rollback);
  // Backup restore: intervals, activities and types; goals and their links stay.
  bool deleteActivitiesAndTypes(Database& db, bool& rollback);

  // --- Sync reads: rows changed here (sync_status 1) or newer than the revision ---
  // A failed read (busy past the timeout) answers empty with *error set: never "no changes".
  std::vector<Ref<LogCategory>> categoriesForSync(int64_t revision, Error* error = nullptr);
  std::vector<Ref<TimeLog>> logsForSync(int64_t revision, Error* error = nullptr);
  std::vector<Ref<TimeInterval>> timeIntervalsForSync(int64_t revision, Error* error = nullptr);
  std::vector<Ref<Goal>> goalsForSync(int64_t revision, Error* error = nullptr);

  // --- Revisions and write times (0 and *error set when the read failed) ---
  int64_t maxRevision(Error* error = nullptr);  // over the four tables
  int64_t maxCategoriesRevisionInDb(Database& db, bool& rollback);
  int64_t maxLogsRevisionInDb(Database& db, bool& rollback);
  int64_t maxIntervalsRevisionInDb(Database& db, bool& rollback);
  int64_t maxGoalsRevisionInDb(Database& db, bool& rollback);
  // The latest updated_on over types, activities and intervals.
  int64_t maxUpdated(Error* error = nullptr);

  // --- Writing a sync result (one transaction: all or nothing) ---
  bool syncTypesToUpdateOnServer(const std::vector<Ref<LogCategory>>& typesToUpdateOnServer,
                                 const std::vector<Ref<LogCategory>>& typesToUpdateOnClient,
                                 const std::vector<Ref<TimeLog>>& activitiesToUpdateOnServer,
                                 const std::vector<Ref<TimeLog>>& activitiesToUpdateOnClient,
                                 const std::vector<Ref<TimeInterval>>& intervalsToUpdateOnServer,
                                 const std::vector<Ref<TimeInterval>>& intervalsToUpdateOnClient,
                                 const std::vector<Ref<Goal>>& goalsToUpdateOnServer,
                                 const std::vector<Ref<Goal>>& goalsToUpdateOnClient,
                                 bool deleteAll, int64_t syncRevision);
  bool syncCategory(const Ref<LogCategory>& category, Database& db, bool& rollback);
  // With `known` (the store's GUID sets), a row is looked up there and added once inserted, and
  // a row whose GUID a stored record of another kind holds is left out (logged).
  bool syncCategory(const Ref<LogCategory>& category, bool checkIfExist, Database& db,
                    bool& rollback, StoredGuids* known = nullptr);
  bool syncActivity(const Ref<TimeLog>& log, Database& db, bool& rollback);
  bool syncActivity(const Ref<TimeLog>& log, bool checkIfExist, Database& db, bool& rollback,
                    StoredGuids* known = nullptr);
  bool syncInterval(const Ref<TimeInterval>& interval, Database& db, bool& rollback);
  bool syncInterval(const Ref<TimeInterval>& interval, bool checkIfExist, Database& db,
                    bool& rollback, StoredGuids* known = nullptr);
  bool syncGoal(const Ref<Goal>& goal, Database& db, bool& rollback);
  bool syncGoal(const Ref<Goal>& goal, bool checkIfExist, Database& db, bool& rollback,
                StoredGuids* known = nullptr);
  bool categoryExists(const std::string& guid, Database& db, bool& rollback);
  bool activityExists(const std::string& guid, Database& db, bool& rollback);
  bool intervalExists(const std::string& guid, Database& db, bool& rollback);
  bool goalExists(const std::string& guid, Database& db, bool& rollback);

  // After a first sync: marks in step, at `revision`, the activities and intervals that were
  // sent (GUIDs given) and not written since the upload snapshot (updated_on <= snapshot).
  // Rows written meanwhile keep sync_status 1.
  bool updateActivitiesAndIntervalsRevision(int64_t revision, int64_t snapshotUpdatedOn,
                                            const std::vector<std::string>& sentActivityGuids,
                                            const std::vector<std::string>& sentIntervalGuids);
  // Sign-out: every row of the four tables back to never synchronised.
  bool unsync();

  // --- Goals ---
  std::vector<Ref<Goal>> goals();  // not deleted, by order
  bool saveGoal(const Ref<Goal>& goal);
  // Updates a live goal and replaces its type links; fails (not found) for a deleted or unknown
  // goal and never undeletes one.
  bool updateGoal(const Ref<Goal>& goal);
  bool removeGoal(const Ref<Goal>& goal);

 private:
  void open();
  bool runOpening(Database& db, bool& rollback);
  bool migrate(Database& db, bool& rollback);
  bool repairBackwardIntervals(Database& db);
  void initCategories(Database& db);
  bool saveDefaultCategory(const Ref<LogCategory>& category, Database& db);

  // Runs a read as one shared transaction; false (and *error) when not ready or when anything it
  // ran failed.
  bool read(const std::function<void(Database& db)>& block, Error* error = nullptr);

  std::vector<Ref<TimeLog>> timeLogsForResultSet(ResultSet& rs);
  // The same, handing each activity over as soon as its last row is read.
  void eachTimeLog(ResultSet& rs, const std::function<void(const Ref<TimeLog>&)>& each);
  Ref<DateRange> rangeFrom(ResultSet& rs, int start, int finish, int startM, int finishM) const;
  std::vector<Ref<TimeInterval>> intervalsForRange(Database& db, const Ref<DateRange>& range,
                                                  const std::vector<std::string>& categories);
  std::vector<Ref<TimeInterval>> intervalList(Database& db, const std::string& sql,
                                              const std::vector<SqlValue>& args,
                                              std::vector<double>* starts = nullptr);
  bool insertGoalLinks(const Ref<Goal>& goal, Database& db);

  std::string path_;
  std::unique_ptr<DatabaseQueue> dbQueue_;
  int currentVersion_ = 0;
  bool secondsPrecision_ = false;
  std::optional<Error> openError_;
  std::shared_ptr<WatchSyncReset> watchSyncReset_;
  // trackedDurationByType's answer and the file's state it was read at: this connection's change
  // count and SQLite's data version (which moves when another connection commits).
  std::unordered_map<std::string, int64_t> trackedDurations_;
  std::optional<std::pair<int64_t, int64_t>> trackedDurationsStamp_;
};
