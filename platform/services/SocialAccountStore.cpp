#include "platform/services/SocialAccountStore.h"

#include "platform/foundation/SharedInstances.h"

SocialAccountStore& SocialAccountStore::sharedInstance() {
  static SocialAccountStore* made = [] {
    auto* s = new SocialAccountStore();
    SharedInstances::registerReset([s] {
      s->accessGranted = false;
      s->accounts.clear();
    });
    return s;
  }();
  return *made;
}

void SocialAccountStore::requestAccessToAccounts(const AccessCompletion& completion) const {
  if (!completion) return;
  if (!accessGranted) {
    completion(false, {});
    return;
  }
  completion(true, accounts);
}
