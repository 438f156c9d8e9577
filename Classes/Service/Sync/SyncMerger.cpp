#include "Classes/Service/Sync/SyncMerger.h"

#include <unordered_map>

#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Log.h"

SyncMerger::SyncMerger()
    : strategy_([] {
        auto user = UserService::sharedInstance().user();
        return user && user->syncOptions ? user->syncOptions->conflictResolveStrategy
                                         : static_cast<int>(ConflictResolveStrategyManual);
      }) {}

SyncMerger::SyncMerger(StrategyProvider strategy) : strategy_(std::move(strategy)) {}

std::vector<Ref<SyncMergeConflict>> SyncMerger::lookupMergeConflicts(
    const std::vector<Ref<SyncObject>>& clientRows,
    const std::vector<Ref<SyncObject>>& serverRows) const {
  std::vector<Ref<SyncMergeConflict>> out;
  if (clientRows.empty() || serverRows.empty()) return out;
  std::unordered_map<std::string, Ref<SyncObject>> index;
  for (const auto& s : serverRows) {
    if (s && s->hasGuid()) index[*s->guid] = s;  // a later row of the same GUID wins
  }
  int strategy = strategy_ ? strategy_() : ConflictResolveStrategyManual;
  for (const auto& c : clientRows) {
    if (!c || !c->hasGuid()) continue;
    auto it = index.find(*c->guid);
    if (it == index.end()) continue;
    auto conflict = std::make_shared<SyncMergeConflict>();
    conflict->clientObject = c;
    conflict->serverObject = it->second;
    if (c->merge(*it->second)) {
      conflict->resolvedSyncObject = c;
      conflict->autoResolve = true;
    } else if (strategy == ConflictResolveStrategyRemote) {
      ZLOG_INFO("Applying remote resolve strategy");
      conflict->resolvedSyncObject = it->second;
      conflict->autoResolve = true;
    } else if (strategy == ConflictResolveStrategyLocal) {
      ZLOG_INFO("Applying local resolve strategy");
      conflict->resolvedSyncObject = c;
      conflict->autoResolve = true;
    } else {
      ZLOG_INFO("Not resolved conflict: {}", *c->guid);
    }
    out.push_back(std::move(conflict));
  }
  return out;
}

bool SyncMerger::merge(SyncResult& result) const {
  const SyncChanges& c = *result.clientChanges;
  const SyncChanges& s = *result.serverChanges;
  std::vector<Ref<SyncMergeConflict>> all;
  for (auto part :
       {lookupMergeConflicts(c.timeIntervals, s.timeIntervals),
        lookupMergeConflicts(c.logs, s.logs), lookupMergeConflicts(c.categories, s.categories),
        lookupMergeConflicts(c.goals, s.goals)}) {
    all.insert(all.end(), part.begin(), part.end());
  }
  std::map<std::string, Ref<SyncMergeConflict>> open;
  std::map<std::string, Ref<SyncMergeConflict>> decided;
  for (const auto& conflict : all) {
    (conflict->autoResolve ? decided : open)[*conflict->clientObject->guid] = conflict;
  }
  result.conflicts = std::move(open);
  result.autoResolved = std::move(decided);
  return result.conflicts.empty();
}
