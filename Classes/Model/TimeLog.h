// An activity (a row of "logs"): its type, comment, recorded intervals, the start of the part
// running now, its state and plan, with three rules of its own: the cached total duration, the
// alert times its plan asks for, and how two versions compare for the sync engine (`merge`).
//
// The running part is not an interval: it exists only as `startDate` (present exactly while the
// state is running) until a pause or stop turns it into one. One thread at a time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/Day2Logs.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/Plan.h"
#include "Classes/Model/SyncObject.h"
#include "Classes/Model/TimeInterval.h"
#include "platform/foundation/Date.h"

class TimeLog : public SyncObject {
 public:
  TimeLog();  // empty interval list, a plan of type 0, duration not computed (-1)

  ModelKind kind() const override { return ModelKind::TimeLog; }

  // The receiver is this device's version, `other` the server's. YES means the two agree and the
  // device's version can be kept without asking. Never writes: the stored log is looked up
  // through the side-effect-free ModelLookup::storedLogByGUID. Logs its decision.
  bool merge(const SyncObject& other) const override;
  // A restored version is as old as its backup, not as its restore: being written later wins
  // nothing. It agrees only when the state, start, plan and comment are the same on both sides.
  bool mergeAsOfUnknownAge(const SyncObject& other) const override;
  bool isEqual(const TimeLog& other) const;

  // A new log with a fresh duration cache: guid, comment, categoryGuid, state, startDate, a copy
  // of every interval in order and a copy of the plan. Other sync fields are not copied; the
  // storage bookkeeping storedIntervalGuids is, so that saving the copy removes only what the
  // copy dropped.
  Ref<TimeLog> clone() const;

  const std::optional<std::string>& categoryGuid() const { return categoryGuid_; }
  // Drops the cached type when a different, present GUID was set before.
  void setCategoryGuid(std::optional<std::string> guid);
  // The activity type, looked up once through ModelLookup::categoryByGUID and cached; a failed
  // look-up is not cached.
  Ref<LogCategory> category() const;

  // Total of the intervals in whole seconds (truncated at each step), computed once and cached;
  // the running part is not included. Writers reset it with setDuration(-1).
  int64_t duration() const;
  void setDuration(int64_t seconds) { duration_ = seconds; }

  // The plan's alert times, sorted ascending: the planned end moved earlier by the alert lead,
  // then the repetitions. Computed from the current plan, state, start and duration at each call,
  // so an edited or paused activity never keeps stale alert times.
  std::vector<Date> notificationDates() const;

  // Intervals listed under every calendar day they touch (one ending exactly at midnight also
  // under the next day), newest day first, each day's intervals newest start first.
  static std::vector<Ref<Day2Logs>> groupedIntervalsByDay(
      const std::vector<Ref<TimeInterval>>& intervals);
  // The year-month-day of every day from the range's start to its end.
  static std::vector<DateComponents> daysForRange(const DateRange& range);

  std::optional<std::string> comment;
  std::vector<Ref<TimeInterval>> timeIntervals;
  std::optional<Date> startDate;  // present only while running
  int32_t state = ActivityState::kStopped;
  Ref<Plan> plan;  // may be empty for a log built from the sync wire; reads as type 0
  // The GUIDs of the live intervals stored when this object was read or last written; absent for
  // an object that did not come from storage (its interval list is then the whole truth). A save
  // removes only those of them the object no longer lists, never one stored meanwhile.
  std::optional<std::vector<std::string>> storedIntervalGuids;

 private:
  // `merge`, where with `newerWins` the later-written version agrees on its state and start.
  bool agreesWith(const SyncObject& other, bool newerWins) const;

  std::optional<std::string> categoryGuid_;
  mutable Ref<LogCategory> category_;
  mutable int64_t duration_ = -1;
};
