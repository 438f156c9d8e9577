/*
 * Compares and hashes a pair by the GUIDs of its two rows alone; the decision and the rows' other
 * fields play no part.
 */
#include "Classes/Service/Sync/SyncMergeConflict.h"

#include <functional>
#include <string>

namespace {
bool sameGuid(const Ref<SyncObject>& a, const Ref<SyncObject>& b) {
  return a && b && a->hasGuid() && b->hasGuid() && *a->guid == *b->guid;
}
// A missing row or GUID hashes as 0.
std::size_t guidHash(const Ref<SyncObject>& o) {
  return o && o->guid ? std::hash<std::string>()(*o->guid) : 0;
}
}  // namespace

bool SyncMergeConflict::isEqual(const SyncMergeConflict& other) const {
  return sameGuid(clientObject, other.clientObject) && sameGuid(serverObject, other.serverObject);
}

std::size_t SyncMergeConflict::hash() const {
  return 31 * guidHash(clientObject) + guidHash(serverObject);
}
