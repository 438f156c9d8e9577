/*
 * Holds the session's user id and one pending composer in a single shared object. The id is loaded
 * from the standard defaults when that object is made, and signIn writes both copies. Requests are
 * only built here; sendRequest passes them to whichever transport is shared at that moment. A
 * composer lasts from presentComposer until finishComposer takes its completion and runs it.
 */
#include "platform/services/SocialClientKit.h"

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr const char* kSessionKey = "socialSessionUserID";
}  // namespace

SocialClientKit& SocialClientKit::sharedInstance() {
  static SocialClientKit* made = [] {
    auto* s = new SocialClientKit();
    s->sessionUserID = UserDefaults::standardUserDefaults().stringForKey(kSessionKey);
    // Clears memory only. The stored id is read once, when the object is made, so the session
    // stays absent until it is set again.
    SharedInstances::registerReset([s] {
      s->sessionUserID.reset();
      s->composerText_.reset();
      s->composerCompletion_ = nullptr;
    });
    return s;
  }();
  return *made;
}

void SocialClientKit::signIn(const std::string& userID) {
  sessionUserID = userID;
  UserDefaults::standardUserDefaults().setObject(Value(userID), kSessionKey);
}

std::optional<SocialRequest> SocialClientKit::requestWithMethod(
    const std::string& userID, const std::string& method, const std::string& path,
    const std::map<std::string, std::string>& parameters) const {
  if (!sessionUserID || *sessionUserID != userID) return std::nullopt;
  std::string base = socialApiAddress();
  // Searching back from position 0 tests the prefix alone. It also rules out an empty base, on
  // which back() would be undefined.
  if (base.rfind("https://", 0) != 0) return std::nullopt;
  if (base.back() != '/') base += '/';
  SocialRequest request;
  request.method = method;
  request.url = base + path;
  request.parameters = parameters;
  request.account = SocialAccount{userID, userID};
  return request;
}

void SocialClientKit::sendRequest(const SocialRequest& request,
                                  SocialRequestHandler handler) const {
  SocialRequestTransport::shared()->perform(request, std::move(handler));
}

void SocialClientKit::presentComposer(const std::string& text,
                                      std::function<void(bool sent)> completion) {
  composerText_ = text;
  composerCompletion_ = std::move(completion);
}

bool SocialClientKit::finishComposer(bool send) {
  if (!composerText_) return false;
  // The composer is closed before its completion runs, so a completion that presents a new one
  // does not have it wiped afterwards.
  composerText_.reset();
  auto completion = std::move(composerCompletion_);
  composerCompletion_ = nullptr;
  if (completion) completion(send);
  return true;
}
