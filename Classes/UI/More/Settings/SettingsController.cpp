/*
 * Declares the rows of a settings menu in three groups, which the inherited table code draws and
 * handles. Most rows only push a screen; the theme row pushes a choice list instead, and the
 * passcode row also shows whether the lock is on. The detail closures ask ApplicationTheme and
 * PinLatch at each draw, so a change shows once the table reloads.
 */
#include "Classes/UI/More/Settings/SettingsController.h"

#include "Classes/UI/More/About/TwitterSettingsViewController.h"
#include "Classes/UI/More/Settings/ActivitySettingsController.h"
#include "Classes/UI/More/Settings/ActivityTypeSettingsController.h"
#include "Classes/UI/More/Settings/AdvancedSettingsController.h"
#include "Classes/UI/More/Settings/FormatterSettingsController.h"
#include "Classes/UI/More/Settings/GoalSettingsController.h"
#include "Classes/UI/More/Settings/HistorySettingsController.h"
#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/PinLatchSettingsViewController.h"
#include "Classes/UI/More/Settings/ReportSettingsController.h"
#include "Classes/UI/More/Settings/WarningSettingsController.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

void SettingsController::chooseTheme(const std::string& internalName) {
  ApplicationTheme::changeTheme(internalName);
}

void SettingsController::viewWillAppear(bool animated) {
  SettingsTableController::viewWillAppear(animated);
  // The passcode screen may have changed the lock while this screen was covered.
  if (tableView && tableView->hasLoaded()) tableView->reloadData();
}

// setupBackButton() makes a new item rather than restyling the old one, so it has to run again
// here.
void SettingsController::updateTheme() {
  SettingsTableController::updateTheme();
  setupBackButton();
}

// The detail is empty and the screen is built anew on each tap, so Screen needs a default
// constructor.
template <class Screen>
SettingsRow SettingsController::opens(const std::string& title) {
  return SettingsRow::valueRow(
      title, [] { return std::string(); }, [this] { pushScreen(std::make_shared<Screen>()); });
}

void SettingsController::buildSections() {
  SettingsRow theme = SettingsRow::valueRow(
      "Theme", [] { return L(ApplicationTheme::currentTheme()->name.value_or("")); },
      [this] {
        const auto& names = ApplicationTheme::availableThemes();
        // Gives -1 when the current theme's name is not in the list.
        const int ticked = indexOf(names, ApplicationTheme::currentTheme()->name.value_or(""));
        // The handler gets a position, not a name, so availableThemeNames() must keep the order of
        // availableThemes(): position 2 applies the third internal name.
        pushChoice(L("Select theme"), ApplicationTheme::availableThemeNames(), {}, ticked,
                   [](int i) { chooseTheme(ApplicationTheme::availableThemes()[size_t(i)]); });
      });
  SettingsRow passcode = opens<PinLatchSettingsViewController>("Passcode Lock");
  // Replaces the empty detail from opens() and keeps its tap action.
  passcode.detail = [] { return L(PinLatch::sharedLock().isPasscodeRequired() ? "On" : "Off"); };

  SettingsRow twitter = opens<TwitterSettingsViewController>("Twitter");
  sections.push_back({theme, opens<WarningSettingsController>("Warnings"),
                      opens<FormatterSettingsController>("Formats"), passcode, twitter});
  sections.push_back(
      {opens<ActivitySettingsController>("Activities"), opens<HistorySettingsController>("History"),
       opens<ActivityTypeSettingsController>("Activity types"),
       opens<ReportSettingsController>("Reports"), opens<GoalSettingsController>("Goals")});
  sections.push_back({opens<AdvancedSettingsController>("Advanced")});
}
