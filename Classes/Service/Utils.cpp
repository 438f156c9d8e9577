/*
 * Helpers that keep no state between calls: they work from their arguments and, for some, from
 * what the device, the home paths or the standard defaults report at that moment. Sending a status
 * update checks the configured address first and then hands one request to the shared transport,
 * which takes over the handler. The template, query and log functions build their result in a
 * fresh string or map and leave the input as it was.
 */
#include "Classes/Service/Utils.h"

#include <cstdio>
#include <initializer_list>

#include "platform/foundation/Home.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Device.h"

namespace {
bool startsWithAny(const std::string& text, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (text.rfind(p, 0) == 0) return true;
  return false;
}

}  // namespace

void Utils::postToTwitter(const std::string& text, const SocialAccount& usingAccount,
                          SocialRequestHandler handler) {
  std::string base = socialApiAddress();
  if (base.rfind("https://", 0) != 0) {
    if (handler) {
      handler("", SocialResponse{},
              Error{"NSURLErrorDomain", -1002, "unsupported URL", "The API address is not https"});
    }
    return;
  }
  // The https check above has passed, so the text is not empty and back() has a character to read.
  // The path brings no leading slash of its own.
  if (base.back() != '/') base += '/';
  SocialRequest request;
  request.method = "POST";
  request.url = base + kStatusUpdatePath;
  request.parameters = {{"status", text}};
  request.account = usingAccount;
  SocialRequestTransport::shared()->perform(request, std::move(handler));
}

std::string Utils::stringFromTemplate(const std::string& text,
                                      const std::map<std::string, std::string>& parameters) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      const size_t close = text.find('%', i + 1);
      if (close != std::string::npos) {
        // In "100% of %activity%" the first "%" pairs with the second and gives the key " of ".
        // That key is unknown, so just the one "%" is copied and the second can still open
        // "activity".
        auto found = parameters.find(text.substr(i + 1, close - i - 1));
        if (found != parameters.end()) {
          out += found->second;
          i = close + 1;
          continue;
        }
      }
    }
    // Not a known placeholder: keep the character; a closing "%" may open the next one.
    out += text[i++];
  }
  return out;
}

// These tests rule out older major versions by prefix: "10.2" passes ios10 but not ios11, whose
// list has "10".
bool Utils::ios10(const std::string& v) { return !startsWithAny(v, {"9", "8"}); }
bool Utils::ios11(const std::string& v) { return !startsWithAny(v, {"9", "8", "10"}); }
bool Utils::ios13(const std::string& v) { return !startsWithAny(v, {"9", "8", "10", "11", "12"}); }
bool Utils::ios10() { return ios10(Device::systemVersion()); }
bool Utils::ios11() { return ios11(Device::systemVersion()); }
bool Utils::ios13() { return ios13(Device::systemVersion()); }

std::string Utils::groupedPathByAppendingFileName(const std::string& fileName) {
  return Home::appGroup() + "/" + fileName;
}

bool Utils::removePercentEncoding(const std::string& text, std::string* out) {
  // The leading "::" picks the platform function; without it the member would call itself.
  return ::removePercentEncoding(text, out);
}

std::map<std::string, std::string> Utils::parseUrlQueryToDictionary(const std::string& url) {
  std::map<std::string, std::string> result;
  const size_t question = url.find('?');
  if (question == std::string::npos) return result;
  std::string query = url.substr(question + 1);
  if (const size_t hash = query.find('#'); hash != std::string::npos) query.resize(hash);

  size_t start = 0;
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(start, amp - start);
    start = amp + 1;
    const size_t firstEq = piece.find('=');
    const size_t lastEq = piece.rfind('=');
    // "a=b=c" gives the key "a" and the value "c". Without a "=", both are the whole piece, so
    // "flag" maps to "flag".
    const std::string rawKey = piece.substr(0, firstEq);
    const std::string rawValue = lastEq == std::string::npos ? piece : piece.substr(lastEq + 1);
    std::string key;
    if (!removePercentEncoding(rawKey, &key) || key.empty()) continue;
    std::string value;
    if (!removePercentEncoding(rawValue, &value)) value = rawValue;
    result[key] = value;
  }
  return result;
}

std::string Utils::currentDeviceId() { return Device::identifierForVendor(); }

bool Utils::migratedZentrelFreeData() {
  return UserDefaults::standardUserDefaults().boolForKey("Zentrel2FreeMigrated");
}

std::string Utils::textForLog(std::string_view text, size_t maxBytes) {
  std::string out;
  // The limit counts bytes of the input; escapes can make the result longer than that.
  const std::string_view shown = text.substr(0, maxBytes);
  out.reserve(shown.size());
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for values below 0x20
  // and pass through unchanged.
  for (unsigned char c : shown) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown.size() < text.size())
    out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}
