// What the application delegate needs of the passcode lock: its defaults at start-up, turning a
// lock left by an earlier installation off on a first run, whether a passcode is required on
// activation, and the entry screen to present then. The switches and the passcode are the ones
// the passcode settings screen keeps (PinLatch, under the accounts "<bundle identifier> - <key>"),
// so a lock turned on there is the lock asked for here. The entry screen belongs to the lock's
// own screens, which install a maker at start-up (setEntryScreenMaker); a delegate may also set
// its own makeEntryScreen. With neither, no entry screen exists and a required passcode only
// holds the pending restore back. Main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Ref.h"

namespace ui {
class ViewController;
}

class AppPasscodeLock {
 public:
  static constexpr const char* kPasscodeOnKey = "passcode_on";
  static constexpr const char* kEraseDataOnKey = "erase_data_on";

  // Makes the entry screen (enter mode); `onCorrect` runs after a correct entry.
  using EntryScreenMaker = std::function<Ref<ui::ViewController>(std::function<void()> onCorrect)>;

  // Writes "NO" to each switch that is missing.
  void setDefaultSettings();
  // Turns the lock off and forgets the passcode and the failure count.
  void clean();
  // YES exactly when "passcode_on" holds "YES".
  bool isPasscodeRequired();

  // This delegate's own entry screen; when empty, the installed maker is used.
  EntryScreenMaker makeEntryScreen;
  // The entry screen to present now, or null when no maker is known.
  Ref<ui::ViewController> entryScreen(std::function<void()> onCorrect) const;

  // The maker of the lock's own entry screen, for every delegate made from now on or already made.
  static void setEntryScreenMaker(EntryScreenMaker maker);

  // The keychain account of a switch, the same as the settings screens use.
  static std::string accountForKey(const std::string& key);
  static std::optional<std::string> stringForKey(const std::string& key);
  static void setStringForKey(const std::string& value, const std::string& key);
};
