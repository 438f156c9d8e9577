/*
 * Builds a single row that shows the colour picker in use and opens a two-entry choice, whose
 * result is saved in the current User before the row is redrawn.
 */
#include "Classes/UI/More/Settings/ActivityTypeSettingsController.h"

#include "Classes/Model/User.h"
#include "platform/foundation/Localization.h"

void ActivityTypeSettingsController::buildSections() {
  sections.push_back({SettingsRow::valueRow(
      "Color picker",
      [this] {
        return L(currentUser()->colorPickerType != ColorPickerTypePredefined ? "HSV"
                                                                             : "Predefined");
      },
      [this] {
        // Any value but predefined counts as HSV. The position is stored directly, so Predefined
        // has to stay first.
        pushChoice("", {L("Predefined"), L("HSV")}, {},
                   currentUser()->colorPickerType != ColorPickerTypePredefined ? 1 : 0,
                   [this](int i) {
                     Ref<User> user = currentUser();
                     user->colorPickerType = i;
                     saveUser(user);
                     reloadRow(0, 0);
                   });
      })});
}
