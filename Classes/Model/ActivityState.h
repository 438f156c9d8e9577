// The state of an activity (`TimeLog::state`), stored as an integer in the database and the sync
// wire; plain integer constants so that unknown stored values survive a round trip.
#pragma once
#include <cstdint>

namespace ActivityState {
inline constexpr int32_t kStopped = 0;
inline constexpr int32_t kRunning = 1;
inline constexpr int32_t kPaused = 2;
}  // namespace ActivityState
