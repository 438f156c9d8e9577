// Pairs the rows changed on this device with the rows the server changed (by GUID) and decides
// each pair: kept as this device's version when the two versions agree (the records' `merge`),
// otherwise by the user's conflict strategy (local wins, remote wins, or left open for the user).
// Stateless apart from how it reads the strategy; runs on the sync queue and never writes.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/SyncObject.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "Classes/Service/Sync/SyncResult.h"
#include "platform/foundation/Ref.h"

class SyncMerger {
 public:
  using StrategyProvider = std::function<int()>;

  // The strategy comes from the settings' sync options unless a provider is given.
  SyncMerger();
  explicit SyncMerger(StrategyProvider strategy);

  // Fills the result's `conflicts` and `autoResolved` (intervals, then activities, types and
  // goals), each pair keyed by its kind and GUID; true when nothing is left open. A server row
  // whose GUID names only a local row of another kind is dropped from the server's changes
  // (logged), and the synchronisation goes on. A result that merges a restored backup with the
  // whole account (`restoreMark`) compares the local rows as of unknown age
  // (`mergeAsOfUnknownAge`).
  bool merge(SyncResult& result) const;

  // One pair per client row whose GUID the server list also holds, in client order. The
  // strategy is read once per call.
  std::vector<Ref<SyncMergeConflict>> lookupMergeConflicts(
      const std::vector<Ref<SyncObject>>& clientRows,
      const std::vector<Ref<SyncObject>>& serverRows, bool clientOfUnknownAge = false) const;

  template <class T>
  std::vector<Ref<SyncMergeConflict>> lookupMergeConflicts(const std::vector<Ref<T>>& c,
                                                           const std::vector<Ref<T>>& s,
                                                           bool clientOfUnknownAge = false) const {
    return lookupMergeConflicts(std::vector<Ref<SyncObject>>(c.begin(), c.end()),
                                std::vector<Ref<SyncObject>>(s.begin(), s.end()),
                                clientOfUnknownAge);
  }

 private:
  StrategyProvider strategy_;
};
