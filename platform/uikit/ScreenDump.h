// A text picture of what the key window shows, for tests and the interactive shell: the tab bar,
// the navigation bar (back button, title, bar items), the screen's content (table sections and
// rows with their texts, accessory and switch state; buttons, switches, fields, segments, labels),
// any alert and the progress overlay. Everything a person could tap gets a number (#n) and a
// closure that taps it, so the shell can act by number or by text. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/IndexPath.h"

namespace ui {

class Window;
class View;
class ViewController;
class TableView;
class TextField;
class TextView;

class ScreenDump {
 public:
  enum class Kind { Row, Button, BarItem, Back, Tab, Switch, Segment, Field, AlertAction };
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
  };

  // Lays the window out and takes the picture.
  explicit ScreenDump(Window& window);

  const std::string& text() const { return text_; }
  const std::vector<Target>& targets() const { return targets_; }
  // The target by "#n", or by text: exact first, then ignoring case, then by prefix; alerts
  // and bar items win over rows and controls with the same text. Null when nothing matches.
  const Target* find(const std::string& what, std::optional<Kind> kind = std::nullopt) const;

  static std::string dump(Window& window) { return ScreenDump(window).text(); }

 private:
  void controller(ViewController& vc, int depth);
  void view(View& v, int depth);
  void table(TableView& t, int depth);
  static Target mk(Kind kind, std::vector<std::string> labels, std::function<bool()> tap);
  int add(Target t);
  void line(int depth, const std::string& s);

  std::string text_;
  std::vector<Target> targets_;
};

}  // namespace ui
