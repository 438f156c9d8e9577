// The identity and sync bookkeeping that every stored record shares, and the base rule by which
// the sync engine decides that two versions of a record agree (`merge`).
//
// Records are reference types (Ref<T>) read and changed by one thread at a time, as their owner
// arranges. An empty GUID counts as no GUID everywhere (`hasGuid()`); a record is new until it
// has one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Ref.h"

// The exact class of a record, for "is exactly a X" checks (a CategoryGroup is also a
// LogCategory by inheritance, but its kind is CategoryGroup).
enum class ModelKind { SyncObject, LogCategory, CategoryGroup, TimeLog, TimeInterval, Goal };

class SyncObject {
 public:
  SyncObject() = default;
  virtual ~SyncObject() = default;

  virtual ModelKind kind() const { return ModelKind::SyncObject; }

  // True when `guid` is present and not empty.
  bool hasGuid() const { return guid.has_value() && !guid->empty(); }

  // YES when both GUIDs are present, non-empty and equal, and both deleted flags are equal.
  // Overridden by the records whose versions carry more than identity.
  virtual bool merge(const SyncObject& other) const;
  // The same for a local version whose age says nothing (one a restored backup wrote, stamped
  // with the time of the restore): it agrees only where it holds what the other holds.
  virtual bool mergeAsOfUnknownAge(const SyncObject& other) const { return merge(other); }

  std::optional<std::string> guid;
  int32_t syncStatus = 0;        // 1: changed here and still to be sent; 0: in step with the server
  uint64_t revision = 0;         // the server revision at which the record was last exchanged
  int64_t modifiedRevision = 0;  // carried, never interpreted
  bool deleted = false;          // soft delete; rows are never removed
  std::optional<std::string> globalGuid;  // carried, never interpreted
  std::optional<std::string> modifiedBy;  // device id of the last writer
  uint64_t updatedOn = 0;                 // Unix seconds of the last local write
};
