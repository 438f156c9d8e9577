// The command-line host of the Today widget: shows the widget on the shared data of ZENTREL_HOME
// and reads one command per line, answering each with the widget as text:
//   show                       the widget, appearing again (it reads again what it could not
//                              show: a database made meanwhile, lists behind a notice)
//   tap <n | name>             tap tile n (counting from 1) or the tile of that name
//   start <n | name>           the same, for a type tile
//   stop|pause|resume <n>      press that button of activity row n
//   row <n>                    tap activity row n outside its buttons
//   update                     the system's periodic update request: "(new data)", "(no data)"
//                              or "(failed)" (the data could not be read)
//   expand | compact           switch the display mode
//   screenshot <file.png>      save the widget as drawn, on its platter
//   quit
// With --window the widget is shown in a desktop window instead (see runWindow()).
// The widget appears when the host starts and disappears when it ends. Main thread.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "extensions/today/lib/TodayViewController.h"
#include "extensions/today/lib/WidgetExtensionContext.h"
#include "platform/graphics/Image.h"

class DawnpaneShell {
 public:
  DawnpaneShell();
  ~DawnpaneShell();

  // Reads commands until "quit" or the end of input; returns 0.
  int run(std::istream& in, std::ostream& out);
  // The widget in a desktop window, on its platter, kept up to date every second; a click is a
  // touch on what lies under it (a tile, a row, its pause, resume and stop buttons). The commands
  // above still run from `in`; closing the window or "quit" ends it. 0, or 1 when no window opens.
  int runWindow(std::istream& in, std::ostream& out);
  // Runs one command and prints the answer; false for "quit".
  bool execute(const std::string& line, std::ostream& out);
  // The widget as text.
  std::string render() const;
  // The widget as drawn, written as PNG; false when the file cannot be written.
  bool saveScreenshot(const std::string& path);
  // The widget as drawn on its platter, at `scale` pixels per point; the platter leaves
  // kMargin points above the first row and below the last, and the widget's side margins,
  // unless `withMargins` is false.
  Ref<ui::Image> picture(double scale, bool withMargins = true);
  static constexpr double kMargin = 8;

  WidgetExtensionContext& context() { return context_; }
  TodayViewController& controller() { return *controller_; }

 private:
  WidgetExtensionContext context_;
  std::shared_ptr<TodayViewController> controller_;
  size_t urlsShown_ = 0;
  ui::EdgeInsets margins_;  // the widget's margins on its platter
  void showOpenedURLs(std::ostream& out);
};
