// The screen of the Activities tab: the current activities (running and paused, one row each)
// above a grid of buttons for the activity types. A tap on a type starts an activity after the
// user's start rule has stopped or paused the running ones (or resumes a paused activity of that
// type when "auto_resume" is on); a group button opens the group in place. The rows' buttons
// pause, resume and stop. Every change goes through LogService; after each one the screen asks
// for a silent sync, donates an interaction for the voice assistant and, when the settings ask,
// prepares a social-network post and opens the comment editor.
//
// The screen also keeps the goal and plan alerts scheduled as local notifications (rescheduled
// on every "LogAddedNotificaiton" and "GoalUpdatedNotification" from viewDidLoad on), and while
// it is visible drives the one-second "TimerTickNotification" that redraws the running timers.
// Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/GoalTime.h"
#include "Classes/Service/LogService.h"
#include "Classes/UI/Activity/CurrentActivityItemDelegate.h"
#include "Classes/UI/Activity/SelectCategoryViewCellDelegate.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/Screen.h"

struct Notification;
class CurrentGoalTimes;

class CategoryRule;

class ActivitiesController : public AbstractViewController,
                             public CurrentActivityItemDelegate,
                             public SelectCategoryViewCellDelegate {
 public:
  // The standard-defaults switch: a tap on a type with a paused activity resumes it.
  static constexpr const char* kAutoResumeKey = "auto_resume";
  // The userInfo "type" of the local notifications this screen schedules (and alone cancels).
  static constexpr const char* kAlertKindKey = "type";
  static constexpr const char* kPlanAlertKind = "plan";
  static constexpr const char* kGoalAlertKind = "goal";
  static constexpr const char* kDefaultSoundName = "default";
  static constexpr int kMaxGoalAlerts = 17;
  static constexpr int kGoalAlertsAlwaysScheduled = 9;
  // Raises the one-time what's-new sheet over the screen each time it is about to appear; set at
  // start-up by the screen wiring (the sheet lives in the settings library).
  static std::function<void(ui::ViewController& screen)>& whatsNewPresenter();

  ActivitiesController();
  ~ActivitiesController() override;
  std::string kind() const override { return "ActivitiesController"; }

  // The tab icon.
  std::string imageName();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidUnload();
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
  void viewWillTransitionToSize(ui::Size size) override;
  void updateTheme() override;

  void initTimeLogs();
  // Tells why a change was not stored and shows the rows as stored.
  void showRefusal(const Error& error);
  // Says of each activity a stop or pause reached before its start that it was not kept, naming
  // the start it had.
  void tellNotKept(const std::vector<LogService::UnstartedRemoval>& removed);
  std::vector<Ref<LogCategory>> categoriesAndGroupsOrCategoriesOnly();
  void onTick();
  void onAdd();
  Date smartStart();
  void onUpdate(const Notification& notification);

  // Goal and plan alerts: delivers those whose time passed while they were pending (also across
  // runs), then schedules the pending ones anew from the data, replacing by identifier.
  void updateAllNotifications(const Notification* notification = nullptr);
  // The goal times that get an alert, with notificationDate set, earliest first.
  std::vector<GoalTime> filterGoalTimesByNotificationDate(const std::vector<GoalTime>& goalTimes);

  // SelectCategoryViewCellDelegate.
  void didButtonPressed(int position) override;
  unsigned itemsPerRow() override;

  // CurrentActivityItemDelegate.
  void pausePressed(const Ref<TimeLog>& timeLog) override;
  void stopPressed(const Ref<TimeLog>& timeLog) override;
  void resumePressed(const Ref<TimeLog>& timeLog) override;
  void editLogPressed(const Ref<TimeLog>& timeLog) override;

  // The actions, after any confirmation.
  void start(const Ref<LogCategory>& category);
  void pause(const Ref<TimeLog>& timeLog);
  void stop(const Ref<TimeLog>& timeLog);
  void resume(const Ref<TimeLog>& timeLog);

  void donateStop();
  void donatePause();
  void donateResume(const Ref<TimeLog>& timeLog);
  int minDurationInSeconds();
  // actionType 0: start, 1: stop.
  void composeTweetAndSendIfNecessary(const Ref<LogCategory>& category, int actionType,
                                      const std::optional<std::string>& comment, int64_t duration);
  std::vector<Ref<TimeLog>> runningActivities();
  bool hasRunningActivities();

  // Table.
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  Ref<Timer> activityTimer;
  std::vector<Ref<LogCategory>> categories;
  std::vector<Ref<TimeLog>> timeLogs;
  // The goal figures of the rows made since timeLogs was read.
  std::shared_ptr<CurrentGoalTimes> rowGoalTimes;
  Ref<CategoryGroup> currentGroup;
  ui::InterfaceOrientation toOrientation = ui::InterfaceOrientation::Portrait;

 private:
  void setAddButton();
  void showTopLevel();
  void openGroup(const Ref<CategoryGroup>& group);
  // What a start or resume does to the running activities, from the user's settings.
  LogService::OnStart startRule();
  void openCommentEditor(const Ref<TimeLog>& timeLog);
  // Whether the rule selects the type (the rule type respected).
  static bool ruleSelects(const Ref<CategoryRule>& rule, const std::optional<std::string>& guid);
  void confirm(const std::string& message, const std::string& action, std::function<void()> run);
  void pushEditor(const Ref<TimeLog>& timeLog);
  void invalidateTimer();
};
