/*
 * Offers one switch bound to the user's goal flag; flipping it saves the user first and then
 * announces the change.
 */
#include "Classes/UI/More/Settings/GoalSettingsController.h"

#include "Classes/Model/User.h"

void GoalSettingsController::buildSections() {
  sections.push_back({SettingsRow::switchRow(
      "Display on activities", [this] { return currentUser()->goalInfoOnActivitiesTab; },
      [this](bool on) {
        Ref<User> user = currentUser();
        user->goalInfoOnActivitiesTab = on;
        saveUser(user);
        postSettingsChanged();
      })});
}
