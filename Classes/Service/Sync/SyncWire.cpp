/*
 * Converts the four synchronised records to and from JSON objects, with no shared state. Reading
 * goes through small field readers that turn a missing, null or mistyped value into a default,
 * then readSyncFields for the part the records have in common, then the rules of each record. A
 * number the protocol cannot accept still yields a record but raises the caller's flag. The flag
 * is never lowered here, so one flag, set to false first, can cover a whole batch.
 */
#include "Classes/Service/Sync/SyncWire.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Classes/Model/Goal.h"
#include "Classes/Model/InputRange.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"

using nlohmann::json;

namespace {

// Gives null for a non-object, a missing key and an explicit null alike, so the readers treat all
// three as absent. The pointer refers into j and holds only while j lives unchanged.
const json* field(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> readString(const json& j, const char* key) {
  const json* v = field(j, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// A GUID from outside: upper-cased once, on entry; an empty text is no GUID.
std::optional<std::string> readGuid(const json& j, const char* key) {
  auto s = readString(j, key);
  if (!s || s->empty()) return std::nullopt;
  return SyncWire::upper(*s);
}

// Takes numbers as well as booleans: 1 and 0.5 are true, 0 is false. Text such as "true" counts as
// false.
bool readBool(const json& j, const char* key) {
  const json* v = field(j, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  return false;
}

int64_t readInt(const json& j, const char* key, int64_t fallback = 0) {
  const json* v = field(j, key);
  if (!v) return fallback;
  // Tested before the signed case because is_number_integer is true for unsigned values as well. A
  // value above the signed range is held at INT64_MAX instead of wrapping to a negative number.
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    // The cast below is undefined for a double outside the int64_t range; 9.2e18 lies just under
    // 2^63, about 9.223e18. NaN and the infinities take the fallback too.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return fallback;
    return static_cast<int64_t>(d);  // toward zero
  }
  return fallback;
}

uint64_t readUnsigned(const json& j, const char* key) {
  int64_t v = readInt(j, key);
  // Without this test -1 would turn into 2^64-1.
  return v < 0 ? 0 : static_cast<uint64_t>(v);
}

// Revisions must be integers from 0 to 2^63-1; anything else marks the set as unusable.
uint64_t readRevision(const json& j, const char* key, bool* bad) {
  const json* v = field(j, key);
  // A missing or null revision is 0 and raises no flag.
  if (!v) return 0;
  if (v->is_number_unsigned() && v->get<uint64_t>() <= InputRange::kMaxRevision)
    return v->get<uint64_t>();
  // Covers integers held as signed, as when the JSON is built in code rather than parsed. A float,
  // even 5.0, fails both tests and is flagged.
  if (v->is_number_integer() && !v->is_number_unsigned() && v->get<int64_t>() >= 0)
    return v->get<uint64_t>();
  if (bad) *bad = true;
  return 0;
}

// A number that is present but outside [low, high] marks the set as unusable.
int64_t readInRange(const json& j, const char* key, int64_t low, int64_t high, bool* bad) {
  const int64_t v = readInt(j, key);
  const json* present = field(j, key);
  if (present && present->is_number()) {
    // A float is compared before truncation, because v can hide the excess: -0.5 truncates to 0,
    // and 1e30 makes readInt fall back to 0, and both would look in range.
    const bool outside =
        present->is_number_float()
            ? !(present->get<double>() >= static_cast<double>(low) &&
                present->get<double>() <= static_cast<double>(high))
            : v < low || v > high;
    if (outside && bad) *bad = true;
  }
  return v;
}

void readSyncFields(const json& j, SyncObject& o, bool* badRevision) {
  o.guid = readGuid(j, "guid");
  o.revision = readRevision(j, "updateRevision", badRevision);
  o.deleted = readBool(j, "deleted");
  o.modifiedBy = readString(j, "modifiedBy");
  o.updatedOn = readUnsigned(j, "updatedOn");
  o.syncStatus = 0;
}

// An absent and an empty GUID both go out as null, which readGuid takes back as no GUID.
json guidOrNull(const std::optional<std::string>& g) {
  if (!g || g->empty()) return nullptr;
  return SyncWire::lower(*g);
}

json textOrNull(const std::optional<std::string>& s) {
  if (!s) return nullptr;
  return *s;
}

void writeSyncFields(const SyncObject& o, json& j) {
  j["guid"] = guidOrNull(o.guid);
  j["updateRevision"] = o.revision;
  j["deleted"] = o.deleted;
  if (o.updatedOn != 0) j["updatedOn"] = o.updatedOn;
}

// Checks the 8-4-4-4-12 form: 32 hex digits of either case with dashes at indexes 8, 13, 18 and
// 23, 36 characters in all. The cast keeps isxdigit defined for bytes above 0x7F.
bool isGuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

}  // namespace

std::string SyncWire::upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string SyncWire::lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int32_t SyncWire::stateFromString(const std::string& s) {
  if (s == "RUNNING") return ActivityState::kRunning;
  if (s == "PAUSED") return ActivityState::kPaused;
  return ActivityState::kStopped;
}

bool SyncWire::isAcceptableIconName(const std::string& name) {
  if (name.empty()) return false;
  // A name with this prefix is decided here and gets no second chance as a pack file name:
  // "cat_12" passes, "cat_" and "cat_12.png" do not.
  if (name.rfind("cat_", 0) == 0) {
    return name.size() > 4 && std::all_of(name.begin() + 4, name.end(),
                                          [](unsigned char c) { return std::isdigit(c); });
  }
  std::string base = name;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) {
    base = base.substr(0, base.size() - 4);
  }
  if (isGuidText(base)) return true;
  // A plain pack file name: no folders, no parent references, no control characters.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos || name[0] == '.') {
    return false;
  }
  // Bytes from 0x80 up pass, so UTF-8 names are accepted.
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool SyncWire::isKnownAlertSound(const std::string& name) {
  return name.empty() || name == "alarm1.aiff" || name == "alarm2.aiff" || name == "alarm3.aiff";
}

Ref<LogCategory> SyncWire::categoryFromJSON(const json& j, bool* badRevision) {
  auto c = std::make_shared<LogCategory>();
  readSyncFields(j, *c, badRevision);
  c->name = readString(j, "name");
  auto image = readString(j, "imageId");
  // A refused icon is stored as empty text, just like a missing one, and raises no flag.
  c->imageGuid = image && isAcceptableIconName(*image) ? *image : std::string();
  c->parentGuid = readGuid(j, "parentGuid");
  c->is_group = readBool(j, "group");
  c->order = readUnsigned(j, "order");
  c->color = static_cast<uint64_t>(readInRange(j, "color", 0, InputRange::kMaxColor, badRevision));
  return c;
}

Ref<TimeLog> SyncWire::logFromJSON(const json& j, bool* badRevision) {
  auto l = std::make_shared<TimeLog>();
  readSyncFields(j, *l, badRevision);
  l->setCategoryGuid(readGuid(j, "categoryGuid"));
  // Without a numeric start the log keeps the startDate it was built with. A fraction is dropped
  // on the way: 1700000000.9 becomes 1700000000.
  if (const json* start = field(j, "startDate"); start && start->is_number()) {
    l->startDate = Date(static_cast<double>(
        readInRange(j, "startDate", 0, InputRange::kLatestTime, badRevision)));
  }
  l->comment = readString(j, "comment").value_or("");
  auto state = readString(j, "state");
  l->state = state ? stateFromString(*state) : ActivityState::kStopped;
  // Read from the wire: no plan and no interval list (intervals travel on their own).
  l->plan.reset();
  l->timeIntervals.clear();
  return l;
}

Ref<TimeInterval> SyncWire::intervalFromJSON(const json& j, bool* badRevision) {
  auto i = std::make_shared<TimeInterval>();
  readSyncFields(j, *i, badRevision);
  i->logGuid = readGuid(j, "activityGuid");
  i->categoryGuid = readGuid(j, "categoryGuid");
  i->range = std::make_shared<DateRange>();
  // A missing bound is read as 0, which is in range and raises no flag.
  i->range->setFromDateSeconds(readInRange(j, "start", 0, InputRange::kLatestTime, badRevision));
  i->range->setToDateSeconds(readInRange(j, "finish", 0, InputRange::kLatestTime, badRevision));
  i->comment = readString(j, "comment");
  return i;
}

Ref<Goal> SyncWire::goalFromJSON(const json& j, bool* badRevision) {
  auto g = std::make_shared<Goal>();
  readSyncFields(j, *g, badRevision);
  g->name = readString(j, "name");
  g->duration = readInRange(j, "duration", 0, std::numeric_limits<int64_t>::max(), badRevision);
  g->goalDurationType = static_cast<int32_t>(readInt(j, "goalDurationType"));
  g->goalType = static_cast<int32_t>(readInt(j, "goalType"));
  // Just the sign counts: 0, 15 or a missing field turn the alert on, -1 turns it off. toJSON
  // writes 0 or -1 to match.
  g->alert = readInt(j, "notifyMinutes") >= 0;
  std::vector<std::string> types;
  // Empty and non-text entries are skipped without a flag. A missing list ends as an empty one, so
  // a goal read here has its categories set either way.
  if (const json* list = field(j, "activityTypes"); list && list->is_array()) {
    for (const auto& e : *list) {
      if (e.is_string() && !e.get<std::string>().empty())
        types.push_back(upper(e.get<std::string>()));
    }
  }
  g->categories = std::move(types);
  if (auto sound = readString(j, "goalAlertSound")) {
    g->alertSoundFile = isKnownAlertSound(*sound) ? *sound : std::string();
  }
  g->order = readUnsigned(j, "order");
  return g;
}

json SyncWire::toJSON(const LogCategory& c) {
  json j = json::object();
  writeSyncFields(c, j);
  j["name"] = textOrNull(c.name);
  j["imageId"] = textOrNull(c.imageGuid);
  j["parentGuid"] = guidOrNull(c.parentGuid);
  // A category whose flag is unset still goes out as a group when its kind says so.
  j["group"] = c.is_group || c.kind() == ModelKind::CategoryGroup;
  j["order"] = c.order;
  j["color"] = c.color;
  return j;
}

json SyncWire::toJSON(const TimeLog& l) {
  json j = json::object();
  writeSyncFields(l, j);
  j["categoryGuid"] = guidOrNull(l.categoryGuid());
  if (l.startDate) {
    j["startDate"] = static_cast<int64_t>(std::trunc(l.startDate->timeIntervalSince1970()));
  } else {
    j["startDate"] = nullptr;
  }
  j["comment"] = textOrNull(l.comment);
  j["state"] = l.state;
  return j;
}

json SyncWire::toJSON(const TimeInterval& i) {
  json j = json::object();
  writeSyncFields(i, j);
  j["activityGuid"] = guidOrNull(i.logGuid);
  j["categoryGuid"] = guidOrNull(i.categoryGuid);
  j["start"] = i.range ? i.range->fromDateSeconds() : 0;
  j["finish"] = i.range ? i.range->toDateSeconds() : 0;
  return j;
}

json SyncWire::toJSON(const Goal& g) {
  json j = json::object();
  writeSyncFields(g, j);
  j["name"] = textOrNull(g.name);
  j["duration"] = g.duration;
  j["goalDurationType"] = g.goalDurationType;
  j["goalType"] = g.goalType;
  j["notifyMinutes"] = g.alert ? 0 : -1;
  // Absent categories leave the key out, while an empty list goes out as [].
  if (g.categories) {
    json list = json::array();
    for (const auto& guid : *g.categories) list.push_back(lower(guid));
    j["activityTypes"] = std::move(list);
  }
  if (g.alertSoundFile) j["goalAlertSound"] = *g.alertSoundFile;
  j["order"] = g.order;
  return j;
}
