// The interactive shell over the key window: it reads one command per line and answers with the
// screen's dump, so a person (or a script through a pipe) can use every screen. Targets go by
// text or #n; touches also go by screen point ("@x,y", the renderer's points from the top left)
// through the same touch path as the desktop window's mouse. The commands are
// one table (`help` prints it); a command is added with one entry there or, from the executable,
// with addCommand(). While an alert or a system sheet is open only it answers; the screen under it
// is shown but refuses; while the progress overlay shows work under way a touch waits for it to finish. Commands that act print the screen afterwards. A line the shell does not
// understand is answered with one line starting "? ". Main thread only.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;
class TouchPath;

class Shell {
 public:
  explicit Shell(Window& window);
  ~Shell();

  // Where "open" sends URLs; by default the application's delegate.
  std::function<bool(const std::string& url)> openURL;
  // Echo each command before its answer (useful when a script is piped in).
  bool echo = false;
  // How long (real time) a touch waits for work under the progress overlay to finish before it
  // is refused, as a person would wait before giving up.
  double busyWaitSeconds = 30;

  // What a command gets: its argument (the rest of the line, trimmed) and the output.
  struct Context {
    Shell& shell;
    const std::string& arg;
    std::ostream& out;
    // Runs the application until idle and prints the screen.
    void settle() const;
    // One line telling why nothing was done.
    void fail(const std::string& why) const;
  };
  struct Command {
    std::string name;
    std::string usage;  // the arguments, for help
    std::string help;   // one line
    std::function<void(const Context&)> run;
  };
  // Adds a command (or replaces one of the same name).
  void addCommand(Command command);
  const std::vector<Command>& commands() const { return commands_; }

  // Prints the first screen, then reads commands until "quit" or the end of input, then lets work
  // under the progress overlay finish; returns 0.
  int run(std::istream& in, std::ostream& out);
  // Runs one command; false for "quit".
  bool execute(const std::string& line, std::ostream& out);

  // Sets up the device's screen from a description: "WIDTHxHEIGHT" in points (a side of 768 or
  // more is a tablet), or "phone" (375x667), "narrow" (320x568), "pad" (768x1024); false,
  // changing nothing, for anything else. Before the application launches.
  static bool setUpScreen(const std::string& description);

  Window& window() { return window_; }
  // The touches by screen point (the point commands go through it).
  TouchPath& touchPath() { return *touchPath_; }
  void show(std::ostream& out);

 private:
  void addBuiltInCommands();
  void addPointCommands();
  Window& window_;
  std::unique_ptr<TouchPath> touchPath_;
  std::vector<Command> commands_;
};

}  // namespace ui
