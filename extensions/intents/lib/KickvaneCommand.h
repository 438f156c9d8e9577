// The command line of `kickvane`, the stand-in host of the intents extension:
//   kickvane start "<type name>" | stop | pause | resume "<type name>"
// runs the intent against the shared database of ZENTREL_HOME and prints one line per step,
// "confirm <code>" and "handle <code>" (each followed by the answer's type name when it has
// one). Exit status: 0 when the intent was carried out (code 4), 1 otherwise, 2 for a usage error.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class KickvaneCommand {
 public:
  static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
