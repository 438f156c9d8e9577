/*
 * Shows the goals from goalTimes, a local copy of what GoalService returns, and rereads that copy
 * when a goal or log notification arrives or the reorder mode ends. The table callbacks index
 * straight into it, so a change to the copy has to be followed by a table reload. Reordering moves
 * entries in the copy alone until onUpdate passes the new order to the service. The navigation bar
 * follows the mode: setupNavBar sets the normal buttons, handleLongPress swaps in Save and Cancel,
 * and leaveEditing brings the normal ones back.
 */
#include "statistics/GoalsController.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/GoalService.h"
#include "Classes/UI/Common/EmptyDataSetCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TabBarController.h"
#include "statistics/EditGoalController.h"
#include "statistics/GoalDetailsController.h"
#include "statistics/GoalViewCell.h"
#include "Classes/UI/Common/CoachMarksView.h"
#include "platform/uikit/GestureRecognizer.h"

namespace {

std::string upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char, which a byte of a multi-byte
  // character can be. Letters are converted one byte at a time, so this is not full Unicode
  // upper-casing.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

GoalsController::GoalsController() = default;

// The timer and the observers hold blocks that capture a bare this, so both must be gone before
// the object is.
GoalsController::~GoalsController() {
  stopTimer();
  NotificationCenter::defaultCenter().removeObserver(this);
}

void GoalsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Goals"));
  navigationItem().title = title();
  // Filled before the notifications are registered; viewWillAppear reloads the table from this
  // copy without asking the service again.
  goalTimes = GoalService::sharedInstance().goalTimesForGoals();
  setupNavBar();
  // Touch and hold on the list starts reordering.
  if (tableView)
    ui::LongPressGestureRecognizer::attach(*tableView, kLongPressSeconds,
                                           [this](ui::View&) { handleLongPress(); });
  auto refresh = [this](const Notification&) { goalsUpdated(); };
  NotificationCenter::defaultCenter().addObserver(kGoalUpdatedNotification, this, refresh);
  NotificationCenter::defaultCenter().addObserver(kLogAddedNotification, this, refresh);
}

// Replaces the items on both sides whatever was there, so it also serves to remove the Save and
// Cancel of the reorder mode.
void GoalsController::setupNavBar() {
  if (!isPad()) {
    // As the user's third tab the list is a root screen with nothing to go back to.
    if (currentUser()->thirdTab == ThirdTabTypeGoals) {
      navigationItem().leftBarButtonItems.clear();
    } else if (view()->frame().width() < 325) {
      // Pushed from the More tab on a narrow phone.
      navigationItem().leftBarButtonItems =
          NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
    } else {
      navigationItem().leftBarButtonItems.clear();
    }
  } else {
    // A tablet always shows the goals as a tab of their own, with no left item: the reorder
    // mode's Cancel must not stay behind once the mode is left.
    navigationItem().leftBarButtonItems.clear();
  }
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
}

void GoalsController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // Stopping first keeps a second appearance without a disappearance in between from leaving two
  // timers, which would post every tick twice.
  stopTimer();
  activityTimer = Timer::scheduledTimerWithTimeInterval(1.0, true, [this] { onTick(); });
  tableView->reloadData();
  showCoachMarks();
}

void GoalsController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  stopTimer();
}

// May be called repeatedly: the reference is cleared, so the destructor's call after
// viewWillDisappear does nothing.
void GoalsController::stopTimer() {
  if (activityTimer) activityTimer->invalidate();
  activityTimer = nullptr;
}

void GoalsController::onTick() {
  NotificationCenter::defaultCenter().post(kGoalTickNotification);
}

void GoalsController::updateTheme() {
  AbstractViewController::updateTheme();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
}

void GoalsController::goalsUpdated() {
  // Must come before the reload, which takes the row count and contents from goalTimes.
  goalTimes = GoalService::sharedInstance().goalTimesForGoals();
  setupNavBar();
  if (tableView) tableView->reloadData();
}

// Prepares a new goal with starting values: a limit of 7200 seconds (2 hours) per activity, with
// the alert on. Nothing is stored here and goalTimes stays as it is; the goal is only handed to
// the editor.
void GoalsController::onAdd() {
  auto goal = std::make_shared<Goal>();
  goal->alert = true;
  goal->duration = 7200;
  goal->goalDurationType = Goal::kPerActivity;
  goal->alertSoundFile = "alarm3.aiff";
  goal->goalType = Goal::kLimitDuration;
  auto editor = std::make_shared<EditGoalController>();
  editor->setGoal(goal);
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

void GoalsController::viewWillTransitionToSize(ui::Size size) {
  AbstractViewController::viewWillTransitionToSize(size);
  if (tableView) tableView->reloadData();
}

void GoalsController::handleLongPress() {
  // An empty list has only its placeholder row, and a hold during reordering must not start the
  // mode again.
  if (goalTimes.empty() || tableView->isEditing()) return;
  // The bar is hidden on tablets only, while leaveEditing shows it again on every device.
  if (isPad()) hideTabBar();
  tableView->setEditing(true, true);
  tableView->reloadData();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onUpdate(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancelEdit(); });
}

void GoalsController::moveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
  if (from.row < 0 || from.row >= int(goalTimes.size())) return;
  // Copied out first, because erase destroys the element and shifts those after it.
  GoalTime moved = goalTimes[size_t(from.row)];
  goalTimes.erase(goalTimes.begin() + from.row);
  // The target counts positions after the removal. With A, B, C, D, moving row 0 to row 2 leaves
  // B, C, D and then gives B, C, A, D. The upper limit is the shortened size, 3 here, which
  // appends at the end.
  const int at = std::clamp(to.row, 0, int(goalTimes.size()));
  goalTimes.insert(goalTimes.begin() + at, moved);
  tableView->reloadData();
}

void GoalsController::onUpdate() {
  std::vector<Ref<Goal>> goals;
  for (const GoalTime& t : goalTimes)
    if (t.goal) goals.push_back(t.goal);
  // The order must be stored before leaveEditing, which rereads the goals from the service and
  // would otherwise lose the moves.
  GoalService::sharedInstance().updateOrders(goals);
  leaveEditing();
}

void GoalsController::onCancelEdit() { leaveEditing(); }

void GoalsController::leaveEditing() {
  tableView->setEditing(false, true);
  // Rereading is what makes Cancel work: the moves lived only in goalTimes and are overwritten by
  // the stored order.
  goalTimes = GoalService::sharedInstance().goalTimesForGoals();
  tableView->reloadData();
  setupNavBar();
  showTabBar();
}

// Prefers the app's own tab bar controller and falls back to the one this screen sits in; with
// neither, nothing happens.
void GoalsController::setTabBarHidden(bool hidden) {
  if (ZentrelAppDelegate* app = ZentrelAppDelegate::shared(); app && app->tabBarController) {
    app->tabBarController->setTabBarHidden(hidden, true);
  } else if (ui::TabBarController* tabs = tabBarController()) {
    tabs->tabBar.hidden = hidden;
  }
}

void GoalsController::showTabBar() { setTabBarHidden(false); }
void GoalsController::hideTabBar() { setTabBarHidden(true); }

Ref<ui::TableViewCell> GoalsController::emptyDataSetCell() {
  return EmptyDataSetCell::emptyDataCellWithTitle(
      upper(L("No goals")), L("You have no goals. Create goals and reach them by pressing on \"+\""));
}

void GoalsController::showCoachMarks() {
  // With fewer than two goals there is no order to change. This returns before the flag is set, so
  // the hint still appears once a second goal exists.
  if (goalTimes.size() < 2) return;
  UserDefaults& defaults = UserDefaults::standardUserDefaults();
  if (defaults.boolForKey(kCoachMarksShownKey)) return;
  // Set before the overlay is built, so later appearances skip the hint even if this one is cut
  // short.
  defaults.setBool(true, kCoachMarksShownKey);
  defaults.synchronize();
  // The outermost controller is preferred, so that the overlay covers the bars as well: the app's
  // tab bar controller, then this screen's, then the navigation controller, and last this screen
  // itself.
  ui::ViewController* host = tabBarController();
  if (ZentrelAppDelegate* app = ZentrelAppDelegate::shared(); app && app->tabBarController)
    host = app->tabBarController.get();
  if (!host) host = navigationController();
  if (!host) host = this;
  const ui::Rect bounds = host->view()->bounds();
  // The highlighted area keeps 20 points free on either side: a view 320 wide gives a mark 280
  // wide.
  auto marks = std::make_shared<CoachMarksView>(
      bounds,
      std::vector<CoachMarksView::Mark>{
          {ui::Rect(20, 70, view()->frame().width() - 40, 150),
           L("Tapping and holding a cell on 'Goals' screen will allow you to edit goals order. ")}});
  host->view()->addSubview(marks);
  marks->start();
  coachMarksView = marks;
}

// An empty list still reports one row, which holds the "No goals" placeholder.
int GoalsController::numberOfRowsInSection(ui::TableView&, int) {
  return goalTimes.empty() ? 1 : int(goalTimes.size());
}

Ref<ui::TableViewCell> GoalsController::cellForRowAtIndexPath(ui::TableView& table,
                                                              ui::IndexPath path) {
  if (goalTimes.empty()) return emptyDataSetCell();
  // A new cell is made for each request rather than a reused one. The index is not checked here,
  // so the row count the table knows must match goalTimes.
  auto cell = std::make_shared<GoalViewCell>();
  cell->setupWithGoal(goalTimes[size_t(path.row)]);
  cell->prepareForTableView(table, path);
  return cell;
}

double GoalsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  if (!goalTimes.empty()) return 56;
  // A placeholder cell is built just to read its height; 56 is the fallback.
  auto empty = std::dynamic_pointer_cast<EmptyDataSetCell>(emptyDataSetCell());
  return empty ? empty->height : 56;
}

void GoalsController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // A tap on the placeholder opens nothing.
  if (goalTimes.empty() || path.row >= int(goalTimes.size())) return;
  auto details = std::make_shared<GoalDetailsController>();
  details->goal = goalTimes[size_t(path.row)].goal;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(details, true);
}
