// `dawnpane`: the Today widget's host on the command line (see DawnpaneShell).
#include <iostream>

#include "extensions/today/lib/DawnpaneShell.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Log.h"

int main() {
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  int status = 0;
  {
    DawnpaneShell shell;
    status = shell.run(std::cin, std::cout);
  }
  Log::flush();
  return status;
}
