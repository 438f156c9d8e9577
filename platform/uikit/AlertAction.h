// One button of an alert: title, style and what it does.
#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Ref.h"

namespace ui {

// Holds a button's title, style, handler and enabled flag as shared data, which the alert reads
// when the button is tapped.
enum class AlertActionStyle { Default, Cancel, Destructive };

class AlertAction {
 public:
  using Handler = std::function<void(AlertAction&)>;
  static Ref<AlertAction> actionWithTitle(const std::string& title, AlertActionStyle style,
                                          Handler handler) {
    auto a = std::make_shared<AlertAction>();
    a->title = title;
    a->style = style;
    a->handler = std::move(handler);
    return a;
  }
  std::string title;
  AlertActionStyle style = AlertActionStyle::Default;
  Handler handler;
  // A disabled action stays listed in its alert, but answer() returns false for it without running
  // the handler.
  bool enabled = true;
};

}  // namespace ui
