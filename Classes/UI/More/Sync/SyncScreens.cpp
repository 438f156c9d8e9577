/*
 * Hands out the synchronisation and backup screens as plain view controllers, so callers need not
 * know their classes, and gives screens shared alerts and a shared busy state. The alert helpers
 * build an alert, add its buttons and present it from a given controller; the key-window variant
 * looks that controller up itself. The busy calls work as a pair on application-wide state.
 */
#include "Classes/UI/More/Sync/SyncScreens.h"

#include "Classes/UI/More/Sync/BackupsController.h"
#include "Classes/UI/More/Sync/SyncController.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"

Ref<ui::ViewController> makeSyncController() { return std::make_shared<SyncController>(); }

Ref<ui::ViewController> makeBackupsController() { return std::make_shared<BackupsController>(); }

namespace syncscreens {

void confirm(ui::ViewController& from, const std::string& title, const std::string& message,
             const std::string& actionTitle, std::function<void()> onAction) {
  auto a = ui::AlertController::alertControllerWithTitle(title, message,
                                                         ui::AlertControllerStyle::Alert);
  a->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  // The callback is moved into the button's handler, because it runs after this function has
  // returned. It is tested first, since calling an empty std::function throws.
  a->addAction(ui::AlertAction::actionWithTitle(actionTitle, ui::AlertActionStyle::Default,
                                                [onAction = std::move(onAction)](ui::AlertAction&) {
                                                  if (onAction) onAction();
                                                }));
  from.presentViewController(a, true);
}

void alert(ui::ViewController& from, const std::string& title, const std::string& message,
           const std::string& button) {
  auto a = ui::AlertController::alertControllerWithTitle(title, message,
                                                         ui::AlertControllerStyle::Alert);
  a->addAction(ui::AlertAction::actionWithTitle(button, ui::AlertActionStyle::Cancel, nullptr));
  from.presentViewController(a, true);
}

void alertFromKeyWindow(const std::string& title, const std::string& message) {
  ui::Window* window = ui::Application::sharedApplication().keyWindow();
  // Presenting needs both a key window and its root controller. Lacking either, the alert goes to
  // the recorder with the same title, message and button.
  if (window && window->rootViewController) {
    alert(*window->rootViewController, title, message, L("Close"));
    return;
  }
  AlertRecorder::sharedInstance().record(RecordedAlert{title, message, {L("Close")}, 0});
}

bool largeIdiom() { return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone; }

void beginBusy(const std::string& status) {
  // Keeps the device from locking itself during the work. This is a flag, not a count: a single
  // endBusy clears it however many beginBusy calls came before.
  ui::Application::sharedApplication().idleTimerDisabled = true;
  ui::ProgressOverlay::showWithStatus(status);
}

void endBusy() {
  ui::Application::sharedApplication().idleTimerDisabled = false;
  ui::ProgressOverlay::dismiss();
}

}  // namespace syncscreens
