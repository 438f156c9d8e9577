// A JSON HTTP client on libcurl. One client carries a base address, optional Basic credentials
// and default headers; requests name a path relative to the base address and send their
// parameters as one JSON body. A reply counts as a success only with a 2xx status and a JSON
// body; everything else completes with an Error in "NSURLErrorDomain" (codes of the platform's URL
// loading: -1004 no server answered, -1001 timed out, -1005 connection lost, -999 cancelled,
// -1011 bad status, -1016 not JSON, ...), with the response kept when one came.
//
// Safety: only https addresses are accepted, except plain http to this machine (127.0.0.0/8, ::1,
// "localhost"), where a local server may run. Certificates and host names are verified, redirects
// are not followed, every transfer has a timeout and a reply size cap. Credentials go only into
// the Authorization header and are never logged.
//
// Threads: send() runs the transfer on the global queue and delivers the completion on the main
// queue (or on the transfer thread with Delivery::OnTransferThread). sendSynchronously() runs on
// the caller's thread. A client may be used from any thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/net/HttpTask.h"

struct HttpResponse {
  long statusCode = 0;                              // 0 when no response came
  std::map<std::string, std::string> headerFields;  // names lower-cased
  std::string body;
  std::shared_ptr<const nlohmann::json> json;  // the parsed body when it is JSON

  // Case-insensitive header lookup; "" when absent.
  std::string headerField(const std::string& name) const;
};

using HttpCompletion = std::function<void(const HttpResponse&, const std::optional<Error>&)>;

class HttpClient {
 public:
  static constexpr const char* kErrorDomain = "NSURLErrorDomain";
  enum class Delivery { MainQueue, OnTransferThread };

  explicit HttpClient(std::string baseAddress);

  void setBasicAuth(std::string username, std::string password);
  bool hasCredentials() const { return credentials_.has_value(); }
  void setDefaultHeader(const std::string& name, const std::string& value);
  void setTimeout(double seconds) { timeout_ = seconds; }
  void setDelivery(Delivery d) { delivery_ = d; }
  const std::string& baseAddress() const { return base_; }

  // `jsonBody` is serialised JSON text (empty: no body). Methods "GET" and "POST".
  Ref<HttpTask> send(const std::string& method, const std::string& path,
                     const std::string& jsonBody, HttpCompletion completion) const;
  Ref<HttpTask> GET(const std::string& path, HttpCompletion completion) const {
    return send("GET", path, "", std::move(completion));
  }
  Ref<HttpTask> POST(const std::string& path, const std::string& jsonBody,
                     HttpCompletion completion) const {
    return send("POST", path, jsonBody, std::move(completion));
  }
  // Runs the request on the calling thread. `task` (optional) lets another thread cancel it.
  std::pair<HttpResponse, std::optional<Error>> sendSynchronously(
      const std::string& method, const std::string& path, const std::string& jsonBody,
      const HttpTask* task = nullptr) const;

  // Largest reply body accepted.
  static constexpr size_t kMaxReplyBytes = 64u * 1024u * 1024u;

 private:
  std::string base_;
  std::optional<std::pair<std::string, std::string>> credentials_;
  std::vector<std::pair<std::string, std::string>> headers_;
  double timeout_ = 60;
  Delivery delivery_ = Delivery::MainQueue;
};
