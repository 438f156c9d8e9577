/*
 * Asks on load whether to mail the database, then copies it and hands the bytes to SupportMail.
 * The alert's default button is what links the two steps; a failed copy leads to a second alert
 * with the error's description and no mail sheet.
 */
#include "Classes/UI/More/About/SomethingWrongController.h"

#include "Classes/Service/UserService.h"
#include "Classes/UI/More/About/AboutConfiguration.h"
#include "Classes/UI/More/About/SupportMail.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"

void SomethingWrongController::viewDidLoad() {
  auto alert = ui::AlertController::alertControllerWithTitle("Send db file", "",
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::actionWithTitle(LocalizedString("Close"),
                                                    ui::AlertActionStyle::Cancel, nullptr));
  // The button's handler holds the screen weakly, so the alert does not keep its presenter alive
  // and a tap after the screen has gone does nothing.
  std::weak_ptr<ui::ViewController> weak = self();
  alert->addAction(ui::AlertAction::actionWithTitle(
      "Send db file", ui::AlertActionStyle::Default, [weak](ui::AlertAction&) {
        if (auto screen = std::static_pointer_cast<SomethingWrongController>(weak.lock()))
          screen->sendDbFile();
      }));
  presentViewController(alert, true);
}

void SomethingWrongController::sendDbFile() {
  Error error;
  auto data = SupportMail::databaseCopyData(UserService::databasePathForUser(), &error);
  if (!data) {
    auto alert = ui::AlertController::alertControllerWithTitle(
        LocalizedString("Error"), error.description, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle(LocalizedString("Close"),
                                                      ui::AlertActionStyle::Cancel, nullptr));
    presentViewController(alert, true);
    return;
  }
  // One attachment and one name: the two lists are matched by index.
  SupportMail::sendEmailTo(*this, AboutConfiguration::kSupportAddress, LocalizedString("Db file"),
                           "", {*data}, {SupportMail::kDatabaseFileName},
                           SupportMail::kDatabaseMimeType);
}
