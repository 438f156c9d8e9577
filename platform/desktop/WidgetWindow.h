// An extension host's window: a widget's picture on the desktop, redrawn every second (its timers
// tick) and after each click, a click (a press lifted where it went down) handed to the widget at
// its point, and the host's commands read from standard input beside it (closing the window, or
// a command answered false, ends the run). Main thread only.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

struct WidgetWindow {
  std::string name;   // the program, for messages ("tickwell")
  std::string title;  // the window's title
  Size size;          // the widget's points
  std::function<Ref<Image>(double scale)> draw;
  std::function<void(Point)> click;
  // Every second, before the picture is drawn again (news from other processes).
  std::function<void()> tick;
  std::function<bool(const std::string& line)> command;

  // 0, or 1 (and why on standard error) when no window can open.
  int run(std::istream& in) const;
};

}  // namespace ui
