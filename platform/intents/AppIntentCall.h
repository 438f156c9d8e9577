// How the system performs an App Intent inside the application's process (the Live Activity's
// buttons): as an asynchronous call, off the main thread, so the screen and the lock screen stay
// live while the intent waits, say for data another program holds. What the intent hands back to
// the application it sends to the main queue itself. Thread-safe.
#pragma once
#include <functional>

class AppIntentCall {
 public:
  // Runs `perform` on the global queue and returns at once.
  static void start(std::function<void()> perform);
  // How many calls have not finished yet: a driver of the device (the shell) waits for them
  // before it shows the screen, as a person watching it would.
  static int inFlight();
};
