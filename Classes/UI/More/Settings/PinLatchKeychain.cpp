/*
 * Wraps the platform keychain so that the lock's short keys become accounts of one service, with
 * the same account built for writing, reading and removing.
 */
#include "Classes/UI/More/Settings/PinLatchKeychain.h"

#include "platform/foundation/Keychain.h"
#include "platform/services/Bundle.h"

std::string PinLatchKeychain::accountForKey(const std::string& key) {
  // Items are found again only under the same prefix, so changing the identifier or the fallback
  // leaves earlier items unreachable.
  std::string prefix = Bundle::infoDictionary()["CFBundleIdentifier"].asString();
  if (prefix.empty()) prefix = "com.quillmoss.zentrel2";
  return prefix + " - " + key;
}

bool PinLatchKeychain::setString(const std::optional<std::string>& value,
                                 const std::optional<std::string>& key) {
  if (!value || !key) return false;
  return Keychain::setPassword(*value, kService, accountForKey(*key));
}

std::optional<std::string> PinLatchKeychain::getString(const std::string& key) {
  return Keychain::passwordForService(kService, accountForKey(key));
}

bool PinLatchKeychain::removeString(const std::string& key) {
  Error error;
  if (Keychain::deletePasswordForService(kService, accountForKey(key), &error)) return true;
  // Not found counts as success, so removal can be repeated.
  return error.code == Keychain::kItemNotFoundError;
}
