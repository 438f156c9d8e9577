// Which system the extension runs on, for the few places where the widgets differ by version
// (App Intent buttons from 17, the Live Activity from 16.1, the relative timers of 16.0). Reads
// the device's version text afresh at every call. Any thread.
#pragma once

class SystemVersion {
 public:
  // Whether the system version is at least major.minor ("17" counts as "17.0").
  static bool atLeast(int major, int minor = 0);
};
