// A pause or stop button of the home-screen widget or the Live Activity, as the host draws it:
// its artwork and look, and what a tap does. From iOS 17 a tap runs an App Intent with the
// activity's GUID and the operation; before, the button is a "zentrel:///widget?..." link that
// opens the application. Value type.
#pragma once
#include <optional>
#include <string>

#include "platform/graphics/Color.h"

struct WidgetButton {
  enum class Intent { None, StopActivity, StopActivityLive };

  // The link the button opens before iOS 17: type "running" or "live_activity".
  static std::string deepLink(const std::string& widgetType, const std::string& operation,
                              const std::string& activityId);

  std::string operation;   // "pause" or "stop"
  std::string activityId;  // the time log's GUID
  std::string image;       // a system symbol ("pause.fill") or a resource image name
  double size = 0;         // points, square
  std::optional<ui::Color> symbolColor;
  std::optional<double> backgroundWhite;  // the grey behind a home-screen button
  Intent intent = Intent::None;           // what a tap runs from iOS 17
  std::string link;                       // what a tap opens before iOS 17

  // The system's blue and red, as the light or the dark scheme shows them: the symbols' colours.
  static ui::Color systemBlue(bool dark) {
    return dark ? ui::Color::colorWithRed(10 / 255.0, 132 / 255.0, 1)
                : ui::Color::colorWithRed(0, 122 / 255.0, 1);
  }
  static ui::Color systemRed(bool dark) {
    return dark ? ui::Color::colorWithRed(1, 69 / 255.0, 58 / 255.0)
                : ui::Color::colorWithRed(1, 59 / 255.0, 48 / 255.0);
  }

  // The person taps: runs the intent here and returns "", or returns the link to open.
  std::string tap() const;
};
