/*
 * Keeps the list of goals and works out how far each one has got. goals() reads the list from the
 * DAO once and caches it; the writing methods drop that cache, and a successful save or removal
 * then posts a notification so that screens read again. Progress comes from two sources: day, week
 * and month goals ask the statistics for the time counted in their period, while per-activity
 * goals take the duration of the current activity itself. The history follows the same split.
 * setDao() has to come first, since without a DAO the list is empty and each save fails.
 */
#include "Classes/Service/GoalService.h"

#include <algorithm>
#include <utility>

#include "Classes/Model/DayInterval.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/StatisticsService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/Value.h"

namespace {

// Must name the same types as currentIntervalForGoal(): callers that pass this test use the
// returned period without checking it for null.
bool isPeriodGoal(const Goal& goal) {
  return goal.goalDurationType == Goal::kPerDay || goal.goalDurationType == Goal::kPerWeek ||
         goal.goalDurationType == Goal::kPerMonth;
}

// An activity serves a goal when its own type is listed (groups are not expanded here).
bool serves(const Goal& goal, const TimeLog& activity) {
  if (!goal.categories || !activity.categoryGuid()) return false;
  const auto& list = *goal.categories;
  return std::find(list.begin(), list.end(), *activity.categoryGuid()) != list.end();
}

// A true result also promises a start date, so callers may dereference startDate after this test.
bool isRunning(const TimeLog& activity) {
  return activity.state == ActivityState::kRunning && activity.startDate.has_value();
}

// The goal's live types as objects; unknown, deleted and pseudo types are left out.
std::vector<Ref<LogCategory>> liveTypes(const Goal& goal) {
  std::vector<Ref<LogCategory>> out;
  if (!goal.categories) return out;
  for (const auto& guid : *goal.categories) {
    if (guid == LogCategory::kUnloggedGuid || guid == LogCategory::kOtherGuid) continue;
    if (Ref<LogCategory> c = CategoryService::sharedInstance().categoryByGUID(guid))
      out.push_back(c);
  }
  return out;
}

// The reason is a key of the string tables and is translated here, so callers pass the
// untranslated text.
Error saveError(const char* reason) {
  return errorWithDomain(GoalService::kErrorDomain, GoalService::kErrorSave, L("Save error"),
                         L(reason));
}

Error storageError(const Ref<DAO>& dao) {
  // An error from opening the store explains the failure better than the general text, so it goes
  // first.
  if (dao && dao->openError()) return *dao->openError();
  return errorWithDomain(DAO::kErrorDomain, DAO::kErrorStatement, L("Save error"),
                         L("The change could not be stored"));
}

std::string replacePlaceholder(std::string pattern, const std::string& text) {
  // Replaces the first "%@" only; a translation without one is returned as it is.
  const size_t at = pattern.find("%@");
  if (at != std::string::npos) pattern.replace(at, 2, text);
  return pattern;
}

}  // namespace

GoalService& GoalService::sharedInstance() {
  static GoalService* instance = [] {
    auto* made = new GoalService();
    // The state is replaced inside the same object, so references returned earlier stay valid
    // after a reset.
    SharedInstances::registerReset([made] { *made = GoalService(); });
    return made;
  }();
  return *instance;
}

void GoalService::setDao(Ref<DAO> dao) {
  dao_ = std::move(dao);
  // The cached goals came from the previous store and must not be shown for the new one.
  allGoals_.reset();
}

// --- The list ---

std::vector<Ref<Goal>> GoalService::goals() {
  // Without a DAO an empty list is cached too; setDao() clears it again. The caller gets its own
  // vector but shares the goal objects with the cache, so a change to a goal is seen by each
  // holder of it.
  if (!allGoals_) allGoals_ = dao_ ? dao_->goals() : std::vector<Ref<Goal>>{};
  return *allGoals_;
}

Ref<Goal> GoalService::findById(const std::string& guid) {
  for (const auto& goal : goals())
    if (goal->guid && *goal->guid == guid) return goal;
  return nullptr;
}

void GoalService::dropDeletedTypes(Goal& goal) {
  if (!goal.categories) return;
  auto& list = *goal.categories;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const std::string& guid) {
                              // The lookup that also finds deleted rows is needed to tell a
                              // deleted type from an unknown one. A GUID without a row stays in
                              // the goal; only a type known to be deleted is dropped.
                              Ref<LogCategory> row =
                                  CategoryService::sharedInstance().anyCategoryByGUID(guid);
                              return row && row->deleted;
                            }),
             list.end());
}

bool GoalService::saveOrUpdate(const Ref<Goal>& goal, Error* error) {
  if (!goal || !goal->name || goal->name->empty())
    return setError(error, saveError("Goal name cannot be empty"));
  // A deleted type is never linked (see DAO::insertGoalLinks): a goal listing only deleted types
  // would be stored with none and count nothing.
  dropDeletedTypes(*goal);
  if (!goal->categories || goal->categories->empty())
    return setError(error, saveError("At least one activity type must be selected"));
  bool stored = false;
  if (!goal->hasGuid()) {
    // The GUID is given before the insert, since the row is stored under it. Whether a goal has
    // one is the only thing that decides between insert and update.
    goal->guid = generateGUID();
    stored = dao_ && dao_->saveGoal(goal);
    // Not stored: the goal stays new, so that saving it again inserts it.
    if (!stored) goal->guid.reset();
  } else {
    stored = dao_ && dao_->updateGoal(goal);
  }
  // Dropped on failure as well: the goal object may come from the cache and carry edits the store
  // does not have. It also has to happen before posted(), so that an observer asking for goals()
  // gets the new list.
  cleanCache();
  if (!stored) return setError(error, storageError(dao_));
  posted();
  return true;
}

bool GoalService::remove(const Ref<Goal>& goal, Error* error) {
  // A null goal and a missing DAO fail in the same way as a refused delete.
  const bool stored = goal && dao_ && dao_->removeGoal(goal);
  cleanCache();
  if (!stored) return setError(error, storageError(dao_));
  posted();
  return true;
}

bool GoalService::updateOrders(const std::vector<Ref<Goal>>& goals) {
  bool all = true;
  // Numbers start at 1 and null entries use none up: for A, null, B the orders are 1 and 2. A
  // failed update does not stop the loop, so the remaining goals still get their place and the
  // result is false. No notification is posted, unlike saveOrUpdate().
  uint64_t order = 1;
  for (const auto& goal : goals) {
    if (!goal) continue;
    goal->order = order++;
    if (!dao_ || !dao_->updateGoal(goal)) all = false;
  }
  cleanCache();
  return all;
}

void GoalService::cleanCache() { allGoals_.reset(); }

void GoalService::typesRemoved() {
  // Their links are gone from the store; the goals read before, and the screens showing them,
  // still list the removed types.
  cleanCache();
  posted();
}

void GoalService::posted() {
  NotificationCenter::defaultCenter().post(kGoalUpdatedNotification, {},
                                           Value(Value::Dictionary{}));
}

// --- Progress ---

Ref<Interval> GoalService::currentIntervalForGoal(const Goal& goal) {
  // Goals per activity or per interval have no period and give null.
  switch (goal.goalDurationType) {
    case Goal::kPerDay:
      return std::make_shared<DayInterval>();
    case Goal::kPerWeek:
      return std::make_shared<WeekInterval>();
    case Goal::kPerMonth:
      return std::make_shared<MonthInterval>();
    default:
      return nullptr;
  }
}

int64_t GoalService::countedTimeForGoal(const Goal& goal, const Ref<DateRange>& range) {
  // No live type left (all deleted, or links lost in a sync): nothing to count. An empty list
  // would make the statistics count every type.
  const auto types = liveTypes(goal);
  if (types.empty() || !range) return 0;
  auto statistics = StatisticsService::logStatisticsForDateRange(range, types, false);
  return static_cast<int64_t>(statistics->loggedDuration);
}

// Uses the activities LogService holds as current; the overload below does the work for a given
// list.
std::vector<GoalTime> GoalService::goalTimesForCurrentActivities() {
  return goalTimesForCurrentActivities(LogService::sharedInstance().currentActivities());
}

std::vector<GoalTime> GoalService::goalTimesForCurrentActivities(
    const std::vector<Ref<TimeLog>>& current) {
  // One moment is taken for the whole pass, so all goals are judged against the same time.
  const Date now = Clock::now();
  std::vector<GoalTime> out;
  for (const auto& goal : goals()) {
    if (isPeriodGoal(*goal)) {
      // A period goal gives at most one entry however many activities serve it, while the other
      // goals below give one entry for each serving activity.
      const bool served = std::any_of(current.begin(), current.end(),
                                      [&](const auto& a) { return a && serves(*goal, *a); });
      if (!served) continue;
      const Ref<Interval> period = currentIntervalForGoal(*goal);
      GoalTime t;
      t.goal = goal;
      // Goes below zero once the goal is exceeded: 3600 wanted and 4000 counted leave -400.
      t.leftTime = goal->duration - countedTimeForGoal(*goal, period->dateRange());
      // Looks for the earliest start among the running activities: with starts at 9:00 and 9:30
      // the entry gets 9:00. An activity whose start lies in the future is passed over. With none
      // running the start date stays empty and the entry is still listed.
      for (const auto& a : current) {
        if (!a || !serves(*goal, *a) || !isRunning(*a) || *a->startDate > now) continue;
        if (!t.startDate || *a->startDate < *t.startDate) t.startDate = a->startDate;
      }
      // Running since before the period: only the part inside the period counts.
      if (t.startDate) t.startDate = std::max(*t.startDate, *period->dateRange()->fromDate());
      out.push_back(std::move(t));
      continue;
    }
    for (const auto& a : current) {
      if (!a || !serves(*goal, *a)) continue;
      GoalTime t;
      t.goal = goal;
      // An activity that is not running keeps its entry but gets no start date.
      if (isRunning(*a)) t.startDate = a->startDate;
      // A per-activity goal of 3600 with 1500 already spent leaves 2100; a per-interval goal gets
      // its full duration here.
      t.leftTime = goal->goalDurationType == Goal::kPerActivity ? goal->duration - a->duration()
                                                                : goal->duration;
      out.push_back(std::move(t));
    }
  }
  return out;
}

std::vector<GoalTime> GoalService::goalTimesForGoals() {
  // Fetched once so that all goals are measured against the same activities. Each goal gets an
  // entry, whether an activity serves it or not.
  const auto current = LogService::sharedInstance().currentActivities();
  std::vector<GoalTime> out;
  for (const auto& goal : goals()) out.push_back(goalTimeForGoal(goal, current));
  return out;
}

GoalTime GoalService::goalTimeForGoal(const Ref<Goal>& goal) {
  return goalTimeForGoal(goal, LogService::sharedInstance().currentActivities());
}

GoalTime GoalService::goalTimeForGoal(const Ref<Goal>& goal,
                                      const std::vector<Ref<TimeLog>>& currentActivities) {
  GoalTime t;
  t.goal = goal;
  if (!goal) return t;
  // Stays null for goals without a period, which is what the last step tests before it limits the
  // start date.
  Ref<Interval> period;
  if (isPeriodGoal(*goal)) {
    period = currentIntervalForGoal(*goal);
    const int64_t counted = countedTimeForGoal(*goal, period->dateRange());
    t.leftTime = goal->duration - counted;
    t.spentTime = counted;
    t.periodEnd = period->dateRange()->toDate();
  }
  const Date now = Clock::now();
  for (const auto& a : currentActivities) {
    if (!a || !serves(*goal, *a)) continue;
    if (isRunning(*a)) {
      // Skips a running activity that starts in the future or later than the one already found, so
      // the earliest start remains. The skip also leaves out the per-activity figures below, so
      // they are not taken from the later one.
      if (*a->startDate > now || (t.startDate && *a->startDate > *t.startDate)) continue;
      t.startDate = a->startDate;
    }
    // With several serving activities the last one applied decides.
    if (goal->goalDurationType == Goal::kPerActivity) {
      t.leftTime = goal->duration - a->duration();
      t.spentTime = a->duration();
    }
  }
  // A day goal served by an activity running since 23:00 yesterday gets the start of today,
  // because the earlier part belongs to the previous period.
  if (period && t.startDate) t.startDate = std::max(*t.startDate, *period->dateRange()->fromDate());
  return t;
}

// --- History ---

std::vector<GoalHistoryItem> GoalService::goalStatisticsForGoal(const Ref<Goal>& goal) {
  std::vector<GoalHistoryItem> items;
  if (!goal) return items;
  if (isPeriodGoal(*goal)) {
    // Counted like the current period: live types with the types below their groups.
    Ref<Interval> period = currentIntervalForGoal(*goal)->prev();
    // The walk begins one period before the current one, so the unfinished period is not part of
    // the history. It goes back in time, and the reversal below puts the oldest first. If a period
    // has no predecessor the list is shorter.
    for (int i = 0; i < kHistoryLength && period; ++i) {
      items.push_back({period, countedTimeForGoal(*goal, period->dateRange())});
      period = period->prev();
    }
    std::reverse(items.begin(), items.end());
    return items;
  }
  // A goal without listed types gives an empty list, whereas one whose types are all gone gives
  // kHistoryLength entries of zero.
  if (!goal->categories || goal->categories->empty()) return items;
  items.assign(kHistoryLength, GoalHistoryItem{});
  std::vector<std::string> guids;
  for (const auto& type : liveTypes(*goal)) {
    // A type can be listed itself and also come in through its group, so each GUID is added only
    // once.
    for (const auto& c : CategoryService::sharedInstance().getAllChildCategories(type)) {
      if (c && c->guid && std::find(guids.begin(), guids.end(), *c->guid) == guids.end())
        guids.push_back(*c->guid);
    }
  }
  if (!guids.empty()) {
    const auto latest = LogService::sharedInstance().lastIntervalsForTypes(guids, kHistoryLength);
    // Unused places keep a duration of zero and come first after the reversal. With three places,
    // 300 and 600 fill the first two and the result reads 0, 600, 300.
    for (size_t i = 0; i < latest.size() && i < items.size(); ++i)
      items[i].duration = latest[i] && latest[i]->range ? latest[i]->range->duration() : 0;
  }
  std::reverse(items.begin(), items.end());
  return items;
}

// --- Sounds and texts ---

const std::vector<std::string>& GoalService::goalAlertSoundFiles() {
  static const std::vector<std::string> files{"", "alarm1.aiff", "alarm2.aiff", "alarm3.aiff"};
  return files;
}

std::vector<std::string> GoalService::goalAlertSoundNames() {
  // Entries pair by position with goalAlertSoundFiles(); alertString() uses an index found there
  // to read this list, so both must keep the same length and order.
  return {L("None"), L("Alarm"), L("Din"), L("SMS Received")};
}

std::string Goal::durationString() const {
  static const char* const forms[] = {"%@ per activity", "%@ per interval", "%@ per day",
                                      "%@ per week", "%@ per month"};
  // The type is used as an index into the forms, so their order must follow the values of
  // goalDurationType. Type 2 with 3600 seconds and duration format 1 reads "1h 0m per day"; a
  // value outside 0 to 4 gives an empty text.
  if (goalDurationType < 0 || goalDurationType > 4) return "";
  return replacePlaceholder(L(forms[goalDurationType]),
                            FormatterService::sharedInstance().formatDuration(duration));
}

std::string Goal::goalTypeString() const {
  return L(goalType == kLimitDuration ? "Limit duration" : "Reach duration");
}

std::string Goal::alertString() const {
  if (!alert) return L("None");
  const std::string sound = alertSoundFile.value_or("");
  // Tested before the search because the empty name is also the first entry of the file list and
  // would otherwise read "None", the text for an alert that is off.
  if (sound.empty()) return L("No sound");
  const auto& files = GoalService::goalAlertSoundFiles();
  const auto it = std::find(files.begin(), files.end(), sound);
  if (it == files.end()) return L("No sound");
  return GoalService::goalAlertSoundNames()[static_cast<size_t>(it - files.begin())];
}
