// One synchronisation: the client revision it started from, the server revision it is based on,
// both change sets, and the pairs the merge decided (`autoResolved`) or left open (`conflicts`),
// each keyed by the list the pair comes from and the client row's GUID (rows of two kinds may
// share a GUID). From these it derives what is uploaded (and stored in
// step at the new revision) and what is stored on this device only.
//
// Made by SyncService on a background queue, possibly handed to the conflict screen on the main
// thread, then uploaded and stored; one thread at a time.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Service/Sync/SyncChanges.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "platform/foundation/Ref.h"

class SyncRowSnapshot;

class SyncResult {
 public:
  // The four synchronised lists.
  enum class Kind { Type, Activity, Interval, Goal };
  using Key = std::pair<Kind, std::string>;

  SyncResult();

  uint64_t clientRevision = 0;  // 0 on the first synchronisation after sign-out
  uint64_t syncRevision = 0;    // the server revision the download reported
  // Set when a restore replaced the local rows since the last store: the download then holds the
  // whole account, and storing this result brings the device level with it.
  std::string restoreMark;
  // The latest local write time when the client changes were collected: after a first
  // synchronisation only rows not written since are marked in step.
  int64_t collectedMaxUpdated = 0;
  // The local rows as they were before collection: storing writes only rows still so. A result
  // without one (made by hand) is stored unchecked.
  Ref<SyncRowSnapshot> snapshot;
  Ref<SyncChanges> clientChanges;
  Ref<SyncChanges> serverChanges;
  std::map<Key, Ref<SyncMergeConflict>> conflicts;     // open
  std::map<Key, Ref<SyncMergeConflict>> autoResolved;  // decided by the merge

  // Uploaded, then stored in step at the new revision: each client row, or the winner of its
  // pair (the user's choice for an open pair, which the conflict screen sets before an upload).
  // Intervals deleted here together with an activity whose server version won come back live.
  std::vector<Ref<LogCategory>> typesToUpdateOnServer() const;
  std::vector<Ref<TimeLog>> logsToUpdateOnServer() const;
  std::vector<Ref<TimeInterval>> intervalsToUpdateOnServer() const;
  std::vector<Ref<Goal>> goalsToUpdateOnServer() const;
  // Stored on this device only, with their own revision: each server row not in an open pair,
  // or the winner of its decided pair.
  std::vector<Ref<LogCategory>> typesToUpdateOnClientOnly() const;
  std::vector<Ref<TimeLog>> logsToUpdateOnClientOnly() const;
  std::vector<Ref<TimeInterval>> intervalsToUpdateOnClientOnly() const;
  std::vector<Ref<Goal>> goalsToUpdateOnClientOnly() const;

  // The upload body: "updateRevision" (the syncRevision) and the four lists for the server.
  std::string toJSON() const;

 private:
  // The GUIDs of activities deleted here whose live server version won their pair.
  std::set<std::string> revivedActivities() const;
  template <class T>
  std::vector<Ref<T>> forServer(const std::vector<Ref<T>>& client) const;
  template <class T>
  std::vector<Ref<T>> forClient(const std::vector<Ref<T>>& server, bool logAuto) const;
};
