// Generic-password items, each found by (service, account) and holding secret bytes (usually
// UTF-8 text). The items live in one property-list file, "keychain.plist", in Home::keychain(),
// outside the shared container. The file is mode 0600 and its folder 0700, both owned by this
// user: when either is open to others (or is a link, or belongs to someone else) nothing is read
// or written and the call fails with kInsecureStoreError. Processes on the same home share the
// items: changes are made under a lock on "keychain.lock", merged with the file as it is, and
// written through a private temporary file and a rename.
//
// Secrets are never logged and never leave this class except as the answer of
// passwordForService. A passcode is not stored at all: hashPasscode() gives a salted slow hash
// (Argon2id) to store instead, verifyPasscode() checks an entry against it.
//
// Tests may keep the items in memory only (useMemoryStore); a SharedInstances reset forgets
// them and returns to the file. All members are thread-safe.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

class Keychain {
 public:
  static constexpr const char* kErrorDomain = "NSOSStatusErrorDomain";
  static constexpr long kItemNotFoundError = -25300;
  static constexpr long kInsecureStoreError = -25293;  // refused: the store is open to others
  static constexpr long kIOError = -36;
  static constexpr long kDecodeError = -26275;  // the store was unreadable and was set aside
  static constexpr long kParameterError = -50;

  // Stores (adds or replaces) the secret of an item. The service must not be empty.
  static bool setPassword(std::string_view password, const std::string& service,
                          const std::string& account, Error* error = nullptr);
  // The item's secret; empty with kItemNotFoundError when there is no such item.
  static std::optional<std::string> passwordForService(const std::string& service,
                                                       const std::string& account,
                                                       Error* error = nullptr);
  // Deleting an absent item fails with kItemNotFoundError.
  static bool deletePasswordForService(const std::string& service, const std::string& account,
                                       Error* error = nullptr);
  // The accounts that have an item for the service, in order; empty on failure (see *error).
  static std::vector<std::string> accountsForService(const std::string& service,
                                                     Error* error = nullptr);

  static void useMemoryStore(bool memoryOnly);
  static std::string path();  // the store file
  // Removes the temporary files of writes interrupted by a crash or kill (they may hold a
  // password). Takes the store's file lock, so a write in progress is never touched.
  static void removeInterruptedWrites();

  // An encoded salted Argon2id hash of the passcode; "" when hashing failed (out of memory).
  static std::string hashPasscode(std::string_view passcode);
  static bool verifyPasscode(std::string_view passcode, const std::string& hash);
};
