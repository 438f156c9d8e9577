// Connects the application to the home-screen widget: asks the widget host to reload the
// timelines of "running_widget" whenever the data behind it changes, and carries out a widget or
// Live Activity button that reached the application as a "zentrel:///widget?..." link.
//
// Made once at start-up; keeps no state. Runs on the thread that posts the observed notifications
// or calls it (the main thread in practice).
#pragma once
#include <cstdint>
#include <string>

class WidgetKitHelper {
 public:
  static constexpr const char* kWidgetKind = "running_widget";

  static WidgetKitHelper& shared();
  virtual ~WidgetKitHelper();

  // Stops or pauses the running activity with that GUID (any letter case), then reloads the
  // widget. An activity that is unknown, deleted or not running is left alone and nothing is
  // reloaded; another action changes nothing but still reloads.
  virtual void processClickWithAction(const std::string& action, const std::string& activityId);
  // Seconds of the user's minimum-duration setting: 1, 2, 3 give 10, 60, 300; else 0.
  virtual int32_t minDuration();
  virtual void reloadAllWidgets();

 protected:
  WidgetKitHelper();
};
