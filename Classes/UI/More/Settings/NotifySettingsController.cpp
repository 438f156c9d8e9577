/*
 * Builds one section of rows over the reminder service's settings object, which is fetched when
 * the view loads. The interval, hours and reminder type rows each open another screen; its answer
 * is converted to the stored form, saved through the service and shown by reloading the table. The
 * switch saves too, but refreshes through a notification that this screen also observes.
 */
#include "Classes/UI/More/Settings/NotifySettingsController.h"

#include "Classes/Model/NotifySettings.h"
#include "Classes/Service/NotifyService.h"
#include "Classes/UI/More/Settings/SelectDayHoursController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"

// Runs parallel to intervalTitles(): index 3 is 20 here and "20 minutes" there. Change both lists
// together.
const std::vector<int>& NotifySettingsController::intervalMinutes() {
  static const std::vector<int> minutes{5, 10, 15, 20, 30, 60, 120};
  return minutes;
}

const std::vector<std::string>& NotifySettingsController::intervalTitles() {
  static const std::vector<std::string> titles{
      "5 minutes", "10 minutes", "15 minutes", "20 minutes", "30 minutes", "1 hour", "2 hours"};
  return titles;
}

// The position in this list is the stored reminder type, so reordering it would change the meaning
// of saved settings.
const std::vector<std::string>& NotifySettingsController::remindTypeTitles() {
  static const std::vector<std::string> titles{"All time", "When running activities",
                                               "When no running activities"};
  return titles;
}

void NotifySettingsController::viewDidLoad() {
  // Set before the base class sets up the screen, because the row callbacks use this pointer and
  // only the Remind value checks it for null.
  notifySettings = NotifyService::sharedInstance().notifySettings();
  SettingsTableController::viewDidLoad();
  NotificationCenter::defaultCenter().addObserver(kNotifyUpdatedNotification, this,
                                                  [this](const Notification&) {
                                                    // The table may not exist when the notification
                                                    // arrives.
                                                    if (tableView) tableView->reloadData();
                                                  });
}

void NotifySettingsController::save() { NotifyService::sharedInstance().save(notifySettings); }

void NotifySettingsController::buildSections() {
  std::vector<SettingsRow> rows;
  rows.push_back(SettingsRow::switchRow(
      "Remind", [this] { return notifySettings && notifySettings->enabled; },
      [this](bool on) {
        notifySettings->enabled = on;
        save();
        // Posted after saving, so observers find the new state stored; this screen's own observer
        // reloads the table.
        NotificationCenter::defaultCenter().post(kNotifyUpdatedNotification);
      }));
  rows.push_back(SettingsRow::valueRow(
      "Interval", [this] { return notifySettings->description(); },
      [this] {
        std::vector<std::string> values;
        for (const auto& t : intervalTitles()) values.push_back(L(t));
        // The tick is found by minutes, not by position: a stored 30 is at index 4, so "30
        // minutes" is ticked.
        pushChoice(L("Select interval"), values, {},
                   indexOf(intervalMinutes(), notifySettings->minutes), [this](int i) {
                     // Turns the picked position back into minutes; position 5, "1 hour", stores
                     // 60.
                     notifySettings->minutes = intervalMinutes()[size_t(i)];
                     save();
                     reloadTableView();
                   });
      }));
  // The hours have no short text, so the detail is left empty and the choice is seen only in the
  // grid.
  SettingsRow hoursRow = SettingsRow::valueRow(
      "Hours", [] { return std::string(); },
      [this] {
        auto grid = std::make_shared<SelectDayHoursController>();
        // The grid screen works on a converted value, so the settings change only when its handler
        // hands back an edited grid.
        grid->hours = SelectDayHoursController::gridFromValue(notifySettings->includeHours);
        grid->handlerBlock = [this](const SelectDayHoursController::Grid& edited) {
          notifySettings->includeHours = SelectDayHoursController::valueFromGrid(edited);
          save();
          reloadTableView();
        };
        pushScreen(grid);
      });
  rows.push_back(hoursRow);
  rows.push_back(SettingsRow::valueRow(
      "When",
      [this] {
        const int type = notifySettings->type;
        // An unknown type shows as its number, so a stored 3 reads "3"; the check also keeps the
        // index below within the list.
        if (type < 0 || type >= int(remindTypeTitles().size())) return std::to_string(type);
        return L(remindTypeTitles()[size_t(type)]);
      },
      [this] {
        std::vector<std::string> values;
        for (const auto& t : remindTypeTitles()) values.push_back(L(t));
        int ticked = notifySettings->type;
        // With an unknown type no position fits, so -1 is passed instead of ticking a wrong
        // choice.
        if (ticked < 0 || ticked >= int(values.size())) ticked = -1;
        pushChoice(L("Select remind type"), values, {}, ticked, [this](int i) {
          notifySettings->type = i;
          save();
          reloadTableView();
        });
      }));
  // The rows are moved in last, as one section, once all four have been added.
  sections.push_back(std::move(rows));
}
