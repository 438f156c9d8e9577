// The numbers accepted from outside (backups, synchronisation, links). A value beyond them
// refuses the input it came in as a whole, with a message; it is never clamped or wrapped.
#pragma once
#include <cstdint>
#include <limits>

namespace InputRange {
// Unix seconds from 1970 to the last second of the year 9999.
constexpr int64_t kLatestTime = 253402300799;
constexpr int64_t kMaxColor = 0xFFFFFF;
constexpr uint64_t kMaxRevision = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

constexpr bool isTime(int64_t seconds) { return seconds >= 0 && seconds <= kLatestTime; }
// Backups are wider: from the first second of the year 1. What this system stored, even a date
// an earlier version let through before 1970, always comes back from its own backup.
constexpr int64_t kEarliestBackupTime = -62135596800;
constexpr bool isBackupTime(int64_t seconds) {
  return seconds >= kEarliestBackupTime && seconds <= kLatestTime;
}
constexpr bool isColor(int64_t color) { return color >= 0 && color <= kMaxColor; }
}  // namespace InputRange
