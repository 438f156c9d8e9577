// The command line of `kickvane`, the stand-in host of the intents extension:
//   kickvane start "<type name>" | stop | pause | resume "<type name>"
// runs the intent against the shared database of ZENTREL_HOME and prints what the voice assistant
// would say, in the system's language. Exit status: 0 when the intent was carried out (code 4),
// 1 otherwise, 2 for a usage error.
#pragma once
#include <string>
#include <vector>

struct IntentOutcome;

class KickvaneCommand {
 public:
  // What is to be printed is appended to `out` (the answer) and `err` (a usage error): the
  // program prints it with stdio, so that a run builds no C++ stream and its locale.
  static int run(const std::vector<std::string>& args, std::string* out, std::string* err);
  // What the assistant says for the answer an intent ended with; `verb` is the command's word.
  static std::string spoken(const std::string& verb, const IntentOutcome& outcome);
};
