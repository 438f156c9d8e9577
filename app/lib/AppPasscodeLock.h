// What the application delegate needs of the passcode lock: its defaults at start-up, turning a
// lock left by an earlier installation off on a first run, whether a passcode is required on
// activation, and the entry screen to present then. The keychain switches are kept here ("NO"
// into "passcode_on" and "erase_data_on"); the entry screen belongs to the lock's own screens,
// which install themselves through makeEntryScreen. Until they do, no entry screen exists and a
// required passcode only holds the pending restore back. Main thread.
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

  // Writes "NO" to each switch that is missing.
  void setDefaultSettings();
  // Writes "NO" to both switches; the passcode itself stays.
  void clean();
  // YES exactly when "passcode_on" holds "YES".
  bool isPasscodeRequired();

  // The entry screen (enter mode); `onCorrect` runs after a correct entry. Empty until the lock's
  // screens set it.
  std::function<Ref<ui::ViewController>(std::function<void()> onCorrect)> makeEntryScreen;

  // The keychain account of a switch: "<application name> - <key>", service "service".
  static std::string accountForKey(const std::string& key);
  static std::optional<std::string> stringForKey(const std::string& key);
  static void setStringForKey(const std::string& value, const std::string& key);
};
