// The window's turns: the first frame is drawn while the window is still opening and shown by the
// first turn, unless work ran before that turn (then the window draws again, so what it shows is
// never older than the work); what a turn lets go of is freed once its frame is drawn; a picture
// with a running clock is drawn each second, and nothing is drawn while nothing changes. Each case
// opens its window in a child process of its own on the test's virtual display.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/DesktopWindow.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ZentrelTest.h"
#include "tests/window/WindowSupport.h"

namespace {

// Starts opening a small window at scale 1 on `display`, as the application does at its start;
// its size in points.
ui::Size openingAhead(const std::string& display) {
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("ZENTREL_WINDOW_SCALE", "1", 1);
  if (!ui::DesktopWindow::prepareConnection()) std::_Exit(2);
  const ui::Size points{40, 30};
  ui::DesktopWindow::openAhead("first frame", points);
  return points;
}

Ref<ui::Image> blackPicture(ui::Size points, double scale) {
  const int w = int(points.width * scale), h = int(points.height * scale);
  return std::make_shared<ui::Image>(w, h, scale,
                                     std::vector<uint32_t>(size_t(w) * h, 0xFF000000u));
}

// Opens a window whose picture records the state it was drawn in; with `queued`, a block that
// changes the state is waiting when the window's loop starts. Exits 0 when the pictures drawn by
// the end of the first turn were `expected` (the states they showed, in order), else with their
// number + 10.
void drawnStates(const std::string& display, bool queued, std::vector<int> expected) {
  const ui::Size points = openingAhead(display);
  int state = 0;
  std::vector<int> drawn;
  ui::DesktopWindow::Client client;
  client.opaque = true;
  client.draw = [&](double scale) {
    drawn.push_back(state);
    return blackPicture(points, scale);
  };
  // What had been drawn when the second turn began: the first turn has shown its frame by then,
  // and later frames (the window's exposure) draw again anyway.
  int turns = 0;
  std::vector<int> beforeSecondTurn;
  client.idle = [&] {
    if (++turns == 2) beforeSecondTurn = drawn;
  };
  std::string error;
  auto window = ui::DesktopWindow::open("first frame", points, client, &error);
  if (!window) std::_Exit(3);
  // Drawn while the window opened, before any turn.
  if (drawn != std::vector<int>{0}) std::_Exit(4);
  RunLoop& loop = RunLoop::main();
  if (queued) loop.perform([&] { state = 1; });
  // The window closes in a later turn, after its first frame was shown.
  loop.performAt(Clock::now().dateByAddingTimeInterval(0.3), [&] { window->close(); });
  window->run();
  std::_Exit(beforeSecondTurn == expected ? 0 : 10 + int(beforeSecondTurn.size()));
}

// A turn's work lets go of an object (a screen's former data): it stays until the frame that
// shows the work has been drawn, and is gone by the next turn. Exits 0 when so.
void releasedAfterTheFrame(const std::string& display) {
  const ui::Size points = openingAhead(display);
  std::weak_ptr<int> former;
  bool aliveWhileDrawn = false, goneNextTurn = false;
  int turns = 0;
  ui::DesktopWindow::Client client;
  client.opaque = true;
  client.draw = [&](double scale) {
    if (turns == 1) aliveWhileDrawn = !former.expired();
    return blackPicture(points, scale);
  };
  client.idle = [&] {
    if (++turns == 2) goneNextTurn = former.expired();
  };
  std::string error;
  auto window = ui::DesktopWindow::open("first frame", points, client, &error);
  if (!window) std::_Exit(3);
  RunLoop& loop = RunLoop::main();
  loop.perform([&] {
    auto data = std::make_shared<int>(1);
    former = data;
    AutoreleasePool::autorelease(std::move(data));
  });
  loop.performAt(Clock::now().dateByAddingTimeInterval(0.3), [&] { window->close(); });
  window->run();
  std::_Exit(aliveWhileDrawn && goneNextTurn ? 0 : 1);
}

// Opens a window whose picture shows a running clock or not and leaves it alone for 2.5 s. Exits
// 0 when, past the first half second, it was drawn at least at each new second (a clock) or not
// at all (none; once more when the minute turned meanwhile), else with the number of draws + 10.
void drawsWhileLeftAlone(const std::string& display, bool clock) {
  const ui::Size points = openingAhead(display);
  std::vector<double> drawnAt;
  ui::DesktopWindow::Client client;
  client.opaque = true;
  client.draw = [&](double scale) {
    drawnAt.push_back(Clock::now().timeIntervalSince1970());
    return blackPicture(points, scale);
  };
  client.nextChange = [clock, &drawnAt] {
    return clock && !drawnAt.empty() ? std::floor(drawnAt.back()) + 1
                                     : std::numeric_limits<double>::infinity();
  };
  std::string error;
  auto window = ui::DesktopWindow::open("first frame", points, client, &error);
  if (!window) std::_Exit(3);
  const double start = Clock::now().timeIntervalSince1970();
  std::thread closer([&window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    window->close();
  });
  window->run();
  closer.join();
  const double end = Clock::now().timeIntervalSince1970();
  int later = 0;
  for (double at : drawnAt) later += at > start + 0.5;
  const bool minuteTurned = std::floor((start + 0.5) / 60) != std::floor(end / 60);
  const bool ok = clock ? later >= 2 : later <= (minuteTurned ? 1 : 0);
  std::_Exit(ok ? 0 : 10 + later);
}

TEST(FirstFrameTest, TheFrameDrawnWhileOpeningIsShownUnlessWorkCameFirst) {
  VirtualDisplay display(640, 480);
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  // Nothing ran: the picture drawn while the window opened is the one shown.
  EXPECT_EXIT(drawnStates(display.name(), false, {0}), testing::ExitedWithCode(0), "");
  // Work was waiting: its effect is drawn before anything is shown.
  EXPECT_EXIT(drawnStates(display.name(), true, {0, 1}), testing::ExitedWithCode(0), "");
}

// A picture with a running clock is drawn again each second; with nothing changing, no frame.
TEST(FirstFrameTest, ARunningClockIsDrawnEachSecondAndNothingElseWhileNothingChanges) {
  VirtualDisplay display(640, 480);
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  EXPECT_EXIT(drawsWhileLeftAlone(display.name(), true), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(drawsWhileLeftAlone(display.name(), false), testing::ExitedWithCode(0), "");
}

TEST(FirstFrameTest, WhatATurnLetsGoOfIsFreedAfterItsFrame) {
  VirtualDisplay display(640, 480);
  ASSERT_TRUE(display.ok()) << "Xvfb did not start";
  EXPECT_EXIT(releasedAfterTheFrame(display.name()), testing::ExitedWithCode(0), "");
}

}  // namespace
