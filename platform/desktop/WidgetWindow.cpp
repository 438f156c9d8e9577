#include "platform/desktop/WidgetWindow.h"

#include <cmath>
#include <cstdio>

#include "platform/desktop/DesktopWindow.h"
#include "platform/foundation/Timer.h"

namespace ui {

namespace {
// How far a press may move and still be a click rather than a drag, in points.
constexpr double kClickSlop = 10;
}  // namespace

int WidgetWindow::run(std::istream& in) const {
  bool pressed = false;
  Point pressedAt;
  DesktopWindow::Client client;
  client.draw = draw;
  client.input = [&](const WindowInput& input) {
    if (input.kind == WindowInput::Kind::Press) {
      pressed = true;
      pressedAt = input.at;
    } else if (input.kind == WindowInput::Kind::Release && pressed) {
      pressed = false;
      if (std::hypot(input.at.x - pressedAt.x, input.at.y - pressedAt.y) < kClickSlop && click)
        click(pressedAt);
    }
  };
  std::string error;
  auto window = DesktopWindow::open(title, size, client, &error);
  if (!window) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  // Work on the run loop every second draws the picture again.
  Ref<Timer> timer = Timer::scheduledTimerWithTimeInterval(1, true, [this](Timer&) {
    if (tick) tick();
  });
  std::function<bool(const std::string&)> lines = command;
  if (!lines) lines = [](const std::string& line) { return line != "quit"; };
  window->readCommands(in, lines);
  window->run();
  timer->invalidate();
  return 0;
}

}  // namespace ui
