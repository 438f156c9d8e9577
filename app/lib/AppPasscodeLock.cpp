#include "app/lib/AppPasscodeLock.h"

#include "platform/foundation/Keychain.h"
#include "platform/services/Bundle.h"

namespace {
constexpr const char* kService = "service";
}

std::string AppPasscodeLock::accountForKey(const std::string& key) {
  Value info = Bundle::infoDictionary();
  std::string name = info["CFBundleDisplayName"].asString();
  if (name.empty()) name = info["CFBundleName"].asString();
  if (name.empty()) name = "Zentrel";
  return name + " - " + key;
}

std::optional<std::string> AppPasscodeLock::stringForKey(const std::string& key) {
  return Keychain::passwordForService(kService, accountForKey(key));
}

void AppPasscodeLock::setStringForKey(const std::string& value, const std::string& key) {
  Keychain::setPassword(value, kService, accountForKey(key));
}

void AppPasscodeLock::setDefaultSettings() {
  for (const char* key : {kPasscodeOnKey, kEraseDataOnKey})
    if (!stringForKey(key)) setStringForKey("NO", key);
}

void AppPasscodeLock::clean() {
  setStringForKey("NO", kPasscodeOnKey);
  setStringForKey("NO", kEraseDataOnKey);
}

bool AppPasscodeLock::isPasscodeRequired() { return stringForKey(kPasscodeOnKey) == "YES"; }
