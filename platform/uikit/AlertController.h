// An alert or action sheet: title, message, buttons (actions) and text fields. It is shown by
// presenting it; every presented alert is recorded (history()) so tests can read what was asked.
// answer() is the person's tap on a button by its title: the alert goes away, then the action
// runs. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/AlertRecorder.h"
#include "platform/uikit/AlertAction.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/ViewController.h"

namespace ui {

enum class AlertControllerStyle { ActionSheet, Alert };

class AlertController : public ViewController {
 public:
  static Ref<AlertController> alertControllerWithTitle(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       AlertControllerStyle style);
  std::string kind() const override { return "AlertController"; }

  std::optional<std::string> alertTitle;
  std::optional<std::string> message;
  AlertControllerStyle preferredStyle() const { return style_; }

  void addAction(const Ref<AlertAction>& action) { actions_.push_back(action); }
  const std::vector<Ref<AlertAction>>& actions() const { return actions_; }
  Ref<AlertAction> preferredAction;
  void addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure);
  const std::vector<Ref<TextField>>& textFields() const { return textFields_; }

  // Presents `alert` (its buttons with no action, the cancel one in the cancel style) on the
  // screen on top of the key window; false when no window is on show. This is how errors shown
  // with showAlertView reach the screen.
  static bool showOnKeyWindow(const RecordedAlert& alert);

  // The person taps the button titled `title`; false when there is none or it is disabled.
  bool answer(const std::string& title);

  // Alerts presented in this process, oldest first (cleared between tests).
  struct Record {
    std::optional<std::string> title, message;
    std::vector<std::string> actions;
  };
  static std::vector<Record> history();
  static void clearHistory();

  void viewDidAppear(bool animated) override;

 private:
  explicit AlertController(AlertControllerStyle style) : style_(style) {}
  AlertControllerStyle style_;
  std::vector<Ref<AlertAction>> actions_;
  std::vector<Ref<TextField>> textFields_;
  bool recorded_ = false;
};

}  // namespace ui
