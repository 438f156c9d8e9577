// The keys of the outside services: the two usage-analytics services, crash reporting, the social
// network's client kit and the store identifier of the rating prompt. They are never compiled in:
// they are read at start-up from a configuration file that lives outside the repository, in the
// device home ("Library/ServiceKeys.plist", a property-list dictionary), or from the file that
// ZENTREL_SERVICE_KEYS names. A value that is missing or not of its documented form is left out
// (the service it belongs to is then not started); values are never logged or shown.
// The local stand-ins of these services need none of them. Stateless; any thread.
#pragma once
#include <optional>
#include <string>

class ServiceKeys {
 public:
  // Dictionary keys of the configuration file.
  static constexpr const char* kAnalyticsTokenKey = "AnalyticsToken";              // 32 hex, lower
  static constexpr const char* kCrashReportingSecretKey = "CrashReportingSecret";  // a UUID text
  static constexpr const char* kSocialConsumerKeyKey = "SocialConsumerKey";        // 25 alnum
  static constexpr const char* kSocialConsumerSecretKey = "SocialConsumerSecret";  // 50 alnum
  static constexpr const char* kSecondAnalyticsKeyKey = "SecondAnalyticsKey";      // 20 upper alnum
  static constexpr const char* kStoreIdentifierKey = "StoreIdentifier";            // digits

  std::optional<std::string> analyticsToken;
  std::optional<std::string> crashReportingSecret;
  std::optional<std::string> socialConsumerKey;
  std::optional<std::string> socialConsumerSecret;
  std::optional<std::string> secondAnalyticsKey;
  std::optional<std::string> storeIdentifier;

  // The configuration file's path.
  static std::string path();
  // Reads the file; a missing or unreadable file gives no keys.
  static ServiceKeys load();
  // Reads the keys of a property-list text.
  static ServiceKeys fromPropertyList(const std::string& text);
};
