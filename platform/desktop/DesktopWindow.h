// A desktop window that shows a device's picture (the phone's screen, a widget) at a scale of
// pixels per point and reports the mouse and the keyboard in the picture's points. SDL is opened
// when the first window opens (see SdlLibrary.h). run() is the process's main loop while the
// window is open: it waits on the window's events and on the main run loop's own work and timers,
// in real time, and draws again whenever something ran, a turn let go of what was on show, the
// minute changed, or a second passed while the picture shows a running clock; a picture that is
// the one on show goes up only to answer input or to repaint the window. Main thread only; one
// window at a time.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

// One thing a person did in the window, in the picture's points.
struct WindowInput {
  enum class Kind { Press, Move, Release, Wheel, Text, Key };
  Kind kind = Kind::Move;
  Point at;
  // Press: 2 for the second press of a double click.
  int clicks = 1;
  // Wheel: notches turned; positive `dy` is away from the person (the content moves down).
  double dx = 0, dy = 0;
  // The Control key was held (with the wheel: a pinch).
  bool modifier = false;
  // Text: what was typed (UTF-8). Key: the key's name ("Return", "Backspace", "F1", ...).
  std::string text;
};

class DesktopWindow {
 public:
  struct Client {
    // The picture at `scale` pixels per point; its size in points sizes the window.
    std::function<Ref<Image>(double scale)> draw;
    std::function<void(const WindowInput&)> input;
    // Called every turn after the run loop's work (work the loop does not schedule itself).
    std::function<void()> idle;
    // The picture covers the window (no transparent pixels): it is copied, not blended.
    bool opaque = false;
    // When (seconds since 1970) the picture drawn last shows a new second of a clock counting
    // seconds; it is drawn again then. Absent, or infinity: it shows none.
    std::function<double()> nextChange;
  };

  // Keeps the connection from starting a helper process: where no session bus is reachable,
  // the environment says so, and the bus library does not try to launch one (a fork while
  // another thread holds a lock can leave that child stuck). Call first, before any other thread
  // is at work; other threads may then run while openAhead() connects. False when there is no
  // display to connect to.
  static bool prepareConnection();
  // Starts connecting to the display and opening the window for a picture of `points` on a
  // thread of its own, so that the caller's start and the display's answers overlap; the next
  // open() waits for it and shows that window. The caller makes no other use of SDL until then.
  // Does nothing without a display; a failure is left for open() to try again and report.
  static void openAhead(const std::string& title, Size points);
  // Opens a window for a picture of `points`: null, and why in `error`, when there is no display.
  // When the window was opened ahead, the client's first picture is drawn while it opens, once
  // its scale is known; the run loop's work must be done by then.
  static std::unique_ptr<DesktopWindow> open(const std::string& title, Size points, Client client,
                                             std::string* error);
  // The scale for a picture of `points` on a display of `display` pixels: `requested` when it is
  // a number from 0.25 to 8 (ZENTREL_WINDOW_SCALE), else the largest of 3, 2, 1.5, 1, 0.75 and
  // 0.5 that fits (0.5 when none does).
  static double chooseScale(Size points, Size display, const char* requested);
  // Why no window can open where SDL's start failed with `sdlError`, as a sentence naming the
  // display the environment gives: "no display: the X display :7 does not answer."
  static std::string noDisplayReason(const std::string& sdlError);

  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  double scale() const { return scale_; }
  void setTitle(const std::string& title);
  // Draws again at the next turn of run() (what the picture shows changed without work on the
  // run loop).
  void setNeedsDisplay() {
    dirty_ = true;
    prepared_ = nullptr;
  }

  // Lines of `in` keep coming while the window is open: each runs `command` on the main loop as
  // one event, and the window closes when it answers false. The end of the input changes nothing.
  // The reader is a thread of the process (ProcessThreads), which stays in its read when the
  // window closes and returns when the process ends: `in` is ProcessThreads::standardInput() (or
  // a stream whose reads never wait), and outlives the reader.
  void readCommands(std::istream& in, std::function<bool(const std::string&)> command);

  // Runs until the person closes the window, close() is called or a signal asks the process to
  // end (ProcessThreads).
  void run();
  // Ends run() after the current turn; any thread.
  void close();

 private:
  DesktopWindow() = default;
  struct Sdl;
  void present();
  double nextChange() const;
  void handle(const void* event);
  std::unique_ptr<Sdl> sdl_;
  std::shared_ptr<std::function<bool(const std::string&)>> command_;
  Client client_;
  double scale_ = 1;
  bool dirty_ = true;
  // The frame to come answers input / the window's surface must be painted again: it goes up
  // even when its picture is the one on show.
  bool answering_ = false, exposed_ = true;
  // The first frame, drawn while the window was opening; shown by the first turn unless work or
  // input came first.
  Ref<Image> prepared_;
  long long drawnMinute_ = -1;
  // Times frames (ZENTREL_WINDOW_TIMINGS): the monotonic time of each frame and, for each frame
  // that answers a press, the milliseconds from the press to the frame on screen.
  bool timings_ = false;
  bool firstFrameShown_ = false;
  double inputAt_ = -1;
};

}  // namespace ui
