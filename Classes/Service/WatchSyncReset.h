// What the data core needs of the watch bridge: after a sync result replaced all data, the next
// update sent to the watch must carry everything. The bridge implements this (it stores 0 as the
// update time last sent to the watch); the composition root hands it to the DAO. Must not fail.
// The DAO calls it on the syncing thread after its transaction has ended, so it may use the DAO.
#pragma once

class WatchSyncReset {
 public:
  virtual ~WatchSyncReset() = default;
  virtual void resetLastSync() = 0;
};
