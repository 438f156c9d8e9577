/*
 * Keeps the accounts and the access answer in one JSON file and holds neither in memory. Getters
 * load the whole file, and changers load it, alter the copy and save it whole, so a value read
 * earlier goes stale after any change. Adding and removing pass the name through socialUserName
 * first, so "@ann" and "ann" mean the same account. An access request is settled from the file
 * when it holds an answer; otherwise askPerson puts the question, and the answer is saved before
 * the completion hears it.
 */
#include "platform/services/SocialAccountStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/foundation/FileWrite.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"

namespace fs = std::filesystem;

namespace {

// These defaults are also what load gives for a file that is absent or is not a JSON object: not
// asked yet, no accounts.
struct Stored {
  SocialAccountStore::Access access = SocialAccountStore::Access::NotAsked;
  std::vector<SocialAccount> accounts;
};

// Read afresh each time: the shell's command and the application change it in turn.
Stored load() {
  Stored stored;
  filewrite::removeLeftovers(SocialAccountStore::storePath());
  std::ifstream in(SocialAccountStore::storePath(), std::ios::binary);
  if (!in) return stored;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The false turns exceptions off: malformed text gives a discarded value, which fails the
  // is_object test below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return stored;
  if (auto it = doc.find("access"); it != doc.end() && it->is_boolean())
    stored.access =
        it->get<bool>() ? SocialAccountStore::Access::Granted : SocialAccountStore::Access::Refused;
  // Entries that are not strings or are empty are skipped one by one, so one bad entry doesn't
  // lose the rest.
  if (auto it = doc.find("accounts"); it != doc.end() && it->is_array()) {
    for (const auto& name : *it)
      if (name.is_string() && !name.get<std::string>().empty())
        stored.accounts.push_back(SocialAccount{name.get<std::string>(), name.get<std::string>()});
  }
  return stored;
}

void save(const Stored& stored) {
  nlohmann::json doc = nlohmann::json::object();
  // NotAsked is written by leaving the key out; a stored false would load as Refused and the
  // person would not be asked.
  if (stored.access != SocialAccountStore::Access::NotAsked)
    doc["access"] = stored.access == SocialAccountStore::Access::Granted;
  nlohmann::json names = nlohmann::json::array();
  // Only the user name is written, and load fills the identifier from it, so an identifier that
  // differed would not survive a save.
  for (const SocialAccount& account : stored.accounts) names.push_back(account.username);
  doc["accounts"] = names;
  filewrite::replaceFile(SocialAccountStore::storePath(), doc.dump());
}

}  // namespace

SocialAccountStore& SocialAccountStore::sharedInstance() {
  static SocialAccountStore* made = [] {
    auto* s = new SocialAccountStore();
    SharedInstances::registerReset([s] { s->askPerson = nullptr; });
    return s;
  }();
  return *made;
}

std::string SocialAccountStore::storePath() {
  return (fs::path(Home::root()) / "System" / "SocialAccounts.json").string();
}

SocialAccountStore::Access SocialAccountStore::access() const { return load().access; }

void SocialAccountStore::setAccess(Access access) {
  Stored stored = load();
  stored.access = access;
  save(stored);
}

std::vector<SocialAccount> SocialAccountStore::accounts() const { return load().accounts; }

bool SocialAccountStore::addAccount(const std::string& username) {
  const std::optional<std::string> plain = socialUserName(username);
  if (!plain) return false;
  const std::string& name = *plain;
  Stored stored = load();
  // The match is exact, so "Ann" and "ann" are two accounts.
  for (const SocialAccount& account : stored.accounts)
    if (account.username == name) return false;
  stored.accounts.push_back(SocialAccount{name, name});
  save(stored);
  return true;
}

bool SocialAccountStore::removeAccount(const std::string& username) {
  const std::string name = socialUserName(username).value_or("");
  Stored stored = load();
  auto it = std::find_if(stored.accounts.begin(), stored.accounts.end(),
                         [&](const SocialAccount& a) { return a.username == name; });
  if (it == stored.accounts.end()) return false;
  stored.accounts.erase(it);
  save(stored);
  return true;
}

void SocialAccountStore::requestAccessToAccounts(const AccessCompletion& completion) {
  if (!completion) return;
  const Stored stored = load();
  if (stored.access != Access::NotAsked) {
    const bool granted = stored.access == Access::Granted;
    completion(granted, granted ? stored.accounts : std::vector<SocialAccount>{});
    return;
  }
  // Holds its own copy of the completion, since the answer may come after this call has returned.
  // The accounts are read again then, so one added while the question was open is handed over too.
  auto answered = [this, completion](bool allowed) {
    setAccess(allowed ? Access::Granted : Access::Refused);
    completion(allowed, allowed ? accounts() : std::vector<SocialAccount>{});
  };
  // A presenter that returns false must not call the answer as well, or the completion would run
  // twice. Nothing is saved on this path, so the next request asks again.
  const bool asked = askPerson && askPerson(answered);
  if (!asked) completion(false, {});
}
