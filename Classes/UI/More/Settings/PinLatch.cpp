/*
 * Each query and change goes straight to the keychain, so separate screens and launches see the
 * same lock. An entry passes through checkPasscode, first the wait and then the hash comparison,
 * and either clears the failure record or raises the count and stamps the time. lockoutRemaining
 * turns that count and time back into seconds to wait. Only eraseOption and attemptsAllowed live
 * in memory.
 */
#include "Classes/UI/More/Settings/PinLatch.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/More/Settings/PinLatchKeychain.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"

// The object is made on the first call and is not deleted, so a returned reference stays valid for
// the rest of the run.
PinLatch& PinLatch::sharedLock() {
  static PinLatch* lock = [] {
    auto* l = new PinLatch();
    l->eraseOption = false;
    l->attemptsAllowed = 5;
    return l;
  }();
  return *lock;
}

bool PinLatch::isPasscodeRequired() {
  return PinLatchKeychain::getString(kPasscodeOnKey) == std::optional<std::string>("YES");
}

bool PinLatch::isEraseDataOn() {
  return PinLatchKeychain::getString(kEraseDataOnKey) == std::optional<std::string>("YES");
}

void PinLatch::setDefaultSettings() {
  for (const char* key : {kPasscodeOnKey, kEraseDataOnKey})
    if (!PinLatchKeychain::getString(key)) PinLatchKeychain::setString("NO", std::string(key));
}

void PinLatch::clean() {
  PinLatchKeychain::setString("NO", std::string(kPasscodeOnKey));
  PinLatchKeychain::setString("NO", std::string(kEraseDataOnKey));
  PinLatchKeychain::removeString(kPasscodeKey);
  PinLatchKeychain::removeString(kFailedAttemptsKey);
  PinLatchKeychain::removeString(kLastFailureKey);
}

bool PinLatch::isValidPasscode(const std::string& passcode) {
  return passcode.size() == size_t(kPasscodeLength) &&
         std::all_of(passcode.begin(), passcode.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool PinLatch::setPasscode(const std::string& passcode) {
  if (!isValidPasscode(passcode)) return false;
  const std::string hash = Keychain::hashPasscode(passcode);
  // An empty hash counts as a failure, because matchesStoredPasscode refuses an empty stored one.
  if (hash.empty() || !PinLatchKeychain::setString(hash, std::string(kPasscodeKey))) return false;
  // Turn the lock on only with a passcode that can be read back and checked.
  std::optional<std::string> stored = PinLatchKeychain::getString(kPasscodeKey);
  if (!stored || !Keychain::verifyPasscode(passcode, *stored)) return false;
  if (!PinLatchKeychain::setString("YES", std::string(kPasscodeOnKey))) return false;
  setFailedAttempts(0);
  return true;
}

bool PinLatch::turnOff() {
  // A refused write stops here with the hash still stored, so a lock that stays on can still be
  // opened.
  if (!PinLatchKeychain::setString("NO", std::string(kPasscodeOnKey))) return false;
  PinLatchKeychain::removeString(kPasscodeKey);
  setFailedAttempts(0);
  return true;
}

bool PinLatch::setEraseDataOn(bool on) {
  return PinLatchKeychain::setString(on ? "YES" : "NO", std::string(kEraseDataOnKey));
}

bool PinLatch::matchesStoredPasscode(const std::string& passcode) {
  if (!isValidPasscode(passcode)) return false;
  std::optional<std::string> stored = PinLatchKeychain::getString(kPasscodeKey);
  return stored && !stored->empty() && Keychain::verifyPasscode(passcode, *stored);
}

bool PinLatch::checkPasscode(const std::string& passcode) {
  // The right passcode is refused during the wait too, so false alone does not tell a wrong entry
  // from an early one.
  if (lockoutRemaining() > 0) return false;
  if (matchesStoredPasscode(passcode)) {
    setFailedAttempts(0);
    return true;
  }
  setFailedAttempts(failedAttempts() + 1);
  // Rounding down keeps the stamp at or before the present: 1000.7 is stored as 1000.
  PinLatchKeychain::setString(
      std::to_string(int64_t(std::floor(Clock::now().timeIntervalSince1970()))),
      std::string(kLastFailureKey));
  return false;
}

int PinLatch::failedAttempts() {
  std::optional<std::string> text = PinLatchKeychain::getString(kFailedAttemptsKey);
  if (!text || text->empty()) return 0;
  try {
    // A negative count reads as 0; text that is no number, or too big for an int, throws and also
    // reads as 0.
    return std::max(0, std::stoi(*text));
  } catch (...) {
    return 0;
  }
}

void PinLatch::setFailedAttempts(int count) {
  // Zero is stored as the absence of both items, so the failure time goes together with its count.
  if (count <= 0) {
    PinLatchKeychain::removeString(kFailedAttemptsKey);
    PinLatchKeychain::removeString(kLastFailureKey);
    return;
  }
  PinLatchKeychain::setString(std::to_string(count), std::string(kFailedAttemptsKey));
}

double PinLatch::delayAfterFailures(int failures) {
  if (failures < 5) return 0;
  // Five failures give 30 s, six give 60 and eleven give 1920; twelve would give 3840 and is cut
  // to 3600.
  return std::min(3600.0, 30.0 * std::pow(2.0, failures - 5));
}

double PinLatch::lockoutRemaining() {
  const double delay = delayAfterFailures(failedAttempts());
  if (delay <= 0) return 0;
  std::optional<std::string> last = PinLatchKeychain::getString(kLastFailureKey);
  if (!last) return 0;
  double at = 0;
  try {
    at = std::stod(*last);
  } catch (...) {
    return 0;
  }
  const double now = Clock::now().timeIntervalSince1970();
  // The test is negated so that a NaN, for which at <= now is false, is caught as well.
  if (!(at <= now)) {
    // The clock went back since the failure (or the stored time is no time at all): the wait
    // counts from now, so it never exceeds the delay.
    at = std::floor(now);
    PinLatchKeychain::setString(std::to_string(int64_t(at)), std::string(kLastFailureKey));
  }
  // With five failures stamped at 1000 and a present of 1000.7, 29.3 s remain; past 1030 the
  // difference is negative and becomes 0.
  const double remaining = at + delay - now;
  return std::clamp(remaining, 0.0, delay);
}
