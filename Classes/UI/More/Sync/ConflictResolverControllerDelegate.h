// Told by the conflict screen when every open conflict has a chosen side; the receiver uploads
// the result. Main thread.
#pragma once
#include "platform/foundation/Ref.h"

class SyncResult;

class ConflictResolverControllerDelegate {
 public:
  virtual ~ConflictResolverControllerDelegate() = default;
  virtual void didResolveConflicts(const Ref<SyncResult>& result) = 0;
};
