// The passcode lock's items in the keychain: generic-password items of the service "service",
// each under the account "<bundle identifier> - <key>". The prefix is fixed, so a renamed or
// translated application still finds its items. Answers what the keychain answered. Thread-safe.
#pragma once
#include <optional>
#include <string>

class PinLatchKeychain {
 public:
  static constexpr const char* kService = "service";

  static std::string accountForKey(const std::string& key);
  // Adds or replaces the item; false when an argument is missing or the keychain refused.
  static bool setString(const std::optional<std::string>& value,
                        const std::optional<std::string>& key);
  // The item's text; nothing when it cannot be read.
  static std::optional<std::string> getString(const std::string& key);
  // Removes the item; true also when there was none.
  static bool removeString(const std::string& key);
};
