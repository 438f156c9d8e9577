// A text picture of what the key window shows, for tests and the interactive shell: the tab bar,
// the navigation bar (back button, title, bar items), the screen's content (table sections and
// rows with their texts, accessory and switch state; buttons, switches, fields, segments, labels),
// any alert and the progress overlay. The controls inside a table row or collection item (the
// buttons of a grid row, a row's pause and stop buttons, a switch or field in a cell) are listed
// one per line under it, indented. Everything a person could tap gets a number (#n) and a
// closure that taps it, so the shell can act by number or by text. A button without a title goes
// by its accessibility label, the texts it draws, or its picture's name. Wheels, date pickers,
// sliders and page indicators are targets too (the shell's pick, slide and page commands), and
// the system's sheets (mail, social composer, a file's options menu, a web page) float over the
// screen like an alert, each with its buttons. Disabled controls say so. Main thread only.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/uikit/IndexPath.h"

namespace ui {

class Window;
class View;
class ViewController;
class TableView;
class TextField;
class TextView;
class PickerView;
class DatePicker;
class Slider;
class PageControl;
class TouchArea;
class BarButtonItem;
class TabBarController;
class NavigationController;
class AlertAction;
class SegmentedControl;

class ScreenDump {
 public:
  enum class Kind {
    Row,
    Button,
    BarItem,
    Back,
    Tab,
    Switch,
    Segment,
    Field,
    AlertAction,
    Picker,
    Slider,
    Page,
    Area,
    Surface  // a view reading touches itself (a chart): reached by point; tap taps its middle
  };
  struct Target {
    Kind kind;
    int number = 0;
    std::vector<std::string> labels;  // texts it can be found by
    std::function<bool()> tap;
    // For rows: the table and the row (swipe to delete); for fields: the field.
    TableView* table = nullptr;
    IndexPath indexPath;
    TextField* field = nullptr;
    TextView* textView = nullptr;
    // The view a finger would touch (long press walks up from it); pickers, sliders and pages.
    View* view = nullptr;
    PickerView* picker = nullptr;
    DatePicker* datePicker = nullptr;
    Slider* slider = nullptr;
    PageControl* pages = nullptr;
    TouchArea* area = nullptr;
    // Where a bar's or an alert's pieces are drawn: the bar item, the tab, the back button, the
    // alert's button; a segment of a segmented control.
    BarButtonItem* barItem = nullptr;
    TabBarController* tabs = nullptr;
    int tab = -1;
    NavigationController* back = nullptr;
    AlertAction* action = nullptr;
    SegmentedControl* segments = nullptr;
    int segment = -1;
    // Where a system sheet's button is drawn.
    std::optional<Rect> drawn;
    // For a control inside a table row: the row's number.
    int row = 0;
    // Behind an alert, or under the progress overlay while work is under way: a person cannot
    // reach it until the alert is answered or the work is done.
    bool blocked = false;
  };

  // Lays the window out and takes the picture.
  explicit ScreenDump(Window& window);

  const std::string& text() const { return text_; }
  const std::vector<Target>& targets() const { return targets_; }
  // The target by "#n", or by text: exact first, then ignoring case, then by prefix, then as a
  // word inside a name ("Pause" finds "ac_btnPause_ios7"); alerts and bar items win over rows
  // and controls with the same text, and an earlier line over a later one. A row of a long table
  // that is out of sight is found by its texts too (its tap scrolls it into view first). Null
  // when nothing matches.
  const Target* find(const std::string& what, std::optional<Kind> kind = std::nullopt) const;
  // The tables on screen that show only some of their rows (the shell's scroll command).
  const std::vector<TableView*>& partialTables() const { return tables_; }

  static std::string dump(Window& window) { return ScreenDump(window).text(); }
  // Whether a system sheet (mail, composer, options menu, web page) is on show over the screen.
  static bool sheetOnShow();
  // A date as the dump shows it and the shell reads it: "2026-12-16 09:30" in the device's zone.
  static std::string formatDate(double secondsSince1970);

 private:
  void controller(ViewController& vc, int depth);
  // `row` is set inside a table row or collection item: its texts, which name the controls
  // listed under it.
  void view(View& v, int depth, const std::vector<std::string>* row = nullptr);
  void table(TableView& t, int depth);
  // A section header or footer, or a navigation title view: its texts on one line, its controls
  // listed under it.
  void accessoryViewOf(View& v, int depth, const std::string& lead);
  void sheets(Window& window);
  // Views laid over the root screen's view (hints, details).
  void overlays(ViewController& root);
  static Target mk(Kind kind, std::vector<std::string> labels, std::function<bool()> tap);
  int add(Target t);
  void line(int depth, const std::string& s);

  const Target* findOutOfSight(const std::string& what) const;

  std::string text_;
  std::vector<Target> targets_;
  std::vector<TableView*> tables_;
  mutable std::deque<Target> outOfSight_;
};

}  // namespace ui
