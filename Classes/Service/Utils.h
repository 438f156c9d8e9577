// Stateless helpers shared by the application and the Today widget: the signed status update to
// the social network, message templates, operating-system version tests, paths in the app-group
// container and URL query parsing. Every operation may be called from any thread.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/SocialRequest.h"

class Utils {
 public:
  // The standard-defaults key of the social network's API base address (https only).
  static constexpr const char* kSocialApiAddressKey = ::kSocialApiAddressKey;
  static constexpr const char* kStatusUpdatePath = "1/statuses/update.json";

  // Sends the text as a status update ("status") with the account, through the platform's signed
  // requests; the handler gets what the platform delivers. A base address that is not https
  // answers the handler at once with an unsupported-URL error (-1002) and sends nothing.
  static void postToTwitter(const std::string& text, const SocialAccount& usingAccount,
                            SocialRequestHandler handler);

  // Replaces every "%key%" whose key is in `parameters` by its value, in one left-to-right pass:
  // inserted values are never scanned again, so the result does not depend on the order of the
  // keys. Unknown placeholders stay as they are.
  static std::string stringFromTemplate(const std::string& text,
                                        const std::map<std::string, std::string>& parameters);

  // Version tests of the running system (Device::systemVersion()), and of a given version text.
  static bool ios7() { return true; }
  static bool ios10();
  static bool ios11();
  static bool ios13();
  static bool ios10(const std::string& systemVersion);
  static bool ios11(const std::string& systemVersion);
  static bool ios13(const std::string& systemVersion);

  // The app-group container's path with the file name appended.
  static std::string groupedPathByAppendingFileName(const std::string& fileName);

  // The pairs of the URL's query: the text after the first "?" up to any "#", split at "&", each
  // piece split at "=" (first part the key, last part the value, percent-decoded). A key that is
  // empty or not valid percent-encoding drops its pair; a value that is not valid
  // percent-encoding is kept as written. A later equal key wins.
  static std::map<std::string, std::string> parseUrlQueryToDictionary(const std::string& url);
  // Percent-decoding into UTF-8; false when an escape is malformed or the result is not UTF-8.
  static bool removePercentEncoding(const std::string& text, std::string* out);
  // Outside text made safe for one log line: control characters and "\\" written as escapes
  // ("\\n", "\\x1b"), cut after `maxBytes` bytes with a note of the full length.
  static std::string textForLog(std::string_view text, size_t maxBytes = 512);

  static std::string currentDeviceId();
  // The standard-defaults flag "Zentrel2FreeMigrated" (false when absent).
  static bool migratedZentrelFreeData();
};
