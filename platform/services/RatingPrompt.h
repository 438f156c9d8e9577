// The rating prompt as a local stand-in: it counts uses and significant events, remembers when
// the application was first used and when the prompt was last shown (in the standard defaults,
// so the counts survive restarts), records every request to show the prompt, and "shows" it —
// records it, tells its delegate and posts kRatingPromptDidPromptNotification — when the
// configured conditions are met. Nothing leaves the process; no person answers it. Main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

class RatingPrompt {
 public:
  static constexpr const char* kDidPromptNotification = "RatingPromptDidPromptNotification";

  struct Configuration {
    std::optional<std::string> storeIdentifier;
    int daysUntilPrompt = 3;
    int usesUntilPrompt = 10;
    int significantEventsUntilPrompt = 30;
    int daysBeforeReminding = 7;
    bool promptAtLaunch = false;
  };
  enum class Event { DidPrompt };

  static RatingPrompt& sharedInstance();

  void configure(Configuration configuration, std::function<void(Event)> delegate);
  bool isConfigured() const { return configured_; }
  const Configuration& configuration() const { return configuration_; }

  // One start of the application: counts a use (and prompts only when so configured).
  void appLaunched();
  void userDidSignificantEvent();
  // A screen asks for the prompt; true when it was shown.
  bool showPromptIfConditionsMet();

  int uses() const;
  int significantEvents() const;
  // What happened in this process, in order: "significantEvent", "request", "prompt".
  const std::vector<std::string>& history() const { return history_; }

 private:
  RatingPrompt() = default;
  bool conditionsMet() const;

  bool configured_ = false;
  Configuration configuration_;
  std::function<void(Event)> delegate_;
  std::vector<std::string> history_;
};
