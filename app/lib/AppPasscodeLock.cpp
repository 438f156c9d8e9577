/*
 * Forwards the passcode questions to the shared PinLatch and its keychain, so no switch or
 * passcode is held here, and chooses who makes the entry screen: the object's own maker first,
 * then the one installed for the whole process.
 */
#include "app/lib/AppPasscodeLock.h"

#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/PinLatchKeychain.h"
#include "platform/foundation/SharedInstances.h"

namespace {

AppPasscodeLock::EntryScreenMaker& installedMaker() {
  // Created on first use and not freed, so the returned reference and the pointer held by the
  // reset stay valid.
  static AppPasscodeLock::EntryScreenMaker* maker = [] {
    auto* m = new AppPasscodeLock::EntryScreenMaker();
    // Tests install the screens they need; none is left over from an earlier case.
    SharedInstances::registerReset([m] { *m = nullptr; });
    return m;
  }();
  return *maker;
}

}  // namespace

void AppPasscodeLock::setDefaultSettings() { PinLatch::sharedLock().setDefaultSettings(); }

void AppPasscodeLock::clean() { PinLatch::sharedLock().clean(); }

bool AppPasscodeLock::isPasscodeRequired() { return PinLatch::sharedLock().isPasscodeRequired(); }

Ref<ui::ViewController> AppPasscodeLock::entryScreen(std::function<void()> onCorrect) const {
  const EntryScreenMaker& maker = makeEntryScreen ? makeEntryScreen : installedMaker();
  // Calling an empty std::function would throw, so the caller gets null and must check for it.
  if (!maker) return nullptr;
  return maker(std::move(onCorrect));
}

void AppPasscodeLock::setEntryScreenMaker(EntryScreenMaker maker) {
  installedMaker() = std::move(maker);
}

std::string AppPasscodeLock::accountForKey(const std::string& key) {
  return PinLatchKeychain::accountForKey(key);
}

std::optional<std::string> AppPasscodeLock::stringForKey(const std::string& key) {
  return PinLatchKeychain::getString(key);
}

void AppPasscodeLock::setStringForKey(const std::string& value, const std::string& key) {
  PinLatchKeychain::setString(value, key);
}
