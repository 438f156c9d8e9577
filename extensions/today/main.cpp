// `dawnpane`: the Today widget's host on the command line, or in a desktop window with --window
// (see DawnpaneShell).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "extensions/today/lib/DawnpaneShell.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/uikit/Screen.h"

namespace {

int run(int argc, char** argv) {
  const bool inWindow = argc == 2 && std::strcmp(argv[1], "--window") == 0;
  if (argc > 1 && !inWindow) {
    std::cerr << "usage: dawnpane [--window]   (commands on standard input: show, tap, ...)\n";
    return 2;
  }
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  // The device's screen, as for the application: ZENTREL_SCREEN=320x568, =pad, ...
  if (const char* screen = std::getenv("ZENTREL_SCREEN"); screen && *screen) {
    if (!ui::Screen::mainScreen().configure(screen)) {
      std::fprintf(stderr,
                   "dawnpane: ZENTREL_SCREEN=%s is no screen: use WIDTHxHEIGHT in points, "
                   "phone, narrow or pad.\n",
                   screen);
      return 2;
    }
  }
  int status = 0;
  {
    DawnpaneShell shell;
    std::istream& in = ProcessThreads::standardInput();
    status = inWindow ? shell.runWindow(in, std::cout) : shell.run(in, std::cout);
  }
  Log::flush();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Every thread started from here on ends before main returns (see ProcessThreads).
  ProcessThreads::Scope threads;
  return threads.finish(run(argc, argv));
}
