// The widget extension's bundle: the home-screen widget everywhere, the Live Activity
// presentation from iOS 16.1. Decided afresh at every evaluation; keeps no state.
#pragma once
#include <string>
#include <vector>

class WidgetsCollection {
 public:
  // The names of the widgets offered, in order: "RunningWidget" (kind "running_widget"), then
  // "LiveActivityWidget" when the system allows it.
  static std::vector<std::string> body();
};
