// `kickvane`: runs one voice-assistant intent against the shared data (see KickvaneCommand).
#include <iostream>
#include <string>
#include <vector>

#include "extensions/intents/lib/KickvaneCommand.h"
#include "platform/foundation/LanguageChoice.h"

int main(int argc, char** argv) {
  LanguageChoice::applyAtStart(false);  // extensions follow the system language
  std::vector<std::string> args(argv + 1, argv + argc);
  return KickvaneCommand::run(args, std::cout, std::cerr);
}
