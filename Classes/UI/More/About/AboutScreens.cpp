/*
 * Stores creation functions for the About and Help screens under their names and fills the
 * presenter and factory hooks of the sync and sign-up screens. No screen is built here; a stored
 * creation function makes a new one when it is run.
 */
#include "Classes/UI/More/About/AboutScreens.h"

#include "Classes/UI/More/About/AboutViewController.h"
#include "Classes/UI/More/About/HelpController.h"
#include "Classes/UI/More/About/MigrationNoticePresenter.h"
#include "Classes/UI/More/About/PrivacyPolicyController.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "Classes/UI/More/Sync/SignUpController.h"
#include "Classes/UI/More/Sync/SyncController.h"

void registerAboutScreens() {
  MoreScreenFactory::registerScreen("AboutViewController",
                                    [] { return std::make_shared<AboutViewController>(); });
  MoreScreenFactory::registerScreen("HelpController",
                                    [] { return std::make_shared<HelpController>(); });
  SyncController::migrationNoticePresenter = [](ui::ViewController& from) {
    MigrationNoticePresenter::presentMigrationNoticeFrom(from);
  };
  SignUpController::privacyPolicyControllerFactory = []() -> Ref<ui::ViewController> {
    return std::make_shared<PrivacyPolicyController>();
  };
}
