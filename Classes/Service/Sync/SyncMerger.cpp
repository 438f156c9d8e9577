/*
 * Pairs client rows with server rows of the same GUID and sorts the pairs into decided and open
 * ones. merge first removes server rows whose GUID belongs locally to another kind, then runs
 * lookupMergeConflicts once for each list. The order matters, because the shortened server lists
 * are both what is paired and what is stored later.
 */
#include "Classes/Service/Sync/SyncMerger.h"

#include <map>
#include <unordered_map>

#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Log.h"

// The lambda looks the user up at each call, so a strategy changed in the settings counts from the
// next lookup. Without a user or sync options the strategy is manual.
SyncMerger::SyncMerger()
    : strategy_([] {
        auto user = UserService::sharedInstance().user();
        return user && user->syncOptions ? user->syncOptions->conflictResolveStrategy
                                         : static_cast<int>(ConflictResolveStrategyManual);
      }) {}

SyncMerger::SyncMerger(StrategyProvider strategy) : strategy_(std::move(strategy)) {}

std::vector<Ref<SyncMergeConflict>> SyncMerger::lookupMergeConflicts(
    const std::vector<Ref<SyncObject>>& clientRows,
    const std::vector<Ref<SyncObject>>& serverRows, bool clientOfUnknownAge) const {
  std::vector<Ref<SyncMergeConflict>> out;
  if (clientRows.empty() || serverRows.empty()) return out;
  std::unordered_map<std::string, Ref<SyncObject>> index;
  for (const auto& s : serverRows) {
    if (s && s->hasGuid()) index[*s->guid] = s;  // a later row of the same GUID wins
  }
  // An empty provider also means manual, which leaves disagreeing pairs open.
  int strategy = strategy_ ? strategy_() : ConflictResolveStrategyManual;
  for (const auto& c : clientRows) {
    if (!c || !c->hasGuid()) continue;
    auto it = index.find(*c->guid);
    if (it == index.end()) continue;
    auto conflict = std::make_shared<SyncMergeConflict>();
    conflict->clientObject = c;
    conflict->serverObject = it->second;
    // The strategy counts only when the records' own merge returns false. Agreement keeps the
    // client row even under the remote strategy.
    if (clientOfUnknownAge ? c->mergeAsOfUnknownAge(*it->second) : c->merge(*it->second)) {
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
      // The pair stays open: resolvedSyncObject is empty and autoResolve false, which is how merge
      // sorts it among the conflicts.
      ZLOG_INFO("Not resolved conflict: {}", *c->guid);
    }
    out.push_back(std::move(conflict));
  }
  return out;
}

namespace {
// Drops the server rows whose GUID names a local row of another kind only: such a row is no
// record the server can have meant, and storing it would give one GUID to two kinds. (Where the
// GUID names local rows of both kinds, each server row pairs with the row of its own kind.)
template <class T>
void dropForeignGuids(std::vector<Ref<T>>& rows, const std::map<std::string, int>& localKinds,
                      int kind, const char* what) {
  // Example: a GUID used here by a type and an activity has the mask 1 | 2 = 3. A server activity
  // passes, as 3 & 2 is not 0; a server goal is dropped, as 3 & 8 is 0.
  std::erase_if(rows, [&](const Ref<T>& row) {
    if (!row || !row->hasGuid()) return false;
    auto it = localKinds.find(*row->guid);
    if (it == localKinds.end() || (it->second & kind) != 0) return false;
    ZLOG_ERROR("Sync: the server's {} {} shares its GUID with a record of another kind; ignored",
               what, *row->guid);
    return true;
  });
}
}  // namespace

bool SyncMerger::merge(SyncResult& result) const {
  const SyncChanges& c = *result.clientChanges;
  SyncChanges& s = *result.serverChanges;
  {
    // Each local GUID with the kinds (one bit per list) that use it.
    std::map<std::string, int> localKinds;
    auto note = [&](const auto& rows, int bit) {
      for (const auto& row : rows)
        if (row && row->hasGuid()) localKinds[*row->guid] |= bit;
    };
    // Each bit must match the kind passed to dropForeignGuids for the same list below.
    note(c.categories, 1);
    note(c.logs, 2);
    note(c.timeIntervals, 4);
    note(c.goals, 8);
    dropForeignGuids(s.categories, localKinds, 1, "activity type");
    dropForeignGuids(s.logs, localKinds, 2, "activity");
    dropForeignGuids(s.timeIntervals, localKinds, 4, "interval");
    dropForeignGuids(s.goals, localKinds, 8, "goal");
  }
  using Kind = SyncResult::Kind;
  std::map<SyncResult::Key, Ref<SyncMergeConflict>> open;
  std::map<SyncResult::Key, Ref<SyncMergeConflict>> decided;
  // Reading the client GUID needs no check, since lookupMergeConflicts skips client rows without
  // one.
  auto pairs = [&](Kind kind, std::vector<Ref<SyncMergeConflict>> found) {
    for (const auto& conflict : found)
      (conflict->autoResolve ? decided : open)[{kind, *conflict->clientObject->guid}] = conflict;
  };
  const bool restored = !result.restoreMark.empty();
  pairs(Kind::Interval, lookupMergeConflicts(c.timeIntervals, s.timeIntervals, restored));
  pairs(Kind::Activity, lookupMergeConflicts(c.logs, s.logs, restored));
  pairs(Kind::Type, lookupMergeConflicts(c.categories, s.categories, restored));
  pairs(Kind::Goal, lookupMergeConflicts(c.goals, s.goals, restored));
  // Both maps are replaced whole, so pairs from an earlier merge of the same result do not linger.
  result.conflicts = std::move(open);
  result.autoResolved = std::move(decided);
  return result.conflicts.empty();
}
