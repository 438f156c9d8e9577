// The extensions' statements over the shared "database.sqlite": reads the live types and the
// open activities with their intervals, writes new, changed and removed activities. Every row it
// writes is marked changed locally (sync_status 1) so that the application's sync sends it, and
// every committed write raises the app-group flag "widgetUpdatedActivity".
//
// One instance per WidgetManager, with its own connection, opened once at creation when the file
// exists (a file made later stays unseen). No schema check, no migration, no cache. The
// connection waits for a busy file (the application or another extension writing) and write
// transactions take the write lock up front. A change that depends on what is stored reads it
// inside the transaction that writes it (inTransaction() with the statement-level operations).
// A read that failed is reported (lastReadFailed(), busy()), never taken for "nothing".
// Caller's thread; no locks of its own.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/WidgetActivity.h"
#include "bridge/WidgetType.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class Database;

class WidgetDAO {
 public:
  static constexpr const char* kUpdatedFlag = "widgetUpdatedActivity";

  explicit WidgetDAO(const std::string& path);
  ~WidgetDAO();
  WidgetDAO(const WidgetDAO&) = delete;
  WidgetDAO& operator=(const WidgetDAO&) = delete;

  // Null when the file did not exist at creation (every read is then empty, every write fails)
  // or could not be opened.
  Database* db() const { return db_.get(); }

  // Whether the last read failed (its answer was empty for that reason, not for lack of rows). A
  // file that is there but cannot be opened fails every read.
  bool lastReadFailed() const { return lastReadFailed_; }
  // Whether the last failure, read or write, was another process holding the file past the busy
  // timeout.
  bool busy() const { return busy_; }
  // What the last failure was, in SQLite's words ("file is not a database", ...).
  const std::string& failureReason() const { return failureReason_; }

  // Called just before each write transaction takes the lock, after whatever the caller read;
  // lets a test change the data in between, as another process may.
  std::function<void()> beforeWrite;

  // Live, unarchived types and groups by order_num, without children.
  std::vector<Ref<WidgetType>> findTypes();
  // Running and paused activities with their live intervals: running first (latest start
  // first), then paused by their latest interval end (latest first; those without intervals
  // last), ties by GUID.
  std::vector<Ref<WidgetActivity>> findActivities();
  // The stored name of the type or group with that GUID (any letter case), archived or not.
  std::optional<std::string> typeName(const std::string& guid);

  // Each write is one transaction; true when it committed (the flag is then raised).
  // Inserts the activity and its intervals, each under a new GUID set on the object.
  bool save(const Ref<WidgetActivity>& activity);
  // Rewrites the activity row; inserts the intervals without a GUID (stored intervals are left
  // as they are: a loaded interval may carry minute-truncated times).
  bool update(const Ref<WidgetActivity>& activity);
  // Soft-deletes the activity and all its intervals.
  bool removeLogSilently(const Ref<WidgetActivity>& activity);

  // Runs `block` as one exclusive transaction; commits when it answers true and raises the flag
  // when it set `wrote`. False when the write lock could not be had (busy()), a statement failed
  // or the block answered false (everything rolled back).
  bool inTransaction(const std::function<bool(bool& wrote)>& block);
  // --- Inside inTransaction ---
  // The activity as stored now with its live intervals, whatever its state; empty when it is not
  // stored or is deleted (*failed when the read itself failed).
  Ref<WidgetActivity> storedActivity(const std::string& guid, bool* failed);
  // Running and paused activities as findActivities() lists them (*failed as above).
  std::vector<Ref<WidgetActivity>> openActivities(bool* failed);
  bool insertActivity(const Ref<WidgetActivity>& activity);
  bool updateActivity(const Ref<WidgetActivity>& activity);
  bool removeActivity(const Ref<WidgetActivity>& activity);

  // Sets the app-group flag "widgetUpdatedActivity" and writes the suite at once.
  void activityUpdated();

  // The date with seconds and fractions cut off, in local wall-clock minutes.
  static Date dateWithZeroSeconds(Date date);
  static std::string generateGUID();

 private:
  bool insertInterval(const Ref<WidgetInterval>& interval, const WidgetActivity& activity);
  void loadIntervals(const Ref<WidgetActivity>& activity);
  // Runs `block` in a shared transaction; records whether anything in it failed.
  void read(const std::function<void()>& block);
  // Whether there is a connection to read from; a file that could not be opened counts as a
  // failed read.
  bool canRead();
  void noteFailure();

  std::unique_ptr<Database> db_;
  std::string openFailure_;  // why a file that exists could not be opened
  bool lastReadFailed_ = false;
  bool busy_ = false;
  std::string failureReason_;
};
