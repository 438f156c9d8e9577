// The row of one current activity (running or paused) on the Activities screen: the type's icon
// and name, the comment, a large timer of the time tracked and, when a plan or a goal gives the
// activity a target, a small timer of the time left (or the overtime) with an alert indicator.
// Its buttons pause, resume and stop the activity, and the icon area opens it for editing; all of
// these go to the delegate (the screen, which outlives its rows). The row redraws its timers on
// "TimerTickNotification" and refreshes its plan display on "LogAddedNotificaiton" and
// "ActivityAlertNotificaiton", observing them from creation until it goes. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/TimeLog.h"
#include "Classes/Service/GoalService.h"
#include "Classes/UI/Activity/CurrentActivityItemDelegate.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/foundation/Date.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

// The current activities and their goals' times as one refresh of the Activities screen sees
// them: read once and shared by all its rows (goal times are counted on the first ask).
class CurrentGoalTimes {
 public:
  explicit CurrentGoalTimes(std::vector<Ref<TimeLog>> current) : current_(std::move(current)) {}
  const std::vector<Ref<TimeLog>>& current() const { return current_; }
  const std::vector<GoalTime>& goalTimes();

 private:
  std::vector<Ref<TimeLog>> current_;
  std::optional<std::vector<GoalTime>> goalTimes_;
};

class CurrentActivityItem : public AbstractGroupedCell {
 public:
  explicit CurrentActivityItem(const std::string& reuseIdentifier = "");
  ~CurrentActivityItem() override;
  std::string kind() const override { return "CurrentActivityItem"; }

  // Fills the row and recomputes the target; the screen calls it on every reload, with the
  // figures of that reload (read anew when none are given).
  void setupWithTimeLog(const Ref<TimeLog>& timeLog, CurrentGoalTimes* shared = nullptr);
  void calculatePlannedStuff(CurrentGoalTimes* shared = nullptr);
  void updateTimerView();
  void updateAlertIndicator();
  void onUpdate();
  void onTick();
  // Whether the activity has a target: a planned finish, or a frozen time left.
  bool hasTimer() const;
  void layoutSubviews() override;

  // Button actions.
  void onEditLog();
  void onPause();
  void onResume();
  void onStop();

  CurrentActivityItemDelegate* delegate = nullptr;
  Ref<TimeLog> timeLog;
  std::optional<Date> plannedFinishDate;
  // The finish is the running part's start plus the plan's time left, so the time left counts
  // from that start (not before it).
  bool plannedFinishFollowsStart = false;
  double plannedDuration = 0;  // seconds left, frozen; used when no finish date is set
  // When the goal figures above belong to a period that has ended (counted again then).
  std::optional<Date> plannedStuffPeriodEnd;

  Ref<ui::ImageView> categoryImageBkgnd;  // only with the older (non-flat) themes
  Ref<PixelPerfectView> categoryImageView;
  Ref<ui::Label> nameLabel;
  Ref<ui::Label> commentLabel;
  Ref<ui::Label> majorTimerLabel;
  Ref<ui::Label> majorTimerSecondsLabel;
  Ref<ui::Label> minorTimerTitle;
  Ref<ui::Label> minorTimerLabel;
  Ref<ui::ImageView> alertIndicatorView;
  Ref<ui::ImageView> imgViewDelimiterDescending;
  Ref<ui::View> minorTitleContainer;
  Ref<ui::Button> editButton;
  Ref<ui::Button> pauseButton;
  Ref<ui::Button> resumeButton;
  Ref<ui::Button> stopButton;

 private:
  // The name's width the row asks for; the name gives way to the small timer when that shows.
  void fitName();
  double nameWidth_ = 150;
};
