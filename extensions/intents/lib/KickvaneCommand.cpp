#include "extensions/intents/lib/KickvaneCommand.h"

#include <ostream>

#include "bridge/Kickvane.h"
#include "bridge/PauseIntent.h"
#include "bridge/ResumeIntent.h"
#include "bridge/StopIntent.h"
#include "extensions/intents/lib/IntentHost.h"

namespace {

int usage(std::ostream& err) {
  err << "usage: kickvane start <type name> | stop | pause | resume <type name>\n";
  return 2;
}

void print(std::ostream& out, const char* step, int64_t code,
           const std::optional<std::string>& type) {
  out << step << ' ' << code;
  if (type) out << ' ' << *type;
  out << '\n';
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
  print(out, "confirm", outcome.confirmCode, outcome.handleCode ? std::nullopt : outcome.type);
  if (outcome.handleCode) print(out, "handle", *outcome.handleCode, outcome.type);
  if (outcome.dataBusy)
    err << "The data is busy: another program is changing it. Nothing was done; try again in a "
           "moment.\n";
  return outcome.finalCode() == 4 ? 0 : 1;
}
