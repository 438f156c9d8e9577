// The passcode lock: whether a passcode is required, and the passcode itself. Everything lives in
// the keychain (PinLatchKeychain): "passcode_on" and "erase_data_on" hold "YES"/"NO"; "passcode"
// holds a salted slow hash of the four-digit passcode, never the digits; "failed_attempts" counts
// wrong entries across entry screens and launches, so closing the lock screen does not reset it.
// From the fifth wrong entry on, each next check waits a growing delay instead of locking the
// person out for good. Main thread; the shared lock is made once, thread-safely.
#pragma once
#include <string>

class PinLatch {
 public:
  static constexpr const char* kPasscodeKey = "passcode";
  static constexpr const char* kPasscodeOnKey = "passcode_on";
  static constexpr const char* kEraseDataOnKey = "erase_data_on";
  static constexpr const char* kFailedAttemptsKey = "failed_attempts";
  static constexpr const char* kLastFailureKey = "last_failure";
  static constexpr int kPasscodeLength = 4;

  static PinLatch& sharedLock();

  bool eraseOption = false;
  unsigned attemptsAllowed = 5;

  // YES exactly when "passcode_on" holds "YES".
  bool isPasscodeRequired();
  bool isEraseDataOn();
  // "NO" into each switch that is missing.
  void setDefaultSettings();
  // Both switches "NO", the passcode and the failure count removed.
  void clean();

  // Four ASCII digits.
  static bool isValidPasscode(const std::string& passcode);
  // Stores the passcode's hash, reads it back, and only then turns the lock on. False (lock
  // unchanged) for an invalid passcode or a failed write.
  bool setPasscode(const std::string& passcode);
  // Turns the lock off ("passcode_on" NO) and, only when that worked, removes the passcode.
  bool turnOff();
  bool setEraseDataOn(bool on);

  // Whether the entry matches the stored passcode. A wrong entry counts as a failed attempt; a
  // right one clears the count. An entry during the delay after a failure is refused uncounted.
  bool checkPasscode(const std::string& passcode);
  // Whether the entry matches, without counting (e.g. "is the new one the same as the old one").
  bool matchesStoredPasscode(const std::string& passcode);
  int failedAttempts();
  // Seconds until the next entry is taken; 0 when entries are taken now. Never more than the
  // delay: a failure stored later than now (the clock was set back) is moved to now.
  double lockoutRemaining();
  // The wait after the given number of failures: none for the first four, then 30 s doubling,
  // at most one hour.
  static double delayAfterFailures(int failures);

 private:
  PinLatch() = default;
  void setFailedAttempts(int count);
};
