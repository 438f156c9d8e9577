/*
 * Keeps a list of activities in memory, backed by a JSON file under the home root. request(),
 * update() and end() take the mutex, call load() so that stored entries are in memory, change the
 * list, rewrite the file through save() and then append an event. Ended entries stay in memory but
 * are left out of the file, so a reset or a new process no longer sees them. The on/off switch
 * lives in a second file with no cached copy.
 */
#include "platform/widgets/LiveActivityCenter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/foundation/FileWrite.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"

namespace fs = std::filesystem;

LiveActivityCenter& LiveActivityCenter::shared() {
  static LiveActivityCenter* center = [] {
    // Never deleted, so the pointer captured by the reset handler stays valid until the process
    // exits.
    auto* made = new LiveActivityCenter();
    SharedInstances::registerReset([made] { made->reset(); });
    return made;
  }();
  return *center;
}

std::string LiveActivityCenter::storePath() {
  return (fs::path(Home::root()) / "System" / "LiveActivities.json").string();
}

void LiveActivityCenter::load() const {
  if (loaded_) return;
  // Set before reading, so a missing or malformed file also counts as loaded and is not tried
  // again until reset().
  loaded_ = true;
  filewrite::removeLeftovers(storePath());
  std::ifstream in(storePath(), std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, bad JSON gives a discarded value, which is not an array, and the list
  // stays empty.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    // A missing or non-string field reads as empty; only an empty id makes the entry be skipped.
    auto field = [&](const char* key) {
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    LiveActivity a;
    a.id = field("id");
    a.attributesType = field("attributesType");
    a.attributes = field("attributes");
    a.contentState = field("contentState");
    if (a.id.empty()) continue;
    // Keeps new ids clear of stored ones: after "live-7" the counter is at least 8. A suffix
    // without digits parses as 0 and leaves the counter alone.
    if (a.id.rfind("live-", 0) == 0)
      nextId_ = std::max(nextId_, std::strtol(a.id.c_str() + 5, nullptr, 10) + 1);
    activities_.push_back(std::move(a));
  }
}

// Writes the whole list anew, not a change to it. The caller holds the mutex and has called
// load(), or stored entries would be lost.
void LiveActivityCenter::save() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& a : activities_)
    if (!a.ended)
      list.push_back({{"id", a.id},
                      {"attributesType", a.attributesType},
                      {"attributes", a.attributes},
                      {"contentState", a.contentState}});
  filewrite::replaceFile(storePath(), list.dump());
}

std::string LiveActivityCenter::settingPath() {
  return (fs::path(Home::root()) / "System" / "LiveActivitiesSetting.json").string();
}

// Read at every question: the switch is the device's, turned while any process runs. A file that
// is missing or unreadable leaves the default.
bool LiveActivityCenter::areActivitiesEnabled() const {
  // Takes no lock, because request() calls this while already holding the non-recursive mutex.
  std::ifstream in(settingPath(), std::ios::binary);
  if (!in) return true;
  const nlohmann::json setting = nlohmann::json::parse(in, nullptr, false);
  if (!setting.is_object()) return true;
  auto it = setting.find("enabled");
  // Only a boolean false turns activities off; an absent key or another type counts as on.
  return it == setting.end() || !it->is_boolean() || it->get<bool>();
}

bool LiveActivityCenter::setActivitiesEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  return filewrite::replaceFile(settingPath(), nlohmann::json{{"enabled", enabled}}.dump());
}

std::optional<std::string> LiveActivityCenter::request(const std::string& attributesType,
                                                       const std::string& attributes,
                                                       const std::string& contentState,
                                                       Error* error) {
  std::lock_guard lock(mutex_);
  load();
  // A failure set by failNextRequest() wins over the disabled switch and is used up here. A
  // refused request takes no id and records no event.
  if (nextFailure_ || !areActivitiesEnabled()) {
    Error e = nextFailure_.value_or(Error{"LiveActivity", 1, "Live Activities are disabled", ""});
    nextFailure_.reset();
    if (error) *error = e;
    return std::nullopt;
  }
  LiveActivity a;
  a.id = "live-" + std::to_string(nextId_++);
  a.attributesType = attributesType;
  a.attributes = attributes;
  a.contentState = contentState;
  activities_.push_back(a);
  save();
  events_.push_back({EventKind::Request, a.id, contentState});
  return a.id;
}

std::vector<LiveActivity> LiveActivityCenter::activities(const std::string& attributesType) const {
  std::lock_guard lock(mutex_);
  load();
  std::vector<LiveActivity> out;
  for (const auto& a : activities_)
    if (!a.ended && a.attributesType == attributesType) out.push_back(a);
  return out;
}

std::vector<LiveActivity> LiveActivityCenter::endedOnLockScreen(
    const std::string& attributesType) const {
  // Only activities ended since the last load can appear, as the file holds no ended ones.
  std::lock_guard lock(mutex_);
  load();
  std::vector<LiveActivity> out;
  for (const auto& a : activities_)
    if (a.ended && a.dismissal == LiveActivityDismissal::Default &&
        a.attributesType == attributesType)
      out.push_back(a);
  return out;
}

void LiveActivityCenter::dismissEnded() {
  std::lock_guard lock(mutex_);
  // Needs neither load() nor save(), since ended entries exist in memory alone.
  for (auto& a : activities_)
    if (a.ended) a.dismissal = LiveActivityDismissal::Immediate;
}

bool LiveActivityCenter::update(const std::string& id, const std::string& contentState) {
  std::lock_guard lock(mutex_);
  load();
  for (auto& a : activities_) {
    // An ended activity is passed over like an unknown id, so the call returns false and records
    // nothing.
    if (a.id != id || a.ended) continue;
    a.contentState = contentState;
    save();
    events_.push_back({EventKind::Update, id, contentState});
    return true;
  }
  return false;
}

bool LiveActivityCenter::end(const std::string& id,
                             const std::optional<std::string>& finalContentState,
                             LiveActivityDismissal dismissal) {
  std::lock_guard lock(mutex_);
  load();
  for (auto& a : activities_) {
    if (a.id != id || a.ended) continue;
    // Without a final state the last content stays as it was. The event below has an empty state
    // in both cases.
    if (finalContentState) a.contentState = *finalContentState;
    a.ended = true;
    a.dismissal = dismissal;
    save();
    events_.push_back({EventKind::End, id, ""});
    return true;
  }
  return false;
}

std::vector<LiveActivityCenter::Event> LiveActivityCenter::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<LiveActivity> LiveActivityCenter::allActivities() const {
  std::lock_guard lock(mutex_);
  load();
  return activities_;
}

void LiveActivityCenter::failNextRequest(Error error) {
  std::lock_guard lock(mutex_);
  // A second call before the next request replaces the first error.
  nextFailure_ = std::move(error);
}

void LiveActivityCenter::reset() {
  std::lock_guard lock(mutex_);
  activities_.clear();
  events_.clear();
  nextFailure_.reset();
  // The file is untouched. The next load() reads it again and lifts the counter above the ids
  // found there.
  nextId_ = 1;
  loaded_ = false;
}
