/*
 * Attaches a copy of the shared database to a support mail through the helpers in SupportMail, or
 * shows the error and composes nothing when the copy can't be read.
 */
#include "Classes/UI/More/About/CrashController.h"

#include "Classes/UI/More/About/AboutConfiguration.h"
#include "Classes/UI/More/About/SupportMail.h"
#include "platform/foundation/Localization.h"

void CrashController::viewDidAppear(bool animated) {
  AbstractViewController::viewDidAppear(animated);
  if (composed_) return;
  // Set before the mail is composed, so a failed copy isn't retried on a later appearance either.
  composed_ = true;
  sendDbFile();
}

void CrashController::sendDbFile() {
  Error error;
  auto data = SupportMail::databaseCopyData(SupportMail::sharedDatabasePath(), &error);
  if (!data) {
    showAlertTitle(LocalizedString("Error"), error.description);
    return;
  }
  SupportMail::sendEmailTo(*this, AboutConfiguration::kSupportAddress, LocalizedString("Db file"),
                           "", {*data}, {SupportMail::kDatabaseFileName},
                           SupportMail::kDatabaseMimeType);
}
