/*
 * Posts a small usage report to the sync server and carries out the one action its JSON reply
 * names: show a message, store permitted preferences or record an analytics event. A request goes
 * out only when a server address is set and no recent request stamp is stored. The stamp lives in
 * the user defaults and is written once the request has finished, failed or not, so an unreachable
 * server is left alone until the interval has passed. Messages go to the presenter when one is
 * set, otherwise to the alert recorder.
 */
#include "Classes/Service/FeatureManager.h"

#include <cctype>

#include "Classes/Model/User.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Bundle.h"
#include "platform/services/UsageAnalytics.h"

namespace {
std::string describe(const Error& e) {
  return fmt::format("Error Domain={} Code={} \"{}\"", e.domain, e.code, e.description);
}

int64_t nowSeconds() { return Clock::now().seconds(); }
}  // namespace

// The instance is never deleted, so the `this` held by queued blocks and HTTP callbacks stays
// valid. A reset clears only the two hooks and keeps the object.
FeatureManager& FeatureManager::sharedInstance() {
  static FeatureManager* instance = [] {
    auto* made = new FeatureManager();
    SharedInstances::registerReset([made] {
      made->presenter_ = nullptr;
      made->opener_ = nullptr;
    });
    return made;
  }();
  return *instance;
}

void FeatureManager::deliverFeatures(const std::string& context) {
  // The settings object and the counts are read on the main thread, where they are changed.
  if (!DispatchQueue::isMainThread()) {
    // The context is captured by copy because the caller's string may be gone when the block runs.
    DispatchQueue::main().async([this, context] { deliverOnMain(context); });
    return;
  }
  deliverOnMain(context);
}

void FeatureManager::deliverOnMain(const std::string& context) {
  // Without a server there is nobody to ask; that is a choice, not a failure.
  if (SyncService::serverAddress().empty()) {
    ZLOG_INFO("Skip deliverFeatures: no server address is set");
    return;
  }
  const std::string version = Bundle::buildVersion();
  Value::Dictionary fields{
      {"app", Value(kAppName)}, {"version", Value(version)}, {"context", Value(context)}};

  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  // Read as an object, not an integer, so that a missing stamp can be told from a stored 0.
  // Without a numeric stamp the report leaves out "lastSentRequest".
  const Value stored = defaults.objectForKey(kLastSentRequestKey);
  const bool hasStamp = stored.isNumber();
  const int64_t stamp = hasStamp ? stored.asInteger() : 0;
  const int64_t now = nowSeconds();
  // A stamp in the future (the clock was set back) does not hold the request back.
  if (stamp <= now && now - stamp < kRequestInterval) {
    ZLOG_INFO("Skip deliverFeatures as it was sent less than 24 hours ago");
    return;
  }

  if (hasStamp) fields["lastSentRequest"] = Value(stamp);
  Ref<User> user = UserService::sharedInstance().user();
  const std::string username = user ? user->username : std::string();
  fields["userId"] = Value(username.empty() ? std::string("unknown") : username);
  const int64_t activities = LogService::sharedInstance().numberOfActivities();
  fields["activities"] = Value(activities < 0 ? int64_t{0} : activities);
  const Locale locale = Locale::currentLocale();
  const std::string language = locale.languageCode();
  const std::string country = locale.countryCode();
  fields["language"] = Value(language.empty() ? std::string("unknown") : language);
  fields["country"] = Value(country.empty() ? std::string("unknown") : country);

  getClient().POST(
      "features", JSON::writeJSON(Value(std::move(fields))),
      [this](const HttpResponse& response, const std::optional<Error>& error) {
        if (error) {
          ZLOG_ERROR("Error {}", describe(*error));
          saveLastSent();
          return;
        }
        Value reply;
        Error parseError;
        // A reply that parses but is an array or a bare value is turned down too, since the
        // handler looks its fields up by key.
        if (!JSON::readJSON(response.body, &reply, &parseError) || !reply.isDictionary()) {
          ZLOG_ERROR("Error {}", "the features reply is not a JSON object");
          saveLastSent();
          return;
        }
        handleReply(reply);
      });
}

// Stamps the moment of completion, not of sending, so the interval counts from the answer.
void FeatureManager::saveLastSent() {
  UserDefaults::standardUserDefaults().setInteger(nowSeconds(), kLastSentRequestKey);
}

// Built anew for each request, so a changed server address applies from the next delivery.
HttpClient FeatureManager::getClient() const {
  HttpClient client(SyncService::serverAddress());
  client.setDefaultHeader("Accept", "application/json");
  return client;
}

void FeatureManager::handleReply(const Value& reply) {
  saveLastSent();
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  // Stored whatever the action is, even when there is none; a reply without the key leaves the
  // earlier properties in place.
  if (reply.contains(kAnalyticsPropertiesKey)) {
    defaults.setObject(reply[kAnalyticsPropertiesKey], kAnalyticsPropertiesKey);
  }
  const Value& action = reply["action"];
  if (!action.isString()) return;
  const std::string name = action.asString();
  if (name == "message") {
    showMessage(reply["message"]);
  } else if (name == "update-property") {
    applyPreferences(reply["preferences"]);
  } else if (name == "upgrade-message") {
    UsageAnalytics::first().track(
        kUpgradeEvent, Value(Value::Dictionary{{"app", Value(kAppName)},
                                               {"version", Value(Bundle::buildVersion())}}));
  }
}

// Each entry is judged on its own: an unlisted key or a wrong type skips that entry, and the rest
// are still applied.
void FeatureManager::applyPreferences(const Value& preferences) {
  if (!preferences.isDictionary()) {
    ZLOG_WARN("Ignored remote preferences: not a dictionary");
    return;
  }
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  for (const auto& [key, value] : preferences.asDictionary()) {
    const AllowedPreference* allowed = nullptr;
    for (const AllowedPreference& candidate : kAllowedPreferences)
      if (key == candidate.key) allowed = &candidate;
    if (!allowed) {
      ZLOG_WARN("Ignored remote preference {}: not a key the server may set", key);
      continue;
    }
    if (value.type() != allowed->type) {
      ZLOG_WARN("Ignored remote preference {}: unexpected value {}", key, value.description());
      continue;
    }
    // The type check above has already matched the value to the key's listed type. A false reply
    // is stored without an event.
    if (key == kUpgradeTabReplyKey && value.asBool()) {
      UsageAnalytics::first().track(kUpgradeEvent, Value(Value::Dictionary{{"", Value("")}}));
    }
    defaults.setObject(value, key);
  }
  defaults.synchronize();
}

bool FeatureManager::isAllowedLink(const std::string& link) {
  static constexpr std::string_view kScheme = "https://";
  if (link.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(link[i])) != kScheme[i]) return false;
  // A host must follow, and the text must be one URL (no blanks or control characters).
  if (link[kScheme.size()] == '/') return false;
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void FeatureManager::showMessage(const Value& message) {
  if (!message.isDictionary()) {
    ZLOG_WARN("Ignored remote message: not a dictionary");
    return;
  }
  RecordedAlert alert;
  alert.title = L("Warning");
  alert.message = message["text"].asString();
  alert.buttons.push_back(L("Cancel"));
  // Cancel comes first, so the action button, when there is one, has index 1.
  alert.cancelButtonIndex = 0;
  std::function<void()> onAction;
  const std::string link = message["link"].asString();
  const std::string actionTitle = message["action"].asString();
  if (isAllowedLink(link) && !actionTitle.empty()) {
    alert.buttons.push_back(actionTitle);
    // The opener is looked up when the action runs, not when the alert is built, so one set or
    // cleared in between counts.
    onAction = [this, link] {
      if (opener_) {
        opener_(link);
      } else {
        ZLOG_WARN("No URL opener to open the message's link");
      }
    };
  } else if (!link.empty()) {
    ZLOG_WARN("Ignored the message's link: not an https URL");
  }
  if (presenter_) {
    // The action is an empty function when the message has no usable link, so a presenter must
    // test it before calling.
    presenter_(alert, std::move(onAction));
  } else {
    AlertRecorder::sharedInstance().record(std::move(alert));
  }
}
