// The home-screen widget's button intent: pauses or stops one open activity directly in the
// shared database, inside the widget extension, without opening the application. The activity is
// found by its GUID in any letter case. The widget itself shows no result; the outcome is for the
// command-line host, and every path that changes nothing is logged. An activity another process
// closed meanwhile counts as not open. Each perform() opens and drops its own manager; caller's
// thread.
#pragma once
#include <string>

class StopActivityIntent {
 public:
  static constexpr const char* kTitle = "Stop activity";

  StopActivityIntent() = default;
  StopActivityIntent(std::string activityId, std::string operation)
      : activityId(std::move(activityId)), operation(std::move(operation)) {}

  // Busy: another process held the data past the wait; Unreadable: the data could not be read
  // for another reason (failureReason()); PausesOff: a pause while the application has pauses
  // disabled. Nothing is changed on any of these.
  enum class Outcome {
    Stored,
    NoOpenActivity,
    UnknownOperation,
    NotStored,
    Busy,
    Unreadable,
    PausesOff
  };
  // "stop" stops, "pause" pauses (exactly these words); anything else changes nothing.
  Outcome perform();

  // Whether the stored stop or pause removed the activity instead: its only stretch was shorter
  // than the minimum duration.
  bool removedAsTooShort() const { return removedAsTooShort_; }

  // Why the data could not be read, in the database's words, after an Unreadable outcome.
  const std::string& failureReason() const { return failureReason_; }

  std::string activityId;
  std::string operation;

 private:
  std::string failureReason_;
  bool removedAsTooShort_ = false;
};
