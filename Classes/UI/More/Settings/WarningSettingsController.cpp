/*
 * Declares two switch rows, each tied to one flag of the current User. Drawing reads the flag from
 * currentUser(); switching fetches the user again, sets the flag and saves the whole object
 * through saveUser().
 */
#include "Classes/UI/More/Settings/WarningSettingsController.h"

#include "Classes/Model/User.h"

void WarningSettingsController::buildSections() {
  sections.push_back({
      SettingsRow::switchRow(
          "Activity status change", [this] { return currentUser()->warnOnStartStopActivity; },
          [this](bool on) {
            Ref<User> user = currentUser();
            user->warnOnStartStopActivity = on;
            saveUser(user);
          }),
      SettingsRow::switchRow(
          "Delete in History", [this] { return currentUser()->warnOnHistoryRemove; },
          [this](bool on) {
            Ref<User> user = currentUser();
            user->warnOnHistoryRemove = on;
            saveUser(user);
          }),
  });
}
