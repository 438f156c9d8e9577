/*
 * Pending requests live as one JSON array in a file, and each change rewrites the whole array.
 * Adding, removing by identifier and listing reload the file under the mutex first, so they start
 * from what another process last wrote; clearing everything needs no read. Requests pass through
 * encode() on the way out and decode() on the way in, so the two must agree on every key. The
 * member list is only a copy of the latest read or write.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/FileWrite.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/SharedInstances.h"

namespace fs = std::filesystem;

namespace {

// The system keeps the application's pending requests outside every process: one file in the
// device home, read again on every call, so the application and its extensions see one list.
fs::path storePath() { return fs::path(Home::root()) / "System" / "PendingNotifications.json"; }

// Pairs a JSON key with the DateComponents member it fills, so that encode() and decode() walk the
// same table. A component without a row is not stored.
struct Field {
  const char* key;
  std::optional<long> DateComponents::*member;
};
const Field kTriggerFields[] = {
    {"year", &DateComponents::year},       {"month", &DateComponents::month},
    {"day", &DateComponents::day},         {"hour", &DateComponents::hour},
    {"minute", &DateComponents::minute},   {"second", &DateComponents::second},
    {"weekday", &DateComponents::weekday},
};

Value encode(const NotificationRequest& r) {
  Value::Dictionary trigger;
  // Unset components are left out instead of written as null. A trigger with only hour 9 and
  // minute 0 becomes {"hour": 9, "minute": 0}: the test is for presence, so a zero is kept.
  for (const auto& f : kTriggerFields)
    if (const auto& v = r.trigger.*(f.member)) trigger[f.key] = Value(int64_t{*v});
  return Value(Value::Dictionary{{"identifier", r.identifier},
                                 {"title", r.title},
                                 {"body", r.body},
                                 {"userInfo", r.userInfo},
                                 {"defaultSound", r.defaultSound},
                                 {"trigger", Value(std::move(trigger))},
                                 {"repeats", r.repeats}});
}

NotificationRequest decode(const Value& v) {
  NotificationRequest r;
  r.identifier = v["identifier"].asString();
  r.title = v["title"].asString();
  r.body = v["body"].asString();
  r.userInfo = v["userInfo"];
  r.defaultSound = v["defaultSound"].asBool();
  // An absent key leaves its component unset, which keeps "any value" apart from an explicit 0.
  for (const auto& f : kTriggerFields)
    if (v["trigger"][f.key].isNumber()) r.trigger.*(f.member) = v["trigger"][f.key].asInteger();
  r.repeats = v["repeats"].asBool();
  return r;
}

// A file that is absent, is not JSON or holds no array gives an empty list. Entries that are not
// dictionaries with a string identifier are skipped one by one, so a bad entry does not cost the
// others.
std::vector<NotificationRequest> readStore() {
  std::vector<NotificationRequest> out;
  filewrite::removeLeftovers(storePath().string());
  std::ifstream in(storePath(), std::ios::binary);
  if (!in) return out;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Value list;
  if (!JSON::readJSON(text, &list) || !list.isArray()) return out;
  for (const auto& v : list.asArray())
    if (v.isDictionary() && v["identifier"].isString()) out.push_back(decode(v));
  return out;
}

void writeStore(const std::vector<NotificationRequest>& pending) {
  Value::Array list;
  for (const auto& r : pending) list.push_back(encode(r));
  filewrite::replaceFile(storePath().string(), JSON::writeJSON(Value(std::move(list))));
}

}  // namespace

UserNotificationCenter& UserNotificationCenter::currentNotificationCenter() {
  // Held by pointer and not deleted, so the pointer captured by the reset callback stays valid
  // until the process ends.
  static UserNotificationCenter* center = [] {
    auto* made = new UserNotificationCenter();
    // Only this process's copy goes; the system's list belongs to the home.
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex_);
      made->pending_.clear();
    });
    return made;
  }();
  return *center;
}

void UserNotificationCenter::addNotificationRequest(
    const NotificationRequest& request, const std::function<void(const Error*)>& completion) {
  {
    std::lock_guard lock(mutex_);
    pending_ = readStore();
    // Erasing before appending keeps identifiers unique and moves a replaced request to the end:
    // with A, B pending, adding A again gives B, A.
    std::erase_if(pending_,
                  [&](const NotificationRequest& r) { return r.identifier == request.identifier; });
    pending_.push_back(request);
    writeStore(pending_);
  }
  // Called after the lock's scope has closed, because the mutex is not recursive and the
  // completion may call the centre again.
  if (completion) completion(nullptr);
}

void UserNotificationCenter::getPendingNotificationRequests(
    const std::function<void(const std::vector<NotificationRequest>&)>& completion) {
  // pendingRequests() takes and releases the lock itself; holding it here would deadlock.
  const auto copy = pendingRequests();
  if (completion) completion(copy);
}

void UserNotificationCenter::removePendingNotificationRequestsWithIdentifiers(
    const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  pending_ = readStore();
  // Identifiers that are not pending are ignored.
  std::erase_if(pending_, [&](const NotificationRequest& r) {
    return std::find(ids.begin(), ids.end(), r.identifier) != ids.end();
  });
  writeStore(pending_);
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  writeStore(pending_);
}

// Const for callers although it refreshes the cached list, which is why the list and mutex are
// mutable. The caller gets its own copy, made while the lock is still held.
std::vector<NotificationRequest> UserNotificationCenter::pendingRequests() const {
  std::lock_guard lock(mutex_);
  pending_ = readStore();
  return pending_;
}
