#include "extensions/intents/lib/KickvaneCommand.h"

#include <ostream>

#include "bridge/Kickvane.h"
#include "bridge/PauseIntent.h"
#include "bridge/ResumeIntent.h"
#include "bridge/StopIntent.h"
#include "extensions/intents/lib/IntentHost.h"
#include "platform/intents/IntentResponse.h"

namespace {

int usage(std::ostream& err) {
  err << "usage: kickvane start <type name> | stop | pause | resume <type name>\n";
  return 2;
}

std::string fill(const char* pattern, const std::optional<std::string>& type) {
  std::string text = pattern;
  if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, type.value_or(""));
  return text;
}

// What the voice assistant says for the answer the intent ended with.
std::string spoken(const std::string& verb, const IntentOutcome& outcome) {
  const int64_t code = outcome.finalCode();
  const auto& type = outcome.type;
  if (code == IntentResponse::kCodeSuccess) {
    if (verb == "start") return fill("%@ started.", type);
    if (verb == "resume") return fill("%@ resumed.", type);
    if (verb == "stop") return fill("%@ stopped.", type);
    return fill("%@ paused.", type);
  }
  if (verb == "start" && code == IntentResponse::kCodeFailure)
    return fill("There is no activity type named %@.", type);
  if (code == 100) return verb == "resume" ? fill("%@ is already running.", type)
                                           : std::string("Nothing is running.");
  if (code == 101) return fill("There is no paused %@ activity.", type);
  if (code == IntentResponse::kCodeFailureRequiringAppLaunch)
    return verb == "pause" ? "Pauses are turned off. Turn them on in Zentrel."
                           : "Open Zentrel to do that.";
  return "Sorry, that did not work.";
}

}  // namespace

int KickvaneCommand::run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  if (args.empty()) return usage(err);
  const std::string& verb = args[0];
  Ref<Intent> intent;
  if (verb == "start" && args.size() == 2) {
    auto start = std::make_shared<siri::Kickvane>();
    start->type = args[1];
    intent = start;
  } else if (verb == "resume" && args.size() == 2) {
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
  // A failure while another process held the data is not an answer about the data.
  if (outcome.dataBusy) {
    out << "Zentrel's data is busy right now; nothing changed. Try again in a moment.\n";
    return 1;
  }
  out << spoken(verb, outcome) << '\n';
  return outcome.finalCode() == IntentResponse::kCodeSuccess ? 0 : 1;
}
