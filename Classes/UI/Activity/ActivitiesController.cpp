/*
 * Runs a table with the current activities in section 0 and a grid of activity types and groups in
 * section 1. A press on a grid button or a row leads, after an optional confirmation, to start,
 * pause, stop or resume, which hand the change to LogService and go on to sync, intents, posts and
 * comments once it is stored. The rows come from timeLogs and rowGoalTimes, the grid from
 * currentGroup and categories; each pair has to change together, before the table is reloaded.
 * Notifications about logs, types, goals, settings and restored backups arrive in onUpdate, which
 * reads the lists again. A one-second timer runs while the screen is visible and only posts a
 * tick.
 */
#include "Classes/UI/Activity/ActivitiesController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/Plan.h"
#include "Classes/Model/TwitterSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/Service/Utils.h"
#include "Classes/UI/Activity/ArchivedCategories.h"
#include "Classes/UI/Activity/CurrentActivityItem.h"
#include "Classes/UI/Activity/SelectCategoryViewCell.h"
#include "Classes/UI/Common/CommentController.h"
#include "Classes/UI/Common/EditDateController.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "bridge/Kickvane.h"
#include "bridge/PauseIntent.h"
#include "bridge/ResumeIntent.h"
#include "bridge/StopIntent.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/intents/Interaction.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

namespace {

// The outcome is just logged: the activity has already been changed by then, and a failed donation
// does not affect it.
void donate(const Ref<Intent>& intent) {
  Interaction(intent, nullptr).donateInteraction([](const Error* error) {
    if (error)
      ZLOG_ERROR("Error while donating");
    else
      ZLOG_DEBUG("Donated successfully");
  });
}

// A missing text, an empty one and one made of spaces count as blank (all_of is true for an empty
// range); a tab or a line break does not.
bool isBlank(const std::optional<std::string>& text) {
  if (!text) return true;
  return std::all_of(text->begin(), text->end(), [](char c) { return c == ' '; });
}

}  // namespace

ActivitiesController::ActivitiesController() : AbstractViewController() {
  // The tab bar stays visible over the Activities tab.
  hidesBottomBarWhenPushed = false;
}

// The timer's block holds a bare pointer to this screen, so the timer has to be stopped before the
// object goes.
ActivitiesController::~ActivitiesController() { invalidateTimer(); }

std::string ActivitiesController::imageName() {
  return ApplicationTheme::currentTheme()->activitiesTabImageName.value_or("");
}

void ActivitiesController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Activities"));
  currentGroup = nullptr;
  categories = withoutArchived(categoriesAndGroupsOrCategoriesOnly());
  // The lists are filled before the observers are added, so a notification finds a complete screen
  // to update.
  initTimeLogs();
  setAddButton();

  // The base screen registered under its own address; this screen shares it.
  const void* owner = static_cast<AbstractViewController*>(this);
  auto& center = NotificationCenter::defaultCenter();
  auto update = [this](const Notification& n) { onUpdate(n); };
  center.addObserver(kLogAddedNotification, owner, update);
  center.addObserver(kCategoryUpdatedNotification, owner, update);
  center.addObserver(kBackupRestoredNotification, owner, update);
  // A settings change rebuilds the grid here instead of only reloading the table.
  center.removeObserver(owner, kGlobalSettingsChangedNotification);
  // Added after the removal, not before: both registrations have the same owner and name, so the
  // reverse order would take this one away too.
  center.addObserver(kGlobalSettingsChangedNotification, owner, update);
  center.addObserver(kGoalUpdatedNotification, owner, update);
  // Log changes, goal changes and a restored backup have a second observer, because besides the
  // rows they can move the moments at which alerts are due. Type and settings changes only rebuild
  // the screen.
  auto alerts = [this](const Notification& n) { updateAllNotifications(&n); };
  center.addObserver(kLogAddedNotification, owner, alerts);
  center.addObserver(kGoalUpdatedNotification, owner, alerts);
  center.addObserver(kBackupRestoredNotification, owner, alerts);
  // The alerts kept from the last run: due ones are delivered, the rest scheduled from the data.
  updateAllNotifications();
  ZLOG_DEBUG("View loaded");
}

void ActivitiesController::setAddButton() {
  // The whole list of items is assigned, so calling this again replaces the button instead of
  // adding another.
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
}

// The button is made anew by the factory after the base class has switched, rather than restyled
// in place.
void ActivitiesController::updateTheme() {
  AbstractViewController::updateTheme();
  setAddButton();
}

void ActivitiesController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // Stops a timer left from an earlier appearance; otherwise two would run and the tick would come
  // twice a second.
  invalidateTimer();
  activityTimer = Timer::scheduledTimerWithTimeInterval(1.0, true, [this] { onTick(); });
  // The running rows kept the time of when the screen was last seen; show the current one now,
  // not a second later.
  onTick();
  Ref<User> user = currentUser();
  // True keeps the device awake. The screen may lock only when the user's setting asks for it, so
  // without a user it stays on.
  ui::Application::sharedApplication().idleTimerDisabled = !(user && user->lockActivitiesScreen);
  // Read again here because the device may have been turned while another screen was in front;
  // itemsPerRow() depends on it.
  toOrientation = ui::Screen::mainScreen().orientation();
  if (whatsNewPresenter()) whatsNewPresenter()(*this);
}

// The function lives in a local static and is returned by reference, so a single assignment from
// outside serves every instance of this screen. Until then it is empty, which viewWillAppear
// checks before calling it.
std::function<void(ui::ViewController&)>& ActivitiesController::whatsNewPresenter() {
  static std::function<void(ui::ViewController&)> presenter;
  return presenter;
}

void ActivitiesController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  invalidateTimer();
  // The idle timer belongs to the whole application, so it is given back when this screen leaves;
  // otherwise other screens would keep the device awake too.
  ui::Application::sharedApplication().idleTimerDisabled = false;
}

void ActivitiesController::viewDidUnload() {
  AbstractViewController::viewDidUnload();
  invalidateTimer();
}

// May be called any number of times: after the first call the pointer is null and nothing is left
// to stop. Disappearing, unloading and destruction all rely on this.
void ActivitiesController::invalidateTimer() {
  if (activityTimer) activityTimer->invalidate();
  activityTimer = nullptr;
}

void ActivitiesController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                            double duration) {
  AbstractViewController::willRotateToInterfaceOrientation(orientation, duration);
  // Set before the reload, because the number of grid rows and the buttons in each row are worked
  // out from it.
  toOrientation = orientation;
  if (tableView) tableView->reloadData();
}

// A size change takes the same path as a rotation, with the orientation the screen reports now, so
// the grid is laid out again in both cases.
void ActivitiesController::viewWillTransitionToSize(ui::Size size) {
  AbstractViewController::viewWillTransitionToSize(size);
  willRotateToInterfaceOrientation(ui::Screen::mainScreen().orientation(), 0);
}

// A start, pause, resume, stop or edit the database did not take: the person is told why, nothing
// that follows a change (intents, sync, posts, comment prompts) happens, and the rows show what is
// stored (another process may have stopped or removed the activity).
void ActivitiesController::showRefusal(const Error& error) {
  initTimeLogs();
  if (tableView) tableView->reloadData();
  showAlertView(error);
}

void ActivitiesController::tellNotKept(const std::vector<LogService::UnstartedRemoval>& removed) {
  // One alert, however many a start's rule closed: one is shown at a time.
  std::string title, message;
  // The first removal supplies the alert's title and message. Each further one adds a line to the
  // message with its own heading, since the title already belongs to the first. An empty list
  // shows nothing.
  for (const auto& gone : removed) {
    const Ref<LogCategory> type =
        gone.typeGuid ? CategoryService::sharedInstance().categoryByGUID(*gone.typeGuid) : nullptr;
    // The type may have no guid, be gone or have no name; the heading then speaks of "the
    // activity" in general.
    const std::string name = type && type->name ? *type->name : std::string();
    const std::string heading =
        name.empty() ? L("The activity was not kept") : LFormat("%@ was not kept", name);
    const std::string why = LFormat("It had not started yet: its start is %@.",
                                    FormatterService::sharedInstance().formatDateTime(gone.start));
    if (title.empty()) {
      title = heading;
      message = why;
    } else {
      message += "\n" + heading + ". " + why;
    }
  }
  if (!title.empty()) showAlertTitle(title, message);
}

// Both members are replaced together: the goal figures are made from exactly this list, and the
// rows draw on both. The table is not reloaded here; callers do that.
void ActivitiesController::initTimeLogs() {
  timeLogs = LogService::sharedInstance().currentActivities();
  rowGoalTimes = std::make_shared<CurrentGoalTimes>(timeLogs);
}

std::vector<Ref<LogCategory>> ActivitiesController::categoriesAndGroupsOrCategoriesOnly() {
  Ref<User> user = currentUser();
  CategoryService& service = CategoryService::sharedInstance();
  // Without a user the grid is flat, the same as with the groups setting off.
  return user && user->activityTabShowGroups ? service.categories() : service.categoriesOnly();
}

// Group and list change together, because a null currentGroup also means that the grid has no back
// button and that positions equal indexes. The caller reloads the table.
void ActivitiesController::showTopLevel() {
  currentGroup = nullptr;
  categories = withoutArchived(categoriesAndGroupsOrCategoriesOnly());
}

// From here on position 0 of the grid is the back button and the group's children start at
// position 1. The caller reloads the table.
void ActivitiesController::openGroup(const Ref<CategoryGroup>& group) {
  currentGroup = group;
  categories = withoutArchived(group->children);
}

// Just announces the second. The table is not reloaded for it; what shows a running time has to
// listen for the notification.
void ActivitiesController::onTick() {
  NotificationCenter::defaultCenter().post(kTimerTickNotification);
}

void ActivitiesController::onUpdate(const Notification& notification) {
  static const char* const kStateEvents[] = {"start", "resume", "pause", "stop"};
  std::string event;
  if (notification.userInfo.isDictionary() && notification.userInfo.contains("event"))
    event = notification.userInfo["event"].asString();
  // A notification without a dictionary or without "event" leaves the text empty and so counts as
  // a possible change of the types. With one of the four state events an open group stays open.
  const bool stateChange = std::any_of(std::begin(kStateEvents), std::end(kStateEvents),
                                       [&](const char* e) { return event == e; });
  // Anything but a state change may have changed the types: back to the top of the grid.
  if (!stateChange) showTopLevel();
  initTimeLogs();
  if (tableView) tableView->reloadData();
}

// --- Grid ---

unsigned ActivitiesController::itemsPerRow() {
  // A phone has 4 buttons in a row whichever way it is held. A pad has 6 upright and 7 in any
  // other orientation.
  if (ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Pad) return 4;
  return toOrientation == ui::InterfaceOrientation::Portrait ||
                 toOrientation == ui::InterfaceOrientation::PortraitUpsideDown
             ? 6
             : 7;
}

void ActivitiesController::didButtonPressed(int position) {
  // Turns a grid position into an index of categories. At the top level position 3 is
  // categories[3]; inside a group it is categories[2], because the back button takes position 0.
  // cellForRowAtIndexPath lays the buttons out by the same shift, so the two must be changed
  // together.
  size_t index = 0;
  if (currentGroup) {
    if (position <= 0) {
      Ref<LogCategory> parent;
      if (currentGroup->parentGuid)
        parent = CategoryService::sharedInstance().categoryByGUID(*currentGroup->parentGuid);
      // A parent that is gone leads to the top level.
      if (parent && parent->kind() == ModelKind::CategoryGroup)
        openGroup(std::static_pointer_cast<CategoryGroup>(parent));
      else
        showTopLevel();
      if (tableView) tableView->reloadData();
      return;
    }
    index = size_t(position - 1);
  } else {
    if (position < 0) return;
    index = size_t(position);
  }
  // A position past the end is ignored, for example one from a button drawn before the list became
  // shorter.
  if (index >= categories.size()) return;
  // A reference of its own, since opening a group replaces the list this item comes from, and the
  // confirmation may run later still.
  Ref<LogCategory> item = categories[index];
  if (item->kind() == ModelKind::CategoryGroup) {
    openGroup(std::static_pointer_cast<CategoryGroup>(item));
    if (tableView) tableView->reloadData();
    return;
  }
  Ref<User> user = currentUser();
  if (user && user->warnOnStartStopActivity) {
    // Decides the wording only. What happens to the other activities is settled by startRule()
    // when the start really takes place.
    const bool affectsOthers =
        user->actionOnStartNewActivity != ActionOnStartNewActivityNone && hasRunningActivities();
    confirm(affectsOthers
                ? L("Are you sure you want to pause/stop running activities and start this one?")
                : L("Are you sure you want to start the activity?"),
            L("Start"), [this, item] { start(item); });
  } else {
    start(item);
  }
}

// Returns as soon as the alert is presented; the work is done later by `run`, and only if the
// action button is chosen. Cancel has no handler, so it changes nothing. Whatever `run` needs must
// therefore be captured by value, as the callers do with the activity or type.
void ActivitiesController::confirm(const std::string& message, const std::string& action,
                                   std::function<void()> run) {
  auto alert = ui::AlertController::alertControllerWithTitle(L("Warning"), message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  alert->addAction(ui::AlertAction::actionWithTitle(
      action, ui::AlertActionStyle::Default, [run = std::move(run)](ui::AlertAction&) { run(); }));
  presentViewController(alert, true);
}

// --- Actions ---

int ActivitiesController::minDurationInSeconds() {
  // Turns the setting's choice into the number of seconds that start, pause, stop and resume hand
  // to the service: the one-minute choice becomes 60. A choice not listed gives 0.
  Ref<User> user = currentUser();
  switch (user ? user->activityMinDuration : 0) {
    case ActivityMinDuration10Seconds:
      return 10;
    case ActivityMinDuration1Minute:
      return 60;
    case ActivityMinDuration5Minutes:
      return 300;
    default:
      return 0;
  }
}

// Filters the list as it was last loaded, not the database, so the answer is as old as the last
// initTimeLogs(). Paused activities are left out.
std::vector<Ref<TimeLog>> ActivitiesController::runningActivities() {
  std::vector<Ref<TimeLog>> running;
  for (const auto& log : timeLogs)
    if (log->state == ActivityState::kRunning) running.push_back(log);
  return running;
}

bool ActivitiesController::hasRunningActivities() { return !runningActivities().empty(); }

LogService::OnStart ActivitiesController::startRule() {
  Ref<User> user = currentUser();
  // Without a user there is no setting to follow, so the other activities are left as they are.
  if (!user) return LogService::OnStart::kLeaveOthers;
  return LogService::onStartRule(user->actionOnStartNewActivity, user->pauseEnabled);
}

void ActivitiesController::start(const Ref<LogCategory>& type) {
  // Keeps the type alive through the start: the argument may refer to an entry of a list that is
  // rebuilt when the change is announced.
  const Ref<LogCategory> category = type;
  if (!category) return;
  UsageAnalytics::second().track("startActivity");
  Ref<User> user = currentUser();

  // With automatic resuming on, the first paused activity of the same type continues instead of a
  // second one being created. Types are compared by guid, and both must have one, so two
  // activities without a guid never match.
  if (UserDefaults::standardUserDefaults().boolForKey(kAutoResumeKey)) {
    Ref<TimeLog> paused;
    for (const auto& log : timeLogs) {
      if (log->state == ActivityState::kPaused && log->categoryGuid() && category->guid &&
          *log->categoryGuid() == *category->guid) {
        paused = log;
        break;
      }
    }
    if (paused) {
      // resume() does its own sync and donation and shows its own refusal, so nothing below may
      // run as well. The start post, the rating event and the comment prompt therefore belong to
      // new activities only.
      resume(paused);
      return;
    }
  }

  // Which activities run is decided by the service in the transaction that starts this one.
  Error error;
  std::vector<LogService::UnstartedRemoval> unstarted;
  Ref<TimeLog> started = LogService::sharedInstance().startForCategory(
      category, user ? user->userDeviceId : std::nullopt, startRule(), minDurationInSeconds(),
      std::nullopt, &error, &unstarted);
  if (!started) {
    // Nothing was stored: no intent, sync or post for it.
    showAlertView(error);
    return;
  }
  tellNotKept(unstarted);
  RatingPrompt::sharedInstance().userDidSignificantEvent();

  auto intent = std::make_shared<siri::Kickvane>();
  intent->type = category->name;
  donate(intent);
  SyncService::sharedInstance().syncSilently();
  // Action 0 is a start. A new activity has neither a comment nor a length yet, hence the empty
  // values.
  composeTweetAndSendIfNecessary(category, 0, std::nullopt, 0);
  // Brings the current activities back into view after a press far down in the grid. The count is
  // checked first because an empty section has no row 0 to scroll to.
  if (tableView && tableView->numberOfRowsInSection(0) > 0)
    tableView->scrollToRowAtIndexPath(ui::IndexPath{0, 0}, true);

  if (user && ruleSelects(user->commentOnStartCategoryRule, category->guid)) {
    ZLOG_DEBUG("Comment on start shown");
    openCommentEditor(started);
  }
}

void ActivitiesController::pausePressed(const Ref<TimeLog>& timeLog) {
  Ref<User> user = currentUser();
  if (user && user->warnOnStartStopActivity) {
    // The block holds its own reference to the activity, so it stays valid while the question is
    // open even if the rows are rebuilt meanwhile.
    confirm(L("Are you sure you want to pause the activity?"), L("Pause"), [this, timeLog] {
      ZLOG_INFO("Pause pressed");
      pause(timeLog);
    });
  } else {
    ZLOG_INFO("Paused without warn");
    pause(timeLog);
  }
}

void ActivitiesController::stopPressed(const Ref<TimeLog>& timeLog) {
  Ref<User> user = currentUser();
  if (user && user->warnOnStartStopActivity) {
    confirm(L("Are you sure you want to stop the activity?"), L("Stop"), [this, timeLog] {
      ZLOG_INFO("Stop pressed");
      stop(timeLog);
    });
  } else {
    ZLOG_INFO("Stopped without warn");
    stop(timeLog);
  }
}

void ActivitiesController::resumePressed(const Ref<TimeLog>& timeLog) {
  Ref<User> user = currentUser();
  if (user && user->warnOnStartStopActivity) {
    // Resuming can pause or stop others just as a start does, so the question says so. Pausing and
    // stopping concern one activity and need no such variant.
    const bool affectsOthers =
        user->actionOnStartNewActivity != ActionOnStartNewActivityNone && hasRunningActivities();
    confirm(affectsOthers
                ? L("Are you sure you want to pause/stop running activities and resume this one?")
                : L("Are you sure you want to resume the activity?"),
            L("Resume"), [this, timeLog] { resume(timeLog); });
  } else {
    resume(timeLog);
  }
}

void ActivitiesController::pause(const Ref<TimeLog>& log) {
  // Held here: the table, and the list the argument may live in, are rebuilt on the way.
  const Ref<TimeLog> timeLog = log;
  if (!timeLog) return;
  Ref<User> user = currentUser();
  // Set before the service is called, so that the device that made the change is on the object
  // when it is stored.
  timeLog->modifiedBy = user ? user->userDeviceId : std::nullopt;
  Error error;
  std::vector<LogService::UnstartedRemoval> unstarted;
  // On a refusal the method ends here: no sync and no donation may follow a change that was not
  // stored.
  if (!LogService::sharedInstance().pause(timeLog, minDurationInSeconds(), true, &error,
                                          &unstarted)) {
    showRefusal(error);
    return;
  }
  tellNotKept(unstarted);
  SyncService::sharedInstance().syncSilently();
  donatePause();
}

void ActivitiesController::stop(const Ref<TimeLog>& log) {
  // Held here: the table, and the list the argument may live in, are rebuilt on the way.
  const Ref<TimeLog> timeLog = log;
  if (!timeLog) return;
  Ref<User> user = currentUser();
  timeLog->modifiedBy = user ? user->userDeviceId : std::nullopt;
  Error error;
  std::vector<LogService::UnstartedRemoval> unstarted;
  if (!LogService::sharedInstance().stop(timeLog, minDurationInSeconds(), true, &error,
                                         &unstarted)) {
    showRefusal(error);
    return;
  }
  tellNotKept(unstarted);
  SyncService::sharedInstance().syncSilently();
  // Action 1 is a stop. Comment and duration are read after the service has closed the activity,
  // not before, so the post gets the final figures.
  composeTweetAndSendIfNecessary(timeLog->category(), 1, timeLog->comment, timeLog->duration());
  donateStop();
  // A stop that dropped a too-short activity leaves nothing to comment on.
  const bool removed = timeLog->timeIntervals.empty();
  if (!removed && user && ruleSelects(user->commentOnStopCategoryRule, timeLog->categoryGuid())) {
    ZLOG_DEBUG("Comment on stop shown");
    openCommentEditor(timeLog);
  }
}

void ActivitiesController::resume(const Ref<TimeLog>& log) {
  // Held here: the table, and the list the argument may live in, are rebuilt on the way.
  const Ref<TimeLog> timeLog = log;
  if (!timeLog) return;
  Ref<User> user = currentUser();
  timeLog->modifiedBy = user ? user->userDeviceId : std::nullopt;
  Error error;
  std::vector<LogService::UnstartedRemoval> unstarted;
  // The start rule goes along because resuming makes this activity a running one, and the service
  // has to decide about the others as it does for a start.
  if (!LogService::sharedInstance().resume(timeLog, startRule(), minDurationInSeconds(), &error,
                                           &unstarted)) {
    showRefusal(error);
    return;
  }
  tellNotKept(unstarted);
  donateResume(timeLog);
  SyncService::sharedInstance().syncSilently();
}

void ActivitiesController::donateStop() { donate(std::make_shared<siri::StopIntent>()); }

void ActivitiesController::donatePause() { donate(std::make_shared<siri::PauseIntent>()); }

void ActivitiesController::donateResume(const Ref<TimeLog>& timeLog) {
  // The intent names the type to resume, so nothing is donated when the activity has no type or
  // the type no longer exists.
  if (!timeLog || !timeLog->categoryGuid()) return;
  Ref<LogCategory> type =
      CategoryService::sharedInstance().categoryByGUID(*timeLog->categoryGuid());
  if (!type) return;
  auto intent = std::make_shared<siri::ResumeIntent>();
  intent->type = type->name;
  donate(intent);
}

// Compares guids, not pointers, since the rule may hold other objects for the same types. A
// missing rule or guid selects nothing. The comment prompts at start and stop and the posts all
// depend on this answer.
bool ActivitiesController::ruleSelects(const Ref<CategoryRule>& rule,
                                       const std::optional<std::string>& guid) {
  if (!rule || !guid) return false;
  for (const auto& type : rule->categories())
    if (type && type->guid == guid) return true;
  return false;
}

void ActivitiesController::openCommentEditor(const Ref<TimeLog>& timeLog) {
  auto editor = std::make_shared<CommentController>();
  editor->hidesBottomBarWhenPushed = true;
  editor->text = timeLog->comment.value_or("");
  auto nav = std::make_shared<ui::NavigationController>(editor);
  nav->hidesBottomBarWhenPushed = true;
  // A bare pointer on purpose: the controller owns the editor and the editor owns the handler, so
  // a counted reference in the handler would close a circle and none of them would be freed.
  ui::NavigationController* modal = nav.get();
  editor->editCommentHandler = [this, timeLog, modal](const std::string& text) {
    const std::optional<std::string> old = timeLog->comment;
    // Leaving an absent or empty comment empty saves nothing, while clearing an existing one such
    // as "abc" does count as a change. Text equal to the old comment is not saved either.
    const bool touched = !text.empty() || (old && !old->empty());
    if (touched && text != old.value_or("")) {
      timeLog->comment = text;
      Ref<User> user = currentUser();
      timeLog->modifiedBy = user ? user->userDeviceId : std::nullopt;
      Error error;
      if (LogService::sharedInstance().saveOrUpdate(timeLog, &error))
        SyncService::sharedInstance().syncSilently();
      else
        showAlertView(error);
    }
    // Reached for unchanged text as well, so finishing the editor closes it without a save being
    // needed.
    if (ui::ViewController* presenter = modal->presentingViewController())
      presenter->dismissViewControllerAnimated(true);
  };
  presentViewController(nav, true);
}

void ActivitiesController::composeTweetAndSendIfNecessary(const Ref<LogCategory>& category,
                                                          int actionType,
                                                          const std::optional<std::string>& comment,
                                                          int64_t duration) {
  Ref<User> user = currentUser();
  if (!user || !user->twitterSettings || !category) return;
  const TwitterSettings& settings = *user->twitterSettings;
  // 0 asks the setting for starts and 1 the one for stops; any other action type posts nothing.
  if (actionType == 0 ? !settings.postOnStart : actionType == 1 ? !settings.postOnStop : true)
    return;
  // The type has to be selected too: the switch alone is not enough for a post.
  if (!ruleSelects(settings.twitterCategoriesRule, category->guid)) return;

  // The keys are the placeholders the person can write in a template, such as "%activity%". A name
  // or comment that is missing is passed as empty text, because a key left out would leave its
  // placeholder standing in the post.
  const std::map<std::string, std::string> parameters{
      {"time", FormatterService::sharedInstance().formatTime(Clock::now())},
      {"activity", category->name.value_or("")},
      {"comment", isBlank(comment) ? "" : *comment},
      {"duration", FormatterService::formatDuration(duration, 1)},
  };
  const std::string& tmpl =
      actionType == 0 ? settings.twitterMessageTemplateStart : settings.twitterMessageTemplateStop;
  tweetMessage(Utils::stringFromTemplate(tmpl, parameters), user);
}

// --- Rows and the editors they open ---

void ActivitiesController::editLogPressed(const Ref<TimeLog>& timeLog) { pushEditor(timeLog); }

void ActivitiesController::pushEditor(const Ref<TimeLog>& timeLog) {
  // Without a navigation controller there is nowhere to push the editor, so the request is
  // dropped.
  if (!timeLog || !navigationController()) return;
  auto editor = std::make_shared<EditActivityController>();
  editor->setTimeLog(timeLog);
  navigationController()->pushViewController(editor, true);
}

void ActivitiesController::onAdd() {
  // The new activity exists only in memory at this point. It is filled in completely before the
  // editor gets it, and nothing is stored here.
  auto log = std::make_shared<TimeLog>();
  log->plan->alertTime = 1;
  log->startDate = smartStart();
  log->state = ActivityState::kRunning;
  pushEditor(log);
}

Date ActivitiesController::smartStart() {
  const Date now = Clock::now();
  // While something is running there is no gap to fill, so the new activity starts now.
  if (hasRunningActivities()) return now;
  DayInterval today(now);
  std::optional<Date> latest;
  // Looks for the latest end among today's intervals; those still open have no end and are passed
  // over.
  for (const auto& interval : LogService::sharedInstance().logsForDateRange(today.dateRange())) {
    if (!interval->range || !interval->range->toDate()) continue;
    if (!latest || *interval->range->toDate() > *latest) latest = interval->range->toDate();
  }
  // Closes the gap since the last activity: if it ended at 10:40 and it is now 11:00, the start
  // offered is 10:40. Without an end today, or with one that is not in the past, it is now.
  return latest && *latest < now ? *latest : now;
}

void ActivitiesController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  // Only section 0 reacts to a tap on the row; the grid's buttons report through didButtonPressed
  // instead. The range check covers a tap on a row whose activity has since left the list.
  if (path.section != 0 || path.row < 0 || size_t(path.row) >= timeLogs.size()) return;
  Ref<TimeLog> log = timeLogs[size_t(path.row)];
  Ref<User> user = currentUser();
  // The quick editor for the start needs the advanced tap style, a running activity and a start to
  // show. In every other case the full editor opens.
  if (!(user && user->cellTapStyle == CellTapStyleAdvanced &&
        log->state == ActivityState::kRunning && log->startDate)) {
    editLogPressed(log);
    return;
  }
  auto editor = std::make_shared<EditDateController>();
  editor->date = *log->startDate;
  ui::TableView* tablePtr = &table;
  editor->selectDateBlock = [this, log, tablePtr, path](Date date) {
    // The change goes to a copy, so the row keeps its start when the save is refused.
    Ref<TimeLog> copy = log->clone();
    copy->startDate = date;
    Ref<User> writer = currentUser();
    copy->modifiedBy = writer ? writer->userDeviceId : std::nullopt;
    Error error;
    bool saved = false;
    // The start must not fall before the end of an interval already recorded. With one from 9:00
    // to 10:00, a start of 9:30 is refused, while 10:00 itself is accepted.
    std::optional<Date> latestEnd;
    for (const auto& interval : copy->timeIntervals)
      if (interval->range && interval->range->toDate() &&
          (!latestEnd || *interval->range->toDate() > *latestEnd))
        latestEnd = interval->range->toDate();
    if (latestEnd && date < *latestEnd) {
      error =
          errorWithDomain(LogService::kErrorDomain, LogService::kErrorIntersection, L("Save error"),
                          L("You have intersecting intervals in current time log"));
    } else {
      // Saved only over the version the row showed when the editor opened.
      saved = LogService::sharedInstance().saveOrUpdate(copy, *log, &error);
    }
    if (!saved) {
      showRefusal(error);
      return;
    }
    // The row's own activity takes the new start only now that the copy has been stored.
    log->startDate = date;
    rowGoalTimes.reset();  // the start moved: the goals' figures are counted again
    // The table pointer is compared with the screen's present table before it is used, because the
    // table may have been replaced while the editor was open. The row may be gone too, hence the
    // count.
    if (tableView.get() == tablePtr && tablePtr->numberOfRowsInSection(0) > path.row)
      tablePtr->reloadRowsAtIndexPaths({path});
  };
  if (navigationController()) navigationController()->pushViewController(editor, true);
}

// --- Table ---

int ActivitiesController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return int(timeLogs.size());
  // Inside a group the back button takes a place of its own, so there is one position more than
  // there are types.
  const size_t positions = categories.size() + (currentGroup ? 1 : 0);
  const size_t perRow = std::max(1u, itemsPerRow());
  // Rounds up so that a partly filled last row counts: 9 positions at 4 per row give (9 + 3) / 4 =
  // 3 rows. The lower bound of 1 above keeps the division from being by zero.
  return int((positions + perRow - 1) / perRow);
}

Ref<ui::TableViewCell> ActivitiesController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   ui::IndexPath path) {
  const bool black = ApplicationTheme::currentTheme()->isBlackNew();
  if (path.section == 0) {
    auto cell = std::make_shared<CurrentActivityItem>(
        themedIdentifierForIdentifier("ActivityCellId", table, path));
    cell->delegate = this;
    cell->prepareForTableView(table, path);
    // The black theme is drawn without separators; a cell may lack either view, so both are
    // checked first.
    if (black) {
      if (cell->separatorView()) cell->separatorView()->hidden = true;
      if (cell->topSeparatorView()) cell->topSeparatorView()->hidden = true;
    }
    // Empty after the start of a row was edited. The first row drawn makes the figures again from
    // timeLogs, and the rows after it share them.
    if (!rowGoalTimes) rowGoalTimes = std::make_shared<CurrentGoalTimes>(timeLogs);
    cell->setupWithTimeLog(timeLogs[size_t(path.row)], rowGoalTimes.get());
    if (cell->categoryImageBkgnd)
      cell->categoryImageBkgnd->image =
          ApplicationTheme::currentTheme()->imageBtnLogActivityForPosition(int(cell->position()));
    return cell;
  }

  auto cell = std::make_shared<SelectCategoryViewCell>(
      themedIdentifierForIdentifier("CategoryCellId", table, path));
  cell->delegate = this;
  const size_t perRow = std::max(1u, itemsPerRow());
  const size_t positions = categories.size() + (currentGroup ? 1 : 0);
  std::vector<Ref<LogCategory>> items;
  // Takes this row's slice of the positions: at 4 per row, row 1 covers 4 to 7, and with 9
  // positions row 2 holds just position 8. The upper bound keeps the last row from reading past
  // the list.
  for (size_t p = size_t(path.row) * perRow;
       p < std::min((size_t(path.row) + 1) * perRow, positions); ++p) {
    if (currentGroup)
      items.push_back(p == 0 ? nullptr : categories[p - 1]);  // empty: the back button
    else
      items.push_back(categories[p]);
  }
  cell->prepareForTableView(table, path);
  if (black) {
    if (cell->separatorView()) cell->separatorView()->hidden = true;
    if (cell->topSeparatorView()) cell->topSeparatorView()->hidden = true;
  }
  cell->setupWithCategories(items, path);
  return cell;
}

double ActivitiesController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // The grid's rows are as high as its buttons; the two fixed heights below are for the activity
  // rows.
  if (path.section == 1) return SelectCategoryViewCell::buttonHeight();
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone ? 56 : 67;
}

double ActivitiesController::heightForHeaderInSection(ui::TableView& table, int section) {
  // With no current activities the section takes no space at all, so the grid moves up to the top.
  if (section == 0 && timeLogs.empty()) return 0;
  return AbstractViewController::heightForHeaderInSection(table, section);
}
