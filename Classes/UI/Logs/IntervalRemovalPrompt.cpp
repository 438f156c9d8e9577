/*
 * Runs the removal callback at once or hands it to the Delete button of an alert, as the user's
 * setting says.
 */
#include "Classes/UI/Logs/IntervalRemovalPrompt.h"

#include "Classes/Model/User.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"

void IntervalRemovalPrompt::confirm(ui::ViewController& presenter, const Ref<User>& user,
                                    std::function<void()> remove) {
  // Without a user there is no setting to read, so the removal runs unasked.
  if (!user || !user->warnOnHistoryRemove) {
    remove();
    return;
  }
  auto alert = ui::AlertController::alertControllerWithTitle(
      L("Warning"), L("Delete time interval?"), ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  // The action owns the callback from here; Cancel has no handler, so it removes nothing.
  alert->addAction(ui::AlertAction::actionWithTitle(
      L("Delete"), ui::AlertActionStyle::Destructive,
      [remove = std::move(remove)](ui::AlertAction&) { remove(); }));
  presenter.presentViewController(alert, true);
}
