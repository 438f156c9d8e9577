// The device's store of social-network accounts, as a local stand-in: asking for access answers
// with what the person decided (accessGranted) and the accounts signed in on the device. Nothing
// leaves the process. Tests and the shell set both fields; a SharedInstances reset refuses access
// and forgets the accounts. The completion runs on the calling thread. Main thread.
#pragma once
#include <functional>
#include <vector>

#include "platform/services/SocialRequest.h"

class SocialAccountStore {
 public:
  using AccessCompletion =
      std::function<void(bool granted, const std::vector<SocialAccount>& accounts)>;

  static SocialAccountStore& sharedInstance();

  // Asks for the social-network accounts; refused access hands over no accounts.
  void requestAccessToAccounts(const AccessCompletion& completion) const;

  bool accessGranted = false;
  std::vector<SocialAccount> accounts;

 private:
  SocialAccountStore() = default;
};
