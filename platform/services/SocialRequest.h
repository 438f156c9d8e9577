// The system's signed requests on behalf of a social-network account of the device's account
// store. The store signs and sends; the caller gets the reply data, the HTTP response and the
// error, on a queue of the transport's choosing.
//
// SocialRequestTransport is the seam: the process-wide transport is a local recorder that keeps
// every request and answers each with status 200 and no data (nothing reaches the network); tests
// install fakes with setShared(). Reset to the recorder on a SharedInstances reset. Thread-safe.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

// An account of the device's account store.
struct SocialAccount {
  std::string identifier;
  std::string username;
};

// A user name as a person types it, made plain: surrounding blanks and a leading "@" go;
// absent when nothing is left or a blank or control character remains inside.
std::optional<std::string> socialUserName(const std::string& typed);

struct SocialRequest {
  std::string method;  // "POST"
  std::string url;     // absolute
  std::map<std::string, std::string> parameters;
  SocialAccount account;
};

struct SocialResponse {
  long statusCode = 0;  // 0 when no response came
  std::map<std::string, std::string> headerFields;
};

using SocialRequestHandler = std::function<void(
    const std::string& data, const SocialResponse& response, const std::optional<Error>& error)>;

// The network's API address the signed requests go to: the standard-defaults value under
// kSocialApiAddressKey when set, else the network's own. Only https addresses are used.
inline constexpr const char* kSocialApiAddressKey = "socialApiAddress";
std::string socialApiAddress();

class SocialRequestTransport {
 public:
  virtual ~SocialRequestTransport() = default;
  virtual void perform(const SocialRequest& request, SocialRequestHandler handler) = 0;

  static Ref<SocialRequestTransport> shared();
  static void setShared(Ref<SocialRequestTransport> transport);
};

// The default transport: records and answers 200 with an empty object on the calling thread.
class RecordingSocialRequestTransport : public SocialRequestTransport {
 public:
  void perform(const SocialRequest& request, SocialRequestHandler handler) override;
  std::vector<SocialRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::vector<SocialRequest> requests_;
};
