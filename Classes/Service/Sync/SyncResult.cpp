#include "Classes/Service/Sync/SyncResult.h"

#include <nlohmann/json.hpp>

#include "Classes/Service/Sync/SyncWire.h"
#include "platform/foundation/Log.h"

SyncResult::SyncResult()
    : clientChanges(std::make_shared<SyncChanges>()),
      serverChanges(std::make_shared<SyncChanges>()) {}

namespace {
// A decided version replaces a row of the same kind; the pairing only ever pairs rows of one
// list, so the winner has the list's type.
template <class T>
Ref<T> as(const Ref<SyncObject>& o) {
  return std::static_pointer_cast<T>(o);
}
}  // namespace

template <class T>
std::vector<Ref<T>> SyncResult::forServer(const std::vector<Ref<T>>& client) const {
  std::vector<Ref<T>> out;
  out.reserve(client.size());
  for (const auto& c : client) {
    if (c && c->hasGuid()) {
      if (auto it = conflicts.find(*c->guid); it != conflicts.end()) {
        // Open pairs are settled by the conflict screen before an upload; one still open keeps
        // the local row rather than sending nothing.
        out.push_back(it->second->resolvedSyncObject ? as<T>(it->second->resolvedSyncObject) : c);
        continue;
      }
      if (auto it = autoResolved.find(*c->guid); it != autoResolved.end()) {
        out.push_back(as<T>(it->second->resolvedSyncObject));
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
      if (conflicts.count(*s->guid)) continue;  // the user's choice travels in the server list
      if (auto it = autoResolved.find(*s->guid); it != autoResolved.end()) {
        if (logAuto) ZLOG_INFO("AutoConflict: {}", *s->guid);
        out.push_back(as<T>(it->second->resolvedSyncObject));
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
std::vector<Ref<TimeInterval>> SyncResult::intervalsToUpdateOnServer() const {
  return forServer(clientChanges->timeIntervals);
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
