// The activity service: starts, pauses, resumes and stops activities (turning the running part
// into an interval, or dropping it when shorter than the user's minimum), validates and saves
// activities and intervals edited by the user, removes them, merges the watch's batches, and
// answers the screens' queries. After every change made through it, "LogAddedNotificaiton" is
// posted once (object empty; userInfo {"event": "start" | "pause" | "stop"} for state changes,
// none for edits), unless the change failed or the caller asked for silence.
//
// Ownership: the composition root (UserService) hands over the one DAO. Besides it the service
// keeps two caches, the current (running and paused) activities and activities by GUID. They
// hand out copies: a caller may change what it gets and save it, the cached objects are never
// shared with a caller.
//
// Threads: the screens use it on the main thread, the watch bridge, the bulk delete and the sync
// merge from their own queues. The caches sit behind a mutex that is never held across DAO calls
// or notification posts; a load that raced with a cache drop is not kept. Notifications are
// posted on the calling thread.
//
// Every write reports the DAO's result: a failed write answers false (or empty) and posts
// nothing. Validation failures fill *error (domain "", code 10 or 12; "IntervalError" 201 for an
// interval that ends before it starts) and store nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Model/DateRange.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/IntervalSpans.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class DAO;

class LogService {
 public:
  static constexpr const char* kErrorDomain = "";
  static constexpr long kErrorInvalid = 10;       // no type, or no interval
  static constexpr long kErrorIntersection = 12;  // intervals overlap
  // The stored activity is no longer the one the save was made from (changed elsewhere).
  static constexpr long kErrorChangedElsewhere = 13;
  static constexpr const char* kIntervalErrorDomain = "IntervalError";
  static constexpr long kIntervalErrorNegativeDuration = 201;  // an interval ends before it starts

  static LogService& sharedInstance();

  // Drops both caches, then keeps the DAO.
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const;
  // Drops both caches (after writes, and from outside after bulk changes of the database).
  void cleanCache();

  // --- Current activities ---
  // Running ones first (latest start first), then paused ones (latest interval end first).
  std::vector<Ref<TimeLog>> currentActivities();
  // The same; a failed read (the file busy past the timeout) answers empty with *error set and
  // is not cached.
  std::vector<Ref<TimeLog>> currentActivities(Error* error);
  int32_t numberOfRunningActivities();

  // --- State changes (minimum in seconds; 0: none) ---
  // Each reads the activity inside the transaction that writes it and decides from what is
  // stored, not from the caller's copy: a stop or pause of an activity another process stopped
  // or paused meanwhile writes nothing twice (it succeeds when the activity is already in that
  // state; a pause of a stopped one fails), and a resume of a running one keeps its start. The
  // caller's object then holds what is stored. A deleted or missing activity fails.
  //
  // What a start or resume does to the activities that run at that moment.
  enum class OnStart { kLeaveOthers, kStopOthers, kPauseOthers };
  // An activity that a stop or pause (its own, or a start's rule) reached before its start, which
  // lies in the future (moved there by the person, or the clock was set back): nothing of it had
  // run, so it was removed with its comment and plan. Such a removal is logged; the callers that
  // pass a list are told of it too, so that they can say so.
  struct UnstartedRemoval {
    std::optional<std::string> typeGuid;
    Date start;
  };
  // The rule of the user's "action on start" setting: pausing needs pauses enabled, otherwise
  // the pause rule stops.
  static OnStart onStartRule(int actionOnStartNewActivity, bool pauseEnabled);
  // A new running activity of the type, stored; empty when it could not be stored.
  Ref<TimeLog> startForCategory(const Ref<LogCategory>& category,
                                const std::optional<std::string>& by);
  // The same, and in one transaction: the activities running then are stopped or paused (with
  // the minimum), and the new one carries the comment.
  Ref<TimeLog> startForCategory(const Ref<LogCategory>& category,
                                const std::optional<std::string>& by, OnStart others,
                                int32_t minDuration,
                                const std::optional<std::string>& comment = std::nullopt,
                                Error* error = nullptr,
                                std::vector<UnstartedRemoval>* unstarted = nullptr);
  // A failure fills *error: "This activity no longer exists" (DAO kErrorNotFound) for one removed
  // elsewhere, kErrorChangedElsewhere for a pause of one stopped elsewhere, else as an edit's.
  // *unstarted (when given) lists the activities removed before their start, as above; filled
  // only when the change was stored.
  bool stop(const Ref<TimeLog>& log, int32_t minDuration, bool notify = true,
            Error* error = nullptr, std::vector<UnstartedRemoval>* unstarted = nullptr);
  bool pause(const Ref<TimeLog>& log, int32_t minDuration, bool notify = true,
             Error* error = nullptr, std::vector<UnstartedRemoval>* unstarted = nullptr);
  bool resume(const Ref<TimeLog>& log);
  bool resume(const Ref<TimeLog>& log, OnStart others, int32_t minDuration,
              Error* error = nullptr, std::vector<UnstartedRemoval>* unstarted = nullptr);
  // Stops every paused activity, silently.
  bool disablePauses();
  bool enablePauses();  // changes nothing

  // --- Edits (the caller sets modifiedBy first) ---
  // A save never leaves two overlapping intervals in one activity: when intervals stored
  // elsewhere since the object was read (and so kept by the save) would overlap the object's
  // intervals or its running part, nothing is written and *error is kErrorChangedElsewhere.
  bool saveOrUpdate(const Ref<TimeLog>& log, Error* error);
  // An editor's save of `log`, edited from `loaded` (the activity as the editor read it),
  // decided inside the transaction that writes: when the stored activity is no longer `loaded`
  // (state, running start, live intervals, type or comment differ: a stop, pause or edit made
  // elsewhere meanwhile), nothing is written and *error is kErrorChangedElsewhere.
  bool saveOrUpdate(const Ref<TimeLog>& log, const TimeLog& loaded, Error* error);
  bool remove(const Ref<TimeLog>& log, Error* error);
  bool saveOrUpdateInterval(const Ref<TimeInterval>& interval, Error* error);
  // Removes the interval, or the whole activity when it was its last interval and the activity
  // is not running.
  bool removeInterval(const Ref<TimeInterval>& interval, Error* error);
  // The same for each interval, counting the removals made earlier in the call; one cache drop at
  // the end and no notification (the caller posts).
  bool removeIntervals(const std::vector<Ref<TimeInterval>>& intervals, Error* error);
  // Takes the period [start, end) out of each interval as stored now (read in the transaction
  // that writes it): one inside goes (with its activity when it was the last, as
  // removeInterval), one reaching over an end is trimmed, one over both ends is split. One
  // removed or trimmed meanwhile is taken as it is now, so a second run changes nothing. One
  // transaction for all: a failure leaves every interval as it was. One cache drop at the end
  // and no notification.
  bool removeRange(const std::vector<Ref<TimeInterval>>& intervals, Date start, Date end,
                   const std::optional<std::string>& by, Error* error);
  // The watch's activities: each is checked and written, or skipped and logged, all in one
  // transaction. False, storing nothing, when a read or a write failed. No notification.
  bool saveBatch(const std::vector<Ref<TimeLog>>& logs);
  // What a merge reads: the rows as stored, read inside the transaction that stores its batch.
  // Each answers empty for a row that is not stored; a read that failed answers empty as well,
  // and the merge then stores nothing and fails.
  struct StoredReads {
    std::function<Ref<TimeLog>(const std::string& guid)> logByGUID;  // deleted ones too
    std::function<Ref<LogCategory>(const std::string& guid)> categoryByGUID;  // live ones only
    std::function<std::vector<Ref<TimeLog>>()> currentActivities;  // as currentActivities()
  };
  using BatchMerge = std::function<std::vector<Ref<TimeLog>>(const StoredReads& stored)>;
  // Runs `merge` and stores the batch it answers (as saveBatch) in one exclusive transaction, so
  // that what it decides stands on what is stored: another process cannot change the activities
  // in between. `merge` reads only through `stored` (the services' reads are refused inside the
  // transaction). False (*error: busy told apart, as for edits), storing nothing, when a read or
  // a write failed. No notification. Every activity it writes is stored with an update time after
  // `storedAfter` (the sender's data version), so the sender's next read sees the change.
  bool mergeBatch(const BatchMerge& merge, Error* error = nullptr, int64_t storedAfter = 0);

  // What a change that could not be stored says: that another program holds the data (`busy`),
  // or that the change could not be stored.
  static Error writeFailure(bool busy);

  // Called just before start, stop, pause and resume wait for the write lock; lets a test move
  // the clock or change the data in between, as another process may. Forgotten on reset.
  void setBeforeWrite(std::function<void()> hook);

  // --- Look-ups (never write) ---
  // The stored activity with its live intervals, deleted flag as stored; empty when not stored
  // or when the read failed (not cached then, and counted below).
  Ref<TimeLog> logByGUID(const std::string& guid);
  // How many logByGUID reads failed on the calling thread so far, and the last failure: a
  // caller that decides on look-ups it does not make itself (the sync merge asks through the
  // records) compares two readings, so that a failed read is never taken for "not stored".
  static uint64_t failedLookupsOnThisThread(Error* last = nullptr);
  Ref<TimeLog> logByGUIDIncludingDeleted(const std::string& guid);
  // Whether `subject` overlaps (by whole seconds; touching does not) any other interval of the
  // list. New intervals take part too; only the subject itself (same object or same GUID) is
  // skipped.
  bool interval(const Ref<TimeInterval>& subject, const std::vector<Ref<TimeInterval>>& intervals);
  bool intervalsHaveIntersections(const std::vector<Ref<TimeInterval>>& intervals);

  // --- Queries (the DAO's results) ---
  std::vector<Ref<TimeInterval>> logsForDateRange(const Ref<DateRange>& range);
  std::vector<Ref<TimeInterval>> logsForSearchString(const std::string& text);
  // The intervals of logsForDateRange(range) as spans, in no order.
  IntervalSpans spansForDateRange(const Ref<DateRange>& range);
  std::vector<Ref<TimeInterval>> logsForDateRange(const Ref<DateRange>& range,
                                                  const std::vector<std::string>& typeIds);
  // Restricted to the types and every type below them (an empty list: all types; a list none of
  // whose types is known any more: no intervals).
  std::vector<Ref<TimeInterval>> logsForDateRange(const Ref<DateRange>& range,
                                                  const std::vector<Ref<LogCategory>>& categories);
  std::vector<Ref<TimeLog>> logsForCategory(const Ref<LogCategory>& category);
  std::vector<Ref<TimeLog>> logsForCategory(const Ref<LogCategory>& category, uint64_t limit,
                                            uint64_t offset);
  std::vector<std::string> lastDeletedActivities(uint64_t count);
  std::vector<Ref<TimeLog>> lastActivitiesLimit(uint64_t limit, uint64_t offset, bool deleted);
  std::vector<Ref<TimeInterval>> lastIntervalsForTypes(const std::vector<std::string>& types,
                                                       uint64_t limit);
  int64_t numberOfActivities();
  int64_t numberOfIntervals();
  int64_t maxUpdated();

 private:
  LogService() = default;
  void reset();
  static void installHooks();
  void post(const char* event);
  void cleanCurrentActivities();
  void willWrite();
  // Fills *error for a write that failed with the DAO's `cause` (busy, not found, or other).
  bool failWrite(Error* error, const Error& cause = Error{});
  bool save(const Ref<TimeLog>& log, const TimeLog* loaded, Error* error);
  // True for a stored state change; else fills *error from the change's outcome.
  bool stateChanged(int outcome, const Error& cause, Error* error);

  mutable std::mutex mutex_;
  Ref<DAO> dao_;
  std::optional<std::vector<Ref<TimeLog>>> allCurrentActivities_;
  std::unordered_map<std::string, Ref<TimeLog>> logsCache_;
  uint64_t currentGeneration_ = 0;  // bumped when the current-activities cache is dropped
  uint64_t logsGeneration_ = 0;     // bumped when the by-GUID cache is dropped
  std::function<void()> beforeWrite_;
};
