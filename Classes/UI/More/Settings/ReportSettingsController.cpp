/*
 * Builds the "Reports" settings as one section of four rows. The rows' closures fetch the current
 * user each time they run, so a reload is enough to show what is stored. A tap or switch changes
 * that user, saves it and then reloads the row or the table. The duration row converts between
 * list positions and stored format numbers through csvFormatForRow.
 */
#include "Classes/UI/More/Settings/ReportSettingsController.h"

#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/More/Settings/SelectCustomFormatController.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/Screen.h"

namespace {
// 3600 + 1800 + 20 seconds, that is 1 h 30 min 20 s: a format that writes seconds has some to
// show.
constexpr long long kDetailSeconds = 5420;
}

// The index is the row and the element the stored number: row 3 stands for format 5. Reordering
// only moves rows, while changing a number changes what a saved setting selects.
const std::vector<int>& ReportSettingsController::csvFormatForRow() {
  static const std::vector<int> formats{0, 3, 1, 5, 2, 4};
  return formats;
}

// Needs an entry for each row of csvFormatForRow, because buildSections reads both lists with the
// same index.
const std::vector<long long>& ReportSettingsController::csvExampleSecondsForRow() {
  static const std::vector<long long> seconds{5400, 5400, 5400, 5420, 5400, 5420};
  return seconds;
}

void ReportSettingsController::viewWillAppear(bool animated) {
  SettingsTableController::viewWillAppear(animated);
  // The custom pattern may have changed on the screen pushed from here, so the details are read
  // again on return.
  if (tableView) tableView->reloadData();
}

double ReportSettingsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone ? 44 : 66;
}

void ReportSettingsController::buildSections() {
  std::vector<SettingsRow> rows;
  rows.push_back(SettingsRow::valueRow(
      "CSV duration format",
      [this] {
        const int format = currentUser()->csvDurationFormat;
        // A format written from outside has no example: show the stored number.
        if (indexOf(csvFormatForRow(), format) < 0) return std::to_string(format);
        return FormatterService::csvFormatDuration(kDetailSeconds, format);
      },
      [this] {
        std::vector<std::string> values;
        for (size_t i = 0; i < csvFormatForRow().size(); ++i)
          values.push_back(FormatterService::csvFormatDuration(csvExampleSecondsForRow()[i],
                                                               csvFormatForRow()[i]));
        pushChoice("", values, {}, indexOf(csvFormatForRow(), currentUser()->csvDurationFormat),
                   [this](int i) {
                     Ref<User> user = currentUser();
                     // i is a list position, not a format: picking the third row gives i = 2 and
                     // stores 1.
                     user->csvDurationFormat = csvFormatForRow()[size_t(i)];
                     saveUser(user);
                     // The row is addressed by position, so this call has to change if the row
                     // stops being the first.
                     reloadRow(0, 0);
                   });
      }));
  rows.push_back(SettingsRow::switchRow(
      "Show year in CSV", [this] { return currentUser()->showYear; },
      [this](bool on) {
        Ref<User> user = currentUser();
        user->showYear = on;
        saveUser(user);
        // The year choice goes in before the day format, so that the rebuild already sees it.
        FormatterService& formatter = FormatterService::sharedInstance();
        formatter.setShowYear(on);
        formatter.setDayFormat(currentUser()->dayFormat);  // rebuilds the CSV date formatter
        reloadTableView();
      }));
  rows.push_back(SettingsRow::valueRow(
      "Custom CSV format",
      [] { return FormatterService::sharedInstance().formatDateTimeCSV(Clock::now()); },
      [this] { pushScreen(std::make_shared<SelectCustomFormatController>()); }));
  rows.push_back(SettingsRow::switchRow(
      "Show hierarchy in CSV", [this] { return currentUser()->showGroupPath; },
      [this](bool on) {
        Ref<User> user = currentUser();
        user->showGroupPath = on;
        saveUser(user);
        reloadTableView();
      }));
  sections.push_back(std::move(rows));
}
