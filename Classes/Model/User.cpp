#include "Classes/Model/User.h"

#include <mutex>

#include "Classes/Model/NotifySettings.h"
#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/TwitterSettings.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"

namespace {
constexpr const char* kService = SettingsKeys::kAccountItemIdentifier;

// Serialises changes of the item within the process (moving it to a new account name is a
// delete and an add). Other processes are kept consistent by the keychain's own file lock.
std::mutex gAccountMutex;

// Failures are logged by code only: neither the name nor the secret goes to the log.
void logFailure(const char* what, const Error& error) {
  if (error.code != Keychain::kItemNotFoundError)
    ZLOG_WARN("Account keychain item: {} failed ({})", what, error.code);
}

std::optional<std::string> storedName() {
  Error error;
  std::vector<std::string> accounts = Keychain::accountsForService(kService, &error);
  if (accounts.empty()) {
    if (!error.domain.empty()) logFailure("reading", error);
    return std::nullopt;
  }
  return accounts.front();
}
}  // namespace

User::User()
    : twitterSettings(std::make_shared<TwitterSettings>()),
      notifySettings(std::make_shared<NotifySettings>()),
      syncOptions(std::make_shared<SyncSettings>()) {}

User::Account User::storedAccount() {
  std::lock_guard lock(gAccountMutex);
  Account account;
  std::optional<std::string> name = storedName();
  if (!name) return account;
  account.name = *name;
  Error error;
  if (auto secret = Keychain::passwordForService(kService, *name, &error)) {
    account.password = *secret;
  } else {
    logFailure("reading", error);
  }
  return account;
}

void User::storeAccount(const std::string& name, const std::string& password) {
  std::lock_guard lock(gAccountMutex);
  Error error;
  std::optional<std::string> oldName = storedName();
  if (oldName && *oldName != name) {
    // A new account name: the item moves, and keeps its secret until the new one is written.
    std::string secret = Keychain::passwordForService(kService, *oldName).value_or("");
    if (!Keychain::deletePasswordForService(kService, *oldName, &error))
      logFailure("renaming", error);
    if (!Keychain::setPassword(secret, kService, name, &error)) logFailure("renaming", error);
  }
  if (!Keychain::setPassword(password, kService, name, &error)) logFailure("writing", error);
}

void User::resetStoredAccount() {
  std::lock_guard lock(gAccountMutex);
  Error error;
  for (const std::string& name : Keychain::accountsForService(kService, &error)) {
    if (!Keychain::deletePasswordForService(kService, name, &error)) logFailure("deleting", error);
  }
}

int User::accountStatus() const {
  Account account = storedAccount();
  if (account.name.empty()) return AccountStatusNone;
  if (account.password.empty()) return AccountStatusWithoutPassword;
  return AccountStatusSignedIn;
}
