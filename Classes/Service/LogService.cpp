#include "Classes/Service/LogService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_set>
#include <utility>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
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
// seconds; a part that runs backwards (the clock went back) or has no start is never kept.
Ref<TimeInterval> runningPart(const TimeLog& log, int32_t minDuration, Date now) {
  if (!log.startDate) return nullptr;
  Ref<DateRange> range = DateRange::dateRangeFrom(log.startDate, now);
  if (range->duration() < std::max<int64_t>(minDuration, 0)) return nullptr;
  auto part = std::make_shared<TimeInterval>();
  part->range = range;
  part->logGuid = log.guid;
  part->categoryGuid = log.categoryGuid();
  part->comment = log.comment;
  part->modifiedBy = log.modifiedBy;
  return part;
}

// What a state change touches, to put back when the write failed.
struct StateSnapshot {
  explicit StateSnapshot(const TimeLog& log)
      : startDate(log.startDate), state(log.state), intervals(log.timeIntervals) {}
  void restore(TimeLog& log) const {
    log.startDate = startDate;
    log.state = state;
    log.timeIntervals = intervals;
    log.setDuration(-1);
  }
  std::optional<Date> startDate;
  int32_t state;
  std::vector<Ref<TimeInterval>> intervals;
};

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

bool LogService::failWrite(Error* error) {
  Ref<DAO> d = dao();
  if (d && d->openError()) return setError(error, *d->openError());
  return setError(error, errorWithDomain(std::string(DAO::kErrorDomain), DAO::kErrorStatement,
                                         L("Save error"), L("The change could not be stored")));
}

// --- Current activities ---

std::vector<Ref<TimeLog>> LogService::currentActivities() {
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
  for (auto& log : d->currentActivities())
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

Ref<TimeLog> LogService::startForCategory(const Ref<LogCategory>& category,
                                          const std::optional<std::string>& by) {
  ZLOG_DEBUG("startForCategory: {}", category ? category->name.value_or("") : std::string());
  Ref<DAO> d = dao();
  if (!d || !category || !category->hasGuid()) return nullptr;
  auto log = std::make_shared<TimeLog>();
  log->setCategoryGuid(category->guid);
  log->startDate = Clock::now();
  log->state = ActivityState::kRunning;
  log->guid = generateGUID();
  log->modifiedBy = by;
  if (!d->saveLog(log)) {
    ZLOG_ERROR("Could not start an activity of type {}", *category->guid);
    return nullptr;
  }
  cleanCurrentActivities();
  post("start");
  return log;
}

bool LogService::stop(const Ref<TimeLog>& log, int32_t minDuration, bool notify) {
  Ref<DAO> d = dao();
  if (!d || !log) return false;
  const StateSnapshot before(*log);
  if (log->state == ActivityState::kRunning) {
    Ref<TimeInterval> part = runningPart(*log, minDuration, Clock::now());
    log->startDate.reset();
    if (part) {
      log->timeIntervals.push_back(part);
      log->setDuration(-1);
    } else if (log->timeIntervals.empty()) {
      // Too short to keep and nothing else recorded: the activity goes. Its state stays as it
      // was in memory, and the event is a pause, as for a dropped pause.
      const bool removed = d->removeLogSilently(log);
      cleanCache();
      if (!removed) {
        before.restore(*log);
        return false;
      }
      if (notify) post("pause");
      return true;
    }
  }
  log->state = ActivityState::kStopped;
  const bool stored = d->updateLog(log);
  cleanCache();
  if (!stored) {
    before.restore(*log);
    return false;
  }
  if (notify) post("stop");
  return true;
}

bool LogService::pause(const Ref<TimeLog>& log, int32_t minDuration, bool notify) {
  Ref<DAO> d = dao();
  if (!d || !log) return false;
  const StateSnapshot before(*log);
  log->state = ActivityState::kPaused;
  Ref<TimeInterval> part = runningPart(*log, minDuration, Clock::now());
  if (part) {
    log->timeIntervals.push_back(part);
    log->setDuration(-1);
  }
  bool ok;
  if (!log->timeIntervals.empty()) {
    log->startDate.reset();
    ok = d->updateLog(log);
  } else {
    ok = d->removeLogSilently(log);
  }
  cleanCache();
  if (!ok) {
    before.restore(*log);
    return false;
  }
  if (notify) post("pause");
  return true;
}

bool LogService::resume(const Ref<TimeLog>& log) {
  Ref<DAO> d = dao();
  if (!d || !log) return false;
  const StateSnapshot before(*log);
  log->state = ActivityState::kRunning;
  log->startDate = Clock::now();
  const bool stored = d->updateLog(log);
  cleanCache();
  if (!stored) {
    before.restore(*log);
    return false;
  }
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

bool LogService::saveOrUpdate(const Ref<TimeLog>& log, Error* error) {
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

  // With one interval, other activities' intervals that overlap its ends by less than a minute
  // are trimmed to meet it; larger overlaps with other activities are allowed.
  std::vector<Ref<TimeInterval>> trimmed;
  if (log->timeIntervals.size() == 1) {
    const Ref<TimeInterval>& e = log->timeIntervals.front();
    const Date eFrom = *e->range->fromDate();
    const Date eTo = *e->range->toDate();
    for (const auto& o : d->dateIntervalsForDateRange(e->range)) {
      if (!runsForward(o)) continue;
      if (log->hasGuid() && o->logGuid == log->guid) continue;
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
      trimmed.push_back(o);
    }
  }

  bool stored;
  if (log->hasGuid()) {
    stored = d->updateLog(log);
  } else {
    log->guid = generateGUID();
    stored = d->saveLog(log);
    if (!stored) log->guid.reset();
  }
  if (stored)
    for (const auto& o : trimmed)
      if (!d->saveOrUpdateInterval(o))
        ZLOG_ERROR("Could not trim interval {} next to activity {}", o->guid.value_or(""),
                   log->guid.value_or(""));
  cleanCache();
  if (!stored) return failWrite(error);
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
  if (interval->logGuid && !interval->logGuid->empty()) {
    Ref<TimeLog> owner = logByGUID(*interval->logGuid);
    if (owner && this->interval(interval, owner->timeIntervals))
      return setError(error, saveError(kErrorDomain, kErrorIntersection,
                                       "You have intrsecting intervals in current time log"));
  }
  Ref<DAO> d = dao();
  const bool stored = d && d->saveOrUpdateInterval(interval);
  cleanCache();
  if (!stored) return failWrite(error);
  post(nullptr);
  return true;
}

namespace {
// Removes one interval, or its activity when nothing else of a stopped or paused activity would
// remain (counting what this call removed before). A missing or deleted activity counts as
// absent: then the interval alone goes.
bool removeOne(LogService& service, DAO& dao, const Ref<TimeInterval>& interval,
               RemovalState& state) {
  if (!interval || !interval->hasGuid()) return false;
  const std::string logGuid = interval->logGuid.value_or("");
  if (!logGuid.empty() && state.removedLogs.count(logGuid)) return true;  // went with its log
  Ref<TimeLog> owner = logGuid.empty() ? nullptr : service.logByGUID(logGuid);
  if (owner && owner->deleted) owner.reset();
  if (owner && owner->state != ActivityState::kRunning) {
    const auto& gone = state.removedIntervals[logGuid];
    bool othersRemain = false;
    for (const auto& i : owner->timeIntervals)
      if (i && i->guid != interval->guid && !(i->guid && gone.count(*i->guid))) othersRemain = true;
    if (!othersRemain) {
      owner->modifiedBy = interval->modifiedBy;
      if (!dao.removeLogSilently(owner)) return false;
      state.removedLogs.insert(logGuid);
      return true;
    }
  }
  if (!dao.removeTimeInterval(interval)) return false;
  if (!logGuid.empty()) state.removedIntervals[logGuid].insert(*interval->guid);
  return true;
}
}  // namespace

bool LogService::removeInterval(const Ref<TimeInterval>& interval, Error* error) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  RemovalState state;
  const bool removed = removeOne(*this, *d, interval, state);
  cleanCache();
  if (!removed) return failWrite(error);
  post(nullptr);
  return true;
}

bool LogService::removeIntervals(const std::vector<Ref<TimeInterval>>& intervals, Error* error) {
  Ref<DAO> d = dao();
  if (!d) return failWrite(error);
  RemovalState state;
  bool all = true;
  for (const auto& interval : intervals) all = removeOne(*this, *d, interval, state) && all;
  cleanCache();
  if (!all) return failWrite(error);
  return true;
}

void LogService::saveBatch(const std::vector<Ref<TimeLog>>& logs) {
  Ref<DAO> d = dao();
  if (!d) return;
  for (const auto& incoming : logs) {
    if (!incoming || !incoming->hasGuid()) {
      ZLOG_WARN("Skip saving activity without GUID");
      continue;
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
    Ref<TimeLog> stored = d->timeLogByGUID(guid);
    if (!stored) ZLOG_DEBUG("Activity not found in db: {}", guid);

    if (incoming->deleted) {
      if (stored) {
        stored->modifiedBy = incoming->modifiedBy;
        d->removeLogSilently(stored);
      }
      continue;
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
        continue;
      }
    }

    // What the watch sends is checked like an edit before it is stored.
    if (!isStoredPlainType(typeOf(*incoming))) {
      if (stored && isStoredPlainType(typeOf(*stored))) {
        incoming->setCategoryGuid(stored->categoryGuid());
      } else {
        ZLOG_WARN("Skip saving activity {}: unknown activity type {}", guid,
                  incoming->categoryGuid().value_or(""));
        continue;
      }
    }
    if (!std::all_of(incoming->timeIntervals.begin(), incoming->timeIntervals.end(), runsForward)) {
      ZLOG_WARN("Skip saving activity {}: an interval ends before it starts", guid);
      continue;
    }
    // Intervals the merge marked deleted no longer take up their time.
    std::vector<Ref<TimeInterval>> live;
    for (const auto& i : incoming->timeIntervals)
      if (i && !i->deleted) live.push_back(i);
    if (intervalsHaveIntersections(live)) {
      ZLOG_WARN("Skip saving activity {}: its intervals overlap", guid);
      continue;
    }

    if (!stored) {
      if (!d->saveLog(incoming)) ZLOG_ERROR("Could not save activity {}", guid);
    } else {
      ZLOG_DEBUG("Updating activity: {}", guid);
      if (!d->updateLog(incoming)) ZLOG_ERROR("Could not update activity {}", guid);
    }
  }
  cleanCache();
}

// --- Look-ups ---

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
  Ref<TimeLog> found = d->timeLogByGUID(guid);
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
