// The extensions' statements over the shared "database.sqlite": reads the live types and the
// open activities with their intervals, writes new, changed and removed activities. Every row it
// writes is marked changed locally (sync_status 1) so that the application's sync sends it, and
// every committed write raises the app-group flag "widgetUpdatedActivity".
//
// One instance per WidgetManager, with its own connection, opened once at creation when the file
// exists (a file made later stays unseen). No schema check, no migration, no cache. The
// connection waits for a busy file (the application or another extension writing) and write
// transactions take the write lock up front. Caller's thread; no locks of its own.
#pragma once
#include <memory>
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

  // Null when the file did not exist at creation (every read is then empty, every write fails).
  Database* db() const { return db_.get(); }

  // Live, unarchived types and groups by order_num, without children.
  std::vector<Ref<WidgetType>> findTypes();
  // Running and paused activities with their live intervals: running first (latest start
  // first), then paused by their latest interval end (latest first; those without intervals
  // last), ties by GUID.
  std::vector<Ref<WidgetActivity>> findActivities();

  // Each write is one transaction; true when it committed (the flag is then raised).
  // Inserts the activity and its intervals, each under a new GUID set on the object.
  bool save(const Ref<WidgetActivity>& activity);
  // Rewrites the activity row; inserts the intervals without a GUID (stored intervals are left
  // as they are: a loaded interval may carry minute-truncated times).
  bool update(const Ref<WidgetActivity>& activity);
  // Soft-deletes the activity and all its intervals.
  bool removeLogSilently(const Ref<WidgetActivity>& activity);

  // Sets the app-group flag "widgetUpdatedActivity" and writes the suite at once.
  void activityUpdated();

  // The date with seconds and fractions cut off, in local wall-clock minutes.
  static Date dateWithZeroSeconds(Date date);
  static std::string generateGUID();

 private:
  bool insertInterval(const Ref<WidgetInterval>& interval, const WidgetActivity& activity);
  bool finish(bool ok);

  std::unique_ptr<Database> db_;
};
