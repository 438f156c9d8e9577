/*
 * Builds alerts, records the ones that appear and plays the tap on a button. An alert is filled
 * with actions and text fields, then presented like another view controller; its viewDidAppear()
 * copies the title, message and button titles into a history shared by the process. answer() finds
 * an action by title, dismisses the alert through its presenter and then runs the handler.
 */
#include "platform/uikit/AlertController.h"

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {
std::vector<AlertController::Record>& historyStore() {
  // Created on first use and not deleted; a shared reset empties the vector but keeps it, so
  // references to it stay valid.
  static auto* store = [] {
    auto* s = new std::vector<AlertController::Record>();
    SharedInstances::registerReset([s] { s->clear(); });
    return s;
  }();
  return *store;
}
}  // namespace

Ref<AlertController> AlertController::alertControllerWithTitle(std::optional<std::string> title,
                                                               std::optional<std::string> message,
                                                               AlertControllerStyle style) {
  // The constructor is private, so std::make_shared cannot reach it and the object is created with
  // new here.
  Ref<AlertController> a(new AlertController(style));
  a->alertTitle = std::move(title);
  a->message = std::move(message);
  // Alerts float over the screen that shows them: it does not disappear.
  a->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
  return a;
}

void AlertController::addTextFieldWithConfigurationHandler(
    std::function<void(TextField&)> configure) {
  auto field = std::make_shared<TextField>();
  if (configure) configure(*field);
  textFields_.push_back(field);
}

void AlertController::viewDidAppear(bool) {
  // A view can appear more than once, for example after something presented over it goes away; the
  // flag keeps one record per alert.
  if (recorded_) return;
  recorded_ = true;
  Record r{alertTitle, message, {}};
  for (auto& a : actions_) r.actions.push_back(a->title);
  historyStore().push_back(std::move(r));
}

bool AlertController::showOnKeyWindow(const RecordedAlert& recorded) {
  Window* window = Application::sharedApplication().keyWindow();
  ViewController* top = window && window->isVisible() ? window->topViewController() : nullptr;
  if (!top) return false;
  auto alert = alertControllerWithTitle(recorded.title, recorded.message, AlertControllerStyle::Alert);
  for (size_t i = 0; i < recorded.buttons.size(); ++i) {
    alert->addAction(AlertAction::actionWithTitle(recorded.buttons[i],
                                                  int(i) == recorded.cancelButtonIndex
                                                      ? AlertActionStyle::Cancel
                                                      : AlertActionStyle::Default,
                                                  nullptr));
  }
  top->presentViewController(alert, true);
  return true;
}

bool AlertController::answer(const std::string& title) {
  for (auto& a : actions_) {
    // The earliest action with this title decides; a later one with the same title is not looked
    // at, even when the earlier one is disabled.
    if (a->title != title) continue;
    if (!a->enabled) return false;
    AutoreleasePool::Scope event;
    // The dismissal below may drop the last outside references to the alert and its actions, so
    // both are held here until the handler has returned.
    Ref<AlertAction> action = a;
    Ref<ViewController> keep = self();
    // Only this alert goes, with anything it presented; one presented over it is not answered
    // by this button.
    if (ViewController* presenter = presentingViewController())
      presenter->dismissViewControllerAnimated(true);
    // Runs after the dismissal was asked for, so a handler that presents another screen does not
    // have it dismissed along with this alert.
    if (action->handler) action->handler(*action);
    return true;
  }
  return false;
}

std::vector<AlertController::Record> AlertController::history() { return historyStore(); }
void AlertController::clearHistory() { historyStore().clear(); }

}  // namespace ui
