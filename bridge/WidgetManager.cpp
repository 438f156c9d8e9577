/*
 * Reads types and activities through one WidgetDAO, changes activities in its transactions, and
 * schedules reminder notifications from the app-group settings. A stop, pause or resume reads the
 * stored activity again inside its transaction and works on that copy, using the caller's object
 * for its GUID and, in a resume, a first check of its state. Stop and pause end the running
 * stretch in closeStored; start and resume send the other running activities there through
 * closeOthers before writing their own. The outcome flags and the list of removed types describe
 * the latest calls, so they must be read before the next change. Callbacks about other activities
 * run only after the transaction has succeeded.
 */
#include "bridge/WidgetManager.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/NotifySettings.h"
#include "Classes/Service/NotifyService.h"
#include "bridge/WidgetGroup.h"
#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

// Callers test the result for null and then use the setting's default: no minimum duration, pauses
// enabled, pause the others.
Ref<UserDefaults> appGroup() { return UserDefaults::initWithSuiteName(Home::kAppGroup); }

std::string lower(const std::string& s) { return caseFolded(s); }

}  // namespace

// The empty container is caught first because joining "" with the file name would give a relative
// path, and the database would be looked for in the working directory.
std::string WidgetManager::defaultDatabasePath() {
  const std::string container = Home::appGroup();
  if (container.empty()) return "";
  return (std::filesystem::path(container) / "database.sqlite").string();
}

WidgetManager::WidgetManager(const std::string& path) : dao_(std::make_unique<WidgetDAO>(path)) {}

std::vector<Ref<WidgetActivity>> WidgetManager::findActivities() { return dao_->findActivities(); }

std::vector<Ref<WidgetActivity>> WidgetManager::findRunningActivities() {
  auto all = findActivities();
  // State 1 is running, 2 paused and 0 stopped. Erasing keeps the order the DAO delivered, which
  // callers rely on when they take the front element.
  std::erase_if(all, [](const Ref<WidgetActivity>& a) { return a->state != 1; });
  return all;
}

// Works in two passes, because a child may stand before its group in the list: first all GUIDs are
// indexed, then each child is attached. Children are appended in list order, so a group's children
// keep the order of the query.
std::vector<Ref<WidgetType>> WidgetManager::findAllTypes() {
  auto types = dao_->findTypes();
  std::unordered_map<std::string, Ref<WidgetType>> byGuid;
  for (const auto& t : types)
    if (t->guid) byGuid.emplace(*t->guid, t);
  for (const auto& t : types) {
    if (!t->parentGuid) continue;
    auto it = byGuid.find(*t->parentGuid);
    // Only a group takes children; a parent that is missing or a plain type attaches nothing.
    if (it == byGuid.end() || it->second->kind() != WidgetModel::Kind::Group || it->second == t)
      continue;
    // The kind check above makes this cast valid. The children list is created on the first child,
    // so a group without any keeps it absent, which flatten tests for.
    auto& group = static_cast<WidgetGroup&>(*it->second);
    if (!group.children) group.children.emplace();
    group.children->push_back(t);
  }
  return types;
}

std::vector<Ref<WidgetType>> WidgetManager::findRoot() {
  auto all = findAllTypes();
  // Nothing attached is lost by erasing nested elements here: their group holds its own reference
  // to them in its children.
  std::erase_if(all, [](const Ref<WidgetType>& t) { return t->parentGuid.has_value(); });
  return all;
}

std::vector<Ref<WidgetType>> WidgetManager::flatten(const std::vector<Ref<WidgetType>>& types) {
  std::vector<Ref<WidgetType>> out;
  // Depth-first with an explicit visited set, so that a cycle in stored parents cannot recurse
  // forever.
  std::vector<const WidgetType*> path;
  std::function<void(const std::vector<Ref<WidgetType>>&)> walk =
      [&](const std::vector<Ref<WidgetType>>& level) {
        for (const auto& t : level) {
          if (!t) continue;
          // Listed before the cycle test, so a group met again below itself appears once more but
          // is not entered. With A holding B and B holding A, a walk from A gives A, B, A and
          // ends.
          out.push_back(t);
          if (t->kind() != WidgetModel::Kind::Group) continue;
          if (std::find(path.begin(), path.end(), t.get()) != path.end()) continue;
          auto& group = static_cast<WidgetGroup&>(*t);
          if (!group.children) continue;
          for (const auto& child : *group.children)
            if (child) child->nestingLevel = group.nestingLevel + 1;
          // The path holds just the groups being descended at this moment; each is popped on the
          // way back. A group reached twice by separate routes is therefore expanded both times.
          path.push_back(t.get());
          // The children's levels are set before descending, so each deeper group passes on a
          // finished value: a root at 0 gives its children 1 and their children 2.
          walk(*group.children);
          path.pop_back();
        }
      };
  walk(types);
  return out;
}

std::vector<Ref<WidgetType>> WidgetManager::findCategoriesOnly() {
  // Starts from the roots, since findAllTypes also lists nested types at their own place and
  // flattening that list would return them twice.
  auto all = flatten(findRoot());
  std::erase_if(all, [](const Ref<WidgetType>& t) { return t->kind() != WidgetModel::Kind::Type; });
  return all;
}

Ref<WidgetType> WidgetManager::typeWithId(const std::vector<Ref<WidgetType>>& types,
                                          const std::string& guid) {
  const std::string wanted = lower(guid);
  // Scans only the list itself without descending, which suffices for a list from findAllTypes
  // because nested types are in it too.
  for (const auto& t : types)
    if (t->guid && lower(*t->guid) == wanted) return t;
  return nullptr;
}

Ref<WidgetType> WidgetManager::typeNamed(const std::vector<Ref<WidgetType>>& types,
                                         const std::string& name) {
  const std::string wanted = lower(name);
  // Given the findAllTypes list, the walk meets nested types repeatedly; that is harmless, as the
  // first match is returned.
  for (const auto& t : flatten(types))
    if (t->name && lower(*t->name) == wanted) return t;
  return nullptr;
}

Ref<WidgetType> WidgetManager::findById(const std::string& guid) {
  return typeWithId(findAllTypes(), guid);
}

Ref<WidgetType> WidgetManager::findByName(const std::string& name) {
  return typeNamed(findAllTypes(), name);
}

bool WidgetManager::startActivity(const std::string& typeGuid) {
  return startActivity(typeGuid, 0, nullptr);
}

// Ends the running stretch and stores the new state, or removes the activity if nothing would
// remain. With a minimum of 60, a 45-second stretch is dropped and one of exactly 60 is kept. If
// earlier intervals exist, dropping the stretch still stores the new state. Must run inside the
// transaction that read `stored`.
bool WidgetManager::closeStored(const Ref<WidgetActivity>& stored, int32_t newState, Date now,
                                bool* removed, bool* beforeStart) {
  const int64_t stamp = now.seconds();
  *removed = false;
  if (beforeStart) *beforeStart = false;
  // A paused activity has no running stretch, so stopping it skips this block and only the state,
  // start and stamp change.
  if (stored->state == 1 && stored->start) {
    auto interval = std::make_shared<WidgetInterval>();
    interval->from = stored->start;
    // "Now" is read under the write lock, so it is not before a start stored elsewhere. A start
    // still to come (moved into the future in the application, or a clock set back) has run for
    // nothing: that part is dropped whatever the minimum, as one too short.
    const bool notStarted = now < *stored->start;
    // Keeps the end from lying before the start; a start still to come gives an interval of zero
    // length instead of a negative one.
    interval->to = std::max(now, *stored->start);
    interval->updatedOn = stamp;
    const int32_t minimum = minDuration();
    if (notStarted || (minimum != 0 && interval->duration() < static_cast<uint64_t>(minimum))) {
      if (stored->intervals.empty()) {
        // Nothing would be left of the activity: it goes altogether.
        if (notStarted)
          ZLOG_WARN("{} removed: closed before its start at {}; nothing of it ran",
                    stored->description(), stored->start->seconds());
        *removed = true;
        if (beforeStart) *beforeStart = notStarted;
        return dao_->removeActivity(stored);
      }
    } else {
      stored->intervals.push_back(interval);
    }
  }
  stored->state = newState;
  // The stretch is now either an interval or dropped; a start left behind would let it be counted
  // again.
  stored->start.reset();
  stored->updatedOn = stamp;
  return dao_->updateActivity(stored);
}

bool WidgetManager::closeOthers(int action, const std::optional<std::string>& except, Date now,
                                std::vector<std::pair<Ref<WidgetActivity>, bool>>* changed) {
  if (action == 0) return true;
  bool failed = false;
  const auto open = dao_->openActivities(&failed);
  // A failed read must not pass for "nothing is running", or the new activity would start beside
  // the others.
  if (failed) return false;
  const bool pause = action == 2;
  for (const auto& activity : open) {
    // Open activities include paused ones, which are left as they are.
    if (activity->state != 1 || (except && activity->guid == except)) continue;
    bool removed = false, beforeStart = false;
    if (!closeStored(activity, pause ? 2 : 0, now, &removed, &beforeStart)) {
      ZLOG_WARN("Action on start: {} not stored for {}", pause ? "pause" : "stop",
                activity->description());
      return false;
    }
    if (beforeStart && activity->categoryGuid)
      othersRemovedBeforeStart_.push_back(*activity->categoryGuid);
    // Only collected here: the caller reports them once the transaction has succeeded. Activities
    // that closeStored removed are in the list as well.
    changed->emplace_back(activity, pause);
  }
  return true;
}

bool WidgetManager::startActivity(const std::string& typeGuid, int action,
                                  const OthersChanged& changed) {
  auto type = findById(typeGuid);
  if (!type) {
    ZLOG_WARN("Start refused: no activity type {}", typeGuid);
    return false;
  }
  return startActivity(type, action, changed);
}

bool WidgetManager::startActivity(const Ref<WidgetType>& type, int action,
                                  const OthersChanged& changed) {
  if (!type || !type->guid) return false;
  auto activity = std::make_shared<WidgetActivity>();
  activity->categoryGuid = type->guid;
  activity->state = 1;
  // Which activities run is read in the transaction that starts the new one, so two starts at
  // once never leave both running when a start stops or pauses the others; "now" is read there
  // too, once the write lock is held, so a start stored meanwhile is never closed before it began.
  std::vector<std::pair<Ref<WidgetActivity>, bool>> others;
  const bool ok = dao_->inTransaction([&](bool& wrote) {
    const Date now = Clock::now();
    othersRemovedBeforeStart_.clear();
    activity->start = now;
    activity->updatedOn = now.seconds();
    wrote = true;
    // The others are closed before the insert, so the new activity cannot be among those read and
    // no exception is needed. If closing fails, the insert is not tried.
    return closeOthers(action, std::nullopt, now, &others) && dao_->insertActivity(activity);
  });
  // Drops entries gathered by a failed transaction, and those of an earlier call if the body never
  // ran.
  if (!ok) othersRemovedBeforeStart_.clear();
  sendUpdateToApp();
  if (ok && changed)
    for (const auto& [other, paused] : others) changed(other, paused);
  return ok;
}

// Each change reads the activity inside the transaction that writes it and decides from what is
// stored: a stop or pause of an activity that another process already stopped or paused writes
// nothing (and answers what is now true), so no running stretch is ever recorded twice.
bool WidgetManager::stopActivity(const Ref<WidgetActivity>& activity) {
  // Reset before the early returns, so that a refused call does not show the result of an earlier
  // one.
  changedElsewhere_ = false;
  removedAsTooShort_ = false;
  if (!activity || !activity->guid) return false;
  const bool ok = dao_->inTransaction([&](bool& wrote) {
    const Date now = Clock::now();
    bool failed = false;
    auto stored = dao_->storedActivity(*activity->guid, &failed);
    if (!stored) {
      // Only a read that worked and found no row means the activity was removed elsewhere; after a
      // failed read the flag stays false.
      changedElsewhere_ = !failed;
      ZLOG_INFO("Stop refused: {} is no longer stored", *activity->guid);
      return false;
    }
    if (stored->state == 0) {
      ZLOG_INFO("Stop: {} was stopped already", *activity->guid);
      return true;
    }
    wrote = true;
    return closeStored(stored, 0, now, &removedAsTooShort_);
  });
  // closeStored sets the flag before the removal is known to have been stored, so a failure has to
  // take it back.
  if (!ok) removedAsTooShort_ = false;
  sendUpdateToApp();
  return ok;
}

bool WidgetManager::pauseActivity(const Ref<WidgetActivity>& activity) {
  changedElsewhere_ = false;
  removedAsTooShort_ = false;
  if (!activity || !activity->guid) return false;
  // Checked before the transaction, so a refusal for this reason leaves changedElsewhere_ false.
  if (!pauseEnabled()) {
    ZLOG_INFO("Pause refused: pauses are disabled");
    return false;
  }
  const bool ok = dao_->inTransaction([&](bool& wrote) {
    const Date now = Clock::now();
    bool failed = false;
    auto stored = dao_->storedActivity(*activity->guid, &failed);
    if (!stored || stored->state == 0) {
      changedElsewhere_ = !failed;
      ZLOG_INFO("Pause refused: {} is no longer open", *activity->guid);
      return false;
    }
    // Already what the caller wants: answers true and leaves `wrote` unset, because no row is
    // touched.
    if (stored->state == 2) {
      ZLOG_INFO("Pause: {} was paused already", *activity->guid);
      return true;
    }
    wrote = true;
    return closeStored(stored, 2, now, &removedAsTooShort_);
  });
  if (!ok) removedAsTooShort_ = false;
  sendUpdateToApp();
  return ok;
}

bool WidgetManager::resumeActivity(const Ref<WidgetActivity>& activity) {
  return resumeActivity(activity, 0, nullptr);
}

bool WidgetManager::resumeActivity(const Ref<WidgetActivity>& activity, int action,
                                   const OthersChanged& changed) {
  changedElsewhere_ = false;
  if (!activity || !activity->guid) return false;
  // A first check on the caller's copy that spares the transaction; the stored state is tested
  // again below, as it may differ.
  if (activity->state != 2) {
    ZLOG_INFO("Resume refused: not paused: {}", activity->description());
    return false;
  }
  std::vector<std::pair<Ref<WidgetActivity>, bool>> others;
  const bool ok = dao_->inTransaction([&](bool& wrote) {
    const Date now = Clock::now();
    bool failed = false;
    auto stored = dao_->storedActivity(*activity->guid, &failed);
    if (!stored || stored->state != 2) {
      changedElsewhere_ = !failed;
      // Running again, stopped or removed meanwhile: a resume would count time twice or bring
      // back what was closed.
      ZLOG_INFO("Resume refused: {} is no longer paused", *activity->guid);
      return false;
    }
    othersRemovedBeforeStart_.clear();
    if (!closeOthers(action, activity->guid, now, &others)) return false;
    stored->state = 1;
    // Begins a new stretch at now. The earlier intervals stay in the record, so the time spent
    // paused is not counted.
    stored->start = now;
    stored->updatedOn = now.seconds();
    wrote = true;
    return dao_->updateActivity(stored);
  });
  if (!ok) othersRemovedBeforeStart_.clear();
  sendUpdateToApp();
  if (ok && changed)
    for (const auto& [other, paused] : others) changed(other, paused);
  return ok;
}

bool WidgetManager::dataBusy() const { return dao_->busy(); }

std::optional<std::string> WidgetManager::storedTypeName(const std::string& guid) {
  return dao_->typeName(guid);
}

int32_t WidgetManager::minDurationForIndex(int64_t index) {
  switch (index) {
    case 1:
      return 10;
    case 2:
      return 60;
    case 3:
      return 300;
    default:
      return 0;
  }
}

int32_t WidgetManager::minDuration() {
  auto group = appGroup();
  return group ? minDurationForIndex(group->integerForKey("activityMinDuration")) : 0;
}

bool WidgetManager::pauseEnabled() {
  auto group = appGroup();
  // An absent key has to be told apart from a stored false, hence the null test before the value
  // is read.
  if (!group || group->objectForKey("pauseEnabled").isNull()) return true;
  return group->boolForKey("pauseEnabled");
}

int WidgetManager::actionOnNewActivity() {
  auto group = appGroup();
  int64_t value = 2;
  if (group && !group->objectForKey("actionOnNewActivity").isNull())
    value = group->integerForKey("actionOnNewActivity");
  if (value == 0) return 0;
  // closeOthers does not look at pauseEnabled itself, so a pause is turned into a stop here while
  // pauses are disabled.
  if (value == 2 && pauseEnabled()) return 2;
  return 1;
}

std::string WidgetManager::iconName(const std::optional<std::string>& iconReference) {
  if (!iconReference || iconReference->empty()) return "cat_1.png";
  const std::string& ref = *iconReference;
  // The length test comes first because size() - 4 would wrap around for a shorter name: "ab" goes
  // on to become "ab.png".
  if (ref.size() >= 4 && ref.compare(ref.size() - 4, 4, ".png") == 0) return ref;
  return ref + ".png";
}

NotifySettings WidgetManager::notifySettings() {
  auto group = appGroup();
  return NotifySettings(group ? group->objectForKey("notifySettings") : Value());
}

std::vector<Date> WidgetManager::notifyHours() {
  const NotifySettings settings = notifySettings();
  // Returns before the database is read when reminders are off.
  if (!settings.enabled) return {};
  const auto running = findRunningActivities();
  return NotifyService::notifyHours(settings, static_cast<int>(running.size()), Clock::now(),
                                    false);
}

void WidgetManager::scheduleRemindMeNotifications() {
  const NotifySettings settings = notifySettings();
  std::vector<NotificationRequest> requests;
  // With reminders off the request list stays empty, but the code below still runs and clears what
  // was pending.
  if (settings.enabled) {
    const auto running = findRunningActivities();
    const auto dates =
        NotifyService::notifyHours(settings, static_cast<int>(running.size()), Clock::now(), false);
    std::string body = L("What are you doing now?");
    if (!running.empty() && running.front()->categoryGuid) {
      auto type = findById(*running.front()->categoryGuid);
      if (type && type->name)
        body = LFormat("What are you doing now? Now running: %@", *type->name);
    }
    for (const Date date : dates) {
      NotificationRequest r;
      // The prefix is how a later call finds these requests again; the GUID keeps requests of one
      // batch from replacing each other.
      r.identifier = std::string(kRemindIdentifierPrefix) + generateGUID();
      r.title = L("Remind");
      r.body = body;
      r.userInfo = Value(Value::Dictionary{{"type", "notify"}});
      r.defaultSound = true;
      r.trigger = DateExtension::dayTimeComponent(date);
      r.repeats = false;
      requests.push_back(std::move(r));
    }
  }
  auto& center = UserNotificationCenter::currentNotificationCenter();
  // The handler holds its own copy of the requests, so it does not depend on this call's locals.
  // The stale identifiers come from the pending list handed in, before anything is added, so the
  // new requests are not among those removed.
  center.getPendingNotificationRequests(
      [&center, requests](const std::vector<NotificationRequest>& pending) {
        std::vector<std::string> stale;
        for (const auto& p : pending)
          if (p.identifier.find(kRemindIdentifierPrefix) != std::string::npos)
            stale.push_back(p.identifier);
        center.removePendingNotificationRequestsWithIdentifiers(stale);
        for (const auto& r : requests) center.addNotificationRequest(r);
      });
}

void WidgetManager::cancelRemindMeNotifications() {
  auto& center = UserNotificationCenter::currentNotificationCenter();
  // Matches the "type" entry that scheduling puts into userInfo, not the identifier prefix.
  center.getPendingNotificationRequests([&center](const std::vector<NotificationRequest>& pending) {
    std::vector<std::string> ids;
    for (const auto& p : pending)
      if (p.userInfo["type"].asString().find("notify") != std::string::npos)
        ids.push_back(p.identifier);
    center.removePendingNotificationRequestsWithIdentifiers(ids);
  });
}

std::string WidgetManager::generateGUID() { return WidgetDAO::generateGUID(); }

Date WidgetManager::addDayTo(Date date) { return DateExtension::dateByAddingDays(date, 1); }

DateComponents WidgetManager::weekdayTimeComponentsForDate(Date date) {
  return DateExtension::weekdayTimeComponents(date);
}

void WidgetManager::sendUpdateToApp() {
  // Only a desktop-hosted phone application needs the cloud signal; such a host never runs here,
  // and the application learns of the change from the app-group flag instead.
  if (!isiOSAppOnMac()) return;
}
