/*
 * Sends requests through libcurl and turns transport failures, statuses outside 200 to 299 and
 * replies that are not JSON into errors. An asynchronous send copies the client and runs the
 * synchronous one on the global queue, then delivers the completion there or on the main queue and
 * only afterwards marks the task finished. The synchronous send checks the address before it
 * creates a curl handle of its own; the callbacks of that handle gather the reply in a Transfer on
 * the stack and poll the task for cancellation.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
// Plain declarations: the calls below go through pointers resolved at first use.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/LazyLibrary.h"

// libcurl and the TLS, Kerberos and LDAP libraries behind it are opened by the first request,
// not by every start of every program that links the client.
namespace {
constexpr const char* kCurlLibraries[] = {"libcurl.so.4", nullptr};
}  // namespace
// A curl function newly used in this file needs its own line here, or the program refers to the
// library directly at link time.
#define curl_easy_cleanup ZENTREL_LAZY(kCurlLibraries, curl_easy_cleanup)
#undef curl_easy_getinfo
#define curl_easy_getinfo ZENTREL_LAZY(kCurlLibraries, curl_easy_getinfo)
#define curl_easy_init ZENTREL_LAZY(kCurlLibraries, curl_easy_init)
#define curl_easy_perform ZENTREL_LAZY(kCurlLibraries, curl_easy_perform)
#undef curl_easy_setopt
#define curl_easy_setopt ZENTREL_LAZY(kCurlLibraries, curl_easy_setopt)
#define curl_easy_strerror ZENTREL_LAZY(kCurlLibraries, curl_easy_strerror)
#define curl_free ZENTREL_LAZY(kCurlLibraries, curl_free)
#define curl_global_init ZENTREL_LAZY(kCurlLibraries, curl_global_init)
#define curl_slist_append ZENTREL_LAZY(kCurlLibraries, curl_slist_append)
#define curl_slist_free_all ZENTREL_LAZY(kCurlLibraries, curl_slist_free_all)
#define curl_url ZENTREL_LAZY(kCurlLibraries, curl_url)
#define curl_url_cleanup ZENTREL_LAZY(kCurlLibraries, curl_url_cleanup)
#define curl_url_get ZENTREL_LAZY(kCurlLibraries, curl_url_get)
#define curl_url_set ZENTREL_LAZY(kCurlLibraries, curl_url_set)

namespace {

// Global setup has to come before other use of curl and may not run twice at once, so the client's
// constructor calls it through a once flag.
void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

Error urlError(long code, const std::string& description) {
  return Error{HttpClient::kErrorDomain, code, description, ""};
}

// The platform's URL-loading codes for the transport failures the callers tell apart.
Error errorForCurl(CURLcode rc, const char* detail) {
  // Curl may leave the detail buffer empty; its general text for the code then stands in. Only the
  // default case below uses this text.
  std::string text = detail && *detail ? detail : curl_easy_strerror(rc);
  switch (rc) {
    case CURLE_COULDNT_CONNECT:
      return urlError(-1004, "Could not connect to the server.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return urlError(-1003, "A server with the specified hostname could not be found.");
    case CURLE_OPERATION_TIMEDOUT:
      return urlError(-1001, "The request timed out.");
    // The result of onProgress returning 1, that is, of a cancelled task.
    case CURLE_ABORTED_BY_CALLBACK:
      return urlError(-999, "cancelled");
    // Curl gives this code when the announced length is over the limit. A body that outgrows the
    // limit while arriving is stopped by onBody and recognised by Transfer::tooLarge instead.
    case CURLE_FILESIZE_EXCEEDED:
      return urlError(-1103, "The resource exceeds the maximum size.");
    case CURLE_PEER_FAILED_VERIFICATION:
      return urlError(-1202, "The certificate for this server is invalid.");
    case CURLE_SSL_CONNECT_ERROR:
      return urlError(-1200, "A TLS error has occurred.");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return urlError(-1002, "unsupported URL");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return urlError(-1005, "The network connection was lost.");
    default:
      return urlError(-1, text);
  }
}

// This machine only: 127.0.0.0/8, ::1, or "localhost", which the transfer library answers itself
// with a loopback address and never looks up.
bool isLoopbackHost(std::string host) {
  if (host == "localhost") return true;
  // A URL carries an IPv6 host in brackets, which inet_pton does not accept: "[::1]" is tested as
  // "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Checks the address against the transport rules; fills *why on refusal.
bool addressAllowed(const std::string& url, std::string* why) {
  CURLU* u = curl_url();
  bool ok = false;
  // Curl's own parser reads the address, so the host is found by the library that will connect to
  // it. Without flags it refuses an address that has no scheme, such as "example.com/x".
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    *why = "malformed address";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    char* user = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    bool hasUser = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK;
    std::string s = scheme ? lower(scheme) : "";
    std::string h = host ? lower(host) : "";
    // Tested before the scheme, so a user name in the address is refused for https as well.
    if (hasUser) {
      *why = "credentials in the address";
    } else if (s == "https") {
      ok = true;
    } else if (s == "http" && isLoopbackHost(h)) {
      ok = true;
    } else if (s == "http") {
      *why = "plain http is allowed only to this machine (127.0.0.1 or ::1); use https";
    } else {
      *why = "only https addresses are allowed";
    }
    // A part the address lacks leaves its pointer null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(user);
  }
  curl_url_cleanup(u);
  return ok;
}

// State shared by the curl callbacks and sendSynchronously, passed to curl as an untyped pointer.
// It must stay in place until curl_easy_perform returns. The task may be null, and the transfer
// then cannot be cancelled.
struct Transfer {
  std::string body;
  std::map<std::string, std::string> headers;
  bool tooLarge = false;
  const HttpTask* task = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never grows past the limit; a reply of exactly
  // kMaxReplyBytes is still accepted.
  if (t->body.size() + n > HttpClient::kMaxReplyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->headers.clear();  // a new status line (e.g. after 100 Continue) starts a new header set
    return n;
  }
  auto colon = line.find(':');
  // The blank line that ends the headers has no colon. Returning the full count skips it; any
  // other count would abort the transfer.
  if (colon == std::string::npos) return n;
  std::string name = lower(line.substr(0, colon));
  std::string value = line.substr(colon + 1);
  // "Content-Type: text/html" with its line end is stored as "content-type" and "text/html"; a
  // value of blanks alone becomes empty. When a name repeats, the last value replaces the earlier
  // one.
  auto b = value.find_first_not_of(" \t");
  auto e = value.find_last_not_of(" \t\r\n");
  value = b == std::string::npos ? "" : value.substr(b, e - b + 1);
  t->headers[name] = value;
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // Any result but 0 makes curl abort the transfer.
  return t->task && t->task->isCancelled() ? 1 : 0;
}

std::string joinAddress(const std::string& base, const std::string& path) {
  if (base.empty()) return path;
  if (base.back() == '/') return base + path;
  return base + "/" + path;
}

}  // namespace

std::string HttpResponse::headerField(const std::string& name) const {
  // onHeader stores names in lower case, so the lookup does the same. A missing field and an empty
  // one both read as "".
  auto it = headerFields.find(lower(name));
  return it == headerFields.end() ? "" : it->second;
}

bool HttpTask::wait(double timeoutSeconds) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers a task that finished before the wait began and wake-ups without cause.
  // The result is false when the time runs out first.
  return cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                      [this] { return finished_; });
}

void HttpTask::markFinished() {
  {
    // Set under the lock, so a waiter between testing the flag and going to sleep cannot miss the
    // notification.
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  cv_.notify_all();
}

HttpClient::HttpClient(std::string baseAddress) : base_(std::move(baseAddress)) {
  curlGlobalInit();
}

void HttpClient::setBasicAuth(std::string username, std::string password) {
  credentials_ = std::make_pair(std::move(username), std::move(password));
}

void HttpClient::setDefaultHeader(const std::string& name, const std::string& value) {
  for (auto& h : headers_) {
    // Names match without regard to case: setting "accept" after "Accept" replaces the value and
    // keeps the first spelling.
    if (lower(h.first) == lower(name)) {
      h.second = value;
      return;
    }
  }
  headers_.emplace_back(name, value);
}

std::pair<HttpResponse, std::optional<Error>> HttpClient::sendSynchronously(
    const std::string& method, const std::string& path, const std::string& jsonBody,
    const HttpTask* task) const {
  // Returned with every error too, so after a bad status the caller can still read the code,
  // headers and body.
  HttpResponse response;
  std::string url = joinAddress(base_, path);
  std::string why;
  // With an empty base joinAddress returns the path alone, so a full address given as the path
  // would otherwise be sent.
  if (base_.empty()) return {response, urlError(-1002, "No server address is set.")};
  if (!addressAllowed(url, &why)) return {response, urlError(-1022, "Refused address: " + why)};
  if (task && task->isCancelled()) return {response, urlError(-999, "cancelled")};

  CURL* curl = curl_easy_init();
  if (!curl) return {response, urlError(-1, "Could not start a transfer.")};
  Transfer transfer;
  transfer.task = task;
  char errbuf[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  // A redirect's target would not have passed addressAllowed. A 3xx reply therefore comes back as
  // a bad status.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Transfers run on queue threads, where curl must not use signals for its timeouts.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Connecting gets at most 30 seconds of the whole: a timeout of 60 allows 30000 ms, one of 10
  // allows 10000 ms.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::min(timeout_, 30.0) * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ * 1000));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // Despite its name this switches progress calls on; without it onProgress would never run and a
  // cancel would not stop the transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (credentials_) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials_->first.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials_->second.c_str());
  }

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : headers_)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // A name without a value removes the header, so curl does not hold back a larger body waiting
  // for "100 Continue".
  headers = curl_slist_append(headers, "Expect:");
  if (method == "POST") {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The explicit size sends a body containing zero bytes whole. Curl keeps only the pointer to
    // it, so jsonBody must live until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(jsonBody.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, jsonBody.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  ZLOG_DEBUG("HTTP {} {}", method, path);
  CURLcode rc = curl_easy_perform(curl);
  // Stays 0 when no reply arrived.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Curl does not copy the list, so it is freed only after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  response.statusCode = status;
  response.headerFields = std::move(transfer.headers);
  response.body = std::move(transfer.body);

  if (rc != CURLE_OK) {
    // Asked first, because the abort by onBody reaches here as a write error, which errorForCurl
    // would report as -1.
    if (transfer.tooLarge)
      return {response, urlError(-1103, "The resource exceeds the maximum size.")};
    if (task && task->isCancelled()) return {response, urlError(-999, "cancelled")};
    return {response, errorForCurl(rc, errbuf)};
  }
  // A body that does not parse, an empty one included, leaves response.json null instead of
  // throwing.
  auto parsed = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded())
    response.json = std::make_shared<const nlohmann::json>(std::move(parsed));
  // The status is judged before the JSON, so an HTML error page with status 502 gives -1011 and
  // not -1016.
  if (status < 200 || status > 299) {
    return {response, Error{kErrorDomain, -1011,
                            "Request failed: bad status (" + std::to_string(status) + ")", ""}};
  }
  if (!response.json) {
    return {response, urlError(-1016, "The reply is not JSON.")};
  }
  return {response, std::nullopt};
}

Ref<HttpTask> HttpClient::send(const std::string& method, const std::string& path,
                               const std::string& jsonBody, HttpCompletion completion) const {
  auto task = std::make_shared<HttpTask>();
  // The transfer works on its own copy of the client, so the caller's client may go away.
  auto self = std::make_shared<HttpClient>(*this);
  DispatchQueue::global().async(
      [self, task, method, path, jsonBody, completion = std::move(completion)]() mutable {
        // The raw pointer stays valid because this block holds a reference to the task.
        auto [response, error] = self->sendSynchronously(method, path, jsonBody, task.get());
        if (self->delivery_ == Delivery::OnTransferThread) {
          if (completion) completion(response, error);
          task->markFinished();
          return;
        }
        DispatchQueue::main().async([task, completion = std::move(completion),
                                     response = std::move(response), error = std::move(error)] {
          if (completion) completion(response, error);
          // Marked after the completion returns, so a successful wait means that the completion
          // has already run.
          task->markFinished();
        });
      });
  return task;
}
