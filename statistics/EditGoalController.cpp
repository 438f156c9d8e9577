/*
 * Edits a goal on a private copy and writes it to GoalService on Save. The rows show fields of
 * that copy, and each opens a screen that reports back through a callback, which updates the copy
 * and reloads the affected rows. The name is typed in a cell kept for the life of the screen.
 * Stored goals also get a second section for deletion, which asks first.
 */
#include "statistics/EditGoalController.h"

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "statistics/GoalAlertController.h"
#include "statistics/GoalDurationController.h"
#include "statistics/TextPattern.h"
#include "types/CategoriesRuleViewController.h"

// Copies the goal, so edits abandoned with Cancel do not reach the caller's object.
void EditGoalController::setGoal(const Ref<Goal>& goal) {
  goal_ = goal ? std::make_shared<Goal>(*goal) : nullptr;
}

// A missing goal or an unset category list both read as an empty list, so callers need no null
// checks.
std::vector<std::string> EditGoalController::types() const {
  return goal_ && goal_->categories ? *goal_->categories : std::vector<std::string>{};
}

void EditGoalController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // With no goal given, a blank one is edited. This must come first, as the title, the name cell
  // and the callbacks all use goal_.
  if (!goal_) goal_ = std::make_shared<Goal>();
  setTitle(L(isStored() ? "Edit goal" : "Create goal"));
  nameViewCell = std::make_shared<NameViewCell>();
  nameViewCell->nameValueField->didEndEditing = [this](ui::TextField& field) {
    goal_->name = field.text;
  };
  // Return ends the editing, and the didEndEditing handler above then stores the text in the goal.
  nameViewCell->nameValueField->shouldReturn = [](ui::TextField& field) {
    field.resignFirstResponder();
    return true;
  };
  nameViewCell->setupWithName(goal_->name.value_or(""));
  if (!isStored()) nameViewCell->nameValueField->becomeFirstResponder();
  tableView->scrollEnabled = false;
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
}

// Deleted types are dropped before the reload, so the type row and the name placeholder are drawn
// from the cleaned list.
void EditGoalController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // A type deleted while the editor stood under another tab is no longer one of the goal's.
  if (goal_) GoalService::dropDeletedTypes(*goal_);
  if (tableView) tableView->reloadData();
}

// Gives an empty text for no types, the names for one or two ("Run, Read"), and a count from three
// on ("3 activity types"). A GUID with no category is shown as unknown.
std::string EditGoalController::descForTypes(const std::vector<std::string>& list) {
  auto name = [](const std::string& guid) {
    Ref<LogCategory> c = CategoryService::sharedInstance().categoryByGUID(guid);
    return c ? c->name.value_or("") : L("Unknown");
  };
  if (list.empty()) return "";
  if (list.size() == 1) return name(list[0]);
  if (list.size() == 2) return fillPattern("%@, %@", {name(list[0]), name(list[1])});
  return fillPattern("%d activity types", {std::to_string(list.size())});
}

void EditGoalController::onSave() {
  Ref<User> user = currentUser();
  goal_->modifiedBy = user ? user->userDeviceId : std::nullopt;
  // The text is read from the field again because Save can be tapped while the name is still being
  // edited, before didEndEditing has run.
  goal_->name = nameViewCell->nameValueField->text;
  // An empty name is replaced by the type description, the same text the field shows as its
  // placeholder. Without types it stays empty and is passed on as such.
  if (goal_->name->empty() && !types().empty()) goal_->name = descForTypes(types());
  Error error;
  // Sync starts and the screen closes after a successful save. On failure the error is shown and
  // the editor stays open with its edits.
  if (GoalService::sharedInstance().saveOrUpdate(goal_, &error)) {
    SyncService::sharedInstance().syncSilently();
    if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
  } else {
    showAlertView(error);
  }
}

// The device id is set before the removal, so the goal handed to the service carries it. Success
// returns to the root screen, whereas onSave goes back a single step.
void EditGoalController::deleteGoal(const std::optional<std::string>& deviceId) {
  goal_->modifiedBy = deviceId;
  Error error;
  if (GoalService::sharedInstance().remove(goal_, &error)) {
    if (ui::NavigationController* nav = navigationController())
      nav->popToRootViewControllerAnimated(true);
  } else {
    showAlertView(error);
  }
}

void EditGoalController::askDelete() {
  Ref<User> user = currentUser();
  // The id is read when the question is asked and captured by value for the later confirmation;
  // with no user it is empty.
  const std::optional<std::string> deviceId = user ? user->userDeviceId : std::nullopt;
  auto alert = ui::AlertController::alertControllerWithTitle(L("Warning"), L("Delete goal?"),
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  alert->addAction(ui::AlertAction::actionWithTitle(
      L("Delete"), ui::AlertActionStyle::Destructive,
      [this, deviceId](ui::AlertAction&) { deleteGoal(deviceId); }));
  presentViewController(alert, true);
}

// Section 1 holds the delete row, which makes sense just for a goal that is already stored.
int EditGoalController::numberOfSectionsInTableView(ui::TableView&) { return isStored() ? 2 : 1; }

// Rows are 0 types, 1 name, 2 duration, 3 goal type and 4 alert. The callbacks reload rows by
// these numbers, and didSelectRowAtIndexPath switches on them, so all must change together.
Ref<ui::TableViewCell> EditGoalController::cellForRowAtIndexPath(ui::TableView& table,
                                                                 ui::IndexPath path) {
  if (path.section == 1) {
    auto cell = std::make_shared<ActionViewCell>();
    cell->setActionType(ActionViewCell::kActionTypeDelete);
    cell->setTitle(L("Delete"));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
  }
  if (path.row == 1) {
    const std::string placeholder = descForTypes(types());
    nameViewCell->nameValueField->placeholder = placeholder;
    nameViewCell->prepareForTableView(table, path);
    // The same name cell is returned each time, so a reload keeps the typed text; the other rows
    // are built anew from the goal.
    return nameViewCell;
  }
  auto cell = std::make_shared<DefaultViewCell>();
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  switch (path.row) {
    case 0:
      cell->titleLabel->text = L("Activity type");
      cell->detailLabel->text = descForTypes(types());
      break;
    case 2:
      cell->titleLabel->text = L("Goal duration");
      cell->detailLabel->text = goal_->durationString();
      break;
    case 3:
      cell->titleLabel->text = L("Goal type");
      cell->detailLabel->text = goal_->goalTypeString();
      break;
    default:
      cell->titleLabel->text = L("Alert");
      cell->detailLabel->text = goal_->alertString();
      break;
  }
  cell->prepareForTableView(table, path);
  // The alert row is the last of its section, so it has no line beneath it.
  if (path.row == 4 && cell->separatorView()) cell->separatorView()->hidden = true;
  return cell;
}

double EditGoalController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (path.section == 1) return isPad() ? 54 : 44;
  return AbstractViewController::heightForRowAtIndexPath(table, path);
}

void EditGoalController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 1) {
    askDelete();
    return;
  }
  // Closing the keyboard ends the name editing and so stores the typed text before another screen
  // opens.
  if (path.row == 1 || path.row == 2 || path.row == 4)
    nameViewCell->nameValueField->resignFirstResponder();
  switch (path.row) {
    case 0:
      openTypePicker();
      break;
    case 2:
      openDuration();
      break;
    case 3:
      openGoalType();
      break;
    case 4:
      openAlert();
      break;
    default:
      break;
  }
}

void EditGoalController::push(const Ref<ui::ViewController>& screen) {
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}

// The picker works on a temporary rule filled with the goal's types. Its result replaces the whole
// list, and a null rule clears it.
void EditGoalController::openTypePicker() {
  auto rule = std::make_shared<CategoryRule>();
  rule->ruleType = CategoryRuleTypeFromList;
  rule->ruleTypeCategories = types();
  auto picker = std::make_shared<CategoriesRuleViewController>();
  picker->categoryRule = rule;
  picker->hideArchived = true;
  picker->updateHandler = [this](const Ref<CategoryRule>& chosen) {
    goal_->categories = chosen ? chosen->ruleTypeCategories : std::vector<std::string>{};
    // The whole table is reloaded because the types feed two rows: their own and the name
    // placeholder.
    tableView->reloadData();
  };
  push(picker);
}

void EditGoalController::openDuration() {
  auto screen = std::make_shared<GoalDurationController>();
  screen->goalType = goal_->goalDurationType;
  screen->duration = goal_->duration;
  // Period and duration arrive together and are set together, since the row's text describes the
  // goal as a whole. Nothing is stored until Save.
  screen->editBlock = [this](int period, int64_t duration) {
    goal_->goalDurationType = period;
    goal_->duration = duration;
    tableView->reloadRowsAtIndexPaths({{0, 2}});
  };
  push(screen);
}

void EditGoalController::openGoalType() {
  auto list = std::make_shared<SelectValueViewController>();
  list->setTitle(L("Goal type"));
  list->values = {L("Limit duration"), L("Reach duration")};
  // Any goal type other than the limit selects the second choice; in the handler, any index other
  // than 1 means the limit.
  list->selectedIndex = goal_->goalType != Goal::kLimitDuration ? 1 : 0;
  list->handlerBlock = [this](int index) {
    goal_->goalType = index == 1 ? Goal::kReachDuration : Goal::kLimitDuration;
    tableView->reloadRowsAtIndexPaths({{0, 3}});
  };
  push(list);
}

// An unset sound file is passed to the screen as an empty string. The switch state and sound come
// back in one call and change the copy alone.
void EditGoalController::openAlert() {
  auto screen = std::make_shared<GoalAlertController>();
  screen->alertOnOff = goal_->alert;
  screen->soundFile = goal_->alertSoundFile.value_or("");
  screen->editBlock = [this](const std::string& sound, bool on) {
    goal_->alert = on;
    goal_->alertSoundFile = sound;
    tableView->reloadRowsAtIndexPaths({{0, 4}});
  };
  push(screen);
}
