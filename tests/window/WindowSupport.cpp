/*
 * Runs a real windowed program on a private X server and drives it from the test. VirtualDisplay
 * starts Xvfb and learns its display number through a pipe; WindowProgram forks the program onto
 * that display, keeps the write end of its standard input and sends its output to files that are
 * read back whole at each check. Input goes through xdotool command lines, which need the window
 * id found by waitForFirstFrame(), so that call comes before any click or key. The display must
 * outlive the programs on it, since they hold a reference to it. captureWindow() turns an xwd dump
 * into pixels for comparison.
 */
#include "tests/window/WindowSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"

namespace {

// Polls without blocking every 20 ms. True means the child has been reaped, so its pid must not be
// signalled or waited for afterwards. A child ended by a signal reports -1, and a limit of 0
// seconds makes one check.
bool waitExit(pid_t pid, double seconds, int* status) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int raw = 0;
    pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == pid) {
      if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int px(double points, double scale) { return int(std::lround(points * scale)); }

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a limit of 0. Its
// own running time is not cut short, so a slow condition can stretch the wait.
bool eventually(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb picks a free display itself and writes the number to the inherited pipe, so tests
    // running side by side do not collide.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stdio buffers copied from the test process. It also closes
    // the pipe, which the parent sees as an end without a number, leaving ok() false.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or a server that dies early would not produce
  // an end of file below.
  close(fds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The 30 s limit applies to each byte, not to the whole number. The bytes "12" and a newline
  // become ":12".
  while (poll(&p, 1, 30000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!waitExit(pid_, 10, nullptr)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
}

std::string VirtualDisplay::run(const std::string& command, int* status) const {
  // The assignment stands in front of the command, so in a pipeline the shell gives DISPLAY to the
  // first program, which is the one that talks to the server.
  BinaryRun r = runShell("DISPLAY=" + name_ + " " + command);
  if (status) *status = r.status;
  return r.out;
}

WindowProgram::WindowProgram(const VirtualDisplay& display, const std::string& home,
                             const std::string& workingFolder, const std::string& relativePath,
                             const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env)
    : display_(display) {
  // Each run its own files: a later run never reads an earlier one's lines.
  static int runs = 0;
  const std::string n = std::to_string(++runs);
  outPath_ = workingFolder + "/window-stdout-" + n + ".txt";
  errPath_ = workingFolder + "/window-stderr-" + n + ".txt";
  // The scale is taken from the same pairs the child receives, so that pixels() converts points as
  // the program does. For a repeated name the last pair wins, here as in the child.
  for (const auto& [name, value] : env)
    if (name == "ZENTREL_WINDOW_SCALE") scale_ = std::atof(value.c_str());
  const std::string program = testpaths::binaryDir() + "/" + relativePath;
  const std::string suppressions = testpaths::sourceDir() + "/tests/window/x11-sdl.supp";
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // If the child kept this write end, its standard input would stay open after closeInput().
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
    const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("ZENTREL_HOME", home.c_str(), 1);
    setenv("ZENTREL_WINDOW_TIMINGS", "1", 1);
    setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(), 1);
    // Applied after the defaults above, so a caller's pair can replace any of them.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[0]);
  input_ = fds[1];
}

WindowProgram::~WindowProgram() {
  if (input_ >= 0) close(input_);
  // running() reaps a child that has already ended, so the kill reaches a process that still
  // exists.
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool WindowProgram::waitForFirstFrame(double seconds) {
  if (!eventually([this] { return err().find("window: first frame") != std::string::npos; },
                  seconds))
    return false;
  // The one window of the display's client.
  window_ = display_.run("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                         " --name . 2>/dev/null | head -n 1");
  while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
  // A window that does not carry the process id is missed by the first search, so the last visible
  // named window on the display is taken instead.
  if (window_.empty()) {
    window_ = display_.run("xdotool search --onlyvisible --name . 2>/dev/null | tail -n 1");
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
  }
  return !window_.empty();
}

void WindowProgram::send(const std::string& line) {
  const std::string text = line + "\n";
  if (input_ >= 0) (void)!write(input_, text.data(), text.size());
}

std::optional<ui::Rect> WindowProgram::where(const std::string& target, double seconds) {
  const std::string mark = "> where " + target + "\n";
  // Which answer is this one: the shell echoes every piped command.
  int seen = 0;
  // Counts the echoes of this same question already in the output. With two earlier ones, the loop
  // below must reach the third before it reads an answer.
  for (size_t at = 0; (at = out().find(mark, at)) != std::string::npos; ++at) ++seen;
  send("where " + target);
  std::optional<ui::Rect> frame;
  bool answered = eventually(
      [&] {
        const std::string text = out();
        size_t at = 0;
        for (int n = 0; n <= seen; ++n) {
          at = text.find(mark, n ? at + 1 : 0);
          if (at == std::string::npos) return false;
        }
        const size_t begin = at + mark.size();
        const size_t end = text.find('\n', begin);
        // The file may be read in the middle of a write; without the newline the numbers could be
        // cut short, so the check is repeated.
        if (end == std::string::npos) return false;
        double x, y, w, h;
        // A line that is not four numbers still counts as an answer, which ends the wait at once
        // with no frame.
        if (std::sscanf(text.substr(begin, end - begin).c_str(), "%lf %lf %lf %lf", &x, &y, &w,
                        &h) == 4)
          frame = ui::Rect(x, y, w, h);
        return true;
      },
      seconds);
  return answered ? frame : std::nullopt;
}

std::optional<ui::Rect> WindowProgram::waitFor(const std::string& target, double seconds) {
  std::optional<ui::Rect> frame;
  // Each try may take up to 10 s and the limit is checked between tries, so the wait can run past
  // `seconds`.
  eventually([&] { return (frame = where(target, 10)).has_value(); }, seconds);
  return frame;
}

std::string WindowProgram::xdotool(const std::string& arguments) const {
  return display_.run("xdotool " + arguments);
}

// Gives a piece of an xdotool command, not a whole one, so that callers can chain the move and the
// button in one run. At scale 1.5 the point (10, 21) becomes "15 32", as 31.5 rounds up.
std::string WindowProgram::pixels(ui::Point at) const {
  return "mousemove --window " + window_ + " " + std::to_string(px(at.x, scale_)) + " " +
         std::to_string(px(at.y, scale_));
}

void WindowProgram::click(ui::Point at, int clicks) {
  xdotool(pixels(at) + " click --repeat " + std::to_string(clicks) + " --delay 80 1");
}

void WindowProgram::wheel(ui::Point at, int notches) {
  // X buttons 4 and 5 are the wheel's notches up and down.
  const char* button = notches < 0 ? "4" : "5";
  xdotool(pixels(at) + " click --repeat " + std::to_string(std::abs(notches)) + " --delay 80 " +
          button);
}

void WindowProgram::hold(ui::Point at, double seconds) {
  xdotool(pixels(at) + " mousedown 1 sleep " + std::to_string(seconds) + " mouseup 1");
}

void WindowProgram::drag(ui::Point from, ui::Point to, double holdFirst) {
  std::string steps = pixels(from) + " mousedown 1";
  if (holdFirst > 0) steps += " sleep " + std::to_string(holdFirst);
  // Ten small moves instead of one jump, so the program sees motion on the way. From x 0 to 100
  // the pointer stops at 10, 20 and so on up to 100.
  for (int i = 1; i <= 10; ++i) {
    const double t = i / 10.0;
    steps += " sleep 0.03 " +
             pixels(ui::Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  xdotool(steps + " sleep 0.1 mouseup 1");
}

void WindowProgram::type(const std::string& text) {
  xdotool(pixels(ui::Point{1, 1}) + " type --delay 40 " + quoted(text));
}

void WindowProgram::key(const std::string& name, int times) {
  xdotool(pixels(ui::Point{1, 1}) + " key --repeat " + std::to_string(times) + " --delay 40 " +
          quoted(name));
}

int WindowProgram::quit(double seconds) {
  send("quit");
  int status = -1;
  // Forgetting the reaped pid keeps the destructor from signalling a number the system may have
  // given to another process.
  if (pid_ > 0 && waitExit(pid_, seconds, &status)) pid_ = -1;
  return status;
}

void WindowProgram::closeInput() {
  if (input_ >= 0) close(input_);
  // Marks the descriptor as gone, so send() writes nothing and the destructor does not close it
  // twice.
  input_ = -1;
}

bool WindowProgram::running() { return pid_ > 0 && !waitExit(pid_, 0, nullptr); }

int WindowProgram::closeWindow(double seconds) {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = -1;
  if (waitExit(pid_, seconds, &status)) pid_ = -1;
  return status;
}

std::string WindowProgram::out() const { return slurp(outPath_); }
std::string WindowProgram::err() const { return slurp(errPath_); }

Capture captureWindow(const VirtualDisplay& display, const std::string& windowId) {
  Capture capture;
  const std::string data = display.run("xwd -silent -id " + windowId);
  // The XWD header: 25 big-endian 32-bit fields, then the window's name, then the colour map.
  auto field = [&data](int i) -> uint32_t {
    // Assembles the bytes by hand, so the result does not depend on the machine's byte order: 0,
    // 0, 0, 32 gives 32.
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  if (data.size() < 100) return capture;
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14),
                 greenMask = field(15), blueMask = field(16), colors = field(19);
  if (bitsPerPixel != 32) return capture;
  // Each colour map entry takes 12 bytes in the dump. The pixels start after the header and these
  // entries, even when the window's pixels do not use the map.
  const size_t start = headerSize + size_t(colors) * 12;
  if (data.size() < start + size_t(bytesPerLine) * height) return capture;
  // Counts the zero bits below a channel's mask: 0x00FF0000 gives 16, and an empty mask gives 0
  // instead of looping forever.
  auto shiftOf = [](uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
  };
  capture.width = int(width);
  capture.height = int(height);
  capture.rgb.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + x * 4;
      // A nonzero byte order means the most significant byte comes first. Rows advance by
      // bytesPerLine, which may be larger than width * 4.
      const uint32_t v = byteOrder ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 |
                                      uint32_t(p[2]) << 8 | p[3])
                                   : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 |
                                      uint32_t(p[1]) << 8 | p[0]);
      const uint32_t r = (v & redMask) >> shiftOf(redMask), g = (v & greenMask) >> shiftOf(greenMask),
                     b = (v & blueMask) >> shiftOf(blueMask);
      capture.rgb[size_t(y) * width + x] = r << 16 | g << 8 | b;
    }
  }
  return capture;
}
