/*
 * Cleans up typed user names, finds the API address and holds the process-wide transport that
 * requests go through. The transport sits behind a mutex and starts as a recorder, which setShared
 * can replace and a reset brings back. Callers fetch it with shared() and then call perform
 * outside that lock.
 */
#include "platform/services/SocialRequest.h"

#include <algorithm>

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {
struct SharedTransport {
  std::mutex mutex;
  Ref<SocialRequestTransport> transport = std::make_shared<RecordingSocialRequestTransport>();
};

SharedTransport& sharedTransport() {
  static SharedTransport* made = [] {
    auto* s = new SharedTransport();
    // Installs a new recorder instead of emptying the old one, so the requests recorded before are
    // no longer reached through shared().
    SharedInstances::registerReset([s] {
      std::lock_guard lock(s->mutex);
      s->transport = std::make_shared<RecordingSocialRequestTransport>();
    });
    return s;
  }();
  return *made;
}
}  // namespace

std::optional<std::string> socialUserName(const std::string& typed) {
  const size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  // For " @ann " first is 1 and the last non-blank is at 4, so 4 + 1 - 1 = 4 characters are kept:
  // "@ann".
  std::string name = typed.substr(first, typed.find_last_not_of(" \t") + 1 - first);
  // One "@" goes: "@@ann" becomes "@ann", and a lone "@" becomes empty and is refused below.
  if (name[0] == '@') name.erase(0, 1);
  // The cast matters for UTF-8 names: where char is signed, bytes from 0x80 up are negative and
  // would count as control characters.
  const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
  });
  if (name.empty() || !plain) return std::nullopt;
  return name;
}

std::string socialApiAddress() {
  return UserDefaults::standardUserDefaults()
      .stringForKey(kSocialApiAddressKey)
      .value_or("https://api.twitter.com/");
}

Ref<SocialRequestTransport> SocialRequestTransport::shared() {
  SharedTransport& s = sharedTransport();
  std::lock_guard lock(s.mutex);
  return s.transport;
}

void SocialRequestTransport::setShared(Ref<SocialRequestTransport> transport) {
  SharedTransport& s = sharedTransport();
  std::lock_guard lock(s.mutex);
  // A null transport means the recorder again, so shared() has one to return.
  s.transport =
      transport ? std::move(transport) : std::make_shared<RecordingSocialRequestTransport>();
}

void RecordingSocialRequestTransport::perform(const SocialRequest& request,
                                              SocialRequestHandler handler) {
  {
    // The inner block frees the lock before the handler runs; a handler that calls requests() or
    // perform() would otherwise deadlock.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  SocialResponse response;
  response.statusCode = 200;
  if (handler) handler("{}", response, std::nullopt);
}

std::vector<SocialRequest> RecordingSocialRequestTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}
