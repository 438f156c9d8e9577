/*
 * Keeps the phone's activities and those of a paired watch in step. Outgoing, sendWatchData takes
 * a snapshot from getDataDictionary and sends it as a live message or, when that is not possible,
 * as application context. Incoming, the two receive callbacks hand a batch to merge, which parses
 * it, combines it with the stored activities and settles the case of two running ones. Two stored
 * values steer this: the version last sent holds back repeated sends, and the recent message ids
 * hold back repeated merges.
 */
#include "bridge/WatchManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/DateRange.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "bridge/WidgetManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/AppGroupMessageChannel.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"
#include "platform/watch/WatchSession.h"

namespace {

// Guards the creation and reset of gShared. Setup and the destructor run while it is held, so
// nothing they call on the same thread may ask for sharedInstance: a std::mutex cannot be locked
// twice by its owner.
std::mutex gMutex;
// Never destroyed at exit: the manager's destructor reaches services that are gone by then.
std::unique_ptr<WatchManager>& gShared = *new std::unique_ptr<WatchManager>();
std::function<void()> gRemindMeScheduler;  // set once at start-up, before the session starts

Value status(const char* s) { return Value(Value::Dictionary{{"status", s}}); }

// A non-negative whole number from the watch; absent for anything else.
std::optional<int64_t> wholeNumber(const Value& v) {
  if (v.isInteger() || v.isBool())
    return v.asInteger() >= 0 ? std::optional(v.asInteger()) : std::nullopt;
  // The cast drops the fraction, so 12.9 becomes 12; negative values, NaN and infinity are refused
  // before it, as they have no usable whole value here.
  if (v.isReal() && std::isfinite(v.asReal()) && v.asReal() >= 0)
    return static_cast<int64_t>(v.asReal());
  return std::nullopt;
}

// An empty id counts as absent. Upper-casing here lets later comparisons by plain equality work
// whatever case the watch used.
std::optional<std::string> guidFrom(const Value& v) {
  if (!v.isString() || v.asString().empty()) return std::nullopt;
  return upperCasedGUID(v.asString());
}

// The tolerance is needed because parseActivity cuts interval starts to whole seconds but keeps
// the fraction of a running start. A stretch running since 100.7 thus matches an interval from
// 100, while 101 and 100 are a full second apart and do not match.
bool near(Date a, Date b) { return std::fabs(a.timeIntervalSinceDate(b)) < 1.0; }

bool startsNear(const Ref<TimeInterval>& i, Date date) {
  return i && i->range && i->range->fromDate() && near(*i->range->fromDate(), date);
}

// An activity that is not running and fails this test has no time left to show, and merge marks it
// deleted.
bool hasLiveInterval(const TimeLog& log) {
  return std::any_of(log.timeIntervals.begin(), log.timeIntervals.end(),
                     [](const Ref<TimeInterval>& i) { return i && !i->deleted; });
}

}  // namespace

// Creates the manager on first use and again after a reset. The reset hook is registered once
// only, however often the instance is rebuilt.
WatchManager& WatchManager::sharedInstance() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    SharedInstances::registerReset([] {
      std::lock_guard lock(gMutex);
      gShared.reset();
    });
  });
  std::lock_guard lock(gMutex);
  if (!gShared) {
    gShared.reset(new WatchManager());
    gShared->setup();
  }
  return *gShared;
}

// The function is stored without a lock and read later from the main queue after a merge, so it
// must be in place before batches can arrive.
void WatchManager::setRemindMeScheduler(std::function<void()> scheduler) {
  gRemindMeScheduler = std::move(scheduler);
}

// The notification centre, the DAO and the session each hold this object without owning it. All
// three links are cut here, or a later callback would reach a destroyed manager.
WatchManager::~WatchManager() {
  NotificationCenter::defaultCenter().removeObserver(this);
  if (auto dao = UserService::sharedInstance().dao()) dao->setWatchSyncReset(nullptr);
  if (session_) session_->setDelegate(nullptr);
}

void WatchManager::setup() {
  // The data core tells the watch side when a sync replaced all data. The manager outlives every
  // use of the link (it detaches itself when it goes), so the DAO holds it without owning it.
  if (auto dao = UserService::sharedInstance().dao())
    dao->setWatchSyncReset(std::shared_ptr<WatchSyncReset>(std::shared_ptr<void>(), this));
  // The DAO link above comes before this check, so it exists even where watch sessions are not
  // supported; everything below needs a session.
  if (!WatchSession::isSupported()) return;
  ZLOG_INFO("Set up watch connection");
  session_ = WatchSession::defaultSession();
  if (!session_) return;
  // The delegate is set before activation so that the activation result has a receiver.
  session_->setDelegate(this);
  session_->activate();
  sendWatchData();
  auto& center = NotificationCenter::defaultCenter();
  for (const char* name : {kLogAddedNotification, kCategoryUpdatedNotification})
    center.addObserver(name, this,
                       [this](const Notification& n) { sendUpdateMessageToWatch(n.userInfo); });
  center.addObserver(kApplicationDidBecomeActiveNotification, this,
                     [this](const Notification&) { onApplicationBecomeActive(); });
}

void WatchManager::onApplicationBecomeActive() { sendWatchData(); }

void WatchManager::sendWatchData() {
  if (!session_ || !session_->isWatchAppInstalled) return;
  UsageAnalytics::second().track("sendWatchData");
  ZLOG_DEBUG("sendWatchData");
  const int64_t lastSent = lastSentToWatch();
  const Value reply = getDataDictionary(lastSent);
  // A reply without data is the "noChanges" status, returned when the version last sent is not
  // zero and equals the current one.
  if (!reply.contains("data")) {
    ZLOG_DEBUG("No data key");
    return;
  }
  const int64_t version = reply["data"]["maxUpdated"].asInteger();
  // Equal non-zero versions have already left above as "noChanges", so this catches the case where
  // both are zero: nothing has been sent and the data has no version yet.
  if (version == lastSent) {
    ZLOG_DEBUG("Max updated is equal to lastSentToWatch");
    return;
  }
  // The application context route does not move the stored version, so the same data stays due for
  // a live message on a later call.
  if (!session_->isReachable) {
    sendUpdateWithApplicationContext(reply);
    return;
  }
  ZLOG_DEBUG("Session is reachable");
  if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Active) {
    ZLOG_DEBUG("Application is not active");
    sendUpdateWithApplicationContext(reply);
    return;
  }
  // On success the version captured with the snapshot is recorded, not the current maximum. A
  // change made while the message was under way is therefore still newer and goes out next time.
  session_->sendMessage(
      reply,
      [this, version](const Value&) {
        updateLastSentToWatch(version);
        ZLOG_DEBUG("Message sent successfully");
      },
      [this, reply](const Error&) {
        ZLOG_WARN("Message not sent");
        sendUpdateWithApplicationContext(reply);
      });
}

void WatchManager::sendUpdateWithApplicationContext(const Value& reply) {
  if (!session_) return;
  ZLOG_DEBUG("send update with application context");
  const Value previous = session_->applicationContext();
  if (reply == previous) return;
  Error error;
  if (!session_->updateApplicationContext(reply, &error))
    ZLOG_ERROR("Error while updating application context");
  if (!session_->isComplicationEnabled) return;
  ZLOG_DEBUG("Number of complication transfers left: {}",
             session_->remainingComplicationUserInfoTransfers);
  // Complication transfers are limited in number, so one is spent only when the activities differ
  // from those in the previous context. A change of types or settings alone does not use one.
  if (previous["data"]["activities"] == reply["data"]["activities"]) return;
  // The loop only logs, once for each waiting transfer; the single call after it cancels them all,
  // so that older states are not delivered behind the new one.
  for (size_t n = session_->outstandingUserInfoTransfers().size(); n > 0; --n)
    ZLOG_WARN("Cancel outstanding userinfo transfer");
  session_->cancelOutstandingUserInfoTransfers();
  ZLOG_WARN("send complication");
  const Value& data = reply["data"];
  // Missing lists become empty arrays and a missing id an empty string, so the transfer has the
  // same shape whatever the reply held.
  Value::Dictionary inner{
      {"activities", data["activities"].isArray() ? data["activities"] : Value(Value::Array{})},
      {"maxUpdated", data["maxUpdated"]},
      {"messageId", reply["messageId"].isString() ? reply["messageId"] : Value("")},
      {"stopped", data["stopped"].isArray() ? data["stopped"] : Value(Value::Array{})}};
  // The types travel in the data reply itself; the version counts types too, so no type is
  // ever newer than it and the transfer carries none.
  session_->transferCurrentComplicationUserInfo(Value(Value::Dictionary{
      {"status", "success"}, {"messageId", inner["messageId"]}, {"data", Value(inner)}}));
}

int64_t WatchManager::lastSentToWatch() {
  return UserDefaults::standardUserDefaults().integerForKey(kLastSentKey);
}

void WatchManager::updateLastSentToWatch(int64_t version) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setInteger(version, kLastSentKey);
  defaults.synchronize();
}

// A merge posts the log notification with the sender "watchSync". Without this check every batch
// from the watch would start another send back to it, although both receive paths already answer
// on their own.
void WatchManager::sendUpdateMessageToWatch(const Value& userInfo) {
  if (userInfo["sender"].asString() == "watchSync") {
    ZLOG_DEBUG("UserInfo sender is watchSync");
    return;
  }
  if (session_ && session_->isWatchAppInstalled) sendWatchData();
}

// Version zero skips the "noChanges" exit of getDataDictionary and lets every recent activity
// through its age filter, so the next send is a full one.
void WatchManager::resetLastSync() {
  ZLOG_DEBUG("Reset last sync");
  updateLastSentToWatch(0);
}

std::vector<std::string> WatchManager::lastMessageIds() {
  std::vector<std::string> ids;
  if (auto list = UserDefaults::standardUserDefaults().arrayForKey(kMessageIdsKey))
    for (const auto& v : *list)
      if (v.isString()) ids.push_back(v.asString());
  return ids;
}

// The list runs from newest to oldest and is cut at kMessageIdsKept. If that were 3 and the list
// held a, b, c, saving d would leave d, a, b. An id that has dropped off the end is no longer
// recognised as processed.
void WatchManager::saveMessageId(const std::string& messageId) {
  Value::Array list{Value(messageId)};
  for (const auto& id : lastMessageIds()) {
    if (list.size() >= kMessageIdsKept) break;
    list.push_back(Value(id));
  }
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(Value(list), kMessageIdsKey);
  defaults.synchronize();
}

// Compares ids exactly as they stand, unlike the activity lookup below; null entries are passed
// over.
Ref<TimeInterval> WatchManager::findByGuid(const std::string& guid,
                                           const std::vector<Ref<TimeInterval>>& intervals) {
  for (const auto& i : intervals)
    if (i && i->guid == guid) return i;
  return nullptr;
}

// Both sides are upper-cased before they are compared, so the case of a stored id does not matter.
// Activities without an id never match.
Ref<TimeLog> WatchManager::findByGuid(const std::string& guid,
                                      const std::vector<Ref<TimeLog>>& logs) {
  const std::string wanted = upperCasedGUID(guid);
  for (const auto& l : logs)
    if (l && l->guid && upperCasedGUID(*l->guid) == wanted) return l;
  return nullptr;
}

// Returns the first interval in list order that starts less than a second from the date; those
// without a range or a start are passed over.
Ref<TimeInterval> WatchManager::findByStartDate(Date date,
                                                const std::vector<Ref<TimeInterval>>& intervals) {
  for (const auto& i : intervals)
    if (startsNear(i, date)) return i;
  return nullptr;
}

// The argument is the version the receiver already holds, zero meaning none. Types and current
// activities go out in full whenever there is a change; only the "stopped" list is narrowed by
// that version.
Value WatchManager::getDataDictionary(int64_t watchVersion) {
  auto& logs = LogService::sharedInstance();
  auto& types = CategoryService::sharedInstance();
  ZLOG_DEBUG("maxUpdated: {}", watchVersion);
  // Read before the content is gathered. A change that lands in between may already be in the
  // snapshot, but the version sent is then the older one, so the change is sent again rather than
  // missed.
  const int64_t version = logs.maxUpdated();
  if (watchVersion != 0 && watchVersion == version) {
    ZLOG_DEBUG("No changes for updated: {}", watchVersion);
    return status("noChanges");
  }
  const int64_t lastSent = lastSentToWatch();
  Value::Array typeList;
  for (const auto& t : types.flatten(types.categories())) {
    const bool group = t->kind() == ModelKind::CategoryGroup;
    // The flattened list holds groups and types together. Archived entries are left out, and so
    // are groups without children, which would offer nothing to start.
    if (t->archived) continue;
    if (group && static_cast<const CategoryGroup&>(*t).children.empty()) continue;
    typeList.push_back(Value(Value::Dictionary{{"guid", t->guid.value_or("")},
                                               {"name", t->name.value_or("")},
                                               {"icon", t->imageGuid.value_or("")},
                                               {"color", static_cast<int64_t>(t->color)},
                                               {"is_group", group},
                                               {"parent_id", t->parentGuid.value_or("")},
                                               {"order", static_cast<int64_t>(t->order)},
                                               {"last_sent_to_watch", lastSent}}));
  }

  ZLOG_DEBUG("Getting current activities");
  const auto open = logs.currentActivities();
  Value::Array activities;
  for (const auto& log : open) {
    Value::Array intervals;
    for (const auto& i : log->timeIntervals) {
      if (!i || !i->range) continue;
      intervals.push_back(Value(Value::Dictionary{
          {"guid", i->guid.value_or("")},
          {"start", i->range->fromDate().value_or(Date()).timeIntervalSince1970()},
          {"finish", i->range->toDate().value_or(Date()).timeIntervalSince1970()}}));
    }
    // Only a running activity (state 1) carries a real start. A paused one sends 0.0, and its time
    // is found in the intervals alone.
    activities.push_back(Value(Value::Dictionary{
        {"typeId", log->categoryGuid().value_or("")},
        {"guid", log->guid.value_or("")},
        {"state", static_cast<int64_t>(log->state)},
        {"intervals", Value(intervals)},
        {"start",
         log->state == 1 && log->startDate ? log->startDate->timeIntervalSince1970() : 0.0}}));
  }

  Value::Array stopped;
  // An update time of zero counts as newer, so an activity without one is reported rather than
  // lost. With a watch version of 500, activities updated at 0 and 501 pass and one updated at 500
  // does not.
  auto newer = [watchVersion](const Ref<TimeLog>& l) {
    return l->updatedOn == 0 || static_cast<int64_t>(l->updatedOn) > watchVersion;
  };
  ZLOG_DEBUG("Getting last10 activities");
  // The recent activities may include ones that are still open. Those are already in the snapshot
  // as current and must not also be listed as stopped.
  for (const auto& l : logs.lastActivitiesLimit(10, 0, false))
    if (l->guid && !findByGuid(*l->guid, open) && newer(l)) stopped.push_back(Value(*l->guid));
  ZLOG_DEBUG("Getting last10deleted activities");
  // Deleted activities are looked up with the read that includes deleted ones. Their ids join the
  // same list, so the watch gets one list of what is no longer current.
  for (const auto& guid : logs.lastDeletedActivities(10)) {
    auto l = logs.logByGUIDIncludingDeleted(guid);
    if (!l || !newer(l)) continue;
    ZLOG_DEBUG("Deleted: {}", guid);
    stopped.push_back(Value(guid));
  }

  // Without a user the settings fall back to fixed values. The action on start becomes 2, the same
  // default checkIf2RunningActivities uses, so both sides settle two running activities by one
  // rule.
  auto user = UserService::sharedInstance().user();
  const std::string messageId = UUID::UUIDString();
  ZLOG_DEBUG("MessageId: {}", messageId);
  Value::Dictionary data{
      {"warnOnStart", user ? user->warnOnStartStopActivity : true},
      {"actionOnStart", static_cast<int64_t>(user ? user->actionOnStartNewActivity : 2)},
      {"minDuration", WidgetManager::minDurationForIndex(user ? user->activityMinDuration : 0)},
      {"majorTimer", 0},
      {"maxUpdated", version},
      {"types", Value(typeList)},
      {"stopped", Value(stopped)},
      {"order", (user && user->categoryOrder != 0) ? 1 : 0},
      {"activities", Value(activities)},
      {"lastSentToWatch", watchVersion}};
  return Value(Value::Dictionary{
      {"status", "success"}, {"messageId", messageId}, {"data", Value(std::move(data))}});
}

// Returns null when the entry as a whole cannot be used; a bad interval costs only that interval.
// The second argument may be null, and then stretches closed before their start are simply
// skipped.
Ref<TimeLog> WatchManager::parseActivity(const Value& entry, std::vector<Date>* closedBeforeStart) {
  if (!entry.isDictionary()) return nullptr;
  auto guid = guidFrom(entry["guid"]);
  auto state = wholeNumber(entry["state"]);
  if (!guid || !state || *state > 2) {
    ZLOG_WARN("Skipping a malformed watch activity");
    return nullptr;
  }
  auto log = std::make_shared<TimeLog>();
  log->guid = guid;
  log->setCategoryGuid(guidFrom(entry["typeId"]));
  log->state = static_cast<int32_t>(*state);
  if (auto updated = wholeNumber(entry["lastUpdated"]))
    log->updatedOn = static_cast<uint64_t>(*updated);
  // A running activity must have a finite start, because mergeInto reads the start of a running
  // watch activity without checking it.
  if (log->state == 1) {
    const Value& start = entry["start"];
    if (!start.isNumber() || !std::isfinite(start.asReal())) {
      ZLOG_WARN("Skipping a running watch activity without a start");
      return nullptr;
    }
    log->startDate = Date(start.asReal());
  }
  // The flag is taken only when it is a real boolean; otherwise the activity keeps its initial
  // value.
  if (entry["deleted"].isBool()) log->deleted = entry["deleted"].asBool();
  for (const auto& i : entry["intervals"].asArray()) {
    auto from = wholeNumber(i["start"]);
    auto to = wholeNumber(i["finish"]);
    auto intervalGuid = guidFrom(i["guid"]);
    // A finish before the start makes no interval, but the start is kept so that mergeInto can
    // find the phone's running stretch it was meant to close. For a stopped activity, start 1000
    // and finish 990 add 1000 to the list. For a running one the pair falls through to the next
    // check and is skipped.
    if (from && to && *to < *from && intervalGuid && closedBeforeStart && *state != 1) {
      ZLOG_INFO("The watch closed a stretch of {} before its start", *guid);
      closedBeforeStart->push_back(Date(static_cast<double>(*from)));
      continue;
    }
    // An interval of zero length passes, since only a finish below the start is refused. What gets
    // past this point has an id and both dates, which mergeInto relies on.
    if (!from || !to || *to < *from || !intervalGuid) {
      ZLOG_WARN("Skipping a malformed watch interval");
      continue;
    }
    auto interval = std::make_shared<TimeInterval>();
    interval->guid = intervalGuid;
    interval->range =
        DateRange::dateRangeFrom(Date(static_cast<double>(*from)), Date(static_cast<double>(*to)));
    interval->logGuid = guid;
    interval->deleted = i["deleted"].asBool();
    log->timeIntervals.push_back(interval);
  }
  return log;
}

// Merges one batch from the watch and stores it as a whole. A failure is reported through the
// error and leaves neither the message id nor the sent version changed, so the batch can be
// offered again.
WatchManager::MergeOutcome WatchManager::merge(const Value& batch, bool messagePath,
                                               Error* error) {
  auto& logs = LogService::sharedInstance();
  const Value& messageId = batch["messageId"];
  // Only a batch with a string id can be recognised as a repeat; one without an id is merged each
  // time it comes.
  if (messageId.isString()) {
    ZLOG_DEBUG("MessageId: {}", messageId.asString());
    const auto seen = lastMessageIds();
    if (std::find(seen.begin(), seen.end(), messageId.asString()) != seen.end()) {
      ZLOG_WARN("MessageId was processed before. Skipping");
      return MergeOutcome::kProcessedBefore;
    }
  }
  std::vector<Ref<TimeLog>> watchLogs;
  std::vector<std::vector<Date>> closedBeforeStart;  // beside each of watchLogs
  for (const auto& entry : batch["data"]["activities"].asArray()) {
    std::vector<Date> backwards;
    if (auto log = parseActivity(entry, &backwards)) {
      watchLogs.push_back(log);
      closedBeforeStart.push_back(std::move(backwards));
    }
  }
  ZLOG_DEBUG("Activities: {}", watchLogs.size());
  auto user = UserService::sharedInstance().user();

  // The phone's activities and types are read in the transaction that stores the batch: what
  // another process (an extension, a widget button) changed up to then is merged, and nothing
  // can change between the reads and the writes.
  // The watch's data version is a phone update time it was sent; one from further ahead than a
  // merge's own bump is no version of ours and moves nothing.
  auto watchVersion = wholeNumber(batch["maxUpdated"]);
  // With the clock at 1000, a version of 1060 is kept and 1061 is dropped; a dropped version
  // reaches the store as 0.
  if (watchVersion && *watchVersion > Clock::now().seconds() + 60) watchVersion.reset();
  const bool stored = logs.mergeBatch(
      [&](const LogService::StoredReads& phone) {
        std::vector<Ref<TimeLog>> result;
        for (size_t n = 0; n < watchLogs.size(); ++n) {
          const Ref<TimeLog>& w = watchLogs[n];
          ZLOG_DEBUG("Save activity with guid: {}", *w->guid);
          auto p = phone.logByGUID(*w->guid);
          auto type = w->categoryGuid() ? phone.categoryByGUID(*w->categoryGuid()) : nullptr;
          // A group cannot be the type of an activity, so its id is treated like an unknown one.
          if (type && type->kind() == ModelKind::CategoryGroup) type = nullptr;
          // An unknown type is fatal only for an activity the phone does not have. One that it has
          // keeps its own type and still takes in the watch's intervals.
          if (!type && !p) {
            ZLOG_WARN("Skipping a watch activity of an unknown type: {}", *w->guid);
            continue;
          }
          const auto typeGuid = type ? type->guid : p->categoryGuid();
          // The watch's intervals are given the type chosen here, so that they agree with their
          // activity even when the watch named an unknown type.
          for (const auto& i : w->timeIntervals) i->categoryGuid = typeGuid;
          Ref<TimeLog> merged =
              p ? mergeInto(p, w, type != nullptr, messagePath, closedBeforeStart[n]) : w;
          // This comes after the merge because the intervals of both sides decide it. A running
          // activity is spared even without intervals, since its time is still being counted from
          // its start.
          if (merged->state != 1 && !hasLiveInterval(*merged)) merged->deleted = true;
          result.push_back(merged);
        }
        // This needs the finished batch: the merges above may have started or stopped an activity,
        // and the one it closes is added to the same list and stored with the rest.
        checkIf2RunningActivities(result, phone.currentActivities(), user);
        ZLOG_DEBUG("Save Batch");
        return result;
      },
      error, watchVersion.value_or(0));
  if (!stored) {
    // Not remembered: the watch sends the batch again and it is merged then.
    ZLOG_ERROR("The watch's batch could not be merged");
    return MergeOutcome::kFailed;
  }
  // The maximum is read again after the write, so it covers the merge's own changes, and
  // sendWatchData sees nothing new until the next edit.
  updateLastSentToWatch(logs.maxUpdated());
  if (messageId.isString()) saveMessageId(messageId.asString());

  // Runs later on the main queue, as it touches the application object. Both paths post the log
  // notification, while the widget message, the badge and the reminder belong to the message path.
  DispatchQueue::main().async([messagePath] {
    if (messagePath) {
      ZLOG_DEBUG("Send message to widget");
      // The Today widget reloads on this; the channel is the app group's own, with no sub-folder.
      AppGroupMessageChannel(Home::kAppGroup).passMessage("watchUpdate");
      auto& app = ui::Application::sharedApplication();
      app.applicationIconBadgeNumber = LogService::sharedInstance().numberOfRunningActivities();
      // A reminder scheduled before the merge may name the wrong running activity.
      if (app.applicationState() != ui::ApplicationState::Active && gRemindMeScheduler)
        gRemindMeScheduler();
    }
    NotificationCenter::defaultCenter().post(kLogAddedNotification, {},
                                             Value(Value::Dictionary{{"sender", "watchSync"}}));
  });
  return MergeOutcome::kMerged;
}

// Works the watch's activity into the phone's and returns the phone's object, changed in place.
// Intervals are joined first, because the state decision below for a running watch activity looks
// at the joined list.
Ref<TimeLog> WatchManager::mergeInto(const Ref<TimeLog>& p, const Ref<TimeLog>& w, bool knownType,
                                     bool messagePath, const std::vector<Date>& closedBeforeStart) {
  if (!knownType) w->setCategoryGuid(p->categoryGuid());
  std::vector<Ref<TimeInterval>> m;
  for (const auto& i : p->timeIntervals) m.push_back(i->clone());
  for (const auto& i : w->timeIntervals) {
    // An interval known by id is left as the phone has it, so a repeated batch adds no duplicates
    // and does not undo a phone edit.
    if (findByGuid(*i->guid, m)) continue;
    if (auto r = findByStartDate(*i->range->fromDate(), m)) {
      ZLOG_DEBUG("Found intervals with the same start date: {}", r->guid.value_or(""));
      // Of two intervals with the same start the one that finishes first wins. If the phone has
      // 100 to 200, a watch interval of 100 to 150 replaces it and one of 100 to 250 is skipped.
      // Equal finishes keep the phone's, and a phone interval without a finish counts as endless.
      if (*i->range->toDate() < r->range->toDate().value_or(Date::distantFuture())) {
        ZLOG_DEBUG(
            "Watch interval appeared earlier - adding it and mark phone interval as "
            "deleted");
        m.push_back(i);
        // Left out of the list, the phone's interval is soft-deleted when the batch is saved.
        std::erase(m, r);
      } else if (messagePath) {
        ZLOG_DEBUG(
            "Watch interval appeared later - skipping it, phoneInterval: [guid: {}, "
            "deleted: {}]",
            r->guid.value_or(""), r->deleted ? 1 : 0);
      } else {
        ZLOG_DEBUG("Watch interval appeared later - skipping it");
      }
      continue;
    }
    m.push_back(i);
  }
  p->timeIntervals = std::move(m);
  if (w->state == 1) {
    // A live interval with the same start means that this stretch has already been finished. If
    // the watch reports running since 100 and the list holds 100 to 160, the report is out of date
    // and must not start the activity again.
    const bool closed = std::any_of(
        p->timeIntervals.begin(), p->timeIntervals.end(),
        [&](const Ref<TimeInterval>& i) { return !i->deleted && startsNear(i, *w->startDate); });
    if (!closed) {
      p->state = 1;
      p->startDate = w->startDate;
    }
  } else {
    ZLOG_INFO("activityUpdatedOn: {}, watchActivityUpdatedOn: {}", p->updatedOn, w->updatedOn);
    bool takeWatch = false;
    // When the watch brings an interval that starts where the phone's running stretch does, the
    // watch has finished that very stretch. Its state is then taken whatever the update times say.
    if (p->state == 1 && p->startDate &&
        std::any_of(w->timeIntervals.begin(), w->timeIntervals.end(),
                    [&](const Ref<TimeInterval>& i) { return startsNear(i, *p->startDate); })) {
      ZLOG_DEBUG("activity startdate is found in watchactivity time intervals");
      takeWatch = true;
    } else if (p->state == 1 && p->startDate &&
               std::any_of(closedBeforeStart.begin(), closedBeforeStart.end(),
                           [&](Date start) { return near(start, *p->startDate); })) {
      // The watch closed the running stretch before its start: nothing of it ran, so it is
      // dropped, and an activity left with nothing is removed (by the caller).
      ZLOG_WARN("Activity {} closed on the watch before its start at {}; nothing of it ran",
                p->guid.value_or(""), p->startDate->seconds());
      takeWatch = true;
    } else if (p->updatedOn < w->updatedOn) {
      // With no matching start the later update decides. At equal times, say 500 and 500, the
      // phone's state stands.
      takeWatch = true;
    }
    if (takeWatch) {
      // The watch's state here is not running, so the start has to go with it; the finished time
      // now lives in the intervals.
      p->state = w->state;
      p->startDate.reset();
    }
  }
  // The phone's activity keeps its own deleted flag: only an activity left without a running
  // stretch or a live interval is marked deleted (by the caller).
  return p;
}

// Ends the phone's running activity when the batch brings a later one, so that two do not run at
// once. The phone's list was read in the storing transaction but shows the state before this
// batch.
void WatchManager::checkIf2RunningActivities(std::vector<Ref<TimeLog>>& batch,
                                             const std::vector<Ref<TimeLog>>& phoneActivities,
                                             const Ref<User>& user) {
  Ref<TimeLog> q;
  for (const auto& l : phoneActivities)
    if (l->state == 1) {
      q = l;
      break;
    }
  // The last running activity in the batch is taken, whereas the phone's is the first one found.
  Ref<TimeLog> v;
  for (const auto& l : batch)
    if (l->state == 1 && !l->deleted) v = l;
  const int action = user ? user->actionOnStartNewActivity : 2;
  // Action 0 lets both run. The same id on both sides is one activity, and without both starts
  // there is no way to tell which came later.
  if (!q || !v || action == 0 || q->guid == v->guid || !q->startDate || !v->startDate) return;
  ZLOG_WARN("2 running activities");
  if (*v->startDate <= *q->startDate) {
    ZLOG_DEBUG("Watch started earlier than phone");
    return;
  }
  // If the phone's activity is in the batch, its merged form has already been decided above;
  // adding it again would store it twice with different contents.
  if (findByGuid(*q->guid, batch)) {
    ZLOG_WARN("Activity is");
    return;
  }
  // The running stretch becomes an interval that ends where the new activity starts. With the
  // phone running since 100 and the watch since 160, it is closed as 100 to 160, so no time is
  // lost or counted twice.
  auto interval = std::make_shared<TimeInterval>();
  interval->guid = generateGUID();
  interval->range = DateRange::dateRangeFrom(*q->startDate, *v->startDate);
  interval->logGuid = q->guid;
  interval->categoryGuid = q->categoryGuid();
  q->timeIntervals.push_back(interval);
  // Without pauses the running activity is stopped instead.
  const bool pause = action == 2 && user && user->pauseEnabled;
  q->state = pause ? 2 : 0;
  q->startDate.reset();
  batch.push_back(q);
  ZLOG_DEBUG("Added new interval to activity: {}", *q->guid);
}

// Ids without a known type, an image or PNG bytes are left out, so the reply can be shorter than
// the request. Each image therefore names its type, and order must not be relied on.
Value WatchManager::imagesReply(const Value& typeIds) {
  Value::Array images;
  auto& types = CategoryService::sharedInstance();
  for (const auto& id : typeIds.asArray()) {
    auto guid = guidFrom(id);
    auto type = guid ? types.categoryByGUID(*guid) : nullptr;
    if (!type) continue;
    auto image = ImageManager::sharedInstance().watchImageForType(type);
    if (!image) continue;
    const auto png = image->pngData();
    if (png.empty()) continue;
    // The icon name becomes part of a file name, so only valid names are written to disk. The
    // colour is in the name too, which keeps tints of one icon apart.
    if (ImageManager::isValidIconName(type->imageGuid.value_or(""))) {
      const auto caches = std::filesystem::path(Home::library()) / "Caches";
      std::error_code ec;
      std::filesystem::create_directories(caches, ec);
      const auto file = caches / (type->imageGuid.value_or("") + "_" +
                                  std::to_string(static_cast<long>(type->color)) + ".png");
      // A failed write is only logged, because the bytes for the watch are already in memory and
      // are sent either way.
      if (!image->writePNG(file.string())) ZLOG_WARN("Could not save watch image file");
    }
    images.push_back(Value(Value::Dictionary{{"typeId", *guid}, {"data", Value::data(png)}}));
  }
  ZLOG_DEBUG("Send images back");
  return Value(Value::Dictionary{{"status", "success"}, {"data", Value(images)}});
}

void WatchManager::activationDidComplete(WatchSession&, int state, const Error* error) {
  ZLOG_INFO("activationDidCompleteWithState: {}", state);
  if (error) ZLOG_ERROR("activationDidCompleteWithStateError: {}", error->description);
}

void WatchManager::sessionDidBecomeInactive(WatchSession&) {
  ZLOG_INFO("sessionDidBecomeInactive");
}

void WatchManager::sessionDidDeactivate(WatchSession& session) {
  ZLOG_INFO("sessionDidDeactivate");
  // Another watch may have been chosen: activate again so the link does not stay dead.
  session.activate();
}

void WatchManager::sessionWatchStateDidChange(WatchSession& session) {
  ZLOG_INFO("sessionWatchStateDidChange: {}", session.isReachable ? 1 : 0);
}

// Each path through here replies exactly once. The early returns after a repeated or failed batch
// keep the data reply from following the status.
void WatchManager::didReceiveMessage(WatchSession&, const Value& message, const Reply& reply) {
  if (!message.isDictionary() || !message["action"].isString()) {
    ZLOG_DEBUG("No action sent");
    reply(status("action not found"));
    return;
  }
  const std::string action = message["action"].asString();
  ZLOG_DEBUG("Message received with action: {}", action);
  const Value& rawVersion = message["maxUpdated"];
  // A missing version means 0, a request for everything. A malformed one stays empty, and the
  // actions that need a version are then answered with "action not found".
  const auto version = rawVersion.isNull() ? std::optional<int64_t>(0) : wholeNumber(rawVersion);
  if (action == "postData") {
    reply(status("success"));
  } else if (action == "getData" && version) {
    reply(getDataDictionary(*version));
  } else if (action == "getImages" && message["typeIds"].isArray()) {
    reply(imagesReply(message["typeIds"]));
  } else if (action == "syncData" && version &&
             (message["messageId"].isNull() || message["messageId"].isString())) {
    ZLOG_DEBUG("syncWatchData");
    Error error;
    const MergeOutcome outcome = merge(message, true, &error);
    if (outcome == MergeOutcome::kProcessedBefore) {
      reply(status("processedBefore"));
      return;
    }
    if (outcome == MergeOutcome::kFailed) {
      // Never the data reply: the watch would take its batch for merged and drop it.
      const bool busy = error.domain == DAO::kErrorDomain && error.code == DAO::kErrorBusy;
      reply(Value(Value::Dictionary{{"status", busy ? "busy" : "failed"},
                                    {"reason", error.failureReason}}));
      return;
    }
    ZLOG_DEBUG("Before send reply");
    // Built after the merge but with the version the watch sent, so changes the merge made are
    // newer than that version and show up in the answer.
    Value answer = getDataDictionary(*version);
    ZLOG_DEBUG("Send reply ready");
    reply(answer);
    ZLOG_DEBUG("Send reply");
  } else {
    ZLOG_DEBUG("No action sent");
    reply(status("action not found"));
  }
}

void WatchManager::didReceiveApplicationContext(WatchSession&, const Value& context) {
  ZLOG_INFO("didReceiveApplicationContext");
  if (!context.isDictionary()) return;
  // A repeated or failed batch ends here without an answer, as there is no new result to tell the
  // watch about.
  if (merge(context, false, nullptr) != MergeOutcome::kMerged) return;
  // This path has no reply: the watch learns what the merge made of its batch (another change
  // of the phone's may have won) from the phone's own context, which carries all it holds.
  sendUpdateWithApplicationContext(getDataDictionary(0));
}

void WatchManager::didFinishUserInfoTransfer(WatchSession&, const Value& userInfo,
                                             const Error* error) {
  if (error) {
    ZLOG_ERROR("Error user info transfer: {}", error->description);
    return;
  }
  // A finished transfer does not move "last_sent_to_watch": it carries the version only inside
  // its data.
  ZLOG_DEBUG("FinishUserInfoTransfer: maxUpdated: {}", userInfo["maxUpdated"].asInteger());
  ZLOG_INFO("didFinishUserInfoTransfer:");
}
