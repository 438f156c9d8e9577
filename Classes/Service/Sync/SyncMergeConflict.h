// One row changed on both sides: this device's version, the server's version and, once decided,
// the version that wins. Decided by the merge (`autoResolve`) or by the user on the conflict
// screen. One thread at a time.
#pragma once
#include <cstddef>

#include "Classes/Model/SyncObject.h"
#include "platform/foundation/Ref.h"

class SyncMergeConflict {
 public:
  Ref<SyncObject> clientObject;
  Ref<SyncObject> serverObject;
  Ref<SyncObject> resolvedSyncObject;  // empty while open
  bool autoResolve = false;

  // The same client GUID and the same server GUID (absent GUIDs equal nothing).
  bool isEqual(const SyncMergeConflict& other) const;
  std::size_t hash() const;
};
