/*
 * Shows two rows of chart settings and writes each choice straight to the current user. A tap on a
 * row pushes a list filled from a fixed table of choices. The list hands back an index, which the
 * handler checks, turns into a stored value and saves through UserService before the table is
 * reloaded. The rows read the user again on reload, so no copy of the settings is kept here.
 */
#include "statistics/BarChartSettingsController.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

// The position in this list is the stored plot kind, so reordering the names would change the
// meaning of saved settings.
std::vector<std::string> BarChartSettingsController::graphTypeNames() {
  return {L("Histogram"), L("Line"), L("Area")};
}

// The table is a function-local static, so the returned reference stays valid for the life of the
// program.
const std::vector<int>& BarChartSettingsController::maxHourValues() {
  static const std::vector<int> values{1, 2, 4, 8, 16, 24};
  return values;
}

void BarChartSettingsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Settings"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
}

// Without a user the rows fall back to kind 0 and 24 hours.
Ref<ui::TableViewCell> BarChartSettingsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                         ui::IndexPath path) {
  Ref<User> user = currentUser();
  auto cell = std::make_shared<DefaultViewCell>();
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  if (path.row == kGraphTypeRow) {
    cell->titleLabel->text = L("Graph type");
    const std::vector<std::string> names = graphTypeNames();
    const int stored = user ? user->barChartPlotType : 0;
    // A stored kind outside the list gives a blank detail: with three names, 3 or -1 shows
    // nothing.
    cell->detailLabel->text =
        stored >= 0 && stored < int(names.size()) ? names[size_t(stored)] : "";
  } else {
    cell->titleLabel->text = L("Max hours");
    cell->detailLabel->text = std::to_string(user ? user->barChartMaxHour : 24);
  }
  cell->prepareForTableView(table, path);
  return cell;
}

void BarChartSettingsController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.row == kGraphTypeRow) {
    chooseGraphType();
  } else {
    chooseMaxHours();
  }
}

void BarChartSettingsController::chooseGraphType() {
  auto list = std::make_shared<SelectValueViewController>();
  list->setTitle(L("Graph type"));
  list->values = graphTypeNames();
  list->selectedIndex = currentUser()->barChartPlotType;
  // The user is fetched when the choice is made, not when the list opens.
  list->handlerBlock = [this](int index) {
    if (index < 0 || index >= int(graphTypeNames().size())) return;
    Ref<User> user = currentUser();
    user->barChartPlotType = index;
    UserService::sharedInstance().updateUser(user);
    tableView->reloadData();
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

void BarChartSettingsController::chooseMaxHours() {
  const std::vector<int>& hours = maxHourValues();
  auto list = std::make_shared<SelectValueViewController>();
  list->setTitle(L("Max hours"));
  for (int h : hours) list->values.push_back(std::to_string(h));
  auto stored = std::find(hours.begin(), hours.end(), currentUser()->barChartMaxHour);
  // The list needs a position, not an hour: a stored 8 selects index 3, and an hour missing from
  // the table, such as 5, gives -1.
  list->selectedIndex = stored == hours.end() ? -1 : int(stored - hours.begin());
  list->handlerBlock = [this](int index) {
    const std::vector<int>& values = maxHourValues();
    if (index < 0 || index >= int(values.size())) return;
    Ref<User> user = currentUser();
    // What is saved is the hour itself, so index 4 stores 16.
    user->barChartMaxHour = values[size_t(index)];
    UserService::sharedInstance().updateUser(user);
    tableView->reloadData();
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}
