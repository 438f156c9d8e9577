#include "Classes/Service/LogService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_set>
#include <utility>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/DateExtension.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/ModelEquality.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "platform/sqlite/Database.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"

namespace {

Error saveError(const char* domain, long code, const char* reason) {
  return errorWithDomain(std::string(domain), code, L("Save error"), L(reason));
}

// A copy that shares nothing mutable with the original: the log, its intervals and plan, and
// the bookkeeping fields that clone() leaves out.
Ref<TimeLog> copyOf(const Ref<TimeLog>& log) {
  if (!log) return nullptr;
  Ref<TimeLog> copy = log->clone();
  static_cast<SyncObject&>(*copy) = static_cast<const SyncObject&>(*log);
  for (size_t i = 0; i < copy->timeIntervals.size() && i < log->timeIntervals.size(); ++i) {
    const auto& from = log->timeIntervals[i];
    auto& to = copy->timeIntervals[i];
    if (!from || !to) continue;
    static_cast<SyncObject&>(*to) = static_cast<const SyncObject&>(*from);
    to->comment = from->comment;
  }
  return copy;
}

std::vector<Ref<TimeLog>> copiesOf(const std::vector<Ref<TimeLog>>& logs) {
  std::vector<Ref<TimeLog>> out;
  out.reserve(logs.size());
  for (const auto& log : logs) out.push_back(copyOf(log));
  return out;
}

// Present dates and an end not before the start.
bool runsForward(const Ref<TimeInterval>& interval) {
  return interval && interval->range && interval->range->fromDate() && interval->range->toDate() &&
         *interval->range->toDate() >= *interval->range->fromDate();
}

std::optional<Date> latestEnd(const TimeLog& log) {
  std::optional<Date> latest;
  for (const auto& i : log.timeIntervals)
    if (i && i->range && i->range->toDate() && (!latest || *i->range->toDate() > *latest))
      latest = i->range->toDate();
  return latest;
}

// Running first, the latest start first; then paused ones, the latest interval end first (those
// without an interval before them).
bool displayedBefore(const Ref<TimeLog>& a, const Ref<TimeLog>& b) {
  const bool aRuns = a->state == ActivityState::kRunning;
  const bool bRuns = b->state == ActivityState::kRunning;
  if (aRuns != bRuns) return aRuns;
  if (aRuns)
    return a->startDate.value_or(Date::distantPast()) > b->startDate.value_or(Date::distantPast());
  const std::optional<Date> ea = latestEnd(*a);
  const std::optional<Date> eb = latestEnd(*b);
  if (!ea || !eb) return !ea && eb;
  return *ea > *eb;
}

// The running part [startDate, now] as a new interval when it lasts at least `minDuration` whole
// seconds. "Now" is read under the write lock, so it is never before a start stored by another
// process; a start still to come is the caller's to drop (closeStored), and the part is never
// negative.
Ref<TimeInterval> runningPart(const TimeLog& log, int32_t minDuration, Date now) {
  if (!log.startDate) return nullptr;
  Ref<DateRange> range = DateRange::dateRangeFrom(log.startDate, std::max(now, *log.startDate));
  if (range->duration() < std::max<int64_t>(minDuration, 0)) return nullptr;
  auto part = std::make_shared<TimeInterval>();
  part->range = range;
  part->logGuid = log.guid;
  part->categoryGuid = log.categoryGuid();
  part->comment = log.comment;
  part->modifiedBy = log.modifiedBy;
  return part;
}

std::string upperCased(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool isStoredPlainType(const Ref<LogCategory>& type) {
  return type && type->kind() == ModelKind::LogCategory &&
         type->guid != LogCategory::kUnloggedGuid && type->guid != LogCategory::kOtherGuid;
}

Ref<LogCategory> typeOf(const TimeLog& log) {
  if (!log.categoryGuid() || log.categoryGuid()->empty()) return nullptr;
  return CategoryService::sharedInstance().categoryByGUID(*log.categoryGuid());
}

// Bookkeeping of one removal call: intervals already removed per activity, activities removed.
struct RemovalState {
  std::unordered_map<std::string, std::unordered_set<std::string>> removedIntervals;
  std::unordered_set<std::string> removedLogs;
};

}  // namespace

LogService& LogService::sharedInstance() {
  static LogService* instance = [] {
    auto* made = new LogService();
    SharedInstances::registerReset([made] { made->reset(); });
    installHooks();
    return made;
  }();
  return *instance;
}

void LogService::installHooks() {
  // Merging asks for the stored log; logByGUID never writes, so the merge only decides.
  ModelLookup::setStoredLogByGuid(
      [](const std::string& guid) { return LogService::sharedInstance().logByGUID(guid); });
}

void LogService::reset() {
  std::lock_guard lock(mutex_);
  dao_.reset();
  allCurrentActivities_.reset();
  logsCache_.clear();
  beforeWrite_ = nullptr;
  ++currentGeneration_;
  ++logsGeneration_;
}

void LogService::setDAO(Ref<DAO> dao) {
  {
    std::lock_guard lock(mutex_);
    allCurrentActivities_.reset();
    logsCache_.clear();
    ++currentGeneration_;
    ++logsGeneration_;
    dao_ = std::move(dao);
  }
  installHooks();
}

Ref<DAO> LogService::dao() const {
  std::lock_guard lock(mutex_);
  return dao_;
}

void LogService::setBeforeWrite(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  beforeWrite_ = std::move(hook);
}

void LogService::willWrite() {
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    hook = beforeWrite_;
  }
  if (hook) hook();
}

void LogService::cleanCache() {
  std::lock_guard lock(mutex_);
  allCurrentActivities_.reset();
  logsCache_.clear();
  ++currentGeneration_;
  ++logsGeneration_;
}

void LogService::cleanCurrentActivities() {
  std::lock_guard lock(mutex_);
  allCurrentActivities_.reset();
  ++currentGeneration_;
}

void LogService::post(const char* event) {
  Value userInfo;
  if (event) userInfo = Value(Value::Dictionary{{"event", Value(event)}});
  NotificationCenter::defaultCenter().post(kLogAddedNotification, {}, userInfo);
}

bool LogService::failWrite(Error* error, const Error& cause) {
  Ref<DAO> d = dao();
  if (d && d->openError()) return setError(error, *d->openError());
  if (cause.domain == DAO::kErrorDomain && cause.code == DAO::kErrorNotFound)
    return setError(error, cause);
  return setError(error,
                  writeFailure(cause.domain == DAO::kErrorDomain && cause.code == DAO::kErrorBusy));
}

Error LogService::writeFailure(bool busy) {
  // A busy file is told apart: trying again later helps, and the user is told so.
  if (busy)
    return errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorBusy, L("Save error"),
                           L("Another program is changing the data; try again in a moment"));
  return errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorStatement, L("Save error"),
                         L("The change could not be stored"));
}

// --- Current activities ---

std::vector<Ref<TimeLog>> LogService::currentActivities() { return currentActivities(nullptr); }

std::vector<Ref<TimeLog>> LogService::currentActivities(Error* error) {
  Ref<DAO> d;
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (allCurrentActivities_) return copiesOf(*allCurrentActivities_);
    d = dao_;
    generation = currentGeneration_;
  }
  if (!d) return {};
  std::vector<Ref<TimeLog>> loaded;
  Error failure;
  auto read = d->currentActivities(&failure);
  // A failed read is not "nothing runs": it is neither cached nor answered as such.
  if (!failure.domain.empty()) {
    ZLOG_ERROR("Current activities could not be read: {}", failure.failureReason);
    setError(error, failure);
    return {};
  }
  for (auto& log : read)
    if (log) loaded.push_back(std::move(log));
  std::stable_sort(loaded.begin(), loaded.end(), displayedBefore);
  {
    std::lock_guard lock(mutex_);
    if (generation == currentGeneration_) allCurrentActivities_ = loaded;
  }
  return copiesOf(loaded);
}

int32_t LogService::numberOfRunningActivities() {
  int32_t running = 0;
  for (const auto& log : currentActivities())
    if (log->state == ActivityState::kRunning) ++running;
  return running;
}

// --- State changes ---
//
// Another process (an extension, or the application's own stale copy) may have changed the
// activity since the caller read it. Every change therefore reads the activity inside the
// exclusive transaction that writes it and decides from what is stored; the caller's object is
// then brought in line with what was stored, so the screen shows what is now true.

namespace {

// The stored activity, read inside the caller's transaction; empty (and *failed) when the read
// failed, empty alone when it is not stored.
Ref<TimeLog> readStored(DAO& dao, Database& db, bool& rollback, const std::string& guid,
                        bool* failed) {
  const uint64_t before = db.failureCount();
  Ref<TimeLog> stored = dao.timeLogByGUIDIncludingDeleted(guid, db, rollback);
  *failed = db.failureCount() != before;
  return *failed ? nullptr : stored;
}

// Turns the stored activity's running part into an interval (dropped when shorter than the
// minimum, or when its start is still to come: nothing of it ran) and gives it `newState`; an
// activity that would be left with nothing recorded is removed instead (*removed). One removed
// before its start (a start moved into the future, or a clock set back) is noted in *unstarted
// and logged: the person set that start, so its loss is never silent.
bool closeStored(DAO& dao, Database& db, bool& rollback, const Ref<TimeLog>& stored,
                 int32_t newState, int32_t minDuration, Date now, bool* removed,
                 std::vector<LogService::UnstartedRemoval>* unstarted) {
  *removed = false;
  if (stored->state == ActivityState::kRunning) {
    const std::optional<Date> start = stored->startDate;
    const bool notStarted = start && now < *start;
    Ref<TimeInterval> part = notStarted ? nullptr : runningPart(*stored, minDuration, now);
    stored->startDate.reset();
    if (part) {
      stored->timeIntervals.push_back(part);
    } else if (stored->timeIntervals.empty()) {
      *removed = true;
      if (notStarted) {
        ZLOG_WARN("Activity {} ({}) removed: closed at {} before its start at {}; nothing of it "
                  "ran, so it was not kept",
                  stored->guid.value_or(""), stored->categoryGuid().value_or(""),
                  now.seconds(), start->seconds());
        if (unstarted) unstarted->push_back({stored->categoryGuid(), *start});
      }
      return dao.removeLogSilently(stored, db, rollback);
    }
  }
  stored->state = newState;
  return dao.updateLog(stored, db, rollback);
}

// What a start or resume does to the other running activities, read in the same transaction.
bool applyToRunning(DAO& dao, Database& db, bool& rollback, LogService::OnStart others,
                    int32_t minDuration, const std::optional<std::string>& by,
                    const std::optional<std::string>& except, Date now,
                    std::vector<LogService::UnstartedRemoval>* unstarted) {
  if (others == LogService::OnStart::kLeaveOthers) return true;
  const uint64_t before = db.failureCount();
  const auto current = dao.currentActivities(db, rollback);
  if (db.failureCount() != before) return false;
  const int32_t newState = others == LogService::OnStart::kPauseOthers ? ActivityState::kPaused
                                                                         : ActivityState::kStopped;
  for (const auto& log : current) {
    if (log->state != ActivityState::kRunning || (except && log->guid == except)) continue;
    log->modifiedBy = by;
    bool removed = false;
    if (!closeStored(dao, db, rollback, log, newState, minDuration, now, &removed, unstarted))
      return false;
  }
  return true;
}

// The caller's object takes what is stored now. A removed activity keeps its state in memory
// (the event is then a pause).
void takeStored(TimeLog& log, const TimeLog& stored, bool removed) {
  log.startDate = stored.startDate;
  if (!removed) log.state = stored.state;
  log.timeIntervals = stored.timeIntervals;
  log.storedIntervalGuids = stored.storedIntervalGuids;
  log.comment = stored.comment;
  log.setDuration(-1);
}

}  // namespace

LogService::OnStart LogService::onStartRule(int actionOnStartNewActivity, bool pauseEnabled) {
  if (actionOnStartNewActivity == ActionOnStartNewActivityNone) return OnStart::kLeaveOthers;
  return pauseEnabled && actionOnStartNewActivity == ActionOnStartNewActivityPause
             ? OnStart::kPauseOthers
             : OnStart::kStopOthers;
}

Ref<TimeLog> LogService::startForCategory(const Ref<LogCategory>& category,
                                          const std::optional<std::string>& by) {
  return startForCategory(category, by, OnStart::kLeaveOthers, 0);
}

Ref<TimeLog> LogService::startForCategory(const Ref<LogCategory>& category,
                                          const std::optional<std::string>& by, OnStart others,
                                          int32_t minDuration,
                                          const std::optional<std::string>& comment,
                                          Error* error,
                                          std::vector<UnstartedRemoval>* unstarted) {
  ZLOG_DEBUG("startForCategory: {}", category ? category->name.value_or("") : std::string());
  Ref<DAO> d = dao();
  if (!d || !category || !category->hasGuid()) {
    failWrite(error);
    return nullptr;
  }
  auto log = std::make_shared<TimeLog>();
  log->setCategoryGuid(category->guid);
  log->state = ActivityState::kRunning;
  log->guid = generateGUID();
  log->modifiedBy = by;
  if (comment && !comment->empty()) log->comment = comment;
  // The others stop or pause and the new one starts in one transaction: no other process can
  // start something in between, and a failure leaves all of them as they were.
  Error cause;
  std::vector<UnstartedRemoval> removals;
  willWrite();
  const bool stored = d->write(
      "Starting log",
      [&](Database& db, bool& rollback) {
        // "Now" once the write lock is held: a start another process stored while this one
        // waited is never closed before it began.
        const Date now = Clock::now();
        log->startDate = now;
        removals.clear();
        return applyToRunning(*d, db, rollback, others, minDuration, by, std::nullopt, now,
                              &removals) &&
               d->saveLog(log, db, rollback);
      },
      &cause);
  cleanCache();
  if (!stored) {
    ZLOG_ERROR("Could not start an activity of type {}", *category->guid);
    failWrite(error, cause);
    return nullptr;
  }
  if (unstarted) *unstarted = std::move(removals);
  post("start");
  return log;
}

namespace {
// Reads the activity inside the transaction that writes, lets `decide` change the stored copy
// (and write it), and hands the caller's object what is stored then. A missing or deleted
// activity, a refusal by `decide` or a failed write answer false and leave the object alone;
// *outcome says which.
enum class Outcome { kStored, kGone, kRefused, kFailed };
using Decision = std::function<bool(Database& db, bool& rollback, const Ref<TimeLog>& stored)>;
Outcome changeStored(DAO& dao, const Ref<TimeLog>& log, const char* what, bool* removed,
                     Error* cause, const Decision& decide) {
  Ref<TimeLog> stored;
  bool gone = false, decided = false;
  const bool ok = dao.write(
      what,
      [&](Database& db, bool& rollback) {
        bool failed = false;
        stored = readStored(dao, db, rollback, *log->guid, &failed);
        if (!stored || stored->deleted) {
          if (!failed) ZLOG_WARN("{}: activity {} is not stored (or deleted)", what, *log->guid);
          gone = !failed;
          return false;
        }
        const uint64_t failuresBefore = db.failureCount();
        if (decide(db, rollback, stored)) return true;
        decided = db.failureCount() == failuresBefore;
        return false;
      },
      cause);
  if (!ok) return gone ? Outcome::kGone : decided ? Outcome::kRefused : Outcome::kFailed;
  takeStored(*log, *stored, *removed);
  return Outcome::kStored;
}
}  // namespace

bool LogService::stateChanged(int outcome, const Error& cause, Error* error) {
  switch (static_cast<Outcome>(outcome)) {
    case Outcome::kStored:
      return true;
    case Outcome::kGone:
      return setError(error,
                      errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorNotFound,
                                      L("Save error"), L("This activity no longer exists")));
    case Outcome::kRefused:
      return setError(error, saveError(kErrorDomain, kErrorChangedElsewhere,
                                       "The activity was changed elsewhere; it now shows as stored"));
    case Outcome::kFailed:
      break;
  }
  return failWrite(error, cause);
}

bool LogService::stop(const Ref<TimeLog>& log, int32_t minDuration, bool notify, Error* error,
                      std::vector<UnstartedRemoval>* unstarted) {
  Ref<DAO> d = dao();
  if (!d || !log || !log->hasGuid()) return failWrite(error);
  bool removed = false;
  Error cause;
  std::vector<UnstartedRemoval> removals;
  willWrite();
  const Outcome outcome = changeStored(
      *d, log, "Stopping log", &removed, &cause,
      [&](Database& db, bool& rollback, const Ref<TimeLog>& stored) {
        const Date now = Clock::now();
        // Stopped already (by another process): nothing is written twice.
        if (stored->state == ActivityState::kStopped) return true;
        stored->modifiedBy = log->modifiedBy;
        stored->comment = log->comment;
        removals.clear();
        return closeStored(*d, db, rollback, stored, ActivityState::kStopped, minDuration, now,
                           &removed, &removals);
      });
  cleanCache();
  if (!stateChanged(int(outcome), cause, error)) return false;
  if (unstarted) *unstarted = std::move(removals);
  if (notify) post(removed ? "pause" : "stop");
  return true;
}

bool LogService::pause(const Ref<TimeLog>& log, int32_t minDuration, bool notify, Error* error,
                       std::vector<UnstartedRemoval>* unstarted) {
  Ref<DAO> d = dao();
  if (!d || !log || !log->hasGuid()) return failWrite(error);
  bool removed = false;
  Error cause;
  std::vector<UnstartedRemoval> removals;
  willWrite();
  const Outcome outcome = changeStored(
      *d, log, "Pausing log", &removed, &cause,
      [&](Database& db, bool& rollback, const Ref<TimeLog>& stored) {
        const Date now = Clock::now();
        if (stored->state == ActivityState::kPaused) return true;
        if (stored->state != ActivityState::kRunning) {
          ZLOG_WARN("Pause of {} refused: it was stopped meanwhile", *log->guid);
          return false;
        }
        stored->modifiedBy = log->modifiedBy;
        stored->comment = log->comment;
        removals.clear();
        return closeStored(*d, db, rollback, stored, ActivityState::kPaused, minDuration, now,
                           &removed, &removals);
      });
  cleanCache();
  if (!stateChanged(int(outcome), cause, error)) return false;
  if (unstarted) *unstarted = std::move(removals);
  if (notify) post("pause");
  return true;
}

bool LogService::resume(const Ref<TimeLog>& log) {
  return resume(log, OnStart::kLeaveOthers, 0);
}

bool LogService::resume(const Ref<TimeLog>& log, OnStart others, int32_t minDuration,
                        Error* error, std::vector<UnstartedRemoval>* unstarted) {
  Ref<DAO> d = dao();
  if (!d || !log || !log->hasGuid()) return failWrite(error);
  bool removed = false;
  Error cause;
  std::vector<UnstartedRemoval> removals;
  willWrite();
  const Outcome outcome = changeStored(
      *d, log, "Resuming log", &removed, &cause,
      [&](Database& db, bool& rollback, const Ref<TimeLog>& stored) {
        const Date now = Clock::now();
        // Running already: its running part keeps its start, so no second is counted twice.
        if (stored->state == ActivityState::kRunning) return true;
        removals.clear();
        if (!applyToRunning(*d, db, rollback, others, minDuration, log->modifiedBy, log->guid,
                            now, &removals))
          return false;
        stored->modifiedBy = log->modifiedBy;
        stored->state = ActivityState::kRunning;
        stored->startDate = now;
        return d->updateLog(stored, db, rollback);
      });
  cleanCache();
  if (!stateChanged(int(outcome), cause, error)) return false;
  if (unstarted) *unstarted = std::move(removals);
  post("start");
  return true;
}

bool LogService::disablePauses() {
  bool all = true;
  for (const auto& log : currentActivities())
    if (log->state == ActivityState::kPaused) all = stop(log, 0, false) && all;
  return all;
}

bool LogService::enablePauses() { return true; }

// --- Edits ---

namespace {
// What a date reads back as once stored: storage keeps whole minutes unless the user asked for
// seconds.
Date asStored(const DAO& dao, Date date) {
  return dao.secondsPrecision() ? date : DateExtension::dateWithZeroSeconds(date);
}

bool sameStoredDate(const DAO& dao, const std::optional<Date>& a, const std::optional<Date>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::fabs(asStored(dao, *a).timeIntervalSinceDate(asStored(dao, *b))) < 0.001;
}

// Whether the stored activity is still the version `loaded` was read as. Sync bookkeeping
// (revisions, write times) is left out: a sync that changed nothing a person sees is no change.
bool sameVersion(const DAO& dao, const TimeLog& loaded, const TimeLog& stored) {
  if (loaded.state != stored.state || loaded.deleted != stored.deleted) return false;
  if (loaded.state == ActivityState::kRunning &&
      !sameStoredDate(dao, loaded.startDate, stored.startDate))
    return false;
  if (!model::equalOrBothAbsent(loaded.categoryGuid(), stored.categoryGuid())) return false;
  if ((model::nonEmpty(loaded.comment) || model::nonEmpty(stored.comment)) &&
      !model::presentAndEqual(loaded.comment, stored.comment))
    return false;
  size_t live = 0;
  for (const auto& mine : loaded.timeIntervals) {
    if (!mine || mine->deleted) continue;
    ++live;
    const auto same = std::find_if(
        stored.timeIntervals.begin(), stored.timeIntervals.end(), [&](const auto& theirs) {
          return theirs && model::presentAndEqual(mine->guid, theirs->guid) && mine->range &&
                 theirs->range &&
                 sameStoredDate(dao, mine->range->fromDate(), theirs->range->fromDate()) &&
                 sameStoredDate(dao, mine->range->toDate(), theirs->range->toDate());
        });
    if (same == stored.timeIntervals.end()) return false;
  }
  return live == stored.timeIntervals.size();
}

// The stored intervals a save of `log` keeps without knowing them: live ones stored since the
// object was read.
std::vector<Ref<TimeInterval>> keptBySave(const TimeLog& log, const TimeLog& stored) {
  std::vector<Ref<TimeInterval>> kept;
  if (!log.storedIntervalGuids) return kept;
  const auto& known = *log.storedIntervalGuids;
  for (const auto& theirs : stored.timeIntervals) {
    if (!theirs || !theirs->guid) continue;
    const bool listed = std::any_of(log.timeIntervals.begin(), log.timeIntervals.end(),
                                    [&](const auto& mine) { return mine && mine->guid == theirs->guid; });
    if (!listed && std::find(known.begin(), known.end(), *theirs->guid) == known.end())
      kept.push_back(theirs);
  }
  return kept;
}
}  // namespace

bool LogService::saveOrUpdate(const Ref<TimeLog>& log, Error* error) {
  return save(log, nullptr, error);
}

bool LogService::saveOrUpdate(const Ref<TimeLog>& log, const TimeLog& loaded, Error* error) {
  return save(log, &loaded, error);
}

bool LogService::save(const Ref<TimeLog>& log, const TimeLog* loaded, Error* error) {
  if (!log || !typeOf(*log))
    return setError(error,
                    saveError(kErrorDomain, kErrorInvalid, "Activity type should be selected"));
  // A paused log has no running part that could become its interval, so it needs one too.
  if (log->state != ActivityState::kRunning && log->timeIntervals.empty())
    return setError(
        error, saveError(kErrorDomain, kErrorInvalid, "At least one time interval should be set"));
  for (const auto& i : log->timeIntervals)
    if (!runsForward(i))
      return setError(error, saveError(kIntervalErrorDomain, kIntervalErrorNegativeDuration,
                                       "Negative duration"));
  if (intervalsHaveIntersections(log->timeIntervals))
    return setError(error, saveError(kErrorDomain, kErrorIntersection,
                                     "You have intersecting intervals in current time log"));

  Ref<DAO> d = dao();
  if (!d) return failWrite(error);

  // What a failed save must put back on the caller's object.
  const bool isNew = !log->hasGuid();
  std::vector<std::optional<std::string>> intervalGuids;
  for (const auto& i : log->timeIntervals) intervalGuids.push_back(i ? i->guid : std::nullopt);
  const auto storedGuidsBefore = log->storedIntervalGuids;
  if (isNew) log->guid = generateGUID();

  bool gone = false;
  bool changed = false;
  Error failure;
  const bool stored = d->write(
      "Saving log",
      [&](Database& db, bool& rollback) {
        if (!isNew) {
          bool failed = false;
          Ref<TimeLog> now = readStored(*d, db, rollback, *log->guid, &failed);
          if (failed) return false;
          if (!now || now->deleted) {
            gone = true;
            return false;
          }
          if (loaded && !sameVersion(*d, *loaded, *now)) {
            ZLOG_WARN("Save of activity {} refused: it was changed elsewhere since it was read",
                      *log->guid);
            changed = true;
            return false;
          }
          const auto kept = keptBySave(*log, *now);
          if (!kept.empty()) {
            std::vector<Ref<TimeInterval>> after = kept;
            for (const auto& i : log->timeIntervals)
              if (i && !i->deleted) after.push_back(i);
            const bool overRunning =
                log->state == ActivityState::kRunning && log->startDate &&
                std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
                  return k->range && k->range->toDate() && *k->range->toDate() > *log->startDate;
                });
            if (overRunning || intervalsHaveIntersections(after)) {
              ZLOG_WARN("Save of activity {} refused: intervals stored elsewhere meanwhile would "
                        "overlap it",
                        *log->guid);
              changed = true;
              return false;
            }
          }
        }
        // With one interval, other activities' intervals that overlap its ends by less than a
        // minute are trimmed to meet it; larger overlaps with other activities are allowed.
        // Read here, so that the trim and the save see the same stored neighbours.
        if (log->timeIntervals.size() == 1) {
          const Ref<TimeInterval>& e = log->timeIntervals.front();
          const Date eFrom = *e->range->fromDate();
          const Date eTo = *e->range->toDate();
          for (const auto& o : d->dateIntervalsForDateRange(e->range, db)) {
            if (!runsForward(o)) continue;
            if (o->logGuid == log->guid) continue;
            const Date oFrom = *o->range->fromDate();
            const Date oTo = *o->range->toDate();
            const double endsAfterStart = oTo.timeIntervalSinceDate(eFrom);
            const double startsBeforeEnd = eTo.timeIntervalSinceDate(oFrom);
            if (endsAfterStart > 0 && endsAfterStart < 60) {
              if (eFrom < oFrom) continue;  // it lies inside: trimming would turn it backwards
              o->range->setToDate(eFrom);
            } else if (startsBeforeEnd > 0 && startsBeforeEnd < 60) {
              if (eTo > oTo) continue;
              o->range->setFromDate(eTo);
            } else {
              continue;
            }
            o->modifiedBy = log->modifiedBy;
            if (!d->saveOrUpdateInterval(o, db, rollback)) {
              ZLOG_ERROR("Could not trim interval {} next to activity {}", o->guid.value_or(""),
                         log->guid.value_or(""));
              return false;
            }
          }
        }
        if (isNew) return d->saveLog(log, db, rollback);
        const uint64_t failuresBefore = db.failureCount();
        if (d->updateLog(log, db, rollback)) return true;
        // Refused without a failing statement: deleted or missing meanwhile.
        gone = db.failureCount() == failuresBefore;
        return false;
      },
      &failure);
  if (gone)
    failure = errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorNotFound,
                              L("Save error"), L("This activity no longer exists"));
  cleanCache();
  if (!stored) {
    // Nothing half-done: the object is as the caller handed it over.
    if (isNew) log->guid.reset();
    for (size_t i = 0; i < log->timeIntervals.size() && i < intervalGuids.size(); ++i)
      if (log->timeIntervals[i]) log->timeIntervals[i]->guid = intervalGuids[i];
    log->storedIntervalGuids = storedGuidsBefore;
    if (changed)
      return setError(error, saveError(kErrorDomain, kErrorChangedElsewhere,
                                       "The activity was changed elsewhere; it now shows as stored"));
    return failWrite(error, failure);
  }
  post(nullptr);
  return true;
}

bool LogService::remove(const Ref<TimeLog>& log, Error* error) {
  Ref<DAO> d = dao();
  if (!d || !log) return failWrite(error);
  const bool removed = d->removeLogSilently(log);
  cleanCache();  // whatever the state: a stale cached copy must not outlive the removal
  if (!removed) return failWrite(error);
  post(nullptr);
  return true;
}

bool LogService::saveOrUpdateInterval(const Ref<TimeInterval>& interval, Error* error) {
  if (!runsForward(interval))
    return setError(error, saveError(kIntervalErrorDomain, kIntervalErrorNegativeDuration,
                                     "Negative duration"));
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  bool overlaps = false;
  bool gone = false;
  Error cause;
  // The owner's intervals are read in the transaction that writes: an interval another process
  // added meanwhile takes part in the overlap check.
  const bool stored = d->write(
      "Saving interval",
      [&](Database& db, bool& rollback) {
        if (interval->logGuid && !interval->logGuid->empty()) {
          bool failed = false;
          Ref<TimeLog> owner = readStored(*d, db, rollback, *interval->logGuid, &failed);
          if (failed) return false;
          if (owner && this->interval(interval, owner->timeIntervals)) {
            overlaps = true;
            return false;
          }
        }
        const uint64_t failuresBefore = db.failureCount();
        if (d->saveOrUpdateInterval(interval, db, rollback)) return true;
        gone = db.failureCount() == failuresBefore;
        return false;
      },
      &cause);
  cleanCache();
  if (gone)
    cause = errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorNotFound, L("Save error"),
                            L("This activity no longer exists"));
  if (overlaps)
    return setError(error, saveError(kErrorDomain, kErrorIntersection,
                                     "You have intrsecting intervals in current time log"));
  if (!stored) return failWrite(error, cause);
  post(nullptr);
  return true;
}

namespace {
// Removes one interval, or its activity when nothing else of a stopped or paused activity would
// remain (counting what this call removed before). The owner is read in the transaction that
// removes, so the decision sees intervals other processes stored. A missing or deleted activity
// counts as absent: then the interval alone goes.
// Inside the caller's transaction.
bool removeOneIn(DAO& dao, Database& db, bool& rollback, const Ref<TimeInterval>& interval,
                 RemovalState& state, bool* removedLog) {
  const std::string logGuid = interval->logGuid.value_or("");
  bool failed = false;
  Ref<TimeLog> owner = logGuid.empty() ? nullptr : readStored(dao, db, rollback, logGuid, &failed);
  if (failed) return false;
  if (owner && owner->deleted) owner.reset();
  if (owner && owner->state != ActivityState::kRunning) {
    const auto& gone = state.removedIntervals[logGuid];
    bool othersRemain = false;
    for (const auto& i : owner->timeIntervals)
      if (i && i->guid != interval->guid && !(i->guid && gone.count(*i->guid)))
        othersRemain = true;
    if (!othersRemain) {
      owner->modifiedBy = interval->modifiedBy;
      *removedLog = true;
      return dao.removeLogSilently(owner, db, rollback);
    }
  }
  return dao.removeTimeInterval(interval, db, rollback);
}

void noteRemoval(RemovalState& state, const Ref<TimeInterval>& interval, bool removedLog) {
  const std::string logGuid = interval->logGuid.value_or("");
  if (removedLog)
    state.removedLogs.insert(logGuid);
  else if (!logGuid.empty())
    state.removedIntervals[logGuid].insert(*interval->guid);
}

bool removeOne(DAO& dao, const Ref<TimeInterval>& interval, RemovalState& state, Error* cause) {
  if (!interval || !interval->hasGuid()) return false;
  const std::string logGuid = interval->logGuid.value_or("");
  if (!logGuid.empty() && state.removedLogs.count(logGuid)) return true;  // went with its log
  bool removedLog = false;
  const bool ok = dao.write(
      "Removing interval",
      [&](Database& db, bool& rollback) {
        return removeOneIn(dao, db, rollback, interval, state, &removedLog);
      },
      cause);
  if (!ok) return false;
  noteRemoval(state, interval, removedLog);
  return true;
}
}  // namespace

bool LogService::removeInterval(const Ref<TimeInterval>& interval, Error* error) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  RemovalState state;
  Error cause;
  const bool removed = removeOne(*d, interval, state, &cause);
  cleanCache();
  if (!removed) return failWrite(error, cause);
  post(nullptr);
  return true;
}

bool LogService::removeIntervals(const std::vector<Ref<TimeInterval>>& intervals, Error* error) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  RemovalState state;
  bool all = true;
  Error cause;
  for (const auto& interval : intervals) {
    Error one;
    if (removeOne(*d, interval, state, &one)) continue;
    if (all) cause = one;
    all = false;
  }
  cleanCache();
  if (!all) return failWrite(error, cause);
  return true;
}

bool LogService::removeRange(const std::vector<Ref<TimeInterval>>& intervals, Date start,
                             Date end, const std::optional<std::string>& by, Error* error) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  // One confirmation, one transaction: all of the period goes, or nothing does, and the file is
  // locked once for as long as the rows take rather than once per row.
  RemovalState state;
  Error cause;
  const bool ok = d->write(
      "Removing a period",
      [&](Database& db, bool& rollback) {
        for (const auto& listed : intervals) {
          if (!listed || !listed->hasGuid()) continue;
          // The interval as stored now: one removed or trimmed since the list was made is
          // taken as it is, so a second run over the same list changes nothing.
          const uint64_t before = db.failureCount();
          Ref<TimeInterval> stored = d->storedInterval(*listed->guid, db);
          if (db.failureCount() != before) return false;
          if (!stored || !runsForward(stored)) continue;
          const Date from = *stored->range->fromDate(), to = *stored->range->toDate();
          if (!(from < end && to > start)) continue;  // nothing of it in the period
          stored->modifiedBy = by;
          const bool startsBefore = from < start, endsAfter = to > end;
          if (!startsBefore && !endsAfter) {
            bool removedLog = false;
            if (!removeOneIn(*d, db, rollback, stored, state, &removedLog)) return false;
            noteRemoval(state, listed, removedLog);
            continue;
          }
          if (startsBefore && endsAfter) {
            auto tail = std::make_shared<TimeInterval>();
            tail->range = DateRange::dateRangeFrom(end, to);
            tail->logGuid = stored->logGuid;
            tail->modifiedBy = by;
            if (!d->saveOrUpdateInterval(tail, db, rollback)) return false;
          }
          stored->range = startsBefore ? DateRange::dateRangeFrom(from, start)
                                       : DateRange::dateRangeFrom(end, to);
          if (!d->saveOrUpdateInterval(stored, db, rollback)) return false;
        }
        return true;
      },
      &cause);
  cleanCache();
  if (!ok) return failWrite(error, cause);
  return true;
}

namespace {
// One activity of a watch batch, checked like an edit and written against `stored` (read in the
// same transaction). False only when a statement failed; a refused activity is skipped (logged),
// and what it wrote before the refusal is taken back.
bool storeFromWatch(DAO& dao, Database& db, bool& rollback, const Ref<TimeLog>& incoming,
                    const LogService::StoredReads& reads, bool* wrote) {
  *wrote = false;
  if (!incoming || !incoming->hasGuid()) {
    ZLOG_WARN("Skip saving activity without GUID");
    return true;
  }
  // GUIDs from outside are upper-cased once, here.
  incoming->guid = upperCased(*incoming->guid);
  for (const auto& i : incoming->timeIntervals) {
    if (!i) continue;
    if (i->hasGuid()) i->guid = upperCased(*i->guid);
    i->logGuid = incoming->guid;
  }
  const std::string& guid = *incoming->guid;
  ZLOG_DEBUG("Saving activity: {}", guid);
  Ref<TimeLog> stored = reads.logByGUID(guid);
  if (!stored) ZLOG_DEBUG("Activity not found in db: {}", guid);

  const uint64_t failuresBefore = db.failureCount();
  bool written = true;
  db.inSavepoint("watch_activity", [&](bool& undo) {
    if (incoming->deleted) {
      if (!stored) return;
      stored->modifiedBy = incoming->modifiedBy;
      written = dao.removeLogSilently(stored, db, rollback);
      undo = !written;
      return;
    }
    if (stored && incoming->startDate) {
      const bool startsAtRunningPart = std::any_of(
          incoming->timeIntervals.begin(), incoming->timeIntervals.end(),
          [&](const Ref<TimeInterval>& i) {
            return i && i->range && i->range->fromDate() &&
                   std::fabs(i->range->fromDate()->timeIntervalSinceDate(*incoming->startDate)) < 1;
          });
      if (startsAtRunningPart) {
        ZLOG_INFO("Skip saving activity: {}", guid);
        return;
      }
    }
    // What the watch sends is checked like an edit before it is stored.
    auto typeOfLog = [&](const TimeLog& log) -> Ref<LogCategory> {
      const auto typeGuid = log.categoryGuid();
      return typeGuid && !typeGuid->empty() ? reads.categoryByGUID(*typeGuid) : nullptr;
    };
    if (!isStoredPlainType(typeOfLog(*incoming))) {
      if (stored && isStoredPlainType(typeOfLog(*stored))) {
        incoming->setCategoryGuid(stored->categoryGuid());
      } else {
        ZLOG_WARN("Skip saving activity {}: unknown activity type {}", guid,
                  incoming->categoryGuid().value_or(""));
        return;
      }
    }
    if (!std::all_of(incoming->timeIntervals.begin(), incoming->timeIntervals.end(), runsForward)) {
      ZLOG_WARN("Skip saving activity {}: an interval ends before it starts", guid);
      return;
    }
    // Intervals the merge marked deleted no longer take up their time.
    std::vector<Ref<TimeInterval>> live;
    for (const auto& i : incoming->timeIntervals)
      if (i && !i->deleted) live.push_back(i);
    if (LogService::sharedInstance().intervalsHaveIntersections(live)) {
      ZLOG_WARN("Skip saving activity {}: its intervals overlap", guid);
      return;
    }
    if (!stored) {
      written = dao.saveLog(incoming, db, rollback);
    } else {
      ZLOG_DEBUG("Updating activity: {}", guid);
      written = dao.updateLog(incoming, db, rollback);
    }
    *wrote = written;
    undo = !written;
  });
  if (written) return true;
  if (db.failureCount() != failuresBefore) {
    ZLOG_ERROR("Could not store activity {}", guid);
    return false;
  }
  // Refused as it stands (an interval of another activity, say): skipped, nothing of it kept.
  ZLOG_WARN("Skip saving activity {}: refused by the store", guid);
  return true;
}
}  // namespace

bool LogService::saveBatch(const std::vector<Ref<TimeLog>>& logs) {
  return mergeBatch([&](const StoredReads&) { return logs; });
}

bool LogService::mergeBatch(const BatchMerge& merge, Error* error, int64_t storedAfter) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  Error cause;
  const bool stored = d->write(
      "Saving watch batch",
      [&](Database& db, bool& rollback) {
        // A read that failed is remembered: nothing is decided or stored on it.
        bool readFailed = false;
        auto watch = [&](uint64_t before) {
          if (db.failureCount() != before) readFailed = true;
        };
        StoredReads reads;
        reads.logByGUID = [&](const std::string& guid) -> Ref<TimeLog> {
          bool failed = false;
          Ref<TimeLog> log = readStored(*d, db, rollback, guid, &failed);
          readFailed = readFailed || failed;
          return log;
        };
        reads.categoryByGUID = [&](const std::string& guid) -> Ref<LogCategory> {
          if (guid == LogCategory::kUnloggedGuid) return LogCategory::unloggedCategory();
          if (guid == LogCategory::kOtherGuid) return LogCategory::otherCategory();
          const uint64_t before = db.failureCount();
          Ref<LogCategory> type = d->storedCategory(guid, db);
          watch(before);
          return type;
        };
        reads.currentActivities = [&] {
          const uint64_t before = db.failureCount();
          auto current = d->currentActivities(db, rollback);
          watch(before);
          std::stable_sort(current.begin(), current.end(), displayedBefore);
          return current;
        };
        std::vector<Ref<TimeLog>> batch = merge(reads);
        if (readFailed) return false;
        for (const auto& incoming : batch) {
          bool wrote = false;
          if (!storeFromWatch(*d, db, rollback, incoming, reads, &wrote) || readFailed)
            return false;
          // A row written in the second the sender's version names must still read as newer
          // than that version, or the sender is told nothing changed and keeps its old state.
          if (wrote && storedAfter > 0 &&
              !db.executeUpdate("UPDATE logs SET updated_on = ? WHERE guid = ? AND updated_on <= ?",
                                {storedAfter + 1, incoming->guid, storedAfter}))
            return false;
        }
        return true;
      },
      &cause);
  cleanCache();
  if (!stored) {
    ZLOG_ERROR("The watch's activities were not stored: {}", cause.failureReason);
    return failWrite(error, cause);
  }
  return true;
}

// --- Look-ups ---

namespace {
thread_local uint64_t tFailedLookups = 0;
thread_local Error tLastLookupFailure;
}  // namespace

uint64_t LogService::failedLookupsOnThisThread(Error* last) {
  if (last) *last = tLastLookupFailure;
  return tFailedLookups;
}

Ref<TimeLog> LogService::logByGUID(const std::string& guid) {
  if (guid.empty()) return nullptr;
  Ref<DAO> d;
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    auto it = logsCache_.find(guid);
    if (it != logsCache_.end()) return copyOf(it->second);
    d = dao_;
    generation = logsGeneration_;
  }
  if (!d) return nullptr;
  Error failure;
  Ref<TimeLog> found = d->timeLogByGUID(guid, &failure);
  if (!failure.domain.empty()) {
    ++tFailedLookups;
    tLastLookupFailure = failure;
    return nullptr;
  }
  if (!found) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (generation == logsGeneration_) logsCache_[guid] = found;
  }
  return copyOf(found);
}

Ref<TimeLog> LogService::logByGUIDIncludingDeleted(const std::string& guid) {
  Ref<DAO> d = dao();
  return d ? d->timeLogByGUIDIncludingDeleted(guid) : nullptr;
}

bool LogService::interval(const Ref<TimeInterval>& subject,
                          const std::vector<Ref<TimeInterval>>& intervals) {
  if (!subject || !subject->range) return false;
  for (const auto& other : intervals) {
    if (!other || other == subject || !other->range) continue;
    if (subject->hasGuid() && other->hasGuid() && *subject->guid == *other->guid) continue;
    if (subject->range->intersectsRange(*other->range)) return true;
  }
  return false;
}

bool LogService::intervalsHaveIntersections(const std::vector<Ref<TimeInterval>>& intervals) {
  for (const auto& i : intervals)
    if (interval(i, intervals)) return true;
  return false;
}

// --- Queries ---

std::vector<Ref<TimeInterval>> LogService::logsForDateRange(const Ref<DateRange>& range) {
  Ref<DAO> d = dao();
  return d ? d->dateIntervalsForDateRange(range) : std::vector<Ref<TimeInterval>>{};
}

IntervalSpans LogService::spansForDateRange(const Ref<DateRange>& range) {
  Ref<DAO> d = dao();
  return d ? d->intervalSpansForDateRange(range) : IntervalSpans{};
}

std::vector<Ref<TimeInterval>> LogService::logsForSearchString(const std::string& text) {
  Ref<DAO> d = dao();
  return d ? d->dateIntervalsForSearchString(text) : std::vector<Ref<TimeInterval>>{};
}

std::vector<Ref<TimeInterval>> LogService::logsForDateRange(
    const Ref<DateRange>& range, const std::vector<std::string>& typeIds) {
  Ref<DAO> d = dao();
  return d ? d->dateIntervalsForDateRange(range, typeIds) : std::vector<Ref<TimeInterval>>{};
}

std::vector<Ref<TimeInterval>> LogService::logsForDateRange(
    const Ref<DateRange>& range, const std::vector<Ref<LogCategory>>& categories) {
  if (categories.empty()) return logsForDateRange(range);
  std::set<std::string> guids;
  for (const auto& type : CategoryService::sharedInstance().flatten(categories))
    if (type->hasGuid()) guids.insert(*type->guid);
  // Types were chosen but none of them is known (all deleted): that covers nothing, not every type.
  if (guids.empty()) return {};
  return logsForDateRange(range, std::vector<std::string>(guids.begin(), guids.end()));
}

std::vector<Ref<TimeLog>> LogService::logsForCategory(const Ref<LogCategory>& category) {
  Ref<DAO> d = dao();
  return d ? d->logsForCategory(category) : std::vector<Ref<TimeLog>>{};
}

std::vector<Ref<TimeLog>> LogService::logsForCategory(const Ref<LogCategory>& category,
                                                      uint64_t limit, uint64_t offset) {
  Ref<DAO> d = dao();
  return d ? d->logsForCategory(category, limit, offset) : std::vector<Ref<TimeLog>>{};
}

std::vector<std::string> LogService::lastDeletedActivities(uint64_t count) {
  Ref<DAO> d = dao();
  return d ? d->lastDeletedActivities(count) : std::vector<std::string>{};
}

std::vector<Ref<TimeLog>> LogService::lastActivitiesLimit(uint64_t limit, uint64_t offset,
                                                          bool deleted) {
  Ref<DAO> d = dao();
  return d ? d->lastActivitiesLimit(limit, offset, deleted) : std::vector<Ref<TimeLog>>{};
}

std::vector<Ref<TimeInterval>> LogService::lastIntervalsForTypes(
    const std::vector<std::string>& types, uint64_t limit) {
  Ref<DAO> d = dao();
  return d ? d->lastIntervalsForTypes(types, limit) : std::vector<Ref<TimeInterval>>{};
}

int64_t LogService::numberOfActivities() {
  Ref<DAO> d = dao();
  return d ? d->numberOfActivities() : 0;
}

int64_t LogService::numberOfIntervals() {
  Ref<DAO> d = dao();
  return d ? d->numberOfIntervals() : 0;
}

int64_t LogService::maxUpdated() {
  Ref<DAO> d = dao();
  return d ? d->maxUpdated() : 0;
}
