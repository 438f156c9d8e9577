// The daily remote-features request: at most once in 86400 seconds, the application tells its
// server who it is (build, context, account name, number of activities, language, country) and the
// server may answer with a message for the user, a few preference values, analytics properties or
// an upgrade prompt that is only counted.
//
// What an answer may change is limited: preferences are written only for the keys of
// kAllowedPreferences and only with the expected value type; every other key is ignored and
// logged. A message's link is offered only when it is an https URL.
//
// Threads: deliverFeatures() may be called from any thread; it takes its snapshot of the settings
// and counts on the main thread, the transfer runs in the background and the reply is handled on
// the main thread, where the message is shown. The presenter and URL opener are set at start-up.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Value.h"

class HttpClient;

class FeatureManager {
 public:
  static constexpr const char* kLastSentRequestKey = "lastSentRequest";
  // The reply field and standard-defaults key whose value the More tab sends with its upgrade
  // events (an outside service's name, kept as the server sends it).
  static constexpr const char* kAnalyticsPropertiesKey = "mixpanelProperties";
  static constexpr const char* kUpgradeEvent = "show-upgrade-message";
  static constexpr const char* kUpgradeTabReplyKey = "show_upgrade_more_tab";
  static constexpr const char* kAppName = "zentrel-ios";
  static constexpr int64_t kRequestInterval = 86400;

  // The preferences a reply may write, with the value type each must have.
  struct AllowedPreference {
    const char* key;
    Value::Type type;
  };
  static constexpr AllowedPreference kAllowedPreferences[] = {
      {"show-upgrade-more-tab", Value::Type::Bool},   {"show_upgrade_more_tab", Value::Type::Bool},
      {"forbid_signup", Value::Type::Bool},           {"forbid_signup_reason", Value::Type::String},
      {"forbid_signup_contact", Value::Type::String},
  };

  // Shows an alert; `onAction` (empty when the alert has no action button) runs when the person
  // chooses the second button.
  using MessagePresenter =
      std::function<void(const RecordedAlert& alert, std::function<void()> onAction)>;
  using URLOpener = std::function<void(const std::string& url)>;

  static FeatureManager& sharedInstance();

  // Makes the day's request when it is due; returns at once.
  void deliverFeatures(const std::string& context);
  // Stores the current time as the last request's.
  void saveLastSent();
  // Unauthenticated JSON client on the sync server's base address.
  HttpClient getClient() const;
  // An alert "Warning" with the message's "text", "Cancel", and the message's "action" as a
  // second button that opens its "link" (only when the link is https).
  void showMessage(const Value& message);

  // The screen layer's alert and URL opening. Until set, alerts go to the AlertRecorder and no
  // URL is opened.
  void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
  void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }

  static bool isAllowedLink(const std::string& link);

 private:
  FeatureManager() = default;
  void deliverOnMain(const std::string& context);
  void handleReply(const Value& reply);
  void applyPreferences(const Value& preferences);

  MessagePresenter presenter_;
  URLOpener opener_;
};
