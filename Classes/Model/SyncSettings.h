// How often the app syncs and how it resolves conflicts. Stored as a dictionary inside the
// settings. Main thread.
#pragma once
#include <string>

#include "platform/foundation/Value.h"

enum SyncFrequency : int { SyncFrequencyOnEveryChange = 0, SyncFrequencyManual = 1 };
enum ConflictResolveStrategy : int {
  ConflictResolveStrategyLocal = 0,
  ConflictResolveStrategyRemote = 1,
  ConflictResolveStrategyManual = 2,
};

class SyncSettings {
 public:
  // From a stored dictionary; a value that is not a dictionary counts as none (every change,
  // manual conflicts). A missing member of a dictionary reads 0.
  explicit SyncSettings(const Value& dictionary = Value());

  Value dictionary() const;
  std::string frequencyTitle() const;
  std::string conflictResolvingTitle() const;

  int frequency = SyncFrequencyOnEveryChange;
  int conflictResolveStrategy = ConflictResolveStrategyManual;
  bool syncOnStart = false;  // memory only
};
