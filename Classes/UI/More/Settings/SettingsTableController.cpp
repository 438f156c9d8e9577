/*
 * Turns the SettingsRow sections of a subclass into table cells and routes taps and switch changes
 * back to the closures in those rows. The sections are filled while the view loads; after that the
 * row counts, the cells and the tap handling read the same vector, so a change to it needs a table
 * reload. The remaining helpers push screens, save the user and announce changes.
 */
#include "Classes/UI/More/Settings/SettingsTableController.h"

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"

// buildSections() is pure virtual and cannot be called from this constructor; it waits for
// viewDidLoad().
SettingsTableController::SettingsTableController(std::string titleKey, std::string backTitleKey)
    : AbstractViewController(ui::TableViewStyle::Grouped), backTitleKey_(std::move(backTitleKey)) {
  if (!titleKey.empty()) setTitle(L(titleKey));
}

void SettingsTableController::viewDidLoad() {
  // The rows must exist before the base class sets up its view. The empty check keeps a second
  // call from adding the same sections twice.
  if (sections.empty()) buildSections();
  AbstractViewController::viewDidLoad();
  setupBackButton();
}

void SettingsTableController::setupBackButton() {
  // Without a key the left bar items stay as they are.
  if (backTitleKey_.empty()) return;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonWithTitle(L(backTitleKey_), *this);
}

// An index outside the sections counts as zero rows. The cell and tap methods index the vector
// directly and rely on these counts.
int SettingsTableController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || size_t(section) >= sections.size()) return 0;
  return int(sections[size_t(section)].size());
}

Ref<ui::TableViewCell> SettingsTableController::cellForRowAtIndexPath(ui::TableView& table,
                                                                      ui::IndexPath indexPath) {
  const SettingsRow& row = sections[size_t(indexPath.section)][size_t(indexPath.row)];
  if (row.kind == SettingsRow::Kind::Switch) {
    auto cell = std::make_shared<SwitchViewCell>(
        themedIdentifierForIdentifier("SwitchCell", table, indexPath));
    cell->titleLabel->text = L(row.title);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    // The state is set before the target is attached, so drawing the row cannot run its write
    // closure. A row without isOn draws as off.
    cell->switchControl->setOn(row.isOn && row.isOn());
    // The button closure holds its own copy, because the reference to the row ends with this call
    // and the vector may change later.
    auto switched = row.switched;
    cell->switchControl->addTarget(ui::kValueChanged, [switched](ui::Control& sender) {
      if (switched) switched(static_cast<ui::Switch&>(sender).isOn());
    });
    cell->prepareForTableView(table, indexPath);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>(
      themedIdentifierForIdentifier("ValueCell", table, indexPath));
  cell->titleLabel->text = L(row.title);
  // The row can only turn shrinking on: with shrinkTitle false the label keeps the value the cell
  // gave it.
  cell->titleLabel->adjustsFontSizeToFitWidth =
      row.shrinkTitle || cell->titleLabel->adjustsFontSizeToFitWidth;
  // Shown as returned, since the closure translates its own text, unlike the title key above.
  cell->detailLabel->text = row.detail ? row.detail() : std::string();
  cell->setAccessoryType(row.disclosure ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                        : ui::TableViewCellAccessoryType::None);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void SettingsTableController::didSelectRowAtIndexPath(ui::TableView& table,
                                                      ui::IndexPath indexPath) {
  const SettingsRow& row = sections[size_t(indexPath.section)][size_t(indexPath.row)];
  // A switch row reacts through its control, so a tap beside it only clears the highlight, as does
  // a tap on a value row without an action.
  if (row.kind == SettingsRow::Kind::Switch || !row.selected) {
    table.deselectRowAtIndexPath(indexPath, true);
    return;
  }
  // The action may rebuild the table; keep a copy of the closure alive while it runs.
  auto action = row.selected;
  action();
}

// Compares untranslated keys section by section, and the first match wins. With sections {A, B}
// and {C}, the key C gives section 1, row 0.
std::optional<ui::IndexPath> SettingsTableController::indexPathForTitle(
    const std::string& titleKey) const {
  for (size_t s = 0; s < sections.size(); ++s)
    for (size_t r = 0; r < sections[s].size(); ++r)
      if (sections[s][r].title == titleKey) return ui::IndexPath{int(s), int(r)};
  return std::nullopt;
}

void SettingsTableController::saveUser(const Ref<User>& user) {
  UserService::sharedInstance().updateUser(user);
}

void SettingsTableController::postSettingsChanged() {
  NotificationCenter::defaultCenter().post(kGlobalSettingsChangedNotification);
}

// Replaces one placeholder at most: "%d of %d" with 5 becomes "5 of %d". A template without "%d"
// comes back unchanged.
std::string SettingsTableController::formatNumber(const std::string& templ, long long number) {
  std::string out = templ;
  size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

void SettingsTableController::pushChoice(const std::string& title, std::vector<std::string> values,
                                         std::vector<std::string> descriptions, int ticked,
                                         std::function<void(int)> handler) {
  auto list = std::make_shared<SelectValueViewController>();
  if (!title.empty()) list->setTitle(title);
  list->values = std::move(values);
  list->descriptions = std::move(descriptions);
  // May be -1, the result of indexOf() for a value that is not in the list.
  list->selectedIndex = ticked;
  list->handlerBlock = std::move(handler);
  pushScreen(list);
}

// Does nothing when this screen is not inside a navigation controller.
void SettingsTableController::pushScreen(const Ref<ui::ViewController>& screen) {
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}

// Draws one row again through cellForRowAtIndexPath(), which calls its closures anew.
void SettingsTableController::reloadRow(int section, int row) {
  if (tableView) tableView->reloadRowsAtIndexPaths({ui::IndexPath{section, row}});
}
