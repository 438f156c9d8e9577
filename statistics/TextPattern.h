// Fills the localised patterns of the statistics and goal screens: each "%@" or "%d" takes the
// next argument in order (the screens pass numbers already written as text). A pattern with
// fewer placeholders ignores the extra arguments; missing arguments leave the placeholder.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

inline std::string fillPattern(std::string pattern, const std::vector<std::string>& args) {
  size_t next = 0;
  size_t at = 0;
  while (next < args.size()) {
    size_t a = pattern.find("%@", at);
    size_t d = pattern.find("%d", at);
    size_t pos = std::min(a, d);
    if (pos == std::string::npos) break;
    pattern.replace(pos, 2, args[next]);
    at = pos + args[next].size();
    ++next;
  }
  return pattern;
}
