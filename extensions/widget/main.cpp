// `tickwell`: the widget extension's host on the command line (see TickwellCommand), or in a
// desktop window with --window (see TickwellWindow).
// Its log lines go to its own rolling files in the shared container; the terminal shows warnings
// and errors only (every line with ZENTREL_LOG=debug).
#include <iostream>
#include <string>
#include <vector>

#include "Classes/Service/Utils.h"
#include "extensions/widget/lib/TickwellCommand.h"
#include "extensions/widget/lib/TickwellWindow.h"
#include "platform/foundation/HeapPrefault.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessThreads.h"

int main(int argc, char** argv) {
  HeapPrefault::prefaultHeap(256 * 1024);
  // Every thread started from here on ends before main returns (see ProcessThreads).
  ProcessThreads::Scope threads;
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  Log::addFileLogger(Utils::groupedPathByAppendingFileName("applog-tickwell"), 7,
                     Log::kDailyRolling, "tickwell");
  Log::addConsoleLogger();
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status =
      !args.empty() && args[0] == "--window"
          ? TickwellWindow::run({args.begin() + 1, args.end()}, ProcessThreads::standardInput(),
                                std::cout, std::cerr)
          : TickwellCommand::run(args, std::cout, std::cerr);
  Log::flush();
  return threads.finish(status);
}
