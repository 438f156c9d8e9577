// The one source of "now" for the whole process. Tests pin it and move it by hand;
// otherwise it follows the system clock. Thread-safe.
#pragma once
#include "platform/foundation/Date.h"

class Clock {
 public:
  static Date now();
  static void pin(Date at);
  static void advance(double seconds);  // pins at now() + seconds when not pinned yet
  static void unpin();
  static bool isPinned();
};
