// `tickwell`: the widget extension's host on the command line (see TickwellCommand).
#include <iostream>
#include <string>
#include <vector>

#include "extensions/widget/lib/TickwellCommand.h"
#include "platform/foundation/LanguageChoice.h"

int main(int argc, char** argv) {
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  std::vector<std::string> args(argv + 1, argv + argc);
  return TickwellCommand::run(args, std::cout, std::cerr);
}
