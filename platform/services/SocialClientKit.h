// The social network's client kit, as a local stand-in: a signed-in session (its user id), an
// API client that builds signed requests for that session and sends them through the shared
// SocialRequestTransport, and a composer sheet that shows a prepared text until the person sends
// or cancels it (finishComposer). The API base address is socialApiAddress(), as for the
// status-update utility; only https addresses are used. A SharedInstances reset signs out
// and closes the composer. Main thread.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/SocialRequest.h"

class SocialClientKit {
 public:
  static SocialClientKit& sharedInstance();

  // The stored session's user id; absent when no one is signed in. Read from the standard
  // defaults when the kit is first used.
  std::optional<std::string> sessionUserID;
  // Signs the session in under `userID` and keeps it for the next start. This kit asks for a
  // user name only: it signs nothing, so it keeps no password or token.
  void signIn(const std::string& userID);

  // A signed request of the API client for `userID`: nothing when that user has no session or the
  // API address is missing or not https.
  std::optional<SocialRequest> requestWithMethod(
      const std::string& userID, const std::string& method, const std::string& path,
      const std::map<std::string, std::string>& parameters) const;
  void sendRequest(const SocialRequest& request, SocialRequestHandler handler) const;

  // Shows the composer with the text; the completion hears whether the person sent it.
  void presentComposer(const std::string& text, std::function<void(bool sent)> completion);
  // The text of the composer on show, if one is.
  std::optional<std::string> composerText() const { return composerText_; }
  // The person sends (true) or cancels (false) the composer; false when none is on show.
  bool finishComposer(bool send);

 private:
  SocialClientKit() = default;
  std::optional<std::string> composerText_;
  std::function<void(bool)> composerCompletion_;
};
