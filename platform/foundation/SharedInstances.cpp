/*
 * Keeps a mutex-guarded, append-only list of callbacks; resetting leaves them registered, so it
 * can be repeated.
 */
#include "platform/foundation/SharedInstances.h"

#include <mutex>
#include <vector>

namespace {
std::mutex gMutex;
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void SharedInstances::registerReset(std::function<void()> reset) {
  std::lock_guard lock(gMutex);
  resets().push_back(std::move(reset));
}

void SharedInstances::resetAll() {
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard lock(gMutex);
    // Callbacks run from this copy, unlocked, so one may call registerReset without deadlock.
    copy = resets();
  }
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}
