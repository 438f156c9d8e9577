// `kickvane`: runs one voice-assistant intent against the shared data (see KickvaneCommand).
// Its log lines go to its own rolling files in the shared container; the terminal shows warnings
// and errors only (every line with ZENTREL_LOG=debug).
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Service/Utils.h"
#include "extensions/intents/lib/KickvaneCommand.h"
#include "platform/foundation/HeapPrefault.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessThreads.h"

int main(int argc, char** argv) {
  HeapPrefault::prefaultHeap(256 * 1024);
  // Every thread started from here on ends before main returns; a signal lets the intent finish.
  ProcessThreads::Scope threads;
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  Log::addFileLogger(Utils::groupedPathByAppendingFileName("applog-kickvane"), 7,
                     Log::kDailyRolling, "kickvane");
  Log::addConsoleLogger();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = KickvaneCommand::run(args, &out, &err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  Log::flush();
  return threads.finish(status);
}
