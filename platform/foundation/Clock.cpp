/*
 * Supplies the current time, either the system's or a pinned one that stands still until moved.
 * One mutex guards the flag and the pinned seconds together, and Date's own now() and
 * timeIntervalSinceNow() read the same clock.
 */
#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
std::mutex gMutex;
bool gPinned = false;
double gPinnedAt = 0;

double systemNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Date Clock::now() {
  std::lock_guard lock(gMutex);
  return Date(gPinned ? gPinnedAt : systemNow());
}

void Clock::pin(Date at) {
  std::lock_guard lock(gMutex);
  gPinned = true;
  gPinnedAt = at.timeIntervalSince1970();
}

void Clock::advance(double seconds) {
  std::lock_guard lock(gMutex);
  // An unpinned clock is first frozen at the system time, so it stops running from here on.
  if (!gPinned) {
    gPinned = true;
    gPinnedAt = systemNow();
  }
  gPinnedAt += seconds;
}

void Clock::unpin() {
  std::lock_guard lock(gMutex);
  gPinned = false;
}

bool Clock::isPinned() {
  std::lock_guard lock(gMutex);
  return gPinned;
}

Date Date::now() { return Clock::now(); }
double Date::timeIntervalSinceNow() const { return t_ - Clock::now().timeIntervalSince1970(); }
