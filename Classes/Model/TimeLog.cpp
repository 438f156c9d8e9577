/*
 * Derives tracked time, alert dates and per-day listings from an activity, and decides whether two
 * versions of it agree. merge() and mergeAsOfUnknownAge() share agreesWith(), differing in whether
 * a later write may settle the matter early; isEqual() is a separate field comparison. The type
 * and the duration are cached by const methods on first use, so even reading an object from two
 * threads at once needs outside locking.
 */
#include "Classes/Model/TimeLog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/ModelEquality.h"
#include "Classes/Model/ModelLookup.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

namespace {

// An empty GUID counts as no GUID.
std::optional<std::string> guidOf(const std::optional<std::string>& g) {
  return model::nonEmpty(g) ? g : std::nullopt;
}

// A missing plan reads as type 0, duration 0 and no finish.
struct PlanView {
  int32_t type = 0;
  uint64_t duration = 0;
  std::optional<Date> finish;
};
// The alert fields are left out, so a change to alertTime alone does not make two versions differ
// in agreesWith().
PlanView viewOf(const Ref<Plan>& p) {
  if (!p) return {};
  return {p->planType(), p->plannedDuration, p->plannedFinish};
}

using IntervalSet =
    std::unordered_set<Ref<TimeInterval>, TimeIntervalRefHash, TimeIntervalRefEqual>;

// Order is ignored and equal entries collapse. Callers compare the list lengths as well, since the
// sets alone would let [A, A] match [A].
bool equalAsSets(const std::vector<Ref<TimeInterval>>& a, const std::vector<Ref<TimeInterval>>& b) {
  const IntervalSet sa(a.begin(), a.end());
  const IntervalSet sb(b.begin(), b.end());
  if (sa.size() != sb.size()) return false;
  for (const auto& i : sa)
    if (!sb.count(i)) return false;
  return true;
}

void logLog(const char* label, const TimeLog& l) {
  ZLOG_INFO("{}: {{guid: {}, state: {}, deleted: {:d}, updatedOn: {}}}", label,
            l.guid.value_or("(null)"), l.state, l.deleted ? 1 : 0, l.updatedOn);
}

}  // namespace

TimeLog::TimeLog() : plan(std::make_shared<Plan>()) {}

void TimeLog::setCategoryGuid(std::optional<std::string> guid) {
  // Setting the same guid again keeps the cached type; a changed or removed guid drops it so that
  // category() cannot return the old one.
  if (categoryGuid_ && (!guid || *categoryGuid_ != *guid)) category_.reset();
  categoryGuid_ = std::move(guid);
}

Ref<LogCategory> TimeLog::category() const {
  // A failed look-up leaves the cache null, so the next call asks again.
  if (!category_ && model::nonEmpty(categoryGuid_))
    category_ = ModelLookup::categoryByGUID(*categoryGuid_);
  return category_;
}

int64_t TimeLog::duration() const {
  // -1 marks a duration not yet computed. Once stored, the sum ignores later changes to the
  // intervals until the cache is set back to -1.
  if (duration_ != -1) return duration_;
  double total = 0;
  for (const auto& interval : timeIntervals) {
    if (!interval || !interval->range) continue;
    const double from =
        interval->range->fromDate() ? interval->range->fromDate()->timeIntervalSince1970() : 0;
    const double to =
        interval->range->toDate() ? interval->range->toDate()->timeIntervalSince1970() : 0;
    // Truncating after each interval drops fractions as they arise: two intervals of 1.6 s give 1,
    // then trunc(2.6) = 2, not 3.
    total = std::trunc(total + (to - from));
  }
  duration_ = static_cast<int64_t>(total);
  return duration_;
}

std::vector<Date> TimeLog::notificationDates() const {
  if (!plan || plan->alertTime == 0) return {};
  double lead = 0;
  switch (plan->alertTime) {
    case 2:
      lead = 60;
      break;
    case 3:
      lead = 300;
      break;
    case 4:
      lead = 600;
      break;
    case 5:
      lead = 900;
      break;
    // Value 1 lands here and alerts at the target itself.
    default:
      lead = 0;
      break;
  }
  std::optional<Date> target;
  if (plan->planType() == Plan::kTypeFinish) {
    target = plan->plannedFinish;
  } else if (plan->planType() == Plan::kTypeDuration && state == ActivityState::kRunning &&
             startDate) {
    // Time already tracked shortens what is left: a 3600 s plan with 1500 s tracked ends 2100 s
    // after the current start. With more tracked than planned, the target lies before the start.
    const int64_t left = static_cast<int64_t>(plan->plannedDuration) - duration();
    target = startDate->dateByAddingTimeInterval(static_cast<double>(left));
  }
  // There is no target without a plan type, for a finish plan without a date, or for a duration
  // plan whose activity is not running or has no start.
  if (!target) return {};
  const Date first = target->dateByAddingTimeInterval(-lead);
  std::vector<Date> dates{first};
  // The count excludes the first alert: 2 repeats with interval 1 give first, first + 300 s and
  // first + 600 s.
  const int32_t count = plan->alertRepeatTimes == 6 ? 15 : std::max(plan->alertRepeatTimes, 0);
  const double step = static_cast<double>(plan->alertRepeatInterval) * 5 * 60;
  for (int32_t i = 1; i <= count; ++i) dates.push_back(first.dateByAddingTimeInterval(i * step));
  std::sort(dates.begin(), dates.end());
  return dates;
}

bool TimeLog::merge(const SyncObject& other) const { return agreesWith(other, true); }

bool TimeLog::mergeAsOfUnknownAge(const SyncObject& other) const {
  if (!agreesWith(other, false)) return false;
  // The comment goes by the later write otherwise; here no side is known to be later.
  const auto& o = static_cast<const TimeLog&>(other);
  // An absent comment and an empty one count as the same.
  return comment.value_or("") == o.comment.value_or("");
}

bool TimeLog::agreesWith(const SyncObject& other, bool newerWins) const {
  if (other.kind() != ModelKind::TimeLog) return false;
  const auto& o = static_cast<const TimeLog&>(other);
  logLog("Log1", *this);
  logLog("Log2", o);

  // A deletion on one side only is a real difference: the user's conflict strategy decides.
  if (deleted != o.deleted) return false;
  // The base rule needs a guid on both sides, so a record that has none yet never agrees.
  if (!SyncObject::merge(other)) return false;

  bool agree = model::equalOrBothAbsent(guidOf(guid), guidOf(o.guid));
  if (!model::equalOrBothAbsent(guidOf(categoryGuid_), guidOf(o.categoryGuid_))) agree = false;

  // The flags are equal by now, so the plan is compared for live versions and skipped when both
  // are deleted.
  if (!(deleted && o.deleted)) {
    const PlanView p1 = viewOf(plan), p2 = viewOf(o.plan);
    const bool planAgree = p1.type == p2.type && p1.duration == p2.duration;
    // This fails for differing dates and for missing ones. The branches below reject a finish that
    // differs or stands on one side only, and compare type and duration when neither side has one.
    if (model::presentAndEqual(p1.finish, p2.finish)) {
      agree = agree && planAgree;
    } else if (p1.finish) {
      agree = false;
    } else {
      agree = agree && planAgree && !p2.finish;
    }
  }

  // When this side is as new or newer, start, state and intervals are not compared: updatedOn 200
  // against 150 agrees if guid, type and plan do.
  if (newerWins && updatedOn >= o.updatedOn) return agree;

  if (startDate && o.startDate) {
    // Starts 1.5 s apart still count as equal; a gap of exactly 2 s does not.
    if (std::fabs(startDate->timeIntervalSinceDate(*o.startDate)) < 2) {
      ZLOG_DEBUG("Start dates are equal");
    } else {
      ZLOG_DEBUG("Start dates are not equal");
      agree = false;
    }
  } else {
    // The other version runs and this one has no start. If the stored log already holds an
    // interval beginning within 2 s of that start, the run is known here, so the verdict so far
    // stands and state and intervals are not compared.
    if (state != o.state && o.state == ActivityState::kRunning && o.startDate && hasGuid()) {
      if (Ref<TimeLog> stored = ModelLookup::storedLogByGUID(*guid)) {
        for (const auto& interval : stored->timeIntervals) {
          if (!interval || !interval->range || !interval->range->fromDate()) continue;
          if (std::fabs(interval->range->fromDate()->timeIntervalSinceDate(*o.startDate)) < 2) {
            ZLOG_DEBUG("Client log has interval with start date equal to server start date. {:d}",
                       agree ? 1 : 0);
            return agree;
          }
        }
      }
    }
    // A start on one side only is a difference; two absent starts leave the verdict unchanged.
    if (startDate) {
      agree = false;
    } else {
      agree = agree && !o.startDate;
    }
  }
  // Intervals are matched by TimeInterval::isEqual(), not its merge(), so their guids and types
  // count here.
  return agree && state == o.state && timeIntervals.size() == o.timeIntervals.size() &&
         equalAsSets(timeIntervals, o.timeIntervals);
}

bool TimeLog::isEqual(const TimeLog& other) const {
  if (!model::equalOrBothAbsent(guidOf(guid), guidOf(other.guid))) return false;
  if (!model::equalOrBothAbsent(guidOf(categoryGuid_), guidOf(other.categoryGuid_))) return false;
  if ((model::nonEmpty(comment) || model::nonEmpty(other.comment)) &&
      !model::presentAndEqual(comment, other.comment))
    return false;
  const int32_t t1 = plan ? plan->planType() : 0, t2 = other.plan ? other.plan->planType() : 0;
  // When both types are 0, a missing plan included, the other plan fields are ignored.
  if (t1 != 0 || t2 != 0) {
    if (!plan || !other.plan) return false;
    if (t1 != t2 || plan->plannedDuration != other.plan->plannedDuration ||
        plan->alertTime != other.plan->alertTime ||
        plan->alertRepeatInterval != other.plan->alertRepeatInterval ||
        plan->alertRepeatTimes != other.plan->alertRepeatTimes ||
        !model::equalOrBothAbsent(plan->plannedFinish, other.plan->plannedFinish))
      return false;
  }
  // Unlike agreesWith(), this allows no 2 s tolerance between the starts.
  return model::equalOrBothAbsent(startDate, other.startDate) && state == other.state &&
         timeIntervals.size() == other.timeIntervals.size() &&
         equalAsSets(timeIntervals, other.timeIntervals);
}

Ref<TimeLog> TimeLog::clone() const {
  auto l = std::make_shared<TimeLog>();
  l->guid = guid;
  l->comment = comment;
  l->setCategoryGuid(categoryGuid_);
  l->state = state;
  l->startDate = startDate;
  for (const auto& interval : timeIntervals)
    l->timeIntervals.push_back(interval ? interval->clone() : nullptr);
  // A null plan stays null, although the constructor gave the copy one. The cached type and
  // duration are not carried over.
  l->plan = plan ? plan->clone() : nullptr;
  l->storedIntervalGuids = storedIntervalGuids;
  return l;
}

std::vector<Ref<Day2Logs>> TimeLog::groupedIntervalsByDay(
    const std::vector<Ref<TimeInterval>>& intervals) {
  std::vector<Ref<TimeInterval>> sorted;
  // Dropping intervals without both bounds makes the dereferences below valid.
  for (const auto& i : intervals)
    if (i && i->range && i->range->fromDate() && i->range->toDate()) sorted.push_back(i);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return *a->range->fromDate() > *b->range->fromDate();
  });

  std::map<DateComponents, std::vector<Ref<TimeInterval>>> byDay;
  // Most intervals begin and end on one day, and the sorted list keeps a day's intervals
  // together: the calendar gives the bounds of a day once, and an interval within them is listed
  // under it without asking the calendar again (a year holds thousands of intervals).
  struct {
    bool known = false;
    Date start, next;  // the day is [start, next)
    DateComponents day;
  } window;
  const Calendar& calendar = DateExtension::sharedAutoupdatingCalendar();
  for (const auto& interval : sorted) {
    const Date from = *interval->range->fromDate(), to = *interval->range->toDate();
    // The calendar is asked again only when the start leaves the cached day. Its own midnights are
    // used, not 86400 s steps, so days of 23 or 25 hours stay right.
    if (!window.known || from < window.start || !(from < window.next)) {
      window.day = DateExtension::dayComponent(from);
      window.start = calendar.startOfDayForDate(from);
      window.next = calendar.startOfDayForDate(DateExtension::dateByAddingDays(window.start, 1));
      // If the bounds do not enclose the start, the window stays unknown and the interval takes
      // the day-by-day path below.
      window.known = window.next > window.start && !(from < window.start) && from < window.next;
    }
    if (window.known && !(to < window.start) && to < window.next) {
      byDay[window.day].push_back(interval);
      continue;
    }
    // An interval ending exactly at midnight is also listed under the next day (0 s there).
    const int64_t n = DateExtension::daysBetweenDate1(from, to);
    // An interval from 10 March 22:00 to 12 March 01:00 has n = 2 and is listed, as the same
    // object, under the 10th, 11th and 12th.
    for (int64_t j = 0; j <= n; ++j)
      byDay[DateExtension::dayComponent(DateExtension::dateByAddingDays(from, j))].push_back(
          interval);
  }

  std::vector<std::pair<Date, Ref<Day2Logs>>> days;
  for (auto& [key, list] : byDay) {
    auto d = std::make_shared<Day2Logs>();
    d->day = key;
    d->intervals = std::move(list);
    days.emplace_back(DateExtension::dateFromComponents(key), d);
  }
  // Days come out newest first; within a day, the earlier sort already put the latest start first.
  std::stable_sort(days.begin(), days.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Ref<Day2Logs>> out;
  for (auto& [date, d] : days) out.push_back(d);
  return out;
}

std::vector<DateComponents> TimeLog::daysForRange(const DateRange& range) {
  if (!range.fromDate() || !range.toDate()) return {};
  const Date from = *range.fromDate();
  const long k = DateExtension::sharedAutoupdatingCalendar()
                     .components(CalendarUnitDay, from, *range.toDate())
                     .day.value_or(0);
  std::vector<DateComponents> out{DateExtension::dayComponent(from)};
  // The start's day is already in the list, so k adds the days after it: 10 March 00:00 to 13
  // March 00:00 has k = 3 and gives four days, the end's day included.
  for (long i = 1; i <= k; ++i)
    out.push_back(DateExtension::dayComponent(DateExtension::dateByAddingDays(from, i)));
  return out;
}
