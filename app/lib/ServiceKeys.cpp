/*
 * Turns a property-list configuration file into a set of optional service keys, keeping a value
 * only if its text has the expected form. load() opens the file that path() names and hands its
 * whole text to fromPropertyList(), which passes each entry through take() with a check for that
 * entry. A bad entry leaves only its own field empty, while a text that is not a dictionary leaves
 * them all empty. Nothing is cached, so each load() reads the file again.
 */
#include "app/lib/ServiceKeys.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace {

// The loop variable is unsigned because the character tests are undefined for negative values,
// which a plain char can give for bytes above 127.
bool allOf(const std::string& s, size_t length, int (*test)(int)) {
  if (s.size() != length) return false;
  for (unsigned char c : s)
    if (!test(c)) return false;
  return true;
}

int isLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int isUpperAlnum(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'Z'); }
int isAsciiAlnum(int c) { return std::isalnum(c); }

bool isUUID(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // Dashes split the text into groups of 8, 4, 4, 4 and 12: 32 hex digits of either case plus 4
    // dashes make 36.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

bool isDigits(const std::string& s) {
  // An empty text would pass the loop below, so it is refused here.
  if (s.empty() || s.size() > 20) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// The value of `key` when it has the expected form; the warning names the key, never the value.
std::optional<std::string> take(const Value& dict, const char* key,
                                bool (*valid)(const std::string&)) {
  const Value& v = dict[key];
  // A missing entry is normal and gives no warning.
  if (v.isNull()) return std::nullopt;
  std::string s = v.asString();
  // The type counts too: a store identifier written as a number instead of a string is refused,
  // even if its digits are right.
  if (!v.isString() || !valid(s)) {
    ZLOG_WARN("Service key {} has not the expected form; the service stays off", key);
    return std::nullopt;
  }
  return s;
}

}  // namespace

std::string ServiceKeys::path() {
  // A variable that is set but empty counts as not set.
  if (const char* p = std::getenv("ZENTREL_SERVICE_KEYS"); p && *p) return p;
  return Home::library() + "/ServiceKeys.plist";
}

ServiceKeys ServiceKeys::load() {
  std::ifstream in(path(), std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return fromPropertyList(text.str());
}

ServiceKeys ServiceKeys::fromPropertyList(const std::string& text) {
  ServiceKeys keys;
  Value dict;
  if (!PropertyList::readXML(text, &dict) || !dict.isDictionary()) {
    ZLOG_WARN("The service keys file is not a property-list dictionary; no service keys");
    return keys;
  }
  keys.analyticsToken =
      take(dict, kAnalyticsTokenKey, [](const std::string& s) { return allOf(s, 32, isLowerHex); });
  keys.crashReportingSecret = take(dict, kCrashReportingSecretKey, isUUID);
  keys.socialConsumerKey = take(dict, kSocialConsumerKeyKey,
                                [](const std::string& s) { return allOf(s, 25, isAsciiAlnum); });
  keys.socialConsumerSecret = take(dict, kSocialConsumerSecretKey,
                                   [](const std::string& s) { return allOf(s, 50, isAsciiAlnum); });
  keys.secondAnalyticsKey = take(dict, kSecondAnalyticsKeyKey,
                                 [](const std::string& s) { return allOf(s, 20, isUpperAlnum); });
  keys.storeIdentifier = take(dict, kStoreIdentifierKey, isDigits);
  return keys;
}
