// The phone on the desktop: the key window's screen shown in a desktop window, drawn by the
// renderer that makes the screenshots, and a person's mouse and keyboard made into the touches
// and typing the shell makes (see MouseTouches), with the device's own buttons on function keys.
// Shell commands read from standard input keep running beside the window; the end of that
// input changes nothing, closing the window (or "quit") ends the run. Main thread only.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace ui {

class Shell;

class DeviceWindow {
 public:
  // A device action on a key: the shell command it runs.
  struct DeviceKey {
    std::string key;      // "F1"
    std::string label;    // "home", as the title lists it
    std::string command;  // what the shell runs
  };
  // The keys this device has (rotation on a tablet only); "home" sends the application to the
  // background, or brings it back when it is there; "lock" locks, or unlocks a locked device;
  // "notification" opens the newest notification delivered while the application was away.
  static std::vector<DeviceKey> deviceKeys();
  // "Zentrel — F1 home · F2 shake · ..."
  static std::string title(const std::string& name);

  // Opens the window of `name` (see run) for the main screen as it is set up now, on a thread
  // of its own while the caller launches the application, and meanwhile loads the drawing
  // libraries and fonts on another (DrawingWarmUp). Call before other threads are at work (see
  // DesktopWindow::prepareConnection).
  static void prepare(const std::string& name);
  // Shows the shell's window until it is closed; the shell's commands read from `in` run too and
  // answer on `out`. 0, or 1 (and why on standard error) when no window can open.
  static int run(const std::string& name, Shell& shell, std::istream& in, std::ostream& out);
};

}  // namespace ui
