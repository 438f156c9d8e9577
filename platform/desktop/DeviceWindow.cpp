#include "platform/desktop/DeviceWindow.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <iostream>
#include <memory>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/MouseTouches.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/graphics/DrawingWarmUp.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/TickingImageView.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

// A file name in the working folder that no earlier screenshot took.
std::string nextScreenshotName() {
  for (int n = 1;; ++n) {
    std::string name = "zentrel-screenshot-" + std::to_string(n) + ".png";
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

}  // namespace

std::vector<DeviceWindow::DeviceKey> DeviceWindow::deviceKeys() {
  std::vector<DeviceKey> keys = {{"F1", "home", ""}, {"F2", "shake", "shake"}};
  if (Screen::mainScreen().idiom() == UserInterfaceIdiom::Pad)
    keys.push_back({"F3", "rotate", "rotate"});
  keys.push_back({"F4", "lock", "lock"});
  keys.push_back({"F5", "screenshot", "screenshot"});
  keys.push_back({"F6", "notification", "notification 1"});
  return keys;
}

std::string DeviceWindow::title(const std::string& name) {
  std::string title = name;
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') title[0] = char(title[0] - 'a' + 'A');
  title += " \xE2\x80\x94";  // an em dash
  const char* separator = " ";
  for (const DeviceKey& key : deviceKeys()) {
    title += separator + key.key + " " + key.label;
    separator = " \xC2\xB7 ";  // a middle dot
  }
  return title;
}

void DeviceWindow::prepare(const std::string& name) {
  // Without a display no window opens, and nothing is drawn to load fonts for.
  if (!DesktopWindow::prepareConnection()) return;
  // The drawing libraries and fonts load beside the connection, and the window opens while the
  // application launches: both mostly wait, for files and for the display's answers. No child
  // process is started from here on.
  startDrawingWarmUp();
  DesktopWindow::openAhead(title(name), Screen::mainScreen().bounds().size);
}

int DeviceWindow::run(const std::string& name, Shell& shell, std::istream& in,
                      std::ostream& out) {
  Window& device = shell.window();
  Application& app = Application::sharedApplication();
  MouseTouches touches(shell.touchPath());
  std::unique_ptr<DesktopWindow> window;

  // A shell command run for the window (a device key), answered on the terminal like a typed one.
  auto runCommand = [&](const std::string& line) {
    out << "> " << line << "\n";
    if (!shell.execute(line, out)) window->close();
    out.flush();
  };
  auto deviceKey = [&](const std::string& key) {
    for (const DeviceKey& k : deviceKeys()) {
      if (k.key != key) continue;
      if (k.label == "home") {
        runCommand(app.applicationState() == ApplicationState::Background ? "foreground"
                                                                           : "background");
      } else if (k.label == "lock") {
        // The lock key again wakes the device into the application.
        runCommand(LockScreen::isLocked() ? "unlock" : "lock");
      } else if (k.label == "screenshot") {
        runCommand("screenshot " + nextScreenshotName());
      } else {
        runCommand(k.command);
      }
    }
  };

  DesktopWindow::Client client;
  // When the picture drawn last, if it showed a running timer (the lock screen's Live
  // Activity), shows its next second.
  double nextChange = std::numeric_limits<double>::infinity();
  client.draw = [&device, &nextChange](double scale) {
    TickingImageView::forgetNextChange();
    Ref<Image> picture = ScreenRenderer::snapshot(device, scale);
    nextChange = TickingImageView::nextChange();
    return picture;
  };
  client.nextChange = [&nextChange] { return nextChange; };
  client.opaque = true;
  client.input = [&](const WindowInput& input) {
    switch (input.kind) {
      case WindowInput::Kind::Text:
        Keyboard::type(input.text);
        break;
      case WindowInput::Kind::Key:
        if (input.text == "Return") {
          Keyboard::pressReturn();
        } else if (input.text == "Backspace") {
          Keyboard::backspace();
        } else {
          deviceKey(input.text);
        }
        break;
      default:
        touches.handle(input);
        break;
    }
    app.runUntilIdle();
  };
  client.idle = [&app] { app.deliverDueNotifications(); };

  // What the launch left queued runs first: the window draws its first frame while it opens.
  app.runUntilIdle();
  // A signal during the launch: the window is not shown, the run ends as a closed one would.
  if (ProcessThreads::ending()) return 0;
  std::string error;
  window = DesktopWindow::open(title(name), Screen::mainScreen().bounds().size, client, &error);
  if (!window) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: the window's device keys:", name.c_str());
  for (const DeviceKey& key : deviceKeys())
    std::fprintf(stderr, " %s %s", key.key.c_str(), key.label.c_str());
  std::fprintf(stderr, "\n");

  shell.show(out);
  out.flush();

  window->readCommands(in, [&shell, &out](const std::string& line) {
    if (shell.echo) out << "> " << line << "\n";
    const bool more = shell.execute(line, out);
    out.flush();
    return more;
  });
  window->run();
  window.reset();
  return 0;
}

}  // namespace ui
