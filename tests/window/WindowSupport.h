// The desktop window tested the way a person uses it: a virtual X display of the test's own
// (Xvfb), the real `zentrel --window` (or an extension's window) on it, the mouse and keyboard
// moved by xdotool, and standard input carrying only "where" and "quit". Test thread only.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

// An X server of the test's own, on a display number it picks; stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  bool ok() const { return !name_.empty(); }
  // ":12"
  const std::string& name() const { return name_; }
  // Runs a command line with DISPLAY set to this display; its standard output.
  std::string run(const std::string& command, int* status = nullptr) const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A program of the build tree with a desktop window, on a home, in a working folder.
class WindowProgram {
 public:
  // `relativePath` in the build tree ("app/zentrel"); `env` adds NAME=value pairs.
  WindowProgram(const VirtualDisplay& display, const std::string& home,
                const std::string& workingFolder, const std::string& relativePath,
                const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env = {});
  ~WindowProgram();

  // True once the window shows its first frame (within `seconds`); then windowId() is known.
  bool waitForFirstFrame(double seconds = 60);
  const std::string& windowId() const { return window_; }
  double scale() const { return scale_; }

  // A line on standard input.
  void send(const std::string& line);
  // The frame of a target in screen points (asked with "where" on standard input); nothing when
  // the answer does not come or is a refusal.
  std::optional<ui::Rect> where(const std::string& target, double seconds = 20);
  // Asks "where" until the target is found or `seconds` pass.
  std::optional<ui::Rect> waitFor(const std::string& target, double seconds = 30);

  // The mouse, in screen points.
  void click(ui::Point at, int clicks = 1);
  void hold(ui::Point at, double seconds);
  // The mouse wheel turned over a point: notches down (positive) or up (negative).
  void wheel(ui::Point at, int notches);
  void drag(ui::Point from, ui::Point to, double holdFirst = 0);
  // The keyboard: text typed, or a key by its X name ("Return", "F5").
  void type(const std::string& text);
  void key(const std::string& name, int times = 1);

  // Sends "quit" and waits for the end; the exit status (-1 when it did not end).
  int quit(double seconds = 30);
  // Ends standard input.
  void closeInput();
  bool running();
  // Asks the program to end as the desktop's session does (SIGTERM) and waits for the end; the
  // exit status (-1 when it did not end; 143 after the normal shutdown).
  int closeWindow(double seconds = 30);
  // Standard output and error so far.
  std::string out() const;
  std::string err() const;

 private:
  std::string xdotool(const std::string& arguments) const;
  std::string pixels(ui::Point at) const;
  const VirtualDisplay& display_;
  pid_t pid_ = -1;
  int input_ = -1;
  std::string outPath_, errPath_;
  std::string window_;
  double scale_ = 1;
  int asked_ = 0;
};

// Waits up to `seconds` for `done`, checking every 100 ms.
bool eventually(const std::function<bool()>& done, double seconds = 30);

// A window captured from the X server (xwd), as straight RGB rows; empty when it failed.
struct Capture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB
};
Capture captureWindow(const VirtualDisplay& display, const std::string& windowId);
