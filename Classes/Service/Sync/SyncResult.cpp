#include "Classes/Service/Sync/SyncResult.h"

#include <nlohmann/json.hpp>
#include <set>

#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Sync/SyncWire.h"
#include "platform/foundation/Log.h"

SyncResult::SyncResult()
    : clientChanges(std::make_shared<SyncChanges>()),
      serverChanges(std::make_shared<SyncChanges>()) {}

namespace {
template <class T>
constexpr SyncResult::Kind kindOf();
template <>
constexpr SyncResult::Kind kindOf<LogCategory>() { return SyncResult::Kind::Type; }
template <>
constexpr SyncResult::Kind kindOf<TimeLog>() { return SyncResult::Kind::Activity; }
template <>
constexpr SyncResult::Kind kindOf<TimeInterval>() { return SyncResult::Kind::Interval; }
template <>
constexpr SyncResult::Kind kindOf<Goal>() { return SyncResult::Kind::Goal; }

// The decided version of a row of the list T, or `fallback` when the decided object is of
// another class (it never replaces a row of another kind).
template <class T>
Ref<T> decidedOr(const Ref<SyncObject>& decided, const Ref<T>& fallback) {
  if (auto same = std::dynamic_pointer_cast<T>(decided)) return same;
  if (decided) ZLOG_ERROR("Sync: a decided row of another kind is ignored");
  return fallback;
}
}  // namespace

template <class T>
std::vector<Ref<T>> SyncResult::forServer(const std::vector<Ref<T>>& client) const {
  std::vector<Ref<T>> out;
  out.reserve(client.size());
  for (const auto& c : client) {
    if (c && c->hasGuid()) {
      const Key key{kindOf<T>(), *c->guid};
      if (auto it = conflicts.find(key); it != conflicts.end()) {
        // Open pairs are settled by the conflict screen before an upload; one still open keeps
        // the local row rather than sending nothing.
        out.push_back(decidedOr(it->second->resolvedSyncObject, c));
        continue;
      }
      if (auto it = autoResolved.find(key); it != autoResolved.end()) {
        out.push_back(decidedOr(it->second->resolvedSyncObject, c));
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

template <class T>
std::vector<Ref<T>> SyncResult::forClient(const std::vector<Ref<T>>& server, bool logAuto) const {
  std::vector<Ref<T>> out;
  out.reserve(server.size());
  for (const auto& s : server) {
    if (s && s->hasGuid()) {
      const Key key{kindOf<T>(), *s->guid};
      if (conflicts.count(key)) continue;  // the user's choice travels in the server list
      if (auto it = autoResolved.find(key); it != autoResolved.end()) {
        if (logAuto) ZLOG_INFO("AutoConflict: {}", *s->guid);
        out.push_back(decidedOr(it->second->resolvedSyncObject, s));
        continue;
      }
    }
    out.push_back(s);
  }
  return out;
}

std::vector<Ref<LogCategory>> SyncResult::typesToUpdateOnServer() const {
  return forServer(clientChanges->categories);
}
std::vector<Ref<TimeLog>> SyncResult::logsToUpdateOnServer() const {
  return forServer(clientChanges->logs);
}
std::set<std::string> SyncResult::revivedActivities() const {
  std::set<std::string> revived;
  for (const auto* pairs : {&conflicts, &autoResolved}) {
    for (const auto& [key, pair] : *pairs) {
      if (key.first != Kind::Activity || !pair->clientObject || !pair->serverObject) continue;
      if (pair->clientObject->deleted && !pair->serverObject->deleted &&
          pair->resolvedSyncObject == pair->serverObject)
        revived.insert(key.second);
    }
  }
  return revived;
}

std::vector<Ref<TimeInterval>> SyncResult::intervalsToUpdateOnServer() const {
  std::vector<Ref<TimeInterval>> out = forServer(clientChanges->timeIntervals);
  const std::set<std::string> revived = revivedActivities();
  if (revived.empty()) return out;
  // An activity deleted here came back with the server's version: the intervals deleted with it
  // come back too, rather than leaving it without its time on every device. An interval in a
  // pair of its own is decided there.
  for (auto& interval : out) {
    if (!interval || !interval->deleted || !interval->logGuid ||
        !revived.count(*interval->logGuid) || !interval->hasGuid())
      continue;
    const Key key{Kind::Interval, *interval->guid};
    if (conflicts.count(key) || autoResolved.count(key)) continue;
    auto live = std::make_shared<TimeInterval>(*interval);
    live->deleted = false;
    interval = live;
  }
  return out;
}
std::vector<Ref<Goal>> SyncResult::goalsToUpdateOnServer() const {
  return forServer(clientChanges->goals);
}
std::vector<Ref<LogCategory>> SyncResult::typesToUpdateOnClientOnly() const {
  return forClient(serverChanges->categories, false);
}
std::vector<Ref<TimeLog>> SyncResult::logsToUpdateOnClientOnly() const {
  return forClient(serverChanges->logs, true);
}
std::vector<Ref<TimeInterval>> SyncResult::intervalsToUpdateOnClientOnly() const {
  return forClient(serverChanges->timeIntervals, false);
}
std::vector<Ref<Goal>> SyncResult::goalsToUpdateOnClientOnly() const {
  return forClient(serverChanges->goals, false);
}

std::string SyncResult::toJSON() const {
  using nlohmann::json;
  auto list = [](const auto& rows) {
    json a = json::array();
    for (const auto& r : rows) a.push_back(SyncWire::toJSON(*r));
    return a;
  };
  json j = json::object();
  j["updateRevision"] = syncRevision;
  j["activityTypes"] = list(typesToUpdateOnServer());
  j["activities"] = list(logsToUpdateOnServer());
  j["intervals"] = list(intervalsToUpdateOnServer());
  j["goals"] = list(goalsToUpdateOnServer());
  return j.dump();
}
