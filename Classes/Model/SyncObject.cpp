/*
 * Compares two records by identity and deleted flag, ignoring revisions and times.
 */
#include "Classes/Model/SyncObject.h"

bool SyncObject::merge(const SyncObject& other) const {
  return hasGuid() && other.hasGuid() && *guid == *other.guid && deleted == other.deleted;
}
