// The device's store of social-network accounts, as a local stand-in. The accounts a person keeps
// on the device (added and removed with the shell's "accounts" command) and the person's answer
// to "may this application use them" live in the device home ("System/SocialAccounts.json"), so
// they outlast the application as the device's settings do. Only user names are kept: the
// stand-in signs nothing, so there is no secret to keep. Asking for access before the person has
// answered asks them with the system's question (askPerson); the answer is kept. Nothing leaves
// the process. A SharedInstances reset forgets the question's presenter. Main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/SocialRequest.h"

class SocialAccountStore {
 public:
  using AccessCompletion =
      std::function<void(bool granted, const std::vector<SocialAccount>& accounts)>;
  enum class Access { NotAsked, Granted, Refused };

  static SocialAccountStore& sharedInstance();

  // Asks for the social-network accounts; refused access hands over no accounts. The completion
  // runs at once when the person has answered before, else once they answer.
  void requestAccessToAccounts(const AccessCompletion& completion);

  Access access() const;
  void setAccess(Access access);
  std::vector<SocialAccount> accounts() const;
  // Adds an account by its user name (made plain by socialUserName); false when no name is
  // left or the account is there already.
  bool addAccount(const std::string& username);
  bool removeAccount(const std::string& username);

  // Puts the system's question to the person and calls `answer` with their choice; false when
  // it cannot be asked (nothing on screen). Unasked, access is refused for now and not kept.
  std::function<bool(std::function<void(bool allowed)> answer)> askPerson;

  static std::string storePath();

 private:
  SocialAccountStore() = default;
};
