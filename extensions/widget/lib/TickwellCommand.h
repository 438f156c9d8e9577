// The command line of `tickwell`, the stand-in host of the widget extension, on the shared data
// of ZENTREL_HOME:
//   tickwell widgets                        the widgets the bundle offers
//   tickwell timeline [small|medium] [light|dark]
//                                           the timeline entry and the widget drawn from it
//   tickwell placeholder [small|medium]     the gallery entry drawn
//   tickwell intent stop|pause <activityId> runs the widget's button intent
//   tickwell live '<content state JSON>' [light|dark]
//                                           the Live Activity's presentations of that state
// Exit status 0, or 2 for a usage error.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class TickwellCommand {
 public:
  static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
