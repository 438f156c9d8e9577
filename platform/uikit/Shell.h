// The interactive shell over the key window: it reads one command per line and answers with the
// screen's dump, so a person (or a script through a pipe) can use every screen.
//   show                     print the screen
//   tap <text | #n>          tap a row, a control inside a row, a button, bar item, segment,
//                            tab or alert button (by text: whole, then prefix, then a word)
//   back                     the navigation back button (or close a modal screen)
//   tab <title | n>          switch to a tab (n counts from 1)
//   alert <button>           answer the alert on screen
//   type [#n] <text>         clear a field and type (the field being edited, else the first)
//   return                   press the return key in the field being edited
//   toggle <text | #n>       flip a switch
//   delete <text | #n>       swipe a row and delete it
//   swipe <text | #n> <action>  a row's swipe action by title
//   open <url>               hand a URL to the application
//   wait <seconds>           let time pass (clock and run loop)
//   rotate                   turn the device between portrait and landscape
//   background | foreground  send the application away and back
//   screenshot <file.png>    save what the screen shows (bars, content, alerts) as a PNG
//   help, quit
// While an alert is open only the alert answers; the screen under it is shown but refuses.
// Commands that act print the screen afterwards. Main thread only.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

namespace ui {

class Window;

class Shell {
 public:
  explicit Shell(Window& window) : window_(window) {}

  // Where "open" sends URLs; by default the application's delegate.
  std::function<bool(const std::string& url)> openURL;
  // Echo each command before its answer (useful when a script is piped in).
  bool echo = false;

  // Reads commands until "quit" or the end of input; returns 0.
  int run(std::istream& in, std::ostream& out);
  // Runs one command; false for "quit".
  bool execute(const std::string& line, std::ostream& out);

 private:
  void show(std::ostream& out);
  Window& window_;
};

}  // namespace ui
