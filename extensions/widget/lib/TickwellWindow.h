// `tickwell --window [small|medium] [light|dark]`: the home-screen widget in a desktop window,
// as the home screen shows it now (the timeline's first entry, read again every second and after
// each click), its pause and stop buttons pressable: a click runs the button's intent here, in
// the widget's process, as the system runs it. Standard input takes "quit"; closing the window
// ends the run. Exit status 0, 1 when no window opens, 2 for a usage error.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class TickwellWindow {
 public:
  static int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);
};
