/*
 * Counts and dates live in the standard defaults, while the configuration, delegate and history
 * last only as long as the process or until a reset. configure() has to come first: before it,
 * launches, significant events and prompt requests are ignored. Launches and events raise the
 * counts, and showPromptIfConditionsMet() weighs them against the configured thresholds.
 */
#include "platform/services/RatingPrompt.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr const char* kFirstUseKey = "ratingPromptFirstUseDate";
constexpr const char* kUsesKey = "ratingPromptUses";
constexpr const char* kEventsKey = "ratingPromptSignificantEvents";
constexpr const char* kLastPromptKey = "ratingPromptLastPromptDate";
constexpr double kDay = 86400;

UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

void increment(const char* key) {
  defaults().setInteger(defaults().integerForKey(key) + 1, key);
  defaults().synchronize();
}
}  // namespace

RatingPrompt& RatingPrompt::sharedInstance() {
  static RatingPrompt* prompt = [] {
    auto* made = new RatingPrompt();
    // Assigning in place keeps references from sharedInstance() valid. The configuration goes too,
    // so configure() is needed again after a reset.
    SharedInstances::registerReset([made] { *made = RatingPrompt(); });
    return made;
  }();
  return *prompt;
}

void RatingPrompt::configure(Configuration configuration, std::function<void(Event)> delegate) {
  configuration_ = std::move(configuration);
  delegate_ = std::move(delegate);
  configured_ = true;
}

void RatingPrompt::appLaunched() {
  if (!configured_) return;
  // Stamped once; later launches keep the first date, from which the waiting days are counted.
  if (defaults().objectForKey(kFirstUseKey).isNull()) {
    defaults().setDouble(Clock::now().timeIntervalSince1970(), kFirstUseKey);
  }
  increment(kUsesKey);
  // Comes after the increment so that this launch counts: with a threshold of 10 uses, the tenth
  // launch can already prompt.
  if (configuration_.promptAtLaunch) showPromptIfConditionsMet();
}

void RatingPrompt::userDidSignificantEvent() {
  if (!configured_) return;
  increment(kEventsKey);
  history_.emplace_back("significantEvent");
  ZLOG_DEBUG("Rating prompt: significant event {}", significantEvents());
}

int RatingPrompt::uses() const { return static_cast<int>(defaults().integerForKey(kUsesKey)); }

int RatingPrompt::significantEvents() const {
  return static_cast<int>(defaults().integerForKey(kEventsKey));
}

bool RatingPrompt::conditionsMet() const {
  const double now = Clock::now().timeIntervalSince1970();
  const double firstUse = defaults().doubleForKey(kFirstUseKey);
  // No stored first use means no prompt. With the default 3 days, at least 259200 seconds must
  // have passed since it.
  if (firstUse <= 0 || now - firstUse < configuration_.daysUntilPrompt * kDay) return false;
  if (uses() < configuration_.usesUntilPrompt) return false;
  if (significantEvents() < configuration_.significantEventsUntilPrompt) return false;
  const double lastPrompt = defaults().doubleForKey(kLastPromptKey);
  // Without an earlier prompt this condition holds; otherwise the default 7 days ask for at least
  // 604800 seconds since the last one.
  return lastPrompt <= 0 || now - lastPrompt >= configuration_.daysBeforeReminding * kDay;
}

bool RatingPrompt::showPromptIfConditionsMet() {
  if (!configured_) return false;
  // Recorded before the check, so refused requests appear in the history as well.
  history_.emplace_back("request");
  if (!conditionsMet()) {
    ZLOG_DEBUG("Rating prompt requested; conditions not met");
    return false;
  }
  // Stored before the delegate and observers run, so if one of them asks for the prompt again, it
  // is refused while daysBeforeReminding is above zero.
  defaults().setDouble(Clock::now().timeIntervalSince1970(), kLastPromptKey);
  defaults().synchronize();
  history_.emplace_back("prompt");
  ZLOG_INFO("Rating prompt shown");
  if (delegate_) delegate_(Event::DidPrompt);
  NotificationCenter::defaultCenter().post(kDidPromptNotification);
  return true;
}
