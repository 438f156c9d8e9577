#include "extensions/intents/lib/KickvaneCommand.h"

#include "bridge/ClosedActivityAnswer.h"
#include "bridge/Kickvane.h"
#include "bridge/PauseIntent.h"
#include "bridge/ResumeIntent.h"
#include "bridge/StopIntent.h"
#include "extensions/intents/lib/IntentHost.h"
#include "platform/foundation/Localization.h"
#include "platform/intents/IntentResponse.h"

namespace {

int usage(std::string* err) {
  *err += "usage: kickvane start <type name> | stop | pause | resume <type name>\n";
  return 2;
}

}  // namespace

std::string KickvaneCommand::spoken(const std::string& verb, const IntentOutcome& outcome) {
  using Failure = IntentsExtensionObject::Failure;
  // Checked before the codes: a failed read answers no question about the data.
  switch (outcome.failure) {
    case Failure::Busy:
      return L("Zentrel's data is busy right now; nothing changed. Try again in a moment.");
    case Failure::Unreadable:
      return LFormat("Zentrel's data cannot be read: %@", outcome.failureReason);
    case Failure::PausesOff:
      return L("Pauses are turned off. Turn them on in Zentrel.");
    case Failure::NoData:
      return L("There is no data yet. Open Zentrel first.");
    case Failure::NotStored:
    case Failure::None:
      break;
  }
  const int64_t code = outcome.finalCode();
  // Only "no such type" repeats the name as it was asked; every other answer names the type as
  // stored, or says nothing of a type the data no longer knows.
  const std::string name = outcome.storedType.value_or("");
  auto named = [&](const char* withName, const char* without) {
    return name.empty() ? L(without) : LFormat(withName, name);
  };
  if (code == IntentResponse::kCodeSuccess) {
    // A running activity the start's rule closed before its own start was not kept: said after.
    if (verb == "start" || verb == "resume") {
      std::string answer =
          verb == "start" ? named("%@ started.", "Started.") : named("%@ resumed.", "Resumed.");
      for (const std::string& other : outcome.othersNotKept)
        answer.append(" ").append(closedActivityAnswer(true, true, other));
      return answer;
    }
    return closedActivityAnswer(verb == "stop", outcome.removedAsTooShort, name);
  }
  const std::string asked = outcome.type.value_or("");
  if (verb == "start" && code == IntentResponse::kCodeFailure)
    return LFormat("There is no activity type named %@.", asked);
  if (code == 100)
    return verb == "resume" ? named("%@ is already running.", "It is already running.")
                            : L("Nothing is running.");
  if (code == 101)
    return name.empty() ? LFormat("There is no activity type named %@.", asked)
                        : LFormat("There is no paused %@ activity.", name);
  if (code == IntentResponse::kCodeFailureRequiringAppLaunch) return L("Open Zentrel to do that.");
  return L("Sorry, that did not work.");
}

int KickvaneCommand::run(const std::vector<std::string>& args, std::string* out,
                         std::string* err) {
  if (args.empty()) return usage(err);
  const std::string& verb = args[0];
  Ref<Intent> intent;
  // A type is named by at least one character that is not a space.
  const bool named = args.size() == 2 && args[1].find_first_not_of(" \t") != std::string::npos;
  if (verb == "start" && named) {
    auto start = std::make_shared<siri::Kickvane>();
    start->type = args[1];
    intent = start;
  } else if (verb == "resume" && named) {
    auto resume = std::make_shared<siri::ResumeIntent>();
    resume->type = args[1];
    intent = resume;
  } else if (verb == "stop" && args.size() == 1) {
    intent = std::make_shared<siri::StopIntent>();
  } else if (verb == "pause" && args.size() == 1) {
    intent = std::make_shared<siri::PauseIntent>();
  } else {
    return usage(err);
  }
  const IntentOutcome outcome = IntentHost::run(intent);
  *out += spoken(verb, outcome);
  *out += '\n';
  return outcome.finalCode() == IntentResponse::kCodeSuccess ? 0 : 1;
}
