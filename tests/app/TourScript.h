// Writing a shell script for a tour of the screens: placeholders filled in, and the tab numbers
// and the way to the goals of the screen's width.
#pragma once

#include <string>

// `text` with every `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The tab numbers and the way to the goals for a screen of that width: a phone 320 points wide
// has no Goals tab (Types is tab 3, More tab 4, and the goals are a row of More). TYPES and MORE
// become tab numbers, GOALS the way to the goals and LEAVE_GOALS the way back, #ADD_GOAL and
// #GOAL the goals screen's add button and first goal (below the More tab's back button there).
inline std::string forTabs(std::string script, bool fiveTabs) {
  script = replaced(script, "LEAVE_GOALS\n", fiveTabs ? "" : "back\n");
  script = replaced(script, "GOALS\n", fiveTabs ? "tab 3\n" : "tab 4\ntap Goals\n");
  script = replaced(script, "#ADD_GOAL", fiveTabs ? "#1" : "#2");
  script = replaced(script, "#GOAL", fiveTabs ? "#2" : "#3");
  script = replaced(script, "TYPES", fiveTabs ? "4" : "3");
  return replaced(script, "MORE", fiveTabs ? "5" : "4");
}
